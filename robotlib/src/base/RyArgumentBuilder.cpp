/*
 * Turns text into a null-terminated array of separately allocated strings, in the manner of argv,
 * and reads them back as text, bool, int or double. The splitting methods go through split, which
 * finds the pieces and hands each to place, while the unsplit ones call place directly. place
 * enforces the capacity and keeps myFullString in step with the array. Removed strings are parked
 * in myRemoved until the destructor runs.
 */
#include "RyArgumentBuilder.h"

#include "RyLog.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace
{
// Texts longer than this are cut before splitting.
const size_t MAX_TEXT = 9999;
// Argument slots a builder starts with (it grows up to its capacity).
const size_t FIRST_SLOTS = 16;

// The text need not be terminated at len. The caller owns the copy and must release it with
// delete[].
char *copyOf(const char *text, size_t len)
{
  char *copy = new char[len + 1];
  std::memcpy(copy, text, len);
  copy[len] = '\0';
  return copy;
}
}

// One slot more than the arguments need is kept for the closing null: a capacity of 512 starts
// with 17 slots, a capacity of 4 with 5. mySlots must be declared before myArgv, because members
// are initialized in order of declaration.
RyArgumentBuilder::RyArgumentBuilder(size_t capacity, char separator)
  : myCapacity(capacity),
    mySlots(std::min(capacity, FIRST_SLOTS) + 1),
    myArgv(new char *[mySlots]()),
    mySeparator(separator)
{
}

// Copies every string, so each builder frees its own. Strings parked in other.myRemoved stay with
// other.
RyArgumentBuilder::RyArgumentBuilder(const RyArgumentBuilder &other)
  : myArgc(other.myArgc),
    myCapacity(other.myCapacity),
    mySlots(std::max(other.myArgc, std::min(other.myCapacity, FIRST_SLOTS)) + 1),
    myArgv(new char *[mySlots]()),
    myKeyword(other.myKeyword),
    myFullString(other.myFullString),
    myLineAsRead(other.myLineAsRead),
    myFirstAdd(other.myFirstAdd),
    mySeparator(other.mySeparator),
    myQuiet(other.myQuiet)
{
  for (size_t i = 0; i < myArgc; ++i)
    myArgv[i] = copyOf(other.myArgv[i], std::strlen(other.myArgv[i]));
}

RyArgumentBuilder::~RyArgumentBuilder()
{
  for (size_t i = 0; i < myArgc; ++i)
    delete[] myArgv[i];
  for (char *removed : myRemoved)
    delete[] removed;
  delete[] myArgv;
}

bool RyArgumentBuilder::isSeparatingChar(char c) const
{
  // The terminator counts as separating, so split closes the last argument at the end of the text.
  return c == '\0' || std::isspace(static_cast<unsigned char>(c)) ||
         (mySeparator != '\0' && c == mySeparator);
}

// The text is a printf format, so literal text containing percent signs belongs in addSplit.
// Results longer than 9999 characters are cut.
void RyArgumentBuilder::add(const char *format, ...)
{
  if (format == nullptr)
    return;
  char text[10000];
  va_list ap;
  va_start(ap, format);
  vsnprintf(text, sizeof(text), format, ap);
  va_end(ap);
  addSplit(text, -1);
}

void RyArgumentBuilder::addSplit(const char *text, int position)
{
  split(text, &position);
}

// position is both input and output: place moves it past each inserted piece, so the pieces stay
// in order. A negative position appends.
void RyArgumentBuilder::split(const char *text, int *position)
{
  if (text == nullptr)
    text = "";
  // Works on a copy because removing escapes changes the text in place.
  char buf[MAX_TEXT + 1];
  const size_t len = strnlen(text, MAX_TEXT);
  std::memcpy(buf, text, len);
  buf[len] = '\0';

  // Stops at the separator even if that is white space. With a comma as separator, ",a" therefore
  // gives an empty argument and then "a".
  size_t i = 0;
  while (buf[i] != '\0' && std::isspace(static_cast<unsigned char>(buf[i])) &&
         !(mySeparator != '\0' && buf[i] == mySeparator))
    ++i;
  if (buf[i] == '\0')
  {
    if (!myQuiet)
      RyLog::log(RyLog::Verbose, "All white space add for argument builder.");
    return;
  }

  bool open = true;
  size_t start = i;
  while (true)
  {
    const char c = buf[i];
    if (c == '\\' && buf[i + 1] == ' ')
    {
      // Drop the backslash; the blank it escaped stays in the argument (or
      // is skipped when no argument is open).
      std::memmove(buf + i, buf + i + 1, std::strlen(buf + i + 1) + 1);
      ++i;
      continue;
    }
    if (!open && !isSeparatingChar(c))
    {
      open = true;
      start = i;
    }
    else if (open && isSeparatingChar(c))
    {
      place(buf + start, i - start, position);
      open = false;
    }
    if (c == '\0')
      break;
    ++i;
  }
}

void RyArgumentBuilder::place(const char *arg, size_t len, int *position)
{
  // One place is reserved for the closing null, so a capacity of 4 holds 3 arguments. A further
  // one is logged and dropped, leaving the builder unchanged.
  if (myArgc + 1 >= myCapacity)
  {
    RyLog::log(RyLog::Terse,
               "RyArgumentBuilder::Add: could not add argument since argc (%u) has grown beyond "
               "the argv given in the constructor (%u)",
               static_cast<unsigned>(myArgc), static_cast<unsigned>(myCapacity));
    return;
  }
  reserveOneMore();
  char *copy = copyOf(arg, len);
  // The stored line no longer matches the arguments once one is added.
  myLineAsRead.clear();
  // A negative position, or one beyond the end, appends. Appending can extend myFullString
  // directly instead of rebuilding it.
  if (*position < 0 || static_cast<size_t>(*position) > myArgc)
  {
    myArgv[myArgc++] = copy;
    if (!myFirstAdd)
      myFullString += mySeparator != '\0' ? mySeparator : ' ';
    myFullString.append(arg, len);
    myFirstAdd = false;
    return;
  }
  const size_t at = static_cast<size_t>(*position);
  // Inserting x at 1 into a, b, c moves b and c up and gives a, x, b, c. The position then becomes
  // 2, ready for the next piece.
  std::memmove(myArgv + at + 1, myArgv + at, (myArgc - at) * sizeof(char *));
  myArgv[at] = copy;
  ++myArgc;
  ++*position;
  rebuildFullString();
  myFirstAdd = false;
}

// Makes room for one more argument plus the null, roughly doubling the array. With 16 arguments in
// 17 slots and a capacity of 512 it grows to 33. place has already checked the capacity, so the
// capped size is still large enough.
void RyArgumentBuilder::reserveOneMore()
{
  if (myArgc + 2 <= mySlots)
    return;
  const size_t slots = std::min(myCapacity, std::max(2 * (mySlots - 1), myArgc + 1)) + 1;
  char **argv = new char *[slots]();
  std::memcpy(argv, myArgv, myArgc * sizeof(char *));
  delete[] myArgv;
  myArgv = argv;
  mySlots = slots;
}

void RyArgumentBuilder::rebuildFullString()
{
  myFullString.clear();
  for (size_t i = 0; i < myArgc; ++i)
  {
    if (i > 0)
      myFullString += ' ';
    myFullString += myArgv[i];
  }
}

void RyArgumentBuilder::addStrings(int count, const char *const *texts, int position)
{
  if (texts == nullptr)
    return;
  // Each text follows every argument of the text before it, so a text that
  // splits into several arguments keeps the order of the texts.
  for (int i = 0; i < count; ++i)
    split(texts[i], &position);
}

void RyArgumentBuilder::addStrings(const char *const *texts, int count, int position)
{
  addStrings(count, texts, position);
}

// Blanks inside the text are kept, so "a b" is one argument. Null adds an empty argument, whereas
// addSplit adds nothing for it.
void RyArgumentBuilder::addUnsplit(const char *text, int position)
{
  if (text == nullptr)
    text = "";
  place(text, std::strlen(text), &position);
}

void RyArgumentBuilder::addStringsUnsplit(int count, const char *const *texts, int position)
{
  if (texts == nullptr)
    return;
  // A null entry becomes an empty argument, so the later texts keep their places.
  for (int i = 0; i < count; ++i)
    place(texts[i] ? texts[i] : "", texts[i] ? std::strlen(texts[i]) : 0, &position);
}

void RyArgumentBuilder::removeArg(size_t index, bool rebuild)
{
  if (index >= myArgc)
  {
    RyLog::log(RyLog::Terse,
               "RyArgumentBuilder::removeArg: %d is greater than the number of arguments which is %d",
               static_cast<int>(index), static_cast<int>(myArgc));
    return;
  }
  // The string is kept, not freed, so a pointer obtained earlier from getArg survives the removal.
  myRemoved.push_back(myArgv[index]);
  myLineAsRead.clear();
  std::memmove(myArgv + index, myArgv + index + 1, (myArgc - index - 1) * sizeof(char *));
  --myArgc;
  myArgv[myArgc] = nullptr;
  if (rebuild)
    rebuildFullString();
}

const char *RyArgumentBuilder::getArg(size_t index) const
{
  return index < myArgc ? myArgv[index] : nullptr;
}

bool RyArgumentBuilder::isBoolAt(size_t index) const
{
  bool ok = false;
  getBoolAt(index, &ok);
  return ok;
}

// Returns false both for a valid "false" or "0" and for anything unreadable, so only ok tells them
// apart.
bool RyArgumentBuilder::getBoolAt(size_t index, bool *ok) const
{
  const char *arg = getArg(index);
  bool valid = false;
  bool value = false;
  if (arg != nullptr)
  {
    if (strcasecmp(arg, "true") == 0 || std::strcmp(arg, "1") == 0)
      valid = value = true;
    else if (strcasecmp(arg, "false") == 0 || std::strcmp(arg, "0") == 0)
      valid = true;
  }
  if (ok != nullptr)
    *ok = valid;
  return value;
}

bool RyArgumentBuilder::isIntAt(size_t index) const
{
  bool ok = false;
  getIntAt(index, &ok);
  return ok;
}

int RyArgumentBuilder::getIntAt(size_t index, bool *ok) const
{
  const char *arg = getArg(index);
  bool valid = false;
  long value = 0;
  if (arg != nullptr)
  {
    const char *digits = arg;
    int base = 10;
    // Just a 0x prefix switches the base: "0x1F" gives 31, while "010" is read as decimal 10 and
    // not as octal.
    if (std::strlen(arg) > 2 && arg[0] == '0' && (arg[1] == 'x' || arg[1] == 'X'))
    {
      digits = arg + 2;
      base = 16;
    }
    char *end = nullptr;
    // strtol sets errno only on failure, so an old ERANGE would otherwise make a good number look
    // bad.
    errno = 0;
    value = std::strtol(digits, &end, base);
    // A number that does not fit an int is refused rather than cut.
    valid = end != digits && *end == '\0' && errno != ERANGE && value >= INT_MIN &&
            value <= INT_MAX;
  }
  if (ok != nullptr)
    *ok = valid;
  return valid ? static_cast<int>(value) : 0;
}

bool RyArgumentBuilder::isDoubleAt(size_t index) const
{
  bool ok = false;
  getDoubleAt(index, &ok);
  return ok;
}

double RyArgumentBuilder::getDoubleAt(size_t index, bool *ok) const
{
  const char *arg = getArg(index);
  bool valid = false;
  double value = 0;
  if (arg != nullptr)
  {
    if (std::strcmp(arg, "INF") == 0)
    {
      valid = true;
      value = HUGE_VAL;
    }
    else if (std::strcmp(arg, "-INF") == 0)
    {
      valid = true;
      value = -HUGE_VAL;
    }
    else
    {
      char *end = nullptr;
      value = std::strtod(arg, &end);
      // The whole text must be a number: "1.5x" is refused.
      valid = end != arg && *end == '\0';
    }
  }
  if (ok != nullptr)
    *ok = valid;
  return valid ? value : 0;
}

// Frees the old string at once, unlike removeArg, so earlier getArg pointers to it become invalid.
// The index is not checked and must be below myArgc.
void RyArgumentBuilder::replaceArg(size_t index, const std::string &text)
{
  delete[] myArgv[index];
  myArgv[index] = copyOf(text.c_str(), text.size());
}

// Merges arguments that were split inside double quotes: "my, big and dog" become one argument,
// without the quotes if stripQuotes is set. The pieces are joined by one blank each. myFullString
// is not rebuilt and keeps the text as added.
void RyArgumentBuilder::joinQuoted(bool stripQuotes)
{
  // Joined with their quotes, the arguments still say what the line says.
  const std::string lineAsRead = stripQuotes ? std::string() : myLineAsRead;
  for (size_t i = 0; i < myArgc; ++i)
  {
    const char *arg = myArgv[i];
    const size_t len = std::strlen(arg);
    if (len < 2 || arg[0] != '"')
      continue;
    if (arg[len - 1] == '"')
    {
      if (stripQuotes)
        replaceArg(i, std::string(arg + 1, len - 2));
      continue;
    }
    std::string joined = stripQuotes ? std::string(arg + 1) : std::string(arg);
    bool closed = false;
    // Without a closing quote, all the remaining arguments are taken in.
    while (i + 1 < myArgc && !closed)
    {
      const char *next = myArgv[i + 1];
      const size_t nextLen = std::strlen(next);
      closed = nextLen > 0 && next[nextLen - 1] == '"';
      joined += ' ';
      joined += next;
      if (stripQuotes && closed)
        joined.erase(joined.size() - 1);
      // Each removal moves the rest down, so the next piece is again at i + 1.
      removeArg(i + 1, false);
    }
    replaceArg(i, joined);
  }
  // removeArg cleared this member during the loop, which is why it was copied beforehand.
  myLineAsRead = lineAsRead;
}

void RyArgumentBuilder::log() const
{
  RyLog::log(RyLog::Terse, "Num arguments: %d", static_cast<int>(myArgc));
  for (size_t i = 0; i < myArgc; ++i)
    RyLog::log(RyLog::Terse, "Arg %d: %s", static_cast<int>(i), RyLog::escaped(myArgv[i]).c_str());
}
