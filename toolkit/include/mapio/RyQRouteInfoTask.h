#ifndef RYQROUTEINFOTASK_H
#define RYQROUTEINFOTASK_H

#include "RyQRouteInfo.h"

/// "Task": one task of the current list, named after a definition of the
/// map (the master task list by default) with the values of its
/// parameters, one argument each, in parameter order.
///
/// Reading copies the definition and sets the values given; writing leaves
/// out the trailing parameters that still equal the definition's values
/// (unless one of them is of the most important priority).  A task whose
/// definition is gone cannot be written: the writer says so (2) and names
/// it in the log, so a save never reports success while dropping it.
class RyQRouteInfoTask : public RyQRouteInfo
{
public:
  RyQRouteInfoTask(RyQMapData *mapData, const char *keyword, const char *infoName);
  ~RyQRouteInfoTask() override;

  /// 1: the task was read, appended to the current list (when there is
  /// one) and made the current task.  2: it failed; no current task.
  int process(RyArgumentBuilder *args) override;
  int addArgBuilder(std::list<RyArgumentBuilder *> *lines, RyQTaskListData *taskList,
                    RyQTaskData *task, RyConfigArg *param) override;

  /// A new task for the line, or null.
  virtual RyQTaskData *parseTask(RyArgumentBuilder *args);
  /// An unattached copy of the definition of that name, or null.
  virtual RyQTaskData *createTask(const QString &taskName);
  /// Completes a task whose parameters were set.
  virtual bool polishTask(RyQTaskData *task);
  /// Index of the map data's list that holds the definitions.
  virtual int masterTaskListIndex();
  /// Sets one parameter from argument index; false for a bad form or a
  /// value out of bounds.
  virtual bool parseParam(RyConfigArg *param, RyArgumentBuilder *args, int index);
  /// Appends one parameter value; false for a type without a written form
  /// or a text that a line cannot carry.
  virtual bool addParamArg(RyConfigArg *param, RyArgumentBuilder *args);
  /// The last parameter that must be written, or null when every one may
  /// be (then all are written).
  virtual RyConfigArg *findLastNonDefaultParam(RyQTaskData *task, RyQTaskData *masterTask);

protected:
  /// What writing a task whose definition is missing answers: 2 here;
  /// the drag writers answer 0 so that the next writer may take it.
  virtual int missingDefinitionStatus();
  /// The task line: keyword, name, parameter values.  Null (with the
  /// report) when it cannot be written; *status gets the answer.
  RyArgumentBuilder *buildTaskLine(RyQTaskData *task, int *status);
};

#endif // RYQROUTEINFOTASK_H
