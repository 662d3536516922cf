/*
 * Aims the line command at the start point, changing only x.
 */
#include "KwECmdMapLineSetStartX.h"

#include "RyQLineData.h"

KwECmdMapLineSetStartX::KwECmdMapLineSetStartX(RyQMap *map, RyQLineData *line, int x)
  : KwECmdMapLine(map, line, true)
{
  // Start (3, 4) with x 9 gives (9, 4).
  myNewPoint = QPoint(x, myOldPoint.y());
  if (line != nullptr)
    setDescription(tr("Set start x coordinate of %1").arg(displayedName(line, map)));
}

KwECmdMapLineSetStartX::~KwECmdMapLineSetStartX() = default;
