/*
 * Carries the outcome of one scan request through Qt's event queue, under the event type that
 * KwEMapScanner::customEvent compares against to recognise it.
 */
#include "KwEMapScanRequestEvent.h"

#include "RyQEventTypes.h"

KwEMapScanRequestEvent::KwEMapScanRequestEvent(int requestType, bool isSuccess,
                                               const QString &message)
  : QEvent(eventType()), myRequestType(requestType), myIsSuccess(isSuccess), myMessage(message)
{
}

KwEMapScanRequestEvent::~KwEMapScanRequestEvent() = default;

QEvent::Type KwEMapScanRequestEvent::eventType()
{
  return RyQEventTypes::toType(RyQEventTypes::MAP_SCAN_REQUEST);
}
