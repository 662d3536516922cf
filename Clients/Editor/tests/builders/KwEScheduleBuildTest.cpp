// A week planned in the schedule views as a person does it: routes dropped
// on two days, one placed through the item dialog, one moved by dragging
// its block, two routes grouped; every step undone and redone; the map
// saved, read back and saved again with the same schedule sections.

#include <QMouseEvent>
#include <QSpinBox>
#include <QTimeEdit>

#include "KwECmdTaskListAppend.h"
#include "KwEFileFormats.h"
#include "KwESchedInfoEditDialog.h"
#include "KwEScheduleTestSupport.h"
#include "RyQCalendarDayGroupItem.h"
#include "RyQCalendarDayItem.h"
#include "RyQDayOfWeekBox.h"
#include "RyQHasSchedTime.h"
#include "RyQListBox.h"
#include "RyQSchedGroupData.h"

namespace {

/// Every schedule of the map with its items, one line each; lines and
/// items sorted, as the map file writes them in name and time order.
QStringList describeSchedules(RyQMapData *data)
{
  QStringList lines;
  for (int index : {RyQMapData::SAVED_SCHEDULE_LIST, RyQMapData::HOLIDAY_SCHEDULE_LIST,
                    RyQMapData::CURRENT_SCHEDULE_LIST})
  {
    RyQTaskListData *schedules = data->taskList(index);
    for (int i = 0; i < schedules->count(); ++i)
    {
      auto *schedule = qobject_cast<RyQScheduleData *>(schedules->task(i));
      QStringList entries;
      RyQTaskListData *items = schedule->taskList(0);
      for (int j = 0; j < items->count(); ++j)
      {
        auto *item = dynamic_cast<RyQHasSchedTime *>(items->task(j));
        QString entry = QString("[%1 %2 %3").arg(item->time().time().toString("hh:mm"),
                                                 items->task(j)->displayName(),
                                                 QString::number(item->duration()));
        if (auto *group = qobject_cast<RyQSchedGroupData *>(items->task(j)))
          for (int k = 0; k < group->taskList(0)->count(); ++k)
            entry += " " + group->taskList(0)->task(k)->displayName();
        entries.append(entry + "]");
      }
      entries.sort();
      lines.append(schedule->taskName() + " " + schedule->date().toString(Qt::ISODate) + ": " +
                   entries.join(" "));
    }
  }
  lines.sort();
  return lines;
}

QByteArray schedLines(const QString &path)
{
  QByteArray lines;
  for (const QByteArray &line : kweReadFile(path).split('\n'))
    if (line.startsWith("SchedInfo:"))
      lines += line + '\n';
  return lines;
}

void mouseOn(QWidget *widget, QEvent::Type type, const QPoint &pos, Qt::MouseButtons buttons)
{
  QMouseEvent event(type, QPointF(pos), widget->mapToGlobal(QPointF(pos)), Qt::LeftButton,
                    buttons, Qt::NoModifier);
  QCoreApplication::sendEvent(widget, &event);
}

} // namespace

TEST_F(KwEScheduleTest, AWeekMadeInTheViewsSurvivesUndoRedoSaveAndReload)
{
  // The item dialog is answered as a person would: OK, or a start and
  // duration typed first when the test asks for them.
  QTime typedStart;
  int typedMinutes = 0;
  answerDialogs([&](QDialog *dialog) {
    if (auto *edit = qobject_cast<KwESchedInfoEditDialog *>(dialog))
    {
      if (typedStart.isValid())
        edit->startTimeEdit()->setTime(typedStart);
      if (typedMinutes > 0)
        edit->durationSpinBox()->setValue(typedMinutes);
    }
    dialog->accept();
    return dialog->result();
  });
  KwEScheduleView *daily = views[RyQMapData::CURRENT_SCHEDULE_LIST];
  KwECalendarDayView *calendar = daily->calendarDayView();
  const QStringList before = describeSchedules(data);
  int steps = 0;

  // Monday: two routes dropped at 10:00 follow each other.
  daily->dayOfWeekBox()->setDay(RyQ::MONDAY);
  RyQScheduleData *monday = schedule(RyQMapData::CURRENT_SCHEDULE_LIST, "_Monday");
  ASSERT_EQ(calendar->scheduleData(), monday);
  dropRoutes(calendar, {"Patrol", "Quick"}, QTime(10, 0));
  steps += 2;
  RyQTaskListData *mondayItems = monday->taskList(0);
  ASSERT_EQ(mondayItems->count(), 2);
  auto *patrol = dynamic_cast<RyQHasSchedTime *>(mondayItems->task(0));
  auto *quick = dynamic_cast<RyQHasSchedTime *>(mondayItems->task(1));
  EXPECT_EQ(patrol->time().time().toString(), "10:00:00");
  EXPECT_EQ(patrol->duration(), 60);
  EXPECT_EQ(quick->time().time().toString(), "11:00:00");

  // Quick's block dragged down an hour (64 pixels), in one undo step.
  RyQCalendarDayItem *block = calendar->calendarDay()->findItem(quick);
  ASSERT_NE(block, nullptr);
  const QPoint grab(10, 3);
  mouseOn(block, QEvent::MouseButtonPress, grab, Qt::LeftButton);
  mouseOn(block, QEvent::MouseMove, grab + QPoint(0, 64), Qt::LeftButton);
  mouseOn(block, QEvent::MouseButtonRelease, grab + QPoint(0, 64), Qt::NoButton);
  settle();
  ++steps;
  EXPECT_EQ(quick->time().time().toString(), "12:00:00");
  EXPECT_EQ(stack->undoDescription(), "Change scheduled time of Quick");

  // Tuesday: a route dropped at 14:00 and set to 15:30 for 45 minutes in
  // the item dialog while it is added.
  daily->dayOfWeekBox()->setDay(RyQ::TUESDAY);
  RyQScheduleData *tuesday = schedule(RyQMapData::CURRENT_SCHEDULE_LIST, "_Tuesday");
  ASSERT_EQ(calendar->scheduleData(), tuesday);
  typedStart = QTime(15, 30);
  typedMinutes = 45;
  dropRoutes(calendar, {"Patrol"}, QTime(14, 0));
  ++steps;
  typedStart = QTime();
  typedMinutes = 0;
  ASSERT_EQ(tuesday->taskList(0)->count(), 1);
  auto *late = dynamic_cast<RyQHasSchedTime *>(tuesday->taskList(0)->task(0));
  EXPECT_EQ(late->time().time().toString(), "15:30:00");
  EXPECT_EQ(late->duration(), 45);

  // Tuesday morning: a route list (a group) with two routes dropped into it.
  auto *group = new RyQSchedGroupData(QDateTime(QDate(), QTime(9, 0)), data);
  group->setOrdered(true);
  group->setDuration(60);
  stack->push(new KwECmdTaskListAppend(group, tuesday->taskList(0), data));
  ++steps;
  dropRoutes(calendar, {"Quick", "Patrol"}, QTime(9, 30));
  steps += 2;
  ASSERT_EQ(group->taskList(0)->count(), 2);
  EXPECT_EQ(group->taskList(0)->task(0)->displayName(), "Quick");
  EXPECT_EQ(group->taskList(0)->task(1)->displayName(), "Patrol");
  auto *groupBlock =
      qobject_cast<RyQCalendarDayGroupItem *>(calendar->calendarDay()->findItem(group));
  ASSERT_NE(groupBlock, nullptr);
  EXPECT_EQ(groupBlock->listBox()->count(), 2);

  // Each dropped item is a step of its own.
  const QStringList made = describeSchedules(data);
  int undone = 0;
  while (stack->canUndo())
  {
    stack->undo();
    ++undone;
  }
  settle();
  EXPECT_EQ(undone, steps);
  EXPECT_EQ(describeSchedules(data), before);
  for (int i = 0; i < undone; ++i)
    stack->redo();
  settle();
  EXPECT_EQ(describeSchedules(data), made);

  // Saved, read back in a second window, and saved again: the same week
  // and the same schedule sections.
  const QString first = myDir.filePath("first.map");
  ASSERT_TRUE(window->saveAsAndWait(first, "", "",
                                    KwEFileFormats::getIt()->addFilter(KwEFileFormats::MAP, "")));
  const QByteArray written = schedLines(first);
  EXPECT_TRUE(written.contains("SchedInfo: Current \"_Monday\"\n"
                               "SchedInfo: Route \"Patrol\" 10:00 60\n"
                               "SchedInfo: Route \"Quick\" 12:00 60\n"))
      << written.toStdString();
  // Items that overlap and an item that runs past midnight are kept whole.
  EXPECT_TRUE(written.contains("SchedInfo: Route \"Quick\" 23:30 60\n")) << written.toStdString();
  EXPECT_TRUE(written.contains("SchedInfo: Route \"Patrol\" 08:30 60\n"
                               "SchedInfo: Route \"Quick\" 08:45 30\n"))
      << written.toStdString();
  const QString copy = myDir.filePath("reread.map");
  ASSERT_TRUE(QFile::copy(first, copy));
  myMain->addEditWindow(copy);
  auto *reread = qobject_cast<KwEEditMapWindow *>(myMain->activeEditWindow());
  ASSERT_NE(reread, nullptr);
  ASSERT_NE(reread, window);
  ASSERT_TRUE(kweWaitFor([reread] {
    return reread->mapData() != nullptr && reread->mapData()->isInitialized();
  }));
  EXPECT_EQ(describeSchedules(reread->mapData()), made);
  const QString second = myDir.filePath("second.map");
  ASSERT_TRUE(reread->saveAsAndWait(second, "", "",
                                    KwEFileFormats::getIt()->addFilter(KwEFileFormats::MAP, "")));
  EXPECT_EQ(schedLines(second), written);
}

TEST_F(KwEScheduleTest, TheDayBoxShowsTheStoredScheduleOfEachWeekday)
{
  KwEScheduleView *daily = views[RyQMapData::CURRENT_SCHEDULE_LIST];
  // The daily page opens on today.
  EXPECT_EQ(daily->dayOfWeekBox()->day(), QDate::currentDate().dayOfWeek());
  const char *const names[] = {"_Monday", "_Tuesday", "_Wednesday", "_Thursday",
                               "_Friday", "_Saturday", "_Sunday"};
  for (int day = RyQ::FIRST_DAY; day <= RyQ::LAST_DAY; ++day)
  {
    daily->dayOfWeekBox()->setDay(RyQ::DayOfWeek(day));
    auto *shown = qobject_cast<RyQScheduleData *>(daily->calendarDayView()->scheduleData());
    ASSERT_NE(shown, nullptr) << day;
    EXPECT_EQ(shown->taskName(), names[day - 1]);
    EXPECT_EQ(shown, schedule(RyQMapData::CURRENT_SCHEDULE_LIST, names[day - 1]));
  }
}

TEST_F(KwEScheduleTest, AnItemPastMidnightKeepsItsWholeLength)
{
  KwEScheduleView *saved = views[RyQMapData::SAVED_SCHEDULE_LIST];
  saved->handleScheduleActivated("Night");
  RyQCalendarDay *day = saved->calendarDayView()->calendarDay();
  ASSERT_EQ(day->items().count(), 1);
  RyQCalendarDayItem *block = day->items().first();
  EXPECT_EQ(block->y(), day->yForTime(QDateTime(QDate(), QTime(23, 30))));
  EXPECT_EQ(block->height(), 64);
  EXPECT_GT(block->y() + block->height(), day->height());
}
