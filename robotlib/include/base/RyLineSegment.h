#ifndef RYLINESEGMENT_H
#define RYLINESEGMENT_H

#include "RyLine.h"

class RyPose;

/// A line segment between two end points, with the line through them.
class RyLineSegment
{
public:
  RyLineSegment() = default;
  RyLineSegment(double x1, double y1, double x2, double y2) { setEndPoints(x1, y1, x2, y2); }
  RyLineSegment(const RyLineSegment &other) = default;
  RyLineSegment &operator=(const RyLineSegment &other) = default;
  virtual ~RyLineSegment() = default;

  void setEndPoints(double x1, double y1, double x2, double y2);

  double getX1() const { return myX1; }
  double getY1() const { return myY1; }
  double getX2() const { return myX2; }
  double getY2() const { return myY2; }
  const RyLine &getLine() const { return myLine; }

  /// For a point on the segment's line: whether it lies within the segment.
  /// Only the coordinates in which the end points differ are tested.
  bool containsLinePoint(const RyPose &point) const;
  /// The crossing of the segment with the line, accepted only within the
  /// segment; point is written only then.
  bool intersects(const RyLine &line, RyPose *point) const;
  /// Distance from the pose to its foot on the segment's line when that foot
  /// lies within the segment; -1 otherwise.
  virtual double perpendicularDistance(const RyPose &pose) const;
  /// Its square, or -1.
  virtual double perpendicularSquaredDistance(const RyPose &pose) const;

  /// All four coordinates within epsilon.
  virtual bool operator==(const RyLineSegment &other) const;
  virtual bool operator!=(const RyLineSegment &other) const;
  /// Ordered by x1, y1, x2, y2; differences within epsilon count as equal.
  virtual bool operator<(const RyLineSegment &other) const;

protected:
  double myX1 = 0;
  double myY1 = 0;
  double myX2 = 0;
  double myY2 = 0;
  RyLine myLine;
};

#endif
