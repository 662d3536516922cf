#include "RyMapFileLine.h"

#include <cstring>

bool RyMapFileLine::lessByNumThenText(const RyMapFileLine &other) const
{
  if (myLineNum != other.myLineNum)
    return myLineNum < other.myLineNum;
  return std::strcmp(myLineText.c_str(), other.myLineText.c_str()) < 0;
}
