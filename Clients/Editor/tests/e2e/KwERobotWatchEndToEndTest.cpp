// Watching a robot as a person does: the editor opens a building's map and
// connects to our own robot server on 127.0.0.1, whose robot drives along
// waypoints across the map; the robot shows on the map and moves, the
// person zooms onto it with the wheel, and the server sees the editor ask
// for the robot's figures.  A screenshot of the moving robot is kept.

#include <QFileInfo>
#include <cstdlib>
#include <vector>

#include "KwEEndToEnd.h"
#include "RyQTestRobotServer.h"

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
  ASSERT_TRUE(waitForMap(map));

  KwEEditorState first;
  ASSERT_TRUE(waitForState([](const KwEEditorState &s) { return s.hasRobot; }, &first))
      << "the robot never showed on the map";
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

  const QString shot = screenshot("robot-moving");
  EXPECT_TRUE(!shot.isEmpty() && QFileInfo(shot).size() > 0) << "no screenshot was kept";
  ASSERT_TRUE(quitEditor());
  robot.stop();
}
