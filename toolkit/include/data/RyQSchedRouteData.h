#ifndef RYQSCHEDROUTEDATA_H
#define RYQSCHEDROUTEDATA_H

#include <QDateTime>

#include "RyQHasSchedTime.h"
#include "RyQMacroRefTaskData.h"
#include "RyQSchedItemHelper.h"

class RyQRouteData;

/// A scheduled route: a schedule item that refers to a route and follows
/// it (its name, its steps) as a macro reference does.
class RyQSchedRouteData : public RyQMacroRefTaskData, public RyQHasSchedTime
{
  Q_OBJECT

public:
  RyQSchedRouteData(RyQRouteData *route, const QDateTime &startTime, QObject *parent = nullptr,
                    const char *objectName = nullptr);
  ~RyQSchedRouteData() override;

  /// The referenced route, or null (also once it is gone).
  virtual RyQRouteData *route();
  /// Refers to the task when it is a route; otherwise keeps the old one.
  void setRoute(RyQTaskData *task);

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

  /// Null when the route is gone.
  RyQTaskData *clone() override;
  void copyTo(RyQTaskData *target) override;

signals:
  void timeChanged();
  void durationChanged(int duration);
  void statusChanged(int status);

private:
  RyQSchedItemHelper myHelper;
};

#endif // RYQSCHEDROUTEDATA_H
