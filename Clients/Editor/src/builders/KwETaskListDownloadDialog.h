#ifndef KWETASKLISTDOWNLOADDIALOG_H
#define KWETASKLISTDOWNLOADDIALOG_H

#include "KwETaskListDownloadBase.h"

/// Brings the task list a robot reports into the task list of an open map
/// ("Robot Tasks"), as one undo step "Download robot tasks".
///
/// The two lists are matched by task name.  A map without robot tasks gets
/// the robot's at once; otherwise the user chooses to add all of the
/// robot's tasks or to replace the map's list by the robot's.  Tasks of the
/// map's routes, macros, goals and schedules that use a task whose
/// parameters or classes changed on the robot are updated, marked not valid
/// or removed, as the user decides; replacing all removes the uses of tasks
/// the robot no longer has, after asking.
///
/// In comparison mode (after a robot's map was read) the dialog is shown
/// only when the lists differ; a dialog whose work is done when it is made
/// is never shown.
class KwETaskListDownloadDialog : public KwETaskListDownloadBase
{
  Q_OBJECT

public:
  KwETaskListDownloadDialog(const QString &caption, int robotId, RyQTaskListData *robotTasks,
                            KwEEditMapWindow *mapWindow, QWidget *parent = nullptr,
                            const char *name = nullptr, bool modal = false,
                            Qt::WindowFlags flags = Qt::WindowFlags(), bool isCompare = false);
  ~KwETaskListDownloadDialog() override;

  /// 0 same lists; 1 only extra map tasks; 2 the map has no tasks; 3 other
  /// differences.  The message says what differs.
  int compareTaskLists(QString *message);

public slots:
  void accept() override;
  virtual void handleDownloadChoice();
  virtual void replaceAllRobotTasks();

public:
  /// The whole download: the questions, then the changes as one step.
  virtual void download(bool isReplaceAll, bool isAcceptWhenDone);
  virtual void addAllRobotTasks(bool isReplaceSameNamed);

protected:
  void compareTasks();
  /// Gives the entries of the used tasks the robot's parameters and
  /// classes, and marks those that can no longer run as not valid.
  void updateTaskUses(const QList<RyQTaskData *> &users, const QList<RyQTaskData *> &usedTasks,
                      bool isMarkAllInvalid);
};

#endif // KWETASKLISTDOWNLOADDIALOG_H
