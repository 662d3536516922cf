#ifndef RYQSCHEDULEDATA_H
#define RYQSCHEDULEDATA_H

#include <QDate>
#include <QDateTime>

#include "RyQMacroTaskData.h"

/// A schedule: a named day plan whose task list 0 holds schedule items
/// (route groups, scheduled routes, scheduled tasks) in insertion order.
/// It relays every status change of its items as itemStatusChanged(int),
/// and carries a date (for holiday schedules) and the scheduler state that
/// a robot reports (answered with fixed defaults here; the robot's active
/// schedule overrides them).
class RyQScheduleData : public RyQMacroTaskData
{
  Q_OBJECT

public:
  RyQScheduleData(const QString &name, const QString &description, bool isHoliday,
                  RyQMapData *mapData, QObject *parent = nullptr,
                  const char *objectName = nullptr);
  ~RyQScheduleData() override;

  virtual bool isHoliday();
  virtual QDate date();
  /// Changes the date; announces dateChanged() (when asked) and a data
  /// change.  The same date changes nothing.
  virtual void setDate(const QDate &date, bool emitSignal);

  virtual QDateTime schedulerTime();
  virtual bool isPaused();
  virtual bool schedulerState2();
  virtual bool schedulerState3();

  /// Whether an item of the schedule has exactly that status.
  virtual bool hasItemWithStatus(int status);

  /// List 0 only, a list of schedule items made on first request.
  RyQTaskListData *taskList(int index) override;
  /// Only schedule items, and of those what the macro accepts.
  bool isTaskAllowed(RyQTaskData *task) override;
  RyQTaskData *clone() override;
  /// The macro's copy, then the date (not the holiday flag).
  void copyTo(RyQTaskData *target) override;

signals:
  void dateChanged();
  void pausedChanged(bool isPaused);
  void itemStatusChanged(int status);

public slots:
  void handleTaskAdded(const QString &listName, const QString &taskName, int index);
  void handleAboutToRemoveTask(const QString &listName, const QString &taskName, int index);

private:
  QDate myDate;
  const bool myIsHoliday;
};

#endif // RYQSCHEDULEDATA_H
