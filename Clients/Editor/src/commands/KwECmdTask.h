#ifndef KWECMDTASK_H
#define KWECMDTASK_H

#include <QPointer>

#include "KwECommand.h"
#include "RyQTaskData.h"


/// Base of the commands that change one task of a map's task model (a
/// change of tasks).  Making one marks the map's route and schedule
/// sections changed.  Task commands never merge.
class KwECmdTask : public KwECommand
{
  Q_OBJECT
public:
  explicit KwECmdTask(RyQTaskData *task);
  ~KwECmdTask() override;

  RyQTaskData *task() const { return myTaskPtr; }

protected:
  QPointer<RyQTaskData> myTaskPtr;
};

#endif
