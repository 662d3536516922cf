/*
 * Holds typed parameters grouped in sections, fills them from a file and from program arguments,
 * and writes them back as commented text. During parseFile the file parser calls parseSection,
 * parseArgument and parseUnknown; parseSection sets the current section and the broken or ignored
 * state the other two obey. Arguments come next, then the process-file callbacks. A read that
 * stops at an error is undone from a snapshot taken before it. Sections and parameters are found
 * through a lazily built name index, so code changing the lists must update it or mark it invalid.
 */
#include "RyConfig.h"

#include "RyArgumentBuilder.h"
#include "RyArgumentParser.h"
#include "RyLog.h"
#include "RyUtil.h"

#include <cctype>
#include <cstdarg>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{
// Column at which the comment of a parameter line starts, and the line
// length at which descriptions are wrapped.
const size_t COMMENT_COLUMN = 25;
const size_t WRAP_LENGTH = 78;
const size_t BUILDER_CAPACITY = 512;

// The result is the argument itself or a literal, so there is nothing to free and it lives as long
// as the argument does.
const char *textOrEmpty(const char *text)
{
  return text == nullptr ? "" : text;
}

// Null and the empty string compare equal, so a null section name stands for the unnamed section.
bool equalNoCase(const char *a, const char *b)
{
  return strcasecmp(textOrEmpty(a), textOrEmpty(b)) == 0;
}

// Copies a message into an error buffer, cut to its length.
void setError(char *errorBuffer, size_t errorBufferLen, const char *format, ...)
    __attribute__((format(printf, 3, 4)));
// A null buffer or zero length makes this a no-op. Callers use that to silence later messages once
// a first one is in the buffer.
void setError(char *errorBuffer, size_t errorBufferLen, const char *format, ...)
{
  if (errorBuffer == nullptr || errorBufferLen == 0)
    return;
  va_list ap;
  va_start(ap, format);
  vsnprintf(errorBuffer, errorBufferLen, format, ap);
  va_end(ap);
}

// Tells whether an earlier step has already left a message. This works only if the buffer was
// cleared at the start of the operation, as its users do.
bool hasText(const char *errorBuffer, size_t errorBufferLen)
{
  return errorBuffer != nullptr && errorBufferLen > 0 && errorBuffer[0] != '\0';
}

// Real numbers are written in the shortest form that reads back as the very
// same value (plain or with an exponent, whichever is shorter); strtod, and
// so every reader of the old six-digit form, reads it as well.
std::string realText(double value)
{
  char buf[64];
  // For 0.1 this gives "0.1", where 17 significant digits would give 0.10000000000000001.
  std::to_chars_result result = std::to_chars(buf, buf + sizeof(buf), value);
  if (result.ec != std::errc())
  {
    snprintf(buf, sizeof(buf), "%.17g", value);
    return buf;
  }
  // to_chars writes no terminating zero, so the end pointer has to supply the length.
  return std::string(buf, result.ptr);
}

std::string intText(int value)
{
  char buf[32];
  snprintf(buf, sizeof(buf), "%d", value);
  return buf;
}

// A name with a blank or a tab is written between double quotes, which the
// file parser takes as one keyword.
std::string headName(const char *name)
{
  std::string text = textOrEmpty(name);
  // For example, max speed is written as "max speed" in quotes, while a name without blanks goes
  // out unchanged.
  if (text.find_first_of(" \t") != std::string::npos)
    return "\"" + text + "\"";
  return text;
}

std::string commentColumn(const std::string &head)
{
  // A head of 9 characters gets 16 blanks, which puts the semicolon at column 25 counted from
  // zero. A head of 25 or more gets one blank, so its comment starts further right. An empty head
  // gives the bare prefix used for continuation lines.
  if (head.size() < COMMENT_COLUMN)
    return head + std::string(COMMENT_COLUMN - head.size(), ' ') + ";";
  return head + " ;";
}

// Appends the words of text to line, each after one blank, writing the line
// out and starting a new one with continuation whenever the next word would
// take it past the wrap length; the last line is written too.
void appendWrapped(std::string *out, std::string line, const char *text,
                   const std::string &continuation)
{
  const char *p = textOrEmpty(text);
  while (*p != '\0')
  {
    // Line breaks count as white space here, so a description of several lines cannot leave text
    // outside the comment.
    while (*p != '\0' && isspace(static_cast<unsigned char>(*p)))
      p++;
    if (*p == '\0')
      break;
    const char *start = p;
    while (*p != '\0' && !isspace(static_cast<unsigned char>(*p)))
      p++;
    // Words are not split: one longer than the wrap length goes onto a fresh line and runs over
    // its end.
    size_t wordLen = static_cast<size_t>(p - start);
    if (line.size() + wordLen > WRAP_LENGTH)
    {
      *out += line;
      *out += "\n";
      line = continuation;
    }
    line += " ";
    line.append(start, wordLen);
  }
  *out += line;
  *out += "\n";
}

// What the file format cannot carry: the reader cuts a line at ";" or "#",
// collapses runs of white space, drops leading and trailing blanks, reads
// "\ " as a blank, and a line break ends the line.
bool readsBackAsWritten(const char *value)
{
  const char *p = textOrEmpty(value);
  // A leading blank needs its own test, because the loop looks only at a character and the one
  // after it.
  if (*p == ' ')
    return false;
  for (; *p != '\0'; p++)
  {
    if (*p == ';' || *p == '#')
      return false;
    // A single tab or line break is enough to fail, since it would come back as a plain blank or
    // end the line.
    if (*p != ' ' && isspace(static_cast<unsigned char>(*p)))
      return false;
    // "a b" passes; "a  b" fails on the doubled blank and "a " on the trailing one.
    if (*p == ' ' && (p[1] == ' ' || p[1] == '\0'))
      return false;
    if (*p == '\\' && p[1] == ' ')
      return false;
  }
  return true;
}

// Blanks are allowed because headName puts such a name in quotes; a quote inside the name would
// end that quoting early.
bool nameReadsBack(const char *name)
{
  const char *p = textOrEmpty(name);
  for (; *p != '\0'; p++)
    if (*p == ';' || *p == '#' || *p == '"' || *p == '\n' || *p == '\r')
      return false;
  return true;
}

// The umask of the process without changing it (umask() would, for a moment,
// for every thread).
mode_t currentUmask()
{
  FILE *file = RyUtil::openFile("/proc/self/status", "r");
  // This value is the answer when the status file cannot be opened or has no Umask line.
  mode_t mask = 022;
  if (file == nullptr)
    return mask;
  char line[256];
  while (fgets(line, sizeof(line), file) != nullptr)
  {
    if (strncmp(line, "Umask:", 6) == 0)
    {
      // The kernel prints the mask in octal, so "0022" must be read in base 8 to give 022; strtoul
      // skips the white space before it.
      mask = static_cast<mode_t>(strtoul(line + 6, nullptr, 8));
      break;
    }
  }
  fclose(file);
  return mask;
}

bool writeAll(int fd, const char *data, size_t len)
{
  // write may accept fewer bytes than asked, so the rest is offered again until nothing is left. A
  // call interrupted by a signal is repeated; other errors end the loop with false.
  while (len > 0)
  {
    ssize_t written = write(fd, data, len);
    if (written < 0)
    {
      if (errno == EINTR)
        continue;
      return false;
    }
    data += written;
    len -= static_cast<size_t>(written);
  }
  return true;
}
} // namespace

/// One process-file callback: either a plain one or one taking an error
/// buffer.
class RyConfig::ProcessFileCBHolder
{
public:
  // The add functions fill at most one of the two pointers. The functors are borrowed: deleting a
  // holder leaves them alone.
  ProcessFileCBHolder(RyRetFunctor<bool> *plain, RyConfig::ErrorFunctor *withError)
      : myPlain(plain), myWithError(withError)
  {
  }

  // A plain callback cannot leave a message, so its failure is known only from the result. With
  // both pointers null the call counts as failed.
  bool call(char *errorBuffer, size_t errorBufferLen) const
  {
    if (myWithError != nullptr)
      return myWithError->invokeWithResult(errorBuffer, errorBufferLen);
    if (myPlain != nullptr)
      return myPlain->invokeWithResult();
    RyLog::log(RyLog::Terse, "RyConfig: Horrible problem with process callbacks");
    return false;
  }

  const char *getName() const
  {
    if (myWithError != nullptr)
      return myWithError->getName();
    if (myPlain != nullptr)
      return myPlain->getName();
    RyLog::log(RyLog::Terse, "RyConfig: Horrible problem with process callback names");
    return nullptr;
  }

  // The remove functions compare these pointers directly to find the holder of a given functor.
  RyRetFunctor<bool> *myPlain;
  RyConfig::ErrorFunctor *myWithError;
};

/// One section as it was before a read, so that a failed read can be
/// undone.  It owns copies of the parameters (a read may delete kept unknown
/// settings and append others) and the values they held, which for a
/// parameter pointing at its owner's variable live only there.
struct RyConfig::SectionSnapshot
{
  // Filled from all the getters whatever the parameter's type; putValueBack later uses the field
  // that fits the type.
  struct Value
  {
    int intValue;
    double doubleValue;
    bool boolValue;
    // Tells a null string from an empty one, since stringValue is empty for both.
    bool hasString;
    std::string stringValue;
    bool valueSet;
  };

  // The two lists run in parallel: values holds one entry per parameter, in the same order.
  std::list<RyConfigArg> params;
  std::list<Value> values;
};

// The three functors are bound to this very object, which is why the copy constructor builds its
// own instead of copying them. A null mySectionsToParse means that all sections are read.
RyConfig::RyConfig(const char *baseDirectory, bool noBlanksBetweenParams, bool ignoreBounds,
                   bool failOnBadSection, bool saveUnknown)
    : myLogPrefix("RyConfig: "), myArgumentParser(nullptr),
      myNoBlanksBetweenParams(noBlanksBetweenParams), mySectionsToParse(nullptr),
      mySectionBroken(false), mySectionIgnored(false), myUsingSections(false),
      myParser(nullptr), myIgnoreBounds(ignoreBounds), myFailOnBadSection(failOnBadSection),
      myDuplicateParams(false), mySaveUnknown(saveUnknown), myIsQuiet(false),
      myProcessFileCBLogLevel(RyLog::Verbose), myParserCB(this, &RyConfig::parseArgument),
      mySectionCB(this, &RyConfig::parseSection), myUnknownCB(this, &RyConfig::parseUnknown)
{
  myParserCB.setName("RyConfig::parseArgument");
  mySectionCB.setName("RyConfig::parseSection");
  myUnknownCB.setName("RyConfig::parseUnknown");
  setBaseDirectory(baseDirectory);
  addParserHandlers();
}

// Starts from neutral settings and lets copySettings fill in the rest. Whether unknown settings
// are saved, quietness and the callback log level are taken over here, not in copySettings, so
// assignment leaves the target's own. Process-file callbacks and the configuration's name are not
// copied.
RyConfig::RyConfig(const RyConfig &other)
    : myLogPrefix("RyConfig: "), myArgumentParser(nullptr),
      myNoBlanksBetweenParams(false), mySectionsToParse(nullptr), mySectionBroken(false),
      mySectionIgnored(false), myUsingSections(false), myParser(nullptr),
      myIgnoreBounds(false), myFailOnBadSection(false), myDuplicateParams(false),
      mySaveUnknown(other.mySaveUnknown), myIsQuiet(other.myIsQuiet),
      myProcessFileCBLogLevel(other.myProcessFileCBLogLevel),
      myParserCB(this, &RyConfig::parseArgument), mySectionCB(this, &RyConfig::parseSection),
      myUnknownCB(this, &RyConfig::parseUnknown)
{
  myParserCB.setName("RyConfig::parseArgument");
  mySectionCB.setName("RyConfig::parseSection");
  myUnknownCB.setName("RyConfig::parseUnknown");
  myParser.setQuiet(myIsQuiet);
  copySettings(other);
}

RyConfig &RyConfig::operator=(const RyConfig &other)
{
  // Without this test, assigning an object to itself would free the very sections that are about
  // to be copied.
  if (this == &other)
    return *this;
  clearSections();
  copySettings(other);
  return *this;
}

void RyConfig::copySettings(const RyConfig &other)
{
  setBaseDirectory(other.myBaseDirectory.c_str());
  myNoBlanksBetweenParams = other.myNoBlanksBetweenParams;
  myIgnoreBounds = other.myIgnoreBounds;
  myFailOnBadSection = other.myFailOnBadSection;
  myDuplicateParams = other.myDuplicateParams;
  mySection = other.mySection;
  mySectionBroken = other.mySectionBroken;
  mySectionIgnored = other.mySectionIgnored;
  myUsingSections = other.myUsingSections;
  // Sections are copied one by one, so both configurations own theirs and can delete them
  // independently.
  for (std::list<RyConfigSection *>::const_iterator it = other.mySections.begin();
       it != other.mySections.end(); ++it)
    if (*it != nullptr)
      mySections.push_back(new RyConfigSection(**it));
  // The sections were pushed without going through the index, so it has to be rebuilt at the next
  // lookup.
  myIndex.valid = false;
  delete mySectionsToParse;
  mySectionsToParse = nullptr;
  if (other.mySectionsToParse != nullptr)
    mySectionsToParse = new std::list<std::string>(*other.mySectionsToParse);
  // The argument parser is not shared; the copy starts without one, so reading a file into it
  // takes nothing from the source's arguments.
  myArgumentParser = nullptr;
  // Removing first drops the keywords of the sections this object had before. The second call then
  // queues the names found in the copied sections.
  removeParserHandlers();
  addParserHandlers();
}

// The holders were made by the add functions and belong to this object; the functors inside them
// stay with whoever registered them.
RyConfig::~RyConfig()
{
  freeSections();
  for (std::list<std::pair<int, ProcessFileCBHolder *>>::iterator it =
           myProcessFileCBList.begin();
       it != myProcessFileCBList.end(); ++it)
    delete it->second;
}

void RyConfig::setConfigName(const char *configName, const char *robotName)
{
  myConfigName = textOrEmpty(configName);
  myRobotName = textOrEmpty(robotName);
  // The prefix is built once and reused by the log lines. Robot "r1" and configuration "base" give
  // "r1: RyConfig (base): "; with both empty it is "RyConfig: ".
  myLogPrefix.clear();
  // A robot's name may be the robot's own: escaped once for every line.
  if (!myRobotName.empty())
    myLogPrefix += RyLog::escaped(myRobotName) + ": ";
  myLogPrefix += "RyConfig";
  if (!myConfigName.empty())
    myLogPrefix += " (" + RyLog::escaped(myConfigName) + ")";
  myLogPrefix += ": ";
}

void RyConfig::setQuiet(bool isQuiet)
{
  myIsQuiet = isQuiet;
  myParser.setQuiet(isQuiet);
}

// The directory is kept here for writeFile and given to the file parser for reading, so relative
// names start from the same place in both directions.
void RyConfig::setBaseDirectory(const char *baseDirectory)
{
  myBaseDirectory = textOrEmpty(baseDirectory);
  myParser.setBaseDirectory(myBaseDirectory.c_str());
}

// Registers the section keyword and the fallback for unknown lines at once, but only queues the
// parameter names. Expects the sections to be in place already, because it walks them.
void RyConfig::addParserHandlers()
{
  if (!myParser.addHandlerWithError("section", &mySectionCB) && !myIsQuiet)
    RyLog::log(RyLog::Verbose, "%sCould not add section parser (probably unimportant)",
               myLogPrefix.c_str());
  for (std::list<RyConfigSection *>::iterator sectionIt = mySections.begin();
       sectionIt != mySections.end(); ++sectionIt)
  {
    if (*sectionIt == nullptr)
      continue;
    std::list<RyConfigArg> *params = (*sectionIt)->getParams();
    for (std::list<RyConfigArg>::iterator it = params->begin(); it != params->end(); ++it)
    {
      // Comments and separators have no name and no line to read.
      if (it->getName()[0] == '\0')
        continue;
      // Given to the file parser when it reads, as an added parameter's.
      myPendingKeywords.emplace_back(it->getName());
    }
  }
  if (!myParser.addHandlerWithError(nullptr, &myUnknownCB) && !myIsQuiet)
    RyLog::log(RyLog::Verbose, "%sCould not add unknown param parser (probably unimportant)",
               myLogPrefix.c_str());
}

void RyConfig::removeParserHandlers()
{
  // Swapping with an empty vector gives the memory back, which clear would not have to do.
  std::vector<std::string>().swap(myPendingKeywords);
  myHasParserKeywords = false;
  myParser.removeHandler(&mySectionCB);
  myParser.removeHandler(&myParserCB);
  myParser.removeHandler(&myUnknownCB);
}

// A refused name is no error: a parameter present in two sections needs one keyword, since
// parseArgument chooses by the current section. The flag records that clearSections has something
// to remove.
void RyConfig::addParserKeyword(const char *name)
{
  if (myParser.addHandlerWithError(name, &myParserCB))
    myHasParserKeywords = true;
  else if (!myIsQuiet)
    RyLog::log(RyLog::Verbose,
               "%sCould not add parameter '%s' to file parser, probably already there.",
               myLogPrefix.c_str(), RyLog::escaped(name).c_str());
}

// Hands the waiting names to the file parser. parseFile calls this just before reading, since a
// name still waiting would not be recognised as a keyword.
void RyConfig::addPendingKeywords()
{
  for (const std::string &name : myPendingKeywords)
    addParserKeyword(name.c_str());
  std::vector<std::string>().swap(myPendingKeywords);
}

// Leaves the valid flag alone: the caller decides whether an empty index is now correct or about
// to be filled.
void RyConfig::NameIndex::clear()
{
  sections.clear();
  params.clear();
  holders.clear();
  count = 0;
  last = nullptr;
}

void RyConfig::indexParam(size_t sectionPlace, const RyConfigSection *section,
                          const RyConfigArg &arg) const
{
  const char *name = arg.getName();
  // Comments and separators have no name, so there is nothing to look them up by.
  if (name == nullptr || name[0] == '\0')
    return;
  // String holders are kept in a set of their own, by section and case-folded name, so that a real
  // parameter is not mistaken for a duplicate of a kept unknown setting.
  if (arg.getType() == RyConfigArg::STRING_HOLDER)
  {
    myIndex.holders.insert(std::make_pair(section, ryNoCaseKey(name)));
    return;
  }
  bool added = false;
  NameIndex::ParamPlace *place =
    &myIndex.params.insert(name, NameIndex::ParamPlace{sectionPlace, false}, &added)->value;
  // The entry keeps the section in which the name was met first; a second section merely sets this
  // mark. If "Speed" is in sections 0 and 2, the entry says 0 with elsewhere true.
  if (!added && place->section != sectionPlace)
    place->elsewhere = true;
}

RyConfig::NameIndex &RyConfig::nameIndex() const
{
  // The count and the last pointer catch sections that were added without the index being told.
  // They do not notice parameters removed inside a section, so code that does so must clear the
  // valid flag itself.
  if (myIndex.valid && myIndex.count == mySections.size() &&
      myIndex.last == (mySections.empty() ? nullptr : mySections.back()))
    return myIndex;
  myIndex.clear();
  for (const RyConfigSection *section : mySections)
  {
    if (section == nullptr)
    {
      RyLog::log(RyLog::Normal, "%sUnexpected null section in config", myLogPrefix.c_str());
      continue;
    }
    bool added = false;
    auto *entry = myIndex.sections.insert(section->getName(), nullptr, &added);
    // The cast takes off just the const added by the loop variable; the list itself holds pointers
    // to non-const sections.
    entry->value = const_cast<RyConfigSection *>(section);
    // Parameters remember their section by this place number, and addParam turns it back into a
    // section through at().
    const size_t place = myIndex.sections.indexOf(entry);
    for (const RyConfigArg &arg : *section->getParams())
      indexParam(place, section, arg);
  }
  myIndex.count = mySections.size();
  myIndex.last = mySections.empty() ? nullptr : mySections.back();
  myIndex.valid = true;
  return myIndex;
}

// Gives null if there is no such section; a null name looks for the unnamed one. The call may
// rebuild the index first.
RyConfigSection *RyConfig::findSection(const char *sectionName) const
{
  const auto *entry = nameIndex().sections.find(textOrEmpty(sectionName));
  return entry != nullptr ? entry->value : nullptr;
}

// The comment is used only when the section is made here; for an existing one the caller must set
// it. The result is not null, and made tells the two cases apart.
RyConfigSection *RyConfig::sectionFor(const char *sectionName, const char *comment,
                                      bool *made, size_t *place)
{
  // One look in the index finds the section or keeps the place of a new
  // one.
  NameIndex &index = nameIndex();
  bool added = false;
  auto *entry = index.sections.insert(textOrEmpty(sectionName), nullptr, &added);
  if (place != nullptr)
    *place = index.sections.indexOf(entry);
  *made = entry->value == nullptr;
  // Entries carry a non-null section once filled, so a null value means the name was inserted just
  // now and the section still has to be made.
  if (!*made)
    return entry->value;
  RyConfigSection *section = new RyConfigSection(sectionName, comment);
  entry->value = section;
  mySections.push_back(section);
  // Keeps the index in agreement with the list. Without these two updates the next lookup would
  // see a mismatch and rebuild everything, once for each section added.
  index.count = mySections.size();
  index.last = section;
  return section;
}

void RyConfig::appendSection(RyConfigSection *section)
{
  mySections.push_back(section);
  // An invalid index is rebuilt from the list at the next lookup and will pick up the new section
  // then.
  if (!myIndex.valid)
    return;
  bool added = false;
  myIndex.sections.insert(section->getName(), nullptr, &added)->value = section;
  myIndex.count = mySections.size();
  myIndex.last = section;
}

// Stores a copy of the parameter at the end of its section, creating the section if needed. The
// result is true on every path: a name that exists already is logged and still added.
bool RyConfig::addParam(const RyConfigArg &arg, const char *sectionName, int priority,
                        const char *displayHint)
{
  sectionName = textOrEmpty(sectionName);
  bool made = false;
  size_t sectionPlace = 0;
  RyConfigSection *section = sectionFor(sectionName, nullptr, &made, &sectionPlace);
  // A peer's configuration makes sections by the hundred thousand: the name
  // is escaped only for a line that is written.
  if (made && RyLog::isLogged(RyLog::Verbose))
    RyLog::log(RyLog::Verbose, "RyConfigArg %s: Making new section '%s' (for param)",
               myLogPrefix.c_str(), RyLog::escaped(sectionName).c_str());
  std::list<RyConfigArg> *params = section->getParams();

  // Separators in a row collapse into one. The section has been created by now, even though
  // nothing is added to it.
  if (arg.getType() == RyConfigArg::SEPARATOR && !params->empty() &&
      params->back().getType() == RyConfigArg::SEPARATOR)
    return true;

  const char *name = arg.getName();
  const bool holder = arg.getType() == RyConfigArg::STRING_HOLDER;
  if (name[0] != '\0')
  {
    // A parameter's name is indexed by the same look that finds it held
    // already; a string holder's is indexed on its own.
    bool added = false;
    NameIndex::ParamPlace *held = nullptr;
    if (holder)
    {
      // A holder only asks whether a real parameter has the name. Inserting it here would make it
      // look like one later.
      auto *entry = myIndex.params.find(name);
      held = entry != nullptr ? &entry->value : nullptr;
    }
    else
      held = &myIndex.params.insert(name, NameIndex::ParamPlace{sectionPlace, false}, &added)
                ->value;
    if (!added && held != nullptr)
    {
      // Say "Speed" was first added to section A and now comes for B: the places differ, so both
      // names are logged and myDuplicateParams is set. From then on parseArgument can refuse lines
      // that stand outside a section.
      const bool elsewhere = held->section != sectionPlace;
      const char *first = myIndex.sections.at(held->section).value->getName();
      if (held->elsewhere || elsewhere)
      {
        RyLog::log(RyLog::Verbose, "%sParameter %s duplicated in section %s and %s",
                   myLogPrefix.c_str(), RyLog::escaped(name).c_str(),
                   RyLog::escaped(first).c_str(), RyLog::escaped(section->getName()).c_str());
        myDuplicateParams = true;
      }
      else
      {
        RyLog::log(RyLog::Verbose, "%sParameter %s already exists in section %s",
                   myLogPrefix.c_str(), RyLog::escaped(name).c_str(),
                   RyLog::escaped(section->getName()).c_str());
      }
      // A holder is no second parameter, so it leaves the mark unset.
      if (!holder && elsewhere)
        held->elsewhere = true;
    }
    // The file parser's keyword table is a tree ordered without regard to
    // case: filled entry by entry as a robot's configuration arrives, each
    // parameter would walk it down from the root, a miss of the caches at
    // each step once it holds many. The names wait until a file is read,
    // unless one is being read now (a setting it saved is a keyword for
    // its next lines).
    if (myIsParsingFile)
      addParserKeyword(name);
    else
      myPendingKeywords.emplace_back(name);
    // A real parameter replaces the unknown setting kept under its name.
    if (holder || !myIndex.holders.empty())
    {
      std::string key = ryNoCaseKey(name);
      // This also applies when the newcomer is itself a holder: the old one is replaced rather
      // than kept twice. The key is built only if a holder is involved, which spares the usual
      // parameter the extra string.
      if (myIndex.holders.erase(std::make_pair(section, key)) > 0)
        section->removeStringHolder(name);
      if (holder)
        myIndex.holders.insert(std::make_pair(section, std::move(key)));
    }
  }

  // Appended after the removal above, which goes by name and could otherwise hit the new entry.
  // The settings below change the stored copy, so the caller's argument stays untouched.
  params->push_back(arg);
  params->back().setPriority(priority);
  params->back().setDisplayHint(displayHint);
  params->back().setIgnoreBounds(myIgnoreBounds);
  return true;
}

bool RyConfig::addComment(const char *comment, const char *sectionName, int priority)
{
  return addParam(RyConfigArg(comment, RyConfigArg::DESCRIPTION_HOLDER), sectionName,
                  priority);
}

// A new section receives the comment through its constructor, an existing one through setComment,
// which is why made is checked.
void RyConfig::setSectionComment(const char *sectionName, const char *comment)
{
  bool made = false;
  RyConfigSection *section = sectionFor(sectionName, comment, &made);
  if (!made)
    section->setComment(comment);
  else if (RyLog::isLogged(RyLog::Verbose))
    RyLog::log(RyLog::Verbose, "%sMaking new section '%s' (for comment)", myLogPrefix.c_str(),
               RyLog::escaped(sectionName).c_str());
}

bool RyConfig::addSectionFlags(const char *sectionName, const char *flags)
{
  bool made = false;
  RyConfigSection *section = sectionFor(sectionName, nullptr, &made);
  if (made && RyLog::isLogged(RyLog::Verbose))
    RyLog::log(RyLog::Verbose, "%sMaking new section '%s' (flags)", myLogPrefix.c_str(),
               RyLog::escaped(sectionName).c_str());
  section->addFlags(flags, myIsQuiet);
  return true;
}

// Unlike addSectionFlags this does not create a missing section; it returns false instead.
bool RyConfig::removeSectionFlag(const char *sectionName, const char *flag)
{
  RyConfigSection *section = findSection(sectionName);
  if (section == nullptr)
    return false;
  section->removeFlag(flag);
  return true;
}

void RyConfig::freeSections()
{
  // One walk: each list entry goes with its section.
  while (!mySections.empty())
  {
    delete mySections.front();
    mySections.pop_front();
  }
  myIndex.clear();
  // An empty index describes an empty list correctly, so no rebuild is needed.
  myIndex.valid = true;
  delete mySectionsToParse;
  mySectionsToParse = nullptr;
}

void RyConfig::clearSections()
{
  freeSections();
  // The names of the parameters gone are keywords no more: a robot that
  // sends new names each time it is asked would otherwise grow the table
  // without bound, and a file's line would be read by whether its name was
  // ever a parameter.
  std::vector<std::string>().swap(myPendingKeywords);
  // With myIsParsingFile set, the call comes from within the file parser's own reading, so its
  // keywords are left as they are. Without registered keywords there is nothing to remove.
  if (myIsParsingFile || !myHasParserKeywords)
    return;
  // Quietly: the parser tells each keyword it lets go.
  myParser.setQuiet(true);
  // Removing by functor takes out all parameter keywords in one call; the section handler and the
  // handler for unknown lines have functors of their own and stay.
  myParser.removeHandler(&myParserCB);
  myParser.setQuiet(myIsQuiet);
  myHasParserKeywords = false;
}

// Pairs with removeAllUnsetValues: clear the flags, read a source, then remove the parameters that
// source did not set.
void RyConfig::clearValueSetFlags()
{
  for (std::list<RyConfigSection *>::iterator sectionIt = mySections.begin();
       sectionIt != mySections.end(); ++sectionIt)
  {
    if (*sectionIt == nullptr)
      continue;
    std::list<RyConfigArg> *params = (*sectionIt)->getParams();
    for (std::list<RyConfigArg>::iterator it = params->begin(); it != params->end(); ++it)
      it->clearValueSet();
  }
}

void RyConfig::removeAllUnsetValues()
{
  // Erased names would otherwise stay in the index, and a parameter added later under such a name
  // would be taken for a duplicate.
  myIndex.valid = false;
  for (std::list<RyConfigSection *>::iterator sectionIt = mySections.begin();
       sectionIt != mySections.end(); ++sectionIt)
  {
    if (*sectionIt == nullptr)
      continue;
    std::list<RyConfigArg> *params = (*sectionIt)->getParams();
    for (std::list<RyConfigArg>::iterator it = params->begin(); it != params->end();)
    {
      // Separators, comments and kept unknown settings are spared whatever their flag says. The
      // keyword of a removed parameter may remain in the file parser; a later line with it reaches
      // parseArgument, which finds nothing and passes it to parseUnknown.
      RyConfigArg::Type type = it->getType();
      if (!it->isValueSet() && type != RyConfigArg::SEPARATOR &&
          type != RyConfigArg::STRING_HOLDER && type != RyConfigArg::DESCRIPTION_HOLDER)
      {
        RyLog::log(RyLog::Verbose, "%s:removeAllUnsetValues: Removing %s:%s",
                   myLogPrefix.c_str(), RyLog::escaped((*sectionIt)->getName()).c_str(),
                   RyLog::escaped(it->getName()).c_str());
        it = params->erase(it);
      }
      else
        ++it;
    }
  }
}

void RyConfig::insertProcessFileCB(ProcessFileCBHolder *holder, int priority)
{
  // Descending priority; equal priorities keep the order they were added in.
  std::list<std::pair<int, ProcessFileCBHolder *>>::iterator it = myProcessFileCBList.begin();
  // With priorities 90, 50 and 10 in the list, a new 50 passes 90 and 50 and lands before 10. The
  // list takes over the holder.
  while (it != myProcessFileCBList.end() && it->first >= priority)
    ++it;
  myProcessFileCBList.insert(it, std::make_pair(priority, holder));
}

void RyConfig::addProcessFileCB(RyRetFunctor<bool> *functor, int priority)
{
  insertProcessFileCB(new ProcessFileCBHolder(functor, nullptr), priority);
}

// Registers the callback exactly as addProcessFileWithErrorCB does, after logging which name
// should have been used.
void RyConfig::addProcessFileCB(ErrorFunctor *functor, int priority)
{
  if (functor != nullptr && !RyUtil::isEmptyText(functor->getName()))
    RyLog::log(RyLog::Normal,
               "RyConfig::addProcessFileCB: Adding error handler callback %s that should have "
               "used addProcessFileWithErrorCB",
               functor->getName());
  else
    RyLog::log(RyLog::Normal,
               "RyConfig::addProcessFileCB: Adding anonymous error handler callback that "
               "should have used addProcessFileWithErrorCB");
  insertProcessFileCB(new ProcessFileCBHolder(nullptr, functor), priority);
}

void RyConfig::addProcessFileWithErrorCB(ErrorFunctor *functor, int priority)
{
  insertProcessFileCB(new ProcessFileCBHolder(nullptr, functor), priority);
}

// Removes all registrations of this functor, not just the first one.
void RyConfig::removeProcessFileCB(RyRetFunctor<bool> *functor)
{
  for (std::list<std::pair<int, ProcessFileCBHolder *>>::iterator it =
           myProcessFileCBList.begin();
       it != myProcessFileCBList.end();)
  {
    if (it->second->myPlain == functor && it->second->myWithError == nullptr)
    {
      // The holder goes first, because its pointer is stored in the list entry that erase
      // destroys.
      delete it->second;
      it = myProcessFileCBList.erase(it);
    }
    else
      ++it;
  }
}

void RyConfig::removeProcessFileCB(ErrorFunctor *functor)
{
  for (std::list<std::pair<int, ProcessFileCBHolder *>>::iterator it =
           myProcessFileCBList.begin();
       it != myProcessFileCBList.end();)
  {
    if (it->second->myWithError == functor && it->second->myPlain == nullptr)
    {
      delete it->second;
      it = myProcessFileCBList.erase(it);
    }
    else
      ++it;
  }
}

// Calls the callbacks from high to low priority and then this object's own processFile. Without
// continueOnErrors the first failure ends the round, and processFile is not reached either. The
// result is true only if everything that ran succeeded.
bool RyConfig::runProcessFileCallbacks(bool continueOnErrors, char *errorBuffer,
                                       size_t errorBufferLen)
{
  bool ret = true;
  // Later lines given directly to parseArgument start in the unnamed section again, not in the
  // last one of the file.
  mySection.clear();
  if (errorBuffer != nullptr && errorBufferLen > 0)
    errorBuffer[0] = '\0';

  RyLog::log(myProcessFileCBLogLevel, "%sProcessing file", myLogPrefix.c_str());
  for (std::list<std::pair<int, ProcessFileCBHolder *>>::iterator it =
           myProcessFileCBList.begin();
       it != myProcessFileCBList.end(); ++it)
  {
    const char *name = it->second->getName();
    bool named = !RyUtil::isEmptyText(name);
    if (named)
      RyLog::log(myProcessFileCBLogLevel, "%sProcessing functor '%s' (%d)",
                 myLogPrefix.c_str(), name, it->first);
    else
      RyLog::log(myProcessFileCBLogLevel, "%sProcessing unnamed functor (%d)",
                 myLogPrefix.c_str(), it->first);
    if (it->second->call(errorBuffer, errorBufferLen))
      continue;

    ret = false;
    // The first message is kept: later callbacks get no buffer.
    if (hasText(errorBuffer, errorBufferLen))
    {
      errorBuffer = nullptr;
      errorBufferLen = 0;
    }
    if (!continueOnErrors)
    {
      if (named)
        RyLog::log(RyLog::Normal,
                   "RyConfig: Failed, stopping because the '%s' process file callback failed",
                   name);
      else
        RyLog::log(RyLog::Normal,
                   "RyConfig: Failed, stopping because unnamed process file callback failed");
      break;
    }
    if (named)
      RyLog::log(RyLog::Normal,
                 "RyConfig: Failed but continuing, the '%s' process file callback failed",
                 name);
    else
      RyLog::log(RyLog::Normal,
                 "RyConfig: Failed but continuing, an unnamed process file callback failed");
  }

  if (ret || continueOnErrors)
  {
    RyLog::log(myProcessFileCBLogLevel, "%sProcessing with own processFile",
               myLogPrefix.c_str());
    // processFile takes no buffer, so a failure here changes the result without leaving a message.
    if (!processFile())
      ret = false;
  }
  RyLog::log(myProcessFileCBLogLevel, "%sDone processing file, ret is %s",
             myLogPrefix.c_str(), RyUtil::boolText(ret));
  return ret;
}

void RyConfig::takeSnapshot(std::list<SectionSnapshot> *snapshot)
{
  for (std::list<RyConfigSection *>::iterator sectionIt = mySections.begin();
       sectionIt != mySections.end(); ++sectionIt)
  {
    // Pushed even for a null section, so that entry n of the snapshot belongs to section n when
    // restoreSnapshot walks both lists together.
    snapshot->push_back(SectionSnapshot());
    if (*sectionIt == nullptr)
      continue;
    SectionSnapshot &saved = snapshot->back();
    const std::list<RyConfigArg> *params = (*sectionIt)->getParams();
    saved.params = *params;
    for (std::list<RyConfigArg>::const_iterator it = params->begin(); it != params->end(); ++it)
    {
      SectionSnapshot::Value value;
      value.intValue = it->getInt();
      value.doubleValue = it->getDouble();
      value.boolValue = it->getBool();
      value.hasString = it->getString() != nullptr;
      value.stringValue = textOrEmpty(it->getString());
      value.valueSet = it->isValueSet();
      saved.values.push_back(value);
    }
  }
}

namespace
{
// Only a value that changed is set again, so that a parameter without a
// variable is not reported as if the undo had set it.
template <class Value> void putValueBack(RyConfigArg *arg, const Value &value)
{
  // The old value may lie outside the bounds, for instance if the owner's variable started there,
  // and a bounds check would then refuse to put it back. The previous setting returns at the end.
  bool ignoreBounds = arg->getIgnoreBounds();
  arg->setIgnoreBounds(true);
  switch (arg->getType())
  {
  case RyConfigArg::INT:
    if (arg->getInt() != value.intValue)
      arg->setInt(value.intValue);
    break;
  case RyConfigArg::DOUBLE:
  {
    double current = arg->getDouble();
    // NaN is unequal even to itself, so without the second test an unchanged NaN would be set
    // again.
    if (current != value.doubleValue && !(std::isnan(current) && std::isnan(value.doubleValue)))
      arg->setDouble(value.doubleValue);
    break;
  }
  case RyConfigArg::BOOL:
    if (arg->getBool() != value.boolValue)
      arg->setBool(value.boolValue);
    break;
  case RyConfigArg::STRING:
  case RyConfigArg::STRING_HOLDER:
    if (value.hasString && value.stringValue != textOrEmpty(arg->getString()))
      arg->setString(value.stringValue.c_str());
    break;
  default:
    break;
  }
  arg->setIgnoreBounds(ignoreBounds);
  // Setting a value may mark the parameter as set, so a flag that was clear before the read is
  // cleared last.
  if (!value.valueSet)
    arg->clearValueSet();
}
} // namespace

// Depends on the snapshot having one entry for each section that existed before the read, in the
// same order.
void RyConfig::restoreSnapshot(const std::list<SectionSnapshot> &snapshot)
{
  // Sections and parameters are about to disappear, and the index must not lead to deleted ones.
  myIndex.valid = false;
  // A read only ever appends sections: drop what it appended.
  while (mySections.size() > snapshot.size())
  {
    delete mySections.back();
    mySections.pop_back();
  }

  // Parameters that survived the read keep their place (and whoever holds
  // them keeps a valid pointer); deleted ones come back as copies of the
  // saved ones; appended ones go.
  std::list<SectionSnapshot>::const_iterator savedIt = snapshot.begin();
  for (std::list<RyConfigSection *>::iterator sectionIt = mySections.begin();
       sectionIt != mySections.end() && savedIt != snapshot.end(); ++sectionIt, ++savedIt)
  {
    if (*sectionIt == nullptr)
      continue;
    std::list<RyConfigArg> *params = (*sectionIt)->getParams();
    std::list<RyConfigArg>::iterator current = params->begin();
    std::list<SectionSnapshot::Value>::const_iterator valueIt = savedIt->values.begin();
    for (std::list<RyConfigArg>::const_iterator it = savedIt->params.begin();
         it != savedIt->params.end(); ++it, ++valueIt)
    {
      // A read only deletes kept unknown settings (a kept setting of the
      // same name replaces them) and appends at the end, so the survivors
      // keep their order and the first parameter that is not the saved one
      // is the next survivor.
      RyConfigArg *arg;
      // Saved a, u, b against a present a, b, c works out like this: a matches and is kept, u does
      // not match b and is inserted before it, b matches, and c is left over for the erase below.
      if (current != params->end() && current->isSameParam(*it))
        arg = &*current++;
      else
        arg = &*params->insert(current, *it);
      putValueBack(arg, *valueIt);
    }
    // What remains from here on was appended by the read.
    params->erase(current, params->end());
  }
}

// Reads in a fixed order: file, arguments, callbacks. Without continueOnErrors a failure in the
// first two steps undoes the values and skips the callbacks; with it, each step runs and the
// result tells whether any failed.
bool RyConfig::parseFile(const char *fileName, bool continueOnErrors,
                         bool noFileNotFoundMessage, char *errorBuffer, size_t errorBufferLen,
                         const std::list<std::string> *sectionsToParse)
{
  RyLog::log(RyLog::Verbose, "Starting parsing file %s",
             RyLog::escaped(fileName).c_str());
  myFileName = textOrEmpty(fileName);
  if (errorBuffer != nullptr && errorBufferLen > 0)
    errorBuffer[0] = '\0';

  // The list is copied so that parseSection can consult it during the read, and it is freed again
  // before returning.
  delete mySectionsToParse;
  mySectionsToParse = nullptr;
  if (sectionsToParse != nullptr)
  {
    mySectionsToParse = new std::list<std::string>(*sectionsToParse);
    std::string names;
    for (std::list<std::string>::const_iterator it = sectionsToParse->begin();
         it != sectionsToParse->end(); ++it)
      names += "'" + *it + "' ";
    RyLog::log(RyLog::Verbose, "Will parse section(s) %s", RyLog::escaped(names).c_str());
  }
  else
  {
    RyLog::log(RyLog::Verbose, "Will parse all sections");
  }

  // Every file starts in the unnamed section, whatever the last read
  // ended in.
  mySection.clear();
  mySectionBroken = false;
  mySectionIgnored = false;

  std::list<SectionSnapshot> snapshot;
  // Parameters saved during the read can set this flag, so an undo has to restore it as well. The
  // snapshot stays empty when errors are ignored, since nothing will be undone then.
  bool duplicateParams = myDuplicateParams;
  if (!continueOnErrors)
    takeSnapshot(&snapshot);

  // Must come before the read: the lines are matched against the keywords as they arrive.
  addPendingKeywords();
  // The old state is saved and restored rather than set to false, so a read started from within
  // another one does not end the outer one's state.
  const bool wasParsing = myIsParsingFile;
  myIsParsingFile = true;
  bool ret = myParser.parseFile(fileName, continueOnErrors, noFileNotFoundMessage, errorBuffer,
                                errorBufferLen);
  myIsParsingFile = wasParsing;
  // Once there is a message, later steps get no buffer and cannot overwrite it. The first failure
  // is the one the caller sees.
  if (hasText(errorBuffer, errorBufferLen))
  {
    errorBuffer = nullptr;
    errorBufferLen = 0;
  }

  // Arguments come after the file, so they override its values, and before the callbacks, so the
  // callbacks see the final ones.
  if (myArgumentParser != nullptr && (ret || continueOnErrors))
  {
    bool argsRet =
        parseArgumentParser(myArgumentParser, continueOnErrors, errorBuffer, errorBufferLen);
    ret = ret && argsRet;
    if (hasText(errorBuffer, errorBufferLen))
    {
      errorBuffer = nullptr;
      errorBufferLen = 0;
    }
  }

  if (!ret && !continueOnErrors)
  {
    // A read that stops at an error applies nothing: the owners' values
    // stay as they were, as consistent as before the read.
    restoreSnapshot(snapshot);
    myDuplicateParams = duplicateParams;
    mySection.clear();
  }

  // The callbacks run after the point of undo: if one fails, the result is false but the values
  // read stay in place.
  if (ret || continueOnErrors)
  {
    bool callbacksRet = runProcessFileCallbacks(continueOnErrors, errorBuffer, errorBufferLen);
    ret = ret && callbacksRet;
  }

  // A list left behind would also filter later calls of parseSection that do not come through
  // parseFile.
  delete mySectionsToParse;
  mySectionsToParse = nullptr;
  return ret;
}

// Decides what happens to all lines up to the next section line. A known section becomes current,
// or ignored if it was not asked for; an unknown one is an error, ignored, or created to keep its
// settings, depending on the options.
bool RyConfig::parseSection(RyArgumentBuilder *arg, char *errorBuffer, size_t errorBufferLen)
{
  const char *name = textOrEmpty(arg->getFullString());
  if (myFailOnBadSection && errorBuffer != nullptr && errorBufferLen > 0)
    errorBuffer[0] = '\0';

  RyConfigSection *section = nullptr;
  for (std::list<RyConfigSection *>::iterator it = mySections.begin(); it != mySections.end();
       ++it)
  {
    if (*it != nullptr && equalNoCase((*it)->getName(), name))
    {
      section = *it;
      break;
    }
  }

  if (section != nullptr)
  {
    bool allowed = true;
    // A section that is not on the list still becomes current but is marked ignored, so
    // parseArgument skips its lines without treating them as errors.
    if (mySectionsToParse != nullptr)
    {
      allowed = false;
      for (std::list<std::string>::const_iterator it = mySectionsToParse->begin();
           it != mySectionsToParse->end(); ++it)
        if (equalNoCase(it->c_str(), name))
          allowed = true;
    }
    if (RyLog::isLogged(RyLog::Verbose))
      RyLog::log(RyLog::Verbose, allowed ? "%sConfig switching to section '%s'"
                                         : "%signoring section '%s'",
                 myLogPrefix.c_str(), RyLog::escaped(name).c_str());
    mySection = name;
    mySectionBroken = false;
    mySectionIgnored = !allowed;
    // Records that sections are in use. parseArgument needs this to tell a file without any
    // sections from a line that stands outside them.
    myUsingSections = true;
    return true;
  }

  if (myFailOnBadSection)
  {
    mySection.clear();
    // The broken state makes the parameter lines below fail too, so with errors ignored they are
    // not applied to the unnamed section.
    mySectionBroken = true;
    mySectionIgnored = false;
    setError(errorBuffer, errorBufferLen, "RyConfig: Could not find section '%s'", name);
    RyLog::log(RyLog::Terse, "%sCould not find section '%s', failing", myLogPrefix.c_str(),
               RyLog::escaped(name).c_str());
    return false;
  }

  // With a list of wanted sections, unknown ones are not kept even if saving is on, because the
  // caller asked for specific names.
  if (!mySaveUnknown || mySectionsToParse != nullptr)
  {
    mySection.clear();
    mySectionBroken = false;
    mySectionIgnored = true;
    RyLog::log(RyLog::Normal, "%sIgnoring unknown section '%s'", myLogPrefix.c_str(),
               RyLog::escaped(name).c_str());
    return true;
  }

  RyLog::log(RyLog::Verbose, "%smaking new section '%s' to save unknown", myLogPrefix.c_str(),
             RyLog::escaped(name).c_str());
  mySection = name;
  mySectionBroken = false;
  mySectionIgnored = false;
  // The walk above has shown that no section has this name, so it can be appended without another
  // search.
  appendSection(new RyConfigSection(name));
  return true;
}

// Treats a keyword and its value like one line of a file. A "Section" keyword changes the current
// section, and that choice stays in force for the following calls.
bool RyConfig::parseKeywordValue(const char *keyword, const char *value, char *errorBuffer,
                                 size_t errorBufferLen, bool quiet)
{
  RyArgumentBuilder builder(512);
  builder.setQuiet(quiet);
  builder.setKeyword(keyword);
  builder.addSplit(textOrEmpty(value));
  if (errorBuffer != nullptr && errorBufferLen > 0)
    errorBuffer[0] = '\0';
  return equalNoCase(textOrEmpty(keyword), "Section")
           ? parseSection(&builder, errorBuffer, errorBufferLen)
           : parseArgument(&builder, errorBuffer, errorBufferLen);
}

// Applies one line to the parameters of that name in the current section. The section state is
// checked first; a name that is not found there goes on to parseUnknown, and false means a value
// was refused or the section state forbids the line.
bool RyConfig::parseArgument(RyArgumentBuilder *arg, char *errorBuffer, size_t errorBufferLen)
{
  const char *name = textOrEmpty(arg->getKeyword());
  const char *prefix = myLogPrefix.c_str();

  if (mySectionBroken)
  {
    RyLog::log(RyLog::Verbose, "%sSkipping parameter %s because section broken", prefix,
               RyLog::escaped(name).c_str());
    if (myFailOnBadSection)
    {
      setError(errorBuffer, errorBufferLen, "Failed because broken config section");
      return false;
    }
    return true;
  }
  if (mySectionIgnored)
    return true;
  // Once any name exists in two sections, a line without a section could mean either. The check
  // goes by the state, not by the name, so other parameters outside a section are refused as well.
  if (myDuplicateParams && myUsingSections && mySection.empty())
  {
    setError(errorBuffer, errorBufferLen, "%s not in section, client needs an upgrade", name);
    RyLog::log(RyLog::Normal, "%s%s not in a section, client needs an upgrade", prefix,
               RyLog::escaped(name).c_str());
    return false;
  }

  // Cleared so that hasText below reacts only to messages from this line, not to one left by an
  // earlier line.
  if (errorBuffer != nullptr && errorBufferLen > 0)
    errorBuffer[0] = '\0';

  bool found = false;
  bool ret = true;
  const char *firstArg = arg->getCount() > 0 ? arg->getArg(0) : "";
  for (std::list<RyConfigSection *>::iterator sectionIt = mySections.begin();
       sectionIt != mySections.end(); ++sectionIt)
  {
    if (*sectionIt == nullptr || !equalNoCase((*sectionIt)->getName(), mySection.c_str()))
      continue;
    std::list<RyConfigArg> *params = (*sectionIt)->getParams();
    for (std::list<RyConfigArg>::iterator it = params->begin(); it != params->end(); ++it)
    {
      if (!equalNoCase(it->getName(), name))
        continue;
      // Set before the argument is checked, so a known name without a value is not saved as an
      // unknown setting. The walk goes on after a match: if the section holds the name twice, both
      // entries get the value.
      found = true;
      RyConfigArg::Type type = it->getType();
      // The first message of a line is the one reported.
      char *buf = hasText(errorBuffer, errorBufferLen) ? nullptr : errorBuffer;
      size_t bufLen = buf == nullptr ? 0 : errorBufferLen;

      // A string may be set to nothing and a functor may accept an empty line. For the other types
      // a missing argument leaves the value alone and is not a failure.
      if (type != RyConfigArg::STRING && type != RyConfigArg::FUNCTOR && arg->getCount() < 1)
      {
        if (!myIsQuiet)
          RyLog::log(RyLog::Verbose, "%sparameter '%s' has no argument.", prefix,
                     RyLog::escaped(it->getName()).c_str());
        continue;
      }

      switch (type)
      {
      case RyConfigArg::DESCRIPTION_HOLDER:
      case RyConfigArg::STRING_HOLDER:
      case RyConfigArg::SEPARATOR:
        break;
      case RyConfigArg::INT:
        // The form is tested here and the value in setInt, which gets the buffer so that it can
        // describe its own refusal. Both cases make the line fail.
        if (!arg->isIntAt(0))
        {
          RyLog::log(RyLog::Terse,
                     "%sparameter '%s' is an integer parameter but was given non-integer "
                     "argument of '%s'",
                     prefix, RyLog::escaped(it->getName()).c_str(),
                     RyLog::escaped(firstArg).c_str());
          setError(buf, bufLen,
                   "%s is an integer parameter but was given non-integer argument of '%s'",
                   it->getName(), firstArg);
          ret = false;
        }
        else
        {
          int value = arg->getIntAt(0);
          if (!it->setInt(value, buf, bufLen))
          {
            RyLog::log(RyLog::Verbose, "%sCould not set parameter '%s' to '%d'", prefix,
                       RyLog::escaped(it->getName()).c_str(), value);
            ret = false;
          }
        }
        break;
      case RyConfigArg::DOUBLE:
        if (!arg->isDoubleAt(0))
        {
          RyLog::log(RyLog::Terse,
                     "%sparameter '%s' is a double parameter but was given non-double "
                     "argument of '%s'",
                     prefix, RyLog::escaped(it->getName()).c_str(),
                     RyLog::escaped(firstArg).c_str());
          setError(buf, bufLen,
                   "%s is a double parameter but was given non-double argument of '%s'",
                   it->getName(), firstArg);
          ret = false;
        }
        else
        {
          double value = arg->getDoubleAt(0);
          if (!it->setDouble(value, buf, bufLen))
          {
            RyLog::log(RyLog::Verbose, "%sCould not set parameter '%s' to '%.10f'", prefix,
                       RyLog::escaped(it->getName()).c_str(), value);
            ret = false;
          }
        }
        break;
      case RyConfigArg::BOOL:
        if (!arg->isBoolAt(0))
        {
          RyLog::log(RyLog::Terse,
                     "%sparameter '%s' is a bool parameter but was given non-bool argument "
                     "of '%s'",
                     prefix, RyLog::escaped(it->getName()).c_str(),
                     RyLog::escaped(firstArg).c_str());
          setError(buf, bufLen,
                   "%s is a bool parameter but was given non-bool argument of '%s'",
                   it->getName(), firstArg);
          ret = false;
        }
        else
        {
          bool value = arg->getBoolAt(0);
          if (!it->setBool(value, buf, bufLen))
          {
            RyLog::log(RyLog::Verbose, "%sCould not set parameter '%s' to %s", prefix,
                       RyLog::escaped(it->getName()).c_str(), RyUtil::boolText(value));
            ret = false;
          }
        }
        break;
      case RyConfigArg::STRING:
      {
        // A string takes the whole rest of the line, not just the first argument: "my robot" stays
        // two words.
        const char *text = textOrEmpty(arg->getFullString());
        if (!it->setString(text))
        {
          RyLog::log(RyLog::Verbose, "%sCould not set string parameter '%s' to '%s'", prefix,
                     RyLog::escaped(it->getName()).c_str(), RyLog::escaped(text).c_str());
          setError(buf, bufLen, "%s could not be set to '%s'.", it->getName(), text);
          ret = false;
        }
        break;
      }
      case RyConfigArg::FUNCTOR:
        // A functor gets the complete builder and interprets the arguments itself.
        if (!it->setArgWithFunctor(arg))
        {
          RyLog::log(RyLog::Verbose, "RyConfig: Could not set parameter '%s' to '%s'",
                     RyLog::escaped(it->getName()).c_str(),
                     RyLog::escaped(arg->getFullString()).c_str());
          setError(buf, bufLen, "%s could not be set to '%s'.", it->getName(),
                   textOrEmpty(arg->getFullString()));
          ret = false;
        }
        break;
      default:
        RyLog::log(RyLog::Terse,
                   "%sHave no argument type for config '%s' in section, got string '%s', in "
                   "section '%s'.",
                   prefix, RyLog::escaped(it->getName()).c_str(),
                   RyLog::escaped(arg->getFullString()).c_str(),
                   RyLog::escaped(mySection).c_str());
        break;
      }
    }
  }

  if (!found)
  {
    // parseUnknown expects the name as argument 0 and the value as argument 1. Here the name is
    // held apart as the keyword, so the line is put together again in a new builder.
    RyArgumentBuilder unknown(BUILDER_CAPACITY, '\0');
    unknown.setQuiet(myIsQuiet);
    unknown.addSplit(name);
    unknown.addSplit(textOrEmpty(arg->getFullString()));
    return parseUnknown(&unknown, errorBuffer, errorBufferLen);
  }
  return ret;
}

// Unknown lines are no errors: the result is true in each case. The buffer parameters are unused
// and are there to match the handler's signature.
bool RyConfig::parseUnknown(RyArgumentBuilder *arg, char *, size_t)
{
  const char *prefix = myLogPrefix.c_str();
  if (arg->getCount() < 1)
  {
    if (!myIsQuiet)
      RyLog::log(RyLog::Verbose, "%sEmpty arg in section '%s', ignoring it", prefix,
                 RyLog::escaped(mySection).c_str());
    return true;
  }
  // Lines of a section being skipped are not kept either.
  if (!mySaveUnknown || mySectionsToParse != nullptr || mySectionBroken || mySectionIgnored)
  {
    RyLog::log(RyLog::Verbose, "%sUnknown '%s' in section '%s', ignoring it", prefix,
               RyLog::escaped(arg->getFullString()).c_str(),
               RyLog::escaped(mySection).c_str());
    return true;
  }
  if (arg->getCount() >= 2)
  {
    RyLog::log(RyLog::Verbose, "%sUnknown '%s %s' in section '%s', saving it", prefix,
               RyLog::escaped(arg->getArg(0)).c_str(), RyLog::escaped(arg->getArg(1)).c_str(),
               RyLog::escaped(mySection).c_str());
    addParam(RyConfigArg(arg->getArg(0), arg->getArg(1)), mySection.c_str(),
             RyPriority::Intermediate);
  }
  else
  {
    RyLog::log(RyLog::Verbose, "%sNo arg for param '%s' in section '%s', saving it anyways",
               prefix, RyLog::escaped(arg->getArg(0)).c_str(), RyLog::escaped(mySection).c_str());
    // An empty value keeps the name, so writing the configuration does not lose the line.
    addParam(RyConfigArg(arg->getArg(0), ""), mySection.c_str(), RyPriority::Intermediate);
  }
  return true;
}

// Applies arguments that name a parameter, with or without a leading dash, and leaves the others
// for the program. If several sections hold the name, the first one gets the value.
bool RyConfig::parseArgumentParser(RyArgumentParser *parser, bool, char *errorBuffer,
                                   size_t errorBufferLen)
{
  if (parser == nullptr)
    return true;
  // Each applied argument (and its value) leaves the parser; the search
  // then starts over on what is left.
  for (;;)
  {
    bool applied = false;
    for (size_t i = 0; i < parser->getCount() && !applied; i++)
    {
      const char *argument = parser->getArg(i);
      if (argument == nullptr)
      {
        RyLog::log(RyLog::Terse, "%sset up wrong (parseArgumentParser broken).",
                   myLogPrefix.c_str());
        setError(errorBuffer, errorBufferLen,
                 "RyConfig set up wrong (parseArgumentParser broken).");
        return false;
      }
      // Stays empty for an argument without a dash; names compared below are not empty, so it
      // cannot match by accident.
      const char *withoutDash = argument[0] == '-' ? argument + 1 : "";

      for (std::list<RyConfigSection *>::iterator sectionIt = mySections.begin();
           sectionIt != mySections.end() && !applied; ++sectionIt)
      {
        if (*sectionIt == nullptr)
          continue;
        std::list<RyConfigArg> *params = (*sectionIt)->getParams();
        for (std::list<RyConfigArg>::iterator it = params->begin();
             it != params->end() && !applied; ++it)
        {
          const char *name = it->getName();
          // Without this, a nameless comment or separator would equal the empty withoutDash and
          // swallow an unrelated argument.
          if (name[0] == '\0')
            continue;
          std::string matched;
          if (equalNoCase(argument, name))
            matched = argument;
          else if (equalNoCase(withoutDash, name))
            matched = withoutDash;
          else
            continue;

          RyArgumentBuilder builder(BUILDER_CAPACITY, '\0');
          builder.setQuiet(myIsQuiet);
          builder.setKeyword(matched.c_str());
          // The value is taken out before the name, so index i still points at the name
          // afterwards. A name in last place goes on with no argument.
          if (i + 1 < parser->getCount())
          {
            builder.addSplit(textOrEmpty(parser->getArg(i + 1)));
            parser->removeArg(i + 1);
          }
          parser->removeArg(i);

          // parseArgument looks only in the current section and obeys the broken, ignored and
          // duplicate flags. They are set for this one call so that the section found above is
          // used, and restored before the result is examined, so a failure leaves them intact too.
          std::string savedSection = mySection;
          bool savedBroken = mySectionBroken;
          bool savedIgnored = mySectionIgnored;
          bool savedUsing = myUsingSections;
          bool savedDuplicates = myDuplicateParams;
          mySection = (*sectionIt)->getName();
          mySectionBroken = false;
          mySectionIgnored = false;
          myUsingSections = true;
          myDuplicateParams = false;
          bool ok = parseArgument(&builder, errorBuffer, errorBufferLen);
          mySection = savedSection;
          mySectionBroken = savedBroken;
          mySectionIgnored = savedIgnored;
          myUsingSections = savedUsing;
          myDuplicateParams = savedDuplicates;
          // Earlier arguments stay applied at this point, and the failing one has already left the
          // parser; undoing the values is up to the caller.
          if (!ok)
            return false;
          applied = true;
        }
      }
    }
    // The search ends after a full pass without a match. Each other pass removes at least one
    // argument, so it cannot go on forever.
    if (!applied)
      return true;
  }
}

// Appends the section as text: heading, comment and flags, then its parameters. Names in
// alreadyWritten are skipped and new ones added, so one set passed through several calls writes
// each name once. That comparison is case-sensitive, unlike the lookups.
void RyConfig::writeSection(std::string *out, RyConfigSection *section,
                            std::set<std::string> *alreadyWritten, bool writePriorities)
{
  const char *sectionName = section->getName();
  if (sectionName[0] != '\0')
  {
    *out += "Section ";
    *out += sectionName;
    *out += "\n";
  }
  if (section->getComment()[0] != '\0')
    appendWrapped(out, "; ", section->getComment(), "; ");
  *out += ";SectionFlags for ";
  *out += sectionName;
  *out += ": ";
  *out += section->getFlags();
  *out += "\n";

  // 25 blanks and a semicolon, so wrapped descriptions continue right under the comment column.
  const std::string paramContinuation = commentColumn("");
  std::list<RyConfigArg> *params = section->getParams();
  for (std::list<RyConfigArg>::iterator it = params->begin(); it != params->end(); ++it)
  {
    RyConfigArg::Type type = it->getType();
    if (type == RyConfigArg::SEPARATOR)
      continue;
    // Comments are exempt because they have no name: all of them would share the empty one, and
    // just the first would be written.
    if (type != RyConfigArg::DESCRIPTION_HOLDER)
    {
      if (alreadyWritten->find(it->getName()) != alreadyWritten->end())
        continue;
      alreadyWritten->insert(it->getName());
    }

    if (!nameReadsBack(it->getName()))
      RyLog::log(RyLog::Normal,
                 "%sThe name of parameter '%s' in section '%s' will not read back as written",
                 myLogPrefix.c_str(), RyLog::escaped(it->getName()).c_str(),
                 RyLog::escaped(sectionName).c_str());

    // An empty comment stands for a blank line in the file.
    if (type == RyConfigArg::DESCRIPTION_HOLDER && it->getDescription()[0] == '\0')
    {
      *out += "\n";
      continue;
    }
    // A functor can supply several lines or none, so its description goes out first as a comment
    // of its own. Each line repeats the name, so each reads back as a separate setting.
    if (type == RyConfigArg::FUNCTOR)
    {
      if (it->getDescription()[0] != '\0')
        appendWrapped(out, "; ", it->getDescription(), "; ");
      const std::list<RyArgumentBuilder *> *lines = it->getFunctorArguments();
      if (lines != nullptr)
        for (std::list<RyArgumentBuilder *>::const_iterator lineIt = lines->begin();
             lineIt != lines->end(); ++lineIt)
        {
          if (*lineIt == nullptr)
            continue;
          *out += headName(it->getName());
          *out += " ";
          *out += textOrEmpty((*lineIt)->getFullString());
          *out += "\n";
        }
      continue;
    }
    // A kept unknown setting has no known type, range or description, so just its name and text
    // are written.
    if (type == RyConfigArg::STRING_HOLDER)
    {
      *out += it->getName();
      *out += " ";
      *out += textOrEmpty(it->getString());
      *out += "\n";
      if (!myNoBlanksBetweenParams)
        *out += "\n";
      continue;
    }

    std::string line;
    std::string continuation;
    if (type == RyConfigArg::DESCRIPTION_HOLDER)
    {
      line = "; ";
      continuation = "; ";
    }
    else
    {
      std::string head = headName(it->getName());
      switch (type)
      {
      case RyConfigArg::INT:
        head += " " + intText(it->getInt());
        break;
      case RyConfigArg::DOUBLE:
        head += " " + realText(it->getDouble());
        break;
      case RyConfigArg::STRING:
        head += " ";
        head += textOrEmpty(it->getString());
        // This is only a warning: the value is written as it is.
        if (!readsBackAsWritten(it->getString()))
          RyLog::log(RyLog::Normal,
                     "%sThe value '%s' of parameter '%s' in section '%s' will not read back "
                     "as written (comment characters, line breaks or runs of blanks)",
                     myLogPrefix.c_str(), RyLog::escaped(it->getString()).c_str(),
                     RyLog::escaped(it->getName()).c_str(),
                     RyLog::escaped(sectionName).c_str());
        break;
      case RyConfigArg::BOOL:
        head += " ";
        head += RyUtil::boolText(it->getBool());
        break;
      default:
        RyLog::log(RyLog::Terse, "%sno argument type", myLogPrefix.c_str());
        break;
      }
      // An integer Speed of 100 gives "Speed 100", 16 blanks and the semicolon.
      line = commentColumn(head);
      continuation = paramContinuation;
    }

    if (type == RyConfigArg::INT)
    {
      // The extreme values of int stand for "no limit", so they are not shown. With limits 0 and
      // 100 the text is "range [0, 100], "; with just one limit, that one is named.
      bool hasMin = it->getMinInt() != INT_MIN;
      bool hasMax = it->getMaxInt() != INT_MAX;
      if (hasMin && hasMax)
        line += " range [" + intText(it->getMinInt()) + ", " + intText(it->getMaxInt()) +
                "], ";
      else if (hasMin)
        line += " minumum " + intText(it->getMinInt()) + ", ";
      else if (hasMax)
        line += " maximum " + intText(it->getMaxInt()) + ", ";
    }
    else if (type == RyConfigArg::DOUBLE)
    {
      // For real numbers an infinite limit means there is none.
      bool hasMin = it->getMinDouble() != -HUGE_VAL;
      bool hasMax = it->getMaxDouble() != HUGE_VAL;
      if (hasMin && hasMax)
        line += " range [" + realText(it->getMinDouble()) + ", " +
                realText(it->getMaxDouble()) + "], ";
      else if (hasMin)
        line += " minimum " + realText(it->getMinDouble()) + ", ";
      else if (hasMax)
        line += " Maximum " + realText(it->getMaxDouble()) + ", ";
    }

    // The range is already part of the line, so it counts towards the wrap length along with the
    // description.
    appendWrapped(out, line, it->getDescription(), continuation);
    if (writePriorities)
    {
      *out += continuation;
      *out += " Priority: ";
      *out += RyPriority::getPriorityName(it->getPriority());
      *out += "\n";
    }
    if (!myNoBlanksBetweenParams)
      *out += "\n";
  }
}

// Builds the complete text in memory before touching the disk, then writes it to a temporary file
// and renames that over the target. False means nothing was replaced.
bool RyConfig::writeFile(const char *fileName, bool append, std::set<std::string> *alreadyWritten,
                         bool writePriorities, const std::list<std::string> *sectionsToWrite)
{
  fileName = textOrEmpty(fileName);
  std::string path;
  // A name that starts with a separator is used as it is; other names are taken relative to the
  // base directory.
  if (fileName[0] == '/' || fileName[0] == '\\')
    path = fileName;
  else
  {
    // The same path the reader resolves: a base directory without a
    // trailing separator still names a directory.
    path = myBaseDirectory;
    if (!path.empty() && path.back() != '/' && path.back() != '\\')
      path += "/";
    path += fileName;
  }

  std::string out;
  // Stands in when the caller passes no set, so that names are still tracked within this one
  // write.
  std::set<std::string> written;
  if (alreadyWritten == nullptr)
    alreadyWritten = &written;

  // The unnamed section must come first because it has no heading: after another section's heading
  // its parameters would be read as part of that section. It is left out when the caller lists
  // sections.
  if (sectionsToWrite == nullptr)
  {
    for (std::list<RyConfigSection *>::iterator it = mySections.begin();
         it != mySections.end(); ++it)
      if (*it != nullptr && (*it)->getName()[0] == '\0')
      {
        writeSection(&out, *it, alreadyWritten, writePriorities);
        break;
      }
  }
  for (std::list<RyConfigSection *>::iterator it = mySections.begin(); it != mySections.end();
       ++it)
  {
    if (*it == nullptr || (*it)->getName()[0] == '\0')
      continue;
    bool wanted = sectionsToWrite == nullptr;
    if (sectionsToWrite != nullptr)
      for (std::list<std::string>::const_iterator nameIt = sectionsToWrite->begin();
           nameIt != sectionsToWrite->end(); ++nameIt)
        if (equalNoCase(nameIt->c_str(), (*it)->getName()))
          wanted = true;
    if (wanted)
      writeSection(&out, *it, alreadyWritten, writePriorities);
  }

  // Write the whole text to a new file beside the target and rename it into
  // place: a failed write leaves the old file as it was.  A link is
  // followed to the file it names, so it stays a link.
  std::string target = path;
  struct stat linkInfo;
  if (lstat(path.c_str(), &linkInfo) == 0 && S_ISLNK(linkInfo.st_mode))
  {
    char *real = realpath(path.c_str(), nullptr);
    if (real != nullptr)
    {
      target = real;
      free(real);
    }
  }

  struct stat info;
  bool exists = stat(target.c_str(), &info) == 0;
  // A rename needs write permission for the directory, not for the file, so without this check a
  // write-protected file would be replaced. Directories and devices are refused as well.
  if (exists && (!S_ISREG(info.st_mode) || access(target.c_str(), W_OK) != 0))
  {
    RyLog::log(RyLog::Terse, "%sCannot open file '%s' for writing", myLogPrefix.c_str(),
               RyLog::escaped(path).c_str());
    return false;
  }

  // "/etc/a.cfg" splits into "/etc" and "a.cfg", "/a.cfg" into "/" and "a.cfg", and a bare name
  // belongs to ".". The temporary file for the first is "/etc/.a.cfg." plus six characters; in the
  // same directory it can be renamed without crossing file systems.
  std::string directory = ".";
  std::string baseName = target;
  std::string::size_type slash = target.find_last_of('/');
  if (slash != std::string::npos)
  {
    directory = slash == 0 ? "/" : target.substr(0, slash);
    baseName = target.substr(slash + 1);
  }
  std::string tempName = directory + (directory == "/" ? "" : "/") + "." + baseName + ".XXXXXX";
  // mkostemp writes the chosen characters into its argument, so it needs a writable,
  // zero-terminated copy.
  std::vector<char> tempPath(tempName.begin(), tempName.end());
  tempPath.push_back('\0');
  int fd = mkostemp(tempPath.data(), O_CLOEXEC);
  if (fd < 0)
  {
    RyLog::log(RyLog::Terse, "%sCannot open file '%s' for writing", myLogPrefix.c_str(),
               RyLog::escaped(path).c_str());
    return false;
  }

  bool ok = true;
  // mkostemp creates the file for its owner alone. An existing target passes its permissions on; a
  // new file gets the usual ones, for example 0666 without 022, which is 0644.
  if (exists)
    ok = fchmod(fd, info.st_mode & 07777) == 0;
  else
    ok = fchmod(fd, 0666 & ~currentUmask()) == 0;

  // The rename replaces the whole file, so appending means copying the old content in front of the
  // new text.
  if (ok && append && exists)
  {
    int oldFd = RyUtil::openDescriptor(target.c_str(), O_RDONLY);
    if (oldFd < 0)
      ok = false;
    else
    {
      char buf[65536];
      ssize_t got;
      while (ok && (got = read(oldFd, buf, sizeof(buf))) != 0)
      {
        // An interrupted read is tried again. For other errors ok becomes false, and the continue
        // then ends the loop, because ok is tested before the next read.
        if (got < 0)
        {
          if (errno != EINTR)
            ok = false;
          continue;
        }
        ok = writeAll(fd, buf, static_cast<size_t>(got));
      }
      close(oldFd);
    }
  }
  if (ok)
    ok = writeAll(fd, out.data(), out.size());
  // The data should reach the disk before the rename; otherwise a crash could leave the target's
  // name on an incomplete file.
  if (ok)
    ok = fsync(fd) == 0;
  // Closed whatever happened before, and a failure counts, because some write errors are reported
  // only here.
  if (close(fd) != 0)
    ok = false;
  if (ok)
    ok = rename(tempPath.data(), target.c_str()) == 0;
  if (!ok)
  {
    // Saved first because unlink may overwrite errno, and the message should give the reason of
    // the failed write.
    int error = errno;
    unlink(tempPath.data());
    RyLog::log(RyLog::Terse, "%sCould not write file '%s': %s", myLogPrefix.c_str(),
               RyLog::escaped(path).c_str(), strerror(error));
    return false;
  }
  return true;
}

// A summary gives one line with the parameter count for each section; otherwise the parameters
// print themselves below the section's name.
void RyConfig::log(bool isSummary)
{
  RyLog::log(RyLog::Normal, "%slog", myLogPrefix.c_str());
  for (std::list<RyConfigSection *>::iterator it = mySections.begin(); it != mySections.end();
       ++it)
  {
    if (*it == nullptr)
      continue;
    std::list<RyConfigArg> *params = (*it)->getParams();
    if (params == nullptr)
    {
      RyLog::log(RyLog::Normal, "    Section %s has NULL params",
                 RyLog::escaped((*it)->getName()).c_str());
      continue;
    }
    if (isSummary)
    {
      RyLog::log(RyLog::Normal, "    Section %s has %i params",
                 RyLog::escaped((*it)->getName()).c_str(),
                 static_cast<int>(params->size()));
      continue;
    }
    RyLog::log(RyLog::Normal, "    Section %s:", RyLog::escaped((*it)->getName()).c_str());
    for (std::list<RyConfigArg>::iterator paramIt = params->begin(); paramIt != params->end();
         ++paramIt)
      paramIt->print(false);
  }
  RyLog::log(RyLog::Normal, "%send", myLogPrefix.c_str());
}
