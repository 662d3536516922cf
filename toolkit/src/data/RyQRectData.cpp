/*
 * Keeps a rectangle as four local corners with a rotation and a translation, and derives from them
 * myMatrix and the map corners in myPoints. An edit changes the local state, rebuildMatrix()
 * follows where rotation or translation changed, and updateGlobalPoints() maps the corners and
 * posts the change. Map points from callers go the other way, through the inverse matrix in
 * toLocal(). Corners 0 and 2 are diagonal and define the area; 1 and 3 borrow one coordinate from
 * each. Turns are announced separately, by a posted event that customEvent() turns into
 * rotationChanged().
 */
#include "RyQRectData.h"

#include <QCoreApplication>
#include <algorithm>
#include <cmath>

#include "RyQEmitSignalEvent.h"
#include "RyQGlobal.h"

namespace {

constexpr double PI = 3.14159265358979323846;

/// Brings an angle into 0 to below 360 degrees.
double normalizedAngle(double angle)
{
  // fmod keeps the sign of its input: 450 gives 90, while -90 stays -90 and needs the added turn
  // to become 270. A tiny negative such as -1e-17 rounds to exactly 360 when the turn is added,
  // which the second test brings back to 0.
  double result = std::fmod(angle, 360.0);
  if (result < 0.0)
    result += 360.0;
  if (result >= 360.0)
    result -= 360.0;
  return result;
}

/// A difference cut toward zero, held in int range.
int truncateDelta(double value)
{
  // Only NaN differs from itself. It and the two bounds are dealt with before the cast, because
  // casting a double that does not fit an int is undefined. In range, -3.7 becomes -3.
  if (!(value == value))
    return 0;
  if (value >= 2147483647.0)
    return 2147483647;
  if (value <= -2147483648.0)
    return -2147483647 - 1;
  return static_cast<int>(value);
}

// The right and bottom edges belong to the box, hence the 1: edges 0 and 9 have their centre at
// 5.0.
QPointF boxCenter(const RyQRect &box)
{
  return QPointF(box.left() + (box.right() - box.left() + 1) * 0.5,
                 box.top() + (box.bottom() - box.top() + 1) * 0.5);
}

} // namespace

// The local corners get their full count here, and other methods index them without checking the
// size.
RyQRectData::RyQRectData(int robotId, bool nameRequired)
  : RyQCoordDataSubject(CORNER_COUNT, robotId, nameRequired, nullptr),
    myLocalPoints(CORNER_COUNT, QPoint(0, 0)),
    myTranslation{0.0, 0.0},
    myRotation(0.0)
{
}

QPoint RyQRectData::getCorner(int index)
{
  lock("RyQRectData::getCorner()");
  QPoint result(0, 0);
  // The size is tested as well as the index, since myPoints may hold fewer points than a rectangle
  // has. Either failure gives (0, 0).
  if (RYQ_ASSERT((index >= 0) && (index < CORNER_COUNT)) &&
      index < static_cast<int>(myPoints.size()))
    result = myPoints[static_cast<std::size_t>(index)];
  unlock("RyQRectData::getCorner()");
  return result;
}

QPoint RyQRectData::getCenter()
{
  lock("RyQRectData::getCenter()");
  QPolygon local;
  RyQ::toPointArray(&local, myLocalPoints);
  const QRect box = local.boundingRect();
  // Adding in 64 bits keeps two large coordinates from overflowing an int. The division is still a
  // whole-number one, so edges 0 and 9 give 4 before the centre is mapped.
  const double center[2] = {
      static_cast<double>((static_cast<qint64>(box.left()) + box.right()) / 2),
      static_cast<double>((static_cast<qint64>(box.top()) + box.bottom()) / 2)};
  const QPoint result = truncatePoint(myMatrix.map(center));
  unlock("RyQRectData::getCenter()");
  return result;
}

QPoint RyQRectData::getFirstCorner() { return getCorner(0); }

QPoint RyQRectData::getOppositeCorner() { return getCorner(2); }

RyQWMatrix RyQRectData::getMatrix()
{
  lock("RyQRectData::getMatrix()");
  const RyQWMatrix result = myMatrix;
  unlock("RyQRectData::getMatrix()");
  return result;
}

RyQRect RyQRectData::getLocalRect()
{
  lock("RyQRectData::getLocalRect()");
  RyQRect result(myLocalPoints[0].x(), myLocalPoints[0].y(), myLocalPoints[2].x(),
                 myLocalPoints[2].y());
  unlock("RyQRectData::getLocalRect()");
  // This works on the local copy, so the lock is no longer needed and the stored corners keep the
  // direction they run in.
  result.normalize();
  return result;
}

double RyQRectData::getRotation()
{
  lock("RyQRectData::getRotation()");
  const double result = myRotation;
  unlock("RyQRectData::getRotation()");
  return result;
}

void RyQRectData::setGlobalCorners(const QPoint &p1, const QPoint &p2)
{
  lock("RyQRectData::setGlobalCorners()");
  // A rotation stored as 450 or -90 is a quarter turn all the same.
  normalizeRotation();
  // start and step choose which local corners p1 and p2 become, so that with p1 the smaller on
  // both axes corner 0 still gets the smaller local coordinates. At 90 degrees without
  // translation, p1 (0, 0) and p2 (10, 20) become local (0, 0) and (20, -10). They go to corners 3
  // and 1, which leaves corner 0 at (0, -10) and corner 2 at (20, 0).
  int start = 0;
  int step = 1;
  if (myRotation == 0.0)
  {
    start = 0;
    step = 1;
  }
  else if (myRotation == 90.0)
  {
    start = 3;
    step = 3;
  }
  else if (myRotation == 180.0)
  {
    start = 2;
    step = 1;
  }
  else if (myRotation == 270.0)
  {
    start = 1;
    step = 3;
  }
  else
  {
    // At another angle, such as 45, the corners stay as they were and nothing is posted.
    RYQ_ASSERT(((int) myRotation % 90) == 0);
    unlock("RyQRectData::setGlobalCorners()");
    return;
  }
  const QPoint q1 = toLocal(p1);
  const QPoint q2 = toLocal(p2);
  myLocalPoints[static_cast<std::size_t>(start % 4)] = QPoint(q1.x(), q1.y());
  myLocalPoints[static_cast<std::size_t>((start + step) % 4)] = QPoint(q2.x(), q1.y());
  myLocalPoints[static_cast<std::size_t>((start + 2) % 4)] = QPoint(q2.x(), q2.y());
  myLocalPoints[static_cast<std::size_t>((start + step + 2) % 4)] = QPoint(q1.x(), q2.y());
  unlock("RyQRectData::setGlobalCorners()");
  updateGlobalPoints();
}

// The corner can be taken up to the opposite one but not past it, whereas placeCorner() lets it
// cross.
void RyQRectData::setCorner(int index, const QPoint &point)
{
  moveCorner(index, point, true);
}

void RyQRectData::placeCorner(int index, const QPoint &point)
{
  moveCorner(index, point, false);
}

void RyQRectData::moveCorner(int index, const QPoint &point, bool isHeldAtOpposite)
{
  if (!RYQ_ASSERT((index >= 0) && (index < CORNER_COUNT)))
    return;
  lock("RyQRectData::setCorner()");
  // Carried into a turned frame and back, the corner's own place would
  // move by the cut; where the corner is, the rectangle stays as it is,
  // its rotation too.
  if (myPoints.size() == static_cast<std::size_t>(CORNER_COUNT) &&
      myPoints[static_cast<std::size_t>(index)] == point)
  {
    unlock("RyQRectData::setCorner()");
    return;
  }
  // This comes before toLocal() because it may rebuild the matrix that toLocal() inverts.
  normalizeRotation();
  const QPoint q = toLocal(point);
  // Corners 0 and 3 take their x from corner 0, 1 and 2 from corner 2;
  // corners 0 and 1 their y from corner 0, 2 and 3 from corner 2.  The
  // other one of each pair is the opposite corner's, which stays.
  QPoint c0 = myLocalPoints[0];
  QPoint c2 = myLocalPoints[2];
  const bool isXOfCorner0 = index == 0 || index == 3;
  const bool isYOfCorner0 = index == 0 || index == 1;
  // These are references into c0 and c2, so writing x and y below edits the corners themselves.
  // For corner 1 they are the x of c2 and the y of c0.
  int &x = isXOfCorner0 ? c0.rx() : c2.rx();
  int &y = isYOfCorner0 ? c0.ry() : c2.ry();
  const int oppositeX = isXOfCorner0 ? c2.x() : c0.x();
  const int oppositeY = isYOfCorner0 ? c2.y() : c0.y();
  if (isHeldAtOpposite)
  {
    // The corner keeps its side of the opposite one, whichever way the
    // corners run.  Level with it (an area of no width or height, or one
    // whose corner was taken to the opposite one), it has no side yet and
    // goes with the point on either: the area grows where it is dragged.
    auto held = [](int moved, int was, int opposite) {
      if (was == opposite)
        return moved;
      // With the corner at 10 and the opposite one at 50, a point at 20 is taken as it is and one
      // at 70 is held at 50.
      return was < opposite ? std::min(moved, opposite) : std::max(moved, opposite);
    };
    x = held(q.x(), x, oppositeX);
    y = held(q.y(), y, oppositeY);
  }
  else
  {
    x = q.x();
    y = q.y();
  }
  // Corners 1 and 3 are derived anew from the two diagonal ones, which keeps the four a rectangle.
  setLocalCornersFrom(c0, c2);
  unlock("RyQRectData::setCorner()");
  updateGlobalPoints();
}

// Turns the rectangle about its own centre, although the matrix turns about the local origin: the
// centre is taken before and after, and the difference is put into the translation. A centre at
// (10, 5) turned by 90 lands at (-5, 10) and is moved back by (15, -5). The shift is cut to whole
// units. A delta of 0, 360 or no finite value changes nothing.
void RyQRectData::rotate(double delta)
{
  if (delta == 0.0 || delta == 360.0 || !std::isfinite(delta))
    return;
  lock("RyQRectData::rotate()");
  const QPointF before = boxCenter(globalBox());
  myRotation = normalizedAngle(myRotation + delta);
  rebuildMatrix();
  const QPointF after = boxCenter(globalBox());
  // translate() locks again, maps the corners and posts the data change, so only the rotation
  // event is left to post.
  translate(truncateDelta(before.x() - after.x()), truncateDelta(before.y() - after.y()));
  unlock("RyQRectData::rotate()");
  postRotationChanged();
}

void RyQRectData::setRotation(double angle)
{
  const double current = getRotation();
  if (angle == current)
    return;
  if (angle > current)
    rotate(angle - current);
  else
    rotate(360.0 - (current - angle));
}

// Starts afresh with no translation, so p1 and p2 lie in the frame turned about the map origin.
// myPoints is filled here directly and no change is posted, unlike in setGeometry().
void RyQRectData::setRect(const QPoint &p1, const QPoint &p2, double rotation)
{
  lock("RyQRectData::setRect()");
  setLocalCornersFrom(p1, p2);
  myRotation = rotation;
  myTranslation[0] = 0.0;
  myTranslation[1] = 0.0;
  printPoints("RyQRectData::setRect() before (LOCAL):", myLocalPoints);
  rebuildMatrix();
  myMatrix.map(&myPoints, myLocalPoints);
  printPoints("RyQRectData::setRect() after (GLOBAL):", myPoints);
  unlock("RyQRectData::setRect()");
}

// Moves the translation into the local corners while the map corners stay put. With no rotation
// and a translation of (100, 50), local corner (0, 0) becomes (100, 50). The matrix must be
// rebuilt before it is inverted, or the old translation would be taken off again.
void RyQRectData::normalizeLocalCoords()
{
  lock("RyQRectData::normalizeLocalCoords()");
  printPoints("RyQRectData::normalizeLocalCoords() before (GLOBAL)", myPoints);
  printPoints("RyQRectData::normalizeLocalCoords() before (LOCAL)", myLocalPoints);
  myTranslation[0] = 0.0;
  myTranslation[1] = 0.0;
  rebuildMatrix();
  // Corners copied from a subject of another kind are not a rectangle.
  if (myPoints.size() == static_cast<std::size_t>(CORNER_COUNT))
  {
    const RyQWMatrix inverse(myMatrix.inverted());
    inverse.map(&myLocalPoints, myPoints);
  }
  printPoints("RyQRectData::normalizeLocalCoords() after (GLOBAL)", myPoints);
  printPoints("RyQRectData::normalizeLocalCoords() after (LOCAL)", myLocalPoints);
  unlock("RyQRectData::normalizeLocalCoords()");
}

void RyQRectData::postRotationChanged()
{
  QCoreApplication::postEvent(this, new RyQEmitSignalEvent(ROTATION_CHANGED_SIGNAL_ID));
}

void RyQRectData::updateGlobalPoints()
{
  lock("RyQRectData::updateGlobalPoints()");
  myMatrix.map(&myPoints, myLocalPoints);
  unlock("RyQRectData::updateGlobalPoints()");
  postDataChanged();
}

// The comparison is exact and on the stored numbers, so rotations of 90 and 450 count as different
// although they turn alike.
bool RyQRectData::Geometry::operator==(const Geometry &other) const
{
  return localCorners == other.localCorners && translationX == other.translationX &&
         translationY == other.translationY && rotation == other.rotation;
}

// Takes all the state the matrix and map corners are derived from, so that setGeometry() can
// restore the rectangle from it.
RyQRectData::Geometry RyQRectData::getGeometry()
{
  lock("RyQRectData::getGeometry()");
  Geometry result;
  for (std::size_t i = 0; i < result.localCorners.size(); ++i)
    result.localCorners[i] = myLocalPoints[i];
  result.translationX = myTranslation[0];
  result.translationY = myTranslation[1];
  result.rotation = myRotation;
  unlock("RyQRectData::getGeometry()");
  return result;
}

RyQRectData::Geometry RyQRectData::rectGeometry(const QPoint &p1, const QPoint &p2,
                                               double rotation)
{
  Geometry geometry;
  // The corners run round the area: (0, 0) and (10, 5) give (0, 0), (10, 0), (10, 5), (0, 5).
  geometry.localCorners = {p1, QPoint(p2.x(), p1.y()), p2, QPoint(p1.x(), p2.y())};
  geometry.rotation = rotation;
  return geometry;
}

void RyQRectData::setGeometry(const Geometry &geometry)
{
  lock("RyQRectData::setGeometry()");
  // This has to be read before myRotation is overwritten below, as it decides whether the rotation
  // is announced.
  const bool isTurned = geometry.rotation != myRotation;
  for (std::size_t i = 0; i < geometry.localCorners.size(); ++i)
    myLocalPoints[i] = geometry.localCorners[i];
  myTranslation[0] = geometry.translationX;
  myTranslation[1] = geometry.translationY;
  myRotation = geometry.rotation;
  rebuildMatrix();
  unlock("RyQRectData::setGeometry()");
  updateGlobalPoints();
  if (isTurned)
    postRotationChanged();
}

RyQRect RyQRectData::getOriginFrameRect()
{
  lock("RyQRectData::getOriginFrameRect()");
  // A local point p lies at R p + t on the map, R turning by the rotation;
  // in the frame turned about the origin that is p + R^-1 t.  The matrix
  // holds R exactly for quarter turns, so those stay exact here too.
  const double c = myMatrix.m11();
  const double s = myMatrix.m12();
  const double tx = myMatrix.dx();
  const double ty = myMatrix.dy();
  // Adding a half and taking the floor rounds to the nearest whole unit, with halves going up: 2.5
  // to 3, -2.5 to -2. At 90 degrees a translation of (30, 40) gives a shift of (40, -30).
  const double shiftX = std::floor(c * tx + s * ty + 0.5);
  const double shiftY = std::floor(-s * tx + c * ty + 0.5);
  RyQRect result(myLocalPoints[0].x() + shiftX, myLocalPoints[0].y() + shiftY,
                 myLocalPoints[2].x() + shiftX, myLocalPoints[2].y() + shiftY);
  unlock("RyQRectData::getOriginFrameRect()");
  result.normalize();
  return result;
}

void RyQRectData::printPoints() {}

void RyQRectData::printPoints(const char *, const std::vector<QPoint> &) {}

void RyQRectData::setLocalCorners(const QPoint &p1, const QPoint &p2)
{
  setLocalCornersFrom(p1, p2);
}

void RyQRectData::translate(int dx, int dy)
{
  lock("RyQRectData::translate()");
  // The shift is added to the translation, and the map corners are then worked out again from the
  // local ones, so cuts in mapping do not add up over many moves.
  myTranslation[0] = dx + myMatrix.dx();
  myTranslation[1] = dy + myMatrix.dy();
  rebuildMatrix();
  unlock("RyQRectData::translate()");
  updateGlobalPoints();
}

// Emits dataChanged() at once instead of posting it, so directly connected slots have run when
// this returns.
void RyQRectData::translateNow(int dx, int dy)
{
  myTranslation[0] = dx + myMatrix.dx();
  myTranslation[1] = dy + myMatrix.dy();
  rebuildMatrix();
  myMatrix.map(&myPoints, myLocalPoints);
  emit dataChanged();
}

void RyQRectData::transform(const RyQWMatrix &matrix, bool notify)
{
  lock("RyQRectData::transform()");
  // The local corners are left alone; the matrix acts on the rectangle through its rotation and
  // translation.
  myRotation = mapAngle(myRotation, matrix);
  // The frame's origin moves as any point does, so the rectangle lands
  // where its corners would, whatever its translation was.
  const QPointF origin = matrix.map(myTranslation);
  myTranslation[0] = origin.x();
  myTranslation[1] = origin.y();
  rebuildMatrix();
  updateGlobalPoints();
  unlock("RyQRectData::transform()");
  if (notify)
    postDataChanged();
}

RyQCoordDataSubject *RyQRectData::clone()
{
  RyQRectData *copy = new RyQRectData(RyQ::NULL_ROBOT_ID, false);
  copy->recursiveBlockSignals(true);
  copyDataTo(copy);
  copy->recursiveBlockSignals(false);
  return copy;
}

void RyQRectData::copyDataTo(RyQCoordDataSubject *target)
{
  RyQRectData *targetRect = dynamic_cast<RyQRectData *>(target);
  // The check comes before the base class's copy, so a target of another kind is left untouched.
  if (!RYQ_ASSERT(targetRect != NULL))
    return;
  RyQCoordDataSubject::copyDataTo(target);
  lock("RyQRectData::copyDataTo()");
  targetRect->myLocalPoints = myLocalPoints;
  targetRect->myTranslation[0] = myTranslation[0];
  targetRect->myTranslation[1] = myTranslation[1];
  targetRect->myRotation = myRotation;
  targetRect->myMatrix = myMatrix;
  unlock("RyQRectData::copyDataTo()");
}

void RyQRectData::customEvent(QEvent *event)
{
  if (!RYQ_ASSERT(event != NULL))
    return;
  RyQEmitSignalEvent *signalEvent = RyQEmitSignalEvent::fromEvent(event);
  if (signalEvent != nullptr && signalEvent->getSignalId() == ROTATION_CHANGED_SIGNAL_ID)
  {
    // The angle is read on delivery, not when the event was posted, so after several quick turns
    // listeners get the latest one.
    emit rotationChanged(getRotation());
    return;
  }
  RyQCoordDataSubject::customEvent(event);
}

void RyQRectData::rebuildMatrix()
{
  // Quarter turns are exact: cos 90 computed as 6e-17 would carry a
  // dragged corner to 19.999... and cut it to 19.
  const double turn = normalizedAngle(myRotation);
  double c = 0.0;
  double s = 0.0;
  if (turn == 0.0)
  {
    c = 1.0;
  }
  else if (turn == 90.0)
  {
    s = 1.0;
  }
  else if (turn == 180.0)
  {
    c = -1.0;
  }
  else if (turn == 270.0)
  {
    s = -1.0;
  }
  else
  {
    const double radians = myRotation * PI / 180.0;
    c = std::cos(radians);
    s = std::sin(radians);
  }
  // A local point goes to (c x - s y, s x + c y) plus the translation, so a turn of 90 takes (20,
  // 0) to (0, 20).
  myMatrix.setMatrix(c, s, -s, c, myTranslation[0], myTranslation[1]);
}

void RyQRectData::normalizeRotation()
{
  if (!std::isfinite(myRotation))
    myRotation = 0.0;
  const double normalized = normalizedAngle(myRotation);
  if (normalized != myRotation)
  {
    // The matrix is rebuilt along with the stored angle, so that -90 stored as 270 uses the exact
    // quarter turn.
    myRotation = normalized;
    rebuildMatrix();
  }
}

// Gives the upright box around the turned rectangle. It takes no lock itself; rotate() calls it
// with the lock held.
RyQRect RyQRectData::globalBox()
{
  QPolygon local;
  RyQ::toPointArray(&local, myLocalPoints);
  const QRect box = local.boundingRect();
  return myMatrix.mapRect(RyQRect(box.left(), box.top(), box.right(), box.bottom()));
}

QPoint RyQRectData::toLocal(const QPoint &point)
{
  const RyQWMatrix inverse(myMatrix.inverted());
  const double global[2] = {static_cast<double>(point.x()), static_cast<double>(point.y())};
  return truncatePoint(inverse.map(global));
}

void RyQRectData::setLocalCornersFrom(const QPoint &c0, const QPoint &c2)
{
  // Only the corner order of rectGeometry() is used; its rotation of 0 is dropped and myRotation
  // stays.
  const Geometry geometry = rectGeometry(c0, c2, 0.0);
  std::copy(geometry.localCorners.begin(), geometry.localCorners.end(), myLocalPoints.begin());
}
