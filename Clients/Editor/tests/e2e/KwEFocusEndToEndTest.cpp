// Where the keyboard goes when a window of the editor that had it goes
// away, driven with real X input on a display without a window manager:
// after a modal dialog closes, after the floating Insert Map tools finish
// or are cancelled, and after File > Exit's Save As is cancelled, the keys
// work on the map again at once (Ctrl+Z undoes, the drawing keys switch
// tools) without a click into the main window first.

#include <memory>

#include "KwEEndToEnd.h"
#include "RyMapObject.h"
#include "RyMapSimple.h"
#include "RyPose.h"

namespace
{
/// A 10 m square room of scan points 100 mm apart with two goals; the
/// offset moves the whole room (a second room to insert beside it).
QByteArray roomMap(int offset = 0)
{
  QByteArray points;
  int count = 0;
  for (int i = 0; i <= 10000; i += 100)
  {
    for (const auto &[x, y] : {std::pair{i, 0}, std::pair{i, 10000}, std::pair{0, i},
                               std::pair{10000, i}})
    {
      points += QByteArray::number(x + offset) + ' ' + QByteArray::number(y + offset) + '\n';
      ++count;
    }
  }
  const QByteArray lo = QByteArray::number(offset);
  const QByteArray hi = QByteArray::number(offset + 10000);
  return "2D-Map\n"
         "MinPos: " + lo + ' ' + lo + "\n"
         "MaxPos: " + hi + ' ' + hi + "\n"
         "NumPoints: " + QByteArray::number(count) + "\n"
         "Resolution: 100\n"
         "Vizev: Goal 3000 3000 0.000000 \"\" ICON \"G1\"\n"
         "Vizev: Goal 7000 7000 0.000000 \"\" ICON \"G2\"\n"
         "DATA\n" +
         points;
}
} // namespace

class KwEFocusEndToEndTest : public KwEEndToEndTest
{
protected:
  /// File > Insert Map... with the map's path typed; true once the
  /// floating Insert Map tools are shown.
  bool showInsertTools(const QString &path)
  {
    return activateEditor() && chooseFileFromFileMenu('i', path) &&
           waitForState([](const KwEEditorState &s) {
             return s.modal.isEmpty() && s.button("&Insert") != nullptr &&
                    s.button("&Cancel") != nullptr && s.hasView;
           });
  }
  bool waitForSteps(int undoable, int redoable, const char *what)
  {
    KwEEditorState last;
    const bool isThere = waitForState(
      [&](const KwEEditorState &s) { return s.modal.isEmpty() && s.isUndoAt(undoable, redoable); },
      &last);
    if (!isThere)
      ADD_FAILURE() << what << ": the undo stack did not reach " << undoable << " undoable and "
                    << redoable << " redoable steps: it has " << last.undoCount << " and "
                    << last.redoCount << "; the focus is on \""
                    << last.focusClass.toStdString() << "\"";
    return isThere;
  }
};

// A goal dragged, the other goal's dialog opened with a double-click and
// left with Escape: Ctrl+Z and Ctrl+Shift+Z work on the map at once, and
// so does File > Save from the keyboard.  The saved file holds the moved
// goal.
TEST_F(KwEFocusEndToEndTest, KeysWorkOnTheMapAsSoonAsAModalDialogCloses)
{
  const QString path = writeFile("room.map", roomMap());
  const QPointF g1(3000, 3000);
  const QPointF g2(7000, 7000);
  const QPointF moved(8000, 6000);

  ASSERT_TRUE(startEditor({path}));
  KwEEditorState now;
  ASSERT_TRUE(waitForMap(path, &now));
  ASSERT_TRUE(activateEditor());
  ASSERT_TRUE(dragOnMap(g2, moved));
  ASSERT_TRUE(waitForSteps(1, 0, "the drag"));

  ASSERT_TRUE(clickAtMap(g1, 1, 2));
  ASSERT_TRUE(waitForModal("Edit Goal"));
  ASSERT_TRUE(keys({"Escape"}));
  ASSERT_TRUE(waitForState([](const KwEEditorState &s) { return s.modal.isEmpty(); }));

  // No click: the keys go straight on.
  ASSERT_TRUE(keys({"ctrl+z"}));
  ASSERT_TRUE(waitForSteps(0, 1, "Ctrl+Z after the dialog"));
  ASSERT_TRUE(keys({"ctrl+shift+z"}));
  ASSERT_TRUE(waitForSteps(1, 0, "Ctrl+Shift+Z after the dialog"));

  // A second dialog the same way, then the keys again.
  ASSERT_TRUE(clickAtMap(g1, 1, 2));
  ASSERT_TRUE(waitForModal("Edit Goal"));
  ASSERT_TRUE(keys({"Escape"}));
  ASSERT_TRUE(waitForState([](const KwEEditorState &s) { return s.modal.isEmpty(); }));
  ASSERT_TRUE(saveFile());
  ASSERT_TRUE(quitEditor()) << editor().log().right(2000).toStdString();

  std::unique_ptr<RyMapSimple> saved = readMap(path);
  ASSERT_TRUE(saved);
  RyMapObject *goal = findObject(saved.get(), "G2");
  ASSERT_NE(goal, nullptr);
  EXPECT_NEAR(goal->getPose().getX(), moved.x(), 300);
  EXPECT_NEAR(goal->getPose().getY(), moved.y(), 300);
}

// File > Insert Map..., the placed map merged with the floating tools'
// Insert: Ctrl+Z takes the merge back at once, without a click.
TEST_F(KwEFocusEndToEndTest, KeysWorkOnTheMapAsSoonAsTheInsertToolsFinish)
{
  const QString path = writeFile("room.map", roomMap());
  const QString other = writeFile("other.map", roomMap(20000));
  std::unique_ptr<RyMapSimple> original = readMap(path);
  ASSERT_TRUE(original);

  ASSERT_TRUE(startEditor({path}));
  ASSERT_TRUE(waitForMap(path));
  ASSERT_TRUE(showInsertTools(other)) << "the Insert Map tools are not shown";
  ASSERT_TRUE(pressButton("&Insert"));
  ASSERT_TRUE(waitForState([](const KwEEditorState &s) {
    return s.button("&Insert") == nullptr && s.canSave && s.isUndoAt(1);
  })) << "the map is merged";

  ASSERT_TRUE(keys({"ctrl+z"}));
  ASSERT_TRUE(waitForSteps(0, 1, "Ctrl+Z after Insert"));
  ASSERT_TRUE(keys({"ctrl+shift+z"}));
  ASSERT_TRUE(waitForSteps(1, 0, "Ctrl+Shift+Z after Insert"));
  ASSERT_TRUE(saveFile());
  ASSERT_TRUE(quitEditor()) << editor().log().right(2000).toStdString();

  std::unique_ptr<RyMapSimple> saved = readMap(path);
  ASSERT_TRUE(saved);
  // The placed room lands where the view was and overlaps the open one
  // in part: some of its points are new.
  EXPECT_GT(saved->getPoints()->size(), original->getPoints()->size() + 100)
    << "the inserted room's points are saved";
}

// A goal dragged, then File > Insert Map... and the floating tools'
// Cancel: the map is as it was, and at once Ctrl+G takes the goal tool and
// Ctrl+Z takes the drag back, without a click.  A second insert cancelled
// the same way, then Ctrl+Shift+Z and File > Save from the keyboard: the
// saved file holds the moved goal and none of the other map's points.
TEST_F(KwEFocusEndToEndTest, KeysWorkOnTheMapAsSoonAsTheInsertToolsAreCancelled)
{
  const QString path = writeFile("room.map", roomMap());
  const QString other = writeFile("other.map", roomMap(20000));
  std::unique_ptr<RyMapSimple> original = readMap(path);
  ASSERT_TRUE(original);
  const QPointF g2(7000, 7000);
  const QPointF moved(8000, 6000);

  ASSERT_TRUE(startEditor({path}));
  ASSERT_TRUE(waitForMap(path));
  ASSERT_TRUE(activateEditor());
  ASSERT_TRUE(dragOnMap(g2, moved));
  ASSERT_TRUE(waitForSteps(1, 0, "the drag"));

  for (int round = 0; round < 2; ++round)
  {
    ASSERT_TRUE(showInsertTools(other)) << "the Insert Map tools are not shown";
    ASSERT_TRUE(pressButton("&Cancel"));
    KwEEditorState now;
    // The steps of before the insert, the drag or its undo.
    const int undoable = round == 0 ? 1 : 0;
    ASSERT_TRUE(waitForState(
      [undoable](const KwEEditorState &s) {
        return s.button("&Cancel") == nullptr && s.isUndoAt(undoable, 1 - undoable);
      },
      &now))
      << "the insert is cancelled (round " << round << ")";
    if (round == 0)
    {
      ASSERT_TRUE(keys({"ctrl+g"}));
      EXPECT_TRUE(waitForState([](const KwEEditorState &s) { return s.addType == "Goal"; }, &now))
        << "Ctrl+G after Cancel: the goal tool is not on; the keyboard is on \""
        << now.focusClass.toStdString() << "\"";
      ASSERT_TRUE(keys({"ctrl+z"}));
      ASSERT_TRUE(waitForSteps(0, 1, "Ctrl+Z after Cancel"));
    }
    else
    {
      ASSERT_TRUE(keys({"ctrl+shift+z"}));
      ASSERT_TRUE(waitForSteps(1, 0, "Ctrl+Shift+Z after Cancel"));
    }
  }
  ASSERT_TRUE(saveFile());
  ASSERT_TRUE(quitEditor()) << editor().log().right(2000).toStdString();

  std::unique_ptr<RyMapSimple> saved = readMap(path);
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->getPoints()->size(), original->getPoints()->size())
    << "no point of the cancelled insert is saved";
  RyMapObject *goal = findObject(saved.get(), "G2");
  ASSERT_NE(goal, nullptr);
  EXPECT_NEAR(goal->getPose().getX(), moved.x(), 300);
  EXPECT_NEAR(goal->getPose().getY(), moved.y(), 300);
}

// File > New, a forbidden line drawn, File > Exit, "Yes" to saving it and
// Escape in the Save As chooser: the program and the map stay, and at once
// Ctrl+G takes the goal tool and Ctrl+Z takes the line back, without a
// click.  File > Exit again, "No": the program ends.
TEST_F(KwEFocusEndToEndTest, KeysWorkOnTheMapAsSoonAsExitsSaveAsIsCancelled)
{
  ASSERT_TRUE(startEditor());
  KwEEditorState now;
  ASSERT_TRUE(drawLineOnNewMap()) << "no line drawn on a new map";

  ASSERT_TRUE(chooseFromFileMenu('x'));
  ASSERT_TRUE(waitForState(
    [](const KwEEditorState &s) { return s.isModalFocused && s.dialogButton("Yes") != nullptr; },
    &now))
    << "no question before the new map goes";
  ASSERT_TRUE(input().click(now.dialogButton("Yes")->rect.center()));
  ASSERT_TRUE(waitForModal("Save Map File As"));
  ASSERT_TRUE(keys({"Escape"}));
  ASSERT_TRUE(waitForState([](const KwEEditorState &s) { return s.modal.isEmpty(); }, &now));
  EXPECT_TRUE(editor().isRunning());
  EXPECT_EQ(now.windows, 1);

  // No click: the keys go straight to the map.
  ASSERT_TRUE(keys({"ctrl+g"}));
  EXPECT_TRUE(waitForState([](const KwEEditorState &s) { return s.addType == "Goal"; }, &now))
    << "Ctrl+G after the cancelled Save As: the goal tool is not on; the keyboard is on \""
    << now.focusClass.toStdString() << "\"";
  ASSERT_TRUE(keys({"ctrl+z"}));
  ASSERT_TRUE(waitForSteps(0, 1, "Ctrl+Z after the cancelled Save As"));
  ASSERT_TRUE(keys({"ctrl+shift+z"}));
  ASSERT_TRUE(waitForSteps(1, 0, "Ctrl+Shift+Z after the cancelled Save As"));

  ASSERT_TRUE(chooseFromFileMenu('x'));
  ASSERT_TRUE(waitForState(
    [](const KwEEditorState &s) { return s.isModalFocused && s.dialogButton("No") != nullptr; },
    &now));
  ASSERT_TRUE(input().click(now.dialogButton("No")->rect.center()));
  ASSERT_TRUE(editor().waitForExit()) << "the program did not end after No";
  EXPECT_EQ(editor().exitCode(), 0);
}
