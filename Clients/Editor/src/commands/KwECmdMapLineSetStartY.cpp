/*
 * Aims the line command at the start point, changing only y.
 */
#include "KwECmdMapLineSetStartY.h"

#include "RyQLineData.h"

KwECmdMapLineSetStartY::KwECmdMapLineSetStartY(RyQMap *map, RyQLineData *line, int y)
  : KwECmdMapLine(map, line, true)
{
  // Start (3, 4) with y 9 gives (3, 9).
  myNewPoint = QPoint(myOldPoint.x(), y);
  if (line != nullptr)
    setDescription(tr("Set start y coordinate of %1").arg(displayedName(line, map)));
}

KwECmdMapLineSetStartY::~KwECmdMapLineSetStartY() = default;
