// Working with a live robot beside its map, as a person does: our own robot
// server on 127.0.0.1 keeps the map in its folder, names it in its
// configuration and plays a robot that drives across it.  The person logs
// in from File > Open on Robot, opens the map, turns on Routes >
// Mini-Scoutview and sees the robot pane beside the map with the robot's
// status while the robot moves on the map; "Send to Goal" and a double
// click on a goal send the robot there, which the server must receive.  A
// screenshot of the pane is kept.  Routes > Mini-Scoutview again closes the
// pane.

#include <QFileInfo>
#include <QThread>
#include <vector>

#include "KwEEndToEnd.h"
#include "KwEMapEditSupport.h"
#include "KwERobotWithMap.h"

namespace
{
const int GO_TO_GOAL_MODE = 11;
} // namespace

TEST_F(KwEEndToEndTest, TheRobotPaneShowsTheMovingRobotAndSendsItToAGoal)
{
  // Across the map, above the goals' row, a step of 5 mm per "update"
  // (about 50 mm a second at the editor's default interval).
  std::vector<RyQTestRobotServer::Waypoint> route;
  for (int i = 0; i < 800; ++i)
    route.push_back({3000 + 5 * i, 6000});
  KwERobotWithMap server(route);
  ASSERT_TRUE(server.start("small.map", kweSmallMapText()));
  kweSetRobotPaneRoom(editor(), dir());
  ASSERT_TRUE(startEditor());
  ASSERT_TRUE(activateEditor());

  // File > Open on Robot: log in as ann, pick the map.
  KwEEditorState now;
  ASSERT_TRUE(openOnRobot(server.name(), "small.map", &now));
  EXPECT_FALSE(now.hasRobotPane);

  // Routes > Mini-Scoutview.  The robot's configuration may still be on
  // its way: the editor then says it names no map, and the person closes
  // the message and tries again.
  ASSERT_TRUE(activateEditor());
  bool isShown = false;
  for (int i = 0; i < 5 && !isShown; ++i) {
    ASSERT_TRUE(keys({"alt+r", "m"}));
    isShown = waitForState([](const KwEEditorState &s) { return s.hasRobotPane; }, &now, 4000);
    if (!isShown && !state().modal.isEmpty()) {
      ASSERT_TRUE(keys({"Return"}));
      ASSERT_TRUE(waitForState([](const KwEEditorState &s) { return s.modal.isEmpty(); }));
      ASSERT_TRUE(activateEditor());
    }
  }
  ASSERT_TRUE(isShown) << "the robot pane did not open; " << now.modal.toStdString() << "\n"
                       << editor().log().right(3000).toStdString();

  // The pane shows the robot's status; the robot moves on the map beside
  // it.
  ASSERT_TRUE(waitForState(
      [](const KwEEditorState &s) {
        return s.robotStatus.startsWith("Going to Kitchen") && s.hasRobot;
      },
      &now))
      << "the pane shows no status: " << now.robotStatus.toStdString();
  const QPointF first = now.robot;
  EXPECT_NEAR(first.y(), 6000, 50);
  ASSERT_TRUE(waitForState(
      [&first](const KwEEditorState &s) { return s.hasRobot && s.robot.x() > first.x() + 200; },
      &now))
      << "the robot did not move on the map";
  EXPECT_NEAR(now.robot.y(), 6000, 50);
  EXPECT_TRUE(now.view.contains(now.toScreen(now.robot)));
  const QString shot = screenshot("robot-pane");
  EXPECT_TRUE(!shot.isEmpty() && QFileInfo(shot).size() > 0) << "no screenshot was kept";

  // "Send to Goal", then a double click on goal G2.
  ASSERT_TRUE(pressButton("Send to Goal"));
  ASSERT_TRUE(waitForState(
      [](const KwEEditorState &s) { return s.isModeActive(GO_TO_GOAL_MODE); }, &now))
      << "Send to Goal did not start goal picking";
  const QPoint g2 = now.toScreen(QPointF(4000, 2000));
  ASSERT_TRUE(now.view.contains(g2));
  ASSERT_TRUE(input().moveTo(g2));
  ASSERT_TRUE(input().click(g2, 1, 2));
  bool isSent = false;
  for (int i = 0; i < 100 && !isSent; ++i) {
    isSent = server.robot().countCommands("gotoGoal(G2)") > 0;
    if (!isSent)
      QThread::msleep(100);
  }
  std::string received;
  for (const std::string &command : server.robot().commands())
    received += command + " ";
  EXPECT_TRUE(isSent) << "the robot was not sent to G2; the server received: " << received;

  // Routes > Mini-Scoutview again closes the pane and leaves the robot
  // modes.
  ASSERT_TRUE(activateEditor());
  ASSERT_TRUE(keys({"alt+r", "m"}));
  EXPECT_TRUE(waitForState(
      [](const KwEEditorState &s) {
        return !s.hasRobotPane && !s.isModeActive(GO_TO_GOAL_MODE);
      },
      &now))
      << "the robot pane did not close";

  // The robot's tasks, brought into the map when it opened, are saved
  // back on the robot before the person quits; the upload's window has
  // closed, so the main window is clicked first.
  ASSERT_TRUE(activateEditor());
  ASSERT_TRUE(saveFile());
  ASSERT_TRUE(activateEditor());
  EXPECT_TRUE(quitEditor()) << editor().log().right(2000).toStdString();
}
