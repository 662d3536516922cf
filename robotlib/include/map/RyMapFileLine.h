#ifndef RYMAPFILELINE_H
#define RYMAPFILELINE_H

#include <string>

/// One text line of a map file, with its 1-based number among the lines
/// written for one version of the map (or among the children of its parent).
class RyMapFileLine
{
public:
  RyMapFileLine(int lineNum = 0, const char *lineText = nullptr)
    : myLineNum(lineNum), myLineText(lineText != nullptr ? lineText : "")
  {}

  int getLineNum() const { return myLineNum; }
  const char *getLineText() const { return myLineText.c_str(); }
  /// The text as a log line shows it: without its line end, escaped (the
  /// line may be a peer's).
  std::string getLoggedText() const;

  /// Orders by number, then by text (how child lines are compared).
  bool lessByNumThenText(const RyMapFileLine &other) const;
  bool equalsNumAndText(const RyMapFileLine &other) const
  { return myLineNum == other.myLineNum && myLineText == other.myLineText; }

protected:
  int myLineNum;
  std::string myLineText;
};

#endif
