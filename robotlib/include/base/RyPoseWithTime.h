/*
 * Extends a pose with a time stamp that the inherited operator< ignores, so poses differing only
 * in time are equivalent when sorted.
 */
#ifndef RYPOSEWITHTIME_H
#define RYPOSEWITHTIME_H

#include "RyPose.h"
#include "RyTime.h"

/// A pose with the time it was taken.
class RyPoseWithTime : public RyPose
{
public:
  RyPoseWithTime(double x = 0, double y = 0, double th = 0, const RyTime &time = RyTime())
    : RyPose(x, y, th), myTime(time)
  {
  }
  RyPoseWithTime(const RyPoseWithTime &other) = default;
  RyPoseWithTime &operator=(const RyPoseWithTime &other) = default;
  ~RyPoseWithTime() override;

  // The inherited setPose keeps the old time, even when passed a RyPoseWithTime.
  void setTime(const RyTime &time) { myTime = time; }
  RyTime getTime() const { return myTime; }

protected:
  RyTime myTime;
};

#endif
