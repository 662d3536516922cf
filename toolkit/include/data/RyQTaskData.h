#ifndef RYQTASKDATA_H
#define RYQTASKDATA_H

#include <QDeadlineTimer>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <atomic>
#include <list>
#include <string>

#include "RyConfigArg.h"
#include "RyQDataSubject.h"
#include "RyQHasParams.h"
#include "RyQHasTaskList.h"

class RyQCoordDataSubject;
class RyQMapData;
class RyQTaskListData;

/// One step of robot work that can stand in a task list: the base of goal,
/// coordinate and macro tasks, routes and scheduled items, and itself a
/// robot task with typed parameters.
///
/// A task has a name, a display name, a description, task classes, typed
/// parameters, the list that holds it and the map data it belongs to.
/// Names are 8-bit (Latin-1) and compare byte for byte; uniqueness is the
/// holding list's concern.
///
/// Parameters whose display hint begins with "Macro" name a macro of the
/// map, those beginning with "MapItem" a map object.  Once resolved, the
/// task keeps a private list of reference tasks for them (the argument
/// sub-tasks), so that renames and removals of the named things flow back
/// into the parameter values and loops in the robot's work can be found.
class RyQTaskData : public RyQDataSubject, public RyQHasParams, public RyQHasTaskList
{
  Q_OBJECT

  friend class RyQTaskListData;

public:
  /// Signal id of the event by which a rename of a referenced thing turns
  /// into a later taskParamsChanged().
  enum
  {
    TASK_PARAMS_CHANGED_SIGNAL_ID = 79812
  };

  /// taskClasses holds the classes separated by "|" (empty parts dropped).
  /// The Qt object is always named "Task Data".
  RyQTaskData(const QString &taskName, const QString &description, const QString &taskClasses,
              int numArgs, RyQMapData *mapData, QObject *parent = nullptr,
              const char *name = nullptr);
  ~RyQTaskData() override;

  /// The robot id of the holding list; 0 when in none.
  int robotId() override;

  virtual QString taskName();
  /// The display name; an empty one takes the current name first.
  virtual QString displayName();
  virtual QString description();
  /// One line of the name and the parameter values.
  virtual QString summary();
  virtual QStringList taskClasses();
  virtual bool isCoordTask();
  virtual bool isGoalTask();
  virtual bool isMacroTask();
  /// True with argument sub-tasks, for goal tasks and for macros.
  virtual bool isReferencingTask();
  virtual RyQTaskListData *parentTaskList();
  /// The list of the map data that holds this task, directly or through
  /// nesting; the last list reached when there is none.
  virtual RyQTaskListData *topLevelTaskList();
  /// The task in that top-level list that holds this one; this task when
  /// there is none.
  virtual RyQTaskData *topLevelTask();
  virtual RyQMapData *mapData();
  virtual bool isNameEditable();

  // RyQHasParams
  /// The task's own parameter list, never null.
  std::list<RyConfigArg> *params() override;
  /// Whether the parameters have been resolved against the map.
  bool isParamsInitialized() override;
  /// Resolves the parameters again, emits taskParamsChanged() when asked,
  /// and posts a data-changed notice.
  void paramsChanged(bool emitSignal) override;
  /// Rebuilds the argument sub-tasks (none when false), stores the flag and
  /// marks the task valid.
  void setParamsInitialized(bool isResolved) override;
  /// Appends a copy; a first "Macro" or "MapItem" parameter creates the
  /// argument sub-task list.
  bool addParam(const RyConfigArg &param) override;

  /// Whether the task is complete and usable (its target exists).
  virtual bool isValid();
  /// Whether the task's target is active.
  bool isActive() override;

  // RyQHasTaskList: a plain task has no lists.
  int taskListCount() override;
  RyQTaskListData *taskList(int index) override;
  bool isTaskListEmpty(int index) override;
  bool isTaskAllowed(RyQTaskData *task) override;
  QStringList getAllowedTaskClasses() override;

  /// Renames the task when its name is editable; true when the name is now
  /// the given one.  Signals go out after the lock is released.
  virtual bool setTaskName(const QString &name, bool emitSignals);
  virtual void setDescription(const QString &description);
  virtual void setTaskClasses(const QStringList &classes);
  /// A new task of the same kind holding a copy of this one, in no list.
  virtual RyQTaskData *clone();
  virtual void setDisplayName(const QString &displayName);
  virtual void setMapData(RyQMapData *mapData);
  virtual void setValid(bool isValid);
  virtual void setActive(bool isActive);
  /// Replaces the parameters, carrying over the values of those of the same
  /// name that fit.  True when a new most-important parameter had no old
  /// value; false for a null list, which leaves the task without any.
  virtual bool setParams(const std::list<RyConfigArg> *params);
  /// Adds a class not present yet; refuses an empty one.
  virtual void addTaskClass(const QString &taskClass);
  /// True when the task can reach itself through its nested lists or its
  /// argument sub-tasks; a null-valued loopTaskName receives the name of
  /// the task at which the walk came back.
  virtual bool findLoop(QString *loopTaskName);
  /// Re-resolves the references of the whole tree under this task.
  virtual void refreshArgSubTasks();
  /// Hands the tasks of the lists the task holds of its own over to the
  /// caller, first to last, until the deadline has passed, each list
  /// announcing what its destruction with the task would; true once none
  /// is left, at once for a task that holds none.  For a task about to go
  /// whose tasks are to go later, after what they refer to.
  virtual bool takeOwnTasksUntil(const QDeadlineTimer &deadline,
                                 QList<QPointer<RyQTaskData>> *tasks);
  /// Copies name, display name, description, classes, parameters, map
  /// data and line tag, and resolves the target's parameters as this
  /// task's are.
  virtual void copyTo(RyQTaskData *target);

  /// Which info line of its map file the task was read from (the line's
  /// words go back into the file as it held them while the task writes
  /// what it wrote when read); 0 for a task no file line made.  A copy
  /// (copyTo, clone) carries it, so that a schedule written from a copy of
  /// its items, or an edit undone by copying back, still finds its lines.
  /// Read without the lock.
  int lineTag() const { return myLineTag; }
  void setLineTag(int tag) { myLineTag = tag; }
  /// A new tag, unique in the process (for 2^31 tags), never 0.
  static int newLineTag();

  /// The argument sub-task list, or null.
  RyQTaskListData *argSubTaskList();
  /// The declared number of arguments.
  int numArgs();

  /// A string parameter whose display hint begins with "Macro".
  static bool isMacroArg(const RyConfigArg *param);
  /// A string parameter whose display hint begins with "MapItem".
  static bool isMapItemArg(const RyConfigArg *param);
  /// The task classes named by a macro parameter's display hint.
  static QStringList displayHintList(const RyConfigArg *param);
  /// Whether the allowed classes admit the task: any task when empty; a
  /// task with lists of its own when every task in them is admitted; any
  /// other task when one of its classes is allowed.  A task met again
  /// inside its own nesting is judged where it was first met, so tasks
  /// that contain themselves end the walk.
  static bool isTaskAllowedByClasses(RyQTaskData *task, const QStringList &allowedClasses);
  static void printObjectCount();

signals:
  void taskNameChanged(const QString &newName);
  void taskNameChanged(const QString &newName, const QString &oldName);
  void taskParamsChanged();
  void taskAdded(const QString &listName, int listIndex, const QString &taskName, int index);
  void aboutToRemoveTask(const QString &listName, int listIndex, const QString &taskName,
                         int index);

public slots:
  /// Parameters that named the task being removed become empty.
  void handleAboutToRemoveArgSubTask(const QString &listName, const QString &taskName, int index);
  /// Parameters that held the old name take the new one.
  void handleArgSubTaskNameChanged(const QString &newName, const QString &oldName);

protected:
  void customEvent(QEvent *event) override;

  // What tasks ask of the map data they belong to.  Each answers null, or
  // does nothing, without map data.
  /// The map's macro list.
  static RyQTaskListData *mapMacroList(RyQMapData *map);
  /// The map's special list, whose first two tasks hold the tasks before
  /// and after every goal.
  static RyQTaskListData *mapSpecialList(RyQMapData *map);
  /// The active map object of that name, letter case ignored.
  static RyQCoordDataSubject *mapFindActiveObject(RyQMapData *map, const QString &name);
  /// Marks the map's route information edited.
  static void mapSetRouteInfoEdited(RyQMapData *map);
  /// Marks the section that holds objects of the type edited.
  static void mapSetTypeEdited(RyQMapData *map, const QString &objectType);

  std::string myTaskName;
  std::string myDisplayName;
  std::string myDescription;
  std::list<std::string> myTaskClasses;
  std::list<RyConfigArg> myParams;
  int myNumArgs;
  bool myIsParamsResolved;
  /// Marks the task while findLoop walks through it.
  bool myIsVisiting;
  bool myIsValid;
  bool myIsActive;

private:
  /// Set and cleared by the holding list only.
  void setParentTaskList(RyQTaskListData *list);
  void resolveArgSubTasks();

  RyQTaskListData *myParentTaskList;
  QPointer<RyQMapData> myMapData;
  RyQTaskListData *myArgSubTaskList;
  /// Guards refreshArgSubTasks against tasks that contain themselves.
  bool myIsRefreshing;
  int myLineTag = 0;

  static std::atomic<int> ourObjectCount;
};

#endif // RYQTASKDATA_H
