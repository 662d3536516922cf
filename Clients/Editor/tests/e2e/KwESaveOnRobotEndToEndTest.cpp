// Save on Robot under a new name, as a person does it: our own robot
// server runs on 127.0.0.1 with a map in its folder; the person opens it
// from File > Open on Robot, moves a goal, chooses File > Save on Robot,
// types a name without ".map" and presses Return.  The robot must then
// hold "<name>.map" (the chosen format's extension added, as a local Save
// As adds it), and File > Open on Robot must list it again after the
// window is closed.

#include <QFileInfo>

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

TEST_F(KwEEndToEndTest, AMapSavedOnARobotWithoutExtensionGetsItAndOpensAgain)
{
  KwETestFileServer robot;
  ASSERT_TRUE(robot.write("small.map", kweSmallMapText()));
  ASSERT_TRUE(robot.start());
  KwEEditorState now;
  ASSERT_TRUE(startEditorOnRobotFile(robot.name(), "small.map", &now));

  // Goal G1, at (2000, 2000), dragged by its body.
  ASSERT_TRUE(activateEditor());
  ASSERT_TRUE(waitForState([](const KwEEditorState &s) { return s.isModeActive(SELECT_MODE); },
                           &now));
  const QPointF g1Before(2000, 2000);
  ASSERT_TRUE(clickAtMap(g1Before));
  const QPoint grab = now.toScreen(g1Before) + QPoint(8, 0);
  const QPoint drop = grab + QPoint(60, 40);
  ASSERT_TRUE(input().drag(grab, drop));
  ASSERT_TRUE(waitForState([](const KwEEditorState &s) { return s.isUndoAt(1); }, &now))
      << "the drag moved nothing";
  const QPointF g1After = g1Before + (now.toMap(drop) - now.toMap(grab));
  const double pixel = 1.0 / now.zoom + 2;

  // File > Save on Robot > 1 (the robot logged in to): the name typed
  // over the proposed one, without an extension; "Map (*.map)" is the
  // type shown.
  ASSERT_TRUE(activateEditor());
  ASSERT_TRUE(keys({"alt+f", "b", "1"}));
  const QString saveCaption = "Varevez3 - Save File on Robot (" + robot.name() + ")";
  ASSERT_TRUE(waitForModal(saveCaption, &now)) << now.modal.toStdString();
  ASSERT_TRUE(tabTo("QLineEdit"));
  ASSERT_TRUE(replaceText("willow-copy"));
  ASSERT_TRUE(keys({"Return"}));
  const QString title = robot.name() + ":willow-copy.map";
  ASSERT_TRUE(waitForState(
      [&title](const KwEEditorState &s) {
        return s.modal.isEmpty() && s.title.startsWith(title) && !s.title.endsWith('*');
      },
      &now))
      << "the window is now " << now.title.toStdString() << " (dialog: "
      << now.modal.toStdString() << ")";

  // The robot holds the map under the name with its extension, with the
  // move; the map it came from is as it was.
  EXPECT_FALSE(QFileInfo::exists(robot.path("willow-copy"))) << "stored without its extension";
  std::unique_ptr<RyMapSimple> saved = readMap(robot.path("willow-copy.map"));
  ASSERT_NE(saved, nullptr);
  RyMapObject *goal = findObject(saved.get(), "G1");
  ASSERT_NE(goal, nullptr);
  EXPECT_NEAR(goal->getPose().getX(), g1After.x(), pixel);
  EXPECT_NEAR(goal->getPose().getY(), g1After.y(), pixel);
  EXPECT_EQ(saved->getPoints()->size(), 121u);
  EXPECT_EQ(robot.read("small.map"), kweSmallMapText());

  // The person closes the window and opens the new map from the robot:
  // the open dialog (maps only) lists it, and typing its name picks it.
  ASSERT_TRUE(activateEditor());
  ASSERT_TRUE(chooseFromFileMenu('c'));
  ASSERT_TRUE(waitForState([](const KwEEditorState &s) { return s.windows == 0; }, &now))
      << "the window did not close: " << now.modal.toStdString();
  ASSERT_TRUE(activateEditor());
  ASSERT_TRUE(keys({"alt+f", "r", "1"}));
  const QString openCaption = "Varevez3 - Open File on Robot (" + robot.name() + ")";
  ASSERT_TRUE(waitForModal(openCaption, &now)) << now.modal.toStdString();
  ASSERT_TRUE(tabTo("QTableWidget"));
  bool isClosed = false;
  for (int i = 0; i < 5 && !isClosed; ++i)
  {
    ASSERT_TRUE(input().type("willow-copy.map"));
    ASSERT_TRUE(keys({"Return"}));
    isClosed = waitForState(
        [&openCaption](const KwEEditorState &s) { return s.modal != openCaption; }, nullptr,
        3000);
  }
  ASSERT_TRUE(isClosed) << "the open dialog does not list willow-copy.map";
  ASSERT_TRUE(waitForState(
      [&title](const KwEEditorState &s) {
        return s.isReady && s.hasView && s.title.startsWith(title);
      },
      &now))
      << now.title.toStdString();
  EXPECT_TRUE(now.isUndoAt(0));

  ASSERT_TRUE(activateEditor());
  EXPECT_TRUE(quitEditor()) << editor().log().right(2000).toStdString();
  robot.stop();
}
