/*
 * Common part of the schedule item commands: it holds the item and, at construction rather than at
 * redo, marks the map data edited if the item is a task with map data.
 */
#include "KwECmdSched.h"

#include "RyQGlobal.h"
#include "RyQHasSchedTime.h"
#include "RyQMapData.h"
#include "RyQTaskData.h"

KwECmdSched::KwECmdSched(RyQHasSchedTime *schedInfo)
  : KwECommand(QString(), true, 0), mySchedInfo(schedInfo)
{
  if (!RYQ_ASSERT(mySchedInfo))
    return;
  if (auto *task = dynamic_cast<RyQTaskData *>(mySchedInfo))
  {
    if (RyQMapData *mapData = task->mapData())
      mapData->setEdited(RyQMapData::SCHED_INFO_DATA, true);
  }
  setCanMerge(false);
}

KwECmdSched::~KwECmdSched() = default;

QString KwECmdSched::itemName() const
{
  // A dynamic_cast of a null pointer yields null, so a null item also gives the null text.
  auto *task = dynamic_cast<RyQTaskData *>(mySchedInfo);
  return (task != nullptr) ? task->displayName() : QString();
}
