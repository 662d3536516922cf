#ifndef RYQSCHEDTASKDATA_H
#define RYQSCHEDTASKDATA_H

#include <QDateTime>
#include <atomic>

#include "RyQHasSchedTime.h"
#include "RyQSchedItemHelper.h"
#include "RyQTaskData.h"

/// A scheduled task: a schedule item copied from a task that the map's
/// schedule task list defines, with parameter values of its own (later
/// changes of the defining task do not reach it).
class RyQSchedTaskData : public RyQTaskData, public RyQHasSchedTime
{
  Q_OBJECT

public:
  /// A copy of the defining task (name, description, classes, resolved
  /// flag and parameters) starting at the time.
  RyQSchedTaskData(RyQTaskData *definingTask, const QDateTime &startTime,
                   QObject *parent = nullptr, const char *objectName = nullptr);
  ~RyQSchedTaskData() override;

  QDateTime time() override;
  int duration() override;
  bool isFixedDuration() override;
  int status() override;
  QDateTime firstReportedTime() override;
  QDateTime secondReportedTime() override;
  void setTime(const QDateTime &time) override;
  void setDuration(int duration) override;
  void setFixedDuration(bool isFixedDuration) override;
  void setStatus(int status) override;
  void setFirstReportedTime(const QDateTime &time) override;
  void setSecondReportedTime(const QDateTime &time) override;

  RyQTaskData *clone() override;
  void copyTo(RyQTaskData *target) override;

  static void printObjectCount();

signals:
  void timeChanged();
  void durationChanged(int duration);
  void statusChanged(int status);

private:
  RyQSchedItemHelper myHelper;

  static std::atomic<int> ourObjectCount;
};

#endif // RYQSCHEDTASKDATA_H
