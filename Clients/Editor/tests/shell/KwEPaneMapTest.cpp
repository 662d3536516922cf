// The map pane of an edit map window: the view shows the whole map once
// the file has been read, whether the data or the view comes first.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QMdiArea>
#include <QPointer>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>
#include <cstdlib>
#include <functional>
#include <memory>

#include "KwEEditMapWindow.h"
#include "KwEMainWindow.h"
#include "KwEMapCoordItemDecorator.h"
#include "KwEMapView.h"
#include "KwEMapViewModeManager.h"
#include "KwEPaneMap.h"
#include "RyQArrowKeys.h"
#include "RyQEnv.h"
#include "RyQKeyboardUserPrefs.h"
#include "RyQMap.h"
#include "RyQMapData.h"
#include "RyQMapItemUserPrefs.h"
#include "RyQMapRobot.h"
#include "RyQMapView.h"
#include "RyQMapViewShowInitialHandler.h"
#include "RyQRobotBox.h"
#include "RyQRobotData.h"
#include "RyQRobotMapMgr.h"
#include "RyQRobotToolkit.h"
#include "RyQScrollView.h"
#include "RyQUserPrefs.h"

namespace {

// A robot connected to nothing, whose data is ready at once.
class PaneTestToolkit : public RyQRobotToolkit
{
public:
  explicit PaneTestToolkit(int robotId) : RyQRobotToolkit(robotId), myRobot(robotId) {}
  void init() override {}
  RyQRobotData *getRobotData() override { return &myRobot; }

  RyQRobotData myRobot;
};

bool waitFor(const std::function<bool()> &condition)
{
  QElapsedTimer timer;
  timer.start();
  while (!condition()) {
    if (timer.elapsed() > 30000)
      return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(1);
  }
  return true;
}

class KwEPaneMapTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    const char *mapsDir = std::getenv("RY_MAPS_DIR");
    if (mapsDir == nullptr)
      GTEST_SKIP() << "RY_MAPS_DIR is not set";
    ASSERT_TRUE(myDir.isValid());
    for (QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
      QSettings::setPath(format, QSettings::UserScope, myDir.filePath("settings"));
    RyQEnv::getIt()->setSettingsPath(QString());
    RyQUserPrefs::setStorage(RyQUserPrefs::STORAGE_NATIVE, QString());
    myPath = myDir.filePath("intel-lab.map");
    ASSERT_TRUE(QFile::copy(QString(mapsDir) + "/intel-lab.map", myPath));
    // Map data goes when its last window closes, as in the program.
    myWasAutoDelete = RyQEnv::getIt()->isAutoDeleteMapData();
    RyQEnv::getIt()->setAutoDeleteMapData(true);
    myMain = std::make_unique<KwEMainWindow>();
    myMain->resize(1000, 700);
  }

  void TearDown() override
  {
    QPointer<RyQMapData> data = myWindow ? myWindow->mapData() : nullptr;
    delete myWindow;
    myMain.reset();
    QCoreApplication::sendPostedEvents(nullptr, 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The map data goes through the environment's posted deletion, which
    // may take more than one pass of the event loop.
    EXPECT_TRUE(waitFor([&data] {
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      return data.isNull();
    }));
    RyQEnv::getIt()->setAutoDeleteMapData(myWasAutoDelete);
  }

  /// Opens the file in the main window's workspace and waits until the
  /// map has been read and built.
  void openAndRead()
  {
    myWindow = new KwEEditMapWindow(myPath);
    myMain->addEditWindow(myWindow.data());
    ASSERT_TRUE(waitFor([this] {
      return myWindow.isNull() || (myWindow->mapData() != nullptr &&
                                   myWindow->mapData()->isInitialized());
    }));
    ASSERT_FALSE(myWindow.isNull());
    // The data says it is ready before its announcement reaches the map,
    // which builds its items then, and the pane after it.
    ASSERT_TRUE(waitFor([this] { return pane() != nullptr && pane()->showInitialHandler() != nullptr; }));
  }

  /// A robot connected to nothing, ready at (1500, 2500).
  static RyQRobotToolkit *addRobot()
  {
    auto *toolkit = new PaneTestToolkit(RyQEnv::getIt()->getNextRobotId());
    RyQRobotToolkit::setIt(toolkit);
    toolkit->getRobotData()->setPose(1500, 2500, 90);
    toolkit->getRobotData()->setInitialized(true);
    toolkit->setInit(true);
    QCoreApplication::processEvents();
    return toolkit;
  }

  KwEPaneMap *pane()
  {
    return qobject_cast<KwEPaneMap *>(myWindow->getPane(KwEEditMapWindow::MAP_PANE));
  }

  /// Whether the map's extent lies in the view and takes a fair part of it.
  static void expectWholeMapShown(RyQMapView *view)
  {
    const RyQRect extent = view->mapData()->boundingRect(nullptr);
    ASSERT_LT(extent.left(), extent.right());
    ASSERT_LT(extent.top(), extent.bottom());
    const QRectF widget(0, 0, view->width(), view->height());
    double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
    for (const QPointF &corner :
         {QPointF(extent.left(), extent.top()), QPointF(extent.right(), extent.top()),
          QPointF(extent.left(), extent.bottom()), QPointF(extent.right(), extent.bottom())}) {
      const QPointF p = view->mapToScreen(corner);
      EXPECT_TRUE(widget.adjusted(-1, -1, 1, 1).contains(p))
          << p.x() << "," << p.y() << " outside " << view->width() << "x" << view->height();
      minX = std::min(minX, p.x());
      maxX = std::max(maxX, p.x());
      minY = std::min(minY, p.y());
      maxY = std::max(maxY, p.y());
    }
    // Fitted, not a speck in the middle: one side spans most of the view.
    EXPECT_TRUE(maxX - minX > 0.8 * view->width() || maxY - minY > 0.8 * view->height())
        << (maxX - minX) << "x" << (maxY - minY) << " in " << view->width() << "x"
        << view->height();
  }

  /// The number of dark pixels (scan points and lines) in a picture of the view.
  static int darkPixels(RyQMapView *view)
  {
    const QImage image = view->grab().toImage().convertToFormat(QImage::Format_RGB32);
    int dark = 0;
    for (int y = 0; y < image.height(); ++y) {
      const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
      for (int x = 0; x < image.width(); ++x)
        if (qGray(line[x]) < 80)
          ++dark;
    }
    return dark;
  }

  QTemporaryDir myDir{QDir::tempPath() + "/panemap-XXXXXX"};
  std::unique_ptr<KwEMainWindow> myMain;
  QString myPath;
  QPointer<KwEEditMapWindow> myWindow;
  bool myWasAutoDelete = false;
};

} // namespace

TEST_F(KwEPaneMapTest, ShownWindowShowsTheWholeMapOnceRead)
{
  myMain->show();
  openAndRead();
  ASSERT_NE(pane(), nullptr);
  RyQMapView *view = myWindow->mapView();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view, pane()->mapView());
  EXPECT_TRUE(pane()->isAncestorOf(view));
  EXPECT_EQ(view->map(), myWindow->map());
  ASSERT_TRUE(waitFor([view] { return view->isVisible() && view->width() > 100; }));
  QCoreApplication::processEvents();
  expectWholeMapShown(view);
  // Without the fit the view shows an empty, white corner of the map.
  EXPECT_GT(darkPixels(view), 500);
}

TEST_F(KwEPaneMapTest, MapReadBeforeTheWindowShowsIsFittedWhenShown)
{
  // The program opens a file named on the command line before the main
  // window first shows: the data is ready while the view is still hidden.
  openAndRead();
  RyQMapView *view = myWindow->mapView();
  ASSERT_NE(view, nullptr);
  ASSERT_NE(pane()->showInitialHandler(), nullptr);
  EXPECT_FALSE(pane()->showInitialHandler()->isDone());
  myMain->show();
  ASSERT_TRUE(waitFor([this] { return pane()->showInitialHandler()->isDone(); }));
  expectWholeMapShown(view);
  EXPECT_GT(darkPixels(view), 500);

  // The fit happens once: the user's later zoom is kept when the data
  // reports ready again or the view is shown again.
  const double zoom = view->zoom() * 3;
  view->setZoom(view->center(), zoom);
  pane()->handleMapDataInit();
  view->hide();
  view->show();
  QCoreApplication::processEvents();
  EXPECT_DOUBLE_EQ(view->zoom(), zoom);
}

TEST(KwEPaneMapNoWindowTest, WithoutAnEditMapWindowThePaneStaysEmpty)
{
  KwEPaneMap pane(nullptr);
  EXPECT_EQ(pane.mapView(), nullptr);
  pane.setMap(nullptr);
  pane.handleMapDataInit();
  pane.setInitialFocus();
  EXPECT_EQ(pane.showInitialHandler(), nullptr);
  EXPECT_EQ(pane.getTitle(), "&Map");
}

TEST_F(KwEPaneMapTest, TheMapGetsOneSetOfDecoratorsPerView)
{
  openAndRead();
  RyQMap *map = myWindow->map();
  auto *view = qobject_cast<KwEMapView *>(myWindow->mapView());
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(view->decorators().size(), 4);
  EXPECT_EQ(map->findChildren<KwEMapCoordItemDecorator *>().size(), 4);
  for (KwEMapCoordItemDecorator *decorator : view->decorators()) {
    EXPECT_EQ(decorator->map(), map);
    EXPECT_EQ(decorator->color(), QColor(255, 0, 255));
  }

  // The same map again, and the map given back after another one, keep
  // the set the view has.
  pane()->setMap(map);
  KwEPaneMap second(myWindow.data());
  second.setMap(map);
  EXPECT_EQ(map->findChildren<KwEMapCoordItemDecorator *>().size(), 8);
  second.setMap(map);
  RyQMap other;
  second.setMap(&other);
  second.setMap(map);
  EXPECT_EQ(map->findChildren<KwEMapCoordItemDecorator *>().size(), 8);
  EXPECT_EQ(other.findChildren<KwEMapCoordItemDecorator *>().size(), 4);
}

TEST_F(KwEPaneMapTest, MapDataReadyBeforeTheMapIsSetZoomsAtOnceAndOnlyOnce)
{
  openAndRead();
  KwEPaneMap second(myWindow.data());
  ASSERT_EQ(second.showInitialHandler(), nullptr);
  RyQMapView *view = second.mapView();
  const double before = view->zoom();
  second.setMap(myWindow->map());
  ASSERT_NE(second.showInitialHandler(), nullptr);
  EXPECT_NE(view->zoom(), before);
  RyQMapViewShowInitialHandler *handler = second.showInitialHandler();
  const double fitted = view->zoom();
  second.handleMapDataSet();
  second.handleMapDataInit();
  EXPECT_EQ(second.showInitialHandler(), handler);
  EXPECT_DOUBLE_EQ(view->zoom(), fitted);
}

TEST_F(KwEPaneMapTest, RobotItemsComeWithOneManagerPerRobotAndGoWithIt)
{
  openAndRead();
  QPointer<RyQRobotToolkit> toolkit = addRobot();
  const int robotId = toolkit->robotId();

  KwEPaneMap *mapPane = pane();
  mapPane->setRobotItemsVisible(robotId, true);
  QPointer<RyQRobotMapMgr> first = mapPane->robotMapMgr(robotId);
  ASSERT_FALSE(first.isNull());
  mapPane->setRobotItemsVisible(robotId, true);
  EXPECT_EQ(mapPane->robotMapMgr(robotId), first.data());
  ASSERT_NE(mapPane->detailsView(), nullptr);
  EXPECT_TRUE(mapPane->detailsView()->isVisibleTo(mapPane));
  ASSERT_NE(mapPane->robotBox(), nullptr);
  EXPECT_EQ(mapPane->robotBox()->getRobotData(), toolkit->getRobotData());
  EXPECT_EQ(mapPane->robotBox()->xText(), "1500");
  // The robot's item is made, switched on and followed by the view.
  ASSERT_NE(first->robotItem(), nullptr);
  EXPECT_EQ(myWindow->mapView()->trackedRobot(), first->robotItem());

  mapPane->setRobotItemsVisible(robotId, false);
  EXPECT_TRUE(first.isNull());
  EXPECT_EQ(mapPane->robotMapMgr(robotId), nullptr);
  EXPECT_FALSE(mapPane->detailsView()->isVisibleTo(mapPane));
  EXPECT_EQ(mapPane->robotBox()->getRobotData(), nullptr);

  mapPane->setRobotItemsVisible(robotId, true);
  EXPECT_NE(mapPane->robotMapMgr(robotId), nullptr);
  EXPECT_TRUE(mapPane->detailsView()->isVisibleTo(mapPane));
  mapPane->setRobotItemsVisible(robotId, false);
  delete toolkit.data();
}

// A robot that is only watched is shown without the view following it (the
// window stays out of its tracking mode, so the view pans); shown again
// beside the robot pane, the view follows it.
TEST_F(KwEPaneMapTest, AWatchedRobotIsShownWithoutTheViewFollowingIt)
{
  myMain->show();
  openAndRead();
  QPointer<RyQRobotToolkit> toolkit = addRobot();
  const int robotId = toolkit->robotId();
  KwEMapViewModeManager *modes = myWindow->modeManager();
  RyQMapView *view = myWindow->mapView();

  KwEPaneMap *mapPane = pane();
  mapPane->showRobotItems(robotId, false);
  RyQRobotMapMgr *robotMap = mapPane->robotMapMgr(robotId);
  ASSERT_NE(robotMap, nullptr);
  ASSERT_NE(robotMap->robotItem(), nullptr);
  EXPECT_TRUE(robotMap->robotItem()->isVisible());
  EXPECT_EQ(view->trackedRobot(), nullptr);
  EXPECT_FALSE(modes->isActive(KwEMapViewModeManager::TRACKING_ROBOT_MODE));
  EXPECT_TRUE(mapPane->detailsView()->isVisibleTo(mapPane));

  mapPane->setRobotItemsVisible(robotId, false);
  mapPane->setRobotItemsVisible(robotId, true);
  ASSERT_NE(mapPane->robotMapMgr(robotId), nullptr);
  EXPECT_EQ(view->trackedRobot(), mapPane->robotMapMgr(robotId)->robotItem());
  EXPECT_TRUE(modes->isActive(KwEMapViewModeManager::TRACKING_ROBOT_MODE));
  mapPane->setRobotItemsVisible(robotId, false);
  delete toolkit.data();
}

TEST_F(KwEPaneMapTest, TrackingARobotSwitchesTheWindowsTrackingMode)
{
  myMain->show();
  openAndRead();
  RyQMapView *view = myWindow->mapView();
  KwEMapViewModeManager *modes = myWindow->modeManager();
  ASSERT_NE(modes, nullptr);
  ASSERT_FALSE(modes->isActive(KwEMapViewModeManager::TRACKING_ROBOT_MODE));
  RyQRobotData robot(RyQEnv::getIt()->getNextRobotId());
  robot.setPose(0, 0, 0);
  robot.setInitialized(true);
  RyQMapItemUserPrefs prefs("robot", QColor(Qt::red), 400, false);
  auto *item = new RyQMapRobot(&robot, &prefs, myWindow->map(), 30);

  view->setTrackedRobot(item, 12.0);
  EXPECT_TRUE(modes->isActive(KwEMapViewModeManager::TRACKING_ROBOT_MODE));
  view->setTrackedRobot(nullptr, 12.0);
  EXPECT_FALSE(modes->isActive(KwEMapViewModeManager::TRACKING_ROBOT_MODE));
  myWindow->map()->removeItem(item, true);
}

TEST_F(KwEPaneMapTest, HelpNamesTheZoomModifierOfTheKeyboardPreferences)
{
  const QString plain = KwEPaneMap::whatsThisText(QString());
  EXPECT_TRUE(plain.startsWith("<p align=center><b>Map</b></p><p>The map may be panned"));
  EXPECT_TRUE(plain.endsWith("Release the mouse button when the object is complete.  </p><br></br>"));
  EXPECT_TRUE(plain.contains("Zoom in by clicking right button; zoom out with left button."));
  EXPECT_TRUE(plain.contains("Zoom in by pressing Up arrow; zoom out by pressing Down arrow."));
  EXPECT_FALSE(plain.contains('%'));
  EXPECT_TRUE(plain.contains("A magenta rectangle with \"resize handles\""));

  RyQKeyboardUserPrefs *keyboard = RyQEnv::getIt()->getKeyboardUserPrefs();
  ASSERT_NE(keyboard, nullptr);
  const int kept = keyboard->getZoomState();
  openAndRead();
  struct Case
  {
    int state;
    const char *click;
  } cases[] = {{RyQKeyboardUserPrefs::SHIFT_STATE, "clicking Shift-right button; zoom out with Shift-left"},
               {RyQKeyboardUserPrefs::CONTROL_STATE, "clicking Ctrl-right button; zoom out with Ctrl-left"},
               {0, "clicking right button; zoom out with left"}};
  for (const Case &c : cases) {
    keyboard->setZoomState(c.state);
    KwEPaneMap pane(myWindow.data());
    EXPECT_TRUE(pane.mapView()->whatsThis().contains(c.click)) << c.state;
  }
  keyboard->setZoomState(kept);
}

TEST_F(KwEPaneMapTest, TheViewTakesTheMapsArrowKeysAndThePaneNamesItself)
{
  openAndRead();
  EXPECT_EQ(RyQArrowKeys::getIt()->findArrowKeyWidget(KwEPaneMap::ARROW_KEY_MODE),
            myWindow->mapView());
  EXPECT_EQ(pane()->getIconDirectory(), "map/");
  EXPECT_EQ(pane()->getIconFile(), "map.png");
  EXPECT_EQ(pane()->paneId(), 1);
  pane()->setDetailsVisible(false);
  EXPECT_EQ(pane()->paneId(), 0);
}
