/*
 * Reads text line by line and hands each line's arguments to the handler registered for its
 * keyword. Both parseFile forms feed parseLine, which edits the line in place, looks up the
 * keyword, falls back on the remainder handler, and calls the record found with a fresh argument
 * builder. The parser owns the handler records: the add methods hand them over, and removal or the
 * destructor deletes them. Handlers must be registered before parsing, since a line with an
 * unknown keyword and no remainder handler is skipped without an error.
 */
#include "RyFileParser.h"

#include "RyArgumentBuilder.h"
#include "RyLog.h"
#include "RyUtil.h"

#include <cctype>
#include <cstring>
#include <string>
#include <strings.h>

namespace
{
// Longer keywords are cut; the rest starts the arguments.
const size_t MAX_KEYWORD = 509;

// The cast matters: isspace is undefined for most negative values, and a plain char above 127 can
// be negative.
bool isBlank(char c)
{
  return std::isspace(static_cast<unsigned char>(c)) != 0;
}

// The format must take exactly one string. Without a usable buffer the message is dropped.
void writeError(char *errorBuffer, size_t errorBufferLen, const char *format, const char *text)
{
  if (errorBuffer != nullptr && errorBufferLen > 0)
    snprintf(errorBuffer, errorBufferLen, format, text);
}
}

// Orders names without regard to case, so spellings that differ only in case count as one key.
bool RyFileParser::NoCaseLess::operator()(const std::string &a, const std::string &b) const
{
  return strcasecmp(a.c_str(), b.c_str()) < 0;
}

RyFileParser::RyFileParser(const char *baseDirectory)
{
  setBaseDirectory(baseDirectory);
  myCommentDelimiters.push_back(";");
  myCommentDelimiters.push_back("#");
}

RyFileParser::~RyFileParser()
{
  for (auto &entry : myMap)
    delete entry.second;
  delete myRemainderHandler;
}

void RyFileParser::setBaseDirectory(const char *baseDirectory)
{
  myBaseDir = baseDirectory ? baseDirectory : "";
}

// Takes over the record whatever the result: it is stored, or deleted when the place is taken, so
// an earlier handler is not replaced. A null keyword stands for lines that match no keyword.
bool RyFileParser::addRecord(const char *keyword, HandlerRecord *record)
{
  if (keyword == nullptr)
  {
    if (myRemainderHandler != nullptr)
    {
      RyLog::log(RyLog::Verbose, "There is already a functor to handle unhandled lines");
      delete record;
      return false;
    }
    myRemainderHandler = record;
    return true;
  }
  if (myMap.find(keyword) != myMap.end())
  {
    if (!myQuiet)
      RyLog::log(RyLog::Verbose, "There is already a functor to handle keyword '%s'",
                 RyLog::escaped(keyword).c_str());
    delete record;
    return false;
  }
  if (!myQuiet)
    RyLog::log(RyLog::Verbose, "keyword '%s' handler added", RyLog::escaped(keyword).c_str());
  myMap[keyword] = record;
  return true;
}

bool RyFileParser::addHandler(const char *keyword, Handler *functor)
{
  HandlerRecord *record = new HandlerRecord;
  record->plain = functor;
  return addRecord(keyword, record);
}

bool RyFileParser::addHandlerWithError(const char *keyword, ErrorHandler *functor)
{
  HandlerRecord *record = new HandlerRecord;
  record->withError = functor;
  return addRecord(keyword, record);
}

bool RyFileParser::removeHandler(const char *keyword, bool logIfCannotFind)
{
  if (keyword == nullptr)
  {
    if (myRemainderHandler == nullptr)
    {
      if (!myQuiet)
        RyLog::log(RyLog::Verbose, "No remainder handler to remove for null keyword");
      return false;
    }
    delete myRemainderHandler;
    myRemainderHandler = nullptr;
    if (!myQuiet)
      RyLog::log(RyLog::Verbose, "Functor for remainder handler removed");
    return true;
  }
  HandlerMap::iterator it = myMap.find(keyword);
  if (it == myMap.end())
  {
    if (logIfCannotFind)
      RyLog::log(RyLog::Normal, "There is no keyword '%s' to remove.",
                 RyLog::escaped(keyword).c_str());
    return false;
  }
  if (!myQuiet)
    RyLog::log(RyLog::Verbose, "keyword '%s' removed", RyLog::escaped(keyword).c_str());
  delete it->second;
  myMap.erase(it);
  return true;
}

// A record matches when both pointers are equal, so the kind not looked for is passed as null. A
// match on the remainder handler ends the call at once, and keyword records with the same functor
// stay.
bool RyFileParser::removeMatching(Handler *plain, ErrorHandler *withError)
{
  if (myRemainderHandler != nullptr && myRemainderHandler->plain == plain &&
      myRemainderHandler->withError == withError)
  {
    delete myRemainderHandler;
    myRemainderHandler = nullptr;
    RyLog::log(RyLog::Verbose, "Functor for remainder handler removed");
    return true;
  }
  bool removed = false;
  for (HandlerMap::iterator it = myMap.begin(); it != myMap.end();)
  {
    if (it->second->plain == plain && it->second->withError == withError)
    {
      if (!myQuiet)
        RyLog::log(RyLog::Verbose, "Functor for keyword '%s' removed.",
                   RyLog::escaped(it->first).c_str());
      delete it->second;
      it = myMap.erase(it);
      removed = true;
    }
    else
    {
      ++it;
    }
  }
  return removed;
}

bool RyFileParser::removeHandler(Handler *functor)
{
  return removeMatching(functor, nullptr);
}

bool RyFileParser::removeHandler(ErrorHandler *functor)
{
  return removeMatching(nullptr, functor);
}

void RyFileParser::setCommentDelimiters(const std::list<std::string> &delimiters)
{
  myCommentDelimiters.clear();
  int position = 0;
  for (const std::string &delimiter : delimiters)
  {
    // strstr finds an empty string at the start of any text, so an empty delimiter would blank out
    // every line.
    if (delimiter.empty())
      RyLog::log(RyLog::Normal,
                 "RyFileParser::setCommentDelimiters cannot set empty delimiter at position %i",
                 position);
    else
      myCommentDelimiters.push_back(delimiter);
    ++position;
  }
}

bool RyFileParser::callRecord(HandlerRecord *record, RyArgumentBuilder *builder,
                              char *errorBuffer, size_t errorBufferLen)
{
  if (record->withError != nullptr)
    return record->withError->invokeWithResult(builder, errorBuffer, errorBufferLen);
  if (record->plain != nullptr)
    return record->plain->invokeWithResult(builder);
  RyLog::log(RyLog::Terse, "RyFileParser: Horrible problem with process callbacks");
  return false;
}

// Empty lines, comments and unknown keywords count as success; otherwise the handler's result
// decides. The line must be writable, as it is cut and packed in place.
bool RyFileParser::parseLine(char *line, char *errorBuffer, size_t errorBufferLen)
{
  ++myLineNumber;
  if (line == nullptr)
    return true;
  // The filter gets the line before comments and line ends are cut.
  if (myLineFilter != nullptr)
    myLineFilter->invoke(line);

  // Each delimiter searches what the last cut left, so the earliest one in the line decides: "a #
  // b ; c" becomes "a # b " and then "a ". Quotes do not protect a delimiter.
  for (const std::string &delimiter : myCommentDelimiters)
  {
    char *comment = std::strstr(line, delimiter.c_str());
    if (comment != nullptr)
      *comment = '\0';
  }
  char *end = std::strchr(line, '\n');
  if (end != nullptr)
    *end = '\0';
  // Drop every carriage return, wherever it stands.
  char *out = line;
  // The write position never runs ahead of the read position, so the line can be packed in its own
  // memory.
  for (char *in = line; *in; ++in)
    if (*in != '\r')
      *out++ = *in;
  *out = '\0';

  if (line[0] == '\0')
    return true;

  char *start = line;
  while (*start && isBlank(*start))
    ++start;
  if (*start == '\0')
  {
    if (!myQuiet)
      RyLog::log(RyLog::Verbose, "line %d: just white space at start of line", myLineNumber);
    return true;
  }

  // The keyword: up to the next white space, or between double quotes.
  const char *keywordStart = start;
  const char *keywordEnd;
  const char *rest;
  // Quotes allow blanks in a keyword: "max speed" 5 gives the keyword max speed and leaves 5.
  // Without a closing quote, the rest of the line is the keyword.
  if (*start == '"')
  {
    keywordStart = start + 1;
    const char *closing = std::strchr(keywordStart, '"');
    keywordEnd = closing ? closing : keywordStart + std::strlen(keywordStart);
    rest = closing ? closing + 1 : keywordEnd;
  }
  else
  {
    keywordEnd = keywordStart;
    while (*keywordEnd && !isBlank(*keywordEnd))
      ++keywordEnd;
    rest = keywordEnd;
  }
  // A word of 600 characters gives a keyword of 509, and the other 91 begin the arguments.
  if (static_cast<size_t>(keywordEnd - keywordStart) > MAX_KEYWORD)
  {
    keywordEnd = keywordStart + MAX_KEYWORD;
    rest = keywordEnd;
  }
  std::string keyword(keywordStart, keywordEnd);
  for (char &c : keyword)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  while (*rest && isBlank(*rest))
    ++rest;

  HandlerRecord *record = nullptr;
  const char *arguments = rest;
  bool isRemainder = false;
  HandlerMap::iterator it = myMap.find(keyword);
  if (it != myMap.end())
  {
    record = it->second;
  }
  else if (myRemainderHandler != nullptr)
  {
    record = myRemainderHandler;
    // The remainder handler gets the text from the keyword on, in its original case, since just
    // the copy was made lower case.
    arguments = keywordStart;
    isRemainder = true;
  }
  else
  {
    // The line may come from a peer (a map change): its control
    // characters are escaped.
    RyLog::log(RyLog::Verbose, "line %d: unknown keyword '%s' line '%s', continuing",
               myLineNumber, RyLog::escaped(keyword).c_str(), RyLog::escaped(keywordStart).c_str());
    return true;
  }

  RyArgumentBuilder builder(static_cast<size_t>(myMaxNumArguments));
  if (*arguments != '\0')
    builder.addSplit(arguments);
  if (!isRemainder)
    builder.setKeyword(keyword.c_str());

  // A first error is never overwritten.
  if (errorBuffer != nullptr && errorBufferLen > 0 && errorBuffer[0] != '\0')
  {
    // The handler then gets no buffer, and the step below that adds the line number leaves the
    // older message alone.
    errorBuffer = nullptr;
    errorBufferLen = 0;
  }
  if (errorBuffer == nullptr)
    errorBufferLen = 0;

  // myCurrentArguments points into the line, so it must not outlive the call. Putting the outer
  // value back lets a handler that parses further lines with this parser find its own arguments
  // again.
  const char *outerArguments = myCurrentArguments;
  myCurrentArguments = arguments;
  const bool isHandled = callRecord(record, &builder, errorBuffer, errorBufferLen);
  myCurrentArguments = outerArguments;
  if (isHandled)
    return true;
  if (errorBuffer != nullptr && errorBufferLen > 0)
  {
    const std::string handlerText(errorBuffer, strnlen(errorBuffer, errorBufferLen));
    snprintf(errorBuffer, errorBufferLen, "Line %d: %s", myLineNumber, handlerText.c_str());
  }
  return false;
}

bool RyFileParser::parseFile(const char *fileName, bool continueOnErrors,
                             bool noFileNotFoundMessage, char *errorBuffer, size_t errorBufferLen)
{
  // Clearing the buffer lets parseLine tell a first error from a later one.
  if (errorBuffer != nullptr && errorBufferLen > 0)
    errorBuffer[0] = '\0';
  const std::string name = fileName ? fileName : "";

  // A relative name goes under the base directory, with a separator between
  // them whether or not the base directory ends in one.
  std::string path;
  if (!name.empty() && (name[0] == '/' || name[0] == '\\'))
  {
    path = name;
  }
  else
  {
    path = myBaseDir;
    if (!path.empty() && path.back() != '/' && path.back() != '\\')
      path += '/';
    path += name;
  }

  RyLog::log(RyLog::Verbose, "Opening file %s from fileName given %s and base directory %s",
             RyLog::escaped(path).c_str(), RyLog::escaped(name).c_str(),
             RyLog::escaped(myBaseDir).c_str());
  FILE *file = RyUtil::openFile(path.c_str(), "r", true);
  if (file == nullptr)
  {
    writeError(errorBuffer, errorBufferLen, "cannot open file %s", name.c_str());
    if (!noFileNotFoundMessage)
      RyLog::log(RyLog::Terse, "RyFileParser::parseFile: Could not open file %s to parse file.",
                 RyLog::escaped(path).c_str());
    return false;
  }

  resetLineNumber();
  char line[10000];
  bool ok = true;
  // fgets takes at most 9999 characters at a time. A longer line arrives in pieces, and parseLine
  // handles and counts each piece as a line.
  while (fgets(line, sizeof(line), file) != nullptr)
  {
    if (!parseLine(line, errorBuffer, errorBufferLen))
    {
      RyLog::log(RyLog::Terse, "## Last error on line %d of file '%s'", myLineNumber,
                 RyLog::escaped(path).c_str());
      ok = false;
      // With continueOnErrors the remaining lines are still parsed, but the result stays false.
      if (!continueOnErrors)
        break;
    }
  }
  // A read error (a directory opens but cannot be read) is no empty file.
  if (ferror(file) != 0)
  {
    writeError(errorBuffer, errorBufferLen, "cannot read file %s", name.c_str());
    RyLog::log(RyLog::Terse, "RyFileParser::parseFile: Could not read file %s to parse file.",
               RyLog::escaped(path).c_str());
    ok = false;
  }
  fclose(file);
  return ok;
}

// Works on a stream that the caller opened and still has to close. The buffer size sets the
// longest piece read: 80 bytes hold 79 characters.
bool RyFileParser::parseFile(FILE *file, char *buffer, int bufferLength, bool continueOnErrors,
                             char *errorBuffer, size_t errorBufferLen)
{
  if (errorBuffer != nullptr && errorBufferLen > 0)
    errorBuffer[0] = '\0';
  // fgets with room for the terminator only reads nothing yet succeeds, so a
  // buffer of one byte would never reach the end of the stream.
  if (file == nullptr || buffer == nullptr || bufferLength < 2)
  {
    writeError(errorBuffer, errorBufferLen, "%s", "parseFile: bad setup");
    return false;
  }
  resetLineNumber();
  bool ok = true;
  while (fgets(buffer, bufferLength, file) != nullptr)
  {
    if (!parseLine(buffer, errorBuffer, errorBufferLen))
    {
      ok = false;
      if (!continueOnErrors)
        return false;
    }
  }
  return ok;
}
