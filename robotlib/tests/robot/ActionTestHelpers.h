#ifndef ACTIONTESTHELPERS_H
#define ACTIONTESTHELPERS_H

// Pieces of the action tests: a range sensor with scripted answers, a
// parameter set whose size and accessories a test chooses, and a robot on
// the fake controller whose velocity, stall word and heading come from
// scripted motor packets.

#include <cmath>
#include <string>

#include "RobotTestHelpers.h"
#include "RyRangeSensor.h"
#include "RyRobotParams.h"

/// Answers every box and sector query with one scripted distance and
/// angle; remembers the last box and sector it was asked about.
class ScriptedRangeSensor : public RyRangeSensor
{
public:
  explicit ScriptedRangeSensor(const char *name = "laser") : myName(name) {}
  const char *getName() const override { return myName.c_str(); }
  void setRobot(RyRobot *) override {}
  double closestCurrentInSector(double start, double end, double *angle) override
  {
    mySectorStart = start;
    mySectorEnd = end;
    ++mySectorQueries;
    *angle = myAngle;
    return myDistance;
  }
  double closestAccumulatedInSector(double start, double end, double *angle) override
  {
    return closestCurrentInSector(start, end, angle);
  }
  double closestCurrentInBox(double x1, double y1, double x2, double y2, RyPose *pose) override
  {
    myBox[0] = x1, myBox[1] = y1, myBox[2] = x2, myBox[3] = y2;
    ++myBoxQueries;
    if (myBoxAnswer)
      return myBoxAnswer(x1, y1, x2, y2);
    pose->setPose(myDistance, 0, 0);
    return myDistance;
  }
  double closestAccumulatedInBox(double x1, double y1, double x2, double y2, RyPose *pose) override
  {
    return closestCurrentInBox(x1, y1, x2, y2, pose);
  }
  void moveReadingsBy(const RyTransform &, bool) override {}
  int lock() override { return 0; }
  int unlock() override { return 0; }
  bool dependsOnLocation() const override { return false; }

  std::string myName;
  double myDistance = 32000;
  double myAngle = 0;
  double myBox[4] = {0, 0, 0, 0};
  double mySectorStart = 0, mySectorEnd = 0;
  int myBoxQueries = 0;
  int mySectorQueries = 0;
  /// When set, answers the box queries instead of the fixed distance.
  std::function<double(double, double, double, double)> myBoxAnswer;
};

/// A parameter set a test shapes: 400 mm wide, 500 long, radius 250,
/// velocities in mm/s, absolute maxima far above what tests ask.
class TestParams : public RyRobotParams
{
public:
  TestParams()
  {
    myRobotWidth = 400;
    myRobotLength = 500;
    myRobotRadius = 250;
    myVelConvFactor = 1;
    myMaxVelocity = 2000;
    myMaxRVelocity = 300;
    myMaxLatVelocity = 1000;
  }
  TestParams &tableIR(bool on)
  {
    myTableSensingIR = on;
    return *this;
  }
  TestParams &frontBumpers(int count)
  {
    myFrontBumpers = count > 0;
    myNumFrontBumpers = count;
    return *this;
  }
  TestParams &rearBumpers(int count)
  {
    myRearBumpers = count > 0;
    myNumRearBumpers = count;
    return *this;
  }
  TestParams &lateral(bool on)
  {
    myHasLatVel = on;
    return *this;
  }
};

/// A connected robot on the fake controller with TestParams and,
/// optionally, one scripted range sensor.
class ActionRobot : public ConnectedRobot
{
public:
  explicit ActionRobot(TestParams *params = new TestParams, bool withSensor = true)
  {
    connect();
    robot().replaceParamSet(params);
    if (withSensor)
      robot().addRangeSensor(&mySensor);
  }
  ~ActionRobot() { robot().removeRangeSensor(&mySensor); }

  /// One motor packet: the velocity (mm/s), the stall and bumper word and
  /// the lateral velocity.
  void drive(int vel, int stall = 0, int latVel = 0, int rotVel = 0)
  {
    FakeController::Motor m;
    m.leftVel = m.rightVel = vel;
    m.stall = stall;
    m.latVel = latVel;
    m.rotVel10 = rotVel * 10;
    motor(m);
  }
  void heading(double th) { robot().resetPoseTo(RyPose(0, 0, th)); }
  ScriptedRangeSensor &sensor() { return mySensor; }

private:
  ScriptedRangeSensor mySensor;
};

#endif
