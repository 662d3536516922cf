/*
 * Aims the line command at the end point, changing only y.
 */
#include "KwECmdMapLineSetEndY.h"

#include "RyQLineData.h"

KwECmdMapLineSetEndY::KwECmdMapLineSetEndY(RyQMap *map, RyQLineData *line, int y)
  : KwECmdMapLine(map, line, false)
{
  // End (3, 4) with y 9 gives (3, 9).
  myNewPoint = QPoint(myOldPoint.x(), y);
  if (line != nullptr)
    setDescription(tr("Set end y coordinate of %1").arg(displayedName(line, map)));
}

KwECmdMapLineSetEndY::~KwECmdMapLineSetEndY() = default;
