#ifndef RYACTIONGROUPRATIODRIVE_H
#define RYACTIONGROUPRATIODRIVE_H

#include "RyActionGroupRatioDriveUnsafe.h"

class RyActionDeceleratingLimiter;

/// The ratio drive and its inputs, guarded by decelerating limiters in
/// front, behind and, on a robot that moves sideways, at both sides.
class RyActionGroupRatioDrive : public RyActionGroupRatioDriveUnsafe
{
public:
  explicit RyActionGroupRatioDrive(RyRobot *robot);
  ~RyActionGroupRatioDrive() override;

  /// The ratio drive's parameters, then the front and back limiters' with
  /// the prefixes "Forward" and "Backward".
  void addToConfig(RyConfig *config, const char *section) override;
  void disposeActions() override;

protected:
  RyActionDeceleratingLimiter *myDeceleratingLimiterForward;
  RyActionDeceleratingLimiter *myDeceleratingLimiterBackward;
  RyActionDeceleratingLimiter *myDeceleratingLimiterLateralLeft;
  RyActionDeceleratingLimiter *myDeceleratingLimiterLateralRight;
};

#endif
