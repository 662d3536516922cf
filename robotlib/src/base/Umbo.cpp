#include "Umbo.h"

#include <cstdlib>

#include "RyFunctor.h"
#include "RyLog.h"
#include "RyThread.h"

bool Umbo::ourRunning = false;
bool Umbo::ourShuttingDown = false;
RyMutex Umbo::ourShuttingDownMutex __attribute__((init_priority(150)));
std::list<RyFunctor *> Umbo::ourUninitCBs __attribute__((init_priority(150)));
std::multimap<int, RyFunctor *> Umbo::ourLogOptionsCBs __attribute__((init_priority(150)));
// Made after the logger and the other library statics it logs through.
RyConfig Umbo::ourConfig __attribute__((init_priority(160)))(nullptr, false, false, false, true);
bool Umbo::ourExiting = false;
RyMutex Umbo::ourExitCallbacksMutex __attribute__((init_priority(150)));
std::multimap<int, RyFunctor *> Umbo::ourExitCallbacks __attribute__((init_priority(150)));
std::string Umbo::ourDirectory __attribute__((init_priority(150)));
std::list<RyRobot *> Umbo::ourRobots __attribute__((init_priority(150)));

void Umbo::shutdown()
{
  ourShuttingDownMutex.setLogName("Umbo::ourShuttingDownMutex");
  ourShuttingDownMutex.lock();
  ourRunning = false;
  if (ourShuttingDown)
  {
    ourShuttingDownMutex.unlock();
    return;
  }
  ourShuttingDown = true;
  ourShuttingDownMutex.unlock();

  RyThread::stopAll();
  RyThread::joinAll();
  finalize();
}

void Umbo::finalize()
{
  for (RyFunctor *functor : ourUninitCBs)
    functor->invoke();
}

void Umbo::addUninitCallback(RyFunctor *functor, int position)
{
  if (position == 1)
    ourUninitCBs.push_front(functor);
  else
    ourUninitCBs.push_back(functor);
}

void Umbo::addLogOptionsCB(RyFunctor *functor, int position)
{
  ourLogOptionsCBs.insert(std::make_pair(position, functor));
}

void Umbo::removeLogOptionsCB(RyFunctor *functor)
{
  for (std::multimap<int, RyFunctor *>::iterator it = ourLogOptionsCBs.begin();
       it != ourLogOptionsCBs.end();)
  {
    if (it->second == functor)
      it = ourLogOptionsCBs.erase(it);
    else
      ++it;
  }
}

void Umbo::logOptions()
{
  for (std::multimap<int, RyFunctor *>::iterator it = ourLogOptionsCBs.begin();
       it != ourLogOptionsCBs.end(); ++it)
  {
    it->second->invoke();
    RyLog::log(RyLog::Terse, "%s", "");
    RyLog::log(RyLog::Terse, "%s", "");
  }
}

void Umbo::exit(int status)
{
  ourShuttingDownMutex.setLogName("Umbo::ourShuttingDownMutex");
  ourShuttingDownMutex.lock();
  ourRunning = false;
  if (ourExiting)
  {
    ourShuttingDownMutex.unlock();
    return;
  }
  ourExiting = true;
  ourShuttingDownMutex.unlock();

  ourExitCallbacksMutex.setLogName("Umbo::ourExitCallbacksMutex");
  ourExitCallbacksMutex.lock();
  RyLog::log(RyLog::Verbose, "Umbo::exit: Starting exit callbacks");
  for (std::multimap<int, RyFunctor *>::iterator it = ourExitCallbacks.begin();
       it != ourExitCallbacks.end(); ++it)
  {
    RyLog::log(RyLog::Verbose, "Umbo::exit: Calling callback at position %d with name '%s'",
               it->first, it->second->getName());
    it->second->invoke();
  }
  RyLog::log(RyLog::Verbose, "Umbo::exit: Finished exit callbacks");
  ourExitCallbacksMutex.unlock();
  std::exit(status);
}

void Umbo::addExitCallback(RyFunctor *functor, int position)
{
  if (functor == nullptr)
    return;
  ourExitCallbacksMutex.setLogName("Umbo::ourExitCallbacksMutex");
  ourExitCallbacksMutex.lock();
  RyLog::log(RyLog::Verbose, "Umbo::addExitCallback: Adding callback at position %d with name '%s'",
             position, functor->getName());
  ourExitCallbacks.insert(std::make_pair(position, functor));
  ourExitCallbacksMutex.unlock();
}

void Umbo::remExitCallback(RyFunctor *functor)
{
  ourExitCallbacksMutex.lock();
  for (std::multimap<int, RyFunctor *>::iterator it = ourExitCallbacks.begin();
       it != ourExitCallbacks.end();)
  {
    if (it->second == functor)
      it = ourExitCallbacks.erase(it);
    else
      ++it;
  }
  ourExitCallbacksMutex.unlock();
}

void Umbo::setDirectory(const char *directory)
{
  if (directory == nullptr)
    return;
  ourDirectory = directory;
  if (ourDirectory.empty() || (ourDirectory.back() != '/' && ourDirectory.back() != '\\'))
    ourDirectory += "/";
  ourConfig.setBaseDirectory(ourDirectory.c_str());
}

void Umbo::addRobot(RyRobot *robot)
{
  ourRobots.push_back(robot);
}

void Umbo::removeRobot(RyRobot *robot)
{
  ourRobots.remove(robot);
}
