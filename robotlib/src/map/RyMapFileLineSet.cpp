#include "RyMapFileLineSet.h"

#include <algorithm>
#include <cstring>

#include "RyLog.h"

namespace
{
const size_t MAX_LOGGED_GROUPS = 100;

bool parentTextLess(const RyMapFileLineGroup &a, const RyMapFileLineGroup &b)
{
  return std::strcmp(a.getParentLine()->getLineText(),
                     b.getParentLine()->getLineText()) < 0;
}

bool parentNumLess(const RyMapFileLineGroup &a, const RyMapFileLineGroup &b)
{
  return a.getParentLine()->getLineNum() < b.getParentLine()->getLineNum();
}

bool childLess(const RyMapFileLine &a, const RyMapFileLine &b)
{
  return a.lessByNumThenText(b);
}

/// Whether two child lists hold the same (number, text) pairs.
bool sameChildren(std::vector<RyMapFileLine> &a, std::vector<RyMapFileLine> &b)
{
  std::sort(a.begin(), a.end(), childLess);
  std::sort(b.begin(), b.end(), childLess);
  if (a.size() != b.size())
    return false;
  for (size_t i = 0; i < a.size(); i++)
    if (!a[i].equalsNumAndText(b[i]))
      return false;
  return true;
}
}

void RyMapFileLineSet::log(const char *prefix) const
{
  if (prefix != nullptr)
    RyLog::log(RyLog::Normal, "%s", prefix);
  size_t i = 0;
  for (const_iterator it = begin(); it != end() && i < MAX_LOGGED_GROUPS; ++it, ++i)
    it->log();
  if (size() > MAX_LOGGED_GROUPS)
  {
    RyLog::log(RyLog::Normal, "..... (cont.)");
    RyLog::log(RyLog::Normal, "Size = %i", static_cast<int>(size()));
  }
}

void RyMapFileLineSet::logAll(const RyMapFileLineSet *lineSet, const char *prefix)
{
  if (prefix != nullptr)
    RyLog::log(RyLog::Normal, "%s", prefix);
  if (lineSet == nullptr)
  {
    RyLog::log(RyLog::Normal, "NULL");
    return;
  }
  for (const RyMapFileLineGroup &group : *lineSet)
    group.log();
}

RyMapFileLineSet::iterator RyMapFileLineSet::find(const RyMapFileLine &line)
{
  iterator it = begin();
  for (; it != end(); ++it)
    if (it->getParentLine()->getLineNum() == line.getLineNum())
      break;
  if (it == end())
    return it;
  if (std::strcmp(it->getParentLine()->getLineText(), line.getLineText()) != 0)
  {
    RyLog::log(RyLog::Normal,
               "RyMapFileLineSet::find() text of line #%i does not match",
               line.getLineNum());
    RyLog::log(RyLog::Normal, "\"%s\"", it->getParentLine()->getLoggedText().c_str());
    RyLog::log(RyLog::Normal, "\"%s\"", line.getLoggedText().c_str());
  }
  RyLog::log(RyLog::Normal, "Found #%i : %s", line.getLineNum(), line.getLoggedText().c_str());
  return it;
}

bool RyMapFileLineSet::calculateChanges(RyMapFileLineSet &origLines,
                                        RyMapFileLineSet &newLines,
                                        RyMapFileLineSet *deletedLinesOut,
                                        RyMapFileLineSet *addedLinesOut,
                                        bool isCheckChildren)
{
  if (deletedLinesOut == nullptr || addedLinesOut == nullptr)
    return false;

  std::stable_sort(origLines.begin(), origLines.end(), parentTextLess);
  std::stable_sort(newLines.begin(), newLines.end(), parentTextLess);

  // One walk over both sorted sets gives the multiset differences and the
  // pairs of groups whose parent lines are unchanged.
  RyMapFileLineSet deleted;
  RyMapFileLineSet added;
  std::vector<std::pair<size_t, size_t>> kept;
  size_t o = 0;
  size_t n = 0;
  while (o < origLines.size() || n < newLines.size())
  {
    if (n >= newLines.size())
      deleted.push_back(origLines[o++]);
    else if (o >= origLines.size())
      added.push_back(newLines[n++]);
    else
    {
      int cmp = std::strcmp(origLines[o].getParentLine()->getLineText(),
                            newLines[n].getParentLine()->getLineText());
      if (cmp < 0)
        deleted.push_back(origLines[o++]);
      else if (cmp > 0)
        added.push_back(newLines[n++]);
      else
        kept.emplace_back(o++, n++);
    }
  }
  deletedLinesOut->insert(deletedLinesOut->begin(), deleted.begin(), deleted.end());
  addedLinesOut->insert(addedLinesOut->begin(), added.begin(), added.end());

  if (isCheckChildren)
  {
    for (const std::pair<size_t, size_t> &pair : kept)
    {
      RyMapFileLineGroup &oldGroup = origLines[pair.first];
      RyMapFileLineGroup &newGroup = newLines[pair.second];
      if (!sameChildren(*oldGroup.getChildLines(), *newGroup.getChildLines()))
      {
        deletedLinesOut->push_back(oldGroup);
        addedLinesOut->push_back(newGroup);
      }
    }
  }

  std::sort(deletedLinesOut->begin(), deletedLinesOut->end(), parentNumLess);
  std::sort(addedLinesOut->begin(), addedLinesOut->end(), parentNumLess);
  return true;
}
