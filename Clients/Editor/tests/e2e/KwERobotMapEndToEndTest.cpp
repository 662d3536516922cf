// A map on a robot, as a person works with it: our own robot server runs
// on 127.0.0.1 with a map in its folder; the person logs in from File >
// Open on Robot, picks the map, moves a goal with the mouse and saves with
// File > Save.  The map on the server's side must then hold the move, and
// File > Exit ends the program with the robot's connection open.

#include <QFile>

#include "KwEEndToEnd.h"
#include "KwEMapEditSupport.h"
#include "KwETestFileServer.h"
#include "RyMapObject.h"
#include "RyMapSimple.h"
#include "RyPose.h"

namespace
{
const int SELECT_MODE = 5;
} // namespace

TEST_F(KwEEndToEndTest, AMapOpenedOnARobotIsEditedAndSavedBackThere)
{
  KwETestFileServer robot;
  ASSERT_TRUE(robot.write("small.map", kweSmallMapText()));
  ASSERT_TRUE(robot.start());

  // File > Open on Robot: log in, pick the map; it opens in a window
  // named after robot and file, from a local copy.
  KwEEditorState now;
  ASSERT_TRUE(startEditorOnRobotFile(robot.name(), "small.map", &now));

  // Goal G1, at (2000, 2000): selected with a click, then dragged by its
  // body (off its handle).
  ASSERT_TRUE(activateEditor());
  ASSERT_TRUE(waitForState([](const KwEEditorState &s) { return s.isModeActive(SELECT_MODE); },
                           &now))
      << "select mode is not on";
  const QPointF g1Before(2000, 2000);
  ASSERT_TRUE(now.view.contains(now.toScreen(g1Before)));
  ASSERT_TRUE(clickAtMap(g1Before));
  const QPoint grab = now.toScreen(g1Before) + QPoint(8, 0);
  const QPoint drop = grab + QPoint(70, 45);
  ASSERT_TRUE(input().drag(grab, drop));
  ASSERT_TRUE(waitForState([](const KwEEditorState &s) { return s.isUndoAt(1); }, &now))
      << "the drag moved nothing";
  const QPointF g1After = g1Before + (now.toMap(drop) - now.toMap(grab));
  const double pixel = 1.0 / now.zoom + 2;
  EXPECT_TRUE(now.title.endsWith('*'));

  // File > Save uploads the copy to the robot.
  ASSERT_TRUE(saveFile());
  std::unique_ptr<RyMapSimple> saved = readMap(robot.path("small.map"));
  ASSERT_NE(saved, nullptr);
  RyMapObject *goal = findObject(saved.get(), "G1");
  ASSERT_NE(goal, nullptr);
  EXPECT_NEAR(goal->getPose().getX(), g1After.x(), pixel);
  EXPECT_NEAR(goal->getPose().getY(), g1After.y(), pixel);
  // Everything else is as it was.
  EXPECT_NE(findObject(saved.get(), "G2"), nullptr);
  EXPECT_EQ(saved->getPoints()->size(), 121u);

  // File > Exit with the robot's connection still open ends the program.
  // The upload's progress window has closed; under Xvfb no window manager
  // hands the keyboard back to the main window, so the person clicks it
  // first (else Alt+F reaches no window at all).
  ASSERT_TRUE(activateEditor());
  EXPECT_TRUE(quitEditor()) << editor().log().right(2000).toStdString();
  robot.stop();
}
