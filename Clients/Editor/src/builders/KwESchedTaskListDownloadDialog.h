#ifndef KWESCHEDTASKLISTDOWNLOADDIALOG_H
#define KWESCHEDTASKLISTDOWNLOADDIALOG_H

#include "KwETaskListDownloadBase.h"

/// Brings the schedule task list a robot reports into the map's schedule
/// task list, as one undo step "Download schedule tasks": the twin of the
/// robot-task download for the tasks that schedules may run.
///
/// The map's route groups never take part in the comparison, a map list
/// that holds nothing but macros gets the robot's tasks at once after the
/// default route groups, and the map lists the feature "Schedules" once it
/// holds schedule tasks.  Uses of changed tasks are looked for in the
/// saved, holiday and daily schedules only.
class KwESchedTaskListDownloadDialog : public KwETaskListDownloadBase
{
  Q_OBJECT

public:
  KwESchedTaskListDownloadDialog(const QString &caption, int robotId,
                                 RyQTaskListData *schedTasks, KwEEditMapWindow *mapWindow,
                                 QWidget *parent = nullptr, const char *name = nullptr,
                                 bool modal = false, Qt::WindowFlags flags = Qt::WindowFlags(),
                                 bool isCompare = false);
  ~KwESchedTaskListDownloadDialog() override;

  /// Whether the lists differ, with a message that says how; true when the
  /// map has no schedule tasks.
  bool compareTaskLists(QString *message);

public slots:
  void accept() override;
  /// The whole download; the dialog is accepted at its end.
  virtual void handleDownloadChoice();
  virtual void replaceAllSchedTasks();

public:
  virtual void addAllSchedTasks(bool isReplaceSameNamed);

protected:
  void compareTasks();
  void updateTaskUses(const QList<RyQTaskData *> &users, const QList<RyQTaskData *> &usedTasks,
                      bool isMarkAllInvalid);
  /// Adds the feature "Schedules" to the map when it lacks it.
  void addSchedulesFeature();
};

#endif // KWESCHEDTASKLISTDOWNLOADDIALOG_H
