/*
 * Draws the rotation handle over the base class's handles, tests picks against it and hands out
 * the updater for the pressed handle. draw() sizes the arrow from zoom and object size and stores
 * its rectangle and region; isDrawnIn() tests those, so a pick matches the handle as last painted.
 * createUpdater() makes the rotator and resizer on first use through the subclass's factory
 * methods and keeps them for later presses.
 */
#include "KwEMapRotationDecorator.h"

#include <QPainter>
#include <QPolygon>
#include <algorithm>
#include <cmath>

#include "RyQGlobal.h"
#include "RyQMapCoordItemUpdater.h"
#include "RyQMapView.h"

namespace {

constexpr double DEG_TO_RAD = 0.017453292519444445;
// The arm reaches up to 5000 beyond the object; the bounds take it in.
constexpr double ROTATION_BOUNDS_MARGIN = 5050;
// The arm is at most this many pixels long (and at most 5/8 of the
// object's smaller side), but never shorter than 4 handle sizes.
constexpr double ARM_PIXELS = 75;
constexpr double ARM_SIDE_RATIO = 0.625;
// Up to this handle size in pixels the arrowhead is filled; above it just the outline is drawn,
// with a wider pen.
constexpr double MAX_FILLED_PIXELS = 20;

} // namespace

KwEMapRotationDecorator::KwEMapRotationDecorator(int handleCount, RyQMapCoordItem *item,
                                                 RyQMapItemUserPrefs *prefs, RyQMap *map,
                                                 int layer)
  : KwEMapCoordItemDecorator(handleCount, item, prefs, map, layer),
    myRotationCenter(0, 0),
    myRotationAngle(0)
{
}

KwEMapRotationDecorator::~KwEMapRotationDecorator() = default;

void KwEMapRotationDecorator::setRotationCenter(const QPoint &center)
{
  myRotationCenter = center;
}

void KwEMapRotationDecorator::setRotationAngle(double angle)
{
  myRotationAngle = angle;
}

const RyQRect &KwEMapRotationDecorator::computeBoundingRect()
{
  if (itemSubject() == nullptr) {
    myBoundingRect = RyQRect();
    return myBoundingRect;
  }
  const RyQRect bounds = itemBounds();
  myBoundingRect = RyQRect(bounds.left() - ROTATION_BOUNDS_MARGIN,
                           bounds.top() - ROTATION_BOUNDS_MARGIN,
                           bounds.right() + ROTATION_BOUNDS_MARGIN,
                           bounds.bottom() + ROTATION_BOUNDS_MARGIN);
  return myBoundingRect;
}

void KwEMapRotationDecorator::draw(RyQMapView *view, const RyQRect &rect, QPainter *painter,
                                   int level)
{
  if (!RYQ_ASSERT(myMapItemPtr) || painter == nullptr || view == nullptr)
    return;
  KwEMapCoordItemDecorator::draw(view, rect, painter, level);

  double p = 0;
  const int s = drawnHandleSize(view, &p);
  if (s <= 0) {
    // Too small to hit as well as to see.
    myRotationHandleRect = QRect(0, 0, 0, 0);
    myRotationHandleRegion = QRegion();
    return;
  }
  const int lineWidth = p < 4 ? 1 : 2;
  const bool filled = p <= MAX_FILLED_PIXELS;
  painter->save();
  painter->setBrush(Qt::NoBrush);
  painter->setPen(itemPen(filled ? 0 : 3));
  const int h = static_cast<int>(s * 0.5 + 0.5);
  const QPoint &c = myRotationCenter;
  painter->drawRect(c.x() - h, c.y() - h, s, s);

  const double a = ARM_PIXELS / view->zoom();
  const double b = ARM_SIDE_RATIO * minItemSide();
  // For zoom 0.05, smaller side 1000 and s = 100: a = 1500 and b = 625, so the arm is 625. With
  // side 400, b = 250 and the lower limit of 400 wins.
  const double arm = std::max(std::min(a, b), 4.0 * s);
  const double angle = myRotationAngle * DEG_TO_RAD;
  const int tx = static_cast<int>(c.x() + std::cos(angle) * arm);
  const int ty = static_cast<int>(c.y() + std::sin(angle) * arm);
  if (filled)
    painter->setBrush(myColor);

  // An arrowhead s long and 1.5 s wide at its base, its tip on the arm's end.
  const double dist = std::hypot(tx - c.x(), ty - c.y());
  // k places the base s back from the tip, and (vx, vy) is 0.75 of that step turned by 90 degrees.
  // With centre (0, 0), angle 0, arm 625 and s = 100, k is 0.84, the base centre about (525, 0)
  // and the corners about (525, -75) and (525, 75). The zero test avoids a division when tip and
  // centre coincide.
  const double k = dist > 0 ? std::max(0.0, 1.0 - s / dist) : 0.0;
  const double bx = k * tx + (1 - k) * c.x();
  const double by = k * ty + (1 - k) * c.y();
  const double vx = 0.75 * (by - ty);
  const double vy = 0.75 * (tx - bx);
  QPolygon head(3);
  head.setPoint(0, tx, ty);
  head.setPoint(1, static_cast<int>(bx - vx), static_cast<int>(by - vy));
  head.setPoint(2, static_cast<int>(bx + vx), static_cast<int>(by + vy));
  painter->drawPolygon(head, Qt::OddEvenFill);
  myRotationHandleRect = head.boundingRect();
  myRotationHandleRegion = QRegion(head, Qt::OddEvenFill);

  painter->setPen(itemPen(lineWidth));
  painter->drawLine(c, QPoint(tx, ty));
  painter->restore();
}

bool KwEMapRotationDecorator::isDrawnIn(const RyQRect &rect, RyQMapView *view)
{
  // Corner handles are tried first and so win where they overlap the arrowhead.
  if (KwEMapCoordItemDecorator::isDrawnIn(rect, view))
    return true;
  const QRect pick = rect.toQRect();
  if (myRotationHandleRect.isValid() && myRotationHandleRect.intersects(pick) &&
      myRotationHandleRegion.intersects(pick)) {
    mySelectedHandle = 0;
    return true;
  }
  return false;
}

QPoint KwEMapRotationDecorator::pickCenter(const RyQRect &pickRect)
{
  return QPoint(static_cast<int>((pickRect.left() + pickRect.right()) / 2),
                static_cast<int>((pickRect.top() + pickRect.bottom()) / 2));
}

RyQMapCoordItemUpdater *KwEMapRotationDecorator::createUpdater(const RyQRect &pickRect)
{
  // A findHandle() result of -1 becomes 0 and picks the rotator; index 0 becomes handle 1 for
  // prepareResizer().
  const int handle = findHandle(pickRect) + 1;
  if (!myResizer)
    myResizer.reset(createResizer());
  if (!myRotator)
    myRotator.reset(createRotator());
  if (handle == 0) {
    if (!myRotator)
      return nullptr;
    // The kept rotator may still hold the item of an earlier press, so the item is set afresh. For
    // the resizer that is left to prepareResizer(), which does nothing in this class.
    myRotator->setMapItem(realMapItem());
    return myRotator.get();
  }
  if (!myResizer)
    return nullptr;
  prepareResizer(handle, pickRect);
  return myResizer.get();
}

void KwEMapRotationDecorator::prepareResizer(int, const RyQRect &) {}
