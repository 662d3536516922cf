#include "Umbo.h"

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
