#ifndef KWEMAPSCANREDRAWEVENT_H
#define KWEMAPSCANREDRAWEVENT_H

#include <QEvent>
#include <QList>

#include "KwEMapScanInfo.h"

/// Scans for the scan controller to draw, posted by the processing engine
/// from its own thread (see KwEMapScanner::postRedrawEvent).  The event
/// owns its records.
class KwEMapScanRedrawEvent : public QEvent
{
public:
  KwEMapScanRedrawEvent(const QList<KwEMapScanInfo> &records, bool isRedrawAll);
  ~KwEMapScanRedrawEvent() override;

  /// In processing order.
  const QList<KwEMapScanInfo> &records() const { return myRecords; }
  /// The map is to be repainted at once, whatever the redraw interval.
  bool isRedrawAll() const { return myIsRedrawAll; }

  static QEvent::Type eventType();

private:
  QList<KwEMapScanInfo> myRecords;
  bool myIsRedrawAll;
};

#endif // KWEMAPSCANREDRAWEVENT_H
