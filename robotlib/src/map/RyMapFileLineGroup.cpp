#include "RyMapFileLineGroup.h"

#include <string>

#include "RyLog.h"

void RyMapFileLineGroup::log() const
{
  RyLog::log(RyLog::Normal, "#%-3i : %s", myParentLine.getLineNum(),
             myParentLine.getLoggedText().c_str());
  for (const RyMapFileLine &child : myChildLines)
    RyLog::log(RyLog::Normal, "     #%-3i : %s", child.getLineNum(), child.getLoggedText().c_str());
}
