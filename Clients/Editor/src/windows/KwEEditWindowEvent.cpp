/*
 * Carries an integer kind and a file path in a Qt event of the EDIT_WINDOW type.
 */
#include "KwEEditWindowEvent.h"

#include "RyQEventTypes.h"

KwEEditWindowEvent::KwEEditWindowEvent(int kind, const QString &filePath)
  : QEvent(eventType()), myKind(kind), myFilePath(filePath)
{
}

KwEEditWindowEvent::~KwEEditWindowEvent() = default;

QEvent::Type KwEEditWindowEvent::eventType()
{
  return RyQEventTypes::toType(RyQEventTypes::EDIT_WINDOW);
}
