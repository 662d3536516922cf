#ifndef RYACTIONGROUPSTOP_H
#define RYACTIONGROUPSTOP_H

#include "RyActionGroup.h"

/// Holds the robot still.
class RyActionGroupStop : public RyActionGroup
{
public:
  explicit RyActionGroupStop(RyRobot *robot);
  ~RyActionGroupStop() override;
};

#endif
