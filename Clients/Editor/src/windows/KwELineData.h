#ifndef KWELINEDATA_H
#define KWELINEDATA_H

#include <QPointF>

#include "RyQLineData.h"

class RyQRect;

/// A line that keeps, beside its integer end points, a precise copy of
/// both as doubles.  The eraser cuts data lines into such lines and clips
/// them again and again; each clip starts from the precise points, so the
/// truncation of the integer points does not pile up.
///
/// After a change through this class the integer points are the precise
/// points truncated toward zero; after a change through the integer
/// setters the precise points equal the integer points.  The precise
/// points are read and written without the subject's lock (GUI thread).
class KwELineData : public RyQLineData
{
  Q_OBJECT
public:
  explicit KwELineData(int robotId = 0, bool nameRequired = false);
  /// A copy of the line's points, robot, name-required flag and type.
  explicit KwELineData(RyQLineData *source);
  ~KwELineData() override;

  RyQCoordDataSubject *clone() override;
  void setStartPoint(const QPoint &point) override;
  void setEndPoint(const QPoint &point) override;
  void setPoints(const QPoint &start, const QPoint &end) override;
  void setPointsNoNotify(const QPoint &start, const QPoint &end) override;

  virtual QPointF preciseStartPoint();
  virtual QPointF preciseEndPoint();
  virtual void setPreciseStartPoint(const QPointF &point);
  virtual void setPreciseEndPoint(const QPointF &point);
  virtual void setPrecisePoints(const QPointF &start, const QPointF &end);
  /// Without the lock and without a notice.
  virtual void setPrecisePointsNoNotify(const QPointF &start, const QPointF &end);

  /// Clips the precise segment to the rectangle: 0 wholly outside, 1 cut
  /// (the cut points are stored, without a notice), 2 wholly inside.
  static int clipToRect(KwELineData *lineData, const RyQRect &rect);

private:
  QPointF myPreciseStart;
  QPointF myPreciseEnd;
};

#endif
