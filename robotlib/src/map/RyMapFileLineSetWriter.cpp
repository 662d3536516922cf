#include "RyMapFileLineSetWriter.h"

void RyMapFileLineSetWriter::setAddingChildren(bool isAddingChildren)
{
  if (isAddingChildren && !myIsAddingChildren)
    myChildLineNum = 0;
  myIsAddingChildren = isAddingChildren;
}

void RyMapFileLineSetWriter::invoke(const char *line)
{
  myLineNum++;
  if (myLineSet == nullptr || line == nullptr)
    return;
  // A child line that comes before any parent line is kept as a line of its
  // own, so that no content of the map is left out of a change set.
  if (myIsAddingChildren && !myLineSet->empty())
  {
    myChildLineNum++;
    myLineSet->back().addChild(RyMapFileLine(myChildLineNum, line));
  }
  else
  {
    myLineSet->push_back(RyMapFileLineGroup(RyMapFileLine(myLineNum, line)));
  }
}
