#ifndef KWECMDTASKLISTREMOVE_H
#define KWECMDTASKLISTREMOVE_H

#include <QPointer>

#include "KwECmdTaskList.h"

class RyQTaskData;

/// Takes a task out of a task list; undo puts it back where it was.  While
/// the task is out the command owns it and deletes it when it goes.
class KwECmdTaskListRemove : public KwECmdTaskList
{
  Q_OBJECT
public:
  KwECmdTaskListRemove(RyQTaskData *task, RyQTaskListData *taskList, RyQMapData *mapData);
  ~KwECmdTaskListRemove() override;

  void doRedo() override;
  void undo() override;

  bool isRemoved() const { return myIsRemoved; }

private:
  QPointer<RyQTaskData> myTaskPtr;
  int myTaskIndex = -1;
  bool myIsRemoved = false;
};

#endif
