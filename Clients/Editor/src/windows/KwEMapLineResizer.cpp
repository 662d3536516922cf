/*
 * Pushes a set-point command for each counted move of the dragged line end. Item, end and offset
 * have to be set before startEdit(), which stores the opposite end as the anchor that snapping in
 * moveTo() measures from; endEdit() closes the undo macro.
 */
#include "KwEMapLineResizer.h"

#include <cmath>

#include "KwECmdMapLineSetPoint.h"
#include "RyQGlobal.h"
#include "RyQLineData.h"
#include "RyQMapCoordItem.h"

KwEMapLineResizer::KwEMapLineResizer() = default;

KwEMapLineResizer::~KwEMapLineResizer() = default;

void KwEMapLineResizer::setMoveEnd(bool isMoveEnd)
{
  myIsMoveEnd = isMoveEnd;
}

void KwEMapLineResizer::setOffset(const QPointF &offset)
{
  myOffset = offset;
}

void KwEMapLineResizer::startEdit(const QPointF &point, double zoom)
{
  myDrag.start(point);
  RyQLineData *line = lineData();
  if (!RYQ_ASSERT(line != NULL))
    return;
  myAnchorPoint = myIsMoveEnd ? QPointF(line->getStartPoint()) : QPointF(line->getEndPoint());
  // At a positive zoom this pushes nothing, as the distance to the press is still 0.
  moveTo(point, zoom);
}

void KwEMapLineResizer::moveTo(const QPointF &point, double zoom)
{
  RyQLineData *line = lineData();
  if (!RYQ_ASSERT((line != NULL) && (mapItem() != NULL)))
    return;
  if (myDrag.isNearPress(point, zoom))
    return;
  QPointF target;
  if (isSnapOn()) {
    const double dx = point.x() - myAnchorPoint.x();
    const double dy = point.y() - myAnchorPoint.y();
    target = snapPoint(myAnchorPoint, point, dx, dy, std::sqrt(dx * dx + dy * dy));
  } else {
    // The offset keeps the end from jumping to the mouse: (98, 51) plus (2, -1) is (100, 50).
    target = point + myOffset;
  }
  auto *command = new KwECmdMapLineSetPoint(
      mapItem()->map(), line, myIsMoveEnd,
      QPoint(static_cast<int>(target.x()), static_cast<int>(target.y())));
  myDrag.push(command);
}

void KwEMapLineResizer::endEdit()
{
  myDrag.end();
}
