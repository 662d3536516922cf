#ifndef RYQCOORDTASKINFO_H
#define RYQCOORDTASKINFO_H

#include <QPointer>
#include <list>
#include <string>
#include <vector>

class RyQTaskData;
class RyQTaskListData;

/// The task-list record of a map object placed by coordinates: how many
/// task lists the object's type gives it, their ids, labels and allowed
/// task classes, the lists themselves, and the tasks elsewhere that refer
/// to the object.  Texts are 8-bit (Latin-1), as in the map file.
///
/// The lists are Qt children of the object and are deleted with it; the
/// record only holds them.
class RyQCoordTaskInfo
{
public:
  RyQCoordTaskInfo();
  ~RyQCoordTaskInfo();

  /// Number of task lists the object has.
  int myTaskListCount;
  /// Id of each task list, by index (for a goal "GoalBefore", "GoalAfter").
  std::list<std::string> myTaskListIds;
  /// Display label of each task list, by index.
  std::list<std::string> myTaskListLabels;
  /// Task classes accepted in the object's lists; empty means any.
  std::list<std::string> myTaskClasses;
  /// One entry per index, null until the list is first asked for.  It
  /// never shrinks: lists past a smaller count stay alive but unreachable.
  std::vector<QPointer<RyQTaskListData>> myTaskLists;
  /// Tasks that refer to the object, in the order they were added; a task
  /// added twice is held twice.  Not owned.
  std::list<RyQTaskData *> myReferencingTasks;
};

#endif // RYQCOORDTASKINFO_H
