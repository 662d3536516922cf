/*
 * Narrows the plain task description parser to goal tasks: it writes only RyQGoalTaskData objects
 * and creates that type when a description is read.
 */
#include "RyQTaskInfoGoalTaskDesc.h"

#include "RyQGoalTaskData.h"

RyQTaskInfoGoalTaskDesc::RyQTaskInfoGoalTaskDesc(RyQMapData *mapData, const char *keyword,
                                                 const char *infoName, int taskListIndex)
    : RyQTaskInfoTaskDesc(mapData, keyword, infoName, taskListIndex)
{
}

RyQTaskInfoGoalTaskDesc::~RyQTaskInfoGoalTaskDesc() = default;

int RyQTaskInfoGoalTaskDesc::addArgBuilder(std::list<RyArgumentBuilder *> *lines,
                                           RyQTaskListData *taskList, RyQTaskData *task,
                                           RyConfigArg *param)
{
  // The cast also fails for a null task. NOT_HANDLED leaves the task to another builder of the
  // switch that writes the section.
  if (qobject_cast<RyQGoalTaskData *>(task) == nullptr)
    return NOT_HANDLED;
  return RyQTaskInfoTaskDesc::addArgBuilder(lines, taskList, task, param);
}

RyQTaskData *RyQTaskInfoGoalTaskDesc::createTask(const QString &name, const QString &description,
                                                 const QStringList &classNames, int numArgs,
                                                 QObject *parent)
{
  // The constructor takes one class name and the loop adds the others. With A, B and C, A goes to
  // the constructor and B and C follow in order; an empty list passes an empty name.
  RyQGoalTaskData *task = new RyQGoalTaskData(
      name, description, classNames.isEmpty() ? QString("") : classNames.first(), numArgs,
      mapData(), parent);
  for (int i = 1; i < classNames.size(); ++i)
    task->addTaskClass(classNames.at(i));
  // Only the "ArgDesc" lines that follow define a goal task's parameters.
  task->params()->clear();
  return task;
}
