/*
 * Writes a task that has a task list of its own: first the head's line, then the lines that the
 * added builders make for the tasks of that inner list. The head and the builders are borrowed,
 * not deleted here, so they must outlive this object. While the inner list is written it is the
 * current task list, and the former one is put back afterwards.
 */
#include "RyQRouteInfoSubTaskList.h"

#include <string>

#include "RyQGlobal.h"
#include "RyQTaskData.h"
#include "RyQTaskListData.h"

namespace {

std::string textOf(const QString &text)
{
  std::string bytes;
  RyQ::toStdString(&bytes, text);
  return bytes;
}

} // namespace

// With no head the base gets a null map and empty texts. The temporary strings live only until the
// base constructor returns. mySubMapData starts out null, so mapData() gives null until
// setMapData() is called, even if the head has a map.
RyQRouteInfoSubTaskList::RyQRouteInfoSubTaskList(RyQRouteInfo *head)
    : RyQRouteInfo(head != nullptr ? head->mapData() : nullptr,
                   head != nullptr ? textOf(head->keyword()).c_str() : "",
                   head != nullptr ? textOf(head->infoName()).c_str() : ""),
      mySubMapData(nullptr), myHead(head)
{
}

RyQRouteInfoSubTaskList::~RyQRouteInfoSubTaskList() = default;

int RyQRouteInfoSubTaskList::addArgBuilder(std::list<RyArgumentBuilder *> *lines,
                                           RyQTaskListData *taskList, RyQTaskData *task,
                                           RyConfigArg *param)
{
  if (!RYQ_ASSERT(task != NULL))
    return NOT_HANDLED;
  // The item writer asks this writer about every item; only those with a
  // list of their own are its business.
  if (task->taskList(0) == nullptr)
    return NOT_HANDLED;
  if (myHead == nullptr)
    return NOT_HANDLED;
  // Anything but ADDED from the head ends the work here, so no inner line is written without the
  // head's line before it.
  int result = myHead->addArgBuilder(lines, taskList, task, param);
  if (result != ADDED)
    return result;
  RyQTaskListData *saved = currentTaskList();
  RyQTaskListData *subList = task->taskList(0);
  setCurrentTaskList(subList);
  for (int i = 0; (i < subList->count()) && (result != FAILED); ++i)
  {
    RyQTaskData *subTask = subList->task(i);
    if (!RYQ_ASSERT(subTask != NULL))
      continue;
    for (RyQArgTaskBuilder *tb : myBuilders)
    {
      if (result == FAILED)
        break;
      if (!RYQ_ASSERT(tb))
      {
        // This early way out needs its own restore, or the inner list would stay current for
        // whatever is handled next.
        setCurrentTaskList(saved);
        return FAILED;
      }
      result = tb->addArgBuilder(lines, subList, subTask, param);
    }
  }
  setCurrentTaskList(saved);
  return result;
}

RyQMapData *RyQRouteInfoSubTaskList::mapData() { return mySubMapData; }

void RyQRouteInfoSubTaskList::setMapData(RyQMapData *mapData)
{
  mySubMapData = mapData;
  for (RyQArgTaskBuilder *tb : myBuilders)
    if (RYQ_ASSERT(tb))
      tb->setMapData(mapData);
  if (myHead != nullptr)
    myHead->setMapData(mapData);
}

// A builder added after setMapData() does not get the map from here. One added twice runs twice
// for each inner task.
void RyQRouteInfoSubTaskList::addTaskBuilder(RyQArgTaskBuilder *builder)
{
  if (RYQ_ASSERT(builder != NULL))
    myBuilders.push_back(builder);
}
