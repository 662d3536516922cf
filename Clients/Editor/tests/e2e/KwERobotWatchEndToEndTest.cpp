// Watching a robot as a person does: the editor opens a building's map and
// connects to our own robot server on 127.0.0.1, whose robot drives along
// waypoints across the map; the robot shows on the map and moves, the
// person zooms onto it with the wheel, and the server sees the editor ask
// for the robot's figures.  The view stays the person's: the whole map in
// it as the robot shows, then panned by a right-button drag, the arrow keys
// and the four pan buttons.  A screenshot of the moving robot is kept.

#include <QFileInfo>
#include <QLineF>
#include <functional>
#include <cstdlib>
#include <vector>

#include "KwEEndToEnd.h"
#include "RyQTestRobotServer.h"

namespace {
// The map window's view mode while its view follows a robot.
const int TRACKING_ROBOT_MODE = 2;
} // namespace

TEST_F(KwEEndToEndTest, AConnectedRobotMovesOnTheMap)
{
  const QString map = copyMap("intel-lab.map");
  ASSERT_FALSE(map.isEmpty());
  // Across the middle of the building, a step per answer of "update".
  std::vector<RyQTestRobotServer::Waypoint> route;
  for (int i = 0; i < 600; ++i)
    route.push_back({12000 + 20 * i, 20000 + 5 * i});
  RyQTestRobotServer robot(route);
  ASSERT_TRUE(robot.start());
  qputenv("KW_EDITOR_WATCH_ROBOT", QByteArray("127.0.0.1:") + QByteArray::number(robot.port()));
  const bool started = startEditor({map});
  qunsetenv("KW_EDITOR_WATCH_ROBOT");
  ASSERT_TRUE(started);
  KwEEditorState shown;
  ASSERT_TRUE(waitForMap(map, &shown));

  KwEEditorState first;
  ASSERT_TRUE(waitForState([](const KwEEditorState &s) { return s.hasRobot; }, &first))
      << "the robot never showed on the map";
  // The view is not taken over by the robot: not zoomed onto it, out of
  // the robot tracking mode.
  EXPECT_FALSE(first.isModeActive(TRACKING_ROBOT_MODE));
  EXPECT_LT(first.zoom, shown.zoom * 1.2) << "the view zoomed onto the robot";
  ASSERT_TRUE(activateEditor());
  // Zoom onto the robot as a person does, with the wheel over it.
  ASSERT_TRUE(wheelAtMap(first.robot, 2));

  KwEEditorState later;
  ASSERT_TRUE(waitForState(
      [&first](const KwEEditorState &s) {
        return s.hasRobot && s.robot.x() > first.robot.x() + 400;
      },
      &later))
      << "the robot did not move on the map";
  EXPECT_GT(later.zoom, first.zoom) << "the wheel did not zoom in";
  // It follows the server's robot, along the route's line.
  EXPECT_NEAR(later.robot.y(), 20000 + (later.robot.x() - 12000) / 4, 50);
  EXPECT_GT(robot.updates(), 5) << "the server was not asked for the robot's figures";

  // The person pans: each way moves the map on the screen.
  const auto pans = [this](const char *how, const std::function<bool()> &act) {
    const KwEEditorState before = state();
    const QPointF middle = before.toMap(QPointF(before.view.center()));
    if (!act())
      return ::testing::AssertionFailure() << how << ": the input failed";
    KwEEditorState after;
    if (!waitForState(
            [&](const KwEEditorState &s) {
              return QLineF(before.toScreen(middle), s.toScreen(middle)).length() > 5;
            },
            &after))
      return ::testing::AssertionFailure() << how << " did not pan the view";
    if (after.isModeActive(TRACKING_ROBOT_MODE))
      return ::testing::AssertionFailure() << how << ": the view follows the robot";
    return ::testing::AssertionSuccess();
  };
  const QPoint middle = later.view.center();
  EXPECT_TRUE(pans("a right-button drag",
                   [&] { return input().drag(middle, middle + QPoint(150, 60), 3); }));
  // The drag's press gave the view the keyboard.
  EXPECT_TRUE(pans("Left", [this] { return keys({"Left", "Left", "Left"}); }));
  EXPECT_TRUE(pans("Up", [this] { return keys({"Up", "Up", "Up"}); }));
  for (const char *button : {"Pan Up", "Pan Down", "Pan Left", "Pan Right"})
    EXPECT_TRUE(pans(button, [&] { return pressButton(button); }));

  const QString shot = screenshot("robot-moving");
  EXPECT_TRUE(!shot.isEmpty() && QFileInfo(shot).size() > 0) << "no screenshot was kept";
  ASSERT_TRUE(quitEditor());
  robot.stop();
}
