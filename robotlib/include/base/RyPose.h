#ifndef RYPOSE_H
#define RYPOSE_H

#include <cmath>

#include "RyMathUtil.h"

/// A position in millimetres with a heading in degrees, the heading always
/// normalised to (-180, 180]. Comparisons use RyMathUtil::epsilon().
class RyPose
{
public:
  RyPose(double x = 0, double y = 0, double th = 0)
    : myX(x), myY(y), myTh(RyMathUtil::normalizeAngle(th))
  {
  }
  RyPose(const RyPose &other) = default;
  RyPose &operator=(const RyPose &other) = default;
  virtual ~RyPose() = default;

  virtual void setPose(double x, double y, double th = 0)
  {
    myX = x;
    myY = y;
    myTh = RyMathUtil::normalizeAngle(th);
  }
  virtual void setPose(const RyPose &pose) { setPose(pose.myX, pose.myY, pose.myTh); }

  double getX() const { return myX; }
  double getY() const { return myY; }
  double getTh() const { return myTh; }
  void setX(double x) { myX = x; }
  void setY(double y) { myY = y; }
  void setTh(double th) { myTh = RyMathUtil::normalizeAngle(th); }

  /// Euclidean distance between the positions.
  virtual double distanceTo(const RyPose &pose) const;
  virtual double squaredDistanceTo(const RyPose &pose) const;
  /// Direction from this position to the other, in degrees.
  virtual double angleTo(const RyPose &pose) const;
  /// Logs "x y th" at Terse.
  virtual void log() const;

  /// Component-wise, the heading normalised.
  virtual RyPose operator+(const RyPose &other) const;
  virtual RyPose operator-(const RyPose &other) const;
  /// x, y and heading each within epsilon.
  virtual bool operator==(const RyPose &other) const;
  virtual bool operator!=(const RyPose &other) const;
  /// Ordered by x, then y, then heading; differences within epsilon count
  /// as equal.
  virtual bool operator<(const RyPose &other) const;

protected:
  double myX;
  double myY;
  double myTh;
};

// Here rather than in the source file so that it can be inlined: sorting and
// merging the millions of points of a map compare them.
inline bool RyPose::operator<(const RyPose &other) const
{
  const double eps = RyMathUtil::epsilon();
  if (std::fabs(myX - other.myX) > eps)
    return myX < other.myX;
  if (std::fabs(myY - other.myY) > eps)
    return myY < other.myY;
  if (std::fabs(myTh - other.myTh) > eps)
    return myTh < other.myTh;
  return false;
}

#endif
