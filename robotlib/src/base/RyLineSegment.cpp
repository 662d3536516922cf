#include "RyLineSegment.h"

#include "RyMathUtil.h"
#include "RyPose.h"

#include <cmath>

void RyLineSegment::setEndPoints(double x1, double y1, double x2, double y2)
{
  myX1 = x1;
  myY1 = y1;
  myX2 = x2;
  myY2 = y2;
  myLine.setEndPoints(x1, y1, x2, y2);
}

namespace
{
bool within(double v, double a, double b)
{
  return (v >= a && v <= b) || (v >= b && v <= a);
}
}

bool RyLineSegment::containsLinePoint(const RyPose &point) const
{
  if (myX1 != myX2 && !within(point.getX(), myX1, myX2))
    return false;
  if (myY1 != myY2 && !within(point.getY(), myY1, myY2))
    return false;
  return true;
}

bool RyLineSegment::intersects(const RyLine &line, RyPose *point) const
{
  RyPose crossing;
  if (!myLine.intersects(line, &crossing) || !containsLinePoint(crossing))
    return false;
  if (point != nullptr)
    *point = crossing;
  return true;
}

double RyLineSegment::perpendicularDistance(const RyPose &pose) const
{
  const double squared = RyLineSegment::perpendicularSquaredDistance(pose);
  return squared < 0 ? -1 : std::sqrt(squared);
}

double RyLineSegment::perpendicularSquaredDistance(const RyPose &pose) const
{
  RyLine perpendicular;
  myLine.makePerpendicular(pose, &perpendicular);
  RyPose foot;
  if (!myLine.intersects(perpendicular, &foot) || !containsLinePoint(foot))
    return -1;
  return pose.squaredDistanceTo(foot);
}

bool RyLineSegment::operator==(const RyLineSegment &other) const
{
  const double eps = RyMathUtil::epsilon();
  return std::fabs(myX1 - other.myX1) < eps && std::fabs(myY1 - other.myY1) < eps &&
         std::fabs(myX2 - other.myX2) < eps && std::fabs(myY2 - other.myY2) < eps;
}

bool RyLineSegment::operator!=(const RyLineSegment &other) const
{
  const double eps = RyMathUtil::epsilon();
  return std::fabs(myX1 - other.myX1) > eps || std::fabs(myY1 - other.myY1) > eps ||
         std::fabs(myX2 - other.myX2) > eps || std::fabs(myY2 - other.myY2) > eps;
}

bool RyLineSegment::operator<(const RyLineSegment &other) const
{
  const double eps = RyMathUtil::epsilon();
  const double mine[4] = {myX1, myY1, myX2, myY2};
  const double theirs[4] = {other.myX1, other.myY1, other.myX2, other.myY2};
  for (int i = 0; i < 4; ++i)
    if (std::fabs(mine[i] - theirs[i]) > eps)
      return mine[i] < theirs[i];
  return false;
}
