#include "RyMapFileLineGroup.h"

#include "RyLog.h"

void RyMapFileLineGroup::log() const
{
  RyLog::log(RyLog::Normal, "#%-3i : %s", myParentLine.getLineNum(),
             myParentLine.getLineText());
  for (const RyMapFileLine &child : myChildLines)
    RyLog::log(RyLog::Normal, "     #%-3i : %s", child.getLineNum(),
               child.getLineText());
}
