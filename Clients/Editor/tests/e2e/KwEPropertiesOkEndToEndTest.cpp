// The properties dialog of every kind of map object, driven with real X
// input as a person uses it: a field typed over, Tab to leave it, and one
// click on OK.  The one click closes the dialog and applies the value;
// undo and redo go on as usual, and the saved file holds what was typed.

#include <cmath>
#include <memory>

#include "KwEEndToEnd.h"
#include "RyMapObject.h"
#include "RyMapSimple.h"
#include "RyPose.h"

namespace
{
/// A 12 m square room of scan points with one object of each kind: a goal
/// with a heading, a dock, a forbidden line, a forbidden area and one turned
/// by 30 degrees (its corners unturned, its pose the turned centre).
QByteArray roomMap()
{
  return KwEEndToEndTest::roomMapText(
    12000, 200,
    "Vizev: GoalWithHeading 2000 2000 10.000000 \"\" ICON \"G1\"\n"
    "Vizev: Dock 2000 6000 0.000000 \"\" ICON \"D1\"\n"
    "Vizev: ForbiddenLine 6000 2000 0.000000 \"\" ICON \"FL1\" 5000 2000 7000 2000\n"
    "Vizev: ForbiddenArea 6000 6000 0.000000 \"\" ICON \"FA1\" 5500 5500 6500 6500\n"
    "Vizev: ForbiddenArea 9000 9000 30.000000 \"\" ICON \"FA2\" 11794 2794 12794 3794\n");
}

struct Case
{
  const char *name;
  /// Where a double-click opens the object's dialog (map millimetres).
  QPointF at;
  /// The class of the field typed over (the first of that class).
  const char *fieldClass;
  const char *value;
};
} // namespace

TEST_F(KwEEndToEndTest, OneClickOnOkClosesThePropertiesDialogOfEveryKind)
{
  const QString path = writeFile("room.map", roomMap());
  std::unique_ptr<RyMapSimple> original = readMap(path);
  ASSERT_TRUE(original);
  const Case cases[] = {
    {"G1", QPointF(2000, 2000), "RyQDegreesSpinBox", "45"},
    {"D1", QPointF(2000, 6000), "RyQDegreesSpinBox", "90"},
    {"FL1", QPointF(6000, 2000), "KwECoordEdit", "4500"},
    {"FA1", QPointF(6000, 6000), "RyQDegreesSpinBox", "20"},
    {"FA2", QPointF(9000, 9000), "RyQDegreesSpinBox", "60"},
  };

  ASSERT_TRUE(startEditor({path}));
  KwEEditorState now;
  ASSERT_TRUE(waitForMap(path, &now));
  int steps = 0;
  for (const Case &c : cases)
  {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(activateEditor());
    ASSERT_TRUE(now.view.contains(now.toScreen(c.at)));
    ASSERT_TRUE(clickAtMap(c.at, 1, 2));
    ASSERT_TRUE(waitForModal(QString(), &now));
    ASSERT_TRUE(now.modal.startsWith("Edit ")) << now.modal.toStdString();
    ASSERT_TRUE(tabTo(c.fieldClass));
    ASSERT_TRUE(replaceText(c.value));
    // Tab leaves the field for the next one.
    const QRect field = state().focusRect;
    ASSERT_TRUE(keys({"Tab"}));
    ASSERT_TRUE(waitForState([&field](const KwEEditorState &s) { return s.focusRect != field; },
                             &now));
    const KwEEditorState::Button *ok = now.dialogButton("&OK");
    ASSERT_NE(ok, nullptr);
    ASSERT_TRUE(ok->isEnabled);
    const QPoint okAt = ok->rect.center();
    ASSERT_TRUE(input().click(okAt));
    ++steps;
    EXPECT_TRUE(waitForState(
      [steps](const KwEEditorState &s) { return s.modal.isEmpty() && s.isUndoAt(steps); }, &now))
      << "one click on OK leaves the dialog up: " << now.modal.toStdString();
    if (!now.modal.isEmpty())
    {
      // The person clicks again, so that the rest can be seen.
      ASSERT_TRUE(input().click(okAt));
      ASSERT_TRUE(waitForState(
        [steps](const KwEEditorState &s) { return s.modal.isEmpty() && s.isUndoAt(steps); },
        &now));
    }
  }

  // Undo the last edit and redo it: the map is as the dialogs left it.
  ASSERT_TRUE(activateEditor());
  ASSERT_TRUE(keys({"ctrl+z"}));
  ASSERT_TRUE(waitForState([steps](const KwEEditorState &s) { return s.isUndoAt(steps - 1, 1); }));
  ASSERT_TRUE(keys({"ctrl+shift+z"}));
  ASSERT_TRUE(waitForState([steps](const KwEEditorState &s) { return s.isUndoAt(steps); }));
  ASSERT_TRUE(saveFile());
  ASSERT_TRUE(quitEditor()) << editor().log().right(2000).toStdString();

  std::unique_ptr<RyMapSimple> saved = readMap(path);
  ASSERT_TRUE(saved);
  const auto heading = [&saved](const char *name) {
    RyMapObject *object = findObject(saved.get(), name);
    return object != nullptr ? object->getPose().getTh() : NAN;
  };
  EXPECT_DOUBLE_EQ(heading("G1"), 45.0);
  EXPECT_DOUBLE_EQ(heading("D1"), 90.0);
  EXPECT_DOUBLE_EQ(heading("FA1"), 20.0);
  EXPECT_DOUBLE_EQ(heading("FA2"), 60.0);
  RyMapObject *line = findObject(saved.get(), "FL1");
  ASSERT_NE(line, nullptr);
  EXPECT_DOUBLE_EQ(std::min(line->getStartPose().getX(), line->getEndPose().getX()), 4500.0);
  EXPECT_EQ(saved->getMapObjects()->size(), original->getMapObjects()->size());
}
