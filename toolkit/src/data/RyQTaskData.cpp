/*
 * Holds one task's name, classes and typed parameters, and keeps reference tasks for the
 * parameters that name a macro or map object. addParam creates the list for those references, and
 * setParamsInitialized(true) clears and refills it from the map, so the map and parameters have to
 * be set first. When a reference is renamed or removed, its signal comes back here and the
 * parameter text is rewritten. Other walks go down through child lists to find loops, or up
 * through list owners to find the top level. The lock around the state has to be re-entrant, since
 * locked methods call each other.
 */
#include "RyQTaskData.h"

#include <QCoreApplication>
#include <atomic>
#include <climits>
#include <cmath>
#include <vector>

#include "RyQCoordDataSubject.h"
#include "RyQCoordTaskData.h"
#include "RyQEmitSignalEvent.h"
#include "RyQGlobal.h"
#include "RyQMacroRefTaskData.h"
#include "RyQMacroTaskData.h"
#include "RyQMapData.h"
#include "RyQTaskListData.h"

// Counts the task objects alive, clones included. Being atomic, it is changed and read without
// lock().
std::atomic<int> RyQTaskData::ourObjectCount(0);

namespace {

QString toText(const std::string &text) { return RyQ::toQString(text); }

std::string toBytes(const QString &text)
{
  std::string result;
  RyQ::toStdString(&result, text);
  return result;
}

// A null text matches nothing. A text shorter than the prefix fails at its own terminator, so the
// loop does not read past its end: "Mac" against "Macro" stops at the fourth character.
bool startsWith(const char *text, const char *prefix)
{
  if (text == nullptr)
    return false;
  for (; *prefix != '\0'; ++prefix, ++text)
  {
    if (*text != *prefix)
      return false;
  }
  return true;
}

// Null and empty strings count as no value, which is how a blanked parameter gets skipped in
// resolveArgSubTasks. On success the caller receives the parameter's own pointer, not a copy of
// the text.
bool isStringValued(const RyConfigArg &param, const char **value)
{
  if (param.getType() != RyConfigArg::STRING)
    return false;
  const char *text = param.getString();
  if (text == nullptr || *text == '\0')
    return false;
  *value = text;
  return true;
}

/// A double cut toward zero when it fits an int.
bool truncateToInt(double value, int *result)
{
  // The self-comparison is false only for NaN. The limits lie one past the int range because the
  // fraction is cut after the test: 2147483647.9 passes and gives 2147483647, while 2147483648.0
  // is refused. Casting a value beyond them would be undefined.
  if (!(value == value) || value >= 2147483648.0 || value <= -2147483649.0)
    return false;
  *result = static_cast<int>(value);
  return true;
}

// A task with child lists is judged by its contents alone: one refused descendant refuses it, and
// empty lists pass. A task without lists needs at least one matching class. An empty allowed list
// accepts anything but a null task.
bool isAllowedIn(RyQTaskData *task, const QStringList &allowed,
                 std::vector<RyQTaskData *> *path)
{
  if (task == nullptr)
    return false;
  if (allowed.isEmpty())
    return true;
  if (task->taskListCount() > 0)
  {
    // A container met again on the current descent counts as allowed, because its children are
    // already being checked further up. Without this, a macro that contains itself would recurse
    // without end.
    for (RyQTaskData *onPath : *path)
    {
      if (onPath == task)
        return true;
    }
    path->push_back(task);
    bool result = true;
    const int listCount = task->taskListCount();
    for (int i = 0; i < listCount && result; ++i)
    {
      RyQTaskListData *childTaskList = task->taskList(i);
      if (!RYQ_ASSERT(childTaskList != NULL))
        continue;
      const int count = childTaskList->count();
      for (int j = 0; j < count; ++j)
      {
        RyQTaskData *childTask = childTaskList->task(j);
        if (!RYQ_ASSERT(childTask != NULL))
          continue;
        if (!isAllowedIn(childTask, allowed, path))
        {
          result = false;
          break;
        }
      }
    }
    // Only ancestors of the task being checked stay on the path, so a container that appears twice
    // side by side is examined both times.
    path->pop_back();
    return result;
  }
  const QStringList classes = task->taskClasses();
  for (const QString &taskClass : classes)
  {
    if (allowed.contains(taskClass))
      return true;
  }
  return false;
}

} // namespace

RyQTaskData::RyQTaskData(const QString &taskName, const QString &description,
                         const QString &taskClasses, int numArgs, RyQMapData *mapData,
                         QObject *parent, const char *name)
  : RyQDataSubject(parent, name, nullptr, false),
    myTaskName(toBytes(taskName)),
    myDescription(toBytes(description)),
    myNumArgs(numArgs),
    myIsParamsResolved(false),
    myIsVisiting(false),
    myIsValid(true),
    myIsActive(true),
    myParentTaskList(nullptr),
    myMapData(mapData),
    myArgSubTaskList(nullptr),
    myIsRefreshing(false)
{
  // The classes arrive as one text separated by '|', and empty parts are dropped: "A||B" gives A
  // and B.
  if (!RyQ::isStringEmpty(taskClasses))
  {
    const QStringList parts = taskClasses.split('|', Qt::SkipEmptyParts);
    for (const QString &part : parts)
      myTaskClasses.push_back(toBytes(part));
  }
  ++ourObjectCount;
  setObjectName(QStringLiteral("Task Data"));
}

RyQTaskData::~RyQTaskData()
{
  // A task deleted while its parent list still has it takes itself out first, or the list would
  // keep an entry for a destroyed object. The argument list is owned and deleted here; the parent
  // list and the map are only referred to.
  RyQTaskListData *list = myParentTaskList;
  if (list != nullptr && list->indexOf(this) >= 0)
  {
    qWarning("RyQTaskData::dtor() task still in task list");
    list->remove(this, false);
  }
  myParentTaskList = nullptr;
  delete myArgSubTaskList;
  myArgSubTaskList = nullptr;
  --ourObjectCount;
}

int RyQTaskData::robotId()
{
  // The pointer is copied under the lock and the list is asked after the unlock, so this method
  // does not hold the task's lock while list code runs.
  lock("RyQTaskData::robotId()");
  RyQTaskListData *list = myParentTaskList;
  unlock("RyQTaskData::robotId()");
  return list != nullptr ? list->robotId() : RyQ::NULL_ROBOT_ID;
}

QString RyQTaskData::taskName()
{
  lock("RyQTaskData::taskName()");
  const QString result = toText(myTaskName);
  unlock("RyQTaskData::taskName()");
  return result;
}

QString RyQTaskData::displayName()
{
  lock("RyQTaskData::displayName()");
  // An empty display name is filled from the task name on first use. setTaskName clears it again
  // when the two are equal, so after a rename from "A" to "B" the next call gives "B", while a
  // different display name survives.
  if (myDisplayName.empty())
    myDisplayName = myTaskName;
  const QString result = toText(myDisplayName);
  unlock("RyQTaskData::displayName()");
  return result;
}

QString RyQTaskData::description()
{
  lock("RyQTaskData::description()");
  const QString result = toText(myDescription);
  unlock("RyQTaskData::description()");
  return result;
}

// Builds the name followed by the parameter values. Values 3 and 0.5 give "Name (3, 0.5)", a
// single string gives "Name value" without brackets, and the string "Lobby" followed by 5 gives
// "Name (Lobby...5)".
QString RyQTaskData::summary()
{
  lock("RyQTaskData::summary()");
  const std::list<RyConfigArg> *list = params();
  const int n = list != nullptr ? static_cast<int>(list->size()) : 0;
  QString text;
  bool isFirstString = false;
  int i = 0;
  if (list != nullptr)
  {
    for (const RyConfigArg &param : *list)
    {
      const bool isLast = (i == n - 1);
      const QString format = isLast ? tr("%1") : tr("%1, ");
      switch (param.getType())
      {
      case RyConfigArg::INT:
        text += format.arg(param.getInt());
        break;
      case RyConfigArg::DOUBLE:
        text += format.arg(QString::number(param.getDouble(), 'g', 6));
        break;
      case RyConfigArg::BOOL:
        text += format.arg(param.getBool() ? 1 : 0);
        break;
      case RyConfigArg::STRING:
      {
        const QString value = RyQ::toQString(param.getString());
        // A string that is not last is cut to 12 characters, and the dots take the place of the
        // comma even when nothing was cut. The last string is shown in full.
        if (n == 1 || isLast)
          text += format.arg(value);
        else
          text += tr("%1...").arg(value.length() > 12 ? value.left(12) : value);
        if (i == 0)
          isFirstString = true;
        break;
      }
      default:
        break;
      }
      ++i;
    }
  }
  if (n > 1 || (n == 1 && !isFirstString))
    text = tr("(%1)").arg(text);
  // The two-argument arg() replaces both markers in one pass, so a task name that itself contains
  // %2 is left intact.
  const QString result = tr("%1 %2").arg(toText(myTaskName), text);
  unlock("RyQTaskData::summary()");
  return result;
}

QStringList RyQTaskData::taskClasses()
{
  lock("RyQTaskData::taskClasses()");
  QStringList result;
  RyQ::toStringList(&result, myTaskClasses);
  unlock("RyQTaskData::taskClasses()");
  return result;
}

bool RyQTaskData::isCoordTask() { return false; }

bool RyQTaskData::isGoalTask() { return false; }

bool RyQTaskData::isMacroTask() { return false; }

bool RyQTaskData::isReferencingTask()
{
  lock("RyQTaskData::isReferencingTask()");
  // The list exists from the first macro or map item parameter on, whether or not the map knows
  // the named item. A true result therefore does not prove that a reference was resolved.
  const bool hasArgSubTasks = (myArgSubTaskList != nullptr);
  unlock("RyQTaskData::isReferencingTask()");
  return hasArgSubTasks || isGoalTask() || isMacroTask();
}

RyQTaskListData *RyQTaskData::parentTaskList()
{
  lock("RyQTaskData::parentTaskList()");
  RyQTaskListData *result = myParentTaskList;
  unlock("RyQTaskData::parentTaskList()");
  return result;
}

// Climbs from list to owner until a list of type 0 or more is reached. An owner may be a task,
// whose parent list comes next, or another list; anything else ends the climb. Without such a list
// the last one seen is returned, so the result can have a negative type. Null means that the task
// is in no list.
RyQTaskListData *RyQTaskData::topLevelTaskList()
{
  lock("RyQTaskData::topLevelTaskList()");
  RyQTaskListData *list = myParentTaskList;
  RyQTaskListData *lastSeen = list;
  while (list != nullptr && list->taskListType() < 0)
  {
    QObject *owner = list->parent();
    if (owner == nullptr)
      break;
    RyQTaskData *ownerTask = qobject_cast<RyQTaskData *>(owner);
    if (ownerTask != nullptr)
    {
      // The chain has led back to the starting task, and climbing on would repeat the same lists.
      if (ownerTask == this)
        break;
      list = ownerTask->parentTaskList();
    }
    else
    {
      list = qobject_cast<RyQTaskListData *>(owner);
    }
    if (list != nullptr)
      lastSeen = list;
  }
  unlock("RyQTaskData::topLevelTaskList()");
  return lastSeen;
}

// Makes the same climb as topLevelTaskList but remembers the task it came through. For a task in a
// list owned by macro M, where M sits in a list of type 0 or more, the result is M. An unfinished
// climb gives this task itself, not the last one seen.
RyQTaskData *RyQTaskData::topLevelTask()
{
  lock("RyQTaskData::topLevelTask()");
  RyQTaskData *result = this;
  RyQTaskData *lastTask = this;
  RyQTaskListData *list = myParentTaskList;
  while (list != nullptr)
  {
    if (list->taskListType() >= 0)
    {
      result = lastTask;
      break;
    }
    QObject *owner = list->parent();
    if (owner == nullptr)
      break;
    RyQTaskData *ownerTask = qobject_cast<RyQTaskData *>(owner);
    if (ownerTask != nullptr)
    {
      if (ownerTask == this)
        break;
      lastTask = ownerTask;
      list = ownerTask->parentTaskList();
    }
    else
    {
      list = qobject_cast<RyQTaskListData *>(owner);
    }
  }
  unlock("RyQTaskData::topLevelTask()");
  return result;
}

RyQMapData *RyQTaskData::mapData()
{
  lock("RyQTaskData::mapData()");
  RyQMapData *result = myMapData;
  unlock("RyQTaskData::mapData()");
  return result;
}

bool RyQTaskData::isNameEditable() { return false; }

// Hands out the live list, not a copy, and takes no lock. Changes made through the pointer bypass
// addParam, so they do not create the argument list, and paramsChanged() has to follow to rebuild
// the reference tasks and tell listeners.
std::list<RyConfigArg> *RyQTaskData::params() { return &myParams; }

bool RyQTaskData::isParamsInitialized()
{
  lock("RyQTaskData::isParamsInitialized()");
  const bool result = myIsParamsResolved;
  unlock("RyQTaskData::isParamsInitialized()");
  return result;
}

void RyQTaskData::paramsChanged(bool emitSignal)
{
  // The rebuild comes before the signal, so a listener that asks for argSubTaskList() sees tasks
  // that match the new parameters.
  setParamsInitialized(true);
  if (emitSignal)
    emit taskParamsChanged();
  postDataChanged();
}

// Drops the reference tasks and, when isResolved is true, builds new ones from the current
// parameters and map. With false the list is left cleared until a later call.
void RyQTaskData::setParamsInitialized(bool isResolved)
{
  lock("RyQTaskData::setParamsInitialized()");
  if (myArgSubTaskList != nullptr)
  {
    // The old reference tasks go; they must not rewrite the parameters
    // while their deletion is pending.
    const int count = myArgSubTaskList->count();
    for (int i = 0; i < count; ++i)
    {
      RyQTaskData *subTask = myArgSubTaskList->task(i);
      if (subTask != nullptr)
        QObject::disconnect(subTask, nullptr, this, nullptr);
    }
    // The list's own connection to handleAboutToRemoveArgSubTask is still in place. If clearing
    // raised aboutToRemoveTask, that handler would blank the very names that resolveArgSubTasks
    // reads next, so the clear has to stay silent.
    myArgSubTaskList->clear(false, true);
  }
  if (isResolved)
    resolveArgSubTasks();
  myIsParamsResolved = isResolved;
  // This undoes any earlier setValid(false), so a verdict on the new parameters has to be set
  // after this call.
  setValid(true);
  unlock("RyQTaskData::setParamsInitialized()");
}

// Runs under the lock taken by setParamsInitialized, on a list that was just cleared. A name the
// map does not know gets no reference task but keeps its text, so a later rebuild can still
// resolve it.
void RyQTaskData::resolveArgSubTasks()
{
  RyQMapData *map = myMapData;
  if (myArgSubTaskList == nullptr || map == nullptr)
    return;
  for (const RyConfigArg &param : myParams)
  {
    const char *value = nullptr;
    if (!isStringValued(param, &value))
      continue;
    const QString name = RyQ::toQString(value);
    if (isMacroArg(&param))
    {
      RyQTaskListData *macroList = mapMacroList(map);
      if (macroList == nullptr)
        continue;
      RyQMacroTaskData *macro = dynamic_cast<RyQMacroTaskData *>(macroList->findTask(name, false));
      RyQMacroRefTaskData *ref =
          dynamic_cast<RyQMacroRefTaskData *>(myArgSubTaskList->findTask(name, false));
      // Two parameters may name the same macro: the second finds the reference made for the first,
      // and both share it.
      if (macro != nullptr && ref == nullptr)
      {
        ref = new RyQMacroRefTaskData(macro);
        ref->restrictTaskClasses(displayHintList(&param));
        if (myArgSubTaskList->append(ref, false))
        {
          connect(ref, qOverload<const QString &, const QString &>(&RyQTaskData::taskNameChanged),
                  this, &RyQTaskData::handleArgSubTaskNameChanged);
        }
        else
        {
          // The list did not take the reference, so it is still owned here and would leak.
          delete ref;
        }
      }
    }
    else if (isMapItemArg(&param))
    {
      RyQCoordDataSubject *object = mapFindActiveObject(map, name);
      RyQTaskData *existing = myArgSubTaskList->findTask(name, false);
      if (object != nullptr && existing == nullptr)
      {
        RyQCoordTaskData *objectTask = new RyQCoordTaskData(object, map);
        if (myArgSubTaskList->append(objectTask, false))
        {
          connect(objectTask,
                  qOverload<const QString &, const QString &>(&RyQTaskData::taskNameChanged), this,
                  &RyQTaskData::handleArgSubTaskNameChanged);
        }
        else
        {
          delete objectTask;
        }
      }
    }
  }
}

bool RyQTaskData::addParam(const RyConfigArg &param)
{
  lock("RyQTaskData::addParam()");
  myParams.push_back(param);
  // The first macro or map item parameter creates the list; later ones reuse it, and it lives
  // until the destructor. No reference task is made yet, so parameters can be added before the map
  // is set.
  if ((isMacroArg(&param) || isMapItemArg(&param)) && myArgSubTaskList == nullptr)
  {
    myArgSubTaskList = new RyQTaskListData(tr("%1 Parameters").arg(toText(myTaskName)), 0, -2);
    if (RYQ_ASSERT(myArgSubTaskList != NULL))
    {
      connect(myArgSubTaskList,
              qOverload<const QString &, const QString &, int>(&RyQTaskListData::aboutToRemoveTask),
              this, &RyQTaskData::handleAboutToRemoveArgSubTask);
    }
  }
  unlock("RyQTaskData::addParam()");
  return true;
}

bool RyQTaskData::isValid()
{
  lock("RyQTaskData::isValid()");
  const bool result = myIsValid;
  unlock("RyQTaskData::isValid()");
  return result;
}

bool RyQTaskData::isActive()
{
  lock("RyQTaskData::isActive()");
  const bool result = myIsActive;
  unlock("RyQTaskData::isActive()");
  return result;
}

// isAllowedIn, findLoop and refreshArgSubTasks ask taskList() for each index below this count, so
// a class that returns more than 0 has to supply a list for each of them.
int RyQTaskData::taskListCount() { return 0; }

RyQTaskListData *RyQTaskData::taskList(int) { return nullptr; }

bool RyQTaskData::isTaskListEmpty(int) { return true; }

bool RyQTaskData::isTaskAllowed(RyQTaskData *) { return false; }

QStringList RyQTaskData::getAllowedTaskClasses() { return QStringList(); }

// A name equal to the present one succeeds even when the task cannot be renamed; a real change
// needs isNameEditable(). With emitSignals false, a task that refers to this one is not told and
// its parameters keep the old name, though postDataChanged() still runs.
bool RyQTaskData::setTaskName(const QString &name, bool emitSignals)
{
  const std::string newName = toBytes(name);
  lock("RyQTaskData::setTaskName()");
  const bool isSame = (newName == myTaskName);
  unlock("RyQTaskData::setTaskName()");
  if (isSame)
    return true;
  if (!isNameEditable())
    return false;

  lock("RyQTaskData::setTaskName()");
  // A display name that followed the name keeps following it.
  if (myDisplayName == myTaskName)
    myDisplayName.clear();
  const QString oldName = toText(myTaskName);
  myTaskName = newName;
  unlock("RyQTaskData::setTaskName()");

  // Listeners get the name converted back from the stored bytes, just as taskName() returns it.
  const QString storedName = toText(newName);
  if (emitSignals)
  {
    emit taskNameChanged(storedName);
    emit taskNameChanged(storedName, oldName);
  }
  postDataChanged();
  return true;
}

void RyQTaskData::setDescription(const QString &description)
{
  lock("RyQTaskData::setDescription()");
  myDescription = toBytes(description);
  unlock("RyQTaskData::setDescription()");
}

void RyQTaskData::setTaskClasses(const QStringList &classes)
{
  lock("RyQTaskData::setTaskClasses()");
  RyQ::toStdList(&myTaskClasses, classes);
  unlock("RyQTaskData::setTaskClasses()");
}

// The constructor gets no classes because copyTo brings them over with the rest. The copy starts
// active and outside any task list, whatever the state of this task.
RyQTaskData *RyQTaskData::clone()
{
  lock("RyQTaskData::clone()");
  RyQTaskData *copy =
      new RyQTaskData(toText(myTaskName), toText(myDescription), QString(), myNumArgs, myMapData);
  unlock("RyQTaskData::clone()");
  if (!RYQ_ASSERT(copy != NULL))
    return nullptr;
  // Signals stay blocked while copyTo fills the copy, and the copy is marked initialized only once
  // it is complete.
  copy->recursiveBlockSignals(true);
  copyTo(copy);
  copy->recursiveBlockSignals(false);
  copy->setInitialized(true);
  return copy;
}

void RyQTaskData::setDisplayName(const QString &displayName)
{
  lock("RyQTaskData::setDisplayName()");
  myDisplayName = toBytes(displayName);
  unlock("RyQTaskData::setDisplayName()");
}

// Only the pointer changes. Existing reference tasks still come from the previous map until
// setParamsInitialized(true) runs again.
void RyQTaskData::setMapData(RyQMapData *mapData)
{
  lock("RyQTaskData::setMapData()");
  myMapData = mapData;
  unlock("RyQTaskData::setMapData()");
}

void RyQTaskData::setValid(bool isValid)
{
  lock("RyQTaskData::setValid()");
  myIsValid = isValid;
  unlock("RyQTaskData::setValid()");
}

void RyQTaskData::setActive(bool isActive)
{
  lock("RyQTaskData::setActive()");
  myIsActive = isActive;
  unlock("RyQTaskData::setActive()");
}

// Replaces the parameter list but carries over old values by name. A null list leaves the task
// without parameters and emits nothing. The argument must not be this task's own params(), which
// is emptied before it is read. Reference tasks are not rebuilt here; setParamsInitialized does
// that.
bool RyQTaskData::setParams(const std::list<RyConfigArg> *params)
{
  lock("RyQTaskData::setParams()");
  const std::list<RyConfigArg> oldParams = myParams;
  myParams.clear();
  if (params == nullptr)
  {
    unlock("RyQTaskData::setParams()");
    return false;
  }

  bool hasNewBasicParam = false;
  for (const RyConfigArg &newParam : *params)
  {
    RyConfigArg copy(newParam);
    const RyConfigArg *old = nullptr;
    for (const RyConfigArg &candidate : oldParams)
    {
      if (std::string(candidate.getName()) == newParam.getName())
      {
        old = &candidate;
        break;
      }
    }
    if (old != nullptr)
    {
      // Each setter checks the new parameter's bounds; a refused value
      // leaves the new default.
      switch (copy.getType())
      {
      case RyConfigArg::DOUBLE:
        if (old->getType() == RyConfigArg::INT)
          copy.setDouble(static_cast<double>(old->getInt()));
        else if (old->getType() == RyConfigArg::DOUBLE)
          copy.setDouble(old->getDouble());
        break;
      case RyConfigArg::INT:
        if (old->getType() == RyConfigArg::INT)
        {
          copy.setInt(old->getInt());
        }
        else if (old->getType() == RyConfigArg::DOUBLE)
        {
          // An old 2.9 becomes 2. An old 3000000000.0 does not fit an int, so the new parameter
          // keeps its default.
          int value = 0;
          if (truncateToInt(old->getDouble(), &value))
            copy.setInt(value);
        }
        break;
      case RyConfigArg::STRING:
        if (old->getType() == RyConfigArg::STRING)
          copy.setString(old->getString() != nullptr ? old->getString() : "");
        break;
      case RyConfigArg::BOOL:
        if (old->getType() == RyConfigArg::BOOL)
          copy.setBool(old->getBool());
        break;
      default:
        break;
      }
    }
    else if (newParam.getPriority() == 0)
    {
      // Only a priority 0 parameter without a namesake in the old list counts as new. A namesake
      // of another type does not count, even if its value could not be carried over.
      hasNewBasicParam = true;
    }
    addParam(copy);
  }
  unlock("RyQTaskData::setParams()");
  emit taskParamsChanged();
  return hasNewBasicParam;
}

void RyQTaskData::addTaskClass(const QString &taskClass)
{
  if (!RYQ_ASSERT(!RyQ::isStringEmpty(taskClass)))
    return;
  const std::string newClass = toBytes(taskClass);
  lock("RyQTaskData::addTaskClass()");
  // Classes are compared exactly, byte for byte, and a repeated one is ignored.
  bool isPresent = false;
  for (const std::string &existing : myTaskClasses)
  {
    if (existing == newClass)
    {
      isPresent = true;
      break;
    }
  }
  if (!isPresent)
    myTaskClasses.push_back(newClass);
  unlock("RyQTaskData::addTaskClass()");
}

// Walks down through child lists and reference tasks, marking each task on the way. If A holds B
// and B leads back to A, the second arrival at A finds the mark, and "A" is reported. The name is
// written only into a null string, so callers have to pass a fresh one. The lock is held for the
// whole descent, which keeps another thread from mistaking the mark for a loop.
bool RyQTaskData::findLoop(QString *loopTaskName)
{
  lock("RyQTaskData::findLoop()");
  if (myIsVisiting)
  {
    myIsVisiting = false;
    if (loopTaskName != nullptr && loopTaskName->isNull())
      *loopTaskName = toText(myTaskName);
    unlock("RyQTaskData::findLoop()");
    return true;
  }
  myIsVisiting = true;
  bool isFound = false;
  const int listCount = taskListCount();
  for (int i = 0; i < listCount && !isFound; ++i)
  {
    RyQTaskListData *curList = taskList(i);
    if (!RYQ_ASSERT(curList != NULL))
      continue;
    const int count = curList->count();
    for (int j = 0; j < count && !isFound; ++j)
    {
      RyQTaskData *task = curList->task(j);
      if (!RYQ_ASSERT(task != NULL))
        continue;
      isFound = task->findLoop(loopTaskName);
    }
  }
  if (!isFound && myArgSubTaskList != nullptr)
  {
    const int count = myArgSubTaskList->count();
    for (int j = 0; j < count && !isFound; ++j)
    {
      RyQTaskData *task = myArgSubTaskList->task(j);
      if (!RYQ_ASSERT(task != NULL))
        continue;
      isFound = task->findLoop(loopTaskName);
    }
  }
  // The mark goes once the descent is over, so two references to the same macro side by side are
  // not taken for a loop.
  myIsVisiting = false;
  unlock("RyQTaskData::findLoop()");
  return isFound;
}

void RyQTaskData::refreshArgSubTasks()
{
  lock("RyQTaskData::refreshArgSubTasks()");
  // A macro that holds a reference to itself would otherwise refresh
  // forever.
  if (myIsRefreshing)
  {
    unlock("RyQTaskData::refreshArgSubTasks()");
    return;
  }
  myIsRefreshing = true;
  const int listCount = taskListCount();
  for (int i = 0; i < listCount; ++i)
  {
    RyQTaskListData *list = taskList(i);
    if (list != nullptr)
      list->refreshTasks();
  }
  // Passing the present state rebuilds the references if they were resolved before, and otherwise
  // only clears them.
  setParamsInitialized(myIsParamsResolved);
  myIsRefreshing = false;
  unlock("RyQTaskData::refreshArgSubTasks()");
}

bool RyQTaskData::takeOwnTasksUntil(const QDeadlineTimer &, QList<QPointer<RyQTaskData>> *)
{
  return true;
}

// Fields are written directly because setTaskName would refuse a task whose name is not editable.
// The target's parameters are cleared first, or addParam would append to the old ones.
void RyQTaskData::copyTo(RyQTaskData *target)
{
  if (!RYQ_ASSERT(target != NULL))
    return;
  lock("RyQTaskData::copyTo()");
  target->lock("RyQTaskData::copyTo()");
  target->myTaskName = myTaskName;
  target->myDisplayName = myDisplayName;
  target->myDescription = myDescription;
  target->myTaskClasses = myTaskClasses;
  target->myParams.clear();
  for (const RyConfigArg &param : myParams)
    target->addParam(param);
  // The map has to be in place before the next call, which looks the parameter names up in it.
  target->setMapData(myMapData);
  target->setParamsInitialized(myIsParamsResolved);
  target->myLineTag = myLineTag;
  target->unlock("RyQTaskData::copyTo()");
  unlock("RyQTaskData::copyTo()");
}

int RyQTaskData::newLineTag()
{
  static std::atomic<unsigned> next{0};
  // Tags run from 1 to INT_MAX and then start again. The remainder is at most INT_MAX - 1, so
  // adding 1 cannot overflow, and 0 is not handed out.
  return static_cast<int>(next.fetch_add(1) % static_cast<unsigned>(INT_MAX)) + 1;
}

RyQTaskListData *RyQTaskData::argSubTaskList()
{
  lock("RyQTaskData::argSubTaskList()");
  RyQTaskListData *result = myArgSubTaskList;
  unlock("RyQTaskData::argSubTaskList()");
  return result;
}

int RyQTaskData::numArgs()
{
  lock("RyQTaskData::numArgs()");
  const int result = myNumArgs;
  unlock("RyQTaskData::numArgs()");
  return result;
}

bool RyQTaskData::isMacroArg(const RyConfigArg *param)
{
  return param != nullptr && param->getType() == RyConfigArg::STRING &&
         startsWith(param->getDisplayHint(), "Macro");
}

bool RyQTaskData::isMapItemArg(const RyConfigArg *param)
{
  return param != nullptr && param->getType() == RyConfigArg::STRING &&
         startsWith(param->getDisplayHint(), "MapItem");
}

// Skips six characters, the length of "Macro" plus one separator, and reads classes up to the next
// '|'. "Macro:A;;B|x" gives A and B, while a bare "Macro" gives an empty list.
QStringList RyQTaskData::displayHintList(const RyConfigArg *param)
{
  QStringList result;
  if (param == nullptr)
    return result;
  const QString hint = RyQ::toQString(param->getDisplayHint());
  if (hint.length() <= 6)
    return result;
  const QStringList parts = hint.mid(6).split('|', Qt::SkipEmptyParts);
  if (parts.isEmpty() || parts.first().isEmpty())
    return result;
  return parts.first().split(QStringLiteral(";;"), Qt::SkipEmptyParts);
}

bool RyQTaskData::isTaskAllowedByClasses(RyQTaskData *task, const QStringList &allowedClasses)
{
  std::vector<RyQTaskData *> path;
  return isAllowedIn(task, allowedClasses, &path);
}

void RyQTaskData::printObjectCount()
{
  qDebug("RyQTaskData current object count = %i", ourObjectCount.load());
}

// Blanks every macro or map item parameter that holds the removed name, since several can share
// one reference task. Left in place, the name would be looked up again on the next rebuild.
void RyQTaskData::handleAboutToRemoveArgSubTask(const QString &, const QString &taskName, int)
{
  const std::string removed = toBytes(taskName);
  lock("RyQTaskData::handleAboutToRemoveArgSubTask()");
  for (RyConfigArg &param : myParams)
  {
    if ((isMacroArg(&param) || isMapItemArg(&param)) && param.getString() != nullptr &&
        removed == param.getString())
      param.setString("");
  }
  unlock("RyQTaskData::handleAboutToRemoveArgSubTask()");
}

void RyQTaskData::handleArgSubTaskNameChanged(const QString &newName, const QString &oldName)
{
  const std::string newValue = toBytes(newName);
  const std::string oldValue = toBytes(oldName);
  lock("RyQTaskData::handleArgSubTaskNameChanged()");
  // The texts have to change before the queued rebuild runs, because it finds macros and map
  // objects by the parameter text.
  for (RyConfigArg &param : myParams)
  {
    if ((isMacroArg(&param) || isMapItemArg(&param)) && param.getString() != nullptr &&
        oldValue == param.getString())
      param.setString(newValue.c_str());
  }
  unlock("RyQTaskData::handleArgSubTaskNameChanged()");
  // The sub-tasks are rebuilt later: the one whose signal is being handled
  // is among those that the rebuild destroys.
  postSignalEvent(new RyQEmitSignalEvent(TASK_PARAMS_CHANGED_SIGNAL_ID));
}

void RyQTaskData::customEvent(QEvent *event)
{
  if (!RYQ_ASSERT(event != NULL))
    return;
  RyQEmitSignalEvent *signalEvent = RyQEmitSignalEvent::fromEvent(event);
  if (signalEvent != nullptr && signalEvent->getSignalId() == TASK_PARAMS_CHANGED_SIGNAL_ID)
  {
    // By the time this event is handled, the rename signal that queued it has returned, so the
    // reference tasks can be replaced.
    paramsChanged(true);
    return;
  }
  RyQDataSubject::customEvent(event);
}

// A null map gives a null list, which resolveArgSubTasks treats as having no macros to offer.
RyQTaskListData *RyQTaskData::mapMacroList(RyQMapData *map)
{
  return map != nullptr ? map->taskList(RyQMapData::MACRO_TASK_LIST) : nullptr;
}

RyQTaskListData *RyQTaskData::mapSpecialList(RyQMapData *map)
{
  return map != nullptr ? map->taskList(RyQMapData::SPECIAL_TASK_LIST) : nullptr;
}

RyQCoordDataSubject *RyQTaskData::mapFindActiveObject(RyQMapData *map, const QString &name)
{
  return map != nullptr ? map->findObject(name, true) : nullptr;
}

void RyQTaskData::mapSetRouteInfoEdited(RyQMapData *map)
{
  if (map != nullptr)
    map->setEdited(RyQMapData::ROUTE_INFO_DATA, true);
}

void RyQTaskData::mapSetTypeEdited(RyQMapData *map, const QString &objectType)
{
  if (map != nullptr)
    map->setEditedForType(objectType, true);
}

// Stores the pointer without adding the task to the list. A list that goes away before its task
// has to reset this to null, because robotId() and the destructor call through it.
void RyQTaskData::setParentTaskList(RyQTaskListData *list)
{
  lock("RyQTaskData::setParentTaskList()");
  myParentTaskList = list;
  unlock("RyQTaskData::setParentTaskList()");
}
