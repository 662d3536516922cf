#ifndef RYQSCHEDINFOSCHEDULE_H
#define RYQSCHEDINFOSCHEDULE_H

#include <QDate>

#include "RyQRouteInfoList.h"

/// "Saved" (list 6), "Holiday" (list 7, with its date) and "Current" (list
/// 8, the day schedules): opens a schedule of the "SchedInfo:" section; the
/// item lines below it fill it.
class RyQSchedInfoSchedule : public RyQRouteInfoList
{
public:
  RyQSchedInfoSchedule(int listIndex, RyQMapData *mapData, const char *keyword,
                       const char *infoName);
  ~RyQSchedInfoSchedule() override;

  /// A "Current" line of an existing day schedule appends to it; any
  /// other schedule is new, and a name already used in the list fails.
  RyQTaskListData *createTaskList(const QString &listName, RyArgumentBuilder *args) override;
  /// The schedule line; a holiday's date follows its name.
  int addArgBuilder(std::list<RyArgumentBuilder *> *lines, RyQTaskListData *taskList,
                    RyQTaskData *task, RyConfigArg *param) override;

  /// Reads an ISO date (yyyy-mm-dd) by position; null when a part is
  /// missing, zero or impossible.
  static QDate parseDate(const QString &text);

private:
  int myListIndex;
};

#endif // RYQSCHEDINFOSCHEDULE_H
