#ifndef RYQSCHEDINFOSCHEDITEM_H
#define RYQSCHEDINFOSCHEDITEM_H

#include <QDateTime>
#include <QTime>

#include "RyQRouteInfoTask.h"

class RyQHasSchedTime;

/// The common base of the schedule item lines: keyword, name, start time
/// ("hh:mm") and duration in minutes.
class RyQSchedInfoSchedItem : public RyQRouteInfoTask
{
public:
  RyQSchedInfoSchedItem(RyQMapData *mapData, const char *keyword, const char *infoName);
  ~RyQSchedInfoSchedItem() override;

  /// The item line of any task with a start time; 0 for other tasks.
  int addArgBuilder(std::list<RyArgumentBuilder *> *lines, RyQTaskListData *taskList,
                    RyQTaskData *task, RyConfigArg *param) override;

  /// The time of argument 2: "hh:mm" with optional ":ss" and ".zzz"; an
  /// hour written with one digit ("9:00") reads as that hour.  Invalid for
  /// an empty text; invalid, with a warning, for any other form or a field
  /// out of range.
  QTime parseTime(RyArgumentBuilder *args);
  /// The duration of argument 3 in minutes; -1 when missing or not an
  /// integer.
  int parseDuration(RyArgumentBuilder *args);
  /// The start time of an item read from a file: that time of day on a
  /// fixed day.  The file keeps no date, but a QDateTime without a date
  /// loses its time of day in Qt 6.
  static QDateTime timeOfDay(const QTime &time);

protected:
  /// Reads time and duration into the item; false (with the report) when
  /// either is unusable.
  bool readTimeAndDuration(RyArgumentBuilder *args, RyQHasSchedTime *item);
  /// Appends the item line and returns it (owned by lines).
  RyArgumentBuilder *appendItemLine(std::list<RyArgumentBuilder *> *lines, RyQTaskData *task,
                                    RyQHasSchedTime *item);
};

#endif // RYQSCHEDINFOSCHEDITEM_H
