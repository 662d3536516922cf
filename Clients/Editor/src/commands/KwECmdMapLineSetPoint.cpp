/*
 * Aims the line command at either end.
 */
#include "KwECmdMapLineSetPoint.h"

#include "RyQLineData.h"

// The flag is inverted on its way to the base, which asks for the start instead.
KwECmdMapLineSetPoint::KwECmdMapLineSetPoint(RyQMap *map, RyQLineData *line, bool isEnd,
                                             const QPoint &point)
  : KwECmdMapLine(map, line, !isEnd)
{
  myNewPoint = point;
  if (line != nullptr)
    setDescription(tr("Resize %1").arg(displayedName(line, map)));
}

KwECmdMapLineSetPoint::~KwECmdMapLineSetPoint() = default;
