/*
 * Aims the line command at the start point and gives it a whole new point as its target.
 */
#include "KwECmdMapLineSetStartPoint.h"

#include "RyQLineData.h"

KwECmdMapLineSetStartPoint::KwECmdMapLineSetStartPoint(RyQMap *map, RyQLineData *line, const QPoint &point)
  : KwECmdMapLine(map, line, true)
{
  myNewPoint = point;
  if (line != nullptr)
    setDescription(tr("Set start point of %1").arg(displayedName(line, map)));
}

KwECmdMapLineSetStartPoint::~KwECmdMapLineSetStartPoint() = default;
