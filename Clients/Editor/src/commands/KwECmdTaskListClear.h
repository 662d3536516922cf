#ifndef KWECMDTASKLISTCLEAR_H
#define KWECMDTASKLISTCLEAR_H

#include <QList>

#include "KwECmdTaskList.h"

#include "RyQTaskData.h"

/// Empties a task list; undo puts the tasks back in their order.  While the
/// list is cleared the command owns the tasks and deletes them with itself.
class KwECmdTaskListClear : public KwECmdTaskList
{
  Q_OBJECT

public:
  KwECmdTaskListClear(RyQTaskListData *taskList, RyQMapData *mapData);
  ~KwECmdTaskListClear() override;

  void doRedo() override;
  void undo() override;

  bool isCleared() const { return myIsCleared; }

private:
  QList<QPointer<RyQTaskData>> myTasks;
  bool myIsCleared;
};

#endif // KWECMDTASKLISTCLEAR_H
