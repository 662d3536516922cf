/*
 * Turns pointer positions into changes to a line's data: the first point places both ends, and
 * later points move the far end. The data is looked up through the edited item on each call, and a
 * missing line leaves the call without effect.
 */
#include "RyQMapLineUpdater.h"

#include "RyQGlobal.h"
#include "RyQLineData.h"
#include "RyQMapLine.h"

namespace {

QPoint truncated(const QPointF &point)
{
  // The fraction is cut off toward zero, so 2.7 becomes 2 and -2.7 becomes -2.
  return QPoint(static_cast<int>(point.x()), static_cast<int>(point.y()));
}

} // namespace

RyQMapLineUpdater::RyQMapLineUpdater() = default;

RyQMapLineUpdater::~RyQMapLineUpdater() = default;

RyQMapLine *RyQMapLineUpdater::lineItem() { return dynamic_cast<RyQMapLine *>(realMapItem()); }

RyQLineData *RyQMapLineUpdater::lineData()
{
  RyQMapLine *item = lineItem();
  return item == nullptr ? nullptr : dynamic_cast<RyQLineData *>(item->subject());
}

QPointF RyQMapLineUpdater::anchorPoint()
{
  RyQLineData *line = lineData();
  if (!RYQ_ASSERT(line != NULL))
    return QPointF(0, 0);
  return QPointF(line->getStartPoint());
}

void RyQMapLineUpdater::setFirstPoint(const QPointF &point, double)
{
  RyQLineData *line = lineData();
  if (!RYQ_ASSERT(line != NULL))
    return;
  // Both ends start at the same place, so the line has zero length until the first move. It is
  // marked as initialized only once both ends are set.
  line->setStartPoint(truncated(point));
  line->setEndPoint(truncated(point));
  line->setInitialized(true);
}

void RyQMapLineUpdater::setMovedPoint(const QPointF &point, double)
{
  RyQLineData *line = lineData();
  if (!RYQ_ASSERT(line != NULL))
    return;
  line->setEndPoint(truncated(point));
}
