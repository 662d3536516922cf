/*
 * Wraps a list of scan records and a redraw-all flag in a Qt event whose type comes from a shared
 * event-type list.
 */
#include "KwEMapScanRedrawEvent.h"

#include "RyQEventTypes.h"

KwEMapScanRedrawEvent::KwEMapScanRedrawEvent(const QList<KwEMapScanInfo> &records,
                                             bool isRedrawAll)
  : QEvent(eventType()), myRecords(records), myIsRedrawAll(isRedrawAll)
{
}

KwEMapScanRedrawEvent::~KwEMapScanRedrawEvent() = default;

QEvent::Type KwEMapScanRedrawEvent::eventType()
{
  return RyQEventTypes::toType(RyQEventTypes::MAP_SCAN_REDRAW);
}
