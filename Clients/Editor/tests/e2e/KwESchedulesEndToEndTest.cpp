// Planning a day as a person does, with real X input: the Schedule Builder
// opened from the Routes menu, a route chosen in its source list and added
// to today's schedule with the arrow, its start set in the item dialog,
// and the item found in the saved map file's schedule section.

#include <QDate>

#include "KwEEndToEnd.h"

namespace
{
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
  editor().setSetting("MainWindow/LookAndFeel/isEditMaximized", true);
  // The Daily page opens on today's weekday; a run across midnight may
  // see either day.
  const QDate dayBefore = QDate::currentDate();
  ASSERT_TRUE(startEditor({map}));
  KwEEditorState before;
  ASSERT_TRUE(waitForMap(map, &before));
  ASSERT_TRUE(activateEditor());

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
