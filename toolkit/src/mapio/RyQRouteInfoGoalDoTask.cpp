/*
 * Handles the line that stands for the goal itself, between the lists run before and after it.
 * Reading only checks that the line names the current goal task and records which words were used;
 * writing puts out one line per goal task, whichever of its lists are enabled.
 */
#include "RyQRouteInfoGoalDoTask.h"

#include "RyArgumentBuilder.h"
#include "RyQGlobal.h"
#include "RyQKeptInfoLines.h"
#include "RyQGoalData.h"
#include "RyQGoalTaskData.h"

RyQRouteInfoGoalDoTask::RyQRouteInfoGoalDoTask(RyQMapData *mapData, const char *keyword,
                                               const char *infoName)
    : RyQRouteInfoTask(mapData, keyword, infoName)
{
}

RyQRouteInfoGoalDoTask::~RyQRouteInfoGoalDoTask() = default;

int RyQRouteInfoGoalDoTask::process(RyArgumentBuilder *args)
{
  RyQGoalTaskData *goalTask = currentGoalTask();
  if (!RYQ_ASSERT(goalTask != NULL))
    return FAILED;
  const QString goalName = unquotedArg(args, 1);
  // Without goal data only the display name can match.
  const bool isGoalName = (goalTask->goalData() != nullptr) &&
                          (goalName == goalTask->goalData()->getMapObjectName());
  if (!RYQ_ASSERT(isGoalName || (goalName == goalTask->displayName())))
    return FAILED;
  setUsedWords(args, 2);
  setReadLineKey(RyQKeptInfoLines::taskKey(myKeyword, goalTask->lineTag()));
  return ADDED;
}

int RyQRouteInfoGoalDoTask::addArgBuilder(std::list<RyArgumentBuilder *> *lines,
                                          RyQTaskListData *, RyQTaskData *task, RyConfigArg *)
{
  RyQGoalTaskData *goalTask = qobject_cast<RyQGoalTaskData *>(task);
  if (goalTask == nullptr)
    return NOT_HANDLED;
  // The line is written with the goal's own name, never the display name, so goal data is required
  // here although process() can do without it.
  if (!RYQ_ASSERT(goalTask->goalData() != NULL))
    return FAILED;
  RyArgumentBuilder *line = newLine();
  addText(line, keyword());
  addQuoted(line, goalTask->goalData()->getMapObjectName());
  if (lines != nullptr)
    lines->push_back(line);
  else
    delete line;
  return ADDED;
}
