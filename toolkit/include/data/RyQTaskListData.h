#ifndef RYQTASKLISTDATA_H
#define RYQTASKLISTDATA_H

#include <QDeadlineTimer>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <atomic>
#include <map>
#include <string>

#include "RyQDataSubject.h"

class RyQCoordTaskData;
class RyQTaskData;

/// An ordered, observable list of tasks: the numbered lists of a map, the
/// task lists of map objects and macros, a task's argument sub-tasks, and
/// the lists that robot servers fill.
///
/// The list owns the tasks it holds: it is their Qt parent while they are
/// in it and destroys them when it is destroyed.  A task handed back by
/// remove, removeAt or clear without deletion belongs to the caller again
/// (its Qt parent is cleared), and a task is in at most one list.
///
/// With the name index (flag bit 1) names are unique in the list: a second
/// task of a name is refused, renames are followed and look-ups are fast.
/// Every addition and removal is announced with the list's name, the
/// task's name and the position, and every change of a task is passed on
/// as the list's own dataChanged().
class RyQTaskListData : public RyQDataSubject
{
  Q_OBJECT

public:
  /// Flag bits.
  enum
  {
    FLAG_0 = 1,        ///< has an accessor; no list sets it
    NAME_INDEXED = 2,  ///< names are unique
    ORDERED = 4        ///< the order of the tasks matters
  };

  /// type: 0 and up, the index of one of the map's lists; -1 a list of a
  /// map object, macro or task; -2 an argument sub-task list.  The Qt
  /// object is named "Task List Data" when no name is given.
  RyQTaskListData(const QString &taskListName, int flags, int taskListType,
                  QObject *parent = nullptr, const char *name = nullptr);
  /// A robot's list: unique names, type 0, no parent.
  explicit RyQTaskListData(int robotId);
  /// Destroys every task still in the list, announcing nothing.
  ~RyQTaskListData() override;

  bool isInitialized() override;
  bool connectInitialized(QObject *receiver, const char *initializedSlot,
                          const char *destroyedSlot = nullptr) override;
  int robotId() override;

  virtual int taskListType();
  virtual QString taskListName();
  /// The plural label, or the name when none is set.
  virtual QString displayName();
  /// The singular label of one entry, or tr("Task").
  virtual QString itemTypeName();
  virtual bool isFlag0Set();
  virtual bool isNameIndexed();
  virtual bool isOrdered();
  virtual void setTaskListName(const QString &name);
  /// Tells the line of a map file the list was read from (0: none) from
  /// the others, whatever the list is named since; a clone carries it.
  int lineTag() const { return myLineTag; }
  void setLineTag(int tag) { myLineTag = tag; }
  virtual void setDisplayNames(const QString &displayName, const QString &itemTypeName);
  virtual bool isEmpty();
  virtual int count();
  virtual QStringList taskNames();
  /// The task at index, null when there is none.
  virtual RyQTaskData *task(int index);
  virtual int indexOf(const RyQTaskData *task);
  /// The first task of that name (or display name); null for an empty
  /// name or when none matches.
  virtual RyQTaskData *findTask(const QString &name, bool byDisplayName = false);
  /// Takes ownership of the task at the end.  Refuses a null task, an
  /// empty name, a task that is in a list already and, with the name index,
  /// a duplicate name.
  virtual bool append(RyQTaskData *task, bool emitSignals);
  /// Takes ownership of the task before the one at index; at count it
  /// appends.
  virtual bool insert(RyQTaskData *task, int index, bool emitSignals);
  /// Hands the task back to the caller.
  virtual bool remove(RyQTaskData *task, bool emitSignals);
  virtual bool removeAt(int index, bool emitSignals);
  /// Empties the list: destroys the tasks with deleteTasks, otherwise hands
  /// them back.  One aboutToRemoveTask with a null name and -1 announces it.
  virtual void clear(bool emitSignals, bool deleteTasks);
  /// A new list with copies of the tasks, marked initialized.
  virtual RyQTaskListData *clone();
  /// Asks every task to re-resolve its references.
  virtual void refreshTasks();
  /// The step every successful addition ends with.
  virtual void attachTask(RyQTaskData *task, bool emitSignals, int index);

  /// Destroys the tasks as the list's destruction does, until the deadline
  /// has passed (one task at the least); true once all are gone.  For a list
  /// of many tasks that is about to go, so that the tasks go in parts, each
  /// from a pass of the event loop of its own: from the first call on the
  /// list holds no task and announces nothing, and its tasks go first to
  /// last.  With keptTasks, a task that holds tasks of its own hands them
  /// over there before it goes, for the caller to destroy later, after
  /// what they refer to, as the deferred destruction they get otherwise
  /// has it.
  bool destroyTasksUntil(const QDeadlineTimer &deadline,
                         QList<QPointer<RyQTaskData>> *keptTasks = nullptr);
  /// Empties the list as clear() without deletion does, handing the tasks
  /// over first to last until the deadline has passed; true once the list
  /// is empty.  The first call that finds tasks posts the one change
  /// clear() announces.
  bool takeTasksUntil(const QDeadlineTimer &deadline, QList<QPointer<RyQTaskData>> *tasks);

  /// True from just before aboutToRemoveTask until the removal is done.
  bool isRemoving();
  /// The coordinate tasks in the list and, for other tasks, in their own
  /// lists, in order.
  QList<RyQCoordTaskData *> coordTasks();

  static void printObjectCount();

signals:
  void taskAdded(const QString &listName, const QString &taskName, int index);
  void aboutToRemoveTask(const QString &listName, const QString &taskName, int index);

public slots:
  /// Keeps the name index up to date when a task is renamed.
  virtual void handleTaskNameChanged(const QString &newName);

private:
  /// Clears the task's holding list and every connection from it to this
  /// list; lock held.
  void detachTask(RyQTaskData *task);
  void collectCoordTasks(RyQTaskData *owner, QList<RyQCoordTaskData *> *result,
                         QList<RyQTaskData *> *path);

  std::string myTaskListName;
  int myRobotId;
  std::string myDisplayName;
  std::string myItemTypeName;
  int myFlags;
  int myTaskListType;
  int myLineTag = 0;
  bool myIsNameIndexed;
  bool myIsRemoving;
  /// Set once the tasks began to be destroyed: the list holds them no
  /// more, and those still its children go first to last, each letting go
  /// of the list as it goes (no list of them is kept: every goal has lists
  /// of its own).
  bool myIsReleasing = false;
  /// Set once takeTasksUntil announced the change.
  bool myIsHandingOver = false;
  QList<RyQTaskData *> myTaskList;
  std::map<std::string, RyQTaskData *> myNameIndex;

  static std::atomic<int> ourObjectCount;
};

#endif // RYQTASKLISTDATA_H
