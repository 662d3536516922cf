/*
 * Reads the route lines that belong to a scheduled group and writes such references back. Reading
 * depends on order: the group's own line must come first, because process() adds the reference to
 * the inner list of whatever group is the current task.
 */
#include "RyQSchedInfoSchedGroupRoute.h"

#include "RyQGlobal.h"
#include "RyQKeptInfoLines.h"
#include "RyQMacroRefTaskData.h"
#include "RyQSchedGroupData.h"
#include "RyQTaskListData.h"

RyQSchedInfoSchedGroupRoute::RyQSchedInfoSchedGroupRoute(RyQMapData *mapData,
                                                         const char *keyword,
                                                         const char *infoName)
    : RyQRouteInfoRouteTask(mapData, keyword, infoName)
{
}

RyQSchedInfoSchedGroupRoute::~RyQSchedInfoSchedGroupRoute() = default;

// Names the version to run, so a parseTask() of a class in between would be passed over: the
// result is a plain copy of the definition found by name.
RyQTaskData *RyQSchedInfoSchedGroupRoute::parseTask(RyArgumentBuilder *args)
{
  return RyQRouteInfoTask::parseTask(args);
}

int RyQSchedInfoSchedGroupRoute::process(RyArgumentBuilder *args)
{
  RyQTaskData *ref = parseTask(args);
  if (ref == nullptr)
  {
    qWarning("RyQSchedInfoSchedGroupRoute::process() error processing task");
    return FAILED;
  }
  // The current task is only read here, never replaced, so the next route line finds the same
  // group again.
  RyQSchedGroupData *group = qobject_cast<RyQSchedGroupData *>(currentTask());
  RyQTaskListData *groupList = (group != nullptr) ? group->taskList(0) : nullptr;
  if ((groupList == nullptr) || !groupList->append(ref, false))
  {
    delete ref;
    return ADDED;
  }
  // The group's lines hold its routes in order, one line each.
  setReadLineKey(
    RyQKeptInfoLines::taskKey(myKeyword, group->lineTag(), groupList->count() - 1));
  return ADDED;
}

int RyQSchedInfoSchedGroupRoute::addArgBuilder(std::list<RyArgumentBuilder *> *lines,
                                               RyQTaskListData *, RyQTaskData *task,
                                               RyConfigArg *)
{
  // NOT_HANDLED leaves a task that is no macro reference to other writers.
  if ((task == nullptr) || !task->isMacroTask() ||
      (qobject_cast<RyQMacroRefTaskData *>(task) == nullptr))
    return NOT_HANDLED;
  return addRefLine(lines, task, task->taskName());
}
