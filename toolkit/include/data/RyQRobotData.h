#ifndef RYQROBOTDATA_H
#define RYQROBOTDATA_H

#include <QString>
#include <string>

#include "RyQPoseData.h"

/// The pose subject of a connected robot: where the robot is (x, y and
/// heading, the pose part) and its physical description (type, subtype and
/// footprint) as the robot server reports them.  The robot's producer fills
/// it from the network thread; map items show it like any pose.
///
/// The footprint figures are -1 until the server has reported them.  The
/// subject guards its data with its own recursive mutex.
class RyQRobotData : public RyQPoseData
{
  Q_OBJECT

public:
  explicit RyQRobotData(int robotId, RyQDataProducer *producer = nullptr);
  ~RyQRobotData() override;

  /// Writes x, y and the heading into each pointer that is not null.
  virtual void getPose(int *x, int *y, double *th);
  virtual QString getRobotType();
  virtual QString getRobotSubType();
  virtual int getRobotWidth();
  /// Front plus rear length; -1 when either is negative.
  virtual int getRobotLength();
  virtual int getRobotLengthFront();
  virtual int getRobotLengthRear();
  virtual bool hasLateralVelocity();
  /// Stores all six (a null text as empty) and always notifies.
  virtual void setPhysicalInfo(const char *type, const char *subType, int width,
                               int lengthFront, int lengthRear, bool hasLateralVelocity);

  RyQCoordDataSubject *clone() override;
  /// Copies the pose part and the physical description into another robot
  /// subject; a target of another class is refused.
  void copyDataTo(RyQCoordDataSubject *target) override;
  QRecursiveMutex *getMutex() override;

  RyQDataProducer *getRobotProducer() const { return myRobotProducer; }

protected:
  RyQDataProducer *myRobotProducer;
  std::string myRobotType;
  std::string myRobotSubType;
  int myRobotWidth;
  int myRobotLengthFront;
  int myRobotLengthRear;
  bool myHasLateralVelocity;
  QRecursiveMutex myMutex;
};

#endif // RYQROBOTDATA_H
