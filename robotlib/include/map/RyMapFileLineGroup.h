#ifndef RYMAPFILELINEGROUP_H
#define RYMAPFILELINEGROUP_H

#include <vector>

#include "RyMapFileLine.h"

/// A parent line and the child lines that belong to it (for example a route
/// and its tasks).
class RyMapFileLineGroup
{
public:
  RyMapFileLineGroup(const RyMapFileLine &parentLine = RyMapFileLine())
    : myParentLine(parentLine)
  {}

  RyMapFileLine *getParentLine() { return &myParentLine; }
  const RyMapFileLine *getParentLine() const { return &myParentLine; }
  std::vector<RyMapFileLine> *getChildLines() { return &myChildLines; }
  const std::vector<RyMapFileLine> *getChildLines() const { return &myChildLines; }
  void addChild(const RyMapFileLine &line) { myChildLines.push_back(line); }

  /// Logs the parent line and its children at Normal.
  void log() const;

protected:
  RyMapFileLine myParentLine;
  std::vector<RyMapFileLine> myChildLines;
};

#endif
