#ifndef RYPRIORITYRESOLVER_H
#define RYPRIORITYRESOLVER_H

#include "RyActionDesired.h"
#include "RyResolver.h"

/// The robot's resolver: higher priorities take each channel's strength
/// first and lower ones get only what is left; actions of equal priority
/// are averaged by strength.
class RyPriorityResolver : public RyResolver
{
public:
  RyPriorityResolver();
  ~RyPriorityResolver() override;

  /// Fires the active actions from the highest priority down (among equal
  /// priorities the one added last first). Each action sees a copy of what
  /// was resolved before its level's predecessor was folded in.
  RyActionDesired *resolve(ActionMap *actions, RyRobot *robot, bool logActions = false) override;

protected:
  RyActionDesired myActionDesired;
};

#endif
