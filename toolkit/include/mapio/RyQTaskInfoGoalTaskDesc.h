#ifndef RYQTASKINFOGOALTASKDESC_H
#define RYQTASKINFOGOALTASKDESC_H

#include "RyQTaskInfoTaskDesc.h"

/// "GoalTaskDesc": defines a goal task; its parameters come only from the
/// "ArgDesc" lines that follow.
class RyQTaskInfoGoalTaskDesc : public RyQTaskInfoTaskDesc
{
public:
  RyQTaskInfoGoalTaskDesc(RyQMapData *mapData, const char *keyword, const char *infoName,
                          int taskListIndex);
  ~RyQTaskInfoGoalTaskDesc() override;

  /// Goal tasks only; 0 for any other task.
  int addArgBuilder(std::list<RyArgumentBuilder *> *lines, RyQTaskListData *taskList,
                    RyQTaskData *task, RyConfigArg *param) override;
  RyQTaskData *createTask(const QString &name, const QString &description,
                          const QStringList &classNames, int numArgs, QObject *parent) override;
};

#endif // RYQTASKINFOGOALTASKDESC_H
