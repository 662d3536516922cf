#ifndef RYQPRODUCERPAUSE_H
#define RYQPRODUCERPAUSE_H

#include "RyQDataProducer.h"

/// The pause flag of a robot-server producer, read and switched under the
/// producer's own lock.
class RyQProducerPause
{
public:
  explicit RyQProducerPause(RyQDataProducer *producer) : myProducer(producer) {}

  /// Sets the flag; false when it was so already (nothing to do then).
  bool change(bool isPaused)
  {
    myProducer->lock();
    const bool isChanged = myIsPaused != isPaused;
    myIsPaused = isPaused;
    myProducer->unlock();
    return isChanged;
  }
  bool isPaused()
  {
    myProducer->lock();
    const bool paused = myIsPaused;
    myProducer->unlock();
    return paused;
  }

private:
  RyQDataProducer *myProducer;
  bool myIsPaused = false;
};

#endif // RYQPRODUCERPAUSE_H
