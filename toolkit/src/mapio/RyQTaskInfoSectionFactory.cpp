/*
 * Registers the parsers for a section of task descriptions and writes that section from one of the
 * map's task lists. The section name and list index given at construction let the same code serve
 * both the ordinary task list and the schedule task list. Writing looks the registered parsers up
 * again and uses them as builders, so createParsers must have run on the same producer for
 * anything to be written.
 */
#include "RyQTaskInfoSectionFactory.h"

#include <list>

#include "RyArgumentBuilder.h"
#include "RyMapSimple.h"
#include "RyQArgTaskBuilderSwitch.h"
#include "RyQGlobal.h"
#include "RyQMapData.h"
#include "RyQTaskInfoArgDesc.h"
#include "RyQTaskInfoGoalTaskDesc.h"
#include "RyQTaskInfoTaskDesc.h"
#include "RyQUmboMapProducer.h"

RyQTaskInfoSectionFactory::RyQTaskInfoSectionFactory(const char *infoName, int taskListIndex)
    : myInfoName(infoName != nullptr ? infoName : ""), myTaskListIndex(taskListIndex)
{
}

RyQTaskInfoSectionFactory::~RyQTaskInfoSectionFactory() = default;

RyQArgInfo *RyQTaskInfoSectionFactory::exactBuilder(RyQUmboMapProducer *producer,
                                                    const QString &infoName,
                                                    const QString &keyword)
{
  if (producer == nullptr)
    return nullptr;
  RyQArgInfo *info = producer->findInfoParser(infoName, keyword);
  // The lookup falls back to the section's default parser, which writes
  // nothing: a writer must be the one of the keyword itself.
  if ((info == nullptr) || (info->keyword() != keyword))
    return nullptr;
  return info;
}

void RyQTaskInfoSectionFactory::createParsers(RyQUmboMapProducer *producer, RyQMapData *mapData,
                                              const QString &)
{
  const char *infoName = myInfoName.c_str();
  producer->addInfoParser(new RyQTaskInfoArgDesc(mapData, "ArgDesc", infoName, myTaskListIndex));
  producer->addInfoParser(
      new RyQTaskInfoTaskDesc(mapData, "TaskDesc", infoName, myTaskListIndex));
  // This parser is registered for the schedule task list too, although writeSection does not use
  // it there.
  producer->addInfoParser(
      new RyQTaskInfoGoalTaskDesc(mapData, "GoalTaskDesc", infoName, myTaskListIndex));
}

bool RyQTaskInfoSectionFactory::writeSection(RyQUmboMapProducer *producer, RyQMapData *mapData)
{
  RyMapSimple *umboMap = (producer != nullptr) ? producer->getUmboMap() : nullptr;
  if (!RYQ_ASSERT((mapData) && (umboMap != NULL)))
    return false;
  const QString infoName = RyQ::toQString(myInfoName);
  // Schedule tasks are written without the goal task builder, so its absence must not count as an
  // error for them.
  const bool isSchedTasks = myTaskListIndex == RyQMapData::SCHEDULE_TASK_LIST;
  RyQArgInfo *taskDescInfo = exactBuilder(producer, infoName, "TaskDesc");
  RyQArgInfo *goalTaskDescInfo =
      isSchedTasks ? nullptr : exactBuilder(producer, infoName, "GoalTaskDesc");
  RyQArgInfo *argDescInfo = exactBuilder(producer, infoName, "ArgDesc");
  if (isSchedTasks)
  {
    // With no parsers at all the section is not in use, and skipping it is a success. A partial
    // set is an error, since tasks could be written without their parameters or the reverse.
    if ((taskDescInfo == nullptr) && (argDescInfo == nullptr))
      return true;
    if (!RYQ_ASSERT((taskDescInfo != NULL) && (argDescInfo != NULL)))
      return false;
  }
  else
  {
    if ((taskDescInfo == nullptr) && (goalTaskDescInfo == nullptr) && (argDescInfo == nullptr))
      return true;
    if (!RYQ_ASSERT((taskDescInfo != NULL) && (goalTaskDescInfo != NULL) &&
                    (argDescInfo != NULL)))
      return false;
  }
  RyQTaskListData *taskList = mapData->taskList(myTaskListIndex);
  std::list<RyArgumentBuilder *> lines;
  bool isOk = true;
  if (taskList != nullptr)
  {
    // The switch holds plain pointers to parsers found through the producer and lives only for
    // this one call.
    RyQArgTaskBuilderSwitch taskSwitch(taskDescInfo);
    if (goalTaskDescInfo != nullptr)
      taskSwitch.addTaskBuilder(goalTaskDescInfo);
    isOk = producer->createTaskListInfo(taskList, nullptr, &taskSwitch, argDescInfo, &lines,
                                        isSchedTasks);
  }
  // This runs even when the map has no such list or a task failed. A missing list therefore hands
  // over an empty set of lines, and a failure still passes on the lines that were built.
  if (!producer->setInfoLines(myInfoName.c_str(), &lines))
    isOk = false;
  // The lines remain owned here after the call, so they are deleted on success and on failure
  // alike.
  for (RyArgumentBuilder *line : lines)
    delete line;
  if (!isOk)
  {
    if (isSchedTasks)
      qWarning("RyQUmboMapProducer::createSchedTaskInfo() an error occurred while saving the "
               "master task list");
    else
      qWarning("RyQUmboMapProducer::createTaskInfo() an error occurred while saving the master "
               "task list");
  }
  return isOk;
}
