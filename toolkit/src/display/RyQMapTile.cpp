#include "RyQMapTile.h"

#include <QPainter>
#include <QSet>
#include <QtDebug>
#include <algorithm>

#include "RyQGlobal.h"

QColor RyQMapTile::ourPointColor(Qt::black);
bool RyQMapTile::ourIsStatsOn = false;
int RyQMapTile::ourStatsCount = 0;
int RyQMapTile::ourStatsRectCount = 0;
int RyQMapTile::ourStatsPointsCount = 0;
int RyQMapTile::ourTileCount = 0;

namespace {

qint64 pointKey(const QPoint &p)
{
  return (static_cast<qint64>(p.x()) << 32) ^ static_cast<quint32>(p.y());
}

} // namespace

RyQMapTile::RyQMapTile(const RyQRect &gridRect, int resolution, int layer, const QString &name)
  : RyQMapItem(nullptr, layer),
    myName(name),
    myNameBytes(name.toLatin1()),
    myGridRect(gridRect),
    mySmallestSide(0),
    myResolution(resolution),
    myIsRestart(false)
{
  ++ourTileCount;
  RYQ_ASSERT(myResolution >= -1);
  if (myResolution < 0)
    myResolution = 0;
  myBoundingRect = gridRect;
}

RyQMapTile::~RyQMapTile()
{
  --ourTileCount;
}

void RyQMapTile::draw(RyQMapView *view, const RyQRect &rect, QPainter *painter, int level)
{
  if (myIsRestart)
    return;
  drawPoints(view, rect, painter, level, false);
}

const RyQRect &RyQMapTile::computeBoundingRect()
{
  if (myPoints.isEmpty())
    return myBoundingRect;
  int left = myPoints.at(0).x();
  int right = left;
  int top = myPoints.at(0).y();
  int bottom = top;
  for (const QPoint &p : std::as_const(myPoints)) {
    if (p.x() < left)
      left = p.x();
    else if (p.x() > right)
      right = p.x();
    if (p.y() < top)
      top = p.y();
    else if (p.y() > bottom)
      bottom = p.y();
  }
  myBoundingRect.setRect(left, top, right, bottom);
  return myBoundingRect;
}

void RyQMapTile::finish()
{
  computeBoundingRect();
  computeSmallestSide();
  myPoints.squeeze();
}

int RyQMapTile::pointCount()
{
  return static_cast<int>(myPoints.size());
}

bool RyQMapTile::addPoint(const QPoint &point, bool updateBounds)
{
  if (myIsRestart) {
    myIsRestart = false;
    myPoints.clear();
  }
  myPoints.append(point);
  if (!updateBounds)
    return true;
  if (myPoints.size() < 3) {
    computeBoundingRect();
  } else {
    if (point.x() < myBoundingRect.left())
      myBoundingRect.setLeft(point.x());
    else if (point.x() > myBoundingRect.right())
      myBoundingRect.setRight(point.x());
    if (point.y() < myBoundingRect.top())
      myBoundingRect.setTop(point.y());
    else if (point.y() > myBoundingRect.bottom())
      myBoundingRect.setBottom(point.y());
  }
  computeSmallestSide();
  return true;
}

const RyQRect &RyQMapTile::gridRect() const
{
  return myGridRect;
}

const QPolygon &RyQMapTile::points()
{
  return myPoints;
}

QPolygon RyQMapTile::removedPoints()
{
  return myRemovedPoints;
}

QPolygon RyQMapTile::pointsIn(const RyQRect &rect, bool keptOnly)
{
  QPolygon result;
  if (!rect.intersects(myBoundingRect))
    return result;
  for (const QPoint &p : std::as_const(myPoints))
    if (rect.contains(p.x(), p.y()))
      result.append(p);
  if (!keptOnly)
    for (const QPoint &p : std::as_const(myRemovedPoints))
      if (rect.contains(p.x(), p.y()))
        result.append(p);
  return result;
}

int RyQMapTile::removePoints(const QPolygon &points)
{
  return movePoints(points, myPoints, myRemovedPoints);
}

void RyQMapTile::removeAllPoints()
{
  myRemovedPoints += myPoints;
  myPoints.clear();
}

void RyQMapTile::clearRemoved()
{
  myRemovedPoints.clear();
  computeBoundingRect();
}

int RyQMapTile::restorePoints(const QPolygon &points)
{
  return movePoints(points, myRemovedPoints, myPoints);
}

void RyQMapTile::restoreAllPoints()
{
  myPoints += myRemovedPoints;
  myRemovedPoints.clear();
}

void RyQMapTile::reset()
{
  myIsRestart = true;
  myBoundingRect = RyQRect();
}

bool RyQMapTile::canSubdivide()
{
  return myBoundingRect.right() - myBoundingRect.left() + 1 > 2 &&
         myBoundingRect.bottom() - myBoundingRect.top() + 1 > 2;
}

void RyQMapTile::drawPoints(RyQMapView *view, const RyQRect &, QPainter *painter, int level,
                            bool skipTiny)
{
  if (ourIsStatsOn)
    ++ourStatsCount;
  const int count = static_cast<int>(myPoints.size());
  const int half = myResolution / 2;
  switch (level) {
  case 0:
  case 1:
    painter->drawPoints(myPoints);
    if (myResolution >= 10) {
      const QPoint shifts[] = {QPoint(half, 0), QPoint(0, half), QPoint(half, half)};
      for (const QPoint &shift : shifts) {
        painter->translate(shift);
        painter->drawPoints(myPoints);
        painter->translate(-shift);
      }
    }
    break;
  case 2:
    painter->drawPoints(myPoints);
    if (myResolution >= 10) {
      painter->translate(half, half);
      painter->drawPoints(myPoints);
      painter->translate(-half, -half);
    }
    break;
  case 3:
    if (count > 3 && toScreenLength(view, mySmallestSide) <= 1.0)
      fillBounds(painter);
    else
      painter->drawPoints(myPoints);
    break;
  case 4: {
    const double size = toScreenLength(view, mySmallestSide);
    if (skipTiny && size < 0.05)
      break;
    if (count > 3 && size <= 2.0)
      fillBounds(painter);
    else if (count > 5)
      painter->drawPoints(myPoints);
    break;
  }
  default:
    break;
  }
}

int RyQMapTile::movePoints(const QPolygon &selection, QPolygon &from, QPolygon &to)
{
  if (from.isEmpty())
    return 0;
  QSet<qint64> present;
  present.reserve(from.size());
  for (const QPoint &p : std::as_const(from))
    present.insert(pointKey(p));
  QSet<qint64> taken;
  int moved = 0;
  for (const QPoint &p : selection) {
    if (!myBoundingRect.contains(p.x(), p.y()) || !present.contains(pointKey(p)))
      continue;
    to.append(p);
    taken.insert(pointKey(p));
    ++moved;
  }
  if (moved == 0)
    return 0;
  if (moved < from.size()) {
    QPolygon kept;
    kept.reserve(from.size() - moved);
    for (const QPoint &p : std::as_const(from))
      if (!taken.contains(pointKey(p)))
        kept.append(p);
    from = kept;
  } else {
    from.clear();
  }
  return moved;
}

QColor RyQMapTile::pointColor()
{
  return ourPointColor;
}

void RyQMapTile::setPointColor(const QColor &color)
{
  ourPointColor = color;
}

void RyQMapTile::startStats()
{
  ourStatsCount = 0;
  ourStatsRectCount = 0;
  ourStatsPointsCount = 0;
}

void RyQMapTile::endStats()
{
  if (ourIsStatsOn && ourStatsCount > 500)
    qDebug("RyQMapTile::endStats(): total: %i, rect: %f%%, points: %f%%", ourStatsCount,
           100.0 * ourStatsRectCount / ourStatsCount, 100.0 * ourStatsPointsCount / ourStatsCount);
  ourIsStatsOn = false;
}

int RyQMapTile::tileCount()
{
  return ourTileCount;
}

void RyQMapTile::printTileCount()
{
  qDebug("RyQMapTile current object count = %i", ourTileCount);
}

void RyQMapTile::computeSmallestSide()
{
  mySmallestSide = std::min(myBoundingRect.right() - myBoundingRect.left() + 1,
                            myBoundingRect.bottom() - myBoundingRect.top() + 1);
}

void RyQMapTile::fillBounds(QPainter *painter)
{
  if (ourIsStatsOn)
    ++ourStatsRectCount;
  painter->drawRect(myBoundingRect.toQRect());
}
