#ifndef RYROBOTGENERIC_H
#define RYROBOTGENERIC_H

#include "RyRobotParams.h"

/// The parameter set of a robot that matches no built-in model: exactly the
/// defaults of the base set, with an empty Subclass.
class RyRobotGeneric : public RyRobotParams
{
public:
  RyRobotGeneric();
  ~RyRobotGeneric() override;
};

#endif
