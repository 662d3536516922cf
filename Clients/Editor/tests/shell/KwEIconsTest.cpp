// Every icon the program asks for is there and loads: the test builds the
// main window with its menus and tool bars, opens a map, opens every menu
// and sub-menu, shows the route and schedule builders with a calendar
// block, and then loads each icon the environment was asked for.

#include <algorithm>

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QTemporaryDir>

#include "KwEActionsMap.h"
#include "KwEEditMapWindow.h"
#include "KwEMainWindow.h"
#include "KwEShellTestStore.h"
#include "KwETestSupport.h"
#include "RyQCalendarDayGroupItem.h"
#include "RyQMap.h"
#include "RyQGlobal.h"
#include "RyQMapData.h"
#include "RyQMapRobotPrototypeMgr.h"
#include "RyQTestEnv.h"

namespace
{
class IconsMainWindow : public KwEMainWindow
{
public:
  IconsMainWindow() { init(); }
};

/// Opens the menu and every sub-menu in it, as a person browsing them.
void browse(QMenu *menu)
{
  emit menu->aboutToShow();
  for (QAction *action : menu->actions())
    if (action->menu() != nullptr)
      browse(action->menu());
}
} // namespace

class KwEIconsTest : public KwEShellTestStore
{
protected:
  void SetUp() override
  {
    KwEShellTestStore::SetUp();
    myIconDir = qEnvironmentVariable("RY_ICONS_DIR");
    if (myIconDir.isEmpty())
      GTEST_SKIP() << "RY_ICONS_DIR names no icon folder";
    RyQEnv::getIt()->setAutoDeleteMapData(true);
    RyQEnv::getIt()->setIconPath(myIconDir + "/");
  }
  void TearDown() override
  {
    kweWaitFor([] { return true; });
    KwEShellTestStore::TearDown();
  }

  QString myIconDir;
  QTemporaryDir myFiles;
};

TEST_F(KwEIconsTest, EveryIconAskedForLoads)
{
  IconsMainWindow window;
  const QString path = myFiles.filePath("icons.map");
  ASSERT_TRUE(kweWriteSmallMap(path, "Dock1"));
  window.addEditWindow(path);
  auto *mapWindow = qobject_cast<KwEEditMapWindow *>(window.activeEditWindow());
  ASSERT_NE(mapWindow, nullptr);
  ASSERT_TRUE(kweWaitFor([&] {
    return mapWindow->mapData() != nullptr && mapWindow->mapData()->isInitialized() &&
           !mapWindow->map()->itemsOfType("Goal").isEmpty();
  }));
  window.notifyActiveWindowObservers();
  for (QAction *action : window.menuBar()->actions())
    if (action->menu() != nullptr)
      browse(action->menu());

  // With a robot, the map set offers the robot's own drawing layers, each
  // with an icon of its own.
  const int robotId = RyQEnv::getIt()->getNextRobotId();
  RyQFakeToolkit robot(robotId, "Kara");
  RyQRobotToolkit::setIt(&robot);
  RyQEnv::getIt()->setCurrentRobotId(robotId);
  auto *mapSet =
    qobject_cast<KwEActionsMap *>(window.getActionSet(KwEMainWindow::MAP_ACTIONS));
  ASSERT_NE(mapSet, nullptr);
  for (const QString &type : robot.getPrototypeMgr()->registeredTypes())
    EXPECT_NE(mapSet->getShowRobotItemAction(type, true), nullptr) << qPrintable(type);
  RyQEnv::getIt()->setCurrentRobotId(RyQ::NULL_ROBOT_ID);
  RyQEnv::getIt()->removeToolkit(robotId);

  mapWindow->setPaneVisible(KwEEditMapWindow::ROUTES_PANE, true);
  mapWindow->setPaneVisible(KwEEditMapWindow::SCHEDULES_PANE, true);
  // A block of the calendar loads the marks every block may draw.
  QWidget day;
  RyQCalendarDayGroupItem block(&day);

  const QStringList asked = RyQEnv::getIt()->requestedIcons();
  // The walk reaches every folder of the main window's sets and tool bars,
  // and the builders' own.
  for (const char *folder :
       {"file/", "edit/", "draw/", "map/", "window/", "insert/", "scan/", "tasks/", "patrol/"})
    EXPECT_TRUE(std::any_of(asked.begin(), asked.end(),
                            [&](const QString &name) { return name.startsWith(folder); }))
      << folder;
  QStringList missing;
  for (const QString &name : asked)
    if (QPixmap(QDir(myIconDir).filePath(name)).isNull())
      missing << name;
  EXPECT_TRUE(missing.isEmpty()) << qPrintable(missing.join(", "));
}
