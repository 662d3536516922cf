// The robot object's poses and sensors: the global pose over the encoder
// pose, range sensors attached to the robot, and sonar queries.
#include "RyRobot.h"

#include <cmath>

#include "RyLog.h"
#include "RyMathUtil.h"
#include "RyRangeSensor.h"
#include "RySensorReading.h"
#include "RyUtil.h"

// Takes points from the robot's own frame into world coordinates. It is built from myGlobalPose at
// the call, so a copy kept across a pose change describes the old pose.
RyTransform RyRobot::getRobotToWorldTransform() const
{
  RyTransform transform;
  transform.setTransform(myGlobalPose);
  return transform;
}

// The opposite direction: the transform that carries the global pose onto the origin. With the
// robot at (1000, 0, 0), the world point (1500, 0) becomes (500, 0).
RyTransform RyRobot::getWorldToRobotTransform() const
{
  return RyTransform(myGlobalPose, RyPose(0, 0, 0));
}

// Keeps readings in place relative to the robot when its global pose jumps. Callers capture
// oldWorldToRobot before changing myGlobalPose and call this afterwards, because the way back is
// built from the new pose. If the robot goes from (1000, 0, 0) to (0, 0, 0), a reading at (1500,
// 0) becomes (500, 0) locally and then (500, 0) in the world.
void RyRobot::moveSensorReadings(const RyTransform &oldWorldToRobot, bool doCumulative)
{
  const RyTransform newRobotToWorld = getRobotToWorldTransform();
  for (RyRangeSensor *sensor : myRangeSensors)
  {
    // Both moves happen under one lock, so no other holder of the lock finds readings left in
    // robot coordinates.
    sensor->lock();
    sensor->moveReadingsBy(oldWorldToRobot, doCumulative);
    sensor->moveReadingsBy(newRobotToWorld, doCumulative);
    sensor->unlock();
  }
  for (int i = 0; i < myNumSonar; ++i)
    if (RySensorReading *reading = getSonar(i))
    {
      reading->transformReading(oldWorldToRobot);
      reading->transformReading(newRobotToWorld);
    }
}

// Declares that the robot is now at pose. The encoder pose stays as it is; the transform over it
// changes, and the readings follow the robot.
void RyRobot::resetPoseTo(const RyPose &pose, bool doCumulative)
{
  // Must be taken before myGlobalPose changes, or the readings would be undone from the wrong
  // pose.
  const RyTransform oldWorldToRobot = getWorldToRobotTransform();
  // With the encoder pose at (200, 0, 0) and pose (1000, 500, 0), a later encoder pose of (300, 0,
  // 0) gives the global pose (1100, 500, 0).
  myEncoderTransform.setTransform(myEncoderPose, pose);
  myGlobalPose = myEncoderTransform.apply(static_cast<const RyPose &>(myEncoderPose));
  moveSensorReadings(oldWorldToRobot, doCumulative);
}

// Corrects the pose from a past position: what was globally at from is now at to, and the current
// pose shifts to match, so the robot may have moved on since from was measured.
void RyRobot::resetPoseTo(const RyPose &to, const RyPose &from, bool doCumulative)
{
  const RyTransform oldWorldToRobot = getWorldToRobotTransform();
  // The inner applyInverse runs first and so still uses the old transform to turn from into
  // encoder coordinates. With an offset of 100 in x and no rotation, from 500 is encoder 400;
  // mapping that to 520 makes the offset 120.
  myEncoderTransform.setTransform(myEncoderTransform.applyInverse(from), to);
  myGlobalPose = myEncoderTransform.apply(static_cast<const RyPose &>(myEncoderPose));
  moveSensorReadings(oldWorldToRobot, doCumulative);
}

// Sets the mapping directly from one pair of matching poses and refreshes the global pose. Unlike
// resetPoseTo, it leaves sensor readings where they are.
void RyRobot::setEncoderTransform(const RyPose &deadReconPos, const RyPose &globalPos)
{
  myEncoderTransform.setTransform(deadReconPos, globalPos);
  myGlobalPose = myEncoderTransform.apply(static_cast<const RyPose &>(myEncoderPose));
}

void RyRobot::setEncoderTransform(const RyPose &transformPos)
{
  myEncoderTransform.setTransform(transformPos);
  myGlobalPose = myEncoderTransform.apply(static_cast<const RyPose &>(myEncoderPose));
}

// Changes the encoder pose without moving the robot in the world: the transform is rebuilt so that
// the new encoder pose still maps to the unchanged myGlobalPose. Readings therefore need no move.
void RyRobot::setEncoderPose(const RyPose &encoderPose)
{
  myEncoderPose.setPose(encoderPose.getX(), encoderPose.getY(), encoderPose.getTh());
  myEncoderTransform.setTransform(myEncoderPose, myGlobalPose);
}

// Applies one world transform to the readings alone; the robot's pose is not touched. It walks the
// sonar map itself rather than the numbers below myNumSonar.
void RyRobot::moveReadingsBy(const RyTransform &transform, bool doCumulative)
{
  for (RyRangeSensor *sensor : myRangeSensors)
  {
    sensor->lock();
    sensor->moveReadingsBy(transform, doCumulative);
    sensor->unlock();
  }
  for (std::map<int, RySensorReading *>::iterator it = mySonars.begin(); it != mySonars.end();
       ++it)
    it->second->transformReading(transform);
}

// --- Range sensors ---

void RyRobot::addRangeSensor(RyRangeSensor *device)
{
  if (device == nullptr)
    return;
  // The sensor learns its robot before it joins the list that the pose and query methods walk. A
  // device added twice is listed twice.
  device->setRobot(this);
  myRangeSensors.push_back(device);
}

void RyRobot::removeRangeSensor(const char *name)
{
  for (std::list<RyRangeSensor *>::iterator it = myRangeSensors.begin();
       it != myRangeSensors.end(); ++it)
    if (RyUtil::compare((*it)->getName(), name) == 0)
    {
      // Erasing invalidates the iterator, so the search ends here. The sensor is unlinked, not
      // deleted, and a second one of the same name stays.
      myRangeSensors.erase(it);
      return;
    }
}

// Matches by address, so device itself is not dereferenced, and one that is not listed changes
// nothing.
void RyRobot::removeRangeSensor(RyRangeSensor *device)
{
  for (std::list<RyRangeSensor *>::iterator it = myRangeSensors.begin();
       it != myRangeSensors.end(); ++it)
    if (*it == device)
    {
      myRangeSensors.erase(it);
      return;
    }
}

// Gives the first match in the order the sensors were added, or null.
RyRangeSensor *RyRobot::findRangeSensor(const char *name, bool ignoreCase)
{
  for (RyRangeSensor *sensor : myRangeSensors)
  {
    const int difference = ignoreCase ? RyUtil::compareNoCase(sensor->getName(), name)
                                      : RyUtil::compare(sensor->getName(), name);
    if (difference == 0)
      return sensor;
  }
  return nullptr;
}

bool RyRobot::hasRangeSensor(RyRangeSensor *device) const
{
  for (RyRangeSensor *sensor : myRangeSensors)
    if (sensor == device)
      return true;
  return false;
}

// Common search behind the four public queries. For sectors a1 and a2 are the start and end angles
// and a3 and a4 go unused; for boxes the four are x1, y1, x2, y2. It returns -1, with the output
// arguments untouched, when no sensor was asked.
double RyRobot::closestReading(ReadingQuery query, double a1, double a2, double a3, double a4,
                               double *angle, RyPose *readingPos, RyRangeSensor **rangeSensor,
                               bool useLocationDependentDevices)
{
  double closest = 32000;
  bool found = false;
  double closestAngle = 0;
  RyPose closestPose;
  RyRangeSensor *closestSensor = nullptr;
  for (RyRangeSensor *sensor : myRangeSensors)
  {
    sensor->lock();
    if (!useLocationDependentDevices && sensor->dependsOnLocation())
    {
      // The skip leaves the loop body early, so it has to release the lock itself.
      sensor->unlock();
      continue;
    }
    // A sector query fills just the angle and a box query just the pose; the other keeps its
    // initial value.
    double sensorAngle = 0;
    RyPose sensorPose;
    double distance = 0;
    switch (query)
    {
    case CURRENT_IN_SECTOR:
      distance = sensor->closestCurrentInSector(a1, a2, &sensorAngle);
      break;
    case ACCUMULATED_IN_SECTOR:
      distance = sensor->closestAccumulatedInSector(a1, a2, &sensorAngle);
      break;
    case CURRENT_IN_BOX:
      distance = sensor->closestCurrentInBox(a1, a2, a3, a4, &sensorPose);
      break;
    case ACCUMULATED_IN_BOX:
      distance = sensor->closestAccumulatedInBox(a1, a2, a3, a4, &sensorPose);
      break;
    }
    sensor->unlock();
    // The first sensor asked is taken whatever its distance, so the starting 32000 sets no limit.
    // On a tie the earlier sensor stays: of 900, 600 and 600, the second wins.
    if (!found || distance < closest)
    {
      found = true;
      closest = distance;
      closestAngle = sensorAngle;
      closestPose = sensorPose;
      closestSensor = sensor;
    }
  }
  if (!found)
    return -1;
  if (angle != nullptr)
    *angle = closestAngle;
  if (readingPos != nullptr)
    *readingPos = closestPose;
  if (rangeSensor != nullptr)
    *rangeSensor = closestSensor;
  return closest;
}

// A sector query has no position to report, hence the null in that place.
double RyRobot::closestCurrentReadingInSector(double startAngle, double endAngle, double *angle,
                                              RyRangeSensor **rangeSensor,
                                              bool useLocationDependentDevices)
{
  return closestReading(CURRENT_IN_SECTOR, startAngle, endAngle, 0, 0, angle, nullptr,
                        rangeSensor, useLocationDependentDevices);
}

double RyRobot::closestAccumulatedReadingInSector(double startAngle, double endAngle,
                                                  double *angle, RyRangeSensor **rangeSensor,
                                                  bool useLocationDependentDevices)
{
  return closestReading(ACCUMULATED_IN_SECTOR, startAngle, endAngle, 0, 0, angle, nullptr,
                        rangeSensor, useLocationDependentDevices);
}

// A box query reports a position and no angle.
double RyRobot::closestCurrentReadingInBox(double x1, double y1, double x2, double y2,
                                           RyPose *readingPos, RyRangeSensor **rangeSensor,
                                           bool useLocationDependentDevices)
{
  return closestReading(CURRENT_IN_BOX, x1, y1, x2, y2, nullptr, readingPos, rangeSensor,
                        useLocationDependentDevices);
}

double RyRobot::closestAccumulatedReadingInBox(double x1, double y1, double x2, double y2,
                                               RyPose *readingPos, RyRangeSensor **rangeSensor,
                                               bool useLocationDependentDevices)
{
  return closestReading(ACCUMULATED_IN_BOX, x1, y1, x2, y2, nullptr, readingPos, rangeSensor,
                        useLocationDependentDevices);
}

// --- Sonar ---

RySensorReading *RyRobot::getSonar(int num) const
{
  // A lookup with find adds no entry for an unknown number.
  std::map<int, RySensorReading *>::const_iterator it = mySonars.find(num);
  return it == mySonars.end() ? nullptr : it->second;
}

int RyRobot::getSonarRange(int num) const
{
  RySensorReading *reading = getSonar(num);
  return reading != nullptr ? reading->getRange() : -1;
}

// Fresh means stamped with the robot's present counter value, so a reading goes stale as soon as
// the counter moves on.
bool RyRobot::isSonarFresh(int num) const
{
  RySensorReading *reading = getSonar(num);
  return reading != nullptr && reading->getCounterTaken() == myCounter;
}

// Chooses among sonars by the direction each one faces, and returns its number or -1. Equal ranges
// keep the lower number: with 1200, 800 and 800 on sonars 0 to 2, the result is 1.
int RyRobot::findClosestSonar(double startAngle, double endAngle) const
{
  int closest = -1;
  int closestRange = 0;
  for (int i = 0; i < myNumSonar; ++i)
  {
    RySensorReading *reading = getSonar(i);
    if (reading == nullptr)
    {
      RyLog::log(RyLog::Terse, "Have an empty sonar at number %d, there should be %d sonar.", i,
                 myNumSonar);
      continue;
    }
    if (!RyMathUtil::isAngleBetween(reading->getSensorTh(), startAngle, endAngle))
      continue;
    if (closest == -1 || reading->getRange() < closestRange)
    {
      closest = i;
      closestRange = reading->getRange();
    }
  }
  return closest;
}

// Returns -1 when no sonar faces into the sector.
int RyRobot::findClosestSonarRange(double startAngle, double endAngle) const
{
  const int num = findClosestSonar(startAngle, endAngle);
  return num == -1 ? -1 : getSonarRange(num);
}
