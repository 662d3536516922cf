/*
 * Aims the line command at the end point, changing only x.
 */
#include "KwECmdMapLineSetEndX.h"

#include "RyQLineData.h"

KwECmdMapLineSetEndX::KwECmdMapLineSetEndX(RyQMap *map, RyQLineData *line, int x)
  : KwECmdMapLine(map, line, false)
{
  // End (3, 4) with x 9 gives (9, 4).
  myNewPoint = QPoint(x, myOldPoint.y());
  if (line != nullptr)
    setDescription(tr("Set end x coordinate of %1").arg(displayedName(line, map)));
}

KwECmdMapLineSetEndX::~KwECmdMapLineSetEndX() = default;
