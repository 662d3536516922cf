/*
 * Undoable change of one schedule item's length. The constructor notes the item's current
 * duration, doRedo() writes the new one and undo() writes the noted one back, each after checking
 * that the item is still there.
 */
#include "KwECmdSchedSetDuration.h"

#include "RyQGlobal.h"
#include "RyQHasSchedTime.h"

KwECmdSchedSetDuration::KwECmdSchedSetDuration(RyQHasSchedTime *schedInfo, int newDuration)
  : KwECmdSched(schedInfo), myNewDuration(newDuration)
{
  if (mySchedInfo == nullptr)
    return;
  myOldDuration = mySchedInfo->duration();
  const QString name = itemName();
  setDescription(name.isNull() ? tr("Change duration") : tr("Change duration of %1").arg(name));
}

KwECmdSchedSetDuration::~KwECmdSchedSetDuration() = default;

void KwECmdSchedSetDuration::doRedo()
{
  if (RYQ_ASSERT(mySchedInfo))
    mySchedInfo->setDuration(myNewDuration);
}

void KwECmdSchedSetDuration::undo()
{
  if (RYQ_ASSERT(mySchedInfo))
    mySchedInfo->setDuration(myOldDuration);
}
