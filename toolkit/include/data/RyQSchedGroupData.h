#ifndef RYQSCHEDGROUPDATA_H
#define RYQSCHEDGROUPDATA_H

#include <QDateTime>

#include "RyQHasSchedTime.h"
#include "RyQMacroTaskData.h"
#include "RyQSchedItemHelper.h"

/// A route group: a schedule item whose task list 0 holds references to
/// routes, which the robot patrols once in random order (a "Route Group"),
/// once in the given order (a "Route List", ordered) or repeatedly until
/// the item's end (a "Route Loop", continuous; continuous wins over
/// ordered).  The kind gives the group its name, display name and
/// description.  A continuous loop has a fixed duration.
class RyQSchedGroupData : public RyQMacroTaskData, public RyQHasSchedTime
{
  Q_OBJECT

public:
  RyQSchedGroupData(const QDateTime &startTime, RyQMapData *mapData, QObject *parent = nullptr,
                    const char *objectName = nullptr);
  ~RyQSchedGroupData() override;

  virtual bool isOrdered();
  virtual bool isContinuous();
  virtual void setOrdered(bool isOrdered);
  /// Also makes the duration fixed exactly when the group is continuous.
  virtual void setContinuous(bool isContinuous);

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

  /// List 0 only; it is labelled by the group's kind.
  RyQTaskListData *taskList(int index) override;
  /// Only routes are accepted.
  bool isTaskAllowed(RyQTaskData *task) override;
  RyQTaskData *clone() override;
  void copyTo(RyQTaskData *target) override;
  /// The built-in groups are no user macros.
  bool getMacroFlag() override;

signals:
  void timeChanged();
  void durationChanged(int duration);
  void statusChanged(int status);

private:
  /// Names the group and labels its list after its kind; lock held.
  void applyKind();

  RyQSchedItemHelper myHelper;
  bool myIsOrdered;
  bool myIsContinuous;
};

#endif // RYQSCHEDGROUPDATA_H
