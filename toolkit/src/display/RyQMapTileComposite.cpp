#include "RyQMapTileComposite.h"

#include <vector>

#include "RyQGlobal.h"

RyQMapTileComposite::RyQMapTileComposite(RyQMapTile *tile, int rows, int cols, int threshold)
  : RyQMapTile(tile->gridRect(), tile->resolution(), tile->layer(), tile->name()),
    myPointCount(tile->pointCount()),
    myHasRemovedPoints(false)
{
  subdivide(tile, rows, cols, threshold);
}

RyQMapTileComposite::~RyQMapTileComposite()
{
  for (RyQMapTile *child : myChildren)
    delete child;
}

void RyQMapTileComposite::subdivide(RyQMapTile *tile, int rows, int cols, int threshold)
{
  const RyQRect &bounds = tile->boundingRect();
  const double left = bounds.left();
  const double top = bounds.top();
  const int width = static_cast<int>(bounds.right() - left + 1);
  const int height = static_cast<int>(bounds.bottom() - top + 1);
  int cellWidth = rows > 1 ? width / (rows - 1) : 0;
  int cellHeight = cols > 1 ? height / (cols - 1) : 0;
  if (cellWidth <= 0) {
    rows = 1;
    cellWidth = width > 0 ? width : 1;
  }
  if (cellHeight <= 0) {
    cols = 1;
    cellHeight = height > 0 ? height : 1;
  }

  std::vector<RyQMapTile *> grid(static_cast<size_t>(rows) * cols, nullptr);
  for (const QPoint &p : tile->points()) {
    const double dx = p.x() - left;
    const double dy = p.y() - top;
    if (dx < 0 || dy < 0 || dx >= width || dy >= height)
      continue;
    // The last row and column take the remainder of the integer cell size,
    // so the points on the far edges are not lost.
    const int row = std::min(static_cast<int>(dx / cellWidth), rows - 1);
    const int col = std::min(static_cast<int>(dy / cellHeight), cols - 1);
    RyQMapTile *&cell = grid[static_cast<size_t>(row) * cols + col];
    if (cell == nullptr) {
      RyQRect gridRect(left + row * cellWidth, top + col * cellHeight,
                       left + row * cellWidth + cellWidth, top + col * cellHeight + cellHeight);
      gridRect.normalize();
      cell = new RyQMapTile(gridRect, myResolution, tile->layer(), tile->name());
    }
    cell->addPoint(p, false);
  }

  const bool isSplit = rows > 1 && cols > 1;
  for (RyQMapTile *&cell : grid) {
    if (cell == nullptr)
      continue;
    if (cell->pointCount() == 0) {
      delete cell;
      cell = nullptr;
      continue;
    }
    cell->finish();
    RyQMapTile *child = cell;
    if (isSplit && cell->pointCount() > threshold && cell->canSubdivide()) {
      child = new RyQMapTileComposite(cell, rows, cols, threshold);
      child->finish();
      delete cell;
    }
    cell = nullptr;
    myChildren.push_back(child);
    child->show();
  }
}

void RyQMapTileComposite::draw(RyQMapView *view, const RyQRect &rect, QPainter *painter,
                               int level)
{
  if (level < 0 || level > 4)
    return;
  if (level <= 2 || (level == 3 && myChildren.size() < 4)) {
    drawChildren(view, rect, painter, level);
    return;
  }
  if (toScreenLength(view, mySmallestSide) <= 2.0 && !myHasRemovedPoints)
    fillBounds(painter);
  else
    drawChildren(view, rect, painter, level);
}

void RyQMapTileComposite::drawChildren(RyQMapView *view, const RyQRect &rect, QPainter *painter,
                                       int level)
{
  for (RyQMapTile *child : myChildren)
    if (child->isVisible())
      child->draw(view, rect, painter, level);
}

const RyQRect &RyQMapTileComposite::computeBoundingRect()
{
  bool isFirst = true;
  for (RyQMapTile *child : myChildren) {
    const RyQRect &r = child->computeBoundingRect();
    myBoundingRect = isFirst ? r : myBoundingRect.unite(r);
    isFirst = false;
  }
  return myBoundingRect;
}

void RyQMapTileComposite::setVisible(bool isVisible)
{
  RyQMapTile::setVisible(isVisible);
  for (RyQMapTile *child : myChildren)
    if (child->isVisible())
      child->setVisible(isVisible);
}

int RyQMapTileComposite::pointCount()
{
  return myPointCount;
}

const QPolygon &RyQMapTileComposite::points()
{
  myPoints.clear();
  for (RyQMapTile *child : myChildren)
    myPoints += child->points();
  return myPoints;
}

QPolygon RyQMapTileComposite::removedPoints()
{
  QPolygon result;
  if (myHasRemovedPoints)
    for (RyQMapTile *child : myChildren)
      result += child->removedPoints();
  return result;
}

QPolygon RyQMapTileComposite::pointsIn(const RyQRect &rect, bool keptOnly)
{
  QPolygon result;
  for (RyQMapTile *child : myChildren) {
    const RyQRect &b = child->boundingRect();
    if (b.left() >= rect.left() && b.right() <= rect.right() && b.top() >= rect.top() &&
        b.bottom() <= rect.bottom())
      result += child->points();
    else if (rect.intersects(b))
      result += child->pointsIn(rect, keptOnly);
  }
  return result;
}

int RyQMapTileComposite::removePoints(const QPolygon &points)
{
  int count = 0;
  for (RyQMapTile *child : myChildren)
    count += child->removePoints(points);
  myHasRemovedPoints = true;
  return count;
}

void RyQMapTileComposite::removeAllPoints()
{
  for (RyQMapTile *child : myChildren)
    child->removeAllPoints();
  myHasRemovedPoints = true;
}

void RyQMapTileComposite::clearRemoved()
{
  for (RyQMapTile *child : myChildren)
    child->clearRemoved();
}

int RyQMapTileComposite::restorePoints(const QPolygon &points)
{
  int count = 0;
  for (RyQMapTile *child : myChildren)
    count += child->restorePoints(points);
  return count;
}

void RyQMapTileComposite::restoreAllPoints()
{
  for (RyQMapTile *child : myChildren)
    child->restoreAllPoints();
  myHasRemovedPoints = false;
}

void RyQMapTileComposite::reset()
{
  for (RyQMapTile *child : myChildren)
    child->reset();
  myBoundingRect = myGridRect;
}
