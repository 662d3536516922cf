#ifndef RYMAPINTERFACE_H
#define RYMAPINTERFACE_H

#include <sys/stat.h>
#include <sys/types.h>

#include <ctime>
#include <list>
#include <string>
#include <vector>

#include "RyFunctor.h"
#include "RyLog.h"
#include "RyMapInfoInterface.h"
#include "RyMapObjectsInterface.h"
#include "RyMapScanInterface.h"
#include "RyMapSupplementInterface.h"

class RyArgumentBuilder;
class RyMapFileIdentity;

/// A robot map: scans, objects, info sections and supplement, with reading
/// and writing of map files, change notification and locking.
class RyMapInterface : public RyMapInfoInterface,
                       public RyMapObjectsInterface,
                       public RyMapScanInterface,
                       public RyMapSupplementInterface
{
public:
  /// One default scan type, no extended content.
  static const char *MAP_CATEGORY_2D;
  /// Several scan types, or one that is not a default type.
  static const char *MAP_CATEGORY_2D_MULTI_SOURCES;
  /// Extended content present.
  static const char *MAP_CATEGORY_2D_EXTENDED;

  /// The name to open for a map file name given relative to a base
  /// directory; with isIgnoreCase the real case of directory and file is
  /// looked up.
  static std::string resolveMapFileName(const char *baseDirectory, const char *fileName,
                                        bool isIgnoreCase = false);

  /// Longest line the map writers hand out, its end-of-line text included,
  /// so that a reader with a line buffer of 10,000 takes every one whole.
  static constexpr size_t MAX_LINE_LENGTH = 9998;
  /// Ends text with the end-of-line text, first cutting a text too long for
  /// one line (logged): the line break is never what is cut, so no line
  /// runs into the next.
  static void finishLine(std::string *text, const char *endOfLineChars);
  /// Whether the text, written between double quotes as a field of a map
  /// file line, reads back as itself.  A reader splits a line at white
  /// space, joins the words of a quoted field again with one blank, takes
  /// a backslash before a blank for an escape and keeps a field only up to
  /// its closing quote; so the text may hold no double quote and no
  /// control character, may not begin or end with a blank, and may hold
  /// neither two blanks in a row nor a backslash before a blank.  (Whether
  /// its line can hold it is the line's business.)
  static bool isQuotedTextKept(const std::string &text);
  /// Whether quoteText gives a field that reads back as the text: false
  /// when it holds a NUL byte or white space other than blanks (tab, line
  /// break, vertical tab, form feed, carriage return), which no field can
  /// hold.
  static bool isQuotable(const std::string &text);
  /// The text as a quoted field of a line: "text" when that reads back as
  /// the text (isQuotedTextKept), else with a backslash only before each
  /// blank that would not read back as it is (one at either end, one next
  /// to another blank, one after a backslash or after a double quote), so
  /// that a reader takes the field whole and the text as it is (a text
  /// read from a file that no one typed so).  The field is at most one
  /// character per blank longer than the plain one.
  static std::string quoteText(const std::string &text);
  /// asRead (a field as a file held it, its quotes included) when it reads
  /// back as the text, else quoteText(text): a text read from a file and
  /// not changed since goes back exactly as the file held it, so that a
  /// line that fitted fits again.
  static std::string quoteText(const std::string &text, const std::string &asRead);
  /// Whether field (its quotes included), standing between blanks on a
  /// line, is read as one quoted field; its text then goes to text.
  static bool readQuotedField(const std::string &field, std::string *text);
  /// The arguments a reader makes of a line's text (split at white space,
  /// a backslash before a blank keeping the blank, a quoted word joined
  /// with those after it up to the one that closes the quote), each as it
  /// stands in the text, escapes and runs of blanks included.
  static std::vector<std::string> fieldsAsWritten(const char *text);
  /// The room a line leaves for its quoted texts: MAX_LINE_LENGTH less the
  /// line break ("\n") and the line's other characters (its quotes
  /// included); 0 when they alone fill it.
  static size_t roomForTexts(size_t otherCharacters);

  /// The most words a map file line may hold after its keyword: its reader
  /// (the keyword file parser) splits a line into at most that many and
  /// drops the rest, and a reader of the line that lost its closing quote
  /// so would refuse the whole map.  Writers refuse a longer line.
  static const size_t MAX_LINE_WORDS;
  /// The number of words a reader splits text into: runs of white space
  /// separate them, a backslash before a blank keeps the blank inside its
  /// word.
  static size_t countWords(const char *text);

  /// Whether a line as a file held it (without its line break) is written
  /// back so: it holds no carriage return or line feed (a reader drops
  /// them, and a change set refuses them) and fits a map file line whole.
  /// Its blanks, tabs and letter case are the file's business: a reader
  /// splits it again as it did.
  static bool isLineKeptAsRead(const std::string &line);
  /// Where the arguments of a line begin: after the white space before its
  /// first word, the word (its keyword) and the white space after it, as
  /// the keyword parser takes them.
  static size_t argumentsStart(const std::string &line);
  /// Whether the first word of the line is keyword, in any letter case.
  static bool isLineOfKeyword(const std::string &line, const char *keyword);
  /// The line a section of keyword writes for args (without its line
  /// break): the line as its file held it (RyArgumentBuilder::
  /// getLineAsRead) when it has one of this keyword, so that a line no one
  /// changed goes back byte for byte; one of another keyword keeps its
  /// arguments as held after this keyword; else the keyword, a blank and
  /// the full string.
  static std::string sectionLine(const char *keyword, const RyArgumentBuilder &args);
  /// Keeps the line the keyword parser hands to its handler (line, as it
  /// came) in args when writing it anew would not give it back and it can
  /// be written back as read.  Written anew, the line is keyword, a blank
  /// and rest; without a keyword (null), rest alone.
  static void keepLineAsRead(RyArgumentBuilder *args, const char *line, const char *keyword,
                             const char *rest);

  /// Formats a line's text and hands it to the functor, finished as above.
  static void writeLine(RyFunctor1<const char *> *functor, const char *endOfLineChars,
                        const char *format, ...) __attribute__((format(printf, 3, 4)));

  ~RyMapInterface() override;

  virtual void clear() = 0;
  virtual bool set(RyMapInterface *other) = 0;
  virtual RyMapInterface *clone() = 0;

  virtual std::list<std::string> getScanTypes() = 0;
  virtual bool setScanTypes(const std::list<std::string> &scanTypeList) = 0;

  virtual int lock() = 0;
  virtual int tryLock() = 0;
  virtual int unlock() = 0;

  virtual void mapChanged() = 0;
  virtual void addMapChangedCB(RyFunctor *functor, int position = 2) = 0;
  virtual void remMapChangedCB(RyFunctor *functor) = 0;
  virtual void addPreMapChangedCB(RyFunctor *functor, int position = 2) = 0;
  virtual void remPreMapChangedCB(RyFunctor *functor) = 0;
  virtual void setMapChangedLogLevel(RyLog::LogLevel level) = 0;
  virtual RyLog::LogLevel getMapChangedLogLevel() = 0;

  virtual void writeToFunctor(RyFunctor1<const char *> *functor,
                              const char *endOfLineChars) = 0;
  virtual void writeHeaderToFunctor(RyFunctor1<const char *> *functor,
                                    const char *endOfLineChars,
                                    bool isOverrideAsSingleScan = false,
                                    const char *maxCategory = nullptr) = 0;

  virtual void addPreWriteFileCB(RyFunctor *functor, int position = 2) = 0;
  virtual void remPreWriteFileCB(RyFunctor *functor) = 0;
  virtual void addPostWriteFileCB(RyFunctor *functor, int position = 2) = 0;
  virtual void remPostWriteFileCB(RyFunctor *functor) = 0;

  virtual bool readFile(const char *fileName, char *errorBuffer = nullptr,
                        size_t errorBufferLen = 0, unsigned char *md5DigestBuffer = nullptr,
                        size_t md5DigestBufferLen = 0) = 0;
  virtual bool writeFile(const char *fileName, bool isInternalCall = false,
                         unsigned char *md5DigestBuffer = nullptr,
                         size_t md5DigestBufferLen = 0, time_t fileTimestamp = -1) = 0;

  virtual struct stat getReadFileStat() = 0;
  virtual bool getMapId(RyMapFileIdentity *mapIdOut, bool isInternalCall = false) = 0;
  virtual bool calculateChecksum(unsigned char *md5DigestBuffer, size_t md5DigestBufferLen) = 0;

  virtual const char *getBaseDirectory() = 0;
  virtual void setBaseDirectory(const char *baseDirectory) = 0;
  virtual const char *getTempDirectory() = 0;
  virtual void setTempDirectory(const char *tempDirectory) = 0;
  virtual std::string createRealFileName(const char *fileName) = 0;
  virtual const char *getFileName() = 0;
  virtual void setSourceFileName(const char *sourceName, const char *fileName,
                                 bool isInternalCall = false) = 0;
  virtual bool refresh() = 0;

  virtual void setStoredFlag(bool isStored) = 0;
  virtual bool getStoredFlag() = 0;
  virtual void setIgnoreCase(bool isIgnoreCase) = 0;
  virtual bool getIgnoreCase() = 0;

  virtual RyMapInfoInterface *getInactiveInfo() = 0;
  virtual RyMapObjectsInterface *getInactiveObjects() = 0;
  virtual std::list<RyArgumentBuilder *> *getRemainder() = 0;

  virtual void setQuiet(bool isQuiet) = 0;
  /// Hands one line of map text to the loading parser, as reading a file would.
  virtual bool parseLine(char *line) = 0;
  virtual void parsingComplete() = 0;
  virtual bool isPointsSectionRead() = 0;
  virtual bool isLinesSectionRead() = 0;
};

#endif
