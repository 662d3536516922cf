#ifndef RYCONFIG_H
#define RYCONFIG_H

#include "RyConfigArg.h"
#include "RyConfigSection.h"
#include "RyFileParser.h"
#include "RyFunctor.h"
#include "RyLog.h"
#include "RyNoCaseTable.h"

#include <cstddef>
#include <list>
#include <set>
#include <string>
#include <utility>
#include <vector>

class RyArgumentBuilder;
class RyArgumentParser;

/// A configuration: an ordered list of named sections of typed parameters,
/// with comments and flags, read from and written to configuration text
/// files, and a list of process-file callbacks run after a file was read so
/// that the owners can apply the new values.
///
/// Every parameter name is a keyword of the configuration's file parser.
/// Values can also come from a command-line parser: matching arguments
/// override the file's values.  A configuration has no lock; one thread uses
/// it at a time.
class RyConfig
{
public:
  typedef RyRetFunctor3<bool, RyArgumentBuilder *, char *, size_t> HandlerFunctor;
  typedef RyRetFunctor2<bool, char *, size_t> ErrorFunctor;

  RyConfig(const char *baseDirectory = nullptr, bool noBlanksBetweenParams = false,
           bool ignoreBounds = false, bool failOnBadSection = false, bool saveUnknown = false);
  RyConfig(const RyConfig &other);
  RyConfig &operator=(const RyConfig &other);
  virtual ~RyConfig();

  /// Sets both names and the log prefix ("robot: RyConfig (config): ").
  virtual void setConfigName(const char *configName, const char *robotName = nullptr);
  virtual void setQuiet(bool isQuiet);
  /// Applies values after the process-file callbacks; true here.
  virtual bool processFile() { return true; }

  void setBaseDirectory(const char *baseDirectory);
  const char *getBaseDirectory() const { return myBaseDirectory.c_str(); }
  const char *getFileName() const { return myFileName.c_str(); }
  void setNoBlanksBetweenParams(bool noBlanks) { myNoBlanksBetweenParams = noBlanks; }
  bool getNoBlanksBetweenParams() const { return myNoBlanksBetweenParams; }
  void setArgumentParser(RyArgumentParser *parser) { myArgumentParser = parser; }
  void setProcessFileCallbacksLogLevel(RyLog::LogLevel level) { myProcessFileCBLogLevel = level; }
  RyLog::LogLevel getProcessFileCallbacksLogLevel() const { return myProcessFileCBLogLevel; }

  /// The sections, open to change: the names looked up are found again
  /// from the list at the next lookup.
  std::list<RyConfigSection *> *getSections()
  {
    myIndex.valid = false;
    return &mySections;
  }
  /// The last section of that name (without regard to case), or null.
  RyConfigSection *findSection(const char *sectionName) const;

  bool addParam(const RyConfigArg &arg, const char *sectionName = "",
                int priority = RyPriority::Intermediate, const char *displayHint = nullptr);
  bool addComment(const char *comment, const char *sectionName = "",
                  int priority = RyPriority::Intermediate);
  void setSectionComment(const char *sectionName, const char *comment);
  bool addSectionFlags(const char *sectionName, const char *flags);
  bool removeSectionFlag(const char *sectionName, const char *flag);
  void clearSections();
  void clearValueSetFlags();
  void removeAllUnsetValues();

  /// A callback run after a file was read; higher priorities run first,
  /// equal ones in the order added.
  void addProcessFileCB(RyRetFunctor<bool> *functor, int priority = 0);
  /// Kept for callers that pass an error-buffer callback here: it is added
  /// as one, with a message.
  void addProcessFileCB(ErrorFunctor *functor, int priority = 0);
  void addProcessFileWithErrorCB(ErrorFunctor *functor, int priority = 0);
  void removeProcessFileCB(RyRetFunctor<bool> *functor);
  void removeProcessFileCB(ErrorFunctor *functor);
  bool runProcessFileCallbacks(bool continueOnErrors, char *errorBuffer = nullptr,
                               size_t errorBufferLen = 0);

  /// Reads a configuration file: the file's lines, then the argument
  /// parser's matching values, then the process-file callbacks.  Without
  /// continueOnErrors a read that fails leaves every value as it was.
  bool parseFile(const char *fileName, bool continueOnErrors = false,
                 bool noFileNotFoundMessage = false, char *errorBuffer = nullptr,
                 size_t errorBufferLen = 0,
                 const std::list<std::string> *sectionsToParse = nullptr);
  /// Writes the configuration (or the named sections) in the configuration
  /// text format, through a temporary file renamed into place.
  bool writeFile(const char *fileName, bool append = false,
                 std::set<std::string> *alreadyWritten = nullptr, bool writePriorities = false,
                 const std::list<std::string> *sectionsToWrite = nullptr);

  /// The line handlers; the network client also feeds them builders of its
  /// own (the parameter name as keyword, the value as arguments).
  bool parseSection(RyArgumentBuilder *arg, char *errorBuffer, size_t errorBufferLen);
  bool parseArgument(RyArgumentBuilder *arg, char *errorBuffer, size_t errorBufferLen);
  bool parseUnknown(RyArgumentBuilder *arg, char *errorBuffer, size_t errorBufferLen);
  /// One line given as keyword and value text (the value split at blanks,
  /// never used as a format): "Section" (any case) switches the section,
  /// any other keyword sets that parameter.
  bool parseKeywordValue(const char *keyword, const char *value, char *errorBuffer,
                         size_t errorBufferLen, bool quiet = false);
  /// Applies every argument of the parser that names a parameter.
  bool parseArgumentParser(RyArgumentParser *parser, bool continueOnErrors = false,
                           char *errorBuffer = nullptr, size_t errorBufferLen = 0);

  /// Normal log of every section (summary: only the parameter counts).
  void log(bool isSummary = true);

  const char *getLogPrefix() const { return myLogPrefix.c_str(); }
  bool hasDuplicateParams() const { return myDuplicateParams; }

private:
  class ProcessFileCBHolder;
  struct SectionSnapshot;

  /// Names looked up while a configuration is filled, so that adding a
  /// parameter or a section costs the same however many there are (a
  /// robot's configuration arrives record by record). Rebuilt from the
  /// lists when something else may have changed them.
  struct NameIndex
  {
    bool valid = false;
    /// The list as the index last saw it: a list changed from outside
    /// since (a section taken out or added) is indexed again.
    size_t count = 0;
    const RyConfigSection *last = nullptr;
    /// Section name: the last section of that name.
    RyNoCaseTable<RyConfigSection *> sections;
    /// Where a parameter name (string holders left out) is held: the
    /// first section's name (its place among the sections' names), and
    /// whether sections of other names hold it too.
    struct ParamPlace
    {
      size_t section;
      bool elsewhere;
    };
    RyNoCaseTable<ParamPlace> params;
    /// Sections with a string holder of the lower-case name.
    std::set<std::pair<const RyConfigSection *, std::string>> holders;
    void clear();
  };
  NameIndex &nameIndex() const;
  /// Indexes a parameter of the section whose name has that place.
  void indexParam(size_t sectionPlace, const RyConfigSection *section,
                  const RyConfigArg &arg) const;
  /// The last section of that name, or a new one (made is then true);
  /// place, when given, is the place of its name in the index.
  RyConfigSection *sectionFor(const char *sectionName, const char *comment, bool *made,
                              size_t *place = nullptr);
  // Appends a new section to the list, and to the index when it is valid.
  void appendSection(RyConfigSection *section);

  /// Frees the sections and their index.
  void freeSections();
  void copySettings(const RyConfig &other);
  void addParserHandlers();
  void removeParserHandlers();
  void addParserKeyword(const char *name);
  // Gives the file parser the parameter names added since it last read.
  void addPendingKeywords();
  void insertProcessFileCB(ProcessFileCBHolder *holder, int priority);
  void takeSnapshot(std::list<SectionSnapshot> *snapshot);
  void restoreSnapshot(const std::list<SectionSnapshot> &snapshot);
  void writeSection(std::string *out, RyConfigSection *section,
                    std::set<std::string> *alreadyWritten, bool writePriorities);

  std::string myRobotName;
  std::string myConfigName;
  std::string myLogPrefix;
  RyArgumentParser *myArgumentParser;
  std::list<std::pair<int, ProcessFileCBHolder *>> myProcessFileCBList;
  bool myNoBlanksBetweenParams;
  std::string mySection;
  std::list<std::string> *mySectionsToParse;
  bool mySectionBroken;
  bool mySectionIgnored;
  bool myUsingSections;
  std::string myFileName;
  std::string myBaseDirectory;
  RyFileParser myParser;
  bool myIgnoreBounds;
  bool myFailOnBadSection;
  bool myDuplicateParams;
  bool mySaveUnknown;
  bool myIsQuiet;
  RyLog::LogLevel myProcessFileCBLogLevel;
  std::list<RyConfigSection *> mySections;
  mutable NameIndex myIndex;
  /// Parameter names not yet keywords of the file parser, in the order added.
  std::vector<std::string> myPendingKeywords;
  bool myIsParsingFile = false;
  /// Whether the file parser holds keywords of parameter names.
  bool myHasParserKeywords = false;

  RyRetFunctor3C<bool, RyConfig, RyArgumentBuilder *, char *, size_t> myParserCB;
  RyRetFunctor3C<bool, RyConfig, RyArgumentBuilder *, char *, size_t> mySectionCB;
  RyRetFunctor3C<bool, RyConfig, RyArgumentBuilder *, char *, size_t> myUnknownCB;
};

#endif
