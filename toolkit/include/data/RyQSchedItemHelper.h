#ifndef RYQSCHEDITEMHELPER_H
#define RYQSCHEDITEMHELPER_H

#include <QDateTime>
#include <QObject>

#include "RyQHasSchedTime.h"

class RyQDataSubject;

/// The one implementation of the schedule values, owned by each schedule
/// item (its owner), which forwards RyQHasSchedTime to it.
///
/// Values are read and written under the owner's lock.  An effective
/// change announces the owner's dataChanged() and, for time, duration and
/// status, the helper's own signal through an event on the GUI thread;
/// connectToOwner passes those on as the owner's signals of the same
/// names.  Until then (while the owner is being built) nothing is
/// announced.
class RyQSchedItemHelper : public QObject, public RyQHasSchedTime
{
  Q_OBJECT

public:
  /// Signal ids of the events the helper posts to itself.
  enum SignalId
  {
    TIME_CHANGED_SIGNAL_ID = 85916,
    DURATION_CHANGED_SIGNAL_ID = 85917,
    STATUS_CHANGED_SIGNAL_ID = 85918
  };

  RyQSchedItemHelper(RyQDataSubject *owner, int defaultDuration);
  ~RyQSchedItemHelper() override;

  /// Passes the helper's signals on as the owner's and starts announcing.
  void connectToOwner();
  /// Copies every value into another helper without announcing anything.
  void copySchedValues(RyQSchedItemHelper *target);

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

signals:
  void timeChanged();
  void durationChanged(int duration);
  void statusChanged(int status);

protected:
  void customEvent(QEvent *event) override;

private:
  /// After a stored change: the owner's notice and, for a signal id, the
  /// helper's event.
  void announce(int signalId, int value);

  RyQDataSubject *myOwner;
  QDateTime myTime;
  int myDuration;
  bool myIsFixedDuration;
  int myStatus;
  QDateTime myFirstReportedTime;
  QDateTime mySecondReportedTime;
};

#endif // RYQSCHEDITEMHELPER_H
