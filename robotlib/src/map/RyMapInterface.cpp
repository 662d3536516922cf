#include "RyMapInterface.h"

#include <algorithm>
#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "RyArgumentBuilder.h"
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
  // A reader splits the line at blanks and joins a quoted field's words
  // again with one blank each, up to the first word that ends with a
  // double quote, and takes a backslash before a blank for an escape that
  // keeps the blank inside its word.  So only these blanks are escaped: one
  // at either end (the field's first word would be a lone quote, or the
  // blank would be lost), one next to another blank (runs become one), one
  // after a backslash (the backslash would be taken for an escape) and one
  // after a double quote (the word would close the field early).
  std::string quoted = "\"";
  quoted.reserve(text.size() * 2 + 2);
  const size_t size = text.size();
  for (size_t i = 0; i < size; ++i)
  {
    const char c = text[i];
    if (c == ' ' &&
        (i == 0 || i + 1 == size || text[i - 1] == ' ' || text[i + 1] == ' ' ||
         text[i - 1] == '\\' || text[i - 1] == '"'))
      quoted += '\\';
    quoted += c;
  }
  quoted += '"';
  return quoted;
}

std::string RyMapInterface::quoteText(const std::string &text, const std::string &asRead)
{
  std::string back;
  if (!asRead.empty() && readQuotedField(asRead, &back) && back == text)
    return asRead;
  return quoteText(text);
}

bool RyMapInterface::readQuotedField(const std::string &field, std::string *text)
{
  // As the line's reader does it (RyMapObject::createFromArgs): split,
  // then the quoted words joined.  Room for every word the field can hold.
  RyArgumentBuilder arg(field.size() / 2 + 2);
  arg.setQuiet(true);
  arg.addSplit(field.c_str());
  arg.joinQuoted(false);
  if (arg.getCount() != 1)
    return false;
  const std::string read = arg.getArg(0);
  if (read.size() < 2 || read.front() != '"' || read.back() != '"')
    return false;
  if (text != nullptr)
    *text = read.substr(1, read.size() - 2);
  return true;
}

std::vector<std::string> RyMapInterface::fieldsAsWritten(const char *text)
{
  std::vector<std::string> fields;
  if (text == nullptr)
    return fields;
  // The words of RyArgumentBuilder::split, as spans of the text: their
  // length and last character are those of the word as split.
  struct Word
  {
    size_t begin;
    size_t end;
    size_t length;
    char first;
    char last;
  };
  std::vector<Word> words;
  const size_t size = std::strlen(text);
  bool isOpen = false;
  Word word{0, 0, 0, '\0', '\0'};
  for (size_t i = 0; i <= size; ++i)
  {
    const char c = i < size ? text[i] : '\0';
    if (c == '\\' && i + 1 < size && text[i + 1] == ' ')
    {
      // The blank stays in an open word; outside one it is skipped.
      if (isOpen)
      {
        word.end = i + 2;
        ++word.length;
        word.last = ' ';
      }
      ++i;
      continue;
    }
    const bool isSeparating = c == '\0' || std::isspace(static_cast<unsigned char>(c));
    if (!isOpen && !isSeparating)
    {
      isOpen = true;
      word = Word{i, i + 1, 1, c, c};
    }
    else if (isOpen && !isSeparating)
    {
      word.end = i + 1;
      ++word.length;
      word.last = c;
    }
    else if (isOpen && isSeparating)
    {
      words.push_back(word);
      isOpen = false;
    }
  }
  // The quoted words joined, as RyArgumentBuilder::joinQuoted does.
  for (size_t i = 0; i < words.size(); ++i)
  {
    const Word &first = words[i];
    size_t end = first.end;
    if (first.length >= 2 && first.first == '"' && first.last != '"')
      while (i + 1 < words.size())
      {
        ++i;
        end = words[i].end;
        if (words[i].last == '"')
          break;
      }
    fields.emplace_back(text + first.begin, end - first.begin);
  }
  return fields;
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
    RyLog::log(RyLog::Normal, "RyMap: Problem with filename '%s'", RyLog::escaped(path).c_str());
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
      RyLog::log(RyLog::Normal, "RyMap: Bad directory for '%s'", RyLog::escaped(path).c_str());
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
  RyLog::log(RyLog::Verbose, "RyMap: %s is %s", RyLog::escaped(fileName).c_str(),
             RyLog::escaped(result).c_str());
  return result;
}
