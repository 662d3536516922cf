#ifndef RYRANGESENSOR_H
#define RYRANGESENSOR_H

#include "RyPose.h"
#include "RyTransform.h"

class RyRobot;

/// What the robot needs of a source of range readings (a laser scanner and
/// the like) attached to it. The robot locks the sensor around each call;
/// a sensor must not take the robot's lock inside these calls.
class RyRangeSensor
{
public:
  virtual ~RyRangeSensor() = default;

  virtual const char *getName() const = 0;
  /// The robot the sensor was attached to.
  virtual void setRobot(RyRobot *robot) = 0;
  /// The distance of the closest current reading whose angle (degrees, on
  /// the robot) lies between the two angles; angle receives its angle.
  virtual double closestCurrentInSector(double startAngle, double endAngle,
                                        double *angle) = 0;
  virtual double closestAccumulatedInSector(double startAngle, double endAngle,
                                            double *angle) = 0;
  /// The distance of the closest current reading inside the box given in
  /// robot coordinates (mm); readingPose receives where it lies.
  virtual double closestCurrentInBox(double x1, double y1, double x2, double y2,
                                     RyPose *readingPose) = 0;
  virtual double closestAccumulatedInBox(double x1, double y1, double x2, double y2,
                                         RyPose *readingPose) = 0;
  /// Moves the readings (the accumulated ones too with cumulative).
  virtual void moveReadingsBy(const RyTransform &transform, bool cumulative) = 0;
  virtual int lock() = 0;
  virtual int unlock() = 0;
  /// Whether the readings depend on where the robot is (a map, say).
  virtual bool dependsOnLocation() const = 0;
};

#endif
