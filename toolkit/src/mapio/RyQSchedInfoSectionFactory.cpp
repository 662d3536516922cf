/*
 * Registers the parsers for the schedule section and writes that section back from the map's
 * saved, holiday and current schedules. Writing finds the registered parsers again, joins them
 * into one item writer, and has createSchedListInfo turn each list into lines that are handed to
 * the producer together. Each schedule is cloned and sorted by time before it is written, so the
 * map keeps its own order. The parsers share static "current" state in RyQRouteInfo, which is
 * cleared before and after a parse.
 */
#include "RyQSchedInfoSectionFactory.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "RyArgumentBuilder.h"
#include "RyMapSimple.h"
#include "RyQArgTaskBuilderSwitch.h"
#include "RyQGlobal.h"
#include "RyQHasSchedTime.h"
#include "RyQMapData.h"
#include "RyQRouteInfoSubTaskList.h"
#include "RyQSchedInfoSchedGroup.h"
#include "RyQSchedInfoSchedGroupRoute.h"
#include "RyQSchedInfoSchedRoute.h"
#include "RyQSchedInfoSchedTask.h"
#include "RyQSchedInfoSchedule.h"
#include "RyQSchedItemList.h"
#include "RyQTaskData.h"
#include "RyQTaskInfoSectionFactory.h"
#include "RyQTaskListData.h"
#include "RyQUmboMapProducer.h"

namespace {

const char *const SCHED_INFO = "SchedInfo";

} // namespace

RyQSchedInfoSectionFactory::RyQSchedInfoSectionFactory() = default;

RyQSchedInfoSectionFactory::~RyQSchedInfoSectionFactory() = default;

void RyQSchedInfoSectionFactory::createParsers(RyQUmboMapProducer *producer,
                                               RyQMapData *mapData, const QString &)
{
  // State left by an earlier section or drop must not be taken for the schedule or task that the
  // first line here belongs to.
  RyQRouteInfo::clearCurrent();
  producer->addInfoParser(
      new RyQSchedInfoSchedule(RyQMapData::CURRENT_SCHEDULE_LIST, mapData, "Current", SCHED_INFO));
  producer->addInfoParser(
      new RyQSchedInfoSchedule(RyQMapData::HOLIDAY_SCHEDULE_LIST, mapData, "Holiday", SCHED_INFO));
  producer->addInfoParser(
      new RyQSchedInfoSchedule(RyQMapData::SAVED_SCHEDULE_LIST, mapData, "Saved", SCHED_INFO));
  producer->addInfoParser(new RyQSchedInfoSchedRoute(mapData, "Route", SCHED_INFO));
  producer->addInfoParser(new RyQSchedInfoSchedGroup(mapData, "Group", SCHED_INFO));
  producer->addInfoParser(new RyQSchedInfoSchedGroupRoute(mapData, "GroupRoute", SCHED_INFO));
  producer->addInfoParser(new RyQSchedInfoSchedTask(mapData, "Task", SCHED_INFO));
}

void RyQSchedInfoSectionFactory::processingComplete(RyQUmboMapProducer *, RyQMapData *)
{
  RyQRouteInfo::clearCurrent();
}

// Sorts the list in place by emptying it and appending the same task objects in time order. Tasks
// that are not RyQHasSchedTime do not come back, so callers pass lists of schedule items only.
void RyQSchedInfoSectionFactory::sortSchedItems(RyQTaskListData *taskList)
{
  if (!RYQ_ASSERT(taskList != NULL))
    return;
  RyQSchedItemList items;
  // The sorted list only borrows the tasks, which go back into taskList below, so it must not
  // delete them.
  items.setAutoDelete(false);
  for (int i = 0; i < taskList->count(); ++i)
  {
    RyQHasSchedTime *schedItem = dynamic_cast<RyQHasSchedTime *>(taskList->task(i));
    if (RYQ_ASSERT(schedItem != NULL))
      items.append(schedItem);
  }
  items.sort();
  // Signals stay blocked while the list is emptied and refilled, so listeners do not see the
  // half-built states.
  taskList->recursiveBlockSignals(true);
  taskList->clear(false, false);
  for (RyQHasSchedTime *schedItem : items)
  {
    RyQTaskData *task = dynamic_cast<RyQTaskData *>(schedItem);
    if (RYQ_ASSERT(task != NULL))
      taskList->append(task, false);
  }
  taskList->recursiveBlockSignals(false);
}

// Appends the lines of all schedules in one list to lines. A list the map does not have counts as
// success with nothing to write. When one schedule fails the rest are still written, and the
// result is false.
bool RyQSchedInfoSectionFactory::createSchedListInfo(RyQUmboMapProducer *producer,
                                                     RyQMapData *mapData, int listIndex,
                                                     RyQArgTaskBuilder *schedInfo,
                                                     RyQArgTaskBuilder *itemWriter,
                                                     std::list<RyArgumentBuilder *> *lines)
{
  if (!RYQ_ASSERT(mapData != NULL))
    return false;
  RyQTaskListData *schedList = mapData->taskList(listIndex);
  if (schedList == nullptr)
    return true;
  std::vector<RyQTaskData *> schedules;
  for (int i = 0; i < schedList->count(); ++i)
    schedules.push_back(schedList->task(i));
  // A name-indexed list is written in name order without regard to case; other lists keep their
  // own order.
  if (schedList->isNameIndexed())
    std::stable_sort(schedules.begin(), schedules.end(), [](RyQTaskData *a, RyQTaskData *b) {
      // Null entries sort last, and two nulls compare as equal, which keeps the strict ordering
      // that std::stable_sort requires. The loop below then skips them.
      if ((a == nullptr) || (b == nullptr))
        return (a != nullptr) && (b == nullptr);
      return a->taskName().compare(b->taskName(), Qt::CaseInsensitive) < 0;
    });
  bool result = true;
  for (RyQTaskData *sched : schedules)
  {
    if (!RYQ_ASSERT((sched != NULL) && (sched->taskList(0) != NULL)))
      continue;
    // Sorting empties and refills the list, so it is done on a clone and the schedule in the map
    // stays untouched.
    std::unique_ptr<RyQTaskListData> tempTaskList(sched->taskList(0)->clone());
    if (!RYQ_ASSERT(tempTaskList != NULL))
      continue;
    sortSchedItems(tempTaskList.get());
    if (!producer->createTaskListInfo(tempTaskList.get(), schedInfo, itemWriter, nullptr, lines,
                                      false))
      result = false;
  }
  return result;
}

bool RyQSchedInfoSectionFactory::writeSection(RyQUmboMapProducer *producer, RyQMapData *mapData)
{
  RyMapSimple *umboMap = (producer != nullptr) ? producer->getUmboMap() : nullptr;
  if (!RYQ_ASSERT((mapData) && (umboMap != NULL)))
    return false;
  // Only a parser registered for exactly this keyword is accepted, since the section's default
  // parser writes nothing.
  auto find = [producer](const char *keyword) {
    return RyQTaskInfoSectionFactory::exactBuilder(producer, SCHED_INFO, keyword);
  };
  RyQArgInfo *currentInfo = find("Current");
  RyQArgInfo *savedInfo = find("Saved");
  RyQArgInfo *holidayInfo = find("Holiday");
  RyQArgInfo *schedRouteInfo = find("Route");
  RyQArgInfo *schedTaskInfo = find("Task");
  RyQRouteInfo *schedGroupInfo = dynamic_cast<RyQRouteInfo *>(find("Group"));
  RyQRouteInfo *groupMemberInfo = dynamic_cast<RyQRouteInfo *>(find("GroupRoute"));
  // With none of the parsers registered the section is not in use, and leaving it alone is a
  // success. Having only some of them is an error, because the section would be written
  // incomplete.
  if ((currentInfo == nullptr) && (savedInfo == nullptr) && (holidayInfo == nullptr) &&
      (schedRouteInfo == nullptr) && (schedTaskInfo == nullptr) && (schedGroupInfo == nullptr) &&
      (groupMemberInfo == nullptr))
    return true;
  if (!RYQ_ASSERT((currentInfo != NULL) && (savedInfo != NULL) && (holidayInfo != NULL) &&
                  (schedRouteInfo != NULL) && (schedTaskInfo != NULL) &&
                  (schedGroupInfo != NULL) && (groupMemberInfo != NULL)))
    return false;
  // A group is written by its own builder together with the builder for its member routes. The
  // item writer therefore gets this combined writer in place of schedGroupInfo.
  RyQRouteInfoSubTaskList groupWriter(schedGroupInfo);
  groupWriter.addTaskBuilder(groupMemberInfo);
  groupWriter.setMapData(mapData);
  RyQArgTaskBuilderSwitch itemWriter;
  itemWriter.addTaskBuilder(schedRouteInfo);
  itemWriter.addTaskBuilder(&groupWriter);
  itemWriter.addTaskBuilder(schedTaskInfo);

  bool result = true;
  std::list<RyArgumentBuilder *> lines;
  // This order sets the order of the lines in the section: saved, then holiday, then current. The
  // parsers array below must match it index by index.
  const int listIndexes[] = {RyQMapData::SAVED_SCHEDULE_LIST, RyQMapData::HOLIDAY_SCHEDULE_LIST,
                             RyQMapData::CURRENT_SCHEDULE_LIST};
  RyQArgInfo *parsers[] = {savedInfo, holidayInfo, currentInfo};
  for (int i = 0; i < 3; ++i)
    if (!createSchedListInfo(producer, mapData, listIndexes[i], parsers[i], &itemWriter, &lines))
      result = false;
  if (!producer->setInfoLines(SCHED_INFO, &lines))
    result = false;
  // The lines still belong to this method after setInfoLines, so they are deleted whether or not
  // it succeeded.
  for (RyArgumentBuilder *line : lines)
    delete line;
  if (!result)
    qWarning("RyQUmboMapProducer::createSchedInfo() an error occurred while saving the schedules");
  return result;
}
