/*
 * Builds an event that carries three flags, its type number looked up through RyQEventTypes at
 * construction.
 */
#include "RyQSchedulePausedEvent.h"

#include "RyQEventTypes.h"

RyQSchedulePausedEvent::RyQSchedulePausedEvent(bool isPaused, bool state2, bool state3)
  : QEvent(eventType()), myIsPaused(isPaused), myState2(state2), myState3(state3)
{
}

QEvent::Type RyQSchedulePausedEvent::eventType()
{
  return RyQEventTypes::toType(RyQEventTypes::SCHEDULE_PAUSED);
}
