#ifndef RYQMACROTASKDATA_H
#define RYQMACROTASKDATA_H

#include <QList>
#include <QPointer>
#include <atomic>

#include "RyQHasReferencingTasks.h"
#include "RyQTaskData.h"

class RyQMacroRefTaskData;

/// A named task that consists of one ordered list of tasks: the base of
/// routes, schedules and route groups.  Its name and its list's name stay
/// equal, its task classes are the union of its tasks' classes, and the
/// classes it may hold depend on where macro references use it.
class RyQMacroTaskData : public RyQTaskData, public RyQHasReferencingTasks
{
  Q_OBJECT

public:
  RyQMacroTaskData(const QString &taskName, const QString &description, RyQMapData *mapData,
                   QObject *parent = nullptr, const char *name = nullptr);
  /// Destroys the tasks of its list and lets the list go.
  ~RyQMacroTaskData() override;

  /// Also blocks or unblocks the list's signals.
  void recursiveBlockSignals(bool block) override;
  bool isMacroTask() override;
  bool isNameEditable() override;
  /// Null: a macro has no parameters of its own.
  std::list<RyConfigArg> *params() override;
  int taskListCount() override;
  /// The macro's list for index 0, created on first request; null for any
  /// other index.
  RyQTaskListData *taskList(int index) override;
  /// False for index 0 while the list has not been created.
  bool isTaskListEmpty(int index) override;
  bool isTaskAllowed(RyQTaskData *task) override;
  /// The union of what the places that use the macro allow; empty (any)
  /// when it is used nowhere.
  QStringList getAllowedTaskClasses() override;
  /// Renames the list with the macro.
  bool setTaskName(const QString &name, bool emitSignals) override;
  RyQTaskData *clone() override;
  void refreshArgSubTasks() override;
  /// The tasks of the macro's list, which stops telling the macro of its
  /// changes, as the macro's destruction has it.
  bool takeOwnTasksUntil(const QDeadlineTimer &deadline,
                         QList<QPointer<RyQTaskData>> *tasks) override;
  /// The target must be a macro; it receives clones of the tasks.
  void copyTo(RyQTaskData *target) override;

  // RyQHasReferencingTasks
  QList<RyQTaskData *> getReferencingTasks() override;

  virtual int getBaseFlag();
  virtual bool getMacroFlag();
  virtual void addReferencingTask(RyQMacroRefTaskData *task);
  /// Removes every entry of the reference.
  virtual void removeReferencingTask(RyQMacroRefTaskData *task);
  virtual void setMacroFlag(bool macroFlag);
  /// Rebuilds the macro's classes from its tasks, leaving out the one at
  /// excludeIndex (-1 for none).
  virtual void updateTaskClasses(int excludeIndex);

  static void printObjectCount();

public slots:
  virtual void handleTaskListDataChanged();
  virtual void handleTaskListDestroyed();
  void handleTaskAdded(const QString &listName, const QString &taskName, int index);
  void handleAboutToRemoveTask(const QString &listName, const QString &taskName, int index);

protected:
  QPointer<RyQTaskListData> myTaskList;
  QList<RyQMacroRefTaskData *> myReferencingTasks;
  bool myMacroFlag;

private:
  /// Set while the list's change is passed on, so that a macro holding a
  /// reference to itself passes each change on once.
  bool myIsForwardingChange;

  static std::atomic<int> ourObjectCount;
};

#endif // RYQMACROTASKDATA_H
