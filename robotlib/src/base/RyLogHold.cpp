#include "RyLogHold.h"

namespace
{
/// The hold of this thread's lines, innermost first; null when none.
thread_local RyLogHold *tl_current = nullptr;
}

RyLogHold::RyLogHold(size_t maxLines)
  : myOuter(tl_current),
    myIsHolding(true),
    myMaxLines(maxLines),
    myLeftOut(0),
    myLeftOutLevel(RyLog::Verbose)
{
  tl_current = this;
}

RyLogHold::~RyLogHold() { drop(); }

void RyLogHold::end()
{
  if (!myIsHolding)
    return;
  myIsHolding = false;
  if (tl_current == this)
    tl_current = myOuter;
}

void RyLogHold::release()
{
  if (!myIsHolding)
    return;
  end();
  for (const auto &line : myLines)
    RyLog::log(line.first, "%s", line.second.c_str());
  if (myLeftOut > 0)
    RyLog::log(myLeftOutLevel, "(%ld more line%s not logged)", myLeftOut,
               myLeftOut == 1 ? "" : "s");
  myLines.clear();
  myLeftOut = 0;
}

void RyLogHold::drop()
{
  end();
  myLines.clear();
  myLeftOut = 0;
}

bool RyLogHold::isHolding() { return tl_current != nullptr; }

bool RyLogHold::hold(RyLog::LogLevel level, const char *text)
{
  RyLogHold *current = tl_current;
  if (current == nullptr)
    return false;
  if (current->myLines.size() < current->myMaxLines)
  {
    current->myLines.emplace_back(level, text != nullptr ? text : "");
  }
  else
  {
    current->myLeftOut++;
    if (level < current->myLeftOutLevel)
      current->myLeftOutLevel = level;
  }
  return true;
}
