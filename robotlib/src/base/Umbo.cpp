#include "Umbo.h"

#include "RyFunctor.h"
#include "RyThread.h"

bool Umbo::ourRunning = false;
bool Umbo::ourShuttingDown = false;
RyMutex Umbo::ourShuttingDownMutex __attribute__((init_priority(150)));
std::list<RyFunctor *> Umbo::ourUninitCBs __attribute__((init_priority(150)));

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
