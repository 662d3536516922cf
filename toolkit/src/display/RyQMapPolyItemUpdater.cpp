/*
 * Records a pointer's path into point data: startEdit() begins a new list with one point, and each
 * moveTo() adds another. The whole list is handed to the data after each step, so startEdit() has
 * to come first or the new points join the previous path.
 */
#include "RyQMapPolyItemUpdater.h"

#include "RyQGlobal.h"
#include "RyQMapPolyItem.h"
#include "RyQPolyData.h"

RyQMapPolyItemUpdater::RyQMapPolyItemUpdater() = default;

RyQMapPolyItemUpdater::~RyQMapPolyItemUpdater() = default;

RyQMapPolyItem *RyQMapPolyItemUpdater::polyItem()
{
  return dynamic_cast<RyQMapPolyItem *>(realMapItem());
}

RyQPolyData *RyQMapPolyItemUpdater::polyData()
{
  RyQMapPolyItem *item = polyItem();
  return item == nullptr ? nullptr : dynamic_cast<RyQPolyData *>(item->subject());
}

void RyQMapPolyItemUpdater::startEdit(const QPointF &point, double)
{
  RyQPolyData *poly = polyData();
  if (!RYQ_ASSERT(poly != NULL))
    return;
  // A fresh list: the subject keeps the one it was last given.
  myPoints = QPolygon();
  myPoints.append(QPoint(static_cast<int>(point.x()), static_cast<int>(point.y())));
  poly->setPoints(myPoints);
  poly->setInitialized(true);
}

void RyQMapPolyItemUpdater::moveTo(const QPointF &point, double)
{
  RyQPolyData *poly = polyData();
  if (!RYQ_ASSERT(poly != NULL))
    return;
  // Points are cut to whole units, and repeated positions are not filtered out.
  myPoints.append(QPoint(static_cast<int>(point.x()), static_cast<int>(point.y())));
  poly->setPoints(myPoints);
}
