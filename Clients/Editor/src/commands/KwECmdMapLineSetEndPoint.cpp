/*
 * Aims the line command at the end point and gives it a whole new point as its target.
 */
#include "KwECmdMapLineSetEndPoint.h"

#include "RyQLineData.h"

KwECmdMapLineSetEndPoint::KwECmdMapLineSetEndPoint(RyQMap *map, RyQLineData *line, const QPoint &point)
  : KwECmdMapLine(map, line, false)
{
  myNewPoint = point;
  if (line != nullptr)
    setDescription(tr("Set end point of %1").arg(displayedName(line, map)));
}

KwECmdMapLineSetEndPoint::~KwECmdMapLineSetEndPoint() = default;
