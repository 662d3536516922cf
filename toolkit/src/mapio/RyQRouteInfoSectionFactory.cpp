/*
 * Sets up the parsers of the route section, finishes its load and writes it back. On load,
 * createParsers() registers the parsers, the producer feeds them lines, and processingComplete()
 * settles references to macros that were read late or not at all. On save, writeSection() finds
 * the same parsers again by keyword, uses them as line builders, gathers the lines of all lists
 * and hands them to the producer in one go. The order of lines matters, since a list line governs
 * the task lines after it.
 */
#include "RyQRouteInfoSectionFactory.h"

#include <QStringList>
#include <algorithm>
#include <list>
#include <vector>

#include "RyArgumentBuilder.h"
#include "RyLog.h"
#include "RyMapSimple.h"
#include "RyQArgTaskBuilderSequence.h"
#include "RyQArgTaskBuilderSwitch.h"
#include "RyQCoordDataSubject.h"
#include "RyQGlobal.h"
#include "RyQMapData.h"
#include "RyQMapPrototypeMgr.h"
#include "RyQRouteInfoCoordTaskList.h"
#include "RyQRouteInfoDefault.h"
#include "RyQRouteInfoEveryTaskList.h"
#include "RyQRouteInfoGoalAttr.h"
#include "RyQRouteInfoGoalDoTask.h"
#include "RyQRouteInfoGoalTask.h"
#include "RyQRouteInfoMacroTask.h"
#include "RyQRouteInfoMacroTaskList.h"
#include "RyQRouteInfoRoute.h"
#include "RyQRouteInfoTask.h"
#include "RyQTaskData.h"
#include "RyQTaskInfoSectionFactory.h"
#include "RyQTaskListData.h"
#include "RyQUmboMapProducer.h"

namespace {

// The parsers are registered, found and saved under this one name, so all three must use it.
const char *const ROUTE_INFO = "RouteInfo";

/// The tasks of a list in the order a save writes them: by name, letter
/// case ignored, for a list with a name index; else as they stand.
std::vector<RyQTaskData *> savingOrder(RyQTaskListData *list)
{
  std::vector<RyQTaskData *> tasks;
  for (int i = 0; i < list->count(); ++i)
    tasks.push_back(list->task(i));
  // "beta", "Alpha", "alpha" become "Alpha", "alpha", "beta": names that differ only in case keep
  // their list order, so repeated saves give the same result.
  if (list->isNameIndexed())
    std::stable_sort(tasks.begin(), tasks.end(), [](RyQTaskData *a, RyQTaskData *b) {
      // Null entries go last, and two nulls count as equal, which the sort needs for a consistent
      // order.
      if ((a == nullptr) || (b == nullptr))
        return (a != nullptr) && (b == nullptr);
      return a->taskName().compare(b->taskName(), Qt::CaseInsensitive) < 0;
    });
  return tasks;
}

} // namespace

RyQRouteInfoSectionFactory::RyQRouteInfoSectionFactory() = default;

RyQRouteInfoSectionFactory::~RyQRouteInfoSectionFactory() = default;

void RyQRouteInfoSectionFactory::createParsers(RyQUmboMapProducer *producer,
                                               RyQMapData *mapData, const QString &)
{
  // The cursor is static and could still point into a map loaded earlier.
  RyQRouteInfo::clearCurrent();
  producer->addInfoParser(new RyQRouteInfoRoute(mapData, "Route", ROUTE_INFO));
  producer->addInfoParser(new RyQRouteInfoEveryTaskList(mapData, 0, ROUTE_INFO));
  producer->addInfoParser(new RyQRouteInfoEveryTaskList(mapData, 1, ROUTE_INFO));
  if (mapData != nullptr)
  {
    // One parser per task list id. writeSection() looks these up by the id each object reports, so
    // an id that is not registered here cannot be saved.
    const QStringList ids = mapData->getPrototypeMgr()->registeredTaskListIds();
    for (const QString &id : ids)
    {
      // Holds the bytes while the constructor reads them through c_str().
      std::string bytes;
      RyQ::toStdString(&bytes, id);
      if (!bytes.empty())
        producer->addInfoParser(new RyQRouteInfoCoordTaskList(mapData, bytes.c_str(), ROUTE_INFO));
    }
  }
  producer->addInfoParser(new RyQRouteInfoMacroTaskList(mapData, "Macro", ROUTE_INFO));
  producer->addInfoParser(new RyQRouteInfoTask(mapData, "Task", ROUTE_INFO));
  producer->addInfoParser(new RyQRouteInfoGoalTask(mapData, "GoalTask", ROUTE_INFO));
  producer->addInfoParser(new RyQRouteInfoMacroTask(mapData, "MacroTask", ROUTE_INFO));
  producer->addInfoParser(new RyQRouteInfoGoalAttr(mapData, 0, ROUTE_INFO));
  producer->addInfoParser(new RyQRouteInfoGoalAttr(mapData, 1, ROUTE_INFO));
  producer->addInfoParser(new RyQRouteInfoGoalDoTask(mapData, "_goto", ROUTE_INFO));
  producer->addInfoParser(new RyQRouteInfoGoalAttr(mapData, 2, ROUTE_INFO));
  producer->addInfoParser(new RyQRouteInfoGoalAttr(mapData, 3, ROUTE_INFO));
  // Added after the specific parsers, because it accepts a line for its object name whatever the
  // keyword.
  producer->addInfoParser(new RyQRouteInfoDefault(mapData, ROUTE_INFO));
}

// To be called once the section's lines are all read: it resets the cursor and resolves the
// deferred macro references.
void RyQRouteInfoSectionFactory::processingComplete(RyQUmboMapProducer *producer, RyQMapData *)
{
  RyQRouteInfo::clearCurrent();
  // Names left from an earlier load must not be reported again.
  myUnresolvedMacroRefs.clear();
  RyQRouteInfoMacroTask *macroTaskInfo = dynamic_cast<RyQRouteInfoMacroTask *>(
      RyQTaskInfoSectionFactory::exactBuilder(producer, ROUTE_INFO, "MacroTask"));
  if (macroTaskInfo == nullptr)
    return;
  if (!macroTaskInfo->resolveMacroRefs())
  {
    // Names "A", "B", "A" are kept as "A", "B", so the user sees one error line per macro.
    for (const QString &name : macroTaskInfo->unresolvedRefNames())
      if (!myUnresolvedMacroRefs.contains(name))
        myUnresolvedMacroRefs.append(name);
    qWarning("RyQUmboMapProducer::processMap() references to undefined macros were removed: %s",
             RyLog::escaped(qPrintable(myUnresolvedMacroRefs.join(", "))).c_str());
    // The user learns which references the load could not keep, one line
    // per missing macro, in the form the reference was written.
    for (const QString &name : myUnresolvedMacroRefs)
      producer->addLoadErrorLine(RyQ::toQString(ROUTE_INFO),
                                  QString("MacroTask \"%1\"").arg(name));
  }
}

QStringList RyQRouteInfoSectionFactory::unresolvedMacroRefs() const
{
  return myUnresolvedMacroRefs;
}

// Returns false if anything could not be written. Most errors do not stop the work: the remaining
// lists are still written and the lines that could be built are still handed over.
bool RyQRouteInfoSectionFactory::writeSection(RyQUmboMapProducer *producer, RyQMapData *mapData)
{
  RyMapSimple *umboMap = (producer != nullptr) ? producer->getUmboMap() : nullptr;
  if (!RYQ_ASSERT((mapData) && (umboMap != NULL)))
    return false;
  auto find = [producer](const QString &keyword) {
    return RyQTaskInfoSectionFactory::exactBuilder(producer, ROUTE_INFO, keyword);
  };
  RyQArgInfo *routeInfo = find("Route");
  RyQArgInfo *macroAssocInfo = find("Macro");
  RyQArgInfo *taskInfo = find("Task");
  RyQArgInfo *goalTaskInfo = find("GoalTask");
  RyQArgInfo *macroTaskInfo = find("MacroTask");
  // With none of the five builders registered there is no route section to write, which counts as
  // success. Having only some of them is an error, since lines would be lost.
  if ((routeInfo == nullptr) && (macroAssocInfo == nullptr) && (taskInfo == nullptr) &&
      (goalTaskInfo == nullptr) && (macroTaskInfo == nullptr))
    return true;
  if (!RYQ_ASSERT((routeInfo != NULL) && (macroAssocInfo != NULL) && (taskInfo != NULL) &&
                  (goalTaskInfo != NULL) && (macroTaskInfo != NULL)))
    return false;

  // Collects the builders for one goal task in line order: GoalTask, _everyBefore, _goalBefore,
  // _goto, _goalAfter, _everyAfter. The goal task line comes first because the others are matched
  // against the current goal task when read.
  RyQArgTaskBuilderSequence goalSequence;
  goalSequence.addTaskBuilder(goalTaskInfo);
  for (int type = 0; type < 4; ++type)
  {
    const QString keyword = RyQRouteInfoGoalAttr::keywordForTaskListType(type);
    RyQArgInfo *attrInfo = find(keyword);
    if (attrInfo == nullptr)
      qDebug("RyQUmboMapProducer::createRouteInfo() could not find goal attr #%i = %s", type,
             RyLog::escaped(qPrintable(keyword)).c_str());
    else
      goalSequence.addTaskBuilder(attrInfo);
    // Type 1 is the last list before the goal, so the "_goto" line follows it.
    if (type == 1)
    {
      RyQArgInfo *gotoInfo = find("_goto");
      if (gotoInfo == nullptr)
        qDebug("RyQUmboMapProducer::createRouteInfo() could not find goto builder");
      else
        goalSequence.addTaskBuilder(gotoInfo);
    }
  }
  // Offers a builder for each kind of task. The goal and macro builders answer NOT_HANDLED for
  // tasks that are not theirs, which is how the kinds are told apart.
  RyQArgTaskBuilderSwitch taskSwitch(taskInfo);
  taskSwitch.addTaskBuilder(&goalSequence);
  taskSwitch.addTaskBuilder(macroTaskInfo);

  bool result = true;
  std::list<RyArgumentBuilder *> lines;
  // A list that fails only clears the result; the lists after it are still written.
  auto writeList = [&](RyQTaskListData *list, RyQArgTaskBuilder *listBuilder) {
    if (!producer->createTaskListInfo(list, listBuilder, &taskSwitch, nullptr, &lines, false))
      result = false;
  };

  // Every-goal lists, written even when empty.
  RyQTaskListData *specialList = mapData->taskList(RyQMapData::SPECIAL_TASK_LIST);
  // The position in the special list doubles as the list type: 0 gives "EveryBefore", 1 gives
  // "EveryAfter".
  if (specialList != nullptr)
    for (int position = 0; position < 2; ++position)
    {
      RyQTaskData *parentTask = specialList->task(position);
      if (!RYQ_ASSERT((parentTask != NULL) && (parentTask->taskListCount() > 0)))
        continue;
      const QString keyword = RyQRouteInfoEveryTaskList::keywordForListType(position);
      if (!RYQ_ASSERT(!RyQ::isStringEmpty(keyword)))
        continue;
      RyQArgInfo *everyAssocInfo = find(keyword);
      if (!RYQ_ASSERT(everyAssocInfo != NULL))
      {
        result = false;
        continue;
      }
      writeList(parentTask->taskList(0), everyAssocInfo);
    }

  // The lists of map objects, by type, then by object name.
  RyQMapPrototypeMgr *prototypes = mapData->getPrototypeMgr();
  const QStringList activeTypes = prototypes->registeredTypes();
  QStringList types = activeTypes;
  types.append(prototypes->inactiveTypes());
  // Active types fill the front of the list, so the index tells the kind: with three active and
  // two inactive types, 0 to 2 are active and 3 and 4 inactive.
  for (int t = 0; t < types.size(); ++t)
  {
    const bool isActive = t < activeTypes.size();
    QList<RyQCoordDataSubject *> objects = mapData->objects(types.at(t), isActive);
    // The first object stands for its type: if it has no task lists, the whole type is passed
    // over.
    if (objects.isEmpty() || (objects.first() == nullptr) ||
        (objects.first()->taskListCount() == 0))
      continue;
    // Only the objects with a list to write are put in name order, each
    // name taken once: a building's goals are tens of thousands, and most
    // have no list of their own.
    std::vector<std::pair<QString, RyQCoordDataSubject *>> sorted;
    for (RyQCoordDataSubject *coordData : objects)
    {
      if (!RYQ_ASSERT(coordData != NULL))
        continue;
      bool hasList = false;
      for (int i = 0; (i < coordData->taskListCount()) && !hasList; ++i)
        hasList = !coordData->isTaskListEmpty(i);
      if (hasList)
        sorted.emplace_back(coordData->getMapObjectName(), coordData);
    }
    // Compares with letter case, unlike savingOrder(), so "Zone" comes before "area". Objects with
    // equal names keep their order.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const std::pair<QString, RyQCoordDataSubject *> &a,
                        const std::pair<QString, RyQCoordDataSubject *> &b) {
                       return a.first < b.first;
                     });
    for (const auto &named : sorted)
    {
      RyQCoordDataSubject *coordData = named.second;
      for (int i = 0; i < coordData->taskListCount(); ++i)
      {
        // An object may have several lists with only some filled; the empty ones get no line.
        if (coordData->isTaskListEmpty(i))
          continue;
        const QString keyword = coordData->getTaskListId(i);
        if (!RYQ_ASSERT(!RyQ::isStringEmpty(keyword)))
        {
          result = false;
          continue;
        }
        RyQArgInfo *coordAssocInfo = find(keyword);
        // Without a builder for this id the list cannot be written: the save is marked as failed
        // and goes on with the next list.
        if (!RYQ_ASSERT(coordAssocInfo != NULL))
        {
          result = false;
          continue;
        }
        writeList(coordData->taskList(i), coordAssocInfo);
      }
    }
  }

  // Macros before the routes that use them.
  RyQTaskListData *macroList = mapData->taskList(RyQMapData::MACRO_TASK_LIST);
  // Macros go by name, not by use: a macro "A" that refers to "B" is written first, and the load
  // defers that reference until "B" is read.
  if (macroList != nullptr)
    for (RyQTaskData *parentTask : savingOrder(macroList))
    {
      if (!RYQ_ASSERT((parentTask != NULL) && (parentTask->taskListCount() > 0)))
      {
        result = false;
        continue;
      }
      writeList(parentTask->taskList(0), macroAssocInfo);
    }

  RyQTaskListData *routeListData = mapData->taskList(RyQMapData::ROUTE_LIST);
  // Leaves before setInfoLines(), so the producer gets nothing and the lines gathered so far are
  // freed here.
  if (!RYQ_ASSERT(routeListData != NULL))
  {
    for (RyArgumentBuilder *line : lines)
      delete line;
    return false;
  }
  // Routes come last, after the macros their tasks may refer to.
  for (RyQTaskData *route : savingOrder(routeListData))
  {
    if (!RYQ_ASSERT((route != NULL) && (route->taskListCount() > 0)))
      continue;
    writeList(route->taskList(0), routeInfo);
  }

  // Called once with the lines of all lists, also when some list failed. Whatever it leaves in the
  // list is deleted just after, so this method stays the owner of those lines.
  if (!producer->setInfoLines(ROUTE_INFO, &lines))
    result = false;
  for (RyArgumentBuilder *line : lines)
    delete line;
  if (!result)
    qWarning("RyQUmboMapProducer::createRouteInfo() an error occurred while saving the route "
             "list");
  return result;
}
