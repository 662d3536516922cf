#ifndef KWEMAPROBOTWITHTRAIL_H
#define KWEMAPROBOTWITHTRAIL_H

#include <QColor>
#include <QList>
#include <QPolygon>
#include <memory>

#include "RyQMapRobot.h"

/// A robot that draws the path it has travelled.  The trail is kept in
/// segments of at most 200 points: a repaint draws only the segments in
/// the repainted area, and growing the trail never copies old points.
/// Each segment begins with the point that ended the one before, so the
/// trail stays connected.
class KwEMapRobotWithTrail : public RyQMapRobot
{
  Q_OBJECT
public:
  enum { SEGMENT_SIZE = 200 };

  KwEMapRobotWithTrail(RyQRobotData *robotData, RyQMapItemUserPrefs *prefs);
  ~KwEMapRobotWithTrail() override;

  void draw(RyQMapView *view, const RyQRect &rect, QPainter *painter, int level) override;
  /// The robot's bounds and the trail points not painted yet.
  const RyQRect &computeBoundingRect() override;
  /// Always true: the map includes the item in every repaint, and the
  /// segments outside it are skipped when drawn.
  bool intersects(const RyQRect &rect) const override;
  RyQMapCoordItem *clone(RyQCoordDataSubject *subject) override;
  /// The robot's pose, and one more trail point.
  void updateFromSubject() override;

  virtual void clearTrail();
  /// The trail is drawn blue while active, pale otherwise.
  virtual void setTrailActive(bool isActive);
  virtual void dumpTrail();
  bool isTrailActive() const { return myIsTrailActive; }

  const QPolygon *currentSegment() const { return myCurrentSegment.get(); }
  int closedSegmentCount() const { return static_cast<int>(myClosedSegments.size()); }
  const QPolygon &closedSegment(int index) const { return myClosedSegments.at(index); }
  int lastDrawnIndex() const { return myLastDrawnIndex; }
  const QColor &trailColor() const { return myTrailColor; }

private:
  std::unique_ptr<QPolygon> myCurrentSegment;
  int myLastDrawnIndex = -1;
  QList<RyQRect> myClosedBounds;
  QList<QPolygon> myClosedSegments;
  QColor myTrailColor = Qt::blue;
  bool myIsTrailActive = true;
};

#endif
