#ifndef KWECMDMAPLINESETPOINT_H
#define KWECMDMAPLINESETPOINT_H

#include "KwECmdMapLine.h"

/// Moves the start or the end of a line to a point, as the line's handles
/// are dragged.
class KwECmdMapLineSetPoint : public KwECmdMapLine
{
  Q_OBJECT
public:
  /// isEnd: the end point moves, else the start point.
  KwECmdMapLineSetPoint(RyQMap *map, RyQLineData *line, bool isEnd, const QPoint &point);
  ~KwECmdMapLineSetPoint() override;
};

#endif
