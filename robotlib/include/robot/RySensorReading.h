#ifndef RYSENSORREADING_H
#define RYSENSORREADING_H

#include <cstdint>

#include "RyPose.h"
#include "RyTime.h"
#include "RyTransform.h"

/// One range reading of a sensor mounted on the robot (a sonar transducer):
/// the sensor's pose on the robot, the measured range, where the reading
/// lies in robot and in world coordinates, the robot's poses when it was
/// taken, and its time. The robot reads and writes it under its own lock.
class RySensorReading
{
public:
  /// A sensor at (x, y) on the robot looking along th (degrees).
  RySensorReading(double xPos = 0, double yPos = 0, double thPos = 0);
  RySensorReading(const RySensorReading &other) = default;
  RySensorReading &operator=(const RySensorReading &other) = default;
  virtual ~RySensorReading();

  /// Places the sensor; without force an unchanged pose (heading within
  /// 0.00001) changes nothing.
  void setSensorPose(double x, double y, double th, bool forceSet = false);
  /// A reading along the sensor's heading.
  void setReading(int range, const RyPose &robotPose, const RyPose &encoderPose,
                  const RyTransform &robotToWorld, uint32_t counter, const RyTime &timeTaken,
                  bool ignoreThisReading = false, int extraInt = 0);
  /// A reading given as an offset from the sensor in robot coordinates.
  void setReadingFromOffset(int dx, int dy, const RyPose &robotPose, const RyPose &encoderPose,
                            const RyTransform &robotToWorld, uint32_t counter,
                            const RyTime &timeTaken, bool ignoreThisReading = false,
                            int extraInt = 0);
  /// Moves the reading and the robot pose when taken.
  void transformReading(const RyTransform &transform);
  /// Moves the encoder pose when taken.
  void transformEncoderPose(const RyTransform &transform);

  int getRange() const { return myRange; }
  uint32_t getCounterTaken() const { return myCounterTaken; }
  RyPose getPose() const { return myReading; }
  double getX() const { return myReading.getX(); }
  double getY() const { return myReading.getY(); }
  RyPose getLocalPose() const { return myLocalReading; }
  double getLocalX() const { return myLocalReading.getX(); }
  double getLocalY() const { return myLocalReading.getY(); }
  RyPose getPoseTaken() const { return myReadingTaken; }
  RyPose getEncoderPoseTaken() const { return myEncoderPoseTaken; }
  RyPose getSensorPosition() const { return mySensorPose; }
  double getSensorX() const { return mySensorPose.getX(); }
  double getSensorY() const { return mySensorPose.getY(); }
  double getSensorTh() const { return mySensorPose.getTh(); }
  double getSensorDX() const { return mySensorCos; }
  double getSensorDY() const { return mySensorSin; }
  double getSensorDistance() const { return mySensorDistance; }
  double getSensorAngle() const { return mySensorAngle; }
  RyTime getTimeTaken() const { return myTimeTaken; }
  bool getIgnoreThisReading() const { return myIgnoreThisReading; }
  void setIgnoreThisReading(bool ignore) { myIgnoreThisReading = ignore; }
  int getExtraInt() const { return myExtraInt; }
  bool getAdjusted() const { return myAdjusted; }
  void setAdjusted(bool adjusted) { myAdjusted = adjusted; }

protected:
  uint32_t myCounterTaken;
  RyPose myReading;
  RyPose myLocalReading;
  RyPose myReadingTaken;
  RyPose myEncoderPoseTaken;
  RyPose mySensorPose;
  double mySensorCos;
  double mySensorSin;
  double mySensorDistance;
  double mySensorAngle;
  int myRange;
  RyTime myTimeTaken;
  bool myIgnoreThisReading;
  int myExtraInt;
  bool myAdjusted;
};

#endif
