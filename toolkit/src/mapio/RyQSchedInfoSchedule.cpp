/*
 * Reads and writes the header line of a schedule in one of the map's schedule lists, picked by the
 * index given at construction. On reading, createTaskList finds or makes the named schedule and
 * returns its first task list, so that later item lines have somewhere to go. On writing,
 * addArgBuilder leaves the line to the base class and adds the date when the list is the holiday
 * list.
 */
#include "RyQSchedInfoSchedule.h"

#include "RyArgumentBuilder.h"
#include "RyQGlobal.h"
#include "RyQMapData.h"
#include "RyQScheduleData.h"
#include "RyQTaskListData.h"

RyQSchedInfoSchedule::RyQSchedInfoSchedule(int listIndex, RyQMapData *mapData,
                                           const char *keyword, const char *infoName)
    : RyQRouteInfoList(mapData, keyword, infoName), myListIndex(listIndex)
{
}

RyQSchedInfoSchedule::~RyQSchedInfoSchedule() = default;

// Reads fixed columns: year at 0, month at 5, day at 8. The separators are not checked and text
// past the tenth character is ignored. "2024-03-09" gives 9 March 2024, while "2024-02-30" gives a
// null date.
QDate RyQSchedInfoSchedule::parseDate(const QString &text)
{
  if (text.length() < 10)
    return QDate();
  bool yearOk = false;
  bool monthOk = false;
  bool dayOk = false;
  const int year = text.mid(0, 4).toInt(&yearOk);
  const int month = text.mid(5, 2).toInt(&monthOk);
  const int day = text.mid(8, 2).toInt(&dayOk);
  if (!yearOk || !monthOk || !dayOk || (year == 0) || (month == 0) || (day == 0))
    return QDate();
  const QDate date(year, month, day);
  return date.isValid() ? date : QDate();
}

RyQTaskListData *RyQSchedInfoSchedule::createTaskList(const QString &listName,
                                                      RyArgumentBuilder *args)
{
  if (!RYQ_ASSERT((args != NULL) && (mapData() != NULL)))
    return nullptr;
  QDate date;
  if (myListIndex == RyQMapData::HOLIDAY_SCHEDULE_LIST)
  {
    date = parseDate(unquotedArg(args, 2));
    setUsedWords(args, 3);
  }
  RyQTaskListData *schedList = mapData()->taskList(myListIndex);
  if (!RYQ_ASSERT(schedList != NULL))
    return nullptr;
  // A current schedule that already exists is reused by name. For the other lists append decides
  // whether a repeated name is accepted.
  if (myListIndex == RyQMapData::CURRENT_SCHEDULE_LIST)
  {
    RyQScheduleData *current = qobject_cast<RyQScheduleData *>(schedList->findTask(listName));
    if (current != nullptr)
      return current->taskList(0);
  }
  RyQScheduleData *schedule =
      new RyQScheduleData(listName, QString(""), myListIndex == RyQMapData::HOLIDAY_SCHEDULE_LIST,
                          mapData());
  schedule->setDate(date, false);
  // A refused schedule still belongs to this method, so it is deleted here.
  if (!schedList->append(schedule, false))
  {
    delete schedule;
    return nullptr;
  }
  return schedule->taskList(0);
}

int RyQSchedInfoSchedule::addArgBuilder(std::list<RyArgumentBuilder *> *lines,
                                        RyQTaskListData *taskList, RyQTaskData *task,
                                        RyConfigArg *param)
{
  const int result = RyQRouteInfoList::addArgBuilder(lines, taskList, task, param);
  if ((result != ADDED) || (myListIndex != RyQMapData::HOLIDAY_SCHEDULE_LIST) ||
      (lines == nullptr) || lines->empty() || (mapData() == nullptr))
    return result;
  // The section writer passes a clone of the task list, so the dated schedule is looked up in the
  // map by the list's name.
  RyQTaskListData *holidays = mapData()->taskList(RyQMapData::HOLIDAY_SCHEDULE_LIST);
  RyQScheduleData *schedule =
      (holidays != nullptr) ? qobject_cast<RyQScheduleData *>(holidays->findTask(taskList->taskListName()))
                            : nullptr;
  if (schedule != nullptr)
    addText(lines->back(), schedule->date().toString(Qt::ISODate));
  return result;
}
