/*
 * Keeps tasks in list order, with an optional map from name to task, and announces changes through
 * signals. append() and insert() record a task under the lock, then attachTask() makes the list
 * its parent and connects its signals; a later rename comes back through handleTaskNameChanged(),
 * which keeps the map in step. remove(), removeAt() and takeTasksUntil() undo this and leave the
 * task to the caller, while destroyTasksUntil() ends the tasks with the list. Several methods call
 * others, or emit signals, while they hold the lock, so the same thread must be able to take it
 * again.
 */
#include "RyQTaskListData.h"

#include "RyLog.h"
#include "RyQCoordTaskData.h"
#include "RyQGlobal.h"
#include "RyQReleaseInParts.h"
#include "RyQTaskData.h"

// Atomic, so the count stays right when lists are made and destroyed on different threads.
std::atomic<int> RyQTaskListData::ourObjectCount(0);

namespace {

QString toText(const std::string &text) { return RyQ::toQString(text); }

// Gives the form in which names are stored and used as map keys. Text that 8 bits cannot hold does
// not survive the way back through toText(), which findTask() relies on.
std::string toBytes(const QString &text)
{
  std::string result;
  RyQ::toStdString(&result, text);
  return result;
}

} // namespace

// The NAME_INDEXED bit of the flags decides whether the list keeps its name map and so refuses
// duplicate names. Without it, tasks may share a name and lookups walk the list.
RyQTaskListData::RyQTaskListData(const QString &taskListName, int flags, int taskListType,
                                 QObject *parent, const char *name)
  : RyQDataSubject(parent, name, nullptr, false),
    myTaskListName(toBytes(taskListName)),
    myRobotId(RyQ::NULL_ROBOT_ID),
    myFlags(flags),
    myTaskListType(taskListType),
    myIsNameIndexed((flags & NAME_INDEXED) != 0),
    myIsRemoving(false)
{
  ++ourObjectCount;
  if (name == nullptr)
    setObjectName(QStringLiteral("Task List Data"));
}

RyQTaskListData::RyQTaskListData(int robotId)
  : RyQDataSubject(nullptr, nullptr, nullptr, false),
    myRobotId(robotId),
    myFlags(NAME_INDEXED),
    myTaskListType(0),
    myIsNameIndexed(true),
    myIsRemoving(false)
{
  ++ourObjectCount;
  setObjectName(QStringLiteral("Task List Data"));
}

RyQTaskListData::~RyQTaskListData()
{
  // With no deadline this runs to the end. It has to happen here, while the list's members still
  // exist: QObject's own destructor would delete the children only after those members are gone.
  destroyTasksUntil(QDeadlineTimer(QDeadlineTimer::Forever));
  // The list announces its own end (the release blocked its signals).
  internalRecursiveBlockSignals(false, false);
  --ourObjectCount;
}

// Can be called again to carry on where the deadline stopped it. The result is that of the child
// deletion at the end.
bool RyQTaskListData::destroyTasksUntil(const QDeadlineTimer &deadline,
                                        QList<QPointer<RyQTaskData>> *keptTasks)
{
  // Only the first call empties the list and blocks the signals; later calls go straight on to the
  // children that are left.
  if (!myIsReleasing)
  {
    lock("RyQTaskListData::destroyTasksUntil()");
    myIsReleasing = true;
    internalRecursiveBlockSignals(true, false);
    // Taken over whole: a copy and a clear would make new room for as many.
    QList<RyQTaskData *> tasks;
    tasks.swap(myTaskList);
    myNameIndex.clear();
    unlock("RyQTaskListData::destroyTasksUntil()");
    // A task that is not the list's child any more lets go of the list and
    // is deleted later.  The children go below, without the events
    // destroy() would post: each dies at once, and taking back a dying
    // object's posted events walks every event posted on the thread.
    for (RyQTaskData *task : tasks)
    {
      // Children stay for the second stage, which finds them through the QObject tree and not
      // through the list that was just swapped out.
      if (task == nullptr || task->parent() == this)
        continue;
      detachTask(task);
      task->destroy();
    }
  }
  // Then the children go, first to last, as the list's own end would take
  // them, each letting go of the list first, as one that is removed does.
  return RyQReleaseInParts::deleteChildrenUntil(
      this, deadline, [](QObject *) { return true; },
      [this, &deadline, keptTasks](QObject *child) {
        RyQTaskData *task = qobject_cast<RyQTaskData *>(child);
        if (task == nullptr)
          return true;
        // When the caller wants the nested tasks kept, they are moved out before this task is let
        // go. If that fails to finish, the task stays attached for a later call.
        if (keptTasks != nullptr && !task->takeOwnTasksUntil(deadline, keptTasks))
          return false;
        // A child of this object may belong to another list by now, and that link must not be cut
        // here.
        if (task->parentTaskList() == this)
          detachTask(task);
        task->clearProducer();
        return true;
      });
}

// Hands the tasks over from the front, one at a time, and returns true once none are left. After
// false, call it again with the same output list; the order carries on from there.
bool RyQTaskListData::takeTasksUntil(const QDeadlineTimer &deadline,
                                     QList<QPointer<RyQTaskData>> *tasks)
{
  // The change is announced once for the whole handover, however many calls it takes, and not at
  // all for a list that was empty from the start.
  if (!myIsHandingOver && !isEmpty())
  {
    myIsHandingOver = true;
    postDataChanged();
  }
  for (;;)
  {
    lock("RyQTaskListData::takeTasksUntil()");
    RyQTaskData *task = myTaskList.isEmpty() ? nullptr : myTaskList.takeFirst();
    if (task != nullptr)
    {
      const std::string key = toBytes(task->taskName());
      const auto it = myNameIndex.find(key);
      // The entry goes only if it points to this very task; the key alone could belong to another
      // task.
      if (it != myNameIndex.end() && it->second == task)
        myNameIndex.erase(it);
    }
    // Read under the lock because the value is used after it is released.
    const bool isEmptyNow = myTaskList.isEmpty();
    if (isEmptyNow)
      myNameIndex.clear();
    unlock("RyQTaskListData::takeTasksUntil()");
    if (task == nullptr)
      return true;
    detachTask(task);
    if (task->parent() == this)
      task->setParent(nullptr);
    // The output holds QPointers, so an entry turns null if its task is deleted before the caller
    // gets to it.
    tasks->append(task);
    if (isEmptyNow)
      return true;
    // Checked after a task has been moved, so even a deadline that has already passed lets each
    // call on a filled list take one task.
    if (RyQReleaseInParts::isPartOver(deadline))
      return false;
  }
}

bool RyQTaskListData::isInitialized() { return RyQDataSubject::isInitialized(); }

bool RyQTaskListData::connectInitialized(QObject *receiver, const char *initializedSlot,
                                         const char *destroyedSlot)
{
  return RyQDataSubject::connectInitialized(receiver, initializedSlot, destroyedSlot);
}

// Like the other simple getters, this copies the value under the lock and returns the copy, which
// does not follow later changes.
int RyQTaskListData::robotId()
{
  lock("RyQTaskListData::robotId()");
  const int result = myRobotId;
  unlock("RyQTaskListData::robotId()");
  return result;
}

int RyQTaskListData::taskListType()
{
  lock("RyQTaskListData::taskListType()");
  const int result = myTaskListType;
  unlock("RyQTaskListData::taskListType()");
  return result;
}

QString RyQTaskListData::taskListName()
{
  lock("RyQTaskListData::taskListName()");
  const QString result = toText(myTaskListName);
  unlock("RyQTaskListData::taskListName()");
  return result;
}

QString RyQTaskListData::displayName()
{
  lock("RyQTaskListData::displayName()");
  // An empty display name falls back to the list's own name.
  const QString result = toText(myDisplayName.empty() ? myTaskListName : myDisplayName);
  unlock("RyQTaskListData::displayName()");
  return result;
}

QString RyQTaskListData::itemTypeName()
{
  lock("RyQTaskListData::itemTypeName()");
  // Without a type name of its own, the list uses the translated word for a task.
  const QString result = myItemTypeName.empty() ? tr("Task") : toText(myItemTypeName);
  unlock("RyQTaskListData::itemTypeName()");
  return result;
}

bool RyQTaskListData::isFlag0Set()
{
  lock("RyQTaskListData::isFlag0Set()");
  const bool result = (myFlags & FLAG_0) != 0;
  unlock("RyQTaskListData::isFlag0Set()");
  return result;
}

bool RyQTaskListData::isNameIndexed()
{
  lock("RyQTaskListData::isNameIndexed()");
  const bool result = myIsNameIndexed;
  unlock("RyQTaskListData::isNameIndexed()");
  return result;
}

bool RyQTaskListData::isOrdered()
{
  lock("RyQTaskListData::isOrdered()");
  const bool result = (myFlags & ORDERED) != 0;
  unlock("RyQTaskListData::isOrdered()");
  return result;
}

void RyQTaskListData::setTaskListName(const QString &name)
{
  lock("RyQTaskListData::setTaskListName()");
  myTaskListName = toBytes(name);
  unlock("RyQTaskListData::setTaskListName()");
  postDataChanged();
}

void RyQTaskListData::setDisplayNames(const QString &displayName, const QString &itemTypeName)
{
  lock("RyQTaskListData::setDisplayNames()");
  myDisplayName = toBytes(displayName);
  myItemTypeName = toBytes(itemTypeName);
  unlock("RyQTaskListData::setDisplayNames()");
  postDataChanged();
}

bool RyQTaskListData::isEmpty()
{
  lock("RyQTaskListData::isEmpty()");
  const bool result = myTaskList.isEmpty();
  unlock("RyQTaskListData::isEmpty()");
  return result;
}

int RyQTaskListData::count()
{
  lock("RyQTaskListData::count()");
  const int result = static_cast<int>(myTaskList.size());
  unlock("RyQTaskListData::count()");
  return result;
}

QStringList RyQTaskListData::taskNames()
{
  lock("RyQTaskListData::taskNames()");
  QStringList result;
  for (RyQTaskData *task : myTaskList)
  {
    // Null entries are skipped, so a position in the result matches a position in the list only
    // when there are none.
    if (!RYQ_ASSERT(task != NULL))
      continue;
    result.append(task->taskName());
  }
  unlock("RyQTaskListData::taskNames()");
  return result;
}

// Returns null for an index out of range, so a caller that loops up to an earlier count() must
// still check each result.
RyQTaskData *RyQTaskListData::task(int index)
{
  lock("RyQTaskListData::task()");
  RyQTaskData *result = (index >= 0 && index < myTaskList.size()) ? myTaskList.at(index) : nullptr;
  unlock("RyQTaskListData::task()");
  return result;
}

int RyQTaskListData::indexOf(const RyQTaskData *task)
{
  if (!RYQ_ASSERT(task != NULL))
    return -1;
  lock("RyQTaskListData::indexOf()");
  const int result = static_cast<int>(myTaskList.indexOf(const_cast<RyQTaskData *>(task)));
  unlock("RyQTaskListData::indexOf()");
  return result;
}

RyQTaskData *RyQTaskListData::findTask(const QString &name, bool byDisplayName)
{
  if (RyQ::isStringEmpty(name))
    return nullptr;
  lock("RyQTaskListData::findTask()");
  RyQTaskData *result = nullptr;
  // The map knows task names only, so a search by display name walks the list even when the list
  // is indexed.
  if (myIsNameIndexed && !byDisplayName)
  {
    const std::string key = toBytes(name);
    // A name that 8-bit text cannot hold names no task.
    if (toText(key) == name)
    {
      const auto it = myNameIndex.find(key);
      if (it != myNameIndex.end())
        result = it->second;
    }
  }
  else
  {
    for (RyQTaskData *task : myTaskList)
    {
      if (task == nullptr)
        continue;
      // The first match in list order wins when several tasks share the name.
      const QString candidate = byDisplayName ? task->displayName() : task->taskName();
      if (candidate == name)
      {
        result = task;
        break;
      }
    }
  }
  unlock("RyQTaskListData::findTask()");
  return result;
}

// On false the list has not taken the task, and it still belongs to the caller.
bool RyQTaskListData::append(RyQTaskData *task, bool emitSignals)
{
  if (!RYQ_ASSERT(task != NULL))
    return false;
  const QString name = task->taskName();
  if (!RYQ_ASSERT(!RyQ::isStringEmpty(task->taskName())))
    return false;
  // Two lists holding one task would both destroy it.
  if (!RYQ_ASSERT(task->parentTaskList() == NULL))
    return false;
  lock("RyQTaskListData::append()");
  if (myIsNameIndexed)
  {
    const std::string key = toBytes(name);
    // The test and the entry share one lock, so two threads cannot both add the same name.
    if (myNameIndex.count(key) != 0)
    {
      qWarning("RyQTaskListData::append() %s cannot add task %s because it is a duplicate name",
               RyLog::escaped(myTaskListName).c_str(), RyLog::escaped(key).c_str());
      unlock("RyQTaskListData::append()");
      return false;
    }
    myNameIndex[key] = task;
  }
  myTaskList.append(task);
  // The new last position: a fourth task added to a list of three is reported at index 3.
  const int index = static_cast<int>(myTaskList.size()) - 1;
  unlock("RyQTaskListData::append()");
  attachTask(task, emitSignals, index);
  return true;
}

bool RyQTaskListData::insert(RyQTaskData *task, int index, bool emitSignals)
{
  if (!RYQ_ASSERT(task != NULL))
    return false;
  const QString name = task->taskName();
  if (!RYQ_ASSERT(!task->taskName().isNull()))
    return false;
  if (!RYQ_ASSERT(task->parentTaskList() == NULL))
    return false;
  lock("RyQTaskListData::insert()");
  // An index equal to the size means the end. With three tasks, 3 appends, 0 to 2 push later tasks
  // back, and -1 or 4 is refused. append() takes the lock a second time here.
  if (index == myTaskList.size())
  {
    const bool result = append(task, emitSignals);
    unlock("RyQTaskListData::insert()");
    return result;
  }
  if (!RYQ_ASSERT((index >= 0) && (index < myTaskList.size())))
  {
    unlock("RyQTaskListData::insert()");
    return false;
  }
  if (myIsNameIndexed)
  {
    const std::string key = toBytes(name);
    if (myNameIndex.count(key) != 0)
    {
      unlock("RyQTaskListData::insert()");
      return false;
    }
    myNameIndex[key] = task;
  }
  myTaskList.insert(index, task);
  unlock("RyQTaskListData::insert()");
  attachTask(task, emitSignals, index);
  return true;
}

// Second half of adding, run once the task is in the list, so a receiver of taskAdded() finds it
// at the given index. The connections are not made unique; the callers' check that the task has no
// parent list keeps them from being doubled.
void RyQTaskListData::attachTask(RyQTaskData *task, bool emitSignals, int index)
{
  if (!RYQ_ASSERT(task != NULL))
    return;
  task->setParentTaskList(this);
  if (task->parent() != this)
    task->setParent(this);
  if (myIsNameIndexed)
  {
    connect(task, qOverload<const QString &>(&RyQTaskData::taskNameChanged), this,
            &RyQTaskListData::handleTaskNameChanged);
  }
  // Signal joined to signal: a change in a task is passed on as a change of the list.
  connect(task, &RyQDataSubject::dataChanged, this, &RyQDataSubject::dataChanged);
  if (emitSignals)
    emit taskAdded(taskListName(), task->taskName(), index);
  postDataChanged();
}

// On success the task belongs to the caller: it has no parent list, and this list is no longer its
// QObject parent.
bool RyQTaskListData::remove(RyQTaskData *task, bool emitSignals)
{
  if (!RYQ_ASSERT(task != NULL))
    return false;
  if (!RYQ_ASSERT(!task->taskName().isNull()))
    return false;
  lock("RyQTaskListData::remove()");
  int position = static_cast<int>(myTaskList.indexOf(task));
  if (position < 0)
  {
    unlock("RyQTaskListData::remove()");
    return false;
  }
  // Lets receivers of aboutToRemoveTask() learn through isRemoving() that a removal is under way.
  myIsRemoving = true;
  if (emitSignals)
  {
    emit aboutToRemoveTask(taskListName(), task->taskName(), position);
    // A receiver may have changed the list meanwhile.
    position = static_cast<int>(myTaskList.indexOf(task));
    // If the task stood at 2 and a receiver took out the one at 0, it is now at 1, and the old
    // index would remove its neighbour. If the receiver removed the task itself, nothing is left
    // to do.
    if (position < 0)
    {
      myIsRemoving = false;
      unlock("RyQTaskListData::remove()");
      return false;
    }
  }
  myTaskList.removeAt(position);
  // Searched by pointer, so the entry is found whatever key it stands under.
  for (auto it = myNameIndex.begin(); it != myNameIndex.end();)
  {
    if (it->second == task)
      it = myNameIndex.erase(it);
    else
      ++it;
  }
  myIsRemoving = false;
  unlock("RyQTaskListData::remove()");

  if (task->parent() == this)
    task->setParent(nullptr);
  detachTask(task);
  postDataChanged();
  return true;
}

bool RyQTaskListData::removeAt(int index, bool emitSignals)
{
  lock("RyQTaskListData::removeAt()");
  RyQTaskData *task = (index >= 0 && index < myTaskList.size()) ? myTaskList.at(index) : nullptr;
  if (task == nullptr)
  {
    unlock("RyQTaskListData::removeAt()");
    return false;
  }
  myIsRemoving = true;
  if (emitSignals)
    emit aboutToRemoveTask(taskListName(), task->taskName(), index);
  // Looked up again by pointer, because a receiver of the signal may have moved or removed the
  // task.
  const int position = static_cast<int>(myTaskList.indexOf(task));
  if (position < 0)
  {
    myIsRemoving = false;
    unlock("RyQTaskListData::removeAt()");
    return false;
  }
  myTaskList.removeAt(position);
  for (auto it = myNameIndex.begin(); it != myNameIndex.end();)
  {
    if (it->second == task)
      it = myNameIndex.erase(it);
    else
      ++it;
  }
  detachTask(task);
  myIsRemoving = false;
  unlock("RyQTaskListData::removeAt()");

  // Handed back to the caller: deleting the list must not take it along.
  if (task->parent() == this)
    task->setParent(nullptr);
  postDataChanged();
  return true;
}

// With deleteTasks the tasks are destroyed; without it they are only let go, and the caller needs
// its own pointers to them beforehand.
void RyQTaskListData::clear(bool emitSignals, bool deleteTasks)
{
  if (!isEmpty())
  {
    // A null name with index -1 stands for the whole list, in place of one signal per task.
    if (emitSignals)
      emit aboutToRemoveTask(taskListName(), QString(), -1);
    postDataChanged();
  }
  lock("RyQTaskListData::clear()");
  // The members are emptied before the first task is let go, so code that runs in response finds
  // an empty list, and the loop walks a copy it cannot disturb.
  const QList<RyQTaskData *> tasks = myTaskList;
  myTaskList.clear();
  myNameIndex.clear();
  for (RyQTaskData *task : tasks)
  {
    if (task == nullptr)
      continue;
    detachTask(task);
    if (deleteTasks)
      task->destroy();
    else if (task->parent() == this)
      task->setParent(nullptr);
  }
  unlock("RyQTaskListData::clear()");
}

// Builds a list with clones of the tasks in the same order. The source is locked only while its
// values are read; the cloning works on the copied list of pointers.
RyQTaskListData *RyQTaskListData::clone()
{
  lock("RyQTaskListData::clone()");
  RyQTaskListData *copy =
      new RyQTaskListData(toText(myTaskListName), myFlags, myTaskListType);
  const QList<RyQTaskData *> tasks = myTaskList;
  const int lineTag = myLineTag;
  unlock("RyQTaskListData::clone()");
  if (!RYQ_ASSERT(copy != NULL))
    return nullptr;
  copy->myLineTag = lineTag;
  copy->recursiveBlockSignals(true);
  for (RyQTaskData *source : tasks)
  {
    RyQTaskData *task = source != nullptr ? source->clone() : nullptr;
    if (!RYQ_ASSERT(task != NULL))
      continue;
    // A refused clone has no owner yet, so it is deleted here.
    if (!copy->append(task, false))
      delete task;
  }
  copy->recursiveBlockSignals(false);
  copy->setInitialized(true);
  return copy;
}

void RyQTaskListData::refreshTasks()
{
  lock("RyQTaskListData::refreshTasks()");
  // Walks a copy, so the loop holds even if a refresh changes the list on this thread.
  const QList<RyQTaskData *> tasks = myTaskList;
  for (RyQTaskData *task : tasks)
  {
    if (!RYQ_ASSERT(task != NULL))
      continue;
    task->refreshArgSubTasks();
  }
  unlock("RyQTaskListData::refreshTasks()");
}

bool RyQTaskListData::isRemoving()
{
  lock("RyQTaskListData::isRemoving()");
  const bool result = myIsRemoving;
  unlock("RyQTaskListData::isRemoving()");
  return result;
}

// Gathers the coordinated tasks depth first, in list order, including those in lists nested inside
// other tasks. The path is empty again after each top-level task.
QList<RyQCoordTaskData *> RyQTaskListData::coordTasks()
{
  lock("RyQTaskListData::coordTasks()");
  QList<RyQCoordTaskData *> result;
  QList<RyQTaskData *> path;
  const QList<RyQTaskData *> tasks = myTaskList;
  for (RyQTaskData *task : tasks)
  {
    if (!RYQ_ASSERT(task != NULL))
      continue;
    collectCoordTasks(task, &result, &path);
  }
  unlock("RyQTaskListData::coordTasks()");
  return result;
}

void RyQTaskListData::collectCoordTasks(RyQTaskData *owner, QList<RyQCoordTaskData *> *result,
                                        QList<RyQTaskData *> *path)
{
  // A coordinated task ends the descent: its own lists are not searched.
  if (owner->isCoordTask())
  {
    RyQCoordTaskData *coordTask = dynamic_cast<RyQCoordTaskData *>(owner);
    if (coordTask != nullptr)
      result->append(coordTask);
    return;
  }
  // A macro that holds a reference to itself is walked once.
  if (path->contains(owner))
    return;
  path->append(owner);
  const int listCount = owner->taskListCount();
  for (int i = 0; i < listCount; ++i)
  {
    RyQTaskListData *list = owner->taskList(i);
    if (list == nullptr)
      continue;
    // The nested list is locked for each call, not for the whole loop; if it shrinks meanwhile,
    // task() returns null and the entry is skipped.
    const int count = list->count();
    for (int j = 0; j < count; ++j)
    {
      RyQTaskData *task = list->task(j);
      if (!RYQ_ASSERT(task != NULL))
        continue;
      collectCoordTasks(task, result, path);
    }
  }
  path->removeLast();
}

void RyQTaskListData::printObjectCount()
{
  qDebug("RyQTaskListData current object count = %i", ourObjectCount.load());
}

// Connected by attachTask() only when the list is indexed. The signal carries just the new name,
// so the old entry has to be found by its task.
void RyQTaskListData::handleTaskNameChanged(const QString &newName)
{
  if (!RYQ_ASSERT(!newName.isNull()))
    return;
  lock("RyQTaskListData::handleTaskNameChanged()");
  if (!myIsNameIndexed)
  {
    unlock("RyQTaskListData::handleTaskNameChanged()");
    return;
  }
  // The renamed task is the sender when its name is now the new one; a
  // goal task announces its goal's name while its own name stays, and is
  // not moved.
  RyQTaskData *renamed = qobject_cast<RyQTaskData *>(sender());
  // Called other than through a signal, sender() is null; then the first task that bears the new
  // name is taken.
  if (renamed == nullptr || !myTaskList.contains(renamed) || renamed->taskName() != newName)
  {
    renamed = nullptr;
    for (RyQTaskData *task : myTaskList)
    {
      if (task != nullptr && task->taskName() == newName)
      {
        renamed = task;
        break;
      }
    }
  }
  if (renamed != nullptr)
  {
    // The old entry goes first, or the task would still be found under its former name. After a
    // rename from A to B, only B leads to it.
    for (auto it = myNameIndex.begin(); it != myNameIndex.end();)
    {
      if (it->second == renamed)
        it = myNameIndex.erase(it);
      else
        ++it;
    }
    myNameIndex[toBytes(newName)] = renamed;
  }
  unlock("RyQTaskListData::handleTaskNameChanged()");
}

// Cuts the link back to this list and every connection from the task to it, including both made by
// attachTask(). It leaves the QObject parent, the list and the map alone; those are up to the
// callers.
void RyQTaskListData::detachTask(RyQTaskData *task)
{
  task->setParentTaskList(nullptr);
  QObject::disconnect(task, nullptr, this, nullptr);
}
