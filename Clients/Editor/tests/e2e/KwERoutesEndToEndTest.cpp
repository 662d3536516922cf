// Building a route as a person does, with real X input: the Route Builder
// opened from the Routes menu, a new route named in place, goals picked on
// the map, and the route found in the saved map file.


#include "KwEEndToEnd.h"
#include "KwEMapViewModeManager.h"

namespace
{
/// The robot's tasks, as a map downloaded them: without them the Route
/// Builder first asks for a download.
const char *const ROBOT_TASKS =
  "TaskInfo: GoalTaskDesc \"Name=goto\" \"Desc=Go to a goal\"\n"
  "TaskInfo: ArgDesc \"Name=Goal\" \"Parent=goto\" \"Type=string\" \"Priority=Important\" "
  "\"Desc=The goal\"\n"
  "TaskInfo: TaskDesc \"Name=Wait\" \"Desc=Wait a while\"\n"
  "TaskInfo: ArgDesc \"Name=Seconds\" \"Parent=Wait\" \"Type=int\" \"Priority=Important\" "
  "\"Desc=How long\" \"Value=10\" \"Min=0\" \"Max=3600\"\n";
} // namespace

TEST_F(KwEEndToEndTest, RouteOfPickedGoalsIsSavedInTheMapFile)
{
  const QString map = copyMap("intel-lab.map", ROBOT_TASKS);
  ASSERT_FALSE(map.isEmpty());
  KwEEditorState before;
  ASSERT_TRUE(startEditorMaximizedOn(map, &before));

  // Routes > Route Builder: the pane takes room beside the map.
  ASSERT_TRUE(keys({"alt+r"}));
  ASSERT_TRUE(keys({"r"}));
  KwEEditorState shown;
  ASSERT_TRUE(waitForState(
    [&before](const KwEEditorState &s) { return s.hasView && s.view.width() < before.view.width() - 50; },
    &shown))
    << "the Route Builder did not open";

  // New route, named in place.
  ASSERT_TRUE(keys({"alt+n"}));
  ASSERT_TRUE(keys({"ctrl+a"}));
  ASSERT_TRUE(input().type("Night"));
  ASSERT_TRUE(keys({"Return"}));
  ASSERT_TRUE(waitForState([](const KwEEditorState &s) { return s.title.endsWith('*'); }))
    << "the new route did not change the map";

  // Pick two goals on the map for the route.
  ASSERT_TRUE(keys({"alt+p"}));
  // Clicks before the pick mode is on would land in the mode before it.
  ASSERT_TRUE(waitForState(
      [](const KwEEditorState &s) {
        return s.hasView && s.modes.contains(KwEMapViewModeManager::GOAL_PICK_MODE);
      },
      &shown))
      << "goal picking did not start";
  // As a person does: the pointer comes to rest over the goal, then clicks.
  for (const QPointF &goal : {QPointF(24775, 25625), QPointF(13275, 6125)}) {
    const QPoint at = shown.toScreen(goal);
    ASSERT_TRUE(input().moveTo(at + QPoint(6, 6)));
    ASSERT_TRUE(input().moveTo(at));
    ASSERT_TRUE(input().click(at));
  }

  QStringList modeLines;
  for (const QString &line : editor().log().split('\n'))
    if (line.contains("setActive") || line.contains("ASSERT") || line.contains("Pick"))
      modeLines.append(line);
  ASSERT_TRUE(chooseFromFileMenu('s'));
  ASSERT_TRUE(waitForState([](const KwEEditorState &s) { return !s.title.endsWith('*'); }));
  ASSERT_TRUE(quitEditor()) << editor().log().right(2000).toStdString();

  const QStringList routeLines = fileLines(map, "RouteInfo:");
  // The route's line, then its steps in the order they were picked.
  const int routeAt = routeLines.indexOf("RouteInfo: Route \"Night\"");
  ASSERT_GE(routeAt, 0) << routeLines.join("\n").toStdString();
  const int firstAt = routeLines.indexOf("RouteInfo: GoalTask \"goto\" \"G1\"", routeAt);
  const int secondAt = routeLines.indexOf("RouteInfo: GoalTask \"goto\" \"G2\"", routeAt);
  EXPECT_EQ(firstAt, routeAt + 1) << routeLines.join("\n").toStdString() << "\n"
                                  << modeLines.join("\n").toStdString();
  EXPECT_GT(secondAt, firstAt) << routeLines.join("\n").toStdString();
}
