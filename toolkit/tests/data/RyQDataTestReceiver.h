/*
 * Slots either raise a public counter or keep the pointer they are given, and tests read the
 * results after pumping; the pointer serves for comparison, since its object may be gone by then.
 */
#ifndef RYQDATATESTRECEIVER_H
#define RYQDATATESTRECEIVER_H

// A receiver with real slots, for connections made by signature text.

#include <QObject>

class RyQDataTestReceiver : public QObject
{
  Q_OBJECT

public:
  int myInitializedCount = 0;
  int myDestroyedCount = 0;
  int myDataChangedCount = 0;
  int myOtherCount = 0;
  QObject *myDestroyedObject = nullptr;

public slots:
  void handleInitialized() { ++myInitializedCount; }
  void handleDestroyed() { ++myDestroyedCount; }
  void handleDestroyedObject(QObject *object) { myDestroyedObject = object; }
  void handleDataChanged() { ++myDataChangedCount; }
  void handleOther() { ++myOtherCount; }
};

#endif // RYQDATATESTRECEIVER_H
