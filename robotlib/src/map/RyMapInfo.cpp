#include "RyMapInfo.h"

#include <strings.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <unordered_map>

#include "RyArgumentBuilder.h"
#include "RyFileParser.h"
#include "RyLog.h"
#include "RyMapChangedHelper.h"
#include "RyMapChangeDetails.h"
#include "RyMapFileLineSetWriter.h"
#include "RyMapInterface.h"

namespace
{
const char *DEFAULT_INFO_NAMES[] = {"MapInfo:",       "MetaInfo:",  "TaskInfo:",
                                    "RouteInfo:",     "SchedTaskInfo:", "SchedInfo:",
                                    "RedavUzov:",     "CustomInfo:"};
const int DEFAULT_INFO_COUNT = 8;
}

namespace
{
/// "RedavUzov:" is written before every other section; the rest follow in
/// the order of their names without regard to case.
int sectionRank(const std::string &name)
{
  return strcasecmp(name.c_str(), RyMapInfoInterface::VIZEV_INFO_NAME) == 0 ? 0 : 1;
}
}

bool RyMapInfo::NoCaseLess::operator()(const std::string &a, const std::string &b) const
{
  int rankA = sectionRank(a);
  int rankB = sectionRank(b);
  if (rankA != rankB)
    return rankA < rankB;
  return strcasecmp(a.c_str(), b.c_str()) < 0;
}

RyMapInfo::InfoSection::InfoSection(RyMapInfo *owner, int infoType, const std::string &keyword)
  : myOwner(owner), myType(infoType), myKeyword(keyword), myHandler(owner, &RyMapInfo::handleInfo)
{}

RyMapInfo::InfoSection::InfoSection(const InfoSection &other, RyMapInfo *owner)
  : myOwner(owner),
    myType(other.myType),
    myKeyword(other.myKeyword),
    myHandler(owner, &RyMapInfo::handleInfo)
{
  for (RyArgumentBuilder *line : other.myInfo)
    myInfo.push_back(new RyArgumentBuilder(*line));
}

RyMapInfo::InfoSection::~InfoSection() { deleteLines(); }

void RyMapInfo::InfoSection::deleteLines()
{
  for (RyArgumentBuilder *line : myInfo)
    delete line;
  myInfo.clear();
}

RyMapInfo::RyMapInfo(const char **infoNameList, size_t infoNameCount, const char *keywordPrefix)
  : myNumInfos(0), myPrefix(keywordPrefix != nullptr ? keywordPrefix : "")
{
  myTimeChanged = RyMapChangedHelper::newChangeTime();
  setDefaultInfoNames();
  if (infoNameList == nullptr)
  {
    for (int i = 0; i < DEFAULT_INFO_COUNT; i++)
    {
      std::string keyword = myPrefix + DEFAULT_INFO_NAMES[i];
      myInfoNameToSectionMap[DEFAULT_INFO_NAMES[i]] = new InfoSection(this, i, keyword);
      myKeywordToInfoNameMap[keyword] = DEFAULT_INFO_NAMES[i];
    }
    myNumInfos = DEFAULT_INFO_COUNT;
  }
  else
  {
    for (size_t i = 0; i < infoNameCount; i++)
    {
      const char *name = infoNameList[i];
      if (name == nullptr || name[0] == '\0' || myInfoNameToSectionMap.count(name) > 0)
        continue;
      std::string keyword = myPrefix + name;
      myInfoNameToSectionMap[name] = new InfoSection(this, -1, keyword);
      myKeywordToInfoNameMap[keyword] = name;
      myNumInfos++;
    }
  }
}

RyMapInfo::RyMapInfo(const RyMapInfo &other)
  : RyMapInfoInterface(other),
    myTimeChanged(other.myTimeChanged),
    myNumInfos(other.myNumInfos),
    myPrefix(other.myPrefix),
    myInfoTypeToNameMap(other.myInfoTypeToNameMap),
    myKeywordToInfoNameMap(other.myKeywordToInfoNameMap)
{
  copySectionsFrom(other);
}

RyMapInfo &RyMapInfo::operator=(const RyMapInfo &other)
{
  if (this != &other)
  {
    deleteSections();
    myTimeChanged = other.myTimeChanged;
    myNumInfos = other.myNumInfos;
    myPrefix = other.myPrefix;
    myInfoTypeToNameMap = other.myInfoTypeToNameMap;
    myKeywordToInfoNameMap = other.myKeywordToInfoNameMap;
    copySectionsFrom(other);
  }
  return *this;
}

RyMapInfo::~RyMapInfo() { deleteSections(); }

void RyMapInfo::setDefaultInfoNames()
{
  for (int i = 0; i < DEFAULT_INFO_COUNT; i++)
    myInfoTypeToNameMap[i] = DEFAULT_INFO_NAMES[i];
}

void RyMapInfo::copySectionsFrom(const RyMapInfo &other)
{
  for (const auto &entry : other.myInfoNameToSectionMap)
    myInfoNameToSectionMap[entry.first] = new InfoSection(*entry.second, this);
}

void RyMapInfo::deleteSections()
{
  for (auto &entry : myInfoNameToSectionMap)
    delete entry.second;
  myInfoNameToSectionMap.clear();
}

size_t RyMapInfo::deleteSomeLines(size_t count)
{
  size_t deleted = 0;
  for (auto &entry : myInfoNameToSectionMap)
  {
    std::list<RyArgumentBuilder *> &lines = entry.second->myInfo;
    while (deleted < count && !lines.empty())
    {
      delete lines.front();
      lines.pop_front();
      ++deleted;
    }
    if (deleted == count)
      break;
  }
  return deleted;
}

RyMapInfo::InfoSection *RyMapInfo::findSection(const char *infoName)
{
  if (infoName == nullptr || infoName[0] == '\0')
    return nullptr;
  auto it = myInfoNameToSectionMap.find(infoName);
  return it != myInfoNameToSectionMap.end() ? it->second : nullptr;
}

int RyMapInfo::getInfoCount() { return myNumInfos; }

std::list<std::string> RyMapInfo::getInfoNames()
{
  std::list<std::string> names;
  for (const auto &entry : myInfoNameToSectionMap)
    names.push_back(entry.first);
  return names;
}

std::list<RyArgumentBuilder *> *RyMapInfo::getInfo(const char *infoName)
{
  InfoSection *section = findSection(infoName);
  return section != nullptr ? &section->myInfo : nullptr;
}

std::list<RyArgumentBuilder *> *RyMapInfo::getInfo(int infoType)
{
  const char *name = getInfoName(infoType);
  return name != nullptr ? getInfo(name) : nullptr;
}

std::list<RyArgumentBuilder *> *RyMapInfo::getMapInfo() { return getInfo(MAP_INFO_NAME); }

const char *RyMapInfo::getInfoName(int infoType)
{
  auto it = myInfoTypeToNameMap.find(infoType);
  return it != myInfoTypeToNameMap.end() ? it->second.c_str() : nullptr;
}

void RyMapInfo::writeSectionToLineSet(const std::string &infoName, InfoSection *section,
                                      RyMapChangeDetails *changeDetails,
                                      RyMapFileLineSet *lineSet)
{
  RyMapFileLineSetWriter writer(lineSet);
  std::string line;
  for (RyArgumentBuilder *arg : section->myInfo)
  {
    writer.setAddingChildren(changeDetails->isChildArg(infoName.c_str(), arg));
    // As the file has it, so that a line no one changed is no change.
    line = RyMapInterface::sectionLine(section->myKeyword.c_str(), *arg);
    RyMapInterface::finishLine(&line, "");
    writer.invoke(line.c_str());
  }
}

bool RyMapInfo::setInfo(const char *infoName, const std::list<RyArgumentBuilder *> *infoList,
                        RyMapChangeDetails *changeDetails)
{
  if (infoName == nullptr || infoName[0] == '\0')
    return false;
  auto it = myInfoNameToSectionMap.find(infoName);
  if (it == myInfoNameToSectionMap.end())
    return false;
  const std::string &name = it->first;
  InfoSection *section = it->second;

  if (infoList == &section->myInfo)
  {
    RyLog::log(RyLog::Terse, "RyMapInfo::setInfo() cannot set to original list");
    return false;
  }

  RyMapFileLineSet origLines;
  if (changeDetails != nullptr)
    writeSectionToLineSet(name, section, changeDetails, &origLines);

  // A line set anew that says what a line read from the file said, in
  // the same words, is that line: it keeps the file's form (its blanks,
  // tabs, keyword), so that a save changes no line no one edited.
  // A form goes to one line only: a line that comes with its own (a copy
  // of a line read) takes that one first.
  std::unordered_map<std::string, std::deque<std::string>> formsAsRead;
  for (RyArgumentBuilder *arg : section->myInfo)
    if (!arg->getLineAsRead().empty())
      formsAsRead[arg->getFullString()].push_back(arg->getLineAsRead());
  if (!formsAsRead.empty() && infoList != nullptr)
    for (RyArgumentBuilder *arg : *infoList)
    {
      if (arg == nullptr || arg->getLineAsRead().empty())
        continue;
      auto form = formsAsRead.find(arg->getFullString());
      if (form == formsAsRead.end())
        continue;
      auto same = std::find(form->second.begin(), form->second.end(), arg->getLineAsRead());
      if (same != form->second.end())
        form->second.erase(same);
    }

  section->deleteLines();
  myTimeChanged = RyMapChangedHelper::newChangeTime();
  if (infoList != nullptr)
    for (RyArgumentBuilder *arg : *infoList)
      if (arg != nullptr)
      {
        RyArgumentBuilder *line = new RyArgumentBuilder(*arg);
        if (!formsAsRead.empty() && line->getLineAsRead().empty())
        {
          auto form = formsAsRead.find(line->getFullString());
          if (form != formsAsRead.end() && !form->second.empty())
          {
            line->setLineAsRead(form->second.front());
            form->second.pop_front();
          }
        }
        section->myInfo.push_back(line);
      }

  if (changeDetails != nullptr)
  {
    RyMapFileLineSet newLines;
    writeSectionToLineSet(name, section, changeDetails, &newLines);
    if (!RyMapFileLineSet::calculateChanges(
          origLines, newLines,
          changeDetails->getInfoLineSet(name.c_str(), RyMapChangeDetails::DELETED_LINES),
          changeDetails->getInfoLineSet(name.c_str(), RyMapChangeDetails::ADDED_LINES), true))
      RyLog::log(RyLog::Normal, "RyMapInfo::setInfo() error calculating changes");
  }
  return true;
}

bool RyMapInfo::setInfo(int infoType, const std::list<RyArgumentBuilder *> *infoList,
                        RyMapChangeDetails *changeDetails)
{
  const char *name = getInfoName(infoType);
  if (name == nullptr)
    return false;
  return setInfo(name, infoList, changeDetails);
}

bool RyMapInfo::setMapInfo(const std::list<RyArgumentBuilder *> *mapInfo,
                           RyMapChangeDetails *changeDetails)
{
  return setInfo(MAP_INFO_NAME, mapInfo, changeDetails);
}

void RyMapInfo::writeInfoToFunctor(RyFunctor1<const char *> *functor, const char *endOfLineChars)
{
  if (functor == nullptr)
    return;
  const char *eol = endOfLineChars != nullptr ? endOfLineChars : "";
  std::string line;
  for (const auto &entry : myInfoNameToSectionMap)
  {
    InfoSection *section = entry.second;
    for (RyArgumentBuilder *arg : section->myInfo)
    {
      line = RyMapInterface::sectionLine(section->myKeyword.c_str(), *arg);
      RyMapInterface::finishLine(&line, eol);
      functor->invoke(line.c_str());
    }
  }
}

void RyMapInfo::clear()
{
  myTimeChanged = RyMapChangedHelper::newChangeTime();
  for (auto &entry : myInfoNameToSectionMap)
    entry.second->deleteLines();
}

bool RyMapInfo::addToFileParser(RyFileParser *fileParser)
{
  if (fileParser == nullptr)
    return false;
  for (auto &entry : myInfoNameToSectionMap)
  {
    InfoSection *section = entry.second;
    if (!fileParser->addHandler(section->myKeyword.c_str(), &section->myHandler))
    {
      RyLog::log(RyLog::Terse, "RyMapInfo::addToFileParser: could not add handler for %s type %i",
                 section->myKeyword.c_str(), section->myType);
      return false;
    }
  }
  myFileParser = fileParser;
  return true;
}

bool RyMapInfo::remFromFileParser(RyFileParser *fileParser)
{
  if (fileParser == nullptr)
    return false;
  for (auto &entry : myInfoNameToSectionMap)
    fileParser->removeHandler(entry.second->myKeyword.c_str(), false);
  if (myFileParser == fileParser)
    myFileParser = nullptr;
  return true;
}

RyTime RyMapInfo::getTimeChanged() { return myTimeChanged; }

bool RyMapInfo::handleInfo(RyArgumentBuilder *arg)
{
  if (arg == nullptr)
    return false;
  // A word holding a blank had it escaped in the file: the line is kept in
  // a form that splits into the same words again, since an unedited
  // section is written back as it is held here.
  bool hasBlankInWord = false;
  for (size_t i = 0; i < arg->getCount() && !hasBlankInWord; ++i)
    hasBlankInWord = std::strchr(arg->getArg(i), ' ') != nullptr;
  if (hasBlankInWord)
  {
    std::string line;
    for (size_t i = 0; i < arg->getCount(); ++i)
    {
      if (i > 0)
        line += ' ';
      for (const char *c = arg->getArg(i); *c != '\0'; ++c)
      {
        if (*c == ' ')
          line += '\\';
        line += *c;
      }
    }
    arg->setFullString(line.c_str());
  }
  arg->joinQuoted(false);
  const char *keyword = arg->getKeyword();
  auto keywordIt = myKeywordToInfoNameMap.find(keyword != nullptr ? keyword : "");
  InfoSection *section = nullptr;
  if (keywordIt != myKeywordToInfoNameMap.end())
    section = findSection(keywordIt->second.c_str());
  if (section == nullptr)
  {
    RyLog::log(RyLog::Normal, "RyMapInfo::handleInfo cannot process %s",
               RyLog::escaped(keyword).c_str());
    return false;
  }
  RyArgumentBuilder *line = new RyArgumentBuilder(*arg);
  // The line as the file held it, where writing it anew would change it
  // (other blanks, a tab, the keyword in other letters).
  if (myFileParser != nullptr)
    RyMapInterface::keepLineAsRead(line, myFileParser->getCurrentLine(),
                                   section->myKeyword.c_str(), line->getFullString());
  section->myInfo.push_back(line);
  return true;
}
