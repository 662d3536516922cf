/*
 * Checks which map view modes can be on together in an edit window, which signals a switch sends,
 * and how the window names its image and save files. The mode tests share a fixture that reads a
 * small map into a window under a main window and takes the mode manager from that window. Each
 * test drives the manager through its public calls, then compares the set of active modes or the
 * recorded signals with what is expected. The naming test stands apart and builds its own windows.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <memory>
#include <vector>

#include "KwEEditMapWindow.h"
#include "KwEMainWindow.h"
#include "KwEMapViewModeManager.h"
#include "KwEMapEditSupport.h"
#include "RyQEnv.h"

namespace {

using M = KwEMapViewModeManager;

class KwEMapViewModeManagerTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // As in the program: a map's data goes when its last window lets go,
    // and the modes are those of a window, under the main window, whose
    // map was read.
    wasAutoDelete = RyQEnv::getIt()->isAutoDeleteMapData();
    // The old value is saved before the first assertion that can end SetUp early, because
    // googletest runs TearDown even then and the flag is restored there.
    RyQEnv::getIt()->setAutoDeleteMapData(true);
    ASSERT_TRUE(dir.isValid());
    // The map has a goal kind of its own, which the goal tool offers.
    main = std::make_unique<KwEMainWindow>();
    // The GoalType line supplies the "Pickup" sub-type that the add-item test selects later.
    // NumPoints agrees with the two lines after DATA.
    window = kweReadMapWindow(
        dir.filePath("modes.map"),
        "2D-Map\nMinPos: 0 0\nMaxPos: 1000 1000\nNumPoints: 2\nResolution: 10\n"
        "MapInfo: GoalType Name=Pickup\n"
        "Vizev: Goal 500 500 0.0 \"\" ICON \"G1\"\nDATA\n0 0\n1000 1000\n");
    // A fatal failure here skips the test body, so no test runs with an unset manager.
    ASSERT_NE(window, nullptr);
    manager = window->modeManager();
  }
  void TearDown() override
  {
    // The window goes before the main window it was opened under. After a failed SetUp the pointer
    // may still be null, which delete accepts.
    delete window;
    QCoreApplication::sendPostedEvents(nullptr, 0);
    // Deferred deletions are asked for by type, since Qt can leave them queued in a general flush
    // made outside a running event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    main.reset();
    // Restored last, so the flag is still on while the posted deletions run.
    RyQEnv::getIt()->setAutoDeleteMapData(wasAutoDelete);
  }
  bool wasAutoDelete = false;
  // Collects the active modes in ascending enum order, so expected lists must be written in that
  // order too: NORMAL_MODE comes before ZOOM_MODE, and that before SELECT_MODE, whichever was
  // switched on first.
  std::vector<M::ModeType> active()
  {
    std::vector<M::ModeType> modes;
    for (int i = 0; i < M::MODE_COUNT; ++i)
      if (manager->isActive(static_cast<M::ModeType>(i)))
        modes.push_back(static_cast<M::ModeType>(i));
    return modes;
  }

  QTemporaryDir dir;
  std::unique_ptr<KwEMainWindow> main;
  KwEEditMapWindow *window = nullptr;
  M *manager = nullptr;
};

TEST_F(KwEMapViewModeManagerTest, StartsInNormalAndSelect)
{
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(manager, window->modeManager());
  EXPECT_EQ(active(), (std::vector<M::ModeType>{M::NORMAL_MODE, M::SELECT_MODE}));
  // Relies on the robot modes having consecutive enum values between these two.
  for (int mode = M::GO_TO_GOAL_MODE; mode <= M::ROBOT_CONTROL_MODE; ++mode)
    EXPECT_FALSE(manager->isEnabled(static_cast<M::ModeType>(mode)));
  EXPECT_EQ(M::getModeTypeName(M::LOC_TO_POINT_EXTENDED_MODE), "LOC_TO_POINT_EXTENDED_MODE");
  EXPECT_TRUE(M::getModeTypeName(15).isEmpty());
  EXPECT_NE(manager->getActiveCursor(), nullptr);
}

TEST_F(KwEMapViewModeManagerTest, SwitchTable)
{
  struct Case {
    const char *name;
    bool on;
    M::ModeType mode;
    const char *subType;
    std::vector<M::ModeType> expected;
  };
  // The rows are steps of one sequence on the same manager, not independent cases: zoom, switched
  // on in the first row, stays in the expected lists until "zoom off". Moving or removing a row
  // changes what the later ones must expect.
  const std::vector<Case> cases = {
      {"zoom with normal", true, M::ZOOM_MODE, nullptr, {M::NORMAL_MODE, M::ZOOM_MODE, M::SELECT_MODE}},
      {"tracking replaces normal", true, M::TRACKING_ROBOT_MODE, nullptr,
       {M::TRACKING_ROBOT_MODE, M::ZOOM_MODE, M::SELECT_MODE}},
      {"normal replaces tracking", true, M::NORMAL_MODE, nullptr, {M::NORMAL_MODE, M::ZOOM_MODE, M::SELECT_MODE}},
      {"zoom off", false, M::ZOOM_MODE, nullptr, {M::NORMAL_MODE, M::SELECT_MODE}},
      {"add item replaces select", true, M::ADD_ITEM_MODE, "Goal", {M::NORMAL_MODE, M::ADD_ITEM_MODE}},
      {"eraser replaces add item", true, M::ERASE_POINTS_MODE, nullptr, {M::NORMAL_MODE, M::ERASE_POINTS_MODE}},
      {"map insert", true, M::MAP_INSERT_MODE, nullptr, {M::NORMAL_MODE, M::MAP_INSERT_MODE}},
      {"goal pick", true, M::GOAL_PICK_MODE, nullptr, {M::NORMAL_MODE, M::GOAL_PICK_MODE}},
      {"goal pick off brings select back", false, M::GOAL_PICK_MODE, nullptr, {M::NORMAL_MODE, M::SELECT_MODE}},
      {"no action mode sets no flag", true, M::NO_ACTION_MODE, nullptr, {M::NORMAL_MODE, M::SELECT_MODE}},
      {"scan import sets no flag", true, M::SCAN_IMPORT_MODE, nullptr, {M::NORMAL_MODE, M::SELECT_MODE}},
      {"no display mode sets no flag", true, M::NO_DISPLAY_MODE, nullptr, {M::NORMAL_MODE, M::SELECT_MODE}},
      {"robot modes are unavailable", true, M::GO_TO_GOAL_MODE, nullptr, {M::NORMAL_MODE, M::SELECT_MODE}},
      {"go to point unavailable", true, M::GO_TO_POINT_MODE, nullptr, {M::NORMAL_MODE, M::SELECT_MODE}},
      {"localize unavailable", true, M::LOC_TO_POINT_EXTENDED_MODE, nullptr, {M::NORMAL_MODE, M::SELECT_MODE}},
      {"robot control unavailable", true, M::ROBOT_CONTROL_MODE, nullptr, {M::NORMAL_MODE, M::SELECT_MODE}},
      {"select off comes back on", false, M::SELECT_MODE, nullptr, {M::NORMAL_MODE, M::SELECT_MODE}},
      {"normal off comes back on", false, M::NORMAL_MODE, nullptr, {M::NORMAL_MODE, M::SELECT_MODE}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const QString subType = c.subType ? QString(c.subType) : QString();
    if (c.on)
      manager->activate(c.mode, subType);
    else
      manager->deactivate(c.mode, subType);
    // Does not stop the loop on failure, so one wrong step can make later rows fail as well; the
    // first trace name reported is the one to look at.
    EXPECT_EQ(active(), c.expected);
  }
}

TEST_F(KwEMapViewModeManagerTest, AddItemSignalsAndSubTypes)
{
  std::vector<bool> select;
  std::vector<std::pair<QString, bool>> addItem;
  QObject::connect(manager, &M::selectModeChanged, [&](bool on) { select.push_back(on); });
  QObject::connect(manager, &M::addItemModeChanged,
                   [&](const QString &type, bool on) { addItem.emplace_back(type, on); });
  manager->activate(M::ADD_ITEM_MODE, "Goal");
  // Exactly one signal is expected, as select gives way to add item.
  EXPECT_EQ(select, std::vector<bool>{false});
  // Guards the back() call below; the number of signals is left open and only the last one is
  // checked.
  ASSERT_FALSE(addItem.empty());
  EXPECT_EQ(addItem.back(), std::make_pair(QString("Goal"), true));
  EXPECT_EQ(manager->getActiveSubType(), "Goal");

  // The same type again changes nothing.
  const size_t before = addItem.size();
  manager->activate(M::ADD_ITEM_MODE, "Goal");
  EXPECT_EQ(addItem.size(), before);

  // A sub-type for another parent type is ignored by the two-argument form.
  manager->setActiveSubType("Dock", "DockA");
  EXPECT_TRUE(manager->getSubType("Dock").isNull());
  // "Goal" is the type being added, so this sub-type is taken, and the mode stays on.
  manager->setActiveSubType("Goal", "Pickup");
  EXPECT_EQ(manager->getSubType("Goal"), "Pickup");
  EXPECT_TRUE(manager->isActive(M::ADD_ITEM_MODE));

  // Drops the earlier false, so the check below sees only what deactivate sends.
  select.clear();
  manager->deactivate(M::ADD_ITEM_MODE);
  EXPECT_TRUE(manager->isActive(M::SELECT_MODE));
  EXPECT_EQ(select, std::vector<bool>{true});
  EXPECT_TRUE(manager->getActiveSubType().isEmpty());
}

TEST_F(KwEMapViewModeManagerTest, EnablingUnavailableModeIsIgnored)
{
  std::vector<int> enabled;
  QObject::connect(manager, &M::enabledChanged, [&](int mode, bool) { enabled.push_back(mode); });
  manager->setEnabled(M::GO_TO_GOAL_MODE, true);
  EXPECT_FALSE(manager->isEnabled(M::GO_TO_GOAL_MODE));
  manager->setEnabled(M::ZOOM_MODE, false);
  manager->activate(M::ZOOM_MODE);
  EXPECT_FALSE(manager->isActive(M::ZOOM_MODE));
  // One entry shows both halves: the refused enabling of the goal mode sent nothing, and disabling
  // zoom sent its signal once.
  EXPECT_EQ(enabled, std::vector<int>{M::ZOOM_MODE});
}

TEST(KwEEditMapWindow, ScaledImageNames)
{
  // Declared before the edit window and so destroyed after it, the same order the fixture keeps.
  KwEMainWindow main;
  KwEEditMapWindow window("/tmp/maps/map.map");
  const RyQRect rect(0, 0, 1000, 500);
  EXPECT_EQ(window.makeScaledImageName("map.jpg", "JPEG", rect, 10, 0, 1), "map_1010_000000.jpg");
  // A name that already carries the scale part comes back unchanged instead of gaining a second
  // one.
  EXPECT_EQ(window.makeScaledImageName("map_1010_000000.jpg", "JPEG", rect, 10, 0, 1),
            "map_1010_000000.jpg");
  EXPECT_EQ(window.makeScaledImageName("map.png", "PNG", rect, 10, 0, 1), "map_1010_000000.png");
  // Differs from the call above only in the second number, 10 instead of 0, and the name then gets
  // no scale part.
  EXPECT_EQ(window.makeScaledImageName("map.png", "PNG", rect, 10, 10, 1), "map.png");
  EXPECT_EQ(window.getFileFormat(), "Map");
  // The extension follows the chosen filter and replaces the one typed: "floor.map" becomes
  // "floor.png".
  EXPECT_EQ(window.adjustSaveFileName("floor.map", "PNG Image (*.png)"), "floor.png");
  EXPECT_TRUE(window.getSaveFilter().startsWith("Map (*.map);;JPEG Image (*.jpg)"));
}

} // namespace
