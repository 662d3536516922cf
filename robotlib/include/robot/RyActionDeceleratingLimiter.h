#ifndef RYACTIONDECELERATINGLIMITER_H
#define RYACTIONDECELERATINGLIMITER_H

#include "RyAction.h"

class RyConfig;
class RyRangeSensor;

/// For one direction of travel: watches a box of range readings ahead of
/// that side of the robot, raises the deceleration so that the robot stops
/// before a clearance zone, and stops it at once (optionally with an
/// emergency stop) when something is already inside. The box widens and
/// lengthens with speed.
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

  RyActionDeceleratingLimiter(const char *name = "limitAndDecel",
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
  /// The tuning values into a section of the configuration, each key the
  /// prefix (none for null) followed by the value's name.
  void addToConfig(RyConfig *config, const char *section, const char *prefix = nullptr);
  bool getStopped() const { return myLastStopped; }
  Direction getDirection() const { return myDirection; }
  /// Whether readings of location-dependent devices count.
  void setUseLocationDependentDevices(bool use) { myUseLocationDependentDevices = use; }
  bool getUseLocationDependentDevices() const { return myUseLocationDependentDevices; }

protected:
  /// The deceleration of an emergency: the set maximum, the robot's top
  /// deceleration from its configuration packet, or the preferred one.
  double emergencyDecel() const;
  void setDecel(double decel);
  void setLimitZero();
  static const char *sensorName(const RyRangeSensor *sensor);

  bool myLastStopped;
  Direction myDirection;
  double myClearance;
  double mySideClearanceAtSlowSpeed;
  double myPaddingAtSlowSpeed;
  double mySlowSpeed;
  double mySideClearanceAtFastSpeed;
  double myPaddingAtFastSpeed;
  double myFastSpeed;
  double myPreferredDecel;
  double myMaxEmergencyDecel;
  bool myUseEStop;
  bool myUseLocationDependentDevices;
  RyActionDesired myDesired;
};

#endif
