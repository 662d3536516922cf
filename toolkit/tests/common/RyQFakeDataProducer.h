#ifndef RYQFAKEDATAPRODUCER_H
#define RYQFAKEDATAPRODUCER_H

// A producer that only counts what its subject asks of it.

#include "RyQDataProducer.h"

class RyQFakeDataProducer : public RyQDataProducer
{
public:
  void start() override { ++myStartCount; }
  void pause() override
  {
    ++myPauseCount;
    myIsPaused = true;
  }
  void resume() override
  {
    ++myResumeCount;
    myIsPaused = false;
  }
  void stopProduction() override { ++myStopCount; }
  bool isPaused() override { return myIsPaused; }

  int myStartCount = 0;
  int myPauseCount = 0;
  int myResumeCount = 0;
  int myStopCount = 0;
  bool myIsPaused = false;
};

#endif // RYQFAKEDATAPRODUCER_H
