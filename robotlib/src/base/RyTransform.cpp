/*
 * Moves poses from one coordinate frame to another by a rotation followed by a shift, and back
 * again. setRotation() caches the cosine and sine that apply() and applyInverse() use, so the
 * transform must be set before poses are converted.
 */
#include "RyTransform.h"

#include "RyMathUtil.h"

void RyTransform::setRotation(double th)
{
  myTh = th;
  // Taken of the negated angle, which is why the signs in apply() look swapped. For 90 degrees
  // myCos is 0 and mySin is -1, so (1, 0) turns into (0, 1).
  myCos = RyMathUtil::cosDegrees(-th);
  mySin = RyMathUtil::sinDegrees(-th);
}

void RyTransform::setTransform(const RyPose &pose)
{
  setRotation(pose.getTh());
  myX = pose.getX();
  myY = pose.getY();
}

void RyTransform::setTransform(const RyPose &pose1, const RyPose &pose2)
{
  // Must come first: the shift below uses the new cosine and sine. It is chosen so that
  // apply(pose1) gives pose2.
  setRotation(RyMathUtil::angleDifference(pose2.getTh(), pose1.getTh()));
  myX = pose2.getX() - (pose1.getX() * myCos + pose1.getY() * mySin);
  myY = pose2.getY() - (pose1.getY() * myCos - pose1.getX() * mySin);
}

RyPose RyTransform::apply(const RyPose &pose) const
{
  return RyPose(pose.getX() * myCos + pose.getY() * mySin + myX,
                pose.getY() * myCos - pose.getX() * mySin + myY,
                RyMathUtil::angleSum(pose.getTh(), myTh));
}

RyPoseWithTime RyTransform::apply(const RyPoseWithTime &pose) const
{
  // The cast picks the RyPose overload; without it this method would call itself forever.
  const RyPose moved = apply(static_cast<const RyPose &>(pose));
  return RyPoseWithTime(moved.getX(), moved.getY(), moved.getTh(), pose.getTime());
}

RyPose RyTransform::applyInverse(const RyPose &pose) const
{
  // The shift is undone before the rotation, the reverse of the order in apply().
  const double dx = pose.getX() - myX;
  const double dy = pose.getY() - myY;
  return RyPose(myCos * dx - mySin * dy, myCos * dy + mySin * dx,
                RyMathUtil::angleDifference(pose.getTh(), myTh));
}

void RyTransform::apply(std::list<RyPose> &poses) const
{
  for (RyPose &pose : poses)
    pose = apply(pose);
}

void RyTransform::apply(std::list<RyPoseWithTime> &poses) const
{
  for (RyPoseWithTime &pose : poses)
    pose = apply(pose);
}
