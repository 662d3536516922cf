#ifndef RYACTIONGROUP_H
#define RYACTIONGROUP_H

#include <list>

class RyAction;
class RyRobot;

/// Several actions that together make one behaviour of a robot, added,
/// switched on exclusively, switched off and removed in one call. A group
/// deletes only the actions it made itself (the predefined groups'), when
/// it is disposed of; a group must go before its robot.
class RyActionGroup
{
public:
  explicit RyActionGroup(RyRobot *robot);
  virtual ~RyActionGroup();
  RyActionGroup(const RyActionGroup &) = delete;
  RyActionGroup &operator=(const RyActionGroup &) = delete;

  /// To the front of the list, and to the robot with the priority.
  virtual void addAction(RyAction *action, int priority);
  /// Every entry of the action from the list, one from the robot.
  virtual void remAction(RyAction *action);
  virtual void activate();
  /// Deactivates every action of the robot, then activates the group's.
  virtual void activateExclusive();
  /// Deactivates every action of the robot, not only the group's.
  virtual void deactivate();
  /// Takes the group's actions off the robot; the list keeps them.
  virtual void removeActions();
  /// Deletes the actions the group made itself (none in a plain group)
  /// and forgets them; actions added from outside stay untouched.
  virtual void disposeActions();
  virtual std::list<RyAction *> *getActionList() { return &myActions; }

protected:
  /// Whether the group has a robot; logs the message when it has none.
  bool haveRobot(const char *message) const;
  /// Adds an action that the group made and owns.
  void addOwnedAction(RyAction *action, int priority);

  std::list<RyAction *> myActions;
  RyRobot *myRobot;
  std::list<RyAction *> myOwnedActions;
};

#endif
