/*
 * Computes with planar poses: distance, direction in degrees, component-wise sum and difference,
 * and comparison. Distance and direction use only the x and y parts, while sum, difference and
 * comparison include the angle too.
 */
#include "RyPose.h"

#include "RyLog.h"

#include <cmath>

double RyPose::distanceTo(const RyPose &pose) const
{
  return std::sqrt(squaredDistanceTo(pose));
}

double RyPose::squaredDistanceTo(const RyPose &pose) const
{
  const double dx = pose.myX - myX;
  const double dy = pose.myY - myY;
  return dx * dx + dy * dy;
}

// Direction from this position to the other, not relative to myTh: from (0, 0) to (0, 5) it gives
// 90, to (-5, 0) 180.
double RyPose::angleTo(const RyPose &pose) const
{
  return std::atan2(pose.myY - myY, pose.myX - myX) * 180.0 / M_PI;
}

void RyPose::log() const
{
  RyLog::log(RyLog::Terse, "%.0f %.0f %.1f", myX, myY, myTh);
}

RyPose RyPose::operator+(const RyPose &other) const
{
  return RyPose(myX + other.myX, myY + other.myY, myTh + other.myTh);
}

RyPose RyPose::operator-(const RyPose &other) const
{
  return RyPose(myX - other.myX, myY - other.myY, myTh - other.myTh);
}

bool RyPose::operator==(const RyPose &other) const
{
  const double eps = RyMathUtil::epsilon();
  return std::fabs(myX - other.myX) < eps && std::fabs(myY - other.myY) < eps &&
         std::fabs(myTh - other.myTh) < eps;
}

bool RyPose::operator!=(const RyPose &other) const
{
  const double eps = RyMathUtil::epsilon();
  return std::fabs(myX - other.myX) > eps || std::fabs(myY - other.myY) > eps ||
         std::fabs(myTh - other.myTh) > eps;
}
