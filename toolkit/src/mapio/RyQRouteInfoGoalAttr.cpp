/*
 * Reads and writes the lines that switch on one of a goal task's four lists. Reading relies on an
 * earlier line having made a goal task current; the name on this line must match that task before
 * its list is enabled. Writing puts out a line only for a list that is enabled and not empty.
 */
#include "RyQRouteInfoGoalAttr.h"

#include <string>

#include "RyArgumentBuilder.h"
#include "RyQGlobal.h"
#include "RyQKeptInfoLines.h"
#include "RyQGoalData.h"
#include "RyQGoalTaskData.h"
#include "RyQTaskListData.h"

namespace {

std::string keywordText(int type)
{
  std::string text;
  RyQ::toStdString(&text, RyQRouteInfoGoalAttr::keywordForTaskListType(type));
  return text;
}

} // namespace

RyQRouteInfoGoalAttr::RyQRouteInfoGoalAttr(RyQMapData *mapData, int taskListType,
                                           const char *infoName)
    : RyQRouteInfoTask(mapData, keywordText(taskListType).c_str(), infoName),
      myTaskListType(taskListType)
{
}

RyQRouteInfoGoalAttr::~RyQRouteInfoGoalAttr() = default;

// The type is also the index of the list in the goal task: a "_goalAfter" line belongs to the
// parser of type 2, whose process() enables list 2.
QString RyQRouteInfoGoalAttr::keywordForTaskListType(int taskListType)
{
  switch (taskListType)
  {
  case 0:
    return QString("_everyBefore");
  case 1:
    return QString("_goalBefore");
  case 2:
    return QString("_goalAfter");
  case 3:
    return QString("_everyAfter");
  default:
    qDebug("RyQRouteInfoGoalAttr::keywordForTaskListType(%i) no keyword defined", taskListType);
    return QString("");
  }
}

// Gives null when no goal task is current or the name fits neither the goal nor the display name.
// A line without a second word is compared as an empty name.
RyQGoalTaskData *RyQRouteInfoGoalAttr::matchingGoalTask(RyArgumentBuilder *args)
{
  RyQGoalTaskData *goalTask = currentGoalTask();
  if (!RYQ_ASSERT(goalTask != NULL))
    return nullptr;
  const QString goalName = unquotedArg(args, 1);
  // The line carries the goal's name; a goal task given a display name of
  // its own still matches it.
  const bool isGoalName = (goalTask->goalData() != nullptr) &&
                          (goalName == goalTask->goalData()->getMapObjectName());
  if (!RYQ_ASSERT(isGoalName || (goalName == goalTask->displayName())))
    return nullptr;
  return goalTask;
}

int RyQRouteInfoGoalAttr::process(RyArgumentBuilder *args)
{
  RyQGoalTaskData *goalTask = matchingGoalTask(args);
  if (goalTask == nullptr)
    return FAILED;
  goalTask->setTaskListEnabled(myTaskListType, true, false);
  setUsedWords(args, 2);
  // Keyed by the task's line tag, since several tasks may go to the same goal.
  setReadLineKey(RyQKeptInfoLines::taskKey(myKeyword, goalTask->lineTag()));
  return ADDED;
}

int RyQRouteInfoGoalAttr::addArgBuilder(std::list<RyArgumentBuilder *> *lines,
                                        RyQTaskListData *, RyQTaskData *task, RyConfigArg *)
{
  RyQGoalTaskData *goalTask = qobject_cast<RyQGoalTaskData *>(task);
  if (goalTask == nullptr)
    return NOT_HANDLED;
  if (!RYQ_ASSERT(goalTask->goalData() != NULL))
    return FAILED;
  RyQTaskListData *list = goalTask->taskList(myTaskListType);
  // A disabled or empty list writes no line, yet the answer is still ADDED: nothing to write is no
  // failure.
  if (goalTask->isTaskListEnabled(myTaskListType) && (list != nullptr) && !list->isEmpty())
  {
    RyArgumentBuilder *line = newLine();
    addText(line, keyword());
    addQuoted(line, goalTask->goalData()->getMapObjectName());
    if (lines != nullptr)
      lines->push_back(line);
    else
      delete line;
  }
  return ADDED;
}
