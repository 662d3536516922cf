#include "RyAction.h"

#include "RyLog.h"
#include "RyRobot.h"

bool RyAction::ourDefaultActivationState = true;

RyAction::RyAction(const char *name, const char *description)
  : myRobot(nullptr), myIsActive(ourDefaultActivationState), myNumArgs(0),
    myName(name ? name : ""), myDescription(description ? description : "")
{
}

RyAction::~RyAction()
{
  if (myRobot != nullptr)
    myRobot->remAction(this);
}

RyArg *RyAction::getArg(int number)
{
  std::map<int, RyArg>::iterator it = myArgumentMap.find(number);
  return it == myArgumentMap.end() ? nullptr : &it->second;
}

const RyArg *RyAction::getArg(int number) const
{
  std::map<int, RyArg>::const_iterator it = myArgumentMap.find(number);
  return it == myArgumentMap.end() ? nullptr : &it->second;
}

void RyAction::addArgument(const RyArg &arg)
{
  myArgumentMap[myNumArgs] = arg;
  ++myNumArgs;
}

void RyAction::log(bool verbose) const
{
  RyLog::log(RyLog::Terse, "Action %s isActive %d", myName.c_str(), myIsActive ? 1 : 0);
  const RyActionDesired *desired = getDesired();
  if (myIsActive && desired != nullptr)
    desired->log();
  if (!verbose)
    return;
  if (!myDescription.empty())
    RyLog::log(RyLog::Terse, "Action %s is described as: %s", myName.c_str(),
               myDescription.c_str());
  else
    RyLog::log(RyLog::Terse, "Action %s has no description.", myName.c_str());
  if (myNumArgs > 0)
  {
    RyLog::log(RyLog::Terse, "Action %s has %d arguments, of type(s):", myName.c_str(),
               myNumArgs);
    for (int i = 0; i < myNumArgs; ++i)
      if (const RyArg *arg = getArg(i))
        arg->print();
    RyLog::log(RyLog::Terse, "%s", "");
  }
  else
    RyLog::log(RyLog::Terse, "Action %s has no arguments.\n", myName.c_str());
}
