#ifndef KWECMDMAPLINESETENDPOINT_H
#define KWECMDMAPLINESETENDPOINT_H

#include <QPoint>

#include "KwECmdMapLine.h"

/// Moves the end point of a line to a point.
class KwECmdMapLineSetEndPoint : public KwECmdMapLine
{
  Q_OBJECT
public:
  KwECmdMapLineSetEndPoint(RyQMap *map, RyQLineData *line, const QPoint &point);
  ~KwECmdMapLineSetEndPoint() override;
};

#endif
