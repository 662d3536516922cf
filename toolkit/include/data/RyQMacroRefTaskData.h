#ifndef RYQMACROREFTASKDATA_H
#define RYQMACROREFTASKDATA_H

#include <QPointer>
#include <atomic>
#include <string>

#include "RyQTaskData.h"

class RyQMacroTaskData;

/// A task that stands for a macro inside another task list, so that one
/// macro can be used in several places.  It takes its name, description,
/// classes, parameters and task lists from the macro and repeats the
/// macro's change signals as its own.  It can be made before its macro is
/// known and attached later; once the macro is destroyed it answers as an
/// empty task but keeps the name it was made with.
class RyQMacroRefTaskData : public RyQTaskData
{
  Q_OBJECT

public:
  explicit RyQMacroRefTaskData(RyQMacroTaskData *macro, QObject *parent = nullptr,
                               const char *name = nullptr);
  /// Keeps refTaskName as the name of the macro it stands for; the macro
  /// may be a placeholder replaced later with setRefTask.
  RyQMacroRefTaskData(const QString &refTaskName, RyQMacroTaskData *macro,
                      QObject *parent = nullptr, const char *name = nullptr);
  ~RyQMacroRefTaskData() override;

  QString taskName() override;
  QString displayName() override;
  QString description() override;
  QStringList taskClasses() override;
  bool isMacroTask() override;
  std::list<RyConfigArg> *params() override;
  int taskListCount() override;
  RyQTaskListData *taskList(int index) override;
  bool isTaskListEmpty(int index) override;
  bool isTaskAllowed(RyQTaskData *task) override;
  /// What the owner of the list holding the reference allows, narrowed by
  /// the reference's restriction.
  QStringList getAllowedTaskClasses() override;
  /// A reference to the same macro; null without one.
  RyQTaskData *clone() override;
  /// Walks through the referenced macro.
  bool findLoop(QString *loopTaskName) override;

  virtual RyQMacroTaskData *getRefTask();
  virtual int getRefBaseFlag();
  /// Narrows the classes the reference may hold; an empty list clears the
  /// restriction.
  virtual bool restrictTaskClasses(const QStringList &classes);

  QString getRefTaskName();
  /// Attaches, replaces or drops the referenced macro.
  void setRefTask(RyQMacroTaskData *macro);

  static void printObjectCount();

public slots:
  void handleTaskNameChanged(const QString &newName);
  void handleTaskNameChanged(const QString &newName, const QString &oldName);
  void handleTaskParamsChanged();
  void handleTaskAdded(const QString &listName, int listIndex, const QString &taskName, int index);
  void handleAboutToRemoveTask(const QString &listName, int listIndex, const QString &taskName,
                               int index);
  void handleTaskDataDestroyed();

private:
  RyQMacroTaskData *refTask();

  std::string myRefTaskName;
  QPointer<RyQMacroTaskData> myRefTask;
  std::list<std::string> myTaskClassRestriction;

  static std::atomic<int> ourObjectCount;
};

#endif // RYQMACROREFTASKDATA_H
