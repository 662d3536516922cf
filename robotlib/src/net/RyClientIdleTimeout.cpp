#include "RyClientIdleTimeout.h"

void RyClientIdleTimeout::arm()
{
  myIsArmed = true;
  touch();
}

void RyClientIdleTimeout::touch()
{
  myLastTouched = myClock.now();
}

bool RyClientIdleTimeout::hasRunOut() const
{
  return myIsArmed && myTimeout > 0 && myClock.now() - myLastTouched >= myTimeout;
}
