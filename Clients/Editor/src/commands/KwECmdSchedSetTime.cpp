/*
 * Undoable change of one schedule item's start. The constructor notes the whole current start
 * before anything changes, doRedo() writes the new one and undo() writes the noted one, each after
 * checking that the item is there.
 */
#include "KwECmdSchedSetTime.h"

#include "RyQGlobal.h"
#include "RyQHasSchedTime.h"

KwECmdSchedSetTime::KwECmdSchedSetTime(RyQHasSchedTime *schedInfo, const QTime &newTime)
  : KwECmdSched(schedInfo), myNewTime(QDate(), newTime)
{
  if (mySchedInfo == nullptr)
    return;
  myOldTime = mySchedInfo->time();
  const QString name = itemName();
  setDescription(name.isNull() ? tr("Change scheduled time")
                               : tr("Change scheduled time of %1").arg(name));
}

KwECmdSchedSetTime::~KwECmdSchedSetTime() = default;

void KwECmdSchedSetTime::doRedo()
{
  if (RYQ_ASSERT(mySchedInfo))
    mySchedInfo->setTime(myNewTime);
}

void KwECmdSchedSetTime::undo()
{
  if (RYQ_ASSERT(mySchedInfo))
    mySchedInfo->setTime(myOldTime);
}
