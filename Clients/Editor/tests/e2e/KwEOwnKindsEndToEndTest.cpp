// The map's own kinds of objects with real X input: a map whose MapInfo
// section declares a goal, dock, point, line and area type of every shape
// is opened; one object of each family is placed with the draw tools and
// their sub-type menus (a click places a point and asks its name, a drag
// draws a line or an area), one is moved, the move undone and redone, and
// the map saved.  The file, read back with the robot library, holds them
// where they were left and keeps the types' own lines; a screenshot shows
// them; the log holds no failed assertion.

#include <QPointF>
#include <QString>
#include <cmath>
#include <memory>
#include <vector>

#include "KwEEndToEnd.h"
#include "RyArgumentBuilder.h"
#include "RyMapObject.h"
#include "RyMapSimple.h"
#include "RyPose.h"
#include "RyQMapKindsFixture.h"

namespace
{
const int SELECT_MODE = 5;
const int ADD_ITEM_MODE = 6;

/// The objects of the file of that type, in file order.
std::vector<RyMapObject *> objectsOfType(RyMapSimple *map, const char *type)
{
  std::vector<RyMapObject *> found;
  for (RyMapObject *object : *map->getMapObjects())
    if (QByteArray(object->getType()) == type)
      found.push_back(object);
  return found;
}
} // namespace

class KwEOwnKindsEndToEndTest : public KwEEndToEndTest
{
protected:
  /// Opens the drop-down menu of a draw tool by its arrow and chooses the
  /// entry at that place (1 the first) with the keys.
  bool chooseSubType(const QString &tool, int entry)
  {
    KwEEditorState now;
    if (!waitForState([&](const KwEEditorState &s) {
          const KwEEditorState::Button *b = s.button(tool);
          return b != nullptr && b->isEnabled;
        }, &now))
    {
      ADD_FAILURE() << "no tool " << tool.toStdString();
      return false;
    }
    const QRect rect = now.button(tool)->rect;
    if (!input().click(QPoint(rect.right() - 3, rect.center().y())) ||
        !waitForState([](const KwEEditorState &s) { return !s.popup.isEmpty(); }))
    {
      ADD_FAILURE() << "the menu of " << tool.toStdString() << " did not open";
      return false;
    }
    QStringList downs;
    for (int i = 0; i < entry; ++i)
      downs << "Down";
    return keys(downs) && keys({"Return"}) &&
           waitForState([](const KwEEditorState &s) { return s.popup.isEmpty(); });
  }

  /// Map > Data's last entry, with the keys: the entry of the one kind
  /// the map hides until it is shown.
  bool toggleLastDataEntry()
  {
    KwEEditorState menu;
    if (!activateEditor() || !keys({"alt+m"}) ||
        !waitForState([](const KwEEditorState &s) { return !s.popup.isEmpty(); }, &menu) ||
        !keys({"d"}) || !waitForState([&menu](const KwEEditorState &s) {
          return !s.popup.isEmpty() && s.popup.left() >= menu.popup.right() - 4;
        }))
      return false;
    // The menu gone, the main window is made the active one again (the
    // display has no window manager to give it back), as after a dialog.
    return keys({"Up", "Return"}) &&
           waitForState([](const KwEEditorState &s) { return s.popup.isEmpty(); }) &&
           activateEditor();
  }

  /// Presses a button that has just come onto the tool bar between two
  /// others, once the bar has laid it out there: until the bar's layout
  /// has run, a button just shown stands where it was last laid out.
  bool pressShownButton(const QString &before, const QString &text, const QString &after)
  {
    KwEEditorState now;
    const bool isLaidOut = waitForState(
        [&](const KwEEditorState &s) {
          const KwEEditorState::Button *left = s.button(before);
          const KwEEditorState::Button *b = s.button(text);
          const KwEEditorState::Button *right = s.button(after);
          return left != nullptr && b != nullptr && right != nullptr && b->isEnabled &&
                 left->rect.right() < b->rect.left() && b->rect.right() < right->rect.left();
        },
        &now);
    if (!isLaidOut)
    {
      ADD_FAILURE() << "the button " << text.toStdString() << " was not laid out";
      return false;
    }
    return input().click(now.button(text)->rect.center());
  }

  /// A click that places a point of a type that asks for a name.
  bool placeNamed(const QPointF &at, const QString &name, int steps)
  {
    return clickAtMap(at) && waitForModal() && replaceText(name) && keys({"Return"}) &&
           waitForSteps(steps);
  }
};

TEST_F(KwEOwnKindsEndToEndTest, EachFamilyIsPlacedWithItsToolMovedUndoneAndSaved)
{
  const QString path = writeFile("own.map", ryqOwnKindsMapText());
  std::unique_ptr<RyMapSimple> original = readMap(path);
  ASSERT_TRUE(original);
  const size_t originalCount = original->getMapObjects()->size();

  // Wide enough for the draw tools of every kind on a line of their own.
  editor().setSetting("MainWindow/Dimensions/width", 1270);
  ASSERT_TRUE(startEditor({path}));
  KwEEditorState now;
  ASSERT_TRUE(waitForMap(path, &now));
  ASSERT_TRUE(activateEditor());
  ASSERT_TRUE(now.isModeActive(SELECT_MODE));
  for (const QPointF &p : {QPointF(1500, 9200), QPointF(9300, 6800), QPointF(8500, 9200)})
    ASSERT_TRUE(now.view.contains(now.toScreen(p))) << p.x() << ", " << p.y();

  // A goal and a dock: their tools draw the map's first goal and dock type.
  ASSERT_TRUE(pressButton("Goal"));
  ASSERT_TRUE(waitForState([](const KwEEditorState &s) {
    return s.isModeActive(ADD_ITEM_MODE) && s.addType == "Goal";
  }));
  ASSERT_TRUE(placeNamed(QPointF(1500, 9200), "Desk", 1));
  ASSERT_TRUE(activateEditor());
  ASSERT_TRUE(pressButton("Dock"));
  ASSERT_TRUE(waitForState([](const KwEEditorState &s) { return s.addType == "Dock"; }));
  ASSERT_TRUE(placeNamed(QPointF(3000, 9200), "Bay", 2));

  // A point, a line and an area of the second type of their menus.
  ASSERT_TRUE(activateEditor());
  ASSERT_TRUE(chooseSubType("Advanced Points", 2));
  ASSERT_TRUE(waitForState([](const KwEEditorState &s) {
    return s.isModeActive(ADD_ITEM_MODE) && s.addType == "Location";
  }));
  ASSERT_TRUE(placeNamed(QPointF(4500, 9200), "Pole", 3));
  ASSERT_TRUE(activateEditor());
  ASSERT_TRUE(chooseSubType("Advanced Lines", 2));
  ASSERT_TRUE(waitForState([](const KwEEditorState &s) { return s.addType == "Boundary"; }));
  ASSERT_TRUE(dragOnMap(QPointF(6000, 9200), QPointF(8500, 9200)));
  ASSERT_TRUE(waitForSteps(4));
  ASSERT_TRUE(chooseSubType("Advanced Areas", 2));
  ASSERT_TRUE(waitForState([](const KwEEditorState &s) { return s.addType == "Sector"; }));
  ASSERT_TRUE(dragOnMap(QPointF(7000, 5200), QPointF(9300, 6800)));
  ASSERT_TRUE(waitForSteps(5));

  // The point moved by 1 m with the select tool, undone and redone.
  ASSERT_TRUE(pressButton("Select"));
  ASSERT_TRUE(waitForState([](const KwEEditorState &s) { return s.isModeActive(SELECT_MODE); },
                           &now));
  // Selected with a click on its symbol and taken a little way off, on its
  // other side: not a double-click, and away from the heading handle that
  // a point without a heading has in its middle.
  const QPoint pole = now.toScreen(QPointF(4500, 9200));
  const int metre = int(std::lround(1000 * now.zoom));
  ASSERT_GT(1000 * now.zoom * 0.25, 8) << "the map is shown too small to take a point by its edge";
  ASSERT_TRUE(input().click(pole - QPoint(7, 0)));
  ASSERT_TRUE(input().drag(pole + QPoint(7, 0), pole + QPoint(7 + metre, 0)));
  ASSERT_TRUE(waitForSteps(6));
  ASSERT_TRUE(activateEditor());
  ASSERT_TRUE(keys({"ctrl+z"}));
  ASSERT_TRUE(waitForSteps(5, 1));
  ASSERT_TRUE(keys({"ctrl+shift+z"}));
  ASSERT_TRUE(waitForSteps(6, 0));
  const QString shot = screenshot("own-kinds");
  EXPECT_FALSE(shot.isEmpty()) << "the screenshot of the placed kinds";

  ASSERT_TRUE(saveFile());
  ASSERT_TRUE(quitEditor()) << editor().log().right(2000).toStdString();
  EXPECT_FALSE(editor().log().contains("ASSERT")) << editor().log().toStdString();

  std::unique_ptr<RyMapSimple> saved = readMap(path);
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->getMapObjects()->size(), originalCount + 5);
  struct Placed
  {
    const char *name;
    const char *type;
    QPointF at;
  };
  for (const Placed &p : {Placed{"Desk", "Pickup", QPointF(1500, 9200)},
                          Placed{"Bay", "Charger", QPointF(3000, 9200)},
                          Placed{"Pole", "Mark", QPointF(5500, 9200)}})
  {
    SCOPED_TRACE(p.name);
    RyMapObject *object = findObject(saved.get(), p.name);
    ASSERT_NE(object, nullptr);
    EXPECT_STREQ(object->getType(), p.type);
    EXPECT_TRUE(isNear(QPointF(object->getPose().getX(), object->getPose().getY()), p.at,
                       2.0 / now.zoom));
  }
  const std::vector<RyMapObject *> rulers = objectsOfType(saved.get(), "Ruler");
  ASSERT_EQ(rulers.size(), 2u);
  EXPECT_TRUE(isNear(QPointF(rulers[1]->getStartPose().getX(), rulers[1]->getStartPose().getY()),
                     QPointF(6000, 9200), 2.0 / now.zoom));
  EXPECT_TRUE(isNear(QPointF(rulers[1]->getEndPose().getX(), rulers[1]->getEndPose().getY()),
                     QPointF(8500, 9200), 2.0 / now.zoom));
  const std::vector<RyMapObject *> ways = objectsOfType(saved.get(), "OneWay");
  ASSERT_EQ(ways.size(), 2u);
  EXPECT_TRUE(isNear(QPointF(ways[1]->getRegionCenter().getX(), ways[1]->getRegionCenter().getY()),
                     QPointF(8150, 6000), 2.0 / now.zoom));
  // Every object of the file before is there as it was.
  for (RyMapObject *object : *original->getMapObjects())
  {
    RyMapObject *kept = findObject(saved.get(), QString::fromLatin1(object->getName()));
    ASSERT_NE(kept, nullptr) << object->getName();
    EXPECT_STREQ(kept->toString(), object->toString());
  }
  // The types keep their shapes and colours: nobody edited their lines,
  // which are the file's, byte for byte.
  const QStringList lines = fileLines(path, "MapInfo:");
  const QList<QByteArray> read = ryqOwnKindsMapText().split('\n');
  for (const RyQOwnKind &kind : ryqOwnKinds())
  {
    SCOPED_TRACE(kind.type);
    QByteArray asRead;
    for (const QByteArray &each : read)
      if (each.startsWith(QByteArray("MapInfo: ") + kind.keyword + " Name=" + kind.type + " "))
        asRead = each;
    ASSERT_FALSE(asRead.isEmpty());
    EXPECT_TRUE(lines.contains(QString::fromLatin1(asRead))) << asRead.constData();
  }
}

// A kind the file hides until it is shown, with real X input: Map > Data
// shows it and the Advanced Points tool comes; a point placed with it is
// drawn and asks its name; Map > Data hides the kind again while its tool
// draws: the drawing ends at once and the tool leaves the tool bar, so a
// click places nothing.  Undone and redone, saved: the file holds the one
// point placed, beside the one it had.
TEST_F(KwEOwnKindsEndToEndTest, AKindHiddenAgainLeavesTheToolsAndNothingIsPlacedUnseen)
{
  const QString path = writeFile(
      "secret.map", roomMapText(10000, 100,
                                "MapInfo: LocationType Name=Secret Vis=DefaultOff "
                                "Color0=0x0000ff\n"
                                "Vizev: Secret 2000 2000 0.000000 \"\" ICON \"H1\"\n"
                                "Vizev: Goal 8000 8000 0.000000 \"\" ICON \"G1\"\n"));
  ASSERT_TRUE(startEditor({path}));
  KwEEditorState now;
  ASSERT_TRUE(waitForMap(path, &now));
  ASSERT_TRUE(activateEditor());
  EXPECT_EQ(now.button("Advanced Points"), nullptr) << "a tool for a kind not shown";

  ASSERT_TRUE(toggleLastDataEntry());
  ASSERT_TRUE(pressShownButton("Home Area", "Advanced Points", "Snap"));
  ASSERT_TRUE(waitForState([](const KwEEditorState &s) {
    return s.isModeActive(ADD_ITEM_MODE) && s.addType == "Location";
  }));
  ASSERT_TRUE(placeNamed(QPointF(5000, 5000), "H2", 1));

  // Hidden again while the tool is on.
  ASSERT_TRUE(toggleLastDataEntry());
  ASSERT_TRUE(waitForState(
      [](const KwEEditorState &s) {
        return s.isModeActive(SELECT_MODE) && !s.isModeActive(ADD_ITEM_MODE) &&
               s.button("Advanced Points") == nullptr;
      },
      &now));
  ASSERT_TRUE(clickAtMap(QPointF(6000, 3000)));
  // A click that placed a point would ask its name first: the undo below
  // would not come to the step before.
  ASSERT_TRUE(undoAndRedoLast(1));
  ASSERT_TRUE(saveFile());
  ASSERT_TRUE(quitEditor()) << editor().log().right(2000).toStdString();
  EXPECT_FALSE(editor().log().contains("ASSERT")) << editor().log().toStdString();

  std::unique_ptr<RyMapSimple> saved = readMap(path);
  ASSERT_TRUE(saved);
  const std::vector<RyMapObject *> secrets = objectsOfType(saved.get(), "Secret");
  ASSERT_EQ(secrets.size(), 2u);
  ASSERT_NE(findObject(saved.get(), "H1"), nullptr);
  RyMapObject *placed = findObject(saved.get(), "H2");
  ASSERT_NE(placed, nullptr);
  EXPECT_TRUE(isNear(QPointF(placed->getPose().getX(), placed->getPose().getY()),
                     QPointF(5000, 5000), 2.0 / now.zoom));
}

// A value typed into the parameters of an area of the map's own kind and
// then another type chosen for the area, with real X input.  The two
// types share the parameter, the new one with a higher maximum; the value
// typed lies past the old type's maximum.  It stays in the table through
// the type change, shown with the new type's maximum; one click on OK
// applies both; undo and redo go on as usual, and the saved file holds the
// type and the value as typed.
TEST_F(KwEOwnKindsEndToEndTest, AValueTypedIntoAnAreasParametersStaysThroughItsTypeChange)
{
  const QString path = writeFile(
      "limits.map",
      roomMapText(10000, 100,
                  "MapInfo: SectorType Name=Slow\n"
                  "MapInfo: ArgDesc Name=Limit Parent=Slow Type=int Priority=Normal Value=200 "
                  "Min=0 Max=1000\n"
                  "MapInfo: SectorType Name=Fast\n"
                  "MapInfo: ArgDesc Name=Limit Parent=Fast Type=int Priority=Normal Value=200 "
                  "Min=0 Max=2000\n"
                  "Vizev: Slow 5000 5000 0.000000 \"\" ICON \"S1\" 4000 4000 6000 6000\n"
                  "RedavUzov: Params \"S1\" 250\n"));
  ASSERT_TRUE(startEditor({path}));
  KwEEditorState now;
  ASSERT_TRUE(waitForMap(path, &now));
  ASSERT_TRUE(activateEditor());
  ASSERT_TRUE(clickAtMap(QPointF(5000, 5000), 1, 2));
  ASSERT_TRUE(waitForModal(QString(), &now));
  const QString dialog = now.modal;
  const auto hasRow = [&dialog](const KwEEditorState &s, const QStringList &cells) {
    for (const QStringList &row : s.rowsOf(dialog))
    {
      bool isAll = true;
      for (const QString &cell : cells)
        isAll = isAll && row.contains(cell);
      if (isAll)
        return true;
    }
    return false;
  };
  ASSERT_TRUE(waitForState([&](const KwEEditorState &s) {
    return hasRow(s, {"Limit", "250", "1000"});
  }, &now)) << "the parameter as read: " << now.rowsOf(dialog).size() << " rows";

  // The type's field, found with Tab, and then a click into the value's
  // cell, under the table's heading "Value".
  ASSERT_TRUE(tabTo("RyQComboBox"));
  const QRect typeField = state().focusRect;
  QRect valueHeading;
  for (const KwEEditorState::Heading &h : now.dialogHeadings)
    if (h.dialog == dialog && h.text == "Value")
      valueHeading = h.rect;
  ASSERT_FALSE(valueHeading.isEmpty());
  ASSERT_TRUE(input().click(QPoint(valueHeading.center().x(), valueHeading.bottom() + 8)));
  ASSERT_TRUE(waitForState([&valueHeading](const KwEEditorState &s) {
    return s.focusClass == "RyQLineEdit" && s.focusRect.top() > valueHeading.bottom() &&
           s.focusRect.left() < valueHeading.center().x() &&
           s.focusRect.right() > valueHeading.center().x();
  }, &now)) << "the value's cell did not take the keys: " << now.focusClass.toStdString();
  ASSERT_TRUE(replaceText("1500"));
  // The type chosen from the field's list.
  ASSERT_TRUE(input().click(typeField.center()));
  ASSERT_TRUE(waitForState([](const KwEEditorState &s) { return s.focusClass != "RyQLineEdit"; }));
  ASSERT_TRUE(keys({"Down", "Return"}));
  EXPECT_TRUE(waitForState([&](const KwEEditorState &s) {
    return s.modal == dialog && hasRow(s, {"Limit", "1500", "2000"});
  }, &now)) << "the typed value lost at the type change: "
            << (now.rowsOf(dialog).isEmpty() ? std::string("no rows")
                                             : now.rowsOf(dialog).first().join('|').toStdString());

  const KwEEditorState::Button *ok = now.dialogButton("&OK");
  ASSERT_NE(ok, nullptr);
  ASSERT_TRUE(input().click(ok->rect.center()));
  ASSERT_TRUE(waitForSteps(1)) << "the dialog: " << state().modal.toStdString();
  ASSERT_TRUE(undoAndRedoLast(1));
  ASSERT_TRUE(saveFile());
  ASSERT_TRUE(quitEditor()) << editor().log().right(2000).toStdString();
  EXPECT_FALSE(editor().log().contains("ASSERT")) << editor().log().toStdString();

  std::unique_ptr<RyMapSimple> saved = readMap(path);
  ASSERT_TRUE(saved);
  RyMapObject *area = findObject(saved.get(), "S1");
  ASSERT_NE(area, nullptr);
  EXPECT_STREQ(area->getType(), "Fast");
  std::list<RyArgumentBuilder *> *values = saved->getInfo("RedavUzov:");
  ASSERT_NE(values, nullptr);
  QStringList lines;
  for (RyArgumentBuilder *line : *values)
    lines << QString::fromLatin1(line->getFullString());
  EXPECT_EQ(lines.join('|').toStdString(), "Params \"S1\" 1500");
}
