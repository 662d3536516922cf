#ifndef RYACTIONGROUPSTOP_H
#define RYACTIONGROUPSTOP_H

#include <memory>

#include "RyActionGroup.h"

class RyActionStop;

/// The behaviour that keeps the robot still: a stop action ("stop",
/// priority 100), which the group creates and deletes. Other actions added
/// to it stay their owners'.
class RyActionGroupStop : public RyActionGroup
{
public:
  explicit RyActionGroupStop(RyRobot *robot);
  ~RyActionGroupStop() override;

protected:
  std::unique_ptr<RyActionStop> myStop;
};

#endif
