#ifndef KWECMDMAPLINESETSTARTPOINT_H
#define KWECMDMAPLINESETSTARTPOINT_H

#include <QPoint>

#include "KwECmdMapLine.h"

/// Moves the start point of a line to a point.
class KwECmdMapLineSetStartPoint : public KwECmdMapLine
{
  Q_OBJECT
public:
  KwECmdMapLineSetStartPoint(RyQMap *map, RyQLineData *line, const QPoint &point);
  ~KwECmdMapLineSetStartPoint() override;
};

#endif
