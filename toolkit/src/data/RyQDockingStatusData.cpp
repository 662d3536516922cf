/*
 * Holds the docking state, the forced flag and the shutdown countdown of one robot, guarded by the
 * object's own mutex. Getters copy a single field under the lock, while setDockInfo writes the
 * three together and posts the change once the lock is released.
 */
#include "RyQDockingStatusData.h"

#include "RyQGlobal.h"

RyQDockingStatusData::RyQDockingStatusData(int robotId, RyQDataProducer *producer)
  : myRobotId(robotId),
    myDockingProducer(producer),
    myDockState(0),
    myIsForcedDock(false),
    mySecondsToShutdown(0)
{
  RYQ_ASSERT(producer != NULL);
  setObjectName("Dock Data");
}

RyQDockingStatusData::~RyQDockingStatusData() = default;

int RyQDockingStatusData::robotId() { return myRobotId; }

QRecursiveMutex *RyQDockingStatusData::getMutex() { return &myMutex; }

// The three getters lock separately, so values read one after another may belong to different
// reports.
int RyQDockingStatusData::getDockState()
{
  return lockedValue(myDockState, "RyQDockingStatusData::getDockState()");
}

bool RyQDockingStatusData::isForcedDock()
{
  return lockedValue(myIsForcedDock, "RyQDockingStatusData::isForcedDock()");
}

int RyQDockingStatusData::getSecondsToShutdown()
{
  return lockedValue(mySecondsToShutdown, "RyQDockingStatusData::getSecondsToShutdown()");
}

void RyQDockingStatusData::setDockInfo(int state, bool isForced, int secondsToShutdown)
{
  lock("RyQDockingStatusData::setDockInfo()");
  // Repeating the stored values posts nothing, which spares listeners needless updates.
  if (myDockState == state && myIsForcedDock == isForced &&
      mySecondsToShutdown == secondsToShutdown)
  {
    unlock("RyQDockingStatusData::setDockInfo()");
    return;
  }
  myDockState = state;
  myIsForcedDock = isForced;
  mySecondsToShutdown = secondsToShutdown;
  if (!isInitialized())
    setInitialized(true);
  unlock("RyQDockingStatusData::setDockInfo()");
  postDataChanged();
}
