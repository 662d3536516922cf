// The main window with real map edit windows: opening, reopening, new maps
// and the clean-up of local copies of robot files when their window closes.

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "KwEEditMapWindow.h"
#include "KwEFileHistoryUserPrefs.h"
#include "KwEMainWindow.h"
#include "KwEShellTestStore.h"
#include "RyQMap.h"
#include "RyQMapData.h"

namespace
{
class EditMainWindow : public KwEMainWindow
{
public:
  EditMainWindow() { init(); }
  QString mapBeingLoaded() { return findMapBeingLoaded(); }
};

QString mapsDir() { return qEnvironmentVariable("RY_MAPS_DIR", "/work/shared/maps"); }

void settle()
{
  for (int i = 0; i < 20; ++i)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

/// Runs the event loop until the active map window has read its file and
/// built the map's items; the limit only guards against a hang.
RyQMapData *waitForMap(KwEMainWindow &window)
{
  auto *mapWindow = qobject_cast<KwEEditMapWindow *>(window.activeEditWindow());
  if (mapWindow == nullptr || mapWindow->map() == nullptr)
    return nullptr;
  bool isBuilt = false;
  QObject::connect(mapWindow->map(), &RyQMap::mapItemsCreated, [&isBuilt] { isBuilt = true; });
  QElapsedTimer guard;
  guard.start();
  while (!isBuilt && guard.elapsed() < 120000)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  RyQMapData *data = mapWindow->mapData();
  return isBuilt && data != nullptr && data->isInitialized() ? data : nullptr;
}
} // namespace

class KwEMainWindowEditTest : public KwEShellTestStore
{
protected:
  void SetUp() override
  {
    KwEShellTestStore::SetUp();
    // As in the program: a map's data goes when its last window closes.
    RyQEnv::getIt()->setAutoDeleteMapData(true);
  }

  void TearDown() override
  {
    // The windows are gone; let the environment delete their map data.
    settle();
    KwEShellTestStore::TearDown();
  }
};

TEST_F(KwEMainWindowEditTest, AMapOpensOnceAndBecomesTheCurrentFile)
{
  EditMainWindow window;
  const QString map = mapsDir() + "/intel-lab.map";
  ASSERT_TRUE(QFileInfo::exists(map));
  window.addEditWindow(map);
  // The window shows the map read from the file.
  RyQMapData *data = waitForMap(window);
  ASSERT_NE(data, nullptr);
  EXPECT_GT(data->pointCount(nullptr), 0);
  EXPECT_TRUE(window.isEditWindowOpen(map));
  EXPECT_EQ(window.getWorkspace()->subWindowList().size(), 1);
  EXPECT_NE(qobject_cast<KwEEditMapWindow *>(window.activeEditWindow()), nullptr);
  EXPECT_EQ(KwEFileHistoryUserPrefs::getIt()->getCurrent(), map);

  KwEFileHistoryUserPrefs::getIt()->setCurrent("other.map");
  window.addEditWindow(map);
  EXPECT_EQ(window.getWorkspace()->subWindowList().size(), 1);
  EXPECT_EQ(KwEFileHistoryUserPrefs::getIt()->getCurrent(), map);
}

TEST_F(KwEMainWindowEditTest, NewMapsAreNumberedAndStayOutOfTheHistory)
{
  EditMainWindow window;
  KwEFileHistoryUserPrefs::getIt()->setCurrent("before.map");
  window.addNewEditWindow();
  window.addNewEditWindow();
  settle();
  const QList<QMdiSubWindow *> subs = window.getWorkspace()->subWindowList();
  ASSERT_EQ(subs.size(), 2);
  auto *first = qobject_cast<KwEEditWindow *>(subs.at(0)->widget());
  auto *second = qobject_cast<KwEEditWindow *>(subs.at(1)->widget());
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_TRUE(first->getFilePathName().startsWith("Map1__"));
  EXPECT_TRUE(first->getFilePathName().endsWith(".map"));
  EXPECT_TRUE(second->getFilePathName().startsWith("Map2__"));
  EXPECT_TRUE(first->isNewFile());
  EXPECT_EQ(KwEFileHistoryUserPrefs::getIt()->getCurrent(), "before.map");
}

TEST_F(KwEMainWindowEditTest, ClosingTheWindowOfALocalCopyDeletesIt)
{
  EditMainWindow window;
  const QString local = QDir(myDir.path()).filePath("copy.map");
  ASSERT_TRUE(QFile::copy(mapsDir() + "/intel-lab.map", local));
  KwEFileHistoryUserPrefs::getIt()->setCurrent("before.map");
  window.addRemoteEditWindow("robot1", "maps/intel-lab.map", local);
  ASSERT_NE(waitForMap(window), nullptr);
  EXPECT_EQ(window.findLocalFilePath("robot1", "maps/intel-lab.map"), local);
  // A local copy does not enter the history.
  EXPECT_EQ(KwEFileHistoryUserPrefs::getIt()->getCurrent(), "before.map");

  KwEEditWindow *edit = window.activeEditWindow();
  ASSERT_NE(edit, nullptr);
  edit->close();
  settle();
  EXPECT_TRUE(window.findLocalFilePath("robot1", "maps/intel-lab.map").isNull());
  EXPECT_FALSE(window.isEditWindowOpen(local));
  EXPECT_FALSE(QFileInfo::exists(local));
}

TEST_F(KwEMainWindowEditTest, AMapCountsAsLoadingUntilItIsBuilt)
{
  // Until then the close sequence leaves its window alone.
  EditMainWindow window;
  window.show();
  EXPECT_TRUE(window.mapBeingLoaded().isEmpty());
  const QString map = mapsDir() + "/intel-lab.map";
  window.addEditWindow(map);
  EXPECT_EQ(window.mapBeingLoaded(), map);
  ASSERT_NE(waitForMap(window), nullptr);
  EXPECT_TRUE(window.mapBeingLoaded().isEmpty());

  // A new map has nothing to read.
  window.addNewEditWindow();
  EXPECT_TRUE(window.mapBeingLoaded().isEmpty());
}

TEST_F(KwEMainWindowEditTest, AMapOpenedBeforeTheWindowShowsIsVisible)
{
  // As from the command line: the map opens, then the main window shows.
  EditMainWindow window;
  window.resize(1000, 600);
  window.addEditWindow(mapsDir() + "/intel-lab.map");
  window.show();
  settle();
  const QList<QMdiSubWindow *> subs = window.getWorkspace()->subWindowList();
  ASSERT_EQ(subs.size(), 1);
  EXPECT_TRUE(subs.at(0)->isVisible());
  EXPECT_GT(subs.at(0)->width(), 300) << subs.at(0)->width();
  EXPECT_GT(subs.at(0)->height(), 200) << subs.at(0)->height();
  QElapsedTimer guard;
  guard.start();
  while (!window.mapBeingLoaded().isEmpty() && guard.elapsed() < 120000)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}
