/*
 * Implements a macro as a task whose steps sit in one RyQTaskListData, which taskList(0) creates
 * on first request and wires to the handlers below. When steps come or go, the handlers recompute
 * the merged task classes and pass the signals on with list index 0. Macro and list share a name,
 * and a rename of either reaches the other. RyQMacroRefTaskData objects register themselves here,
 * and the lists they sit in decide which classes of task the macro may take. Methods lock and then
 * call others that lock again, so the lock has to be re-entrant for one thread.
 */
#include "RyQMacroTaskData.h"

#include "RyQGlobal.h"
#include "RyQMacroRefTaskData.h"
#include "RyQTaskListData.h"

std::atomic<int> RyQMacroTaskData::ourObjectCount(0);

RyQMacroTaskData::RyQMacroTaskData(const QString &taskName, const QString &description,
                                   RyQMapData *mapData, QObject *parent, const char *name)
  : RyQTaskData(taskName, description, QString(), 0, mapData, parent, name),
    myMacroFlag(true),
    myIsForwardingChange(false)
{
  ++ourObjectCount;
}

// The list's connections are cut before it is cleared, so neither the removals nor its later
// destroyed signal reach the handlers of a macro that is already going away. The list is
// unparented first because deleteLater() leaves its end to the event loop, after this object's own
// children are deleted.
RyQMacroTaskData::~RyQMacroTaskData()
{
  RyQTaskListData *list = myTaskList;
  if (list != nullptr)
  {
    internalRecursiveBlockSignals(true, false);
    QObject::disconnect(list, nullptr, this, nullptr);
    if (!list->isEmpty())
      list->clear(false, true);
    internalRecursiveBlockSignals(false, false);
    if (list->parent() == this)
      list->setParent(nullptr);
    list->deleteLater();
    myTaskList = nullptr;
  }
  myReferencingTasks.clear();
  --ourObjectCount;
}

void RyQMacroTaskData::recursiveBlockSignals(bool block)
{
  RyQTaskData::recursiveBlockSignals(block);
  lock("RyQMacroTaskData::recursiveBlockSignals()");
  RyQTaskListData *list = myTaskList;
  // Passes on signalsBlocked(), the state the base call arrived at, rather than the block
  // argument, so list and macro agree.
  if (list != nullptr)
    list->blockSignals(signalsBlocked());
  unlock("RyQMacroTaskData::recursiveBlockSignals()");
}

bool RyQMacroTaskData::isMacroTask() { return true; }

bool RyQMacroTaskData::isNameEditable() { return true; }

std::list<RyConfigArg> *RyQMacroTaskData::params() { return nullptr; }

int RyQMacroTaskData::taskListCount() { return 1; }

RyQTaskListData *RyQMacroTaskData::taskList(int index)
{
  if (index != 0)
    return nullptr;
  RyQTaskListData *list = myTaskList;
  if (list != nullptr)
    return list;
  lock("RyQMacroTaskData::taskList()");
  // Looked at again under the lock: another thread may have made the list since the first look,
  // and a second list would replace the one already handed out.
  list = myTaskList;
  if (list != nullptr)
  {
    unlock("RyQMacroTaskData::taskList()");
    return list;
  }
  list = new RyQTaskListData(taskName(), 4, -1);
  myTaskList = list;
  unlock("RyQMacroTaskData::taskList()");

  connect(list, qOverload<const QString &, const QString &, int>(&RyQTaskListData::taskAdded),
          this, &RyQMacroTaskData::handleTaskAdded);
  connect(list,
          qOverload<const QString &, const QString &, int>(&RyQTaskListData::aboutToRemoveTask),
          this, &RyQMacroTaskData::handleAboutToRemoveTask);
  connect(list, &RyQDataSubject::dataChanged, this, &RyQMacroTaskData::handleTaskListDataChanged);
  connect(list, &QObject::destroyed, this, &RyQMacroTaskData::handleTaskListDestroyed);
  list->setInitialized(true);
  // A list made while the macro is blocked starts out blocked too, since recursiveBlockSignals()
  // reaches just a list that exists when it is called.
  if (signalsBlocked())
    list->blockSignals(true);
  return list;
}

bool RyQMacroTaskData::isTaskListEmpty(int index)
{
  if (index != 0)
    return true;
  RyQTaskListData *list = myTaskList;
  if (list == nullptr)
    return false;
  return list->isEmpty();
}

bool RyQMacroTaskData::isTaskAllowed(RyQTaskData *task)
{
  if (task == nullptr)
    return false;
  lock("RyQMacroTaskData::isTaskAllowed()");
  const QStringList allowed = getAllowedTaskClasses();
  const bool result = isTaskAllowedByClasses(task, allowed);
  unlock("RyQMacroTaskData::isTaskAllowed()");
  return result;
}

// The union of what the referencing tasks allow, in order of first appearance: references allowing
// {A, B} and {B, C} give {A, B, C}. A reference that sits in no task list is passed over, so a
// macro used nowhere yields an empty list.
QStringList RyQMacroTaskData::getAllowedTaskClasses()
{
  lock("RyQMacroTaskData::getAllowedTaskClasses()");
  const QList<RyQMacroRefTaskData *> references = myReferencingTasks;
  QStringList result;
  for (RyQMacroRefTaskData *refTask : references)
  {
    if (!RYQ_ASSERT(refTask != NULL))
      continue;
    if (refTask->parentTaskList() == nullptr)
      continue;
    const QStringList classes = refTask->getAllowedTaskClasses();
    for (const QString &taskClass : classes)
    {
      if (!result.contains(taskClass))
        result.append(taskClass);
    }
  }
  unlock("RyQMacroTaskData::getAllowedTaskClasses()");
  return result;
}

bool RyQMacroTaskData::setTaskName(const QString &name, bool emitSignals)
{
  const bool result = RyQTaskData::setTaskName(name, emitSignals);
  if (result)
  {
    lock("RyQMacroTaskData::setTaskName()");
    RyQTaskListData *list = myTaskList;
    // The names are compared first, as handleTaskListDataChanged() copies in the other direction;
    // once they are equal neither side renames the other again.
    if (list != nullptr && list->taskListName() != taskName())
      list->setTaskListName(taskName());
    unlock("RyQMacroTaskData::setTaskName()");
  }
  return result;
}

// The copy's list is made before its signals are blocked, so that the block covers the list as
// well and filling it stays silent. The copy gets no parent and belongs to the caller.
RyQTaskData *RyQMacroTaskData::clone()
{
  RyQMacroTaskData *copy = new RyQMacroTaskData(taskName(), description(), mapData());
  if (!RYQ_ASSERT(copy != NULL))
    return nullptr;
  copy->taskList(0);
  copy->recursiveBlockSignals(true);
  copyTo(copy);
  copy->recursiveBlockSignals(false);
  copy->setInitialized(true);
  return copy;
}

void RyQMacroTaskData::refreshArgSubTasks()
{
  RyQTaskData::refreshArgSubTasks();
  updateTaskClasses(-1);
  // The list is made ahead of need when some reference allows tasks in it; otherwise it waits for
  // the first taskList(0).
  if (!getAllowedTaskClasses().isEmpty())
    taskList(0);
}

bool RyQMacroTaskData::takeOwnTasksUntil(const QDeadlineTimer &deadline,
                                         QList<QPointer<RyQTaskData>> *tasks)
{
  RyQTaskListData *list = myTaskList;
  if (list == nullptr)
    return true;
  // Cut first, so that tasks leaving one by one do not each recompute the classes and emit
  // signals. Repeating it on a later part is harmless.
  QObject::disconnect(list, nullptr, this, nullptr);
  return list->takeTasksUntil(deadline, tasks);
}

// Steps are cloned, not shared; a clone the target list refuses is deleted here, as nobody else
// owns it. The target's classes are recomputed by hand at the end, because with signals blocked,
// as in clone(), handleTaskAdded() does not run.
void RyQMacroTaskData::copyTo(RyQTaskData *target)
{
  RyQMacroTaskData *targetMacro = dynamic_cast<RyQMacroTaskData *>(target);
  if (!RYQ_ASSERT(targetMacro != NULL))
    return;
  lock("RyQMacroTaskData::copyTo()");
  targetMacro->lock("RyQMacroTaskData::copyTo()");
  RyQTaskData::copyTo(target);
  RyQTaskListData *list = taskList(0);
  if (list != nullptr && !list->isEmpty())
  {
    RyQTaskListData *tgtList = targetMacro->taskList(0);
    if (RYQ_ASSERT(tgtList != NULL))
    {
      const int count = list->count();
      for (int i = 0; i < count; ++i)
      {
        RyQTaskData *source = list->task(i);
        RyQTaskData *copy = source != nullptr ? source->clone() : nullptr;
        if (copy != nullptr && !tgtList->append(copy, false))
          delete copy;
      }
    }
  }
  targetMacro->updateTaskClasses(-1);
  targetMacro->unlock("RyQMacroTaskData::copyTo()");
  unlock("RyQMacroTaskData::copyTo()");
}

QList<RyQTaskData *> RyQMacroTaskData::getReferencingTasks()
{
  lock("RyQMacroTaskData::getReferencingTasks()");
  QList<RyQTaskData *> result;
  for (RyQMacroRefTaskData *reference : myReferencingTasks)
    result.append(reference);
  unlock("RyQMacroTaskData::getReferencingTasks()");
  return result;
}

int RyQMacroTaskData::getBaseFlag() { return 0; }

bool RyQMacroTaskData::getMacroFlag() { return myMacroFlag; }

void RyQMacroTaskData::setMacroFlag(bool macroFlag) { myMacroFlag = macroFlag; }

void RyQMacroTaskData::addReferencingTask(RyQMacroRefTaskData *task)
{
  if (!RYQ_ASSERT(task != NULL))
    return;
  lock("RyQMacroTaskData::addReferencingTask()");
  myReferencingTasks.append(task);
  unlock("RyQMacroTaskData::addReferencingTask()");
}

void RyQMacroTaskData::removeReferencingTask(RyQMacroRefTaskData *task)
{
  if (!RYQ_ASSERT(task != NULL))
    return;
  lock("RyQMacroTaskData::removeReferencingTask()");
  myReferencingTasks.removeAll(task);
  unlock("RyQMacroTaskData::removeReferencingTask()");
}

// Rebuilds myTaskClasses from the steps, without empty names or duplicates. Pass -1 to count every
// step. With three steps and excludeIndex 1, the classes come from steps 0 and 2.
void RyQMacroTaskData::updateTaskClasses(int excludeIndex)
{
  lock("RyQMacroTaskData::updateTaskClasses()");
  myTaskClasses.clear();
  RyQTaskListData *list = myTaskList;
  if (list != nullptr)
  {
    const int count = list->count();
    for (int i = 0; i < count; ++i)
    {
      if (i == excludeIndex)
        continue;
      RyQTaskData *task = list->task(i);
      if (!RYQ_ASSERT(task != NULL))
        continue;
      const QStringList classes = task->taskClasses();
      for (const QString &taskClass : classes)
      {
        if (taskClass.isEmpty())
          continue;
        std::string bytes;
        RyQ::toStdString(&bytes, taskClass);
        bool isPresent = false;
        for (const std::string &existing : myTaskClasses)
        {
          if (existing == bytes)
          {
            isPresent = true;
            break;
          }
        }
        if (!isPresent)
          myTaskClasses.push_back(bytes);
      }
    }
  }
  unlock("RyQMacroTaskData::updateTaskClasses()");
}

void RyQMacroTaskData::printObjectCount()
{
  qDebug("RyQMacroTaskData current object count = %i", ourObjectCount.load());
}

void RyQMacroTaskData::handleTaskListDataChanged()
{
  // Emitting dataChanged() below may lead back to a change of the list; the flag ends that loop
  // after one round.
  if (myIsForwardingChange)
    return;
  lock("RyQMacroTaskData::handleTaskListDataChanged()");
  RyQTaskListData *list = myTaskList;
  if (!RYQ_ASSERT(myTaskList != NULL))
  {
    unlock("RyQMacroTaskData::handleTaskListDataChanged()");
    return;
  }
  std::string listName;
  RyQ::toStdString(&listName, list->taskListName());
  // The list was renamed: the macro follows without announcing it.
  if (listName != myTaskName)
    myTaskName = listName;
  unlock("RyQMacroTaskData::handleTaskListDataChanged()");
  myIsForwardingChange = true;
  emit dataChanged();
  myIsForwardingChange = false;
}

// The list went without the destructor's doing. Dropping the pointer keeps it from dangling, and
// the next taskList(0) makes a new list.
void RyQMacroTaskData::handleTaskListDestroyed()
{
  qDebug("RyQMacroTaskData::handleTaskListDestroyed()");
  lock("RyQMacroTaskData::handleTaskListDestroyed()");
  myTaskList = nullptr;
  unlock("RyQMacroTaskData::handleTaskListDestroyed()");
}

void RyQMacroTaskData::handleTaskAdded(const QString &listName, const QString &taskName,
                                       int index)
{
  updateTaskClasses(-1);
  emit taskAdded(listName, 0, taskName, index);
}

void RyQMacroTaskData::handleAboutToRemoveTask(const QString &listName, const QString &taskName,
                                               int index)
{
  // The signal comes while the task is still in the list, so its index is left out to get the
  // classes as they will be after the removal.
  updateTaskClasses(index);
  emit aboutToRemoveTask(listName, 0, taskName, index);
}
