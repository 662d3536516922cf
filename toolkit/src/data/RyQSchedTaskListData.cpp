/*
 * Keeps an ordered list of tasks that each have a schedule time. append() and insert() turn away
 * other tasks and leave the storing to the base list; clone() makes a deep copy by cloning the
 * items one by one.
 */
#include "RyQSchedTaskListData.h"

#include "RyQGlobal.h"
#include "RyQHasSchedTime.h"
#include "RyQTaskData.h"

RyQSchedTaskListData::RyQSchedTaskListData(const QString &name, QObject *parent,
                                           const char *objectName)
  : RyQTaskListData(name, ORDERED, -1, parent, objectName)
{
}

RyQSchedTaskListData::~RyQSchedTaskListData() = default;

bool RyQSchedTaskListData::isFlag0Set() { return false; }

bool RyQSchedTaskListData::isNameIndexed() { return false; }

bool RyQSchedTaskListData::isOrdered() { return true; }

bool RyQSchedTaskListData::append(RyQTaskData *task, bool emitSignals)
{
  RyQHasSchedTime *hasSchedTime = dynamic_cast<RyQHasSchedTime *>(task);
  // A null task fails the cast as well, so it is reported and refused with the list unchanged.
  if (!RYQ_ASSERT(hasSchedTime != NULL))
    return false;
  return RyQTaskListData::append(task, emitSignals);
}

bool RyQSchedTaskListData::insert(RyQTaskData *task, int index, bool emitSignals)
{
  RyQHasSchedTime *hasSchedTime = dynamic_cast<RyQHasSchedTime *>(task);
  if (!RYQ_ASSERT(hasSchedTime != NULL))
    return false;
  return RyQTaskListData::insert(task, index, emitSignals);
}

RyQTaskListData *RyQSchedTaskListData::clone()
{
  RyQSchedTaskListData *copy = new RyQSchedTaskListData(taskListName());
  copy->setLineTag(lineTag());
  copy->recursiveBlockSignals(true);
  // The lock is held for the whole walk so that count and positions stay valid.
  lock("RyQSchedTaskListData::clone()");
  const int n = count();
  for (int i = 0; i < n; ++i)
  {
    RyQTaskData *item = task(i);
    RyQTaskData *itemCopy = item != nullptr ? item->clone() : nullptr;
    RyQTaskData *task = itemCopy;
    // An item may have no clone, such as a scheduled route without its route. It is skipped, and
    // the copy is then shorter than the original.
    if (!RYQ_ASSERT(task != NULL))
      continue;
    // A refused clone belongs to no list, so it has to be deleted here.
    if (!copy->append(task, false))
      delete task;
  }
  unlock("RyQSchedTaskListData::clone()");
  copy->setInitialized(true);
  copy->recursiveBlockSignals(false);
  return copy;
}
