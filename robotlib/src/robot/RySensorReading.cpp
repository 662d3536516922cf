/*
 * Keeps one range reading of a sensor mounted on the robot. The mount pose and the measured range
 * give a point in robot coordinates, which the caller's transform turns into a world point stored
 * with the poses, counter and time of the reading. Later transforms move the stored world values,
 * while the local point stays as measured.
 */
#include "RySensorReading.h"

#include <cmath>

#include "RyMathUtil.h"

RySensorReading::RySensorReading(double xPos, double yPos, double thPos)
  : myCounterTaken(0), myReading(-1, -1, 0), myLocalReading(0, 0, 0),
    myReadingTaken(-1, -1, -1), myEncoderPoseTaken(0, 0, 0), mySensorCos(1), mySensorSin(0),
    mySensorDistance(0), mySensorAngle(0), myRange(5000), myIgnoreThisReading(false),
    myExtraInt(0), myAdjusted(false)
{
  // Forced, so the cached distance, angle, cosine and sine are computed even if the mount equals
  // the value mySensorPose starts with.
  setSensorPose(xPos, yPos, thPos, true);
}

RySensorReading::~RySensorReading() = default;

// Skips the trigonometry when the mount has not changed. An existing reading is not recomputed;
// the new mount counts from the next one.
void RySensorReading::setSensorPose(double x, double y, double th, bool forceSet)
{
  if (!forceSet && std::fabs(th - mySensorPose.getTh()) < 0.00001 && x == mySensorPose.getX() &&
      y == mySensorPose.getY())
    return;
  mySensorPose.setPose(x, y, th);
  mySensorDistance = std::sqrt(x * x + y * y);
  mySensorAngle = RyMathUtil::atan2Degrees(y, x);
  mySensorCos = RyMathUtil::cosDegrees(th);
  mySensorSin = RyMathUtil::sinDegrees(th);
}

void RySensorReading::setReading(int range, const RyPose &robotPose, const RyPose &encoderPose,
                                 const RyTransform &robotToWorld, uint32_t counter,
                                 const RyTime &timeTaken, bool ignoreThisReading, int extraInt)
{
  myRange = range;
  myCounterTaken = counter;
  myReadingTaken = robotPose;
  myEncoderPoseTaken = encoderPose;
  // A sensor at (100, 0) facing 90 degrees that measures 500 gives the local point (100, 500).
  myLocalReading.setPose(mySensorPose.getX() + range * mySensorCos,
                         mySensorPose.getY() + range * mySensorSin, 0);
  myReading = robotToWorld.apply(myLocalReading);
  myTimeTaken = timeTaken;
  myIgnoreThisReading = ignoreThisReading;
  myExtraInt = extraInt;
  myAdjusted = false;
}

// The offsets run along the robot's axes from the mount position; the mount's heading does not
// turn them. Offsets 300 and 400 give range 500, and fractions are dropped.
void RySensorReading::setReadingFromOffset(int dx, int dy, const RyPose &robotPose,
                                           const RyPose &encoderPose,
                                           const RyTransform &robotToWorld, uint32_t counter,
                                           const RyTime &timeTaken, bool ignoreThisReading,
                                           int extraInt)
{
  // In 64 bits, so that large offsets cannot overflow the squares.
  long long squares = static_cast<long long>(dx) * dx + static_cast<long long>(dy) * dy;
  myRange = static_cast<int>(std::sqrt(static_cast<double>(squares)));
  myCounterTaken = counter;
  myReadingTaken = robotPose;
  myEncoderPoseTaken = encoderPose;
  myLocalReading.setPose(mySensorPose.getX() + dx, mySensorPose.getY() + dy, 0);
  myReading = robotToWorld.apply(myLocalReading);
  myTimeTaken = timeTaken;
  myIgnoreThisReading = ignoreThisReading;
  myExtraInt = extraInt;
  myAdjusted = false;
}

// Moves the point and the robot pose it was taken from together, so they stay consistent. The
// encoder pose has its own method.
void RySensorReading::transformReading(const RyTransform &transform)
{
  myReading = transform.apply(myReading);
  myReadingTaken = transform.apply(myReadingTaken);
}

void RySensorReading::transformEncoderPose(const RyTransform &transform)
{
  myEncoderPoseTaken = transform.apply(myEncoderPoseTaken);
}
