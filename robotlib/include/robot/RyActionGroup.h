#ifndef RYACTIONGROUP_H
#define RYACTIONGROUP_H

#include <list>

class RyAction;
class RyRobot;

/// Several actions that together make one robot behaviour, added to the
/// robot, switched on exclusively, switched off and removed in one call.
/// The group does not own the actions in its list.
class RyActionGroup
{
public:
  explicit RyActionGroup(RyRobot *robot);
  /// Removes the group's actions from the robot.
  virtual ~RyActionGroup();
  RyActionGroup(const RyActionGroup &) = delete;
  RyActionGroup &operator=(const RyActionGroup &) = delete;

  /// Puts the action first in the list and adds it to the robot.
  virtual void addAction(RyAction *action, int priority);
  virtual void remAction(RyAction *action);
  virtual void activate();
  /// Deactivates every action of the robot, then activates the group's.
  virtual void activateExclusive();
  /// Deactivates every action of the robot, the group's too.
  virtual void deactivate();
  /// Removes the group's actions from the robot; the list keeps them.
  virtual void removeActions();
  virtual std::list<RyAction *> *getActionList() { return &myActions; }

protected:
  std::list<RyAction *> myActions;
  RyRobot *myRobot;
};

#endif
