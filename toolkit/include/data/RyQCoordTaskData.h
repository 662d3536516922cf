#ifndef RYQCOORDTASKDATA_H
#define RYQCOORDTASKDATA_H

#include <QPointer>
#include <atomic>

#include "RyQTaskData.h"

class RyQCoordDataSubject;

/// A task that stands for one map object placed by coordinates: in a task
/// list it stands for the object's tasks, and it shows the object's task
/// lists as its own.  It follows the object: its name is the object's, a
/// rename of either renames the other, and the object's destruction
/// unbinds it.  Tasks also use it as the reference behind a "MapItem"
/// parameter.
class RyQCoordTaskData : public RyQTaskData
{
  Q_OBJECT

public:
  /// An unbound task (subclasses and clones).
  RyQCoordTaskData(const QString &taskName, const QString &description,
                   const QString &taskClasses, int numArgs, RyQMapData *mapData,
                   QObject *parent = nullptr, const char *name = nullptr);
  /// A task named after the object and bound to it (unbound for null).
  RyQCoordTaskData(RyQCoordDataSubject *coordData, RyQMapData *mapData,
                   QObject *parent = nullptr, const char *name = nullptr);
  ~RyQCoordTaskData() override;

  QString displayName() override;
  bool isCoordTask() override;
  bool isNameEditable() override;
  bool isValid() override;
  int taskListCount() override;
  RyQTaskListData *taskList(int index) override;
  bool isTaskListEmpty(int index) override;
  bool isTaskAllowed(RyQTaskData *task) override;
  QStringList getAllowedTaskClasses() override;
  /// Renames the object (and so its task lists) and the task.
  bool setTaskName(const QString &name, bool emitSignals) override;
  RyQTaskData *clone() override;
  /// The target must be a coordinate task; it ends bound to this object.
  void copyTo(RyQTaskData *target) override;

  /// The bound object; null when unbound.
  virtual RyQCoordDataSubject *coordData();
  /// Position of the list among the object's task lists; -1 for none.
  virtual int taskListIndex(const QObject *taskList);

  /// Binds the task to the object (unbinds for null).
  void setCoordData(RyQCoordDataSubject *coordData);

  static void printObjectCount();

signals:
  void coordDataDestroyed();

public slots:
  virtual void handleCoordDataInitialized();
  virtual void handleCoordDataChanged();
  virtual void handleCoordDataDestroyed();
  virtual void handleCoordDataTaskListsReset();
  virtual void handleSubTaskAdded(const QString &listName, const QString &taskName, int index);
  virtual void handleSubTaskRemoved(const QString &listName, const QString &taskName, int index);

protected:
  /// Marks the map's route information edited.
  void markRouteInfoEdited();
  /// Marks the section of the object's type edited.
  void markObjectTypeEdited(RyQCoordDataSubject *object);

  QPointer<RyQCoordDataSubject> myCoordData;

private:
  static std::atomic<int> ourObjectCount;
};

#endif // RYQCOORDTASKDATA_H
