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
#include "KwEPaneMap.h"
#include "RyQEnv.h"
#include "RyQMap.h"
#include "RyQMapData.h"
#include "RyQMapView.h"
#include "RyQMapViewShowInitialHandler.h"
#include "RyQUserPrefs.h"

namespace {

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
    myMain = std::make_unique<KwEMainWindow>();
    myMain->resize(1000, 700);
  }

  void TearDown() override
  {
    delete myWindow;
    myMain.reset();
    QCoreApplication::sendPostedEvents(nullptr, 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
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
