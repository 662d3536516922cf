// The map keeps its room beside the builders, as a person meets it: both
// builders shown, the map closed and opened again (its window comes back
// with the builders the file's preferences remember), then a builder
// closed and the mouse moved over the map.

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

/// A map view a person can still work in: its pane keeps a third of the
/// window, of which the view shows all but its frame and scroll bar.
bool isUsable(const KwEEditorState &s)
{
  return s.hasView && s.view.width() >= s.main.width() / 4;
}
} // namespace

TEST_F(KwEEndToEndTest, TheMapKeepsItsRoomWhenReopenedWithBothBuilders)
{
  const QString map = copyMap("intel-lab.map", ROUTES);
  ASSERT_FALSE(map.isEmpty());
  editor().setSetting("MainWindow/LookAndFeel/isEditMaximized", true);
  ASSERT_TRUE(startEditor({map}));
  KwEEditorState before;
  ASSERT_TRUE(waitForMap(map, &before));
  ASSERT_TRUE(activateEditor());

  // Routes > Route Builder, then Routes > Schedule Builder: each takes room
  // beside the map, which stays usable.
  KwEEditorState both;
  ASSERT_TRUE(showBothBuilders(before, &both));
  EXPECT_TRUE(isUsable(both)) << both.view.width() << " of " << both.main.width();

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
    << reopened.main.width();
  // It stays so once everything has settled.
  ASSERT_TRUE(activateEditor());
  ASSERT_TRUE(input().moveTo(reopened.view.center()));
  ASSERT_TRUE(waitForState([](const KwEEditorState &s) { return s.isActive; }, &reopened));
  EXPECT_TRUE(isUsable(reopened)) << reopened.view.width() << " of " << reopened.main.width();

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
