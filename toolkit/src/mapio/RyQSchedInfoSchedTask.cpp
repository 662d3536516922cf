/*
 * Reads and writes the line of a task placed in a schedule: the four words shared by scheduled
 * items, then the task's parameters. The definition comes from the schedule task list, which must
 * be filled before such lines are read or written. Parameters follow the same rules as in
 * RyQRouteInfoTask, whose parseParam(), addParamArg() and findLastNonDefaultParam() are used here,
 * only two words further along.
 */
#include "RyQSchedInfoSchedTask.h"

#include "RyArgumentBuilder.h"
#include "RyConfigArg.h"
#include "RyLog.h"
#include "RyQGlobal.h"
#include "RyQMapData.h"
#include "RyQSchedTaskData.h"
#include "RyQTaskListData.h"

RyQSchedInfoSchedTask::RyQSchedInfoSchedTask(RyQMapData *mapData, const char *keyword,
                                             const char *infoName)
    : RyQSchedInfoSchedItem(mapData, keyword, infoName)
{
}

RyQSchedInfoSchedTask::~RyQSchedInfoSchedTask() = default;

int RyQSchedInfoSchedTask::masterTaskListIndex() { return RyQMapData::SCHEDULE_TASK_LIST; }

// The caller owns the item returned. It is built from the definition directly, without
// createTask(), and is deleted here if the time, the duration or a parameter is refused.
RyQTaskData *RyQSchedInfoSchedTask::parseTask(RyArgumentBuilder *args)
{
  if (!RYQ_ASSERT((args != NULL) && (args->getCount() >= 4) && (mapData() != NULL) &&
                  (mapData()->taskList(RyQMapData::SCHEDULE_TASK_LIST) != NULL)))
    return nullptr;
  const QString taskName = unquotedArg(args, 1);
  if (!RYQ_ASSERT(!RyQ::isStringEmpty(taskName)))
    return nullptr;
  RyQTaskData *definition =
      mapData()->taskList(RyQMapData::SCHEDULE_TASK_LIST)->findTask(taskName);
  if (!RYQ_ASSERT(definition != NULL))
    return nullptr;
  RyQSchedTaskData *item = new RyQSchedTaskData(definition, QDateTime());
  bool isOk = readTimeAndDuration(args, item);
  // Words 0 to 3 are keyword, name, time and duration. With three parameters and six words, words
  // 4 and 5 fill the first two, the third keeps the value the item was built with, and index ends
  // at 6. If the time or duration is refused, index stays at 4.
  size_t index = 4;
  if (isOk)
  {
    std::list<RyConfigArg> *params = item->params();
    if (params != nullptr)
    {
      for (auto iter = params->begin(); (iter != params->end()) && (index < args->getCount());
           ++iter, ++index)
        if (!parseParam(&*iter, args, static_cast<int>(index)))
        {
          qDebug("RyQSchedInfoSchedTask::process() task %s parameter %s is in error (%s)",
                 RyLog::escaped(qPrintable(taskName)).c_str(),
                 RyLog::escaped(iter->getName()).c_str(),
                 RyLog::escaped(args->getArg(index)).c_str());
          isOk = false;
          break;
        }
    }
  }
  setUsedWords(args, index);
  if (isOk)
    isOk = RyQRouteInfoTask::polishTask(item);
  if (!isOk)
  {
    qWarning("RyQSchedInfoSchedTask::parseTask() error parsing task %s",
             RyLog::escaped(qPrintable(taskName)).c_str());
    delete item;
    return nullptr;
  }
  return item;
}

int RyQSchedInfoSchedTask::addArgBuilder(std::list<RyArgumentBuilder *> *lines,
                                         RyQTaskListData *taskList, RyQTaskData *task,
                                         RyConfigArg *param)
{
  RyQSchedTaskData *item = qobject_cast<RyQSchedTaskData *>(task);
  if ((item == nullptr) || (lines == nullptr))
    return NOT_HANDLED;
  RyQTaskListData *definitions =
      (mapData() != nullptr) ? mapData()->taskList(masterTaskListIndex()) : nullptr;
  // The definition is looked up before any line is made, since the parameters below are compared
  // with it. A missing map or list ends in the same failure as a missing definition.
  RyQTaskData *masterTask =
      (definitions != nullptr) ? definitions->findTask(item->taskName()) : nullptr;
  if (masterTask == nullptr)
  {
    qWarning("RyQSchedInfoSchedTask::addArgBuilder() cannot save scheduled task %s, its "
             "definition is missing",
             RyLog::escaped(qPrintable(item->taskName())).c_str());
    return FAILED;
  }
  const int result = RyQSchedInfoSchedItem::addArgBuilder(lines, taskList, task, param);
  if (result != ADDED)
    return result;
  // The base has just put this line at the back, and the parameters are added to it in place.
  RyArgumentBuilder *line = lines->back();
  RyConfigArg *last = findLastNonDefaultParam(item, masterTask);
  std::list<RyConfigArg> *params = item->params();
  bool isOk = true;
  if (params != nullptr)
    for (RyConfigArg &p : *params)
    {
      if (!addParamArg(&p, line))
      {
        isOk = false;
        break;
      }
      // Parameters after the last changed one are left out. If last is null nothing matches, and
      // all of them are written.
      if (&p == last)
        break;
    }
  if (!isOk)
  {
    qWarning("RyQSchedInfoSchedTask::addArgBuilder() error saving scheduled task %s",
             RyLog::escaped(qPrintable(item->taskName())).c_str());
    // The line is already in the list, so it must be taken out before it is deleted, or the list
    // would keep a dangling pointer.
    lines->pop_back();
    delete line;
    return FAILED;
  }
  return ADDED;
}
