#ifndef RYQHASTASKLIST_H
#define RYQHASTASKLIST_H

#include <QStringList>

class RyQTaskData;
class RyQTaskListData;

/// An object that owns numbered task lists: a map object placed by
/// coordinates, a task that nests other tasks (macros, routes, goal tasks).
/// Code that walks nested work treats all of them alike through this.
class RyQHasTaskList
{
public:
  virtual ~RyQHasTaskList();

  /// Number of task lists; 0 for an object without any.
  virtual int taskListCount() = 0;
  /// The list at index, null when there is none.
  virtual RyQTaskListData *taskList(int index) = 0;
  /// True when the list at index holds no task (or cannot be reached).
  virtual bool isTaskListEmpty(int index) = 0;
  /// Whether the task may be put into this object's task lists.
  virtual bool isTaskAllowed(RyQTaskData *task) = 0;
  /// The task classes the object's lists accept; empty means any.
  virtual QStringList getAllowedTaskClasses() = 0;
};

#endif // RYQHASTASKLIST_H
