/*
 * Carries the values of a map prototype as a Qt event. eventType() turns MAP_PROTOTYPE into a Qt
 * event type, and the constructor passes it to QEvent, so a receiver can recognise the event by
 * type.
 */
#include "RyQMapPrototypeEvent.h"

#include "RyQEventTypes.h"

RyQMapPrototypeEvent::RyQMapPrototypeEvent(const QString &name, const QString &type,
                                           const QColor &primaryColor,
                                           const QColor &secondaryColor, int size, int layer,
                                           int visibility)
  : QEvent(eventType()), myName(name), myType(type), myPrimaryColor(primaryColor),
    mySecondaryColor(secondaryColor), mySize(size), myLayer(layer), myVisibility(visibility)
{
}

QEvent::Type RyQMapPrototypeEvent::eventType()
{
  return RyQEventTypes::toType(RyQEventTypes::MAP_PROTOTYPE);
}
