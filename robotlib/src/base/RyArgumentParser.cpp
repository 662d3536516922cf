/*
 * Finds named options in a program's argument list, takes them out together with their values and
 * converts the values to strings, bools, integers or floating-point numbers. The list is either
 * the caller's argc and argv, edited in place, or an argument builder; the searches go through
 * getCount and getArg, which hide the difference. Adding text or default arguments first copies
 * everything into a builder the parser owns. Because a take call consumes what it matches,
 * checkHelpAndRemainingArgs belongs after the others: whatever it still finds counts as unhandled.
 * The list of default argument locations is static and shared by all parsers.
 */
#include "RyArgumentParser.h"

#include "RyArgumentBuilder.h"
#include "RyLog.h"
#include "RyUtil.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

// These two lists run in parallel: entry n of the second tells whether entry n of the first is a
// file (true) or an environment variable (false). An addition must push to both, or later entries
// would be read as the wrong kind.
std::list<std::string> RyArgumentParser::ourDefaultArgumentLocs;
std::list<bool> RyArgumentParser::ourDefaultArgumentLocIsFile;

namespace
{
// Printf-style option names are formatted into a buffer of this size.
const size_t NAME_BUFFER_LEN = 2048;
// Default arguments come from the first line of a file, at most this long.
const size_t DEFAULT_ARGS_LINE_LEN = 100000;
// The unhandled-arguments message holds at most this many characters.
const size_t UNHANDLED_TEXT_LEN = 2048;
} // namespace

// Keeps the pointer to argc, not its value, so removals show up in the caller's own count. Both
// argc and argv must stay valid while the parser reads from them.
RyArgumentParser::RyArgumentParser(int *argc, char **argv)
    : myOwnBuilder(false), myBuilder(nullptr), myUsingBuilder(false), myArgv(argv),
      myArgc(argc)
{
  // takeOneValue hands out this buffer for an option that has no value after it, so it has to hold
  // an empty string from the start.
  myEmptyArg[0] = '\0';
}

// The builder is borrowed: myOwnBuilder stays false, so the destructor leaves it to the caller,
// who must keep it alive as long as the parser uses it.
RyArgumentParser::RyArgumentParser(RyArgumentBuilder *builder)
    : myOwnBuilder(false), myBuilder(builder), myUsingBuilder(true), myArgv(nullptr),
      myArgc(nullptr)
{
  myEmptyArg[0] = '\0';
}

RyArgumentParser::~RyArgumentParser()
{
  // True only after switchToOwnBuilder has made a builder; one passed to the constructor is not
  // deleted here.
  if (myOwnBuilder)
    delete myBuilder;
}

size_t RyArgumentParser::getCount() const
{
  if (myUsingBuilder)
    return myBuilder->getCount();
  // A negative count must be caught before the cast: -1 as size_t would be a huge number, and the
  // loops would run far past the array.
  if (myArgc == nullptr || *myArgc < 0)
    return 0;
  return static_cast<size_t>(*myArgc);
}

char **RyArgumentParser::getArgv() const
{
  if (myUsingBuilder)
    return myBuilder->getArgv();
  return myArgv;
}

// An index at or past the count gives null instead of reading beyond the array, so callers can
// probe without checking first.
const char *RyArgumentParser::getArg(size_t index) const
{
  if (index >= getCount())
    return nullptr;
  return getArgv()[index];
}

void RyArgumentParser::removeArg(size_t index)
{
  size_t count = getCount();
  if (index >= count)
  {
    RyLog::log(RyLog::Terse,
               "RyArgumentParser::removeArg: %zu is greater than the number of arguments "
               "which is %zu",
               index, count);
    return;
  }
  if (myUsingBuilder)
  {
    myBuilder->removeArg(index, false);
    return;
  }
  // Closes the gap by moving later pointers down one place. With four arguments and index 1,
  // entries 2 and 3 move to 1 and 2 and the count becomes 3; slot 3 keeps its old pointer, so
  // readers must go by the count.
  for (size_t i = index; i + 1 < count; i++)
    myArgv[i] = myArgv[i + 1];
  *myArgc -= 1;
}

void RyArgumentParser::log() const
{
  size_t count = getCount();
  RyLog::log(RyLog::Terse, "Num arguments: %zu", count);
  for (size_t i = 0; i < count; i++)
    RyLog::log(RyLog::Terse, "Arg %zu: %s", i, getArg(i));
}

const char *RyArgumentParser::getArgumentsText() const
{
  if (myUsingBuilder)
    return myBuilder->getFullString();
  return nullptr;
}

// Returns the index of the first match, or -1. Case is ignored, and the argument may carry one
// more leading dash than the name: "port" matches both "port" and "-PORT", while "-port" matches
// "-port" and "--port" but not "port".
long RyArgumentParser::findOption(const char *name) const
{
  size_t count = getCount();
  for (size_t i = 0; i < count; i++)
  {
    const char *arg = getArg(i);
    if (arg == nullptr)
      continue;
    if (strcasecmp(arg, name) == 0 || (arg[0] == '-' && strcasecmp(arg + 1, name) == 0))
      return static_cast<long>(i);
  }
  return -1;
}

// Removes the first match and leaves further ones in place, so a flag given twice needs two calls.
// A formatted name longer than the buffer is cut to 2047 characters before the search.
bool RyArgumentParser::takeFlag(const char *format, ...)
{
  char name[NAME_BUFFER_LEN];
  va_list ap;
  va_start(ap, format);
  vsnprintf(name, sizeof(name), format, ap);
  va_end(ap);

  long index = findOption(name);
  if (index < 0)
    return false;
  removeArg(static_cast<size_t>(index));
  return true;
}

// Has three outcomes: null when the option is absent, an empty string when it is the last
// argument, and otherwise the next argument, even if that one starts with a dash.
const char *RyArgumentParser::takeOneValue(const char *name)
{
  long found = findOption(name);
  if (found < 0)
    return nullptr;
  size_t index = static_cast<size_t>(found);
  const char *value;
  if (index + 1 < getCount())
  {
    // Removing the value leaves its text where it was: the caller's string
    // or a copy the builder keeps until it is destroyed.
    value = getArg(index + 1);
    // The value goes before the option, because removing the option first would shift the value to
    // another index. From "prog -port 80", index 2 is removed, then index 1, and "prog" is left.
    removeArg(index + 1);
  }
  else
  {
    value = myEmptyArg;
  }
  removeArg(index);
  return value;
}

const char *RyArgumentParser::takeValue(const char *format, ...)
{
  char name[NAME_BUFFER_LEN];
  va_list ap;
  va_start(ap, format);
  vsnprintf(name, sizeof(name), format, ap);
  va_end(ap);
  return takeValue(name, false);
}

// With returnFirst, later occurrences stay in the list for another call. Without it, "-port 80
// -port 90" gives "90" and leaves neither pair behind.
const char *RyArgumentParser::takeValue(const char *name, bool returnFirst)
{
  const char *value = takeOneValue(name);
  if (value == nullptr || returnFirst)
    return value;
  // The last occurrence wins, and every occurrence is consumed.
  const char *later;
  // Each successful round removes at least one argument, so the loop ends. An empty result also
  // counts as an occurrence: "-port 80 -port" ends with the empty string, which the typed readers
  // report as a missing value.
  while ((later = takeOneValue(name)) != nullptr)
    value = later;
  return value;
}

// Sets the contract shared by the typed readers. An absent option is no error: the result is true,
// wasFound is false and dest keeps its old value, so a default can be placed there beforehand.
// False means the option was present but its value was missing or unusable.
bool RyArgumentParser::stringValue(const char *name, const char **dest, bool *wasFound,
                                   bool returnFirst)
{
  const char *value = takeValue(name, returnFirst);
  if (wasFound != nullptr)
    *wasFound = false;
  if (value == nullptr)
    return true;
  // Covers both an option at the end of the list and one followed by an argument that is itself
  // empty.
  if (value[0] == '\0')
  {
    RyLog::log(RyLog::Normal, "No argument given to %s", name);
    return false;
  }
  if (dest != nullptr)
    *dest = value;
  if (wasFound != nullptr)
    *wasFound = true;
  return true;
}

bool RyArgumentParser::boolValue(const char *name, bool *dest, bool *wasFound,
                                 bool returnFirst)
{
  const char *value = takeValue(name, returnFirst);
  if (wasFound != nullptr)
    *wasFound = false;
  if (value == nullptr)
    return true;
  if (value[0] == '\0')
  {
    RyLog::log(RyLog::Normal, "No argument given to %s", name);
    return false;
  }
  bool result;
  if (strcasecmp(value, "true") == 0 || strcmp(value, "1") == 0)
    result = true;
  else if (strcasecmp(value, "false") == 0 || strcmp(value, "0") == 0)
    result = false;
  else
  {
    RyLog::log(RyLog::Normal,
               "Argument given to %s was not a bool (true, false, 1, 0) it was the string %s",
               name, value);
    return false;
  }
  // Reached only with an accepted value, so a refused one leaves the caller's variable as it was.
  if (dest != nullptr)
    *dest = result;
  if (wasFound != nullptr)
    *wasFound = true;
  return true;
}

bool RyArgumentParser::intValue(const char *name, int *dest, bool *wasFound, bool returnFirst)
{
  const char *value = takeValue(name, returnFirst);
  if (wasFound != nullptr)
    *wasFound = false;
  if (value == nullptr)
    return true;
  if (value[0] == '\0')
  {
    RyLog::log(RyLog::Normal, "No argument given to %s", name);
    return false;
  }
  char *end = nullptr;
  // strtol sets errno on overflow but does not clear it on success, so a leftover ERANGE from an
  // earlier call would make a good number look out of range.
  errno = 0;
  // Base 10 is fixed: "010" reads as ten, and "0x10" stops at the x, which the check for trailing
  // text then refuses.
  long result = strtol(value, &end, 10);
  // A value beyond the range of int is as malformed as trailing text: it
  // must not reach the caller cut to another number.
  if (end == value || *end != '\0' || errno == ERANGE || result < INT32_MIN ||
      result > INT32_MAX)
  {
    RyLog::log(RyLog::Normal, "Argument given to %s was not an integer it was the string %s",
               name, value);
    return false;
  }
  if (dest != nullptr)
    *dest = static_cast<int>(result);
  if (wasFound != nullptr)
    *wasFound = true;
  return true;
}

bool RyArgumentParser::realValue(const char *name, double *dest, bool *wasFound,
                                 bool returnFirst)
{
  const char *value = takeValue(name, returnFirst);
  if (wasFound != nullptr)
    *wasFound = false;
  if (value == nullptr)
    return true;
  if (value[0] == '\0')
  {
    RyLog::log(RyLog::Normal, "No argument given with %s", name);
    return false;
  }
  char *end = nullptr;
  double result = strtod(value, &end);
  if (end == value)
  {
    RyLog::log(RyLog::Normal, "Argument given with %s was not a valid number", name);
    return false;
  }
  if (dest != nullptr)
    *dest = result;
  if (wasFound != nullptr)
    *wasFound = true;
  return true;
}

bool RyArgumentParser::takeStringValue(const char *name, const char **dest, bool *wasFound,
                                       bool returnFirst)
{
  return stringValue(name, dest, wasFound, returnFirst);
}

bool RyArgumentParser::takeBoolValue(const char *name, bool *dest, bool *wasFound,
                                     bool returnFirst)
{
  return boolValue(name, dest, wasFound, returnFirst);
}

bool RyArgumentParser::takeIntValue(const char *name, int *dest, bool *wasFound,
                                    bool returnFirst)
{
  return intValue(name, dest, wasFound, returnFirst);
}

bool RyArgumentParser::takeDoubleValue(const char *name, double *dest, bool *wasFound,
                                       bool returnFirst)
{
  return realValue(name, dest, wasFound, returnFirst);
}

// Reads through a local double, since realValue cannot write to a float. The caller's float
// changes only if a value was both found and accepted.
bool RyArgumentParser::takeFloatValue(const char *name, float *dest, bool *wasFound,
                                      bool returnFirst)
{
  double value = 0;
  bool found = false;
  bool ret = realValue(name, &value, &found, returnFirst);
  if (wasFound != nullptr)
    *wasFound = found;
  if (ret && found && dest != nullptr)
    *dest = static_cast<float>(value);
  return ret;
}

// This has to be a macro because va_start works only inside the function that has the variable
// arguments. The array is declared outside the do block so that it remains visible to the
// statement after it.
#define RY_FORMAT_NAME(name, format)                                                        \
  char name[NAME_BUFFER_LEN];                                                               \
  do                                                                                        \
  {                                                                                         \
    va_list ap;                                                                             \
    va_start(ap, format);                                                                   \
    vsnprintf(name, sizeof(name), format, ap);                                              \
    va_end(ap);                                                                             \
  } while (0)

// The formatted overloads put wasFound first. That pointer to bool is what tells them apart from
// the overloads starting with a plain name, which is used without formatting.
bool RyArgumentParser::takeStringValue(bool *wasFound, const char **dest, const char *format,
                                       ...)
{
  RY_FORMAT_NAME(name, format);
  return stringValue(name, dest, wasFound, false);
}

bool RyArgumentParser::takeBoolValue(bool *wasFound, bool *dest, const char *format, ...)
{
  RY_FORMAT_NAME(name, format);
  return boolValue(name, dest, wasFound, false);
}

bool RyArgumentParser::takeIntValue(bool *wasFound, int *dest, const char *format, ...)
{
  RY_FORMAT_NAME(name, format);
  return intValue(name, dest, wasFound, false);
}

bool RyArgumentParser::takeFloatValue(bool *wasFound, float *dest, const char *format, ...)
{
  RY_FORMAT_NAME(name, format);
  // Picks the overload that takes a name, since a char array does not convert to a pointer to
  // bool; the call therefore does not come back here.
  return takeFloatValue(name, dest, wasFound, false);
}

bool RyArgumentParser::takeDoubleValue(bool *wasFound, double *dest, const char *format, ...)
{
  RY_FORMAT_NAME(name, format);
  return realValue(name, dest, wasFound, false);
}

#undef RY_FORMAT_NAME

// Repeated calls do nothing once the parser owns a builder. After the switch, removals no longer
// reach the caller's argc and argv or the builder it was constructed with.
void RyArgumentParser::switchToOwnBuilder()
{
  if (myOwnBuilder)
    return;
  RyArgumentBuilder *builder = new RyArgumentBuilder(512, '\0');
  size_t count = getCount();
  char **argv = getArgv();
  // Added unsplit, since each entry is already one finished argument.
  for (size_t i = 0; i < count; i++)
    builder->addUnsplit(argv[i]);
  // These fields change only after the copy: getCount and getArgv answer from myBuilder as soon as
  // myUsingBuilder is set, and would then describe the new list instead of the old one.
  myBuilder = builder;
  myOwnBuilder = true;
  myUsingBuilder = true;
}

// The switch to an own builder happens even when text is null.
void RyArgumentParser::addArgumentText(const char *text, int position)
{
  switchToOwnBuilder();
  if (text == nullptr)
    return;
  myBuilder->addSplit(text, position);
}

void RyArgumentParser::loadDefaultArgs(int position)
{
  switchToOwnBuilder();

  // The two iterators must move together. Both advance in the loop header, so the continue for a
  // location that could not be loaded keeps them in step as well.
  std::list<bool>::const_iterator isFileIt = ourDefaultArgumentLocIsFile.begin();
  for (std::list<std::string>::const_iterator it = ourDefaultArgumentLocs.begin();
       it != ourDefaultArgumentLocs.end() && isFileIt != ourDefaultArgumentLocIsFile.end();
       ++it, ++isFileIt)
  {
    const char *location = it->c_str();
    std::string text;
    bool loaded = false;
    if (!*isFileIt)
    {
      const char *value = getenv(location);
      if (value != nullptr)
      {
        text = value;
        loaded = true;
      }
    }
    else
    {
      std::string line(DEFAULT_ARGS_LINE_LEN, '\0');
      if (RyUtil::readFirstLine(location, &line[0], line.size()))
      {
        // Going through c_str ends the text at the first zero byte; copying line itself would
        // bring along the unused rest of its 100000 bytes.
        text = line.c_str();
        loaded = true;
      }
    }
    if (!loaded)
    {
      RyLog::log(RyLog::Verbose, "Could not load from environmental variable or file '%s'",
                 location);
      continue;
    }

    // A separate builder splits the text and joins the quoted pieces. The finished arguments are
    // then added unsplit, so a quoted argument is not broken up a second time.
    RyArgumentBuilder split(512, '\0');
    split.setQuiet(true);
    split.addSplit(text.c_str());
    split.joinQuoted(true);
    myBuilder->addStringsUnsplit(static_cast<int>(split.getCount()), split.getArgv(), position);
    if (*isFileIt)
      RyLog::log(RyLog::Normal, "Added arguments from file '%s'", location);
    else
      RyLog::log(RyLog::Normal, "Added arguments from environmental variable '%s'",
                 location);
  }
}

void RyArgumentParser::addDefaultArgsFile(const char *fileName)
{
  if (fileName == nullptr)
    return;
  ourDefaultArgumentLocs.push_back(fileName);
  ourDefaultArgumentLocIsFile.push_back(true);
}

void RyArgumentParser::addDefaultArgsVariable(const char *variableName)
{
  if (variableName == nullptr)
    return;
  ourDefaultArgumentLocs.push_back(variableName);
  ourDefaultArgumentLocIsFile.push_back(false);
}

void RyArgumentParser::logDefaultArgsLocations()
{
  RyLog::log(RyLog::Normal, "Default argument files or environmental variables:");
  std::list<bool>::const_iterator isFileIt = ourDefaultArgumentLocIsFile.begin();
  for (std::list<std::string>::const_iterator it = ourDefaultArgumentLocs.begin();
       it != ourDefaultArgumentLocs.end() && isFileIt != ourDefaultArgumentLocIsFile.end();
       ++it, ++isFileIt)
    RyLog::log(RyLog::Normal, "%10s%-10s%s", "", *isFileIt ? "file" : "envVar", it->c_str());
}

bool RyArgumentParser::checkHelpAndRemainingArgs(size_t allowed)
{
  // The test stops at the first match, so further help flags stay in the list. Since findOption
  // allows an extra dash, "--help" is accepted too.
  if (takeFlag("-help") || takeFlag("-h") || takeFlag("/?") || takeFlag("/h"))
    return false;

  size_t count = getCount();
  // Argument 0 is the program's name and does not count against allowed: with allowed 1 and four
  // arguments, 2 and 3 are reported. Adding to allowed instead of subtracting from count avoids
  // wrapping around when count is 0.
  if (allowed + 1 < count)
  {
    std::string text = "Unhandled arguments to program:";
    for (size_t i = allowed + 1; i < count; i++)
    {
      text += " ";
      text += getArg(i);
    }
    if (text.size() > UNHANDLED_TEXT_LEN - 1)
      text.resize(UNHANDLED_TEXT_LEN - 1);
    RyLog::log(RyLog::Normal, "%s", text.c_str());
    RyLog::log(RyLog::Normal, "Program will continue but to see the help listing type '%s -help'",
               count > 0 && getArg(0) != nullptr ? getArg(0) : "");
  }
  return true;
}
