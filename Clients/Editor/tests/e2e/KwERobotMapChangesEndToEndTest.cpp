// A robot's map saved back as its changes, as a person works with it: our
// own file server program runs on 127.0.0.1 and takes the changes of the
// map in its folder (-changeMap).  The person opens the map from File >
// Open on Robot, moves a goal, saves (the first save of a map this editor
// has not saved before sends it whole), moves another goal and saves
// again: that save sends only the changes, and the server's file is then
// byte for byte the file the editor saved.

#include "KwEEndToEnd.h"
#include "KwEFileServerProgram.h"
#include "KwEMapEditSupport.h"
#include "RyMapObject.h"
#include "RyMapSimple.h"
#include "RyPose.h"

namespace
{
const int SELECT_MODE = 5;
} // namespace

TEST_F(KwEEndToEndTest, ARobotMapSavedBackTravelsAsItsChangesToTheServersFile)
{
  // The robot's folder and its users: "ann" may download, upload and
  // change maps.
  KwEFileServerProgram robot(dir());
  QString onRobot;
  if (!robot.startWithMap("small.map", kweSmallMapText(), &onRobot))
    FAIL() << "the file server program did not start: " << robot.log().toStdString();

  KwEEditorState now;
  ASSERT_TRUE(startEditorOnRobotFile(robot.name(), "small.map", &now));
  const QString copy = now.file;

  // Moves a goal by its body (off its handle), as a person drags it; the
  // map point it lands on.
  const auto moveGoal = [&](const QPointF &at) {
    KwEEditorState s;
    if (!activateEditor() ||
        !waitForState([](const KwEEditorState &st) { return st.isModeActive(SELECT_MODE); }, &s))
    {
      ADD_FAILURE() << "select mode is not on";
      return QPointF();
    }
    if (!s.view.contains(s.toScreen(at)) || !clickAtMap(at))
    {
      ADD_FAILURE() << "the goal is not on the screen";
      return QPointF();
    }
    const QPoint grab = s.toScreen(at) + QPoint(8, 0);
    const QPoint drop = grab + QPoint(60, 40);
    // The move is done once the window says its map is changed and no
    // drag is under way.
    if (!input().drag(grab, drop) ||
        !waitForState(
          [](const KwEEditorState &st) {
            return st.title.endsWith(QLatin1Char('*')) && st.openGroups == 0 &&
                   st.undoCount >= 1;
          },
          &s))
    {
      ADD_FAILURE() << "the drag moved nothing";
      return QPointF();
    }
    return at + (s.toMap(drop) - s.toMap(grab));
  };

  // The first save of this map sends it whole: it did not record its
  // changes before.
  const QPointF g1 = moveGoal(QPointF(2000, 2000));
  ASSERT_FALSE(g1.isNull());
  ASSERT_TRUE(saveFile());
  ASSERT_TRUE(kweWaitUntil([&] { return kweReadBytes(onRobot) == kweReadBytes(copy); }))
      << "the first save did not reach the robot";
  EXPECT_EQ(robot.appliedCount(), 0);

  // The second one sends only its changes; the server applies them to the
  // map it read again after the upload, and its file is the editor's save.
  const QPointF g3 = moveGoal(QPointF(2000, 4000));
  ASSERT_FALSE(g3.isNull());
  ASSERT_TRUE(saveFile());
  ASSERT_TRUE(robot.waitForChanges(1, onRobot, copy));
  EXPECT_TRUE(robot.log().contains("map small.map was replaced, reading it again"));

  // What the robot holds, read with the robot library: both goals where
  // they were dropped, everything else as it was.
  std::unique_ptr<RyMapSimple> saved = readMap(onRobot);
  ASSERT_NE(saved, nullptr);
  const double pixel = 1.0 / now.zoom + 2;
  for (const auto &goal : {std::make_pair(QString("G1"), g1), std::make_pair(QString("G3"), g3)})
  {
    RyMapObject *object = findObject(saved.get(), goal.first);
    ASSERT_NE(object, nullptr) << goal.first.toStdString();
    EXPECT_NEAR(object->getPose().getX(), goal.second.x(), pixel);
    EXPECT_NEAR(object->getPose().getY(), goal.second.y(), pixel);
  }
  EXPECT_NE(findObject(saved.get(), "G2"), nullptr);
  EXPECT_EQ(saved->getPoints()->size(), 121u);

  // A third edit, undone and redone before it is saved (a save starts the
  // window's undo history afresh): the change set carries it.
  const QPointF g2 = moveGoal(QPointF(4000, 2000));
  ASSERT_FALSE(g2.isNull());
  ASSERT_TRUE(activateEditor());
  ASSERT_TRUE(keys({"ctrl+z"}));
  ASSERT_TRUE(waitForState([](const KwEEditorState &s) { return s.isUndoAt(0, 1); }));
  ASSERT_TRUE(keys({"ctrl+shift+z"}));
  ASSERT_TRUE(waitForState([](const KwEEditorState &s) { return s.isUndoAt(1, 0); }));
  ASSERT_TRUE(saveFile());
  ASSERT_TRUE(robot.waitForChanges(2, onRobot, copy));
  saved = readMap(onRobot);
  ASSERT_NE(saved, nullptr);
  RyMapObject *movedG2 = findObject(saved.get(), "G2");
  ASSERT_NE(movedG2, nullptr);
  EXPECT_NEAR(movedG2->getPose().getX(), g2.x(), pixel);
  EXPECT_NEAR(movedG2->getPose().getY(), g2.y(), pixel);

  ASSERT_TRUE(activateEditor());
  EXPECT_TRUE(quitEditor()) << editor().log().right(2000).toStdString();
  robot.stop();
}
