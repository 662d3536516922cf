/*
 * Acts as a reference to a macro task, so that the macro can be used from several places. Names,
 * parameters and task lists are fetched from the macro on request, and its signals are passed on
 * as this object's own. setRefTask ties the two together by connecting the signals and registering
 * this object with the macro. The link ends from either side, in the destructor here or in
 * handleTaskDataDestroyed.
 */
#include "RyQMacroRefTaskData.h"

#include "RyQGlobal.h"
#include "RyQMacroTaskData.h"
#include "RyQTaskListData.h"

// Atomic, so constructors and destructors can count without sharing a lock.
std::atomic<int> RyQMacroRefTaskData::ourObjectCount(0);

namespace {

// These helpers let the constructors pass a null macro to the base class, with neutral values in
// place of its data.
QString nameOf(RyQMacroTaskData *macro) { return macro != nullptr ? macro->taskName() : QString(""); }

QString descriptionOf(RyQMacroTaskData *macro)
{
  return macro != nullptr ? macro->description() : QString();
}

int baseFlagOf(RyQMacroTaskData *macro) { return macro != nullptr ? macro->getBaseFlag() : 0; }

RyQMapData *mapDataOf(RyQMacroTaskData *macro)
{
  return macro != nullptr ? macro->mapData() : nullptr;
}

std::string toBytes(const QString &text)
{
  std::string result;
  RyQ::toStdString(&result, text);
  return result;
}

} // namespace

RyQMacroRefTaskData::RyQMacroRefTaskData(RyQMacroTaskData *macro, QObject *parent,
                                         const char *name)
  : RyQTaskData(nameOf(macro), descriptionOf(macro), QString(), baseFlagOf(macro),
                mapDataOf(macro), parent, name),
    myRefTaskName(toBytes(nameOf(macro)))
{
  ++ourObjectCount;
  // setRefTask first looks at the previous myRefTask, so that member must already be null at this
  // point.
  setRefTask(macro);
}

RyQMacroRefTaskData::RyQMacroRefTaskData(const QString &refTaskName, RyQMacroTaskData *macro,
                                         QObject *parent, const char *name)
  : RyQTaskData(nameOf(macro), descriptionOf(macro), QString(), baseFlagOf(macro),
                mapDataOf(macro), parent, name),
    myRefTaskName(toBytes(refTaskName))
{
  ++ourObjectCount;
  setRefTask(macro);
}

RyQMacroRefTaskData::~RyQMacroRefTaskData()
{
  lock("RyQMacroRefTaskData::~RyQMacroRefTaskData()");
  RyQMacroTaskData *macro = myRefTask;
  // Cleared before the macro is told, so a call back into this object finds no macro.
  // Unregistering keeps the macro from holding a pointer to a deleted reference.
  myRefTask = nullptr;
  if (macro != nullptr)
    macro->removeReferencingTask(this);
  unlock("RyQMacroRefTaskData::~RyQMacroRefTaskData()");
  --ourObjectCount;
}

RyQMacroTaskData *RyQMacroRefTaskData::refTask()
{
  lock("RyQMacroRefTaskData::refTask()");
  RyQMacroTaskData *macro = myRefTask;
  unlock("RyQMacroRefTaskData::refTask()");
  return macro;
}

QString RyQMacroRefTaskData::taskName()
{
  RyQMacroTaskData *macro = refTask();
  // Without a macro this is a null string, while getRefTaskName() still returns the stored name.
  return macro != nullptr ? macro->taskName() : QString();
}

QString RyQMacroRefTaskData::displayName()
{
  RyQMacroTaskData *macro = refTask();
  return macro != nullptr ? macro->displayName() : QString();
}

QString RyQMacroRefTaskData::description()
{
  RyQMacroTaskData *macro = refTask();
  return macro != nullptr ? macro->description() : QString();
}

QStringList RyQMacroRefTaskData::taskClasses()
{
  RyQMacroTaskData *macro = refTask();
  return macro != nullptr ? macro->taskClasses() : QStringList();
}

bool RyQMacroRefTaskData::isMacroTask() { return true; }

std::list<RyConfigArg> *RyQMacroRefTaskData::params()
{
  RyQMacroTaskData *macro = refTask();
  return macro != nullptr ? macro->params() : nullptr;
}

int RyQMacroRefTaskData::taskListCount()
{
  RyQMacroTaskData *macro = refTask();
  return macro != nullptr ? macro->taskListCount() : 0;
}

RyQTaskListData *RyQMacroRefTaskData::taskList(int index)
{
  RyQMacroTaskData *macro = refTask();
  return macro != nullptr ? macro->taskList(index) : nullptr;
}

bool RyQMacroRefTaskData::isTaskListEmpty(int index)
{
  RyQMacroTaskData *macro = refTask();
  // No macro means no lists, which counts as empty.
  return macro != nullptr ? macro->isTaskListEmpty(index) : true;
}

bool RyQMacroRefTaskData::isTaskAllowed(RyQTaskData *task)
{
  RyQMacroTaskData *macro = refTask();
  return macro != nullptr && macro->isTaskAllowed(task);
}

QStringList RyQMacroRefTaskData::getAllowedTaskClasses()
{
  lock("RyQMacroRefTaskData::getAllowedTaskClasses()");
  QStringList result;
  RyQTaskListData *list = parentTaskList();
  // Classes are worked out just for a parent list with a negative type whose parent object has
  // task lists. In other cases the result is empty.
  if (list != nullptr && list->taskListType() < 0)
  {
    RyQHasTaskList *owner = dynamic_cast<RyQHasTaskList *>(list->parent());
    if (owner != nullptr)
    {
      QStringList restriction;
      RyQ::toStringList(&restriction, myTaskClassRestriction);
      const QStringList ownerClasses = owner->getAllowedTaskClasses();
      // An empty list on one side sets no limit, so the other side is taken whole. With both
      // filled, the overlap counts: owner A, B, C and restriction B, D give B.
      if (ownerClasses.isEmpty())
      {
        result = restriction;
      }
      else if (restriction.isEmpty())
      {
        result = ownerClasses;
      }
      else
      {
        for (const QString &taskClass : ownerClasses)
        {
          if (restriction.contains(taskClass))
            result.append(taskClass);
        }
      }
    }
  }
  unlock("RyQMacroRefTaskData::getAllowedTaskClasses()");
  return result;
}

RyQTaskData *RyQMacroRefTaskData::clone()
{
  RyQMacroTaskData *macro = refTask();
  // A reference without a macro cannot be cloned, so callers must expect null.
  if (macro == nullptr)
    return nullptr;
  lock("RyQMacroRefTaskData::clone()");
  // The copy refers to the same macro and is registered with it as a further reference; the macro
  // itself is not duplicated.
  RyQMacroRefTaskData *copy = new RyQMacroRefTaskData(macro);
  copy->recursiveBlockSignals(true);
  RyQTaskData::copyTo(copy);
  copy->myTaskClassRestriction = myTaskClassRestriction;
  copy->recursiveBlockSignals(false);
  unlock("RyQMacroRefTaskData::clone()");
  return copy;
}

bool RyQMacroRefTaskData::findLoop(QString *loopTaskName)
{
  lock("RyQMacroRefTaskData::findLoop()");
  // Reaching a reference whose search is still running means that the macro leads back to itself.
  // The lock is held throughout the search, so this second entry locks again in the same thread.
  if (myIsVisiting)
  {
    myIsVisiting = false;
    // Keeps the first name found: callers further out see a filled string and leave it. A null
    // pointer is accepted when the name is not wanted.
    if (loopTaskName != nullptr && loopTaskName->isEmpty())
      *loopTaskName = taskName();
    unlock("RyQMacroRefTaskData::findLoop()");
    return true;
  }
  myIsVisiting = true;
  RyQMacroTaskData *macro = myRefTask;
  const bool result = macro != nullptr && macro->findLoop(loopTaskName);
  // Cleared on the way out, so that meeting this reference again on a separate path or in a later
  // search is not taken for a loop.
  myIsVisiting = false;
  unlock("RyQMacroRefTaskData::findLoop()");
  return result;
}

// Reads the pointer without the lock, unlike refTask().
RyQMacroTaskData *RyQMacroRefTaskData::getRefTask() { return myRefTask; }

int RyQMacroRefTaskData::getRefBaseFlag()
{
  RyQMacroTaskData *macro = refTask();
  return macro != nullptr ? macro->getBaseFlag() : 0;
}

bool RyQMacroRefTaskData::restrictTaskClasses(const QStringList &classes)
{
  // An empty restriction means none has been set, so the given classes are taken as they are.
  if (myTaskClassRestriction.empty())
  {
    RyQ::toStdList(&myTaskClassRestriction, classes);
  }
  else if (!classes.isEmpty())
  {
    // Later calls can only narrow: A, B followed by B, C leaves B. The order follows the new list.
    std::list<std::string> narrowed;
    for (const QString &taskClass : classes)
    {
      const std::string bytes = toBytes(taskClass);
      for (const std::string &existing : myTaskClassRestriction)
      {
        if (existing == bytes)
        {
          narrowed.push_back(bytes);
          // Stops at the first match, so a class repeated in the old restriction is not added
          // twice.
          break;
        }
      }
    }
    myTaskClassRestriction = narrowed;
  }
  else
  {
    // An empty argument lifts the restriction.
    myTaskClassRestriction.clear();
  }
  return true;
}

// Returns the name stored at construction; setRefTask and renames of the macro leave it unchanged.
QString RyQMacroRefTaskData::getRefTaskName() { return RyQ::toQString(myRefTaskName); }

void RyQMacroRefTaskData::setRefTask(RyQMacroTaskData *macro)
{
  lock("RyQMacroRefTaskData::setRefTask()");
  RyQMacroTaskData *old = myRefTask;
  // The old macro is let go first, or its signals would still be relayed beside the new one's.
  // Setting the same macro again removes and re-adds the registration, and the signals are not
  // connected twice.
  if (old != nullptr)
  {
    QObject::disconnect(old, nullptr, this, nullptr);
    old->removeReferencingTask(this);
  }
  myRefTask = macro;
  if (macro != nullptr)
  {
    using ListSignal = void (RyQTaskData::*)(const QString &, int, const QString &, int);
    connect(macro, static_cast<ListSignal>(&RyQTaskData::taskAdded), this,
            &RyQMacroRefTaskData::handleTaskAdded);
    connect(macro, static_cast<ListSignal>(&RyQTaskData::aboutToRemoveTask), this,
            &RyQMacroRefTaskData::handleAboutToRemoveTask);
    // Both forms of the rename signal are relayed, so listeners to either one are served.
    connect(macro, qOverload<const QString &>(&RyQTaskData::taskNameChanged), this,
            qOverload<const QString &>(&RyQMacroRefTaskData::handleTaskNameChanged));
    connect(macro, qOverload<const QString &, const QString &>(&RyQTaskData::taskNameChanged),
            this,
            qOverload<const QString &, const QString &>(&RyQMacroRefTaskData::handleTaskNameChanged));
    connect(macro, &RyQTaskData::taskParamsChanged, this,
            &RyQMacroRefTaskData::handleTaskParamsChanged);
    connect(macro, &RyQDataSubject::dataChanged, this, &RyQDataSubject::dataChanged);
    connect(macro, &QObject::destroyed, this, &RyQMacroRefTaskData::handleTaskDataDestroyed);
    macro->addReferencingTask(this);
  }
  unlock("RyQMacroRefTaskData::setRefTask()");
}

void RyQMacroRefTaskData::printObjectCount()
{
  qDebug("RyQMacroRefTaskData current object count = %i", ourObjectCount.load());
}

void RyQMacroRefTaskData::handleTaskNameChanged(const QString &newName)
{
  emit taskNameChanged(newName);
}

void RyQMacroRefTaskData::handleTaskNameChanged(const QString &newName, const QString &oldName)
{
  emit taskNameChanged(newName, oldName);
}

void RyQMacroRefTaskData::handleTaskParamsChanged() { emit taskParamsChanged(); }

void RyQMacroRefTaskData::handleTaskAdded(const QString &listName, int, const QString &taskName,
                                          int index)
{
  RyQMacroTaskData *macro = refTask();
  if (macro != nullptr)
  {
    // Looks in list 0, the list whose position is also reported below.
    RyQTaskListData *list = macro->taskList(0);
    // A macro that holds a reference to itself: this reference was added.
    if (list != nullptr && list->task(index) == this)
      return;
  }
  emit taskAdded(listName, 0, taskName, index);
  emit dataChanged();
}

void RyQMacroRefTaskData::handleAboutToRemoveTask(const QString &listName, int,
                                                  const QString &taskName, int index)
{
  // Reported for list 0, as in handleTaskAdded, whatever index the macro sent.
  emit aboutToRemoveTask(listName, 0, taskName, index);
  emit dataChanged();
}

void RyQMacroRefTaskData::handleTaskDataDestroyed()
{
  lock("RyQMacroRefTaskData::handleTaskDataDestroyed()");
  // QObject emits destroyed() from its own destructor, when the macro part of the object is
  // already gone. The pointer is therefore just dropped, with no call to removeReferencingTask.
  myRefTask = nullptr;
  unlock("RyQMacroRefTaskData::handleTaskDataDestroyed()");
}
