/*
 * Changes a schedule's date. The constructor reads the old date for undo() and marks the map's
 * schedule section edited when the schedule has map data; redo and undo then only set a date.
 */
#include "KwECmdSchedSetDate.h"

#include "RyQGlobal.h"
#include "RyQMapData.h"
#include "RyQScheduleData.h"

KwECmdSchedSetDate::KwECmdSchedSetDate(RyQScheduleData *scheduleData, const QDate &newDate)
  : KwECommand(QString(), true, 0), myScheduleData(scheduleData), myNewDate(newDate)
{
  if (!RYQ_ASSERT(myScheduleData))
    return;
  myOldDate = myScheduleData->date();
  if (RyQMapData *mapData = myScheduleData->mapData())
    mapData->setEdited(RyQMapData::SCHED_INFO_DATA, true);
  setCanMerge(false);
}

KwECmdSchedSetDate::~KwECmdSchedSetDate() = default;

void KwECmdSchedSetDate::doRedo()
{
  if (RYQ_ASSERT(myScheduleData))
    myScheduleData->setDate(myNewDate, true);
}

void KwECmdSchedSetDate::undo()
{
  if (RYQ_ASSERT(myScheduleData))
    myScheduleData->setDate(myOldDate, true);
}
