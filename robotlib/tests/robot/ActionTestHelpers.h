#ifndef ACTIONTESTHELPERS_H
#define ACTIONTESTHELPERS_H

// Pieces of the action tests: a range sensor with scripted answers, a
// parameter set whose size and accessories a test chooses, a robot on the
// fake controller whose velocity, stall word and heading come from
// scripted motor packets, and terminal keys fed through a pipe.

#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "RobotTestHelpers.h"
#include "RyKeyHandler.h"
#include "RyRangeSensor.h"
#include "RyRobotParams.h"
#include "Umbo.h"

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

/// An action on an ActionRobot (so that it knows its robot), fired with
/// what the actions above it would have resolved.
template <class A> struct Rig
{
  template <class... Args>
  explicit Rig(TestParams *params, Args... args) : robot(params), action(args...)
  {
    robot.robot().addAction(&action, 50);
  }
  ~Rig() { robot.robot().remAction(&action); }
  RyActionDesired *fire(const RyActionDesired &current = RyActionDesired())
  {
    return action.fire(current);
  }
  ActionRobot robot;
  A action;
};

// A key handler reading a pipe, registered as the process's while it
// lives; press() writes keys and lets the handler call their functors.
class ScriptedKeys
{
public:
  ScriptedKeys()
  {
    int fds[2];
    EXPECT_EQ(pipe(fds), 0);
    fcntl(fds[0], F_SETFL, fcntl(fds[0], F_GETFL) | O_NONBLOCK);
    myRead = fdopen(fds[0], "r");
    myWrite = fds[1];
    myHandler = std::make_unique<RyKeyHandler>(false, false, myRead, false);
    Umbo::setKeyHandler(myHandler.get());
  }
  ~ScriptedKeys()
  {
    Umbo::setKeyHandler(nullptr);
    myHandler.reset();
    fclose(myRead);
    close(myWrite);
  }
  void press(const std::string &keys)
  {
    EXPECT_EQ(write(myWrite, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
    myHandler->checkKeys();
  }
  RyKeyHandler *handler() { return myHandler.get(); }

  static const char *up() { return "\x1b[A"; }
  static const char *down() { return "\x1b[B"; }
  static const char *left() { return "\x1b[D"; }
  static const char *right() { return "\x1b[C"; }

private:
  FILE *myRead = nullptr;
  int myWrite = -1;
  std::unique_ptr<RyKeyHandler> myHandler;
};

#endif
