// Planning a day as a person does, with real X input: the Schedule Builder
// opened from the Routes menu, a route chosen in its source list and added
// to today's schedule with the arrow, its start set in the item dialog,
// and the item found in the saved map file's schedule section; a block's
// item dialog opened again and again, closed each way.

#include <QDate>
#include <string>

#include "KwEEndToEnd.h"

namespace
{
const char *const APP = "Varevez3";

/// Schedules among the map's features (the builder is offered only then),
/// the robot's tasks (without them the builder first asks for a download)
/// and two routes to plan with.
const char *const ROUTES =
  "MetaInfo: Feature \"Name=Schedules\"\n"
  "TaskInfo: GoalTaskDesc \"Name=goto\" \"Desc=Go to a goal\"\n"
  "TaskInfo: ArgDesc \"Name=Goal\" \"Parent=goto\" \"Type=string\" \"Priority=Important\" "
  "\"Desc=The goal\"\n"
  "RouteInfo: Route \"Patrol\"\n"
  "RouteInfo: GoalTask \"goto\" \"G1\"\n"
  "RouteInfo: Route \"Rounds\"\n"
  "RouteInfo: GoalTask \"goto\" \"G2\"\n";

/// The daily schedule's name of a date's weekday.
QString dayName(const QDate &date)
{
  static const char *const NAMES[] = {"_Monday", "_Tuesday", "_Wednesday", "_Thursday",
                                      "_Friday", "_Saturday", "_Sunday"};
  return QString::fromLatin1(NAMES[date.dayOfWeek() - 1]);
}
} // namespace

TEST_F(KwEEndToEndTest, ARouteAddedToTodayIsSavedInTheScheduleSection)
{
  const QString map = copyMap("intel-lab.map", ROUTES);
  ASSERT_FALSE(map.isEmpty());
  // The Daily page opens on today's weekday; a run across midnight may
  // see either day.
  const QDate dayBefore = QDate::currentDate();
  KwEEditorState before;
  ASSERT_TRUE(startEditorMaximizedOn(map, &before));

  // Routes > Schedule Builder: the pane takes room beside the map, which
  // stays in sight.
  ASSERT_TRUE(keys({"alt+r", "s"}));
  ASSERT_TRUE(waitForState([&before](const KwEEditorState &s) {
    return s.hasView && s.view.width() < before.view.width() - 50 &&
           s.view.width() > before.view.width() / 3;
  })) << "the Schedule Builder did not open beside the map";

  // The first route of the Routes list (Tab reaches the list and stays in
  // it), then a click on the arrow in the narrow column right of the list,
  // level with the middle of the list and its tabs.
  KwEEditorState list;
  ASSERT_TRUE(tabTo("KwETaskListView"));
  // The first row becomes current with the focus; moving down and up again
  // selects it.
  ASSERT_TRUE(keys({"Home", "Down", "Up"}));
  ASSERT_TRUE(waitForState([](const KwEEditorState &s) { return s.focusClass == "KwETaskListView"; },
                           &list));
  const QPoint arrow(list.focusRect.right() + 10, list.focusRect.center().y() - 11);
  ASSERT_TRUE(input().moveTo(arrow + QPoint(0, 6)));
  ASSERT_TRUE(input().click(arrow));

  // The item dialog: the start time has the focus at 12:00 AM; nine steps
  // up on the hour make it 9:00 AM, Return confirms.
  KwEEditorState dialog;
  ASSERT_TRUE(waitForModal(QString(), &dialog)) << "the item dialog did not open";
  ASSERT_TRUE(waitForState([](const KwEEditorState &s) { return s.focusClass == "QTimeEdit"; }))
    << state().focusClass.toStdString();
  for (int i = 0; i < 9; ++i)
    ASSERT_TRUE(keys({"Up"}));
  ASSERT_TRUE(keys({"Return"}));
  ASSERT_TRUE(waitForState([](const KwEEditorState &s) {
    return s.modal.isEmpty() && s.title.endsWith('*');
  })) << "the route was not added";

  // The closed dialog leaves the keyboard with no window: back to the main one.
  ASSERT_TRUE(activateEditor());
  ASSERT_TRUE(saveFile());
  const QDate dayAfter = QDate::currentDate();
  ASSERT_TRUE(quitEditor()) << editor().log().right(2000).toStdString();

  const QStringList schedLines = fileLines(map, "SchedInfo:");
  int dayAt = schedLines.indexOf(QStringLiteral("SchedInfo: Current \"%1\"").arg(dayName(dayBefore)));
  if (dayAt < 0)
    dayAt = schedLines.indexOf(QStringLiteral("SchedInfo: Current \"%1\"").arg(dayName(dayAfter)));
  ASSERT_GE(dayAt, 0) << schedLines.join("\n").toStdString();
  ASSERT_GT(schedLines.size(), dayAt + 1) << schedLines.join("\n").toStdString();
  EXPECT_TRUE(schedLines[dayAt + 1].startsWith("SchedInfo: Route \"Patrol\" 09:00 "))
    << schedLines.join("\n").toStdString();
  // Nothing else was scheduled.
  EXPECT_EQ(schedLines.filter("SchedInfo: Route ").size(), 1)
    << schedLines.join("\n").toStdString();
}

// The item dialog is kept for the next block: whatever closed it (OK,
// Cancel, Escape, its window's close), a double-click on the block opens
// it again with the keyboard on the start time, so that an hour typed at
// once and Return move the block.  The saved file holds the last hour.
TEST_F(KwEEndToEndTest, TheItemDialogOpensOnTheStartTimeWhateverClosedItBefore)
{
  QByteArray days;
  for (int day = 1; day <= 7; ++day)
    days += "SchedInfo: Current \"" + dayName(QDate(2024, 1, day)).toLatin1() +
            "\"\nSchedInfo: Route \"Patrol\" 08:00 60\n";
  const QString map = copyMap("intel-lab.map", QByteArray(ROUTES) + days);
  ASSERT_FALSE(map.isEmpty());
  ASSERT_TRUE(startEditorMaximizedOn(map));
  ASSERT_TRUE(keys({"alt+r", "s"}));
  KwEEditorState now;
  ASSERT_TRUE(waitForState([](const KwEEditorState &s) { return s.rows("schedule").size() == 1; },
                           &now))
    << "the day's block is not shown";

  // Hours that keep the block in sight in the calendar.
  const std::pair<const char *, int> ways[] = {
    {"OK", 9}, {"Cancel", 10}, {"Escape", 11}, {"the window's close", 7}};
  for (const auto &[way, hour] : ways)
  {
    SCOPED_TRACE(std::string("after ") + way);
    for (int run = 0; run < 2; ++run)
    {
      now = state();
      ASSERT_EQ(now.rows("schedule").size(), 1);
      ASSERT_TRUE(input().click(now.rows("schedule").first().rect.center(), 1, 2));
      ASSERT_TRUE(waitForModal(APP, &now)) << "the item dialog did not open";
      EXPECT_TRUE(waitForState([](const KwEEditorState &s) { return s.focusClass == "QTimeEdit"; },
                               &now))
        << "run " << run << ": the keyboard is on " << now.focusClass.toStdString();
      if (run == 1)
        break;
      const std::string closing = way;
      if (closing == "Escape")
        ASSERT_TRUE(keys({"Escape"}));
      else if (closing == "the window's close")
        ASSERT_TRUE(closeModalByWindow(APP));
      else
        ASSERT_TRUE(input().click(now.dialogButton("&" + QString(way))->rect.center()));
      ASSERT_TRUE(waitForState([](const KwEEditorState &s) { return s.modal.isEmpty(); }));
    }
    ASSERT_TRUE(input().type(QString::number(hour)) && keys({"Return"}));
    ASSERT_TRUE(waitForState([](const KwEEditorState &s) { return s.modal.isEmpty(); }));
  }
  ASSERT_TRUE(activateEditor());
  ASSERT_TRUE(saveFile());
  ASSERT_TRUE(quitEditor()) << editor().log().right(2000).toStdString();

  // Every day was given 08:00; the shown one has the last hour typed.
  const QStringList routes = fileLines(map, "SchedInfo: Route ");
  EXPECT_EQ(routes.filter("\"Patrol\" 07:00 ").size(), 1)
    << routes.join("\n").toStdString();
  EXPECT_EQ(routes.filter("\"Patrol\" 08:00 ").size(), 6) << routes.join("\n").toStdString();
}
