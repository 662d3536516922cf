// The editor on a small screen (1024x768, no window manager), as a person
// meets it: a map with many kinds of its own (a wide Draw tool bar), its
// buttons without labels and with them; both builders beside a maximised
// map, Window > Tile and File > New, and the Scan Settings of a scan log;
// an area of the map's own kind drawn from the menu of Advanced Areas,
// whose arrow is at the far end of the Draw tool bar.  After each step the
// main window, every tool-bar button shown and every dialog's buttons lie
// inside the screen, and the map keeps a third of its window beside the
// builders.  A screenshot of each step is kept beside the test's files.

#include <QDir>
#include <QFile>
#include <memory>

#include "KwEEndToEnd.h"
#include "RyMapObject.h"
#include "RyMapSimple.h"

namespace
{
const char *const APP = "Varevez3";

/// Kinds of every family, so that the Draw tool bar shows its advanced
/// points, lines and areas; schedules among the map's features, so that
/// the Schedule Builder is offered; a route for the Route Builder.
QByteArray ownKindLines()
{
  QByteArray lines = "MetaInfo: Feature \"Name=Schedules\"\n"
                     "TaskInfo: GoalTaskDesc \"Name=goto\" \"Desc=Go to a goal\"\n"
                     "TaskInfo: ArgDesc \"Name=Goal\" \"Parent=goto\" \"Type=string\" "
                     "\"Priority=Important\" \"Desc=The goal\"\n"
                     "RouteInfo: Route \"Patrol\"\n"
                     "RouteInfo: GoalTask \"goto\" \"G1\"\n";
  for (const char *name : {"Beacon", "Charger", "Marker"})
    lines += QByteArray("MapInfo: LocationType Name=") + name + "\n";
  for (const char *name : {"Fence", "Rail"})
    lines += QByteArray("MapInfo: BoundaryType Name=") + name + "\n";
  for (const char *name : {"Slow", "Quiet", "Wet"})
    lines += QByteArray("MapInfo: SectorType Name=") + name + "\n";
  lines += "Vizev: Goal 2000 2000 0.000000 \"\" ICON \"G1\"\n"
           "Vizev: Beacon 4000 4000 0.000000 \"\" ICON \"B1\"\n";
  return lines;
}

QString rectText(const QRect &r)
{
  return QString("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}
} // namespace

class KwESmallScreenEndToEndTest : public KwEEndToEndTest
{
protected:
  QSize screenSize() const override { return QSize(1024, 768); }

  /// The main window, its tool-bar buttons and every dialog button that
  /// is shown lie inside the screen; the buttons inside the main window.
  ::testing::AssertionResult isAllInReach(const KwEEditorState &s)
  {
    const QRect screen(QPoint(0, 0), screenSize());
    if (!screen.contains(s.main))
      return ::testing::AssertionFailure()
             << "the main window " << rectText(s.main).toStdString() << " leaves the screen";
    for (const KwEEditorState::Button &b : s.buttons)
      if (!s.main.contains(b.rect))
        return ::testing::AssertionFailure()
               << "the button " << b.text.toStdString() << " at " << rectText(b.rect).toStdString()
               << " is outside the main window " << rectText(s.main).toStdString();
    for (const KwEEditorState::Button &b : s.dialogButtons)
      if (!screen.contains(b.rect))
        return ::testing::AssertionFailure()
               << "the button " << b.text.toStdString() << " of " << b.dialog.toStdString()
               << " at " << rectText(b.rect).toStdString() << " leaves the screen";
    if (s.hasView && !screen.contains(s.view))
      return ::testing::AssertionFailure()
             << "the map view " << rectText(s.view).toStdString() << " leaves the screen";
    return ::testing::AssertionSuccess();
  }

  /// Waits until everything is in reach (a layout may take a moment to
  /// settle), keeps a screenshot of the step and reports what is not.
  void expectAllInReach(const char *step)
  {
    KwEEditorState now;
    const bool isInReach =
      waitForState([this](const KwEEditorState &s) { return s.isRead && isAllInReach(s); }, &now);
    screenshot(step);
    EXPECT_TRUE(isInReach) << step << ": " << isAllInReach(now).message();
  }
};

TEST_F(KwESmallScreenEndToEndTest, EveryControlStaysOnASmallScreen)
{
  const QString map = writeFile("kinds.map", roomMapText(20000, 500, ownKindLines()));
  editor().setSetting("MainWindow/LookAndFeel/isEditMaximized", true);
  // Buttons with icons only (with their labels, see below).
  editor().setSetting("MainWindow/LookAndFeel/isShowLabels", false);
  ASSERT_TRUE(startEditor({map}));
  KwEEditorState before;
  ASSERT_TRUE(waitForMap(map, &before));
  ASSERT_NE(before.button("Select"), nullptr) << "the Draw tool bar is shown";
  expectAllInReach("own-kinds");

  // Routes > Route Builder, then Routes > Schedule Builder: the map keeps
  // a third of its window beside them.
  KwEEditorState both;
  ASSERT_TRUE(showBothBuilders(before, &both));
  expectAllInReach("both-builders");
  EXPECT_TRUE(waitForState(
    [](const KwEEditorState &s) {
      return s.hasView && !s.mapWindow.isEmpty() && s.view.width() * 3 >= s.mapWindow.width();
    },
    &both))
    << "the map view is " << both.view.width() << " pixels wide in a window of "
    << both.mapWindow.width();

  // Window > Tile, then File > New: the main window stays on the screen.
  ASSERT_TRUE(activateEditor());
  ASSERT_TRUE(keys({"alt+w", "t"}));
  ASSERT_TRUE(activateEditor());
  ASSERT_TRUE(chooseFromFileMenu('n'));
  ASSERT_TRUE(waitForState([](const KwEEditorState &s) { return s.windows == 2; }));
  expectAllInReach("tile-and-new");

  // A scan log: its processing fails without the engine; then Scan Tools
  // > Settings opens on the screen with its buttons in reach.
  const QString scan = writeFile("hall.2d", "LaserOdometryLog\nversion: 3\nlocationTypes: "
                                            "robot\nsick1conf: -90 90 361\ntime: 0.1\n"
                                            "robot: 0 0 0\n");
  ASSERT_TRUE(activateEditor());
  ASSERT_TRUE(chooseFileFromFileMenu('o', scan));
  KwEEditorState now;
  ASSERT_TRUE(waitForModal(QString("%1 - Scan Error").arg(APP), &now))
    << editor().log().right(2000).toStdString();
  ASSERT_TRUE(input().click(now.modalRect.center()));
  ASSERT_TRUE(keys({"Return"}));
  ASSERT_TRUE(waitForState(
    [&scan](const KwEEditorState &s) { return s.modal.isEmpty() && s.file == scan; }, &now));
  expectAllInReach("scan-window");
  const KwEEditorState::Button *settings = now.button("Settin&gs");
  ASSERT_NE(settings, nullptr) << "the Scan tools show Settings";
  ASSERT_TRUE(input().click(settings->rect.center()));
  ASSERT_TRUE(waitForState(
    [](const KwEEditorState &s) {
      return s.dialogs.contains(QString("%1 - Scan Settings").arg(APP)) &&
             s.dialogButton("Cancel") != nullptr;
    },
    &now))
    << "Scan Settings did not open";
  expectAllInReach("scan-settings");
}

// With the buttons' labels shown, the Draw tool bar of such a map is wider
// than this screen with its labels on one line: it writes them on two, so
// that Snap and the arrow of Advanced Areas stay on the screen, with the
// icons of all its buttons on one line, and that arrow's menu draws an
// area of the map's own kind.
TEST_F(KwESmallScreenEndToEndTest, EveryButtonStaysOnASmallScreenWithItsLabel)
{
  const QString map = writeFile("kinds.map", roomMapText(20000, 500, ownKindLines()));
  editor().setSetting("MainWindow/LookAndFeel/isEditMaximized", true);
  editor().setSetting("MainWindow/LookAndFeel/isShowLabels", true);
  ASSERT_TRUE(startEditor({map}));
  KwEEditorState now;
  ASSERT_TRUE(waitForMap(map, &now));
  for (const char *text : {"Select", "Advanced Points", "Advanced Lines", "Advanced Areas", "Snap"})
    ASSERT_TRUE(waitForState([text](const KwEEditorState &s) { return s.button(text) != nullptr; },
                             &now))
      << text << " is not shown";
  expectAllInReach("labels");
  ASSERT_TRUE(waitForState([](const KwEEditorState &s) { return s.isRead; }, &now));
  EXPECT_LE(now.main.width(), 1024);
  const QRect snap = now.button("Snap")->rect;
  EXPECT_LE(snap.right(), 1023) << "Snap ends at " << snap.right();
  // The Draw buttons with labels on one line and on two stand side by
  // side, as high as each other, so that their icons (drawn at a button's
  // top) are on one line.
  const QRect select = now.button("Select")->rect;
  for (const char *text : {"Eraser", "Goal", "Forbidden Line", "Home Area", "Advanced Points",
                           "Advanced Areas", "Snap"})
  {
    const KwEEditorState::Button *b = now.button(text);
    ASSERT_NE(b, nullptr) << text;
    EXPECT_TRUE(b->rect.top() == select.top() && b->rect.height() == select.height())
      << text << " at " << rectText(b->rect).toStdString() << " beside Select at "
      << rectText(select).toStdString();
  }

  // The arrow of Advanced Areas opens its menu on the screen; its first
  // kind draws an area.
  ASSERT_TRUE(activateEditor());
  const QRect areas = now.button("Advanced Areas")->rect;
  ASSERT_LE(areas.right(), 1023) << "the arrow of Advanced Areas is off the screen";
  ASSERT_TRUE(input().click(QPoint(areas.right() - 3, areas.center().y())));
  KwEEditorState menu;
  ASSERT_TRUE(waitForState([](const KwEEditorState &s) { return !s.popup.isEmpty(); }, &menu))
    << "the menu of Advanced Areas did not open";
  screenshot("labels-areas-menu");
  EXPECT_TRUE(QRect(QPoint(0, 0), screenSize()).contains(menu.popup))
    << "the menu at " << rectText(menu.popup).toStdString() << " leaves the screen";
  ASSERT_TRUE(keys({"Down", "Return"}));
  ASSERT_TRUE(waitForState(
    [](const KwEEditorState &s) { return s.popup.isEmpty() && s.addType == "Sector"; }, &now));
  ASSERT_TRUE(input().drag(now.inView(0.3, 0.3), now.inView(0.6, 0.6)));
  ASSERT_TRUE(waitForSteps(1, 0, &now));
  ASSERT_TRUE(saveFile());
  ASSERT_TRUE(quitEditor()) << editor().log().right(2000).toStdString();

  std::unique_ptr<RyMapSimple> saved = readMap(map);
  ASSERT_TRUE(saved);
  QStringList areaTypes;
  for (RyMapObject *object : *saved->getMapObjects())
    if (QStringList({"Slow", "Quiet", "Wet"}).contains(QString::fromUtf8(object->getType())))
      areaTypes << QString::fromUtf8(object->getType());
  EXPECT_EQ(areaTypes.size(), 1) << areaTypes.join(", ").toStdString();
}
