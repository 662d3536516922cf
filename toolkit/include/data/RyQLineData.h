#ifndef RYQLINEDATA_H
#define RYQLINEDATA_H

#include "RyQCoordDataSubject.h"

/// A map object that is a segment from a start point (point 0) to an end
/// point (point 1): map lines, forbidden lines, data lines.
class RyQLineData : public RyQCoordDataSubject
{
  Q_OBJECT

public:
  /// Both points at (0, 0), not initialized.
  explicit RyQLineData(int robotId = 0, bool nameRequired = false);
  /// The two points set and initialized at once, as a line read from a
  /// map file must be ready when made.
  RyQLineData(const QPoint &start, const QPoint &end, int robotId = 0,
              bool nameRequired = false);

  virtual QPoint getStartPoint();
  virtual QPoint getEndPoint();
  virtual void setStartPoint(const QPoint &point);
  virtual void setEndPoint(const QPoint &point);
  virtual void setPoints(const QPoint &start, const QPoint &end);
  /// Without the lock and without a notice.
  virtual void setPointsNoNotify(const QPoint &start, const QPoint &end);

  RyQCoordDataSubject *clone() override;

  /// Clips the line to the rectangle: 0 when it lies wholly outside, 1 when
  /// it was cut to the part inside, 2 when it lies wholly inside.  Only a
  /// cut line changes (truncated toward zero, without a notice).
  static int clipToRect(RyQLineData *lineData, const RyQRect &rect);

private:
  void ensureTwoPoints();
};

#endif // RYQLINEDATA_H
