/*
 * Collects the robot's positions into a growing polyline and paints it beneath the robot. A
 * subject update adds a point to the current segment, which moves to the closed list with its
 * bounds when full; draw() paints the current segment whole and picks closed ones by their bounds.
 * The index of the last painted point links draw() and computeBoundingRect(): it lets the bounds
 * take in just the new points.
 */
#include "KwEMapRobotWithTrail.h"

#include <QPainter>

#include "RyQGlobal.h"
#include "RyQRobotData.h"

KwEMapRobotWithTrail::KwEMapRobotWithTrail(RyQRobotData *robotData, RyQMapItemUserPrefs *prefs)
  : RyQMapRobot(robotData, prefs, nullptr, 0, true)
{
  RYQ_ASSERT(robotData != NULL);
  connectSubject();
  handlePrefsChanged();
}

KwEMapRobotWithTrail::~KwEMapRobotWithTrail() = default;

void KwEMapRobotWithTrail::clearTrail()
{
  myCurrentSegment.reset();
  myLastDrawnIndex = -1;
  myClosedBounds.clear();
  myClosedSegments.clear();
}

void KwEMapRobotWithTrail::setTrailActive(bool isActive)
{
  myIsTrailActive = isActive;
  // One colour serves the whole trail, so a change recolours old segments too at the next paint.
  myTrailColor = isActive ? QColor(Qt::blue) : QColor(175, 210, 246);
}

void KwEMapRobotWithTrail::dumpTrail()
{
  if (!myCurrentSegment)
    return;
  for (const QPoint &p : std::as_const(*myCurrentSegment))
    qDebug("Robot: %i, %i", p.x(), p.y());
}

RyQMapCoordItem *KwEMapRobotWithTrail::clone(RyQCoordDataSubject *subject)
{
  if (subject == nullptr && mySubject != nullptr)
    subject = mySubject->clone();
  auto *data = qobject_cast<RyQRobotData *>(subject);
  if (data == nullptr) {
    qDebug("RyQMapRobot::clone() given subject was not robot data");
    return nullptr;
  }
  // The copy starts a trail of its own; points, colour and active flag are not handed over.
  auto *copy = new KwEMapRobotWithTrail(data, myUserPrefs);
  copy->setLayer(myLayer);
  return copy;
}

void KwEMapRobotWithTrail::updateFromSubject()
{
  RyQMapRobot::updateFromSubject();
  const QPointF p = position();
  // A position of (0, 0) counts as not yet set while nothing of the current segment is painted;
  // otherwise the trail could start with a line from the origin.
  if (myLastDrawnIndex == -1 && p.x() == 0 && p.y() == 0)
    return;
  const QPoint point(static_cast<int>(p.x()), static_cast<int>(p.y()));
  if (myCurrentSegment) {
    myCurrentSegment->append(point);
    // With 199 points stored, the append makes 200 > 199 and closes the segment. The block below
    // then runs in the same call and opens the next one.
    if (myCurrentSegment->size() > SEGMENT_SIZE - 1) {
      const QRect box = myCurrentSegment->boundingRect();
      myClosedBounds.append(RyQRect(box.left(), box.top(), box.right(), box.bottom()));
      myClosedSegments.append(std::move(*myCurrentSegment));
      myCurrentSegment.reset();
      myLastDrawnIndex = -1;
    }
  }
  if (!myCurrentSegment) {
    myCurrentSegment = std::make_unique<QPolygon>();
    myCurrentSegment->reserve(SEGMENT_SIZE);
    myCurrentSegment->append(point);
  }
}

const RyQRect &KwEMapRobotWithTrail::computeBoundingRect()
{
  RyQRect bounds = RyQMapRobot::computeBoundingRect();
  if (myCurrentSegment)
    for (int i = myLastDrawnIndex + 1; i < myCurrentSegment->size(); ++i) {
      const QPoint &p = myCurrentSegment->at(i);
      bounds = bounds.unite(RyQRect(p.x(), p.y(), p.x(), p.y()));
    }
  myBoundingRect = bounds;
  return myBoundingRect;
}

bool KwEMapRobotWithTrail::intersects(const RyQRect &) const { return true; }

void KwEMapRobotWithTrail::draw(RyQMapView *view, const RyQRect &rect, QPainter *painter,
                                int level)
{
  QPen pen(myTrailColor, 0);
  pen.setCosmetic(true);
  painter->setPen(pen);
  painter->setBrush(Qt::NoBrush);
  if (myCurrentSegment && !myCurrentSegment->isEmpty()) {
    painter->drawPolyline(*myCurrentSegment);
    myLastDrawnIndex = static_cast<int>(myCurrentSegment->size()) - 1;
  }
  for (int i = 0; i < myClosedSegments.size(); ++i)
    if (myClosedBounds.at(i).intersects(rect))
      painter->drawPolyline(myClosedSegments.at(i));
  RyQMapRobot::draw(view, rect, painter, level);
}
