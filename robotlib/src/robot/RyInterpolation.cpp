/*
 * Keeps a bounded history of timed poses and answers where the robot was at a given moment.
 * Readings go into two parallel lists, newest at the front, and the same position in both belongs
 * to one reading. A lookup walks back from the newest, then copies, blends or extrapolates. The
 * methods hold the data mutex while they work, and each exit path has to release it by hand.
 */
#include "RyInterpolation.h"

#include "RyMathUtil.h"

RyInterpolation::RyInterpolation(int capacity) : myCapacity(capacity)
{
  myDataMutex.setLogName("RyInterpolation");
}

RyInterpolation::~RyInterpolation() = default;

bool RyInterpolation::addPose(const RyTime &timeStamp, const RyPose &pose)
{
  myDataMutex.lock();
  // Makes room at the old end before adding; both lists drop together, or times and poses would no
  // longer pair up.
  if (static_cast<int>(myTimes.size()) >= myCapacity && !myTimes.empty())
  {
    myTimes.pop_back();
    myPoses.pop_back();
  }
  // Nothing is sorted here, so readings must arrive in time order for the search in poseAt to
  // work.
  myTimes.push_front(timeStamp);
  myPoses.push_front(pose);
  myDataMutex.unlock();
  return true;
}

int RyInterpolation::poseAt(const RyTime &timeStamp, RyPose *pose)
{
  myDataMutex.lock();
  std::list<RyTime>::const_iterator time = myTimes.begin();
  std::list<RyPose>::const_iterator at = myPoses.begin();
  std::list<RyTime>::const_iterator newerTime = myTimes.end();
  std::list<RyPose>::const_iterator newerPose = myPoses.end();
  // Newest first: stop at the first reading that is not later than the
  // time stamp.
  while (time != myTimes.end() && timeStamp.msecTo(*time) > 0)
  {
    newerTime = time;
    newerPose = at;
    ++time;
    ++at;
  }
  if (time == myTimes.end())
  {
    myDataMutex.unlock();
    return TOO_OLD;
  }

  if (newerTime == myTimes.end())
  {
    if (time->msecTo(timeStamp) == 0)
    {
      if (pose != nullptr)
        *pose = *at;
      myDataMutex.unlock();
      return INTERPOLATED;
    }
    // Beyond the newest reading: predict from the two newest for now.
    std::list<RyTime>::const_iterator secondTime = std::next(time);
    if (secondTime == myTimes.end())
    {
      myDataMutex.unlock();
      return ONLY_ONE_READING;
    }
    const RyPose &newest = *at;
    const RyPose &second = *std::next(at);
    double span = time->msecTo(*secondTime);
    if (span == 0)
      span = 100;
    RyTime now;
    // Both differences run backwards in time and the signs cancel: newest at 1000 ms, second at
    // 900 and now 1050 give -50 / -100 = 0.5, half a step past the newest.
    double ratio = now.msecTo(*time) / span;
    // With readings 100 ms apart this gives up once more than 5 seconds have passed since the
    // newest.
    if (ratio > 50)
    {
      myDataMutex.unlock();
      return TOO_FAR_AHEAD;
    }
    if (pose != nullptr)
      pose->setPose(newest.getX() + (newest.getX() - second.getX()) * ratio,
                    newest.getY() + (newest.getY() - second.getY()) * ratio,
                    newest.getTh() +
                      RyMathUtil::angleDifference(newest.getTh(), second.getTh()) * ratio);
    myDataMutex.unlock();
    return PREDICTED;
  }

  const RyPose &older = *at;
  const RyPose &newer = *newerPose;
  // The older reading is not later than the time stamp and the newer one is, so the divisor is
  // above zero. Readings at 1000 and 1100 ms with a stamp of 1025 give 0.25.
  double ratio = static_cast<double>(time->msecTo(timeStamp)) / time->msecTo(*newerTime);
  if (pose != nullptr)
    pose->setPose(older.getX() + (newer.getX() - older.getX()) * ratio,
                  older.getY() + (newer.getY() - older.getY()) * ratio,
                  older.getTh() + RyMathUtil::angleDifference(newer.getTh(), older.getTh()) * ratio);
  myDataMutex.unlock();
  return INTERPOLATED;
}

int RyInterpolation::getCapacity()
{
  myDataMutex.lock();
  int capacity = myCapacity;
  myDataMutex.unlock();
  return capacity;
}

void RyInterpolation::setCapacity(int capacity)
{
  myDataMutex.lock();
  while (static_cast<int>(myTimes.size()) > capacity && !myTimes.empty())
  {
    myTimes.pop_back();
    myPoses.pop_back();
  }
  myCapacity = capacity;
  myDataMutex.unlock();
}

void RyInterpolation::clear()
{
  myDataMutex.lock();
  myTimes.clear();
  myPoses.clear();
  myDataMutex.unlock();
}

int RyInterpolation::getCount()
{
  myDataMutex.lock();
  int count = static_cast<int>(myTimes.size());
  myDataMutex.unlock();
  return count;
}
