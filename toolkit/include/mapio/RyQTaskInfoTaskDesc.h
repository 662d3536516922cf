#ifndef RYQTASKINFOTASKDESC_H
#define RYQTASKINFOTASKDESC_H

#include <QStringList>

#include "RyQTaskInfo.h"

class QObject;

/// "TaskDesc": defines a task by "Name", "Desc", "Class" (names joined by
/// "|") and "NumArgs".  A second definition of a name is refused.
class RyQTaskInfoTaskDesc : public RyQTaskInfo
{
public:
  RyQTaskInfoTaskDesc(RyQMapData *mapData, const char *keyword, const char *infoName,
                      int taskListIndex);
  ~RyQTaskInfoTaskDesc() override;

  bool processParams() override;
  int addArgBuilder(std::list<RyArgumentBuilder *> *lines, RyQTaskListData *taskList,
                    RyQTaskData *task, RyConfigArg *param) override;
  virtual RyQTaskData *createTask(const QString &name, const QString &description,
                                  const QStringList &classNames, int numArgs, QObject *parent);

  /// Separator of the class names in "Class".
  static const QString CLASS_SEPARATOR;
};

#endif // RYQTASKINFOTASKDESC_H
