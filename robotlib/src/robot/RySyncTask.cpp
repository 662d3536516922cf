/*
 * A tree of named tasks that the synchronous loop runs from the root. Each task invokes its
 * functor, if it has one, and then its children; its state decides whether it and everything below
 * it run at all. A parent owns its children and deletes them with itself. The sources used for
 * time warnings are inherited from the parent at construction and can later be replaced for a
 * whole subtree.
 */
#include "RySyncTask.h"

#include <cstring>

#include "RyLog.h"
#include "RyTime.h"

RySyncTask::RySyncTask(const char *name, RyFunctor *functor, int *statePointer,
                       RySyncTask *parent)
  : myStatePointer(statePointer), myState(0), myFunctor(functor), myName(name ? name : ""),
    myParent(parent), myIsDeleting(false), myWarningTimeSource(nullptr),
    myNoWarningSource(nullptr), myHasRun(false), myRunningChild(nullptr)
{
  // Goes through statePointer when there is one, so the caller's variable is reset to 0 too.
  setState(0);
  if (parent != nullptr)
  {
    myWarningTimeSource = parent->myWarningTimeSource;
    myNoWarningSource = parent->myNoWarningSource;
  }
}

// Deletes the whole subtree. The functor and the state variable belong to others and are left
// alone.
RySyncTask::~RySyncTask()
{
  myIsDeleting = true;
  // A child deleted on its own must leave its parent's map. While the parent is deleting, it is
  // walking that map, and an erase would break the walk.
  if (myParent != nullptr && !myParent->myIsDeleting)
    myParent->removeChild(this);
  // Each child sees this task deleting and leaves the map alone.
  for (std::multimap<int, RySyncTask *>::iterator it = myChildren.begin();
       it != myChildren.end(); ++it)
    delete it->second;
  myChildren.clear();
}

// The state lives in one place: the caller's variable if one was given, otherwise myState. Outside
// code can thus suspend a task by writing its own variable.
int RySyncTask::getState() const
{
  return myStatePointer != nullptr ? *myStatePointer : myState;
}

void RySyncTask::setState(int state)
{
  if (myStatePointer != nullptr)
    *myStatePointer = state;
  else
    myState = state;
}

void RySyncTask::run()
{
  myHasRun = true;
  // Read once, before the functor. A functor that suspends its own task still has the children run
  // in this pass, and the change counts from the next.
  int state = getState();
  if (state == SUSPEND || state == SUCCESS || state == FAILURE)
    return;

  RyTime start;
  if (myFunctor != nullptr)
    myFunctor->invoke();
  // Asked after the functor has run, so a functor can call off the warning for its own long run.
  // The time covers this functor and not the children.
  if (myNoWarningSource != nullptr && !myNoWarningSource->invokeWithResult() &&
      myFunctor != nullptr && myWarningTimeSource != nullptr)
  {
    unsigned int warningTime = myWarningTimeSource->invokeWithResult();
    int elapsed = start.msecSince();
    // A negative elapsed time, as after a clock change, would become a huge unsigned number, so it
    // is ruled out before the cast.
    if (warningTime != 0 && elapsed > 0 && static_cast<unsigned int>(elapsed) > warningTime)
      RyLog::log(RyLog::Normal, "Warning: Task '%s' took %d ms to run (longer than the %d warning time)",
                 myName.c_str(), elapsed, static_cast<int>(warningTime));
  }

  // Highest position first; among equal positions the one added last first.
  for (std::multimap<int, RySyncTask *>::reverse_iterator it = myChildren.rbegin();
       it != myChildren.rend(); ++it)
  {
    // Leaves a trail that getRunning follows from the root down to the task at work.
    myRunningChild = it->second;
    it->second->run();
  }
  myRunningChild = nullptr;
}

// Follows the trail to its end. With no child marked, a task that has a functor names itself, even
// if the functor has already returned.
RySyncTask *RySyncTask::getRunning()
{
  if (!myHasRun)
    return nullptr;
  if (myRunningChild != nullptr)
    return myRunningChild->getRunning();
  if (myFunctor != nullptr)
    return this;
  RyLog::log(RyLog::Normal,
             "RySyncTask::getRunning: Tried to get running, but apparently nothing was running");
  return nullptr;
}

// The new task belongs to this one. Positions may repeat: children added at 50, 80 and 50 run as
// 80, the later 50, then the first 50.
RySyncTask *RySyncTask::addChild(const char *name, int position, RyFunctor *functor,
                                 int *statePointer)
{
  RySyncTask *child = new RySyncTask(name, functor, statePointer, this);
  myChildren.insert(std::make_pair(position, child));
  return child;
}

// A branch has no functor of its own and serves to order and suspend the tasks below it.
RySyncTask *RySyncTask::addBranch(const char *name, int position, int *statePointer)
{
  return addChild(name, position, nullptr, statePointer);
}

RySyncTask *RySyncTask::addLeaf(const char *name, int position, RyFunctor *functor,
                                int *statePointer)
{
  return addChild(name, position, functor, statePointer);
}

// Unlinks without deleting, as the child's destructor relies on. Other callers take over the task.
void RySyncTask::removeChild(RySyncTask *child)
{
  for (std::multimap<int, RySyncTask *>::iterator it = myChildren.begin();
       it != myChildren.end(); ++it)
    if (it->second == child)
    {
      myChildren.erase(it);
      return;
    }
}

// Searches the whole subtree, this task first and then children by rising position, the reverse of
// the running order. Where names repeat, the first one met is returned.
RySyncTask *RySyncTask::findByName(const char *name)
{
  if (name != nullptr && myName == name)
    return this;
  for (std::multimap<int, RySyncTask *>::iterator it = myChildren.begin();
       it != myChildren.end(); ++it)
    if (RySyncTask *found = it->second->findByName(name))
      return found;
  return nullptr;
}

RySyncTask *RySyncTask::findByFunctor(RyFunctor *functor)
{
  if (myFunctor != nullptr && myFunctor == functor)
    return this;
  for (std::multimap<int, RySyncTask *>::iterator it = myChildren.begin();
       it != myChildren.end(); ++it)
    if (RySyncTask *found = it->second->findByFunctor(functor))
      return found;
  return nullptr;
}

// Looks at direct children alone, unlike findByName.
RySyncTask *RySyncTask::findChild(const char *name)
{
  for (std::multimap<int, RySyncTask *>::iterator it = myChildren.begin();
       it != myChildren.end(); ++it)
    if (name != nullptr && it->second->myName == name)
      return it->second;
  return nullptr;
}

RySyncTask *RySyncTask::findChild(RyFunctor *functor)
{
  for (std::multimap<int, RySyncTask *>::iterator it = myChildren.begin();
       it != myChildren.end(); ++it)
    if (functor != nullptr && it->second->myFunctor == functor)
      return it->second;
  return nullptr;
}

// Overwrites the source in the whole subtree, including one set separately further down.
void RySyncTask::setCycleWarningTimeSource(RyRetFunctor<unsigned int> *source)
{
  myWarningTimeSource = source;
  for (std::multimap<int, RySyncTask *>::iterator it = myChildren.begin();
       it != myChildren.end(); ++it)
    it->second->setCycleWarningTimeSource(source);
}

void RySyncTask::setNoWarningSource(RyRetFunctor<bool> *source)
{
  myNoWarningSource = source;
  for (std::multimap<int, RySyncTask *>::iterator it = myChildren.begin();
       it != myChildren.end(); ++it)
    it->second->setNoWarningSource(source);
}

void RySyncTask::logTree(int depth)
{
  std::string line(depth > 0 ? static_cast<size_t>(depth) : 0, '\t');
  line += myName;
  line += " (";
  switch (getState())
  {
  case INIT:
    line += "INIT, running)";
    break;
  case RESUME:
    line += "RESUME, running)";
    break;
  case ACTIVE:
    line += "ACTIVE, running)";
    break;
  case SUSPEND:
    line += "SUSPEND, NOT running)";
    break;
  case SUCCESS:
    line += "SUCCESS, NOT running)";
    break;
  case FAILURE:
    line += "FAILURE, NOT running)";
    break;
  // Any other number counts as running, because run stops for just the three states above.
  default:
    line += std::to_string(getState()) + ", running)";
    break;
  }
  RyLog::log(RyLog::Terse, "%s", line.c_str());
  // Same order as run, so the log reads in running order.
  for (std::multimap<int, RySyncTask *>::reverse_iterator it = myChildren.rbegin();
       it != myChildren.rend(); ++it)
    it->second->logTree(depth + 1);
}
