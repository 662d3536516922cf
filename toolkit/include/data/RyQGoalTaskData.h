#ifndef RYQGOALTASKDATA_H
#define RYQGOALTASKDATA_H

#include "RyQCoordTaskData.h"

class RyQGoalData;

/// The task "goto": drive to a goal.  It shows four task lists: before
/// every goal (0), before this goal (1), after this goal (2) and after every
/// goal (3).  Lists 1 and 2 are the goal's own; lists 0 and 3 are shared by
/// all goals and live in the map's special list.  Each list can be switched
/// off for this task.  The task follows its goal: its display name and its
/// single parameter, "goal to go to", change with the goal's name.
class RyQGoalTaskData : public RyQCoordTaskData
{
  Q_OBJECT

public:
  enum
  {
    TASK_LIST_COUNT = 4
  };

  /// An unbound goal task; the map data is stored without following its
  /// every-goal lists (setMapData does that).
  RyQGoalTaskData(const QString &taskName, const QString &description,
                  const QString &taskClasses, int numArgs, RyQMapData *mapData,
                  QObject *parent = nullptr, const char *name = nullptr);
  /// "goto", class "Move", bound to the goal when one is given.
  explicit RyQGoalTaskData(RyQGoalData *goal = nullptr, QObject *parent = nullptr,
                           const char *name = nullptr);

  QString displayName() override;
  bool isGoalTask() override;
  int taskListCount() override;
  RyQTaskListData *taskList(int position) override;
  bool isTaskListEmpty(int position) override;
  /// Renames the goal, not the task; the goal's new name comes back
  /// through handleCoordDataChanged.
  bool setTaskName(const QString &name, bool emitSignals) override;
  RyQTaskData *clone() override;
  /// Also follows the map's every-goal lists.
  void setMapData(RyQMapData *mapData) override;
  /// The target must be a goal task; the switches are copied too.
  void copyTo(RyQTaskData *target) override;

  /// The bound goal; null when unbound or bound to another kind of object.
  virtual RyQGoalData *goalData();
  virtual void setGoal(RyQGoalData *goal);
  /// False for a position outside 0 to 3.
  virtual bool isTaskListEnabled(int position);
  virtual void setTaskListEnabled(int position, bool isEnabled, bool emitSignal);

signals:
  void taskListEnabledChanged(int position, bool isEnabled);
  void goalDestroyed();

public slots:
  void handleCoordDataChanged() override;
  void handleCoordDataDestroyed() override;
  void handleSubTaskAdded(const QString &listName, const QString &taskName, int index) override;
  void handleSubTaskRemoved(const QString &listName, const QString &taskName,
                            int index) override;
  void handleBeforeEveryTaskAdded(const QString &listName, int listIndex, const QString &taskName,
                                  int index);
  void handleBeforeEveryTaskRemoved(const QString &listName, int listIndex,
                                    const QString &taskName, int index);
  void handleAfterEveryTaskAdded(const QString &listName, int listIndex, const QString &taskName,
                                 int index);
  void handleAfterEveryTaskRemoved(const QString &listName, int listIndex,
                                   const QString &taskName, int index);

private:
  void addGoalParam();
  /// The every-goal task of the map (0 before, 1 after), or null.
  RyQTaskData *everyGoalTask(int which);

  bool myIsTaskListEnabled[TASK_LIST_COUNT];
  /// Whether the task listens to the every-goal tasks of its map: only
  /// then is there something to disconnect, and a disconnection from them
  /// takes time that grows with the goal tasks listening to them.
  bool myIsEveryGoalConnected = false;
};

#endif // RYQGOALTASKDATA_H
