/*
 * Turns a mouse drag of a rectangle's corner into undoable corner commands. Corner index and
 * offset are set before startEdit(), which notes the press and runs moveTo() once; moveTo() then
 * pushes a command for each move away from the press, until endEdit() closes the drag.
 */
#include "KwEMapRectResizer.h"

#include <cmath>

#include "KwECmdMapRectSetCorner.h"
#include "RyQGlobal.h"
#include "RyQMapRect.h"
#include "RyQRectData.h"

KwEMapRectResizer::KwEMapRectResizer() = default;

KwEMapRectResizer::~KwEMapRectResizer() = default;

void KwEMapRectResizer::setCorner(int cornerIndex)
{
  myCornerIndex = cornerIndex;
}

void KwEMapRectResizer::setOffset(const QPointF &offset)
{
  myOffset = offset;
}

RyQMapRect *KwEMapRectResizer::rectItem()
{
  return qobject_cast<RyQMapRect *>(realMapItem());
}

RyQRectData *KwEMapRectResizer::rectData()
{
  RyQMapRect *item = rectItem();
  return item != nullptr ? qobject_cast<RyQRectData *>(item->subject()) : nullptr;
}

void KwEMapRectResizer::startEdit(const QPointF &point, double zoom)
{
  myDrag.start(point);
  moveTo(point, zoom);
}

void KwEMapRectResizer::moveTo(const QPointF &point, double zoom)
{
  RyQRectData *rect = rectData();
  if (!RYQ_ASSERT((rect != NULL) && (mapItem() != NULL)))
    return;
  if (myDrag.isNearPress(point, zoom))
    return;
  // Point and offset are cut to whole numbers separately, before the addition: 10.6 and 0.6 give
  // 10 + 0 = 10, not 11.
  const QPoint corner(static_cast<int>(point.x()) + static_cast<int>(myOffset.x()),
                      static_cast<int>(point.y()) + static_cast<int>(myOffset.y()));
  auto *command = new KwECmdMapRectSetCorner(mapItem()->map(), rect, myCornerIndex, corner);
  myDrag.push(command);
}

void KwEMapRectResizer::endEdit()
{
  myDrag.end();
}
