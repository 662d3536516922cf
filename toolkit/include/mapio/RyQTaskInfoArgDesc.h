#ifndef RYQTASKINFOARGDESC_H
#define RYQTASKINFOARGDESC_H

#include <map>
#include <string>

#include "RyQTaskInfo.h"

/// "ArgDesc" of a task section: one typed parameter of the task named by
/// "Parent", defined on an earlier line.
class RyQTaskInfoArgDesc : public RyQTaskInfo
{
public:
  RyQTaskInfoArgDesc(RyQMapData *mapData, const char *keyword, const char *infoName,
                     int taskListIndex);
  ~RyQTaskInfoArgDesc() override;

  bool processParams() override;
  /// The parameter's line; 2 (nothing appended) for a type or priority
  /// without a word.
  int addArgBuilder(std::list<RyArgumentBuilder *> *lines, RyQTaskListData *taskList,
                    RyQTaskData *task, RyConfigArg *param) override;

  /// The priority named by the key's value; 1 with ok false otherwise.
  virtual int getParamPriority(const QString &key, bool *ok = nullptr);
  /// The type named by the key's value; 0 with ok false otherwise.
  virtual int getParamType(const QString &key, bool *ok = nullptr);
  /// The word of a priority; null for one without.
  virtual QString priorityName(int priority);
  /// The word of a type; null for another type.
  virtual QString typeName(int type);

private:
  std::map<std::string, int> myPriorityMap;
  std::map<std::string, int> myTypeMap;
};

#endif // RYQTASKINFOARGDESC_H
