// The Map menu's Data entry and its Legend as a person meets them, in any
// order of opening and closing maps: Map > Data first chosen with no map
// still opens with its entries once a map is there, and the Legend lets go
// of a map that is closed (the log of every road is checked for broken
// preconditions when the test ends).

#include <QThread>

#include "KwEEndToEnd.h"


class KwEMapMenuEndToEndTest : public KwEEndToEndTest
{
protected:
  /// Opens Map > Data; true once its pop-up is up and mapped on the
  /// display beside the Map menu (the Data pop-up is the second one).
  bool dataMenuIsShown(KwEEditorState *out)
  {
    if (!activateEditor())
      return false;
    KwEEditorState menu;
    if (!keys({"alt+m"}) ||
        !waitForState([](const KwEEditorState &s) { return !s.popup.isEmpty(); }, &menu, 5000) ||
        !keys({"d"}))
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
        return true;
      QThread::msleep(100);
    }
    return false;
  }
  void closeMenus() { keys({"Escape", "Escape", "Escape"}); }
};

TEST_F(KwEMapMenuEndToEndTest, MapDataOpensWithItsEntriesAfterAnyOrderOfMaps)
{
  const QString map = copyMap("intel-lab.map");
  ASSERT_FALSE(map.isEmpty());
  ASSERT_TRUE(startEditor());
  ASSERT_TRUE(waitForState([](const KwEEditorState &s) { return s.isRead; }));

  // No map yet: Map > Data has nothing to offer and opens nothing.
  ASSERT_TRUE(activateEditor());
  ASSERT_TRUE(keys({"alt+m", "d"}));
  KwEEditorState empty;
  waitForState([](const KwEEditorState &s) { return !s.popup.isEmpty(); }, &empty, 3000);
  closeMenus();
  ASSERT_TRUE(waitForState([](const KwEEditorState &s) { return s.popup.isEmpty(); }));

  // A new map, then Map > Data: its entries are shown.
  ASSERT_TRUE(activateEditor());
  ASSERT_TRUE(chooseFromFileMenu('n'));
  ASSERT_TRUE(waitForState([](const KwEEditorState &s) { return s.hasView && s.isReady; }));
  KwEEditorState shown;
  EXPECT_TRUE(dataMenuIsShown(&shown)) << "Map > Data did not open after File > New";
  RecordProperty("screenshot", screenshot("map-data-new").toStdString());
  closeMenus();

  // The map of a building opened beside it: again.
  ASSERT_TRUE(waitForState([](const KwEEditorState &s) { return s.popup.isEmpty(); }));
  ASSERT_TRUE(openFile(map));
  EXPECT_TRUE(dataMenuIsShown(&shown)) << "Map > Data did not open after File > Open";
  closeMenus();

  // Every map closed, then Map > Data, then a map again.
  ASSERT_TRUE(waitForState([](const KwEEditorState &s) { return s.popup.isEmpty(); }));
  ASSERT_TRUE(activateEditor());
  ASSERT_TRUE(chooseFromFileMenu('c'));
  ASSERT_TRUE(waitForState([](const KwEEditorState &s) { return s.windows == 1; }));
  ASSERT_TRUE(activateEditor());
  ASSERT_TRUE(chooseFromFileMenu('c')); // the new map, unchanged, goes without a question
  ASSERT_TRUE(waitForState([](const KwEEditorState &s) { return s.windows == 0; }));
  ASSERT_TRUE(activateEditor());
  ASSERT_TRUE(keys({"alt+m", "d"}));
  waitForState([](const KwEEditorState &s) { return !s.popup.isEmpty(); }, &empty, 3000);
  closeMenus();
  ASSERT_TRUE(waitForState([](const KwEEditorState &s) { return s.popup.isEmpty(); }));
  ASSERT_TRUE(openFile(map));
  EXPECT_TRUE(dataMenuIsShown(&shown)) << "Map > Data did not open after the maps were closed";
  closeMenus();
  ASSERT_TRUE(quitEditor()) << editor().log().right(2000).toStdString();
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
