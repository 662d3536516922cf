/*
 * Fills a rectangle with arrows that point to its local right edge, more of them the more
 * elongated it is. The arrows are laid out in the subject's local frame when the local rectangle
 * changes and mapped through its matrix at each update; draw() then reads the mapped points in
 * groups of seven.
 */
#include "RyQMapRectArrow.h"

#include <QPainter>
#include <algorithm>

#include "RyQGlobal.h"
#include "RyQMapItemUserPrefs.h"
#include "RyQRectData.h"

RyQMapRectArrow::RyQMapRectArrow(RyQCoordDataSubject *subject, RyQMapItemUserPrefs *prefs,
                                 RyQMap *map, int layer)
  : RyQMapRect(subject, prefs, map, layer, false),
    myArrowColor(Qt::black),
    myArrowCount(0),
    mySplitLevel(0)
{
  connectSubject();
  RyQMapRectArrow::handlePrefsChanged();
}

RyQMapRectArrow::~RyQMapRectArrow() = default;

QString RyQMapRectArrow::shapeId()
{
  return QString("Arrow");
}

void RyQMapRectArrow::handlePrefsChanged()
{
  RyQMapRect::handlePrefsChanged();
  if (myUserPrefs != nullptr)
    myArrowColor = myUserPrefs->getColor(RyQMapItemUserPrefs::SECONDARY_COLOR);
}

void RyQMapRectArrow::updateFromSubject()
{
  RyQMapRect::updateFromSubject();
  RyQRectData *rectData = qobject_cast<RyQRectData *>(mySubject);
  if (!RYQ_ASSERT(rectData != NULL))
    return;
  const RyQRect local = rectData->getLocalRect();
  if (local != myLocalRect) {
    myLocalRect = local;
    myLocalPoints.clear();
    myArrowCount = 0;
    mySplitLevel = 0;
    layoutArrows(myLocalRect);
  }
  // Runs even with an unchanged local rectangle, since the matrix can change on its own.
  myMapPoints = rectData->getMatrix().map(myLocalPoints);
}

void RyQMapRectArrow::layoutArrows(const RyQRect &rect)
{
  const double w = rect.right() - rect.left() + 1;
  const double h = rect.bottom() - rect.top() + 1;
  // A rectangle with one side more than twice the other is halved, at most five times in a row,
  // which caps the arrows at 32. One from (0, 0) to (299, 99) has w = 300 and h = 100; split at x
  // = 150, it yields parts 151 and 150 wide, and each gets one arrow.
  if (mySplitLevel <= 4 && (w / h > 2 || h / w > 2)) {
    RyQRect first;
    RyQRect second;
    if (w / h > 2) {
      const double split = rect.left() + w * 0.5;
      first = RyQRect(rect.left(), rect.top(), split, rect.bottom());
      second = RyQRect(split, rect.top(), rect.right(), rect.bottom());
    } else {
      const double split = rect.top() + h * 0.5;
      first = RyQRect(rect.left(), rect.top(), rect.right(), split);
      second = RyQRect(rect.left(), split, rect.right(), rect.bottom());
    }
    first.normalize();
    second.normalize();
    ++mySplitLevel;
    layoutArrows(first);
    layoutArrows(second);
    --mySplitLevel;
    return;
  }
  const int t = static_cast<int>(h <= w ? h : w);
  const int v = qRound(t * 0.5);
  const int g = qRound(t / 6.0);
  const int x = static_cast<int>(rect.right());
  const int l = static_cast<int>(rect.left());
  const int cy = static_cast<int>(rect.top() + h * 0.5);
  // The order matters to draw(), which uses the first three points, barb, tip, barb, as a bare
  // arrowhead at small sizes. For the left part above, t = 100, v = 50 and g = 17, giving the tip
  // (150, 50) and the barbs (100, 0) and (100, 100).
  myLocalPoints << QPoint(x - v, cy - v) << QPoint(x, cy) << QPoint(x - v, cy + v)
                << QPoint(x - v, cy + g) << QPoint(l, cy + g) << QPoint(l, cy - g)
                << QPoint(x - v, cy - g);
  ++myArrowCount;
}

void RyQMapRectArrow::draw(RyQMapView *view, const RyQRect &rect, QPainter *painter, int level)
{
  RyQMapRect::draw(view, rect, painter, level);
  const double shorter = std::min(myLocalRect.right() - myLocalRect.left() + 1,
                                  myLocalRect.bottom() - myLocalRect.top() + 1);
  const int s = static_cast<int>(toScreenLength(view, shorter));
  QPen pen(myArrowColor, s >= 35 ? 2 : 1, Qt::SolidLine);
  pen.setCosmetic(true);
  painter->setPen(pen);
  painter->setBrush(Qt::NoBrush);
  const int count = std::min(myArrowCount, static_cast<int>(myMapPoints.size()) / 7);
  for (int i = 0; i < count; ++i) {
    const QPoint *arrow = myMapPoints.constData() + 7 * i;
    if (s >= 10)
      painter->drawPolygon(arrow, 7);
    else
      painter->drawPolyline(arrow, 3);
  }
}

RyQMapCoordItem *RyQMapRectArrow::clone(RyQCoordDataSubject *subject)
{
  if (subject == nullptr)
    subject = mySubject != nullptr ? mySubject->clone() : nullptr;
  else if (qobject_cast<RyQRectData *>(subject) == nullptr)
    subject = nullptr;
  RyQMapRectArrow *copy = new RyQMapRectArrow(subject, myUserPrefs, nullptr, myLayer);
  copyStateTo(copy);
  copy->connectSubject();
  return copy;
}
