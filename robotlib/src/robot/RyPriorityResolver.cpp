/*
 * Fires the active actions from the highest priority down and combines what they ask for into one
 * desired. Requests of equal priority are averaged first, and each finished level is then merged
 * into the running result. The returned pointer is to a member that the next resolve resets, so a
 * caller must copy what it wants to keep.
 */
#include "RyPriorityResolver.h"

#include "RyAction.h"
#include "RyLog.h"
#include "RyRobot.h"

RyPriorityResolver::RyPriorityResolver()
  : RyResolver("RyPriorityResolver",
               "Resolves strictly by using priority, the highest priority action to act is the "
               "one that gets to go.  Does no mixing of any variety.")
{
}

RyPriorityResolver::~RyPriorityResolver() = default;

RyActionDesired *RyPriorityResolver::resolve(ActionMap *actions, RyRobot *robot, bool logActions)
{
  if (actions == nullptr)
    return nullptr;

  myActionDesired.reset();
  RyActionDesired averaging;
  averaging.reset();
  averaging.beginAverage();
  bool firstLevel = true;
  int lastPriority = 0;
  bool firstLogged = true;
  int lastLoggedPriority = 0;

  for (ActionMap::reverse_iterator it = actions->rbegin(); it != actions->rend(); ++it)
  {
    const int priority = it->first;
    RyAction *action = it->second;
    if (action == nullptr || !action->isActive())
      continue;
    // The action gets what was resolved so far, before the level above
    // it is folded in below.
    RyActionDesired *desired = action->fire(myActionDesired);
    if (robot != nullptr && desired != nullptr)
      desired->convertHeading(robot->getTh());

    // A change of priority closes the level before it. With actions at 80, 50 and 50, the first 50
    // merges the 80 level and the second joins the same average.
    if (firstLevel || priority != lastPriority)
    {
      averaging.finishAverage();
      myActionDesired.merge(&averaging);
      averaging.reset();
      averaging.beginAverage();
      firstLevel = false;
      lastPriority = priority;
    }
    averaging.addToAverage(desired);

    if (logActions && desired != nullptr && desired->hasDesires())
    {
      // The flag lets a first level at priority 0 get its heading, since lastLoggedPriority also
      // starts at 0.
      if (firstLogged || priority != lastLoggedPriority)
      {
        RyLog::log(RyLog::Terse, "Priority %d:", priority);
        lastLoggedPriority = priority;
        firstLogged = false;
      }
      RyLog::log(RyLog::Terse, "Action: %s", action->getName());
      desired->log();
    }
  }
  // No later priority closes the last level, so it is merged here.
  averaging.finishAverage();
  myActionDesired.merge(&averaging);
  return &myActionDesired;
}
