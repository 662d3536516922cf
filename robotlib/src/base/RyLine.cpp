#include "RyLine.h"

#include "RyPose.h"

#include <cmath>

void RyLine::setEndPoints(double x1, double y1, double x2, double y2)
{
  myA = y1 - y2;
  myB = x2 - x1;
  myC = y2 * x1 - y1 * x2;
}

bool RyLine::intersects(const RyLine &line, RyPose *point) const
{
  const double denominator = myA * line.myB - myB * line.myA;
  if (std::fabs(denominator) < 1e-13)
    return false;
  if (point != nullptr)
    point->setPose((myB * line.myC - myC * line.myB) / denominator,
                   (myC * line.myA - myA * line.myC) / denominator, 0);
  return true;
}

void RyLine::makePerpendicular(const RyPose &pose, RyLine *line) const
{
  if (line == nullptr)
    return;
  line->myA = myB;
  line->myB = -myA;
  line->myC = myA * pose.getY() - myB * pose.getX();
}

double RyLine::perpendicularDistance(const RyPose &pose) const
{
  const double squared = RyLine::perpendicularSquaredDistance(pose);
  return squared < 0 ? -1 : std::sqrt(squared);
}

double RyLine::perpendicularSquaredDistance(const RyPose &pose) const
{
  RyLine perpendicular;
  makePerpendicular(pose, &perpendicular);
  RyPose foot;
  if (!intersects(perpendicular, &foot))
    return -1;
  return pose.squaredDistanceTo(foot);
}
