/*
 * Reads references to macros, including those that stand before their macro, and writes them back.
 * createTask() points a reference at its macro, or at one shared marker if the macro is not there
 * yet. Once the section is read, resolveMacroRefs() visits the references held by the marker and
 * either points each at its macro or removes it.
 */
#include "RyQRouteInfoMacroTask.h"

#include "RyArgumentBuilder.h"
#include "RyLog.h"
#include "RyQGlobal.h"
#include "RyQMacroRefTaskData.h"
#include "RyQMacroTaskData.h"
#include "RyQMapData.h"
#include "RyQTaskListData.h"

RyQRouteInfoMacroTask::RyQRouteInfoMacroTask(RyQMapData *mapData, const char *keyword,
                                             const char *infoName)
    : RyQRouteInfoTask(mapData, keyword, infoName)
{
}

RyQRouteInfoMacroTask::~RyQRouteInfoMacroTask() = default;

RyQTaskData *RyQRouteInfoMacroTask::createTask(const QString &taskName)
{
  if (!RYQ_ASSERT((!RyQ::isStringEmpty(taskName)) && (mapData() != NULL) &&
                  (mapData()->taskList(RyQMapData::MACRO_TASK_LIST) != NULL)))
    return nullptr;
  RyQMacroTaskData *macro = qobject_cast<RyQMacroTaskData *>(
      mapData()->taskList(RyQMapData::MACRO_TASK_LIST)->findTask(taskName));
  RyQMacroRefTaskData *ref = nullptr;
  if (macro != nullptr)
    ref = new RyQMacroRefTaskData(macro);
  else
  {
    // A macro written further down: refer to the marker for now.
    if (!myUnresolvedMarker)
      myUnresolvedMarker.reset(new RyQMacroTaskData("Unresolved Marker", "", mapData()));
    // The reference keeps the wanted name itself, as the marker's name says nothing about it;
    // resolveMacroRefs() reads it back.
    ref = new RyQMacroRefTaskData(taskName, myUnresolvedMarker.get());
  }
  ref->setMapData(mapData());
  return ref;
}

// Also writes route references for the subclass. The task serves only the warning and must not be
// null, which both callers check first.
int RyQRouteInfoMacroTask::addRefLine(std::list<RyArgumentBuilder *> *lines, RyQTaskData *task,
                                      const QString &name)
{
  if (RyQ::isStringEmpty(name) || !isWritableText(name))
  {
    qWarning("RyQRouteInfoMacroTask::addArgBuilder() cannot save reference %s: its macro is "
             "missing or its name cannot be written",
             RyLog::escaped(qPrintable(task->displayName())).c_str());
    return FAILED;
  }
  RyArgumentBuilder *line = newLine();
  addText(line, keyword());
  addQuoted(line, name);
  if (lines != nullptr)
    lines->push_back(line);
  else
    delete line;
  return ADDED;
}

int RyQRouteInfoMacroTask::addArgBuilder(std::list<RyArgumentBuilder *> *lines,
                                         RyQTaskListData *, RyQTaskData *task, RyConfigArg *)
{
  if ((task == nullptr) || !task->isMacroTask())
    return NOT_HANDLED;
  return addRefLine(lines, task, task->taskName());
}

// Must run after the last line is read, or a macro still to come would count as missing. With
// references to "Tour" and "Dock" and only "Tour" defined, the first is repointed, the second is
// deleted, "Dock" is noted and the result is false.
bool RyQRouteInfoMacroTask::resolveMacroRefs()
{
  myUnresolvedRefNames.clear();
  // The marker is made with the first deferred reference, so without it there is nothing to
  // resolve.
  if (!myUnresolvedMarker)
    return true;
  RyQTaskListData *masterList =
      (mapData() != nullptr) ? mapData()->taskList(RyQMapData::MACRO_TASK_LIST) : nullptr;
  if (!RYQ_ASSERT(masterList != NULL))
    return false;
  bool result = true;
  // The loop has its own copy of the list, so repointing or deleting a reference cannot disturb
  // it.
  const QList<RyQTaskData *> refs = myUnresolvedMarker->getReferencingTasks();
  for (RyQTaskData *task : refs)
  {
    RyQMacroRefTaskData *refTask = qobject_cast<RyQMacroRefTaskData *>(task);
    if (!RYQ_ASSERT(refTask != NULL))
      continue;
    const QString name = refTask->getRefTaskName();
    RyQMacroTaskData *macro = qobject_cast<RyQMacroTaskData *>(masterList->findTask(name));
    if (macro != nullptr)
    {
      refTask->setRefTask(macro);
      continue;
    }
    RyQTaskListData *holder = refTask->parentTaskList();
    qWarning("RyQRouteInfoMacroTask::resolveMacroRefs() macro %s is not defined; its reference "
             "in %s was removed",
             RyLog::escaped(qPrintable(name)).c_str(),
             RyLog::escaped(holder != nullptr ? qPrintable(holder->taskListName()) : "").c_str());
    // One entry per reference, so a name can appear twice; the section factory drops the repeats.
    myUnresolvedRefNames.append(name);
    // The reference leaves its list and then the cursor before it is deleted, so neither still
    // holds it.
    if (holder != nullptr)
      holder->remove(refTask, false);
    if (RyQRouteInfo::currentTask() == refTask)
      RyQRouteInfo::setCurrentTask(nullptr);
    delete refTask;
    result = false;
  }
  return result;
}

QStringList RyQRouteInfoMacroTask::unresolvedRefNames() const { return myUnresolvedRefNames; }
