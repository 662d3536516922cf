// The main window as a person meets it after a few steps, driven with real
// X input: where a map window opens after Window > Tile, and whether the
// tool bar's buttons stay where they are while the user edits.

#include <memory>

#include "KwEEndToEnd.h"
#include "RyMapObject.h"
#include "RyMapSimple.h"

namespace
{
const int ADD_ITEM_MODE = 6;

/// A 10 m square room of scan points with one goal.
QByteArray roomMap(const QByteArray &goalName)
{
  return KwEEndToEndTest::roomMapText(
    10000, 200, "Vizev: Goal 2000 2000 0.000000 \"\" ICON \"" + goalName + "\"\n");
}

int goalCount(RyMapSimple *map)
{
  int count = 0;
  for (RyMapObject *object : *map->getMapObjects())
    count += QByteArray(object->getType()) == "Goal" ? 1 : 0;
  return count;
}
} // namespace

// One map open in a window that is not maximised; Window > Tile; then File
// > Open of two more maps, one after the other.  Each new window lies
// wholly inside the workspace, so the next click lands in it: a goal added
// in the last one is saved into its file and no other.
TEST_F(KwEEndToEndTest, AfterTileEachNewMapWindowOpensInsideTheWorkspace)
{
  const QString first = writeFile("first.map", roomMap("A1"));
  const QString second = writeFile("second.map", roomMap("B1"));
  const QString third = writeFile("third.map", roomMap("C1"));
  editor().setSetting("MainWindow/LookAndFeel/isEditMaximized", false);
  ASSERT_TRUE(startEditor({first}));
  ASSERT_TRUE(waitForMap(first));
  ASSERT_TRUE(activateEditor());
  ASSERT_TRUE(keys({"alt+w", "t"}));

  KwEEditorState now;
  for (const QString &path : {second, third})
  {
    SCOPED_TRACE(path.toStdString());
    ASSERT_TRUE(activateEditor());
    ASSERT_TRUE(openFile(path));
    ASSERT_TRUE(waitForMap(path, &now));
    ASSERT_FALSE(now.workspace.isEmpty());
    EXPECT_TRUE(now.workspace.contains(now.view))
      << "view " << now.view.x() << "," << now.view.y() << " " << now.view.width() << "x"
      << now.view.height() << " outside the workspace " << now.workspace.x() << ","
      << now.workspace.y() << " " << now.workspace.width() << "x" << now.workspace.height();
  }
  ASSERT_TRUE(waitForState([](const KwEEditorState &s) { return s.windows == 3; }, &now));

  // Goal mode and a click in the middle of the newest window's view.
  ASSERT_TRUE(keys({"ctrl+g"}));
  ASSERT_TRUE(waitForState(
    [](const KwEEditorState &s) { return s.isModeActive(ADD_ITEM_MODE) && s.addType == "Goal"; },
    &now));
  const QPointF spot = now.toMap(now.inView(0.5, 0.5));
  ASSERT_TRUE(input().click(now.inView(0.5, 0.5)));
  ASSERT_TRUE(waitForModal("Edit Goal"));
  ASSERT_TRUE(replaceText("Here"));
  ASSERT_TRUE(keys({"Return"}));
  ASSERT_TRUE(waitForState(
    [](const KwEEditorState &s) { return s.modal.isEmpty() && s.isUndoAt(1); }, &now));
  EXPECT_EQ(now.file.toStdString(), third.toStdString());
  EXPECT_TRUE(now.title.endsWith('*'));
  ASSERT_TRUE(saveFile());
  ASSERT_TRUE(quitEditor()) << editor().log().right(2000).toStdString();

  std::unique_ptr<RyMapSimple> saved = readMap(third);
  ASSERT_TRUE(saved);
  RyMapObject *here = findObject(saved.get(), "Here");
  ASSERT_NE(here, nullptr);
  EXPECT_NEAR(here->getPose().getX(), spot.x(), 100);
  EXPECT_NEAR(here->getPose().getY(), spot.y(), 100);
  EXPECT_EQ(goalCount(saved.get()), 2);
  for (const QString &other : {first, second})
  {
    std::unique_ptr<RyMapSimple> untouched = readMap(other);
    ASSERT_TRUE(untouched);
    EXPECT_EQ(findObject(untouched.get(), "Here"), nullptr) << other.toStdString();
    EXPECT_EQ(goalCount(untouched.get()), 1) << other.toStdString();
  }
}

// With the tool bar's labels shown, an edit gives Undo a long menu text
// ("Undo Move Goal"), undo gives Redo one: the buttons keep their places,
// so that the next click on a drawing tool lands on it.
TEST_F(KwEEndToEndTest, ToolBarButtonsKeepTheirPlacesWhileTheUndoTextChanges)
{
  const QString path = writeFile("room.map", roomMap("G1"));
  editor().setSetting("MainWindow/LookAndFeel/isShowLabels", true);
  ASSERT_TRUE(startEditor({path}));
  KwEEditorState before;
  ASSERT_TRUE(waitForMap(path, &before));
  ASSERT_TRUE(activateEditor());
  const KwEEditorState::Button *select = before.button("Select");
  const KwEEditorState::Button *goal = before.button("Goal");
  ASSERT_NE(select, nullptr);
  ASSERT_NE(goal, nullptr);
  const QRect selectAt = select->rect;
  const QRect goalAt = goal->rect;

  // Drag G1 away: one step whose text names it.
  KwEEditorState now;
  ASSERT_TRUE(dragOnMap(QPointF(2000, 2000), QPointF(4000, 2000)));
  ASSERT_TRUE(waitForState([](const KwEEditorState &s) { return s.isUndoAt(1); }, &now));
  ASSERT_TRUE(now.undoText.startsWith("Move")) << now.undoText.toStdString();
  ASSERT_NE(now.button("Select"), nullptr);
  EXPECT_EQ(now.button("Select")->rect, selectAt);
  ASSERT_NE(now.button("Goal"), nullptr);
  EXPECT_EQ(now.button("Goal")->rect, goalAt);

  // Undo: now Redo has the long text.
  ASSERT_TRUE(keys({"ctrl+z"}));
  ASSERT_TRUE(waitForState([](const KwEEditorState &s) { return s.isUndoAt(0, 1); }, &now));
  EXPECT_EQ(now.button("Select")->rect, selectAt);
  EXPECT_EQ(now.button("Goal")->rect, goalAt);

  // The Goal button is where it was: a click on it picks goal mode, and
  // a click on the map adds a goal there.
  ASSERT_TRUE(input().click(goalAt.center()));
  ASSERT_TRUE(waitForState(
    [](const KwEEditorState &s) { return s.isModeActive(ADD_ITEM_MODE) && s.addType == "Goal"; },
    &now));
  ASSERT_TRUE(input().click(now.toScreen(QPointF(6000, 6000))));
  ASSERT_TRUE(waitForModal("Edit Goal"));
  ASSERT_TRUE(replaceText("Lamp"));
  ASSERT_TRUE(keys({"Return"}));
  ASSERT_TRUE(waitForState(
    [](const KwEEditorState &s) { return s.modal.isEmpty() && s.isUndoAt(1); }, &now));
  EXPECT_EQ(now.button("Select")->rect, selectAt);
  EXPECT_EQ(now.button("Goal")->rect, goalAt);
  ASSERT_TRUE(activateEditor());
  ASSERT_TRUE(saveFile());
  ASSERT_TRUE(quitEditor()) << editor().log().right(2000).toStdString();

  std::unique_ptr<RyMapSimple> saved = readMap(path);
  ASSERT_TRUE(saved);
  ASSERT_NE(findObject(saved.get(), "Lamp"), nullptr);
  RyMapObject *g1 = findObject(saved.get(), "G1");
  ASSERT_NE(g1, nullptr);
  EXPECT_DOUBLE_EQ(g1->getPose().getX(), 2000) << "the move was undone";
}
