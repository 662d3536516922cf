// The map keeps its room beside the builders, as a person meets it on a
// small screen (1024x768): both builders shown beside a maximised or a
// restored map, the map closed and opened again (its window comes back
// with the builders the file's preferences remember), then a builder
// closed and the mouse moved over the map.  The builders' headings show
// whole beside their close buttons, and with both builders shown each
// menu opens with its Alt letter every time, as each tab does with its
// own.

#include "KwEEndToEnd.h"

namespace
{
/// Schedules among the map's features (the Schedule Builder is offered
/// only then), the robot's tasks and a route, so both builders have
/// something to show.
const char *const ROUTES =
  "MetaInfo: Feature \"Name=Schedules\"\n"
  "TaskInfo: GoalTaskDesc \"Name=goto\" \"Desc=Go to a goal\"\n"
  "TaskInfo: ArgDesc \"Name=Goal\" \"Parent=goto\" \"Type=string\" \"Priority=Important\" "
  "\"Desc=The goal\"\n"
  "RouteInfo: Route \"Patrol\"\n"
  "RouteInfo: GoalTask \"goto\" \"G1\"\n";

/// A map a person can still work in: its view keeps a third of the map
/// window.
bool isUsable(const KwEEditorState &s)
{
  return s.hasView && !s.mapWindow.isEmpty() && s.view.width() * 3 >= s.mapWindow.width();
}

/// The four headings of both builders are shown, and no button of a
/// builder covers any part of one of its headings.
::testing::AssertionResult areTitlesWhole(const KwEEditorState &s)
{
  QStringList titles;
  for (const KwEEditorState::Button &title : s.builderTitles)
  {
    titles << title.text;
    for (const KwEEditorState::Button &button : s.builderButtons)
      if (button.dialog == title.dialog && title.rect.intersects(button.rect))
        return ::testing::AssertionFailure()
               << "the button \"" << button.text.toStdString() << "\" covers "
               << (title.rect & button.rect).width() << " pixels of the heading \""
               << title.text.toStdString() << "\"";
  }
  titles.sort();
  const QStringList expected = {"Editable Lists", "Schedules", "Source Lists", "Source Lists"};
  if (titles != expected)
    return ::testing::AssertionFailure() << "the headings shown are " << titles.join(", ").toStdString();
  return ::testing::AssertionSuccess();
}
} // namespace

class KwEBuilderPanesEndToEndTest : public KwEEndToEndTest
{
protected:
  QSize screenSize() const override { return QSize(1024, 768); }

  void keepsItsRoomWhenReopenedWithBothBuilders(bool isMaximised);
  /// Starts the editor on a building's map with routes and schedules,
  /// maximised or restored, and shows both builders beside it: the state
  /// before them and with them.
  bool startWithBothBuilders(bool isMaximised, QString *map, KwEEditorState *before,
                             KwEEditorState *both)
  {
    *map = copyMap("intel-lab.map", ROUTES);
    if (map->isEmpty())
      return false;
    editor().setSetting("MainWindow/LookAndFeel/isEditMaximized", isMaximised);
    // Routes > Route Builder, then Routes > Schedule Builder.
    return startEditor({*map}) && waitForMap(*map, before) && activateEditor() &&
           showBothBuilders(*before, both);
  }
};

TEST_F(KwEBuilderPanesEndToEndTest, TheMapKeepsItsRoomWhenReopenedWithBothBuilders)
{
  keepsItsRoomWhenReopenedWithBothBuilders(true);
}

TEST_F(KwEBuilderPanesEndToEndTest, TheRestoredMapKeepsItsRoomWhenReopenedWithBothBuilders)
{
  keepsItsRoomWhenReopenedWithBothBuilders(false);
}

void KwEBuilderPanesEndToEndTest::keepsItsRoomWhenReopenedWithBothBuilders(bool isMaximised)
{
  // Both builders take room beside the map, which stays usable.
  QString map;
  KwEEditorState before;
  KwEEditorState both;
  ASSERT_TRUE(startWithBothBuilders(isMaximised, &map, &before, &both));
  EXPECT_TRUE(waitForState(isUsable, &both))
    << "the map view is " << both.view.width() << " pixels wide in a window of "
    << both.mapWindow.width();
  EXPECT_TRUE(waitForState([](const KwEEditorState &s) { return bool(areTitlesWhole(s)); }, &both))
    << areTitlesWhole(both).message();

  // File > Close, then File > Open of the same map: the builders come back
  // with it, and the map beside them is still usable.
  ASSERT_TRUE(activateEditor());
  ASSERT_TRUE(chooseFromFileMenu('c'));
  ASSERT_TRUE(waitForState([](const KwEEditorState &s) { return s.windows == 0; }));
  ASSERT_TRUE(openFile(map));
  KwEEditorState reopened;
  ASSERT_TRUE(waitForState([](const KwEEditorState &s) { return s.hasView && s.isReady; }, &reopened));
  // Both builders are back: the view is as narrow as it was beside them,
  // and no narrower than a third of the window.
  EXPECT_TRUE(waitForState([&before](const KwEEditorState &s) {
    return s.hasView && s.view.width() < before.view.width() - 100;
  }, &reopened))
    << "the builders did not come back: " << reopened.view.width();
  EXPECT_TRUE(waitForState(isUsable, &reopened))
    << "the map view is " << reopened.view.width() << " pixels wide in a window of "
    << reopened.mapWindow.width();
  // It stays so once everything has settled.
  ASSERT_TRUE(activateEditor());
  ASSERT_TRUE(input().moveTo(reopened.view.center()));
  ASSERT_TRUE(waitForState([](const KwEEditorState &s) { return s.isActive; }, &reopened));
  EXPECT_TRUE(isUsable(reopened)) << reopened.view.width() << " of " << reopened.mapWindow.width();
  EXPECT_TRUE(areTitlesWhole(reopened)) << areTitlesWhole(reopened).message();

  // Routes > Schedule Builder again closes it: the map widens.
  ASSERT_TRUE(keys({"alt+r", "s"}));
  KwEEditorState closed;
  EXPECT_TRUE(waitForState([&reopened](const KwEEditorState &s) {
    return s.hasView && s.view.width() > reopened.view.width() + 50;
  }, &closed))
    << "closing the Schedule Builder did not widen the map: " << closed.view.width();

  // The map still takes clicks where the view puts it.
  ASSERT_TRUE(input().moveTo(closed.view.center() + QPoint(20, 10)));
  ASSERT_TRUE(quitEditor()) << editor().log().right(2000).toStdString();
}

// Both builders beside a maximised map: each menu's Alt letter opens that
// menu every time (the builders' tabs once took M, T, R and H too, and a
// letter taken twice opens its menu only every other time); each tab's
// own letter brings that tab up, in one order and back.  File > Exit from
// the keyboard ends the program.
TEST_F(KwEBuilderPanesEndToEndTest, EachMenuAndTabOpensWithItsAltLetterEveryTime)
{
  QString map;
  KwEEditorState before;
  KwEEditorState both;
  ASSERT_TRUE(startWithBothBuilders(true, &map, &before, &both));

  ASSERT_TRUE(activateEditor());
  const auto isClosed = [](const KwEEditorState &s) { return s.popup.isEmpty(); };
  for (const char *letter : {"f", "e", "m", "v", "t", "r", "w", "h"})
  {
    QRect first;
    for (int press = 0; press < 2; ++press)
    {
      KwEEditorState now;
      ASSERT_TRUE(keys({QString("alt+") + letter}));
      EXPECT_TRUE(waitForState([](const KwEEditorState &s) { return !s.popup.isEmpty(); }, &now))
        << "Alt+" << letter << " opened no menu at press " << press + 1;
      if (press == 0)
        first = now.popup;
      else
        EXPECT_EQ(now.popup.topLeft(), first.topLeft())
          << "Alt+" << letter << " opened another menu at press " << press + 1;
      ASSERT_TRUE(keys({"Escape", "Escape"}));
      ASSERT_TRUE(waitForState(isClosed));
    }
  }

  // Each tab with a letter: its letter makes it the current one (a tab
  // that cannot be chosen then, a source list without entries, is passed).
  QList<KwEEditorState::BuilderTab> tabs;
  for (const KwEEditorState::BuilderTab &tab : state().builderTabs)
    if (tab.text.contains('&'))
      tabs << tab;
  ASSERT_GE(tabs.size(), 10) << "the builders' tabs are not all shown";
  int chosen = 0;
  for (int round = 0; round < 2; ++round)
  {
    for (int i = 0; i < tabs.size(); ++i)
    {
      const KwEEditorState::BuilderTab &tab = tabs.at(round == 0 ? i : tabs.size() - 1 - i);
      const KwEEditorState before = state();
      const KwEEditorState::BuilderTab *shown = before.builderTab(tab.side, tab.text);
      ASSERT_NE(shown, nullptr) << tab.text.toStdString() << " is gone";
      if (!shown->isEnabled)
        continue;
      ++chosen;
      const QString letter = tab.text.mid(tab.text.indexOf('&') + 1, 1).toLower();
      ASSERT_TRUE(keys({"alt+" + letter}));
      EXPECT_TRUE(waitForState([&tab](const KwEEditorState &s) {
        const KwEEditorState::BuilderTab *now = s.builderTab(tab.side, tab.text);
        return now != nullptr && now->isCurrent && s.popup.isEmpty();
      })) << "Alt+" << letter.toStdString() << " did not bring up the tab \""
          << tab.text.toStdString() << "\" (" << tab.side.toStdString() << ")";
    }
  }
  EXPECT_GE(chosen, 16) << "too few tabs could be chosen";
  ASSERT_TRUE(quitEditor()) << editor().log().right(2000).toStdString();
  EXPECT_FALSE(editor().log().contains("ASSERT:"));
}
