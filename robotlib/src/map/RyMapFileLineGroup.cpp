#include "RyMapFileLineGroup.h"

#include <string>

#include "RyLog.h"

namespace
{
/// A line's text for the log: without its line end, escaped (the line may
/// be a peer's).
std::string loggedText(const RyMapFileLine &line)
{
  std::string text = line.getLineText();
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
    text.pop_back();
  return RyLog::escaped(text);
}
}

void RyMapFileLineGroup::log() const
{
  RyLog::log(RyLog::Normal, "#%-3i : %s", myParentLine.getLineNum(),
             loggedText(myParentLine).c_str());
  for (const RyMapFileLine &child : myChildLines)
    RyLog::log(RyLog::Normal, "     #%-3i : %s", child.getLineNum(), loggedText(child).c_str());
}
