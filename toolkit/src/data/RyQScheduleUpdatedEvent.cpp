/*
 * Builds an event that carries a schedule name, its type looked up through RyQEventTypes at
 * construction.
 */
#include "RyQScheduleUpdatedEvent.h"

#include "RyQEventTypes.h"

RyQScheduleUpdatedEvent::RyQScheduleUpdatedEvent(const QString &scheduleName)
  : QEvent(eventType()), myScheduleName(scheduleName)
{
}

QEvent::Type RyQScheduleUpdatedEvent::eventType()
{
  return RyQEventTypes::toType(RyQEventTypes::SCHEDULE_UPDATED);
}
