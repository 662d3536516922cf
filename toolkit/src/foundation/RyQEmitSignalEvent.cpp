/*
 * Carries a signal number and two optional parameters through the Qt event queue, under one event
 * type looked up on first use.
 */
#include "RyQEmitSignalEvent.h"

#include "RyQEventTypes.h"

RyQEmitSignalEvent::RyQEmitSignalEvent(unsigned int signalId, QVariant *param,
                                       QVariant *param2)
  : QEvent(eventType()), mySignalId(signalId), myParam(param), myParam2(param2)
{
}

RyQEmitSignalEvent::~RyQEmitSignalEvent() = default;

QEvent::Type RyQEmitSignalEvent::eventType()
{
  static const QEvent::Type ourType =
      RyQEventTypes::toType(RyQEventTypes::EMIT_SIGNAL);
  return ourType;
}

// Gives null for a null event or one of another type.
RyQEmitSignalEvent *RyQEmitSignalEvent::fromEvent(QEvent *event)
{
  if (event == nullptr || event->type() != eventType())
    return nullptr;
  return dynamic_cast<RyQEmitSignalEvent *>(event);
}
