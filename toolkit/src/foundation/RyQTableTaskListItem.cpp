/*
 * Fills a table cell's combo box with the names of the tasks in one of a robot's task lists. The
 * choices start empty and are built anew on every fillComboBox(), reading the task list under its
 * lock and leaving out tasks whose classes are not allowed.
 */
#include "RyQTableTaskListItem.h"

#include "RyQGlobal.h"
#include "RyQMapData.h"
#include "RyQTaskData.h"
#include "RyQTaskListData.h"

RyQTableTaskListItem::RyQTableTaskListItem(QTableWidget *table, EditType editType,
                                           const QString &currentValue, int robotId,
                                           int taskListIndex,
                                           const QStringList &allowedClasses,
                                           bool isOptional)
  : RyQTableComboBoxItem(table, editType, currentValue, QStringList()),
    myRobotId(robotId),
    myTaskListIndex(taskListIndex),
    myAllowedClasses(allowedClasses),
    myIsOptional(isOptional),
    myIsSorted(true)
{
}

RyQTableTaskListItem::~RyQTableTaskListItem() = default;

void RyQTableTaskListItem::fillComboBox(QComboBox *comboBox)
{
  setChoices(getChoices());
  RyQTableComboBoxItem::fillComboBox(comboBox);
}

QStringList RyQTableTaskListItem::getChoices()
{
  QStringList names;
  RyQMapData *mapData = robotMapData(myRobotId);
  if (mapData == nullptr)
    return names;
  RyQTaskListData *taskList = mapData->taskList(myTaskListIndex);
  if (!RYQ_ASSERT(taskList != NULL))
    return names;

  taskList->lock("RyQTableTaskListItem::getChoices()");
  for (int i = 0; i < taskList->count(); ++i)
  {
    RyQTaskData *task = taskList->task(i);
    if (!RYQ_ASSERT(task != NULL))
      continue;
    // An empty list of allowed classes lets every task through.
    if (!myAllowedClasses.isEmpty())
    {
      const QStringList classes = task->taskClasses();
      // Each class of the task must be allowed, not just one: with A and B allowed, a task of
      // class A passes and one of classes A and C is skipped. A task with no classes passes.
      bool isAllowed = true;
      for (const QString &taskClass : classes)
        isAllowed = isAllowed && myAllowedClasses.contains(taskClass);
      if (!isAllowed)
        continue;
    }
    names.append(task->taskName());
  }
  taskList->unlock("RyQTableTaskListItem::getChoices()");

  finishChoices(&names, myIsOptional);
  return names;
}
