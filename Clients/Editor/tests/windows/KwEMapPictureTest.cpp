// The picture of a map (File > Save As PNG, JPEG or BMP) shows the map as
// the window's view does: turned by the view's rotation, whether the turn
// is the map's default, the user's own or both, at any angle; sized to the
// turned map at the resolution asked for, with the margin on every side.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPointer>
#include <QTemporaryDir>
#include <QTransform>
#include <cmath>
#include <memory>

#include "KwEEditMapWindow.h"
#include "KwEFileFormats.h"
#include "KwEImagePrefsDialog.h"
#include "KwEImageUserPrefs.h"
#include "KwEMainWindow.h"
#include "KwEPictureSupport.h"
#include "KwETestSupport.h"
#include "RyQEnv.h"
#include "RyQMap.h"
#include "RyQMapData.h"
#include "RyQMapView.h"
#include "RyQMapViewUserPrefs.h"

namespace {

/// The view's map from millimetres to its pixels.
QTransform viewTransform(RyQMapView *view)
{
  const QPointF origin = view->mapToScreen(QPointF(0, 0));
  const QPointF alongX = view->mapToScreen(QPointF(1000, 0)) - origin;
  const QPointF alongY = view->mapToScreen(QPointF(0, 1000)) - origin;
  return QTransform(alongX.x() / 1000, alongX.y() / 1000, alongY.x() / 1000, alongY.y() / 1000,
                    origin.x(), origin.y());
}

class KwEMapPictureTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(myDir.isValid());
    kweUseSettingsIn(myDir.path());
    myWasAutoDelete = RyQEnv::getIt()->isAutoDeleteMapData();
    RyQEnv::getIt()->setAutoDeleteMapData(true);
    myPath = myDir.filePath("marks.map");
    QFile file(myPath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(kweMarksMapText());
    file.close();
    myWindow = new KwEEditMapWindow(myPath, nullptr, nullptr, false);
    QObject::connect(myWindow.data(), &KwEEditWindow::canDrawChanged, [this] { ++myReads; });
    // The active window of the main window, as File > Save As finds it.
    myMain->resize(860, 640);
    myMain->show();
    myMain->addEditWindow(myWindow);
    myWindow->ensurePolished();
    ASSERT_TRUE(kweWaitFor([this] {
      return myReads > 0 && myWindow->map()->hasPoints() &&
             myWindow->map()->tileBuilder() == nullptr;
    }));
    KwEImageUserPrefs *prefs = myWindow->imageUserPrefs();
    myResolution = prefs->getJpegResolution();
    myWasScaleInName = prefs->isIncludeScaleInName();
    prefs->setIncludeScaleInName(false);
    KwEImagePrefsDialog::setExecHook(
        [](KwEImagePrefsDialog *) { return static_cast<int>(QDialog::Accepted); });
  }

  void TearDown() override
  {
    KwEImagePrefsDialog::setExecHook(KwEImagePrefsDialog::ExecHook());
    if (myWindow)
      myWindow->imageUserPrefs()->setIncludeScaleInName(myWasScaleInName);
    delete myWindow;
    QCoreApplication::sendPostedEvents(nullptr, 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (RyQEnv::getIt() != nullptr)
      RyQEnv::getIt()->setAutoDeleteMapData(myWasAutoDelete);
  }

  std::unique_ptr<KwEMainWindow> myMain = std::make_unique<KwEMainWindow>();
  QTemporaryDir myDir;
  QString myPath;
  QPointer<KwEEditMapWindow> myWindow;
  int myReads = 0;
  int myResolution = 50;
  bool myWasScaleInName = false;
  bool myWasAutoDelete = false;
};

// The turns a view can have: the map's default (Save as Default, or the
// file's Rotation line), the user's own (Rotate Left and Right), and both
// at once; quarters and an angle between.
TEST_F(KwEMapPictureTest, PictureIsTurnedAsTheViewShowsTheMap)
{
  struct Turn {
    double mapDefault;
    double user;
  };
  const Turn turns[] = {{0, 0},   {90, 0},   {0, 90},  {90, 90}, {270, 0},
                        {0, 270}, {180, 90}, {30, 0},  {0, 30},  {30, 270}};
  RyQMapView *view = myWindow->mapView();
  ASSERT_NE(view, nullptr);
  for (const Turn &turn : turns) {
    SCOPED_TRACE(QString("default %1, user %2").arg(turn.mapDefault).arg(turn.user).toStdString());
    myWindow->mapData()->setDefaultRotation(turn.mapDefault);
    view->userPrefs()->setUserDegreesRotated(turn.user);
    view->updateMatrices();
    ASSERT_DOUBLE_EQ(view->rotation(), std::fmod(turn.mapDefault + turn.user, 360.0));

    // As File > Save As does: the settings dialog (accepted as it
    // stands), then the save.
    const QString filter = KwEFileFormats::getIt()->addFilter(KwEFileFormats::PNG, "");
    const QString name =
        myDir.filePath(QString("turned-%1-%2").arg(turn.mapDefault).arg(turn.user));
    ASSERT_TRUE(myWindow->prepareSaveAs(name, filter));
    const QString path = myWindow->adjustSaveFileName(name, filter);
    ASSERT_EQ(myWindow->saveAs(path, "", "", filter), 0);
    const QImage image(path);
    EXPECT_TRUE(kweShowsMarksAsTheView(image, viewTransform(view), myResolution, 10));

    // The picture's size is that of the turned map.
    const QSize size =
        KwEEditMapWindow::imageSize(RyQRect(900, 900, 11100, 5100), view->rotation(), myResolution, 10);
    EXPECT_EQ(image.size(), size);
  }
}

// The picture's size: the map's turned extent at the resolution, the margin
// on both sides and one pixel; the quarters exactly, the other angles by
// the box around the turned map.  Sizes no pixmap can have are refused.
TEST(KwEMapPictureSizeTest, SizeOfTheTurnedMap)
{
  const RyQRect rect(0, 0, 9999, 3999); // 10 x 4 metres
  struct Case {
    double rotation;
    double resolution;
    int margin;
    QSize size;
  };
  const double c30 = std::cos(M_PI / 6);
  const double s30 = 0.5;
  const int w30 = int(std::round((10000 * c30 + 4000 * s30) / 50)) + 21;
  const int h30 = int(std::round((10000 * s30 + 4000 * c30) / 50)) + 21;
  const Case cases[] = {
    {0, 50, 10, QSize(221, 101)},   {90, 50, 10, QSize(101, 221)},
    {180, 50, 10, QSize(221, 101)}, {270, 50, 10, QSize(101, 221)},
    {450, 50, 10, QSize(101, 221)}, {-90, 50, 10, QSize(101, 221)},
    {0, 100, 0, QSize(101, 41)},    {30, 50, 10, QSize(w30, h30)},
    {0, 0, 10, QSize()},            {0, 0.1, 10, QSize()},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(QString("%1 degrees, %2 mm per pixel").arg(c.rotation).arg(c.resolution).toStdString());
    EXPECT_EQ(KwEEditMapWindow::imageSize(rect, c.rotation, c.resolution, c.margin), c.size);
  }
}

} // namespace
