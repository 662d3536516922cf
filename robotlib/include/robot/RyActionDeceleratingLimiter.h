#ifndef RYACTIONDECELERATINGLIMITER_H
#define RYACTIONDECELERATINGLIMITER_H

#include "RyAction.h"
#include "RyActionDesired.h"

class RyConfig;

/// Guards one direction of travel: watches a box of range readings on that
/// side of the robot, raises the deceleration so that the robot stops short
/// of a clearance zone, and stops it at once (optionally with an emergency
/// stop) when something is already inside it.
class RyActionDeceleratingLimiter : public RyAction
{
public:
  enum Direction
  {
    DIR_FORWARD = 0,
    DIR_BACKWARD = 1,
    DIR_LEFT = 2,
    DIR_RIGHT = 3
  };

  explicit RyActionDeceleratingLimiter(const char *name = "limitAndDecel",
                                       Direction direction = DIR_FORWARD);
  ~RyActionDeceleratingLimiter() override;

  RyActionDesired *fire(RyActionDesired currentDesired) override;
  RyActionDesired *getDesired() override { return &myDesired; }
  const RyActionDesired *getDesired() const override { return &myDesired; }

  void setParameters(double clearance = 100, double sideClearanceAtSlowSpeed = 50,
                     double paddingAtSlowSpeed = 50, double slowSpeed = 200,
                     double sideClearanceAtFastSpeed = 400, double paddingAtFastSpeed = 300,
                     double fastSpeed = 1000, double preferredDecel = 600, bool useEStop = false,
                     double maxEmergencyDecel = 0);
  /// Adds the tuning parameters to a section, each name after the prefix
  /// (null counts as empty).
  void addToConfig(RyConfig *config, const char *section, const char *prefix = nullptr);
  /// Whether the range queries include location-dependent devices.
  void setUseLocationDependentDevices(bool use) { myUseLocationDependentDevices = use; }
  bool getUseLocationDependentDevices() const { return myUseLocationDependentDevices; }
  bool isStopped() const { return myStopped; }
  Direction getDirection() const { return myDirection; }

protected:
  void setDecel(double decel);
  void setZeroLimit();

  bool myStopped = false;
  Direction myDirection;
  double myClearance = 100;
  double mySideClearanceAtSlowSpeed = 50;
  double myPaddingAtSlowSpeed = 50;
  double mySlowSpeed = 200;
  double mySideClearanceAtFastSpeed = 400;
  double myPaddingAtFastSpeed = 300;
  double myFastSpeed = 1000;
  double myPreferredDecel = 600;
  double myMaxEmergencyDecel = 0;
  bool myUseEStop = false;
  bool myUseLocationDependentDevices = true;
  RyActionDesired myDesired;
};

#endif
