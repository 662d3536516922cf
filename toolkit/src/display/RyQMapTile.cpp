/*
 * Keeps the scan points of one map square in a kept and a removed list, and draws the kept ones at
 * a given level of detail. After points are added without bounds updating, finish() refreshes the
 * box and smallest side, by which drawing chooses between points and a filled box. Between
 * beginFrame() and endFrame(), drawing collects device pixels in a mask shared by all tiles, and
 * endFrame() paints them together. Outside a frame, or with another painter, drawing goes straight
 * to the painter.
 */
#include "RyQMapTile.h"

#include <QPainter>
#include <QHash>
#include <QtDebug>
#include <algorithm>
#include <cmath>
#include <vector>

#include "RyQGlobal.h"

QColor RyQMapTile::ourPointColor(Qt::black);
bool RyQMapTile::ourIsStatsOn = false;
int RyQMapTile::ourStatsCount = 0;
int RyQMapTile::ourStatsRectCount = 0;
int RyQMapTile::ourStatsPointsCount = 0;
int RyQMapTile::ourTileCount = 0;

namespace {

/// The frame a map paints its scan points in: a mask of the device's
/// pixels already set, so that a point that lands on a set pixel is not
/// drawn again.  Only in use between beginFrame and endFrame.
struct PointFrame
{
  bool myIsActive = false;
  // Compared by address, so that drawing with a different painter during the frame bypasses the
  // mask.
  const QPainter *myPainter = nullptr;
  /// The painter's map-to-device transform, taken once per frame: tiles
  /// do not change it while they draw in the frame.
  QTransform myTransform;
  int myWidth = 0;
  int myHeight = 0;
  // One bit per device pixel, row after row, 64 pixels to a word.
  std::vector<quint64> myMask;
  // The pixels set so far, once each, in device coordinates.
  std::vector<QPoint> myOut;
};

PointFrame &pointFrame()
{
  // One frame for the whole program, so frames cannot nest or run on two threads. The vectors keep
  // their capacity from one frame to the next.
  static PointFrame frame;
  return frame;
}

// Packs x into the high and y into the low 32 bits, so that two points share a key exactly when
// they are equal. The cast of y to unsigned keeps a negative y from spreading its sign over x: (1,
// -1) gives 0x00000001FFFFFFFF.
qint64 pointKey(const QPoint &p)
{
  // Shifted as unsigned: a negative x shifted as a signed value is undefined.
  return static_cast<qint64>((static_cast<quint64>(static_cast<quint32>(p.x())) << 32) |
                             static_cast<quint32>(p.y()));
}

} // namespace

RyQMapTile::RyQMapTile(const RyQRect &gridRect, int resolution, int layer, const QString &name)
  : RyQMapItem(nullptr, layer),
    myName(name),
    myGridRect(gridRect),
    mySmallestSide(0),
    myResolution(resolution),
    myIsRestart(false)
{
  ++ourTileCount;
  // A resolution of -1 is accepted and stored as 0, which drawPointRange() treats like any value
  // below 10.
  RYQ_ASSERT(myResolution >= -1);
  if (myResolution < 0)
    myResolution = 0;
  // The grid square stands in as the box until points are measured.
  myBoundingRect = gridRect;
}

RyQMapTile::~RyQMapTile()
{
  --ourTileCount;
}

void RyQMapTile::draw(RyQMapView *view, const RyQRect &rect, QPainter *painter, int level)
{
  // After reset() the old points are still held but no longer shown; the next addPoint() drops
  // them.
  if (myIsRestart)
    return;
  drawPoints(view, rect, painter, level, false);
}

const RyQRect &RyQMapTile::computeBoundingRect()
{
  // With no points the former box stays, so an emptied tile keeps its place.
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

// Call this after a run of addPoint() calls that skipped the bounds; it also gives back the list's
// spare capacity.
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

void RyQMapTile::reservePoints(qsizetype count)
{
  // During a restart the size still counts the old points, which the next addPoint() clears, so
  // nothing is reserved.
  if (count > 0 && !myIsRestart)
    myPoints.reserve(myPoints.size() + count);
}

bool RyQMapTile::addPoint(const QPoint &point, bool updateBounds)
{
  // The first point after reset() replaces the old kept points; the removed list is left as it is.
  if (myIsRestart) {
    myIsRestart = false;
    myPoints.clear();
  }
  myPoints.append(point);
  if (!updateBounds)
    return true;
  // The box may still be the grid square or the null one from reset(), which would distort a mere
  // extension, so the first two points measure it afresh. From the third on it is only widened by
  // the new point, which relies on it holding the earlier ones.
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
  // Removing points does not shrink the box, so this early exit holds for the removed points too.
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

// Returns how many points moved. Selected points that the tile does not keep are ignored.
int RyQMapTile::removePoints(const QPolygon &points)
{
  return movePoints(points, myPoints, myRemovedPoints);
}

void RyQMapTile::removeAllPoints()
{
  // The box is left alone: restorePoints() tests its selection against it.
  myRemovedPoints += myPoints;
  myPoints.clear();
}

void RyQMapTile::clearRemoved()
{
  myRemovedPoints.clear();
  // The removed points can no longer come back, so the box may now shrink to the kept ones.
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
  // The points are not freed here: the flag hides them until addPoint() starts the new set.
  myIsRestart = true;
  myBoundingRect = RyQRect();
}

bool RyQMapTile::canSubdivide()
{
  // Both sides must cover at least 3 units, borders included: 10 to 12 passes, 10 to 11 does not.
  return myBoundingRect.right() - myBoundingRect.left() + 1 > 2 &&
         myBoundingRect.bottom() - myBoundingRect.top() + 1 > 2;
}

void RyQMapTile::drawPoints(RyQMapView *view, const RyQRect &, QPainter *painter, int level,
                            bool skipTiny)
{
  // A tile's bounds need not hold points added without bounds updating.
  drawPointRange(painter, level, skipTiny, myPoints.constData(),
                 static_cast<int>(myPoints.size()), myResolution,
                 toScreenLength(view, mySmallestSide), myBoundingRect.toQRect(), false);
}

void RyQMapTile::drawPointRange(QPainter *painter, int level, bool skipTiny, const QPoint *points,
                                int count, int resolution, double screenSide, const QRect &bounds,
                                bool isBoundsHoldingPoints)
{
  // Without this promise plotPoints() gets no box and maps every point instead of stopping early.
  const QRect *box = isBoundsHoldingPoints ? &bounds : nullptr;
  if (ourIsStatsOn)
    ++ourStatsCount;
  // Coarse data is thickened by shifted copies. With resolution 10 the shift is 5, so levels 0 and
  // 1 draw a point at (0, 0), (5, 0), (0, 5) and (5, 5) from its place, and level 2 draws just the
  // first and last of these.
  const int half = resolution / 2;
  switch (level) {
  case 0:
  case 1:
    plotPoints(painter, points, count, box, 0, 0);
    if (resolution >= 10) {
      plotPoints(painter, points, count, box, half, 0);
      plotPoints(painter, points, count, box, 0, half);
      plotPoints(painter, points, count, box, half, half);
    }
    break;
  case 2:
    plotPoints(painter, points, count, box, 0, 0);
    if (resolution >= 10)
      plotPoints(painter, points, count, box, half, half);
    break;
  case 3:
    // More than three points squeezed into one screen pixel look the same as their box, which
    // costs a single call.
    if (count > 3 && screenSide <= 1.0)
      fillRect(painter, bounds);
    else
      plotPoints(painter, points, count, box, 0, 0);
    break;
  case 4:
    if (skipTiny && screenSide < 0.05)
      break;
    // Sparse tiles vanish at this level: four points in a box 1.5 pixels wide give a rectangle,
    // the same four in a box 3 pixels wide give nothing, and from six points on they are plotted.
    if (count > 3 && screenSide <= 2.0)
      fillRect(painter, bounds);
    else if (count > 5)
      plotPoints(painter, points, count, box, 0, 0);
    break;
  default:
    break;
  }
}

// Opens the shared frame if points can be mapped to whole pixels here. Shear, perspective and
// antialiasing rule that out; the frame then stays inactive and drawing falls back to the painter.
// Pair it with endFrame(), which empties the collected pixels.
void RyQMapTile::beginFrame(QPainter *painter)
{
  PointFrame &frame = pointFrame();
  frame.myIsActive = false;
  if (painter == nullptr || painter->device() == nullptr)
    return;
  QPaintDevice *device = painter->device();
  if (painter->combinedTransform().type() > QTransform::TxRotate ||
      painter->testRenderHint(QPainter::Antialiasing))
    return;
  frame.myPainter = painter;
  frame.myTransform = painter->combinedTransform();
  frame.myWidth = device->width();
  frame.myHeight = device->height();
  if (frame.myWidth <= 0 || frame.myHeight <= 0)
    return;
  // Rounded up to whole words: 100 pixels need (100 + 63) / 64 = 2. The size is widened first, so
  // that the product does not overflow an int.
  const size_t words = (static_cast<size_t>(frame.myWidth) * frame.myHeight + 63) / 64;
  frame.myMask.assign(words, 0);
  frame.myIsActive = true;
}

void RyQMapTile::endFrame(QPainter *painter)
{
  PointFrame &frame = pointFrame();
  if (frame.myIsActive && painter != nullptr && !frame.myOut.empty()) {
    // The pixels are already in device coordinates, so the map transform must be off while they
    // are drawn and back afterwards. They all take the pen in force now, not the one set when they
    // were collected.
    painter->save();
    painter->resetTransform();
    painter->drawPoints(frame.myOut.data(), static_cast<int>(frame.myOut.size()));
    painter->restore();
  }
  // Emptied even when nothing was painted, so that no pixel leaks into the next frame.
  frame.myOut.clear();
  frame.myIsActive = false;
  frame.myPainter = nullptr;
}

bool RyQMapTile::isFastFrame(QPainter *painter)
{
  const PointFrame &frame = pointFrame();
  return frame.myIsActive && painter == frame.myPainter;
}

void RyQMapTile::plotPixel(int x, int y)
{
  PointFrame &frame = pointFrame();
  // fillRect() passes pixels unclipped; one off the device would index outside the mask.
  if (x < 0 || y < 0 || x >= frame.myWidth || y >= frame.myHeight)
    return;
  // In a frame 100 pixels wide, (5, 1) is bit 105, which is bit 41 of word 1.
  const size_t bit = static_cast<size_t>(y) * frame.myWidth + x;
  quint64 &word = frame.myMask[bit >> 6];
  const quint64 flag = quint64(1) << (bit & 63);
  if (word & flag)
    return;
  word |= flag;
  frame.myOut.emplace_back(x, y);
}

void RyQMapTile::plotPoints(QPainter *painter, const QPoint *points, int count,
                            const QRect *bounds, int shiftX, int shiftY)
{
  if (count <= 0)
    return;
  // No usable frame: the shift is applied through the painter and undone afterwards, so the
  // caller's transform is kept.
  if (!isFastFrame(painter)) {
    if (shiftX != 0 || shiftY != 0)
      painter->translate(shiftX, shiftY);
    painter->drawPoints(points, count);
    if (shiftX != 0 || shiftY != 0)
      painter->translate(-shiftX, -shiftY);
    return;
  }
  // Map the points to device pixels here and collect each pixel once; the
  // frame hands them to the painter in one call.  At far zooms thousands
  // of points share a pixel.
  PointFrame &frame = pointFrame();
  const QTransform &t = frame.myTransform;
  const double m11 = t.m11();
  const double m12 = t.m12();
  const double m21 = t.m21();
  const double m22 = t.m22();
  // The shift is in map units, so it goes through the matrix; folding it in here gives what
  // translate() does on the slow path.
  const double dx = t.dx() + m11 * shiftX + m21 * shiftY;
  const double dy = t.dy() + m12 * shiftX + m22 * shiftY;
  const int width = frame.myWidth;
  const int height = frame.myHeight;
  quint64 *mask = frame.myMask.data();
  std::vector<QPoint> &out = frame.myOut;
  auto isSet = [&](int ix, int iy) {
    const size_t bit = static_cast<size_t>(iy) * width + ix;
    return (mask[bit >> 6] & (quint64(1) << (bit & 63))) != 0;
  };
  // Sets the pixel; false when it was set already.
  auto plot = [&](int ix, int iy) {
    const size_t bit = static_cast<size_t>(iy) * width + ix;
    quint64 &word = mask[bit >> 6];
    const quint64 flag = quint64(1) << (bit & 63);
    if (word & flag)
      return false;
    word |= flag;
    out.emplace_back(ix, iy);
    return true;
  };

  if (m12 != 0 || m21 != 0 || bounds == nullptr) {
    for (int i = 0; i < count; ++i) {
      const QPoint &p = points[i];
      const double x = m11 * p.x() + m21 * p.y() + dx;
      const double y = m12 * p.x() + m22 * p.y() + dy;
      // Tested before the cast, which cuts towards zero: -0.5 would otherwise land in pixel 0.
      if (x >= 0 && y >= 0 && x < width && y < height)
        plot(static_cast<int>(x), static_cast<int>(y));
    }
    return;
  }

  // Not rotated: every point lands in the pixels the bounds cover.  When
  // those are few, the points stop mattering once all of them are set,
  // which at far zooms is soon.
  const double ax = m11 * bounds->left() + dx;
  const double bx = m11 * bounds->right() + dx;
  const double ay = m22 * bounds->top() + dy;
  const double by = m22 * bounds->bottom() + dy;
  // A mirrored axis has a negative scale and swaps the ends of the box, hence the ordering.
  const double minX = std::min(ax, bx);
  const double maxX = std::max(ax, bx);
  const double minY = std::min(ay, by);
  const double maxY = std::max(ay, by);
  if (maxX < 0 || maxY < 0 || !(minX < width) || !(minY < height))
    return;
  // Clipped to the device before the cast, so that a far-away box cannot overflow an int.
  const int x0 = minX > 0 ? static_cast<int>(minX) : 0;
  const int y0 = minY > 0 ? static_cast<int>(minY) : 0;
  const int x1 = maxX < width ? static_cast<int>(maxX) : width - 1;
  const int y1 = maxY < height ? static_cast<int>(maxY) : height - 1;
  const qint64 area = static_cast<qint64>(x1 - x0 + 1) * (y1 - y0 + 1);
  // Stays negative for a large area: the countdown below then runs away from 0 and never ends the
  // loop.
  int unset = -1;
  // Up to 64 pixels are counted first. If a box covers 6 pixels and 2 are set, unset is 4, and the
  // loop ends at the fourth new pixel however many points remain. This needs a box that holds all
  // the points: an outside one would use up the count too early.
  if (area <= 64) {
    unset = 0;
    for (int iy = y0; iy <= y1; ++iy)
      for (int ix = x0; ix <= x1; ++ix)
        if (!isSet(ix, iy))
          ++unset;
    if (unset == 0)
      return;
  }
  for (int i = 0; i < count; ++i) {
    const QPoint &p = points[i];
    const double x = m11 * p.x() + dx;
    const double y = m22 * p.y() + dy;
    if (!(x >= 0 && y >= 0 && x < width && y < height))
      continue;
    if (plot(static_cast<int>(x), static_cast<int>(y)) && --unset == 0)
      return;
  }
}

int RyQMapTile::movePoints(const QPolygon &selection, QPolygon &from, QPolygon &to)
{
  if (from.isEmpty())
    return 0;
  std::vector<QPoint> taken;
  std::vector<QPoint> rest;
  // The selection is tested against the tile's box, which covers both lists as long as it is not
  // recomputed between removing and restoring.
  const int moved = takePoints(selection, myBoundingRect, from.constData(),
                               static_cast<int>(from.size()), &taken, &rest);
  if (moved == 0)
    return 0;
  for (const QPoint &p : taken)
    to.append(p);
  from = QPolygon(QList<QPoint>(rest.begin(), rest.end()));
  return moved;
}

// Splits the run into the points matched by the selection, in selection order, and the rest, in
// their old order. When nothing matches it returns 0 with rest empty, not a copy of the run, so
// callers must leave their data alone then.
int RyQMapTile::takePoints(const QPolygon &selection, const RyQRect &bounds, const QPoint *from,
                           int fromCount, std::vector<QPoint> *taken, std::vector<QPoint> *rest)
{
  taken->clear();
  rest->clear();
  if (fromCount <= 0)
    return 0;
  // Counted, so that a point the tile holds twice is moved once per
  // selected occurrence and no copy is lost on the way.
  QHash<qint64, int> available;
  // For a run A, A, B and a selection of one A, available drops from 2 to 1 for A and takenCounts
  // holds 1; the second pass skips the first A, and rest becomes A, B.
  available.reserve(fromCount);
  for (int i = 0; i < fromCount; ++i)
    ++available[pointKey(from[i])];
  QHash<qint64, int> takenCounts;
  for (const QPoint &p : selection) {
    if (!bounds.contains(p.x(), p.y()))
      continue;
    const qint64 key = pointKey(p);
    auto it = available.find(key);
    if (it == available.end() || it.value() == 0)
      continue;
    --it.value();
    ++takenCounts[key];
    taken->push_back(p);
  }
  if (taken->empty())
    return 0;
  rest->reserve(fromCount - taken->size());
  for (int i = 0; i < fromCount; ++i) {
    auto it = takenCounts.find(pointKey(from[i]));
    if (it != takenCounts.end() && it.value() > 0) {
      --it.value();
      continue;
    }
    rest->push_back(from[i]);
  }
  return static_cast<int>(taken->size());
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
  // Both borders count, hence the + 1. The value is cached, so it has to follow changes of the
  // box.
  mySmallestSide = std::min(myBoundingRect.right() - myBoundingRect.left() + 1,
                            myBoundingRect.bottom() - myBoundingRect.top() + 1);
}

void RyQMapTile::fillBounds(QPainter *painter)
{
  fillRect(painter, myBoundingRect.toQRect());
}

void RyQMapTile::fillRect(QPainter *painter, const QRect &r)
{
  if (ourIsStatsOn)
    ++ourStatsRectCount;
  if (isFastFrame(painter)) {
    // A rectangle of a pixel or two on screen is collected as its pixels.
    const QTransform &t = pointFrame().myTransform;
    QRectF d;
    if (t.m12() == 0 && t.m21() == 0) {
      // QRect's right and bottom are the last units inside, so the far edge lies one further;
      // adding 1.0 rather than 1 avoids int overflow.
      const double ax = t.m11() * r.x() + t.dx();
      const double bx = t.m11() * (r.right() + 1.0) + t.dx();
      const double ay = t.m22() * r.y() + t.dy();
      const double by = t.m22() * (r.bottom() + 1.0) + t.dy();
      d = QRectF(QPointF(std::min(ax, bx), std::min(ay, by)),
                 QPointF(std::max(ax, bx), std::max(ay, by)));
    } else {
      d = t.mapRect(QRectF(r));
    }
    // Larger rectangles are painted at once and leave the mask untouched, so collected pixels come
    // on top of them in endFrame().
    if (d.width() <= 2 && d.height() <= 2) {
      const int x0 = static_cast<int>(std::floor(d.left()));
      const int y0 = static_cast<int>(std::floor(d.top()));
      const int x1 = static_cast<int>(std::floor(d.right()));
      const int y1 = static_cast<int>(std::floor(d.bottom()));
      for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
          plotPixel(x, y);
      return;
    }
  }
  painter->drawRect(r);
}
