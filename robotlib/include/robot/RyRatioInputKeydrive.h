#ifndef RYRATIOINPUTKEYDRIVE_H
#define RYRATIOINPUTKEYDRIVE_H

#include "RyFunctor.h"

class RyActionRatioInput;
class RyRobot;

/// The terminal keyboard as an input of the ratio drive: up and down change
/// the translational ratio by one increment a press, left and right turn
/// at full ratio for one cycle, z and x move sideways (on a robot that
/// can), space stops. The keys are taken on the first cycle.
class RyRatioInputKeydrive
{
public:
  RyRatioInputKeydrive(RyRobot *robot, RyActionRatioInput *input, int priority = 25,
                       double velIncrement = 5);
  virtual ~RyRatioInputKeydrive();
  RyRatioInputKeydrive(const RyRatioInputKeydrive &) = delete;
  RyRatioInputKeydrive &operator=(const RyRatioInputKeydrive &) = delete;

  void takeKeys();
  void giveUpKeys();
  bool hasKeys() const { return myHaveKeys; }

  void up();
  void down();
  void left();
  void right();
  void z();
  void x();
  void space();

  /// The ratio drive's activate and deactivate callbacks.
  void activate();
  void deactivate();
  /// The ratio drive's fire callback: the ratios go to the action.
  void fireCallback();

protected:
  bool lateral() const;

  RyFunctorC<RyRatioInputKeydrive> myUpCB;
  RyFunctorC<RyRatioInputKeydrive> myDownCB;
  RyFunctorC<RyRatioInputKeydrive> myLeftCB;
  RyFunctorC<RyRatioInputKeydrive> myRightCB;
  RyFunctorC<RyRatioInputKeydrive> myZCB;
  RyFunctorC<RyRatioInputKeydrive> myXCB;
  RyFunctorC<RyRatioInputKeydrive> mySpaceCB;
  double myTransRatio;
  double myRotRatio;
  double myThrottle;
  double myLatRatio;
  RyRobot *myRobot;
  bool myHaveKeys;
  double myVelIncrement;
  double myLatVelIncrement;
  RyActionRatioInput *myInput;
  RyFunctorC<RyRatioInputKeydrive> myFireCB;
  RyFunctorC<RyRatioInputKeydrive> myActivateCB;
  RyFunctorC<RyRatioInputKeydrive> myDeactivateCB;
};

#endif
