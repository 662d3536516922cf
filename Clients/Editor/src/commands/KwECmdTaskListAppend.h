#ifndef KWECMDTASKLISTAPPEND_H
#define KWECMDTASKLISTAPPEND_H

#include <QPointer>

#include "KwECmdTaskList.h"

class RyQTaskData;

/// Puts a task at the end of a task list; undo takes it out again.  Until
/// the list has taken the task the command owns it and deletes it when it
/// goes, so a refused or undone addition leaves nothing behind.
class KwECmdTaskListAppend : public KwECmdTaskList
{
  Q_OBJECT
public:
  KwECmdTaskListAppend(RyQTaskData *task, RyQTaskListData *taskList, RyQMapData *mapData);
  ~KwECmdTaskListAppend() override;

  void doRedo() override;
  void undo() override;

  bool isAppended() const { return myIsAppended; }

private:
  QPointer<RyQTaskData> myTaskPtr;
  bool myIsAppended = false;
};

#endif
