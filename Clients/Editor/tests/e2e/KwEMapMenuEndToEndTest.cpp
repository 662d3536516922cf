// The Map menu's Data entry and its Legend as a person meets them, in any
// order of opening and closing maps: Map > Data can be chosen only while
// the shown map holds something to show or hide (not without a map, not
// on a new map until it holds points), and then opens with its entries;
// a Data menu torn off follows the shown map, a closed map's kinds gone
// from it; and the Legend lets go of a map that is closed (the log of
// every road is checked for broken preconditions when the test ends).

#include <QDir>
#include <QThread>

#include "KwEEndToEnd.h"

namespace
{
/// The entries of kinds ("... Items") of a torn-off menu, in its order.
QStringList itemEntries(const KwEEditorState::TornOffMenu &menu)
{
  QStringList texts;
  for (const KwEEditorState::MenuEntry &entry : menu.entries)
    if (entry.text.endsWith(" Items"))
      texts << entry.text;
  return texts;
}

/// A map of a room with kinds of its own that Data shows or hides, each
/// with one object: map data ("IsData=1") or hidden until shown
/// ("Vis=DefaultOff").
QByteArray kindsLines(const QList<QByteArray> &kinds)
{
  QByteArray lines;
  int y = 2000;
  for (const QByteArray &kind : kinds)
  {
    lines += "MapInfo: LocationType Name=" + kind + " NameRequired=0 " +
             (kind.startsWith("Hidden") ? "Vis=DefaultOff" : "IsData=1") + "\n";
    lines += "Vizev: " + kind + " 3000 " + QByteArray::number(y) + " 0.000000 \"\" ICON \"" +
             kind.left(2) + "1\"\n";
    y += 1500;
  }
  return lines;
}
} // namespace

class KwEMapMenuEndToEndTest : public KwEEndToEndTest
{
protected:
  /// Opens the Map menu; true once it is up, its state in out.
  bool openMapMenu(KwEEditorState *out)
  {
    return activateEditor() && keys({"alt+m"}) &&
           waitForState(
             [](const KwEEditorState &s) {
               return !s.popup.isEmpty() && s.popupEntry("&Data") != nullptr;
             },
             out, 5000);
  }
  /// The Map menu opened: whether its Data entry can be chosen.
  ::testing::AssertionResult isDataOffered()
  {
    KwEEditorState menu;
    if (!openMapMenu(&menu))
      return ::testing::AssertionFailure() << "the Map menu did not open";
    const bool isOffered = menu.popupEntry("&Data")->isEnabled;
    closeMenus();
    if (!waitForState([](const KwEEditorState &s) { return s.popup.isEmpty(); }))
      return ::testing::AssertionFailure() << "the Map menu did not close";
    return isOffered ? ::testing::AssertionSuccess() << "Data can be chosen"
                     : ::testing::AssertionFailure() << "Data cannot be chosen";
  }
  /// Opens Map > Data; true once its pop-up is up and mapped on the
  /// display beside the Map menu (the Data pop-up is the second one).
  bool dataMenuIsShown(KwEEditorState *out)
  {
    KwEEditorState menu;
    if (!openMapMenu(&menu) || !keys({"d"}))
      return false;
    // The Data pop-up opens beside the Map menu: wait for the state to
    // name it, and for the display to show it there.
    KwEEditorState now = menu;
    const bool isOpen = waitForState(
        [&menu](const KwEEditorState &s) {
          return !s.popup.isEmpty() && s.popup.left() >= menu.popup.right() - 4;
        },
        &now, 5000);
    *out = now;
    if (!isOpen)
      return false;
    for (int tries = 0; tries < 50; ++tries)
    {
      if (input().isWindowShownAt(state().popup))
      {
        *out = state();
        return true;
      }
      QThread::msleep(100);
    }
    return false;
  }
  void closeMenus() { keys({"Escape", "Escape", "Escape"}); }
};

// No map, a new map, the map of a building beside it, the building's map
// closed (the new one shown again), every map closed, the building's map
// opened again: Data can be chosen only for the building's map, and opens
// with its entries each time.
TEST_F(KwEMapMenuEndToEndTest, MapDataIsOfferedForTheShownMapAfterAnyOrderOfMaps)
{
  const QString map = copyMap("intel-lab.map");
  ASSERT_FALSE(map.isEmpty());
  ASSERT_TRUE(startEditor());
  ASSERT_TRUE(waitForState([](const KwEEditorState &s) { return s.isRead; }));

  // No map yet: Map > Data has nothing to offer.
  EXPECT_FALSE(isDataOffered()) << "without a map";

  // A new map holds nothing to show or hide either.
  ASSERT_TRUE(activateEditor());
  ASSERT_TRUE(chooseFromFileMenu('n'));
  ASSERT_TRUE(waitForState([](const KwEEditorState &s) { return s.hasView && s.isReady; }));
  EXPECT_FALSE(isDataOffered()) << "for a new map";
  RecordProperty("screenshot", screenshot("map-data-new").toStdString());

  // The map of a building opened beside it: its entries are shown.
  ASSERT_TRUE(openFile(map));
  KwEEditorState shown;
  EXPECT_TRUE(dataMenuIsShown(&shown)) << "Map > Data did not open after File > Open";
  EXPECT_NE(shown.popupEntry("&Points"), nullptr) << "the building's points are not offered";
  closeMenus();
  ASSERT_TRUE(waitForState([](const KwEEditorState &s) { return s.popup.isEmpty(); }));

  // The building's map closed: the new map is shown again, with nothing.
  ASSERT_TRUE(activateEditor());
  ASSERT_TRUE(chooseFromFileMenu('c'));
  ASSERT_TRUE(waitForState([](const KwEEditorState &s) { return s.windows == 1 && s.hasView; }));
  EXPECT_FALSE(isDataOffered()) << "for the new map shown again";

  // Every map closed, then the building's map again.
  ASSERT_TRUE(activateEditor());
  ASSERT_TRUE(chooseFromFileMenu('c')); // the new map, unchanged, goes without a question
  ASSERT_TRUE(waitForState([](const KwEEditorState &s) { return s.windows == 0; }));
  EXPECT_FALSE(isDataOffered()) << "after every map was closed";
  ASSERT_TRUE(openFile(map));
  EXPECT_TRUE(dataMenuIsShown(&shown)) << "Map > Data did not open after the maps were closed";
  closeMenus();
  ASSERT_TRUE(quitEditor()) << editor().log().right(2000).toStdString();
}

// A new map takes another map's room with File > Insert Map... and the
// tools' Insert: Data is offered, with the points; Ctrl+Z takes the
// insert back and Data with it, Ctrl+Shift+Z brings both back.  Saved
// under a name, closed and opened again, the map offers Data at once.
TEST_F(KwEMapMenuEndToEndTest, MapDataOfANewMapIsOfferedOnceItHoldsPoints)
{
  const QString room = writeFile("room.map", roomMapText(10000, 100, QByteArray()));
  ASSERT_TRUE(startEditor());
  ASSERT_TRUE(activateEditor());
  ASSERT_TRUE(chooseFromFileMenu('n'));
  ASSERT_TRUE(waitForState([](const KwEEditorState &s) { return s.hasView && s.isReady; }));
  EXPECT_FALSE(isDataOffered()) << "for the new map";

  ASSERT_TRUE(activateEditor());
  ASSERT_TRUE(chooseFileFromFileMenu('i', room));
  ASSERT_TRUE(waitForState([](const KwEEditorState &s) {
    return s.modal.isEmpty() && s.button("&Insert") != nullptr && s.hasView;
  })) << "the Insert Map tools are shown";
  ASSERT_TRUE(pressButton("&Insert"));
  ASSERT_TRUE(waitForState(
    [](const KwEEditorState &s) { return s.button("&Insert") == nullptr && s.isUndoAt(1); }))
    << "the room is merged";
  KwEEditorState shown;
  EXPECT_TRUE(dataMenuIsShown(&shown)) << "Map > Data did not open for the merged points";
  EXPECT_NE(shown.popupEntry("&Points"), nullptr);
  closeMenus();
  ASSERT_TRUE(waitForState([](const KwEEditorState &s) { return s.popup.isEmpty(); }));

  ASSERT_TRUE(keys({"ctrl+z"}));
  ASSERT_TRUE(waitForSteps(0, 1));
  EXPECT_FALSE(isDataOffered()) << "after the insert was undone";
  ASSERT_TRUE(keys({"ctrl+shift+z"}));
  ASSERT_TRUE(waitForSteps(1, 0));
  EXPECT_TRUE(isDataOffered()) << "after the insert was redone";

  ASSERT_TRUE(activateEditor());
  ASSERT_TRUE(chooseFromFileMenu('a'));
  ASSERT_TRUE(waitForModal("Save Map File As"));
  ASSERT_TRUE(waitForState([](const KwEEditorState &s) { return s.focusName == "fileNameEdit"; }));
  const QString merged = QDir(dir()).filePath("merged.map");
  ASSERT_TRUE(replaceText(merged) && keys({"Return"}));
  ASSERT_TRUE(waitForState(
    [&merged](const KwEEditorState &s) { return s.modal.isEmpty() && s.file == merged && !s.title.endsWith('*'); }))
    << "the map was not saved as merged.map";
  ASSERT_TRUE(activateEditor());
  ASSERT_TRUE(chooseFromFileMenu('c'));
  ASSERT_TRUE(waitForState([](const KwEEditorState &s) { return s.windows == 0; }));
  ASSERT_TRUE(openFile(merged));
  EXPECT_TRUE(isDataOffered()) << "for the merged map opened again";
  ASSERT_TRUE(quitEditor()) << editor().log().right(2000).toStdString();
  EXPECT_FALSE(editor().log().contains("ASSERT:"));
}

// Map > Data torn off over a map with four kinds of its own, the map
// closed, another map with three opened: the torn-off menu shows the kinds
// of the shown map only (none without a map), its entries show and hide
// that map's kinds, and no road logs a broken precondition.
TEST_F(KwEMapMenuEndToEndTest, ATornOffDataMenuFollowsTheShownMap)
{
  const QString first = writeFile(
    "first.map", roomMapText(10000, 500, kindsLines({"HiddenA", "Pillar", "Shelf", "HiddenB"})));
  const QString second =
    writeFile("second.map", roomMapText(10000, 500, kindsLines({"Crate", "HiddenC", "Rack"})));
  ASSERT_TRUE(startEditor({first}));
  ASSERT_TRUE(waitForMap(first));

  // Map > Data, then a click on its tear-off line at the top.
  KwEEditorState data;
  ASSERT_TRUE(dataMenuIsShown(&data));
  const QStringList firstItems = {"HiddenA Items", "Pillar Items", "Shelf Items", "HiddenB Items"};
  ASSERT_TRUE(input().moveTo(QPoint(data.popup.center().x(), data.popup.center().y())));
  ASSERT_TRUE(input().click(QPoint(data.popup.center().x(), data.popup.top() + 4)));
  KwEEditorState torn;
  ASSERT_TRUE(waitForState(
    [&firstItems](const KwEEditorState &s) {
      return s.popup.isEmpty() && s.tornOffMenus.size() == 1 &&
             itemEntries(s.tornOffMenus.first()) == firstItems;
    },
    &torn))
    << "the torn-off Data menu does not show the first map's kinds: "
    << (torn.tornOffMenus.isEmpty() ? std::string("no torn-off menu")
                                    : itemEntries(torn.tornOffMenus.first()).join(", ").toStdString());
  screenshot("torn-off-first");

  // The first map closed: no kind of it is left to choose.
  ASSERT_TRUE(activateEditor());
  ASSERT_TRUE(chooseFromFileMenu('c'));
  ASSERT_TRUE(waitForState(
    [](const KwEEditorState &s) {
      return s.windows == 0 && s.tornOffMenus.size() == 1 &&
             itemEntries(s.tornOffMenus.first()).isEmpty();
    },
    &torn))
    << "the closed map's kinds stay: " << itemEntries(torn.tornOffMenus.value(0)).join(", ").toStdString();
  for (const KwEEditorState::MenuEntry &entry : torn.tornOffMenus.first().entries)
    EXPECT_FALSE(entry.isEnabled) << entry.text.toStdString() << " can be chosen without a map";

  // The second map: its three kinds, and a click on one hides its objects.
  ASSERT_TRUE(openFile(second));
  const QStringList secondItems = {"Crate Items", "HiddenC Items", "Rack Items"};
  ASSERT_TRUE(waitForState(
    [&secondItems](const KwEEditorState &s) {
      return s.tornOffMenus.size() == 1 && itemEntries(s.tornOffMenus.first()) == secondItems;
    },
    &torn))
    << "the torn-off menu does not show the second map's kinds: "
    << itemEntries(torn.tornOffMenus.value(0)).join(", ").toStdString();
  for (const KwEEditorState::MenuEntry &entry : torn.tornOffMenus.first().entries)
    if (entry.text == "Crate Items")
    {
      EXPECT_TRUE(entry.isChecked) << "the crates are not shown";
      ASSERT_TRUE(input().click(entry.rect.center()));
    }
  EXPECT_TRUE(waitForState([](const KwEEditorState &s) {
    for (const KwEEditorState::MenuEntry &entry : s.tornOffMenus.value(0).entries)
      if (entry.text == "Crate Items")
        return !entry.isChecked;
    return false;
  })) << "a click on Crate Items did not hide the crates";
  screenshot("torn-off-second");
  ASSERT_TRUE(activateEditor());
  ASSERT_TRUE(quitEditor()) << editor().log().right(2000).toStdString();
  EXPECT_FALSE(editor().log().contains("ASSERT:")) << editor().log().right(3000).toStdString();
}

// Map > Legend..., closed, then the map closed, opened and closed again and
// the program left: no road logs a broken precondition.
TEST_F(KwEMapMenuEndToEndTest, TheLegendLetsGoOfAMapThatIsClosed)
{
  const QString map = copyMap("intel-lab.map");
  ASSERT_FALSE(map.isEmpty());
  ASSERT_TRUE(startEditor({map}));
  ASSERT_TRUE(waitForMap(map));
  ASSERT_TRUE(activateEditor());
  // Legend... is the menu's last entry.
  ASSERT_TRUE(keys({"alt+m", "Up", "Return"}));
  ASSERT_TRUE(waitForState([](const KwEEditorState &s) {
    for (const QString &dialog : s.dialogs)
      if (dialog.endsWith("Map Legend"))
        return true;
    return false;
  })) << "the legend did not open";
  KwEEditorState legend;
  ASSERT_TRUE(waitForState(
      [](const KwEEditorState &s) {
        for (const KwEEditorState::Button &b : s.dialogButtons)
          if (b.dialog.endsWith("Map Legend") && QString(b.text).remove('&') == "OK")
            return true;
        return false;
      },
      &legend));
  for (const KwEEditorState::Button &b : legend.dialogButtons)
    if (b.dialog.endsWith("Map Legend") && QString(b.text).remove('&') == "OK") {
      ASSERT_TRUE(input().click(b.rect.center()));
    }
  ASSERT_TRUE(waitForState([](const KwEEditorState &s) {
    for (const QString &dialog : s.dialogs)
      if (dialog.endsWith("Map Legend"))
        return false;
    return true;
  })) << "the legend did not close";

  for (int round = 0; round < 2; ++round)
  {
    ASSERT_TRUE(activateEditor());
    ASSERT_TRUE(chooseFromFileMenu('c'));
    ASSERT_TRUE(waitForState([](const KwEEditorState &s) { return s.windows == 0; }));
    ASSERT_TRUE(openFile(map));
  }
  ASSERT_TRUE(activateEditor());
  ASSERT_TRUE(quitEditor()) << editor().log().right(2000).toStdString();
  EXPECT_FALSE(editor().log().contains("ASSERT:"));
}
