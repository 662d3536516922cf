#include "RyQKeptInfoLines.h"

#include <algorithm>
#include <set>

#include "RyArgumentBuilder.h"
#include "RyMapInterface.h"

namespace {

/// The key of a pair as it stands on a line ("\"Foo=bar\"" gives Foo);
/// empty for a word that is no pair.
std::string keyOf(const std::string &word)
{
  const size_t equals = word.find('=');
  if ((equals == std::string::npos) || (equals == 0))
    return std::string();
  const size_t start = (word[0] == '"') ? 1 : 0;
  return word.substr(start, equals - start);
}

std::string valueOf(const std::string &word)
{
  const size_t equals = word.find('=');
  if (equals == std::string::npos)
    return std::string();
  std::string value = word.substr(equals + 1);
  if ((value.size() > 0) && (value.back() == '"') && (word.size() - 1 > equals))
    value.pop_back();
  return value;
}

} // namespace

RyQKeptInfoLines::RyQKeptInfoLines() = default;

RyQKeptInfoLines::~RyQKeptInfoLines() = default;

void RyQKeptInfoLines::clear() { mySections.clear(); }

void RyQKeptInfoLines::read(const std::string &section, const std::string &key,
                            const RyArgumentBuilder *line, const RyArgumentBuilder &read,
                            const std::vector<size_t> &unused, size_t usedWords)
{
  if (key.empty() || (line == nullptr))
    return;
  Line &kept = mySections[section][key];
  kept = Line();
  kept.myRead = line;
  kept.myUsedWords = usedWords;
  // A line the reader cut: its words as the file holds them.
  const std::string &whole = line->getLineAsRead();
  const std::string rest =
    whole.empty() ? std::string() : whole.substr(RyMapInterface::argumentsStart(whole));
  const size_t wholeWords = RyMapInterface::countWords(rest.c_str());
  if (wholeWords <= RyMapInterface::countWords(line->getFullString()))
  {
    for (size_t index : unused)
      if (index < read.getCount())
        kept.myUnused.push_back(read.getArg(index));
    return;
  }
  RyArgumentBuilder held(wholeWords + 2, '\0');
  held.addSplit(rest.c_str());
  held.joinQuoted(false);
  // A word the cut fell in is taken whole where the parser did not use it
  // (where it did, the edit gave it anew); no reader took those past it.
  for (size_t index : unused)
    if (index < std::min(read.getCount(), held.getCount()))
      kept.myUnused.push_back(held.getArg(index));
  for (size_t index = read.getCount(); index < held.getCount(); ++index)
    kept.myUnused.push_back(held.getArg(index));
}

bool RyQKeptInfoLines::hasLines(const std::string &section) const
{
  auto iter = mySections.find(section);
  return (iter != mySections.end()) && !iter->second.empty();
}

void RyQKeptInfoLines::learnWritten(const std::string &section, const std::string &key,
                                    const RyArgumentBuilder &written)
{
  auto iter = mySections.find(section);
  if (iter == mySections.end())
    return;
  auto line = iter->second.find(key);
  if (line == iter->second.end())
    return;
  line->second.myWritten = written.getFullString();
  line->second.myIsLearnt = true;
}

void RyQKeptInfoLines::settle()
{
  for (auto section = mySections.begin(); section != mySections.end();)
  {
    auto &lines = section->second;
    for (auto iter = lines.begin(); iter != lines.end();)
    {
      Line &line = iter->second;
      if (line.myRead != nullptr)
      {
        line.myWords = line.myRead->getFullString();
        line.myLineAsRead = line.myRead->getLineAsRead();
        line.myRead = nullptr;
      }
      // A line the editor writes in the words and the form the file held
      // needs nothing kept; one it writes no more has nothing to keep.
      const bool isWrittenAsRead = (line.myWords == line.myWritten) &&
                                   line.myLineAsRead.empty() && line.myUnused.empty();
      if (!line.myIsLearnt || isWrittenAsRead)
        iter = lines.erase(iter);
      else
        ++iter;
    }
    if (lines.empty())
      section = mySections.erase(section);
    else
    {
      // What is kept is held until the next load: no room for the lines
      // that went.
      lines.rehash(0);
      ++section;
    }
  }
}

const RyQKeptInfoLines::Line *RyQKeptInfoLines::find(const std::string &section,
                                                     const std::string &key) const
{
  auto iter = mySections.find(section);
  if (iter == mySections.end())
    return nullptr;
  auto line = iter->second.find(key);
  return (line != iter->second.end()) ? &line->second : nullptr;
}

void RyQKeptInfoLines::copyLines(const RyQKeptInfoLines &other, const std::string &section,
                                 const std::function<bool(const std::string &key)> &isTaken)
{
  auto from = other.mySections.find(section);
  if (from == other.mySections.end())
    return;
  for (const auto &line : from->second)
    if ((line.second.myRead == nullptr) && isTaken(line.first))
      mySections[section].emplace(line.first, line.second);
}

size_t RyQKeptInfoLines::count() const
{
  size_t total = 0;
  for (const auto &section : mySections)
    total += section.second.size();
  return total;
}

RyArgumentBuilder *RyQKeptInfoLines::asRead(const Line &line)
{
  // Room for every word the line held: a robot reads no more than the
  // reader kept of it, and the file keeps the rest in its form.
  auto *written =
    new RyArgumentBuilder(RyMapInterface::countWords(line.myWords.c_str()) + 2, '\0');
  written->addSplit(line.myWords.c_str());
  written->joinQuoted(false);
  written->setFullString(line.myWords.c_str());
  written->setLineAsRead(line.myLineAsRead);
  return written;
}

void RyQKeptInfoLines::addUnused(const Line &read, RyArgumentBuilder *written)
{
  if ((written == nullptr) || read.myUnused.empty())
    return;
  if (read.myUsedWords > 0)
  {
    // Past the words the reader took; the written line must give as many,
    // or the kept words would take the place of others.
    if (fieldCount(*written) < read.myUsedWords)
      return;
    for (const std::string &word : read.myUnused)
      written->addSplit(word.c_str());
    return;
  }
  RyArgumentBuilder joined(*written);
  joined.joinQuoted(false);
  std::set<std::string> keys;
  for (size_t i = 1; i < joined.getCount(); ++i)
    keys.insert(keyOf(joined.getArg(i)));
  for (const std::string &word : read.myUnused)
  {
    const std::string key = keyOf(word);
    // A key the edited line gives has its value there.
    if (!key.empty() && (keys.count(key) != 0))
      continue;
    written->addSplit(word.c_str());
  }
}

std::string RyQKeptInfoLines::nameKey(const std::string &keyword, const std::string &name,
                                      const std::string &subName)
{
  std::string key = keyword + '\n' + name;
  if (!subName.empty())
    key += '\n' + subName;
  return key;
}

std::string RyQKeptInfoLines::taskKey(const std::string &keyword, int tag, int occurrence,
                                      const std::string &paramName)
{
  // A task no line made has no line to keep.
  if (tag == 0)
    return std::string();
  std::string key = keyword + "\n#" + std::to_string(tag);
  if (occurrence > 0)
    key += '\n' + std::to_string(occurrence);
  if (!paramName.empty())
    key += "\n=" + paramName;
  return key;
}

size_t RyQKeptInfoLines::fieldCount(const RyArgumentBuilder &line)
{
  RyArgumentBuilder joined(line);
  joined.joinQuoted(false);
  return joined.getCount();
}

std::string RyQKeptInfoLines::pairValue(const RyArgumentBuilder &line, const char *key)
{
  RyArgumentBuilder joined(line);
  joined.joinQuoted(false);
  for (size_t i = 1; i < joined.getCount(); ++i)
    if (keyOf(joined.getArg(i)) == key)
      return valueOf(joined.getArg(i));
  return std::string();
}
