// A goal's property dialog opened with a double-click, driven with real X
// input: the double-click's release goes to the dialog, and what the mouse
// does after the dialog must be an ordinary hover, not the rest of a drag.
// Later edits, undo and redo go on as usual, and the saved file holds what
// the dialog set.

#include <cmath>
#include <memory>

#include "KwEEndToEnd.h"
#include "RyMapObject.h"
#include "RyMapSimple.h"
#include "RyPose.h"

namespace
{
const int ADD_ITEM_MODE = 6;

/// A 10 m square room of scan points 100 mm apart with two goals without
/// a heading.
QByteArray roomMap()
{
  return KwEEndToEndTest::roomMapText(10000, 100,
                                      "Vizev: Goal 3000 3000 0.000000 \"\" ICON \"G1\"\n"
                                      "Vizev: Goal 7000 7000 0.000000 \"\" ICON \"G2\"\n");
}

/// The shown tool-bar button whose text begins so (the undo and redo
/// buttons carry the step's description after their own word).
const KwEEditorState::Button *buttonStarting(const KwEEditorState &state, const QString &word)
{
  for (const KwEEditorState::Button &button : state.buttons)
    if (button.text == word || button.text.startsWith(word + ' '))
      return &button;
  return nullptr;
}

bool isEnabled(const KwEEditorState &state, const QString &word)
{
  const KwEEditorState::Button *button = buttonStarting(state, word);
  return button != nullptr && button->isEnabled;
}
} // namespace

class KwEGoalDialogEndToEndTest : public KwEEndToEndTest
{
};

// Double-click G1, rename it, switch its heading on at 45 degrees, OK; move
// the mouse across the map; add another goal; undo twice and redo once;
// save.  The file holds the renamed goal turned to 45 degrees and not the
// goal whose addition was undone.
TEST_F(KwEGoalDialogEndToEndTest, TheMouseAfterTheDialogLeavesTheGoalAndTheStepsAlone)
{
  const QString path = writeFile("room.map", roomMap());
  std::unique_ptr<RyMapSimple> original = readMap(path);
  ASSERT_TRUE(original);
  const QPointF g1(3000, 3000);
  const QPointF freeFloor(6000, 2500);

  ASSERT_TRUE(startEditor({path}));
  KwEEditorState now;
  ASSERT_TRUE(waitForMap(path, &now));
  ASSERT_TRUE(activateEditor());
  ASSERT_TRUE(now.view.contains(now.toScreen(g1)));
  ASSERT_TRUE(now.view.contains(now.toScreen(freeFloor)));

  ASSERT_TRUE(clickAtMap(g1, 1, 2));
  ASSERT_TRUE(waitForModal("Edit Goal"));
  ASSERT_TRUE(replaceText("Desk"));
  ASSERT_TRUE(tabTo("RyQCheckBox"));
  ASSERT_TRUE(keys({"space"}));
  ASSERT_TRUE(tabTo("RyQDegreesSpinBox"));
  ASSERT_TRUE(replaceText("45"));
  ASSERT_TRUE(keys({"Return"}));
  ASSERT_TRUE(waitForSteps(1, 0, &now));
  EXPECT_EQ(now.undoText.toStdString(), "Edit Goal");
  EXPECT_TRUE(isEnabled(now, "Undo")) << "Edit > Undo takes the dialog back";
  EXPECT_FALSE(isEnabled(now, "Redo"));

  // The bare mouse across the map, round the goal and away.
  for (const QPointF &p : {QPointF(5000, 3000), QPointF(3000, 6000), QPointF(1000, 1000),
                           QPointF(8000, 8000), QPointF(9000, 2000)})
    ASSERT_TRUE(input().moveTo(now.toScreen(p)));

  // Goal mode (Ctrl+G) and a goal on free floor, named in its dialog.
  ASSERT_TRUE(activateEditor());
  ASSERT_TRUE(waitForSteps(1, 0, &now)) << "moving the mouse is no edit";
  EXPECT_TRUE(isEnabled(now, "Undo"));
  ASSERT_TRUE(keys({"ctrl+g"}));
  ASSERT_TRUE(waitForState(
    [](const KwEEditorState &s) { return s.isModeActive(ADD_ITEM_MODE) && s.addType == "Goal"; }));
  ASSERT_TRUE(clickAtMap(freeFloor));
  ASSERT_TRUE(waitForModal("Edit Goal"));
  ASSERT_TRUE(replaceText("Lamp"));
  ASSERT_TRUE(keys({"Return"}));
  ASSERT_TRUE(waitForSteps(2, 0));

  // Undo twice, redo once: the dialog's step is back, the new goal not.
  ASSERT_TRUE(activateEditor());
  ASSERT_TRUE(keys({"ctrl+z", "ctrl+z"}));
  ASSERT_TRUE(waitForSteps(0, 2, &now));
  EXPECT_FALSE(isEnabled(now, "Undo"));
  EXPECT_TRUE(isEnabled(now, "Redo"));
  ASSERT_TRUE(keys({"ctrl+shift+z"}));
  ASSERT_TRUE(waitForSteps(1, 1, &now));
  EXPECT_EQ(now.undoText.toStdString(), "Edit Goal");
  EXPECT_TRUE(isEnabled(now, "Undo"));
  EXPECT_TRUE(isEnabled(now, "Redo"));

  ASSERT_TRUE(saveFile());
  ASSERT_TRUE(quitEditor()) << editor().log().right(2000).toStdString();

  std::unique_ptr<RyMapSimple> saved = readMap(path);
  ASSERT_TRUE(saved);
  EXPECT_EQ(findObject(saved.get(), "G1"), nullptr);
  EXPECT_EQ(findObject(saved.get(), "Lamp"), nullptr);
  RyMapObject *desk = findObject(saved.get(), "Desk");
  ASSERT_NE(desk, nullptr);
  EXPECT_STREQ(desk->getType(), "GoalWithHeading");
  EXPECT_DOUBLE_EQ(desk->getPose().getX(), g1.x());
  EXPECT_DOUBLE_EQ(desk->getPose().getY(), g1.y());
  EXPECT_DOUBLE_EQ(desk->getPose().getTh(), 45.0);
  RyMapObject *g2 = findObject(saved.get(), "G2");
  ASSERT_NE(g2, nullptr);
  EXPECT_STREQ(g2->toString(), findObject(original.get(), "G2")->toString());
  EXPECT_EQ(saved->getMapObjects()->size(), original->getMapObjects()->size());
}
