/*
 * Handles a set of actions on one robot together, from adding and activating to removal. Actions
 * given to addAction stay the caller's to delete, while those given to addOwnedAction are deleted
 * by disposeActions. Calls that need the robot log a message and stop if it is null.
 */
#include "RyActionGroup.h"

#include "RyAction.h"
#include "RyLog.h"
#include "RyRobot.h"

RyActionGroup::RyActionGroup(RyRobot *robot) : myRobot(robot) {}

bool RyActionGroup::haveRobot(const char *message) const
{
  if (myRobot == nullptr)
    RyLog::log(RyLog::Terse, "%s", message);
  return myRobot != nullptr;
}

RyActionGroup::~RyActionGroup()
{
  // A destructor runs its own class's disposeActions, not a derived one, so subclasses with more
  // to clean up repeat these calls in their own destructors.
  removeActions();
  disposeActions();
}

void RyActionGroup::addAction(RyAction *action, int priority)
{
  if (!haveRobot("RyActionGroup::addAction: NULL robot pointer... failed."))
    return;
  myActions.push_front(action);
  myRobot->addAction(action, priority);
}

void RyActionGroup::remAction(RyAction *action)
{
  if (!haveRobot("RyActionGroup::remAction: NULL robot pointer... failed."))
    return;
  myActions.remove(action);
  myRobot->remAction(action);
}

void RyActionGroup::activate()
{
  if (!haveRobot("RyActionGroup::activate: NULL robot pointer... failed."))
    return;
  for (RyAction *action : myActions)
    action->activate();
}

void RyActionGroup::activateExclusive()
{
  if (!haveRobot("RyActionGroup::activateExclusive: NULL robot pointer... failed."))
    return;
  // This comes first, as it would otherwise switch the group's own actions off again.
  myRobot->deactivateActions();
  for (RyAction *action : myActions)
    action->activate();
}

void RyActionGroup::deactivate()
{
  if (!haveRobot("RyActionGroup::deactivate: NULL robot pointer... failed."))
    return;
  myRobot->deactivateActions();
  for (RyAction *action : myActions)
    action->deactivate();
}

void RyActionGroup::removeActions()
{
  if (!haveRobot("RyActionGroup::removeActions: NULL robot pointer... very bad."))
    return;
  for (RyAction *action : myActions)
    myRobot->remAction(action);
}

void RyActionGroup::addOwnedAction(RyAction *action, int priority)
{
  // Ownership is noted first, so the action is still deleted later even if a null robot makes
  // addAction give up.
  myOwnedActions.push_back(action);
  addAction(action, priority);
}

void RyActionGroup::disposeActions()
{
  for (RyAction *action : myOwnedActions)
  {
    myActions.remove(action);
    if (myRobot != nullptr)
      myRobot->remAction(action);
    // Already off the robot: the action must not look for it again.
    action->setRobot(nullptr);
    delete action;
  }
  myOwnedActions.clear();
}
