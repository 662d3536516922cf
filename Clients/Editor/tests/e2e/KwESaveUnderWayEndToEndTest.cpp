// An Undo pressed while File > Save waits for a robot, as a person meets
// it: our own file server program runs on 127.0.0.1 and takes the changes
// of its map.  The person opens the map from File > Open on Robot, adds a
// goal "UndoLost", and the robot stops answering (SIGSTOP) just before
// File > Save; the person presses Ctrl+Z while the save waits, then the
// robot goes on (SIGCONT).  Nothing may be undone while the save is under
// way: once it is over, the window is clean, shows the goal, and the
// robot's file and the local copy hold it.  The person then goes on with
// the same window: moves the goal, saves again, and the robot has the move.

#include "KwEEndToEnd.h"
#include "KwEFileServerProgram.h"
#include "KwEMapEditSupport.h"
#include "RyMapObject.h"
#include "RyMapSimple.h"
#include "RyPose.h"

namespace
{
const int SELECT_MODE = 5;
const int ADD_ITEM_MODE = 6;

/// The shown tool-bar button whose text begins with the word (the undo
/// button carries the step's description after "Undo").
const KwEEditorState::Button *buttonStarting(const KwEEditorState &state, const QString &word)
{
  for (const KwEEditorState::Button &button : state.buttons)
    if (button.text == word || button.text.startsWith(word + ' '))
      return &button;
  return nullptr;
}
} // namespace

TEST_F(KwEEndToEndTest, AnUndoPressedWhileASaveWaitsForTheRobotIsNotTaken)
{
  // The robot's map records its changes already, so File > Save sends
  // only the changes and waits for the robot's answer.
  QByteArray mapText = kweSmallMapText();
  mapText.replace("2D-Map\n", "2D-Map\nMetaInfo: Feature \"Name=ChangeProcessing\"\n");
  KwEFileServerProgram robot(dir());
  QString onRobot;
  if (!robot.startWithMap("small.map", mapText, &onRobot))
    FAIL() << "the file server program did not start: " << robot.log().toStdString();

  KwEEditorState now;
  ASSERT_TRUE(startEditorOnRobotFile(robot.name(), "small.map", &now));
  const QString copy = now.file;

  // Goal mode (Ctrl+G), a click on free floor, the goal named in its
  // dialog.
  const QPointF floor(3000, 3000);
  ASSERT_TRUE(now.view.contains(now.toScreen(floor)));
  ASSERT_TRUE(activateEditor());
  ASSERT_TRUE(keys({"ctrl+g"}));
  ASSERT_TRUE(waitForState(
    [](const KwEEditorState &s) { return s.isModeActive(ADD_ITEM_MODE) && s.addType == "Goal"; }));
  ASSERT_TRUE(clickAtMap(floor));
  ASSERT_TRUE(waitForModal("Edit Goal"));
  ASSERT_TRUE(replaceText("UndoLost"));
  ASSERT_TRUE(keys({"Return"}));
  ASSERT_TRUE(waitForState(
    [](const KwEEditorState &s) { return s.modal.isEmpty() && s.isUndoAt(1) && s.title.endsWith('*'); },
    &now))
    << "the goal was not added: " << now.undoCount;

  // The robot stops answering; File > Save through the menu then waits
  // for it.
  ASSERT_TRUE(robot.pause());
  ASSERT_TRUE(activateEditor());
  ASSERT_TRUE(chooseFromFileMenu('s'));
  ASSERT_TRUE(waitForState(
    [](const KwEEditorState &s) { return s.modal.isEmpty() && !s.canSave && s.title.endsWith('*'); },
    &now))
    << "the save did not start";
  const KwEEditorState::Button *undo = buttonStarting(now, "Undo");
  ASSERT_NE(undo, nullptr);
  EXPECT_FALSE(undo->isEnabled) << "Undo is offered while the save is under way";

  // Ctrl+Z, then Ctrl+S (the select tool): once the tool has changed, the
  // Ctrl+Z before it has been handled too.
  ASSERT_TRUE(keys({"ctrl+z", "ctrl+s"}));
  ASSERT_TRUE(waitForState([](const KwEEditorState &s) { return s.isModeActive(SELECT_MODE); },
                           &now))
    << "the keys were not handled";
  EXPECT_TRUE(now.isUndoAt(1, 0)) << "undo " << now.undoCount << " redo " << now.redoCount;
  EXPECT_TRUE(now.title.endsWith('*'));
  EXPECT_FALSE(now.canSave);

  // The robot goes on: the save ends, the window is clean and its history
  // starts afresh.
  ASSERT_TRUE(robot.resume());
  ASSERT_TRUE(waitForState(
    [](const KwEEditorState &s) {
      return s.modal.isEmpty() && s.canSave && !s.title.endsWith('*');
    },
    &now))
    << "the save did not end: " << now.title.toStdString() << " " << now.modal.toStdString();
  EXPECT_TRUE(now.isUndoAt(0, 0));

  // The robot applied the change set, and its file is the local copy: both
  // hold the goal where it was placed.
  ASSERT_TRUE(robot.waitForChanges(1, onRobot, copy));
  const double pixel = 1.0 / now.zoom + 2;
  // The saved file's goal UndoLost is at the point; the rest as it was.
  const auto expectGoalAt = [pixel](const QString &path, const QPointF &at) {
    SCOPED_TRACE(path.toStdString());
    std::unique_ptr<RyMapSimple> saved = readMap(path);
    ASSERT_NE(saved, nullptr);
    RyMapObject *goal = findObject(saved.get(), "UndoLost");
    ASSERT_NE(goal, nullptr);
    EXPECT_NEAR(goal->getPose().getX(), at.x(), pixel);
    EXPECT_NEAR(goal->getPose().getY(), at.y(), pixel);
    EXPECT_NE(findObject(saved.get(), "G1"), nullptr);
    EXPECT_EQ(saved->getPoints()->size(), 121u);
  };
  expectGoalAt(onRobot, floor);
  expectGoalAt(copy, floor);

  // The person goes on: Ctrl+Z now has nothing to take back (no undo past
  // a save), and the goal is in the window where it was placed: its body
  // can be dragged.
  ASSERT_TRUE(activateEditor());
  ASSERT_TRUE(keys({"ctrl+z", "ctrl+g"}));
  ASSERT_TRUE(waitForState([](const KwEEditorState &s) { return s.isModeActive(ADD_ITEM_MODE); }));
  ASSERT_TRUE(keys({"ctrl+s"}));
  ASSERT_TRUE(waitForState([](const KwEEditorState &s) { return s.isModeActive(SELECT_MODE); },
                           &now));
  EXPECT_TRUE(now.isUndoAt(0, 0));
  EXPECT_FALSE(now.title.endsWith('*'));
  ASSERT_TRUE(clickAtMap(floor));
  const QPoint grab = now.toScreen(floor) + QPoint(8, 0);
  const QPoint drop = grab + QPoint(60, 40);
  ASSERT_TRUE(input().drag(grab, drop));
  ASSERT_TRUE(waitForState([](const KwEEditorState &s) { return s.isUndoAt(1); }, &now))
    << "the goal is not in the window";
  const QPointF moved = floor + (now.toMap(drop) - now.toMap(grab));
  ASSERT_TRUE(saveFile());
  ASSERT_TRUE(robot.waitForChanges(2, onRobot, copy));
  expectGoalAt(onRobot, moved);

  ASSERT_TRUE(activateEditor());
  EXPECT_TRUE(quitEditor()) << editor().log().right(2000).toStdString();
  robot.stop();
}
