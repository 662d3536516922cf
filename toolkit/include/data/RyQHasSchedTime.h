#ifndef RYQHASSCHEDTIME_H
#define RYQHASSCHEDTIME_H

#include <QDateTime>

/// A schedule item: something that starts at a time of day and lasts a
/// number of minutes, with the execution state that a robot reports for
/// it.  Scheduled routes, route groups and scheduled tasks implement it;
/// the calendar views, the schedule sections of the map file and the
/// robot's active schedule work through it.
class RyQHasSchedTime
{
public:
  /// Execution states of an item.  Every item starts at 0; the calendar
  /// marks 2 to 8, of which 5 to 8 are finished.
  enum Status
  {
    STATUS_OVERDUE = 2,
    STATUS_IN_PROGRESS = 3,
    STATUS_INTERRUPTED = 4,
    STATUS_COMPLETED = 5,
    STATUS_CANCELLED = 6,
    STATUS_FAILED = 7,
    STATUS_COMPLETED_WITH_ERRORS = 8,
    STATUS_COUNT = 9
  };

  virtual ~RyQHasSchedTime();

  /// The start; schedules keep only its time of day.
  virtual QDateTime time() = 0;
  /// The planned length in minutes.
  virtual int duration() = 0;
  /// Whether the item runs for exactly its duration.
  virtual bool isFixedDuration() = 0;
  virtual int status() = 0;
  /// Further times the robot reports for the item; null when none.
  virtual QDateTime firstReportedTime() = 0;
  virtual QDateTime secondReportedTime() = 0;
  virtual void setTime(const QDateTime &time) = 0;
  virtual void setDuration(int duration) = 0;
  virtual void setFixedDuration(bool isFixedDuration) = 0;
  virtual void setStatus(int status) = 0;
  virtual void setFirstReportedTime(const QDateTime &time) = 0;
  virtual void setSecondReportedTime(const QDateTime &time) = 0;
};

#endif // RYQHASSCHEDTIME_H
