/*
 * Carries out actions on the client's side, a beep or a screenshot, when other code requests them.
 * A request only posts an event to this object; customEvent() then acts on it in the thread the
 * object lives in, so requests may come from other threads. The screenshot itself is left to
 * whoever is connected to screenshotRequested.
 */
#include "RyQClientActionData.h"

#include <QApplication>

#include "RyQEmitSignalEvent.h"
#include "RyQGlobal.h"

RyQClientActionData::RyQClientActionData(int robotId)
  : myRobotId(robotId), myIsScreenshotAvailable(false)
{
  setObjectName("Beep Data");
}

RyQClientActionData::~RyQClientActionData() = default;

int RyQClientActionData::robotId() { return myRobotId; }

void RyQClientActionData::requestBeep()
{
  QCoreApplication::postEvent(this, new RyQEmitSignalEvent(BEEP_SIGNAL_ID));
}

bool RyQClientActionData::isScreenshotAvailable()
{
  return lockedValue(myIsScreenshotAvailable, "RyQClientActionData::isScreenshotAvailable()");
}

// The availability flag is not consulted here; callers that care ask isScreenshotAvailable()
// first.
void RyQClientActionData::requestScreenshot(const QString &fileName)
{
  QCoreApplication::postEvent(this,
                              new RyQEmitSignalEvent(SCREENSHOT_SIGNAL_ID, new QVariant(fileName)));
}

void RyQClientActionData::setScreenshotAvailable(bool isAvailable)
{
  lock("RyQClientActionData::setScreenshotAvailable()");
  myIsScreenshotAvailable = isAvailable;
  unlock("RyQClientActionData::setScreenshotAvailable()");
}

void RyQClientActionData::customEvent(QEvent *event)
{
  if (!RYQ_ASSERT(event != NULL))
    return;
  RyQEmitSignalEvent *signalEvent = RyQEmitSignalEvent::fromEvent(event);
  if (signalEvent != nullptr && signalEvent->getSignalId() == BEEP_SIGNAL_ID)
  {
    QApplication::beep();
    return;
  }
  if (signalEvent != nullptr && signalEvent->getSignalId() == SCREENSHOT_SIGNAL_ID)
  {
    if (signalEvent->getSignalParam() != nullptr)
      emit screenshotRequested(signalEvent->getSignalParam()->toString());
    return;
  }
  // Events with other signal ids, and those of other types, are left to the base class.
  RyQDataSubject::customEvent(event);
}
