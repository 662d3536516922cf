#ifndef KWECMDTASKLIST_H
#define KWECMDTASKLIST_H

#include <QPointer>

#include "KwECommand.h"

class RyQMapData;
#include "RyQTaskListData.h"

/// Base of the commands that change which tasks a task list holds.  They
/// never merge, count as a change of tasks, and mark the map's route and
/// schedule sections edited when they are made.  A command keeps (and in
/// the end deletes) the tasks that it has taken out of its list.
class KwECmdTaskList : public KwECommand
{
  Q_OBJECT

public:
  ~KwECmdTaskList() override;

  RyQTaskListData *taskList() const { return myTaskListPtr.data(); }

protected:
  /// mapData may be null.
  KwECmdTaskList(RyQTaskListData *taskList, RyQMapData *mapData);

  QPointer<RyQTaskListData> myTaskListPtr;
};

#endif // KWECMDTASKLIST_H
