#ifndef RYQHASMODIFIABLEROBOTID_H
#define RYQHASMODIFIABLEROBOTID_H

#include "RyQHasRobotId.h"

/// An object that can be moved to another robot.
///
/// A Qt object that follows the environment's current robot declares
/// setRobotId(int) as a Qt slot: RyQEnv::addRobotIdListener connects its
/// currentRobotIdChanged(int) to that slot by name.
class RyQHasModifiableRobotId : public RyQHasRobotId
{
public:
  ~RyQHasModifiableRobotId() override;
  virtual void setRobotId(int robotId) = 0;
};

#endif // RYQHASMODIFIABLEROBOTID_H
