#ifndef RYINTERPOLATION_H
#define RYINTERPOLATION_H

#include <list>

#include "RyMutex.h"
#include "RyPose.h"
#include "RyTime.h"

/// A bounded history of time-stamped robot poses that answers where the
/// robot was at a given time: by interpolating between the two readings
/// around it, or by predicting forward from the two newest readings. Every
/// operation holds the history's own lock, so the robot's packet handling
/// can add poses while other threads ask.
class RyInterpolation
{
public:
  enum Result
  {
    INTERPOLATED = 1,
    PREDICTED = 0,
    TOO_FAR_AHEAD = -1,  ///< beyond the newest reading by more than 50 steps
    TOO_OLD = -2,        ///< older than every reading, or no readings
    ONLY_ONE_READING = -3 ///< a prediction needs two readings
  };

  explicit RyInterpolation(int capacity = 100);
  virtual ~RyInterpolation();

  /// Adds a reading as the newest, dropping the oldest when full; true.
  bool addPose(const RyTime &timeStamp, const RyPose &pose);
  /// The pose at the time stamp (see Result); the pose is written only for
  /// INTERPOLATED and PREDICTED. A prediction is made for the current time.
  int poseAt(const RyTime &timeStamp, RyPose *pose);
  int getCapacity();
  /// Drops the oldest readings beyond the new capacity at once.
  void setCapacity(int capacity);
  void clear();
  int getCount();

protected:
  RyMutex myDataMutex;
  std::list<RyTime> myTimes;
  std::list<RyPose> myPoses;
  int myCapacity;
};

#endif
