#ifndef KWECMDTASKLISTINSERT_H
#define KWECMDTASKLISTINSERT_H

#include <QPointer>

#include "KwECmdTaskList.h"

class RyQTaskData;

/// Puts a task at an existing position of a task list (the task there and
/// those after it move one further); undo takes it out again.  A position
/// past the last task is refused when the command is made: the end of a
/// list is reached with the append command.  Until the list has taken the
/// task the command owns it.
class KwECmdTaskListInsert : public KwECmdTaskList
{
  Q_OBJECT
public:
  KwECmdTaskListInsert(RyQTaskData *task, int index, RyQTaskListData *taskList,
                       RyQMapData *mapData);
  ~KwECmdTaskListInsert() override;

  void doRedo() override;
  void undo() override;

  int index() const { return myIndex; }
  bool isInserted() const { return myIsInserted; }

private:
  QPointer<RyQTaskData> myTaskPtr;
  int myIndex;
  bool myIsInserted = false;
};

#endif
