#include "RyMapInterface.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "RyLog.h"
#include "RyUtil.h"

const char *RyMapInterface::MAP_CATEGORY_2D = "2D-Map";
const char *RyMapInterface::MAP_CATEGORY_2D_MULTI_SOURCES = "2D-Map-Ex";
const char *RyMapInterface::MAP_CATEGORY_2D_EXTENDED = "2D-Map-Ex2";

RyMapInterface::~RyMapInterface() {}

void RyMapInterface::finishLine(std::string *text, const char *endOfLineChars)
{
  if (text == nullptr)
    return;
  const char *eol = endOfLineChars != nullptr ? endOfLineChars : "";
  size_t eolLength = std::min(std::strlen(eol), MAX_LINE_LENGTH);
  if (text->size() + eolLength > MAX_LINE_LENGTH)
  {
    RyLog::log(RyLog::Normal, "RyMap: a line of %i characters was cut to %i to fit in a map file",
               static_cast<int>(text->size()), static_cast<int>(MAX_LINE_LENGTH - eolLength));
    text->resize(MAX_LINE_LENGTH - eolLength);
  }
  text->append(eol, eolLength);
}

bool RyMapInterface::isQuotedTextKept(const std::string &text)
{
  if (!text.empty() && (text.front() == ' ' || text.back() == ' '))
    return false;
  for (size_t i = 0; i < text.size(); ++i)
  {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '"' || c < 0x20 || c == 0x7F)
      return false;
    if (c == ' ' && i + 1 < text.size() && text[i + 1] == ' ')
      return false;
    if (c == '\\' && i + 1 < text.size() && text[i + 1] == ' ')
      return false;
  }
  return true;
}

bool RyMapInterface::isQuotable(const std::string &text)
{
  // The white space of the reader's split in every locale a reader runs
  // in: no byte above 0x7F is white space there (a no-break space is not).
  return text.find_first_of(std::string("\0\t\n\v\f\r", 6)) == std::string::npos;
}

std::string RyMapInterface::quoteText(const std::string &text)
{
  if (isQuotedTextKept(text))
    return "\"" + text + "\"";
  // Every blank escaped: the field is one word to the reader, from its
  // opening to its closing quote, and only a backslash right before a
  // blank is taken away (one is put before each).
  std::string quoted = "\"";
  quoted.reserve(text.size() * 2 + 2);
  for (const char c : text)
  {
    if (c == ' ')
      quoted += '\\';
    quoted += c;
  }
  quoted += '"';
  return quoted;
}

size_t RyMapInterface::roomForTexts(size_t otherCharacters)
{
  const size_t used = otherCharacters + 1;
  return used < MAX_LINE_LENGTH ? MAX_LINE_LENGTH - used : 0;
}

void RyMapInterface::writeLine(RyFunctor1<const char *> *functor, const char *endOfLineChars,
                               const char *format, ...)
{
  if (functor == nullptr)
    return;
  const char *eol = endOfLineChars != nullptr ? endOfLineChars : "";
  char buf[MAX_LINE_LENGTH + 1];
  va_list ap;
  va_list again;
  va_start(ap, format);
  va_copy(again, ap);
  int length = vsnprintf(buf, sizeof(buf), format, ap);
  if (length >= 0 && static_cast<size_t>(length) + std::strlen(eol) <= MAX_LINE_LENGTH)
  {
    std::strcat(buf, eol);
    functor->invoke(buf);
  }
  else if (length >= 0)
  {
    std::string line(static_cast<size_t>(length), '\0');
    vsnprintf(&line[0], line.size() + 1, format, again);
    finishLine(&line, eol);
    functor->invoke(line.c_str());
  }
  va_end(again);
  va_end(ap);
}

namespace
{
bool endsWithSeparator(const std::string &text)
{
  return !text.empty() && (text.back() == '/' || text.back() == '\\');
}
}

std::string RyMapInterface::resolveMapFileName(const char *baseDirectory, const char *fileName,
                                               bool isIgnoreCase)
{
  if (fileName == nullptr)
    return "";
  std::string base = baseDirectory != nullptr ? baseDirectory : "";
  std::string path;
  if (fileName[0] == '/' || fileName[0] == '\\' || base.empty())
    path = fileName;
  else
  {
    path = base;
    if (!endsWithSeparator(path))
      path += "/";
    path += fileName;
  }
  if (!isIgnoreCase)
    return path;

  char directory[2048];
  char file[2048];
  if (!RyUtil::getDirectory(path.c_str(), directory, sizeof(directory)) ||
      !RyUtil::getFileName(path.c_str(), file, sizeof(file)))
  {
    RyLog::log(RyLog::Normal, "RyMap: Problem with filename '%s'", path.c_str());
    return "";
  }
  std::string dir = directory;
  if (dir.empty() || dir == ".")
    dir = ".";
  else if (dir[0] != '/')
  {
    char realDir[2048];
    if (!RyUtil::matchCase(base.c_str(), dir.c_str(), realDir, sizeof(realDir)))
    {
      RyLog::log(RyLog::Normal, "RyMap: Bad directory for '%s'", path.c_str());
      return "";
    }
    dir = realDir;
  }
  if (!endsWithSeparator(dir))
    dir += "/";
  char realFile[2048];
  std::string result = dir;
  if (RyUtil::matchCase(dir.c_str(), file, realFile, sizeof(realFile)))
    result += realFile;
  else
    result += file;
  RyLog::log(RyLog::Verbose, "RyMap: %s is %s", fileName, result.c_str());
  return result;
}
