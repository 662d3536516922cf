#ifndef RYACTIONKEYDRIVE_H
#define RYACTIONKEYDRIVE_H

#include "RyAction.h"
#include "RyFunctor.h"

class RyKeyHandler;

/// Drives the robot from the terminal's arrow keys: up and down change the
/// held speed by one increment a press, left and right turn by one turn
/// increment a press, space stops. The keys are checked once a cycle by
/// the robot's key handler task.
class RyActionKeydrive : public RyAction
{
public:
  RyActionKeydrive(const char *name = "keydrive", double transVelMax = 400,
                   double turnAmountMax = 24, double velIncrement = 25, double turnIncrement = 8);
  ~RyActionKeydrive() override;

  /// Takes the keys (making the process's key handler when there is none).
  void setRobot(RyRobot *robot) override;
  void activate() override;
  void deactivate() override;
  RyActionDesired *fire(RyActionDesired currentDesired) override;
  RyActionDesired *getDesired() override { return &myDesired; }
  const RyActionDesired *getDesired() const override { return &myDesired; }

  void takeKeys();
  void giveUpKeys();
  void setMaxSpeeds(double transVelMax, double turnAmountMax);
  void setIncrements(double velIncrement, double turnIncrement);

  void up();
  void down();
  void left();
  void right();
  void space();

  /// The process's key handler. When there is none and a robot is given,
  /// one is made on standard input in raw mode, registered with the
  /// library and given to the robot, which checks the keys every cycle.
  static RyKeyHandler *processKeyHandler(RyRobot *robot);

protected:
  RyFunctorC<RyActionKeydrive> myUpCB;
  RyFunctorC<RyActionKeydrive> myDownCB;
  RyFunctorC<RyActionKeydrive> myLeftCB;
  RyFunctorC<RyActionKeydrive> myRightCB;
  RyFunctorC<RyActionKeydrive> mySpaceCB;
  RyActionDesired myDesired;
  double myTransVelMax;
  double myTurnAmountMax;
  double myVelIncrement;
  double myTurnIncrement;
  double myDeltaVel;
  double myDeltaHeading;
  double myDesiredSpeed;
  bool mySpeedReset;
};

#endif
