#include "RyMapFileLine.h"

#include <cstring>

#include "RyLog.h"

bool RyMapFileLine::lessByNumThenText(const RyMapFileLine &other) const
{
  if (myLineNum != other.myLineNum)
    return myLineNum < other.myLineNum;
  return std::strcmp(myLineText.c_str(), other.myLineText.c_str()) < 0;
}

std::string RyMapFileLine::getLoggedText() const
{
  size_t length = myLineText.size();
  while (length > 0 && (myLineText[length - 1] == '\n' || myLineText[length - 1] == '\r'))
    --length;
  return RyLog::escaped(myLineText.c_str(), length);
}
