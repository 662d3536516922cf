// The video window's off-screen picture: what reaches the screen, its
// renewal 1 s after the first show and then every 5 minutes while the video
// runs, and the "not enough memory" path that ends in
// insufficientResources().
#include <gtest/gtest.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QThread>
#include <QTimer>
#include <cstring>
#include <memory>

#include "RyQSignalSpy.h"
#include "RyQTestEnv.h"
#include "RyQTestWarnings.h"
#include "RyQVideoData.h"
#include "RyQVideoProducer.h"
#include "RyQVideoWindow.h"

namespace {

// Remembers whether it is paused and delivers no frames of its own; the tests write them into the
// video data. The pause state matters because the window renews its pictures only while the video
// runs.
class PausingVideoProducer : public RyQVideoProducer
{
public:
  void setVideoData(RyQVideoData *videoData) override { myVideoData = videoData; }
  void requestImmediately() override {}
  void setSlowVideo(bool) override {}
  void stopProduction() override {}
  void pause() override { myIsPaused = true; }
  void resume() override { myIsPaused = false; }
  bool isPaused() override { return myIsPaused; }

  bool myIsPaused = true;
};

/// Runs the event loop until the condition holds or two seconds are up.
bool waitFor(const std::function<bool()> &condition)
{
  // The limit keeps a condition that never comes true from hanging the run. The condition is
  // checked once more at the end, so a change made by the last round of events still counts.
  QElapsedTimer timer;
  timer.start();
  while (!condition() && timer.elapsed() < 2000)
  {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QThread::msleep(1);
  }
  return condition();
}

class VideoWindowPictureTest : public ::testing::Test
{
protected:
  VideoWindowPictureTest()
  {
    myProducer.setVideoData(myVideo);
    // One plain colour survives the lossy JPEG almost unchanged, which is why the tests ask for
    // red above a threshold and not for an exact colour. At 64 x 48 the frame has the same 4:3
    // shape as the window.
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(QColor(220, 30, 30));
    QBuffer buffer(&myJpeg);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG");
  }
  ~VideoWindowPictureTest() override
  {
    // The allocator and the timeouts are static settings of the window class, so they would carry
    // over into the next test. An empty allocator brings back the normal allocation.
    RyQVideoWindow::setPixmapAllocator(RyQVideoWindow::PixmapAllocator());
    RyQVideoWindow::setBufferTimeouts(0, 0);
    // The window goes before the video data it shows.
    myWindow.reset();
    myVideo->destroy();
    ryqDeliverPostedEvents();
  }
  /// A shown window of the Medium size (320 x 240) with the frame decoded.
  RyQVideoWindow *showWithFrame()
  {
    myWindow = std::make_unique<RyQVideoWindow>(myVideo, nullptr, RyQVideoWindow::Medium);
    myWindow->show();
    // The events of the first show are handled before the frame arrives, so the window has its
    // size when the frame is decoded.
    ryqDeliverPostedEvents();
    writeFrame();
    myWindow->refreshVideoData();
    return myWindow.get();
  }
  void writeFrame()
  {
    // The write lock covers size, length and bytes, so a reader cannot see a new size with old
    // data. If the length is refused nothing is copied, and unlockWrite() is told that there is no
    // new frame; the lock is released either way.
    myVideo->lockWrite();
    myVideo->setSize(64, 48);
    const bool isAccepted = myVideo->setBufferLength(myJpeg.size());
    if (isAccepted)
      std::memcpy(myVideo->getWriteBuffer(), myJpeg.constData(),
                  static_cast<size_t>(myJpeg.size()));
    myVideo->unlockWrite(isAccepted);
  }

  RyQTestEnv myEnv;
  // Declared before myVideo, which is given its address, and destroyed after the destructor body
  // has released the video.
  PausingVideoProducer myProducer;
  RyQVideoData *myVideo = new RyQVideoData(3, "front", &myProducer);
  QByteArray myJpeg;
  std::unique_ptr<RyQVideoWindow> myWindow;
};

} // namespace

TEST_F(VideoWindowPictureTest, TheFrameAndItsOverlaysReachTheScreenThroughTheOffscreenPicture)
{
  RyQVideoWindow *window = showWithFrame();
  ASSERT_FALSE(window->framePixmap().isNull());
  window->setBorderColor(QColor(0, 0, 255));
  window->setBorderShown(true);
  // Grabbing paints the window, so the off-screen picture fetched next holds the frame and the
  // border. Both images go through the same checks.
  const QImage shown = window->grab().toImage();
  const QImage offscreen = window->offscreenPixmap().toImage();
  ASSERT_EQ(offscreen.size(), QSize(320, 240)) << "the picture is the window's size";
  for (const QImage *image : {&shown, &offscreen})
  {
    EXPECT_GT(image->pixelColor(160, 120).red(), 180) << "the frame fills the window";
    EXPECT_GT(image->pixelColor(1, 1).blue(), 200) << "the border is drawn over it";
    EXPECT_LT(image->pixelColor(1, 1).red(), 60);
  }

  // A larger window gets a picture of its new size.
  window->resize(400, 300);
  ryqDeliverPostedEvents();
  EXPECT_EQ(window->offscreenPixmap().size(), QSize(400, 300));
  // This point lies outside the old 320 x 240, so it is red only if the frame was scaled to the
  // new size.
  EXPECT_GT(window->grab().toImage().pixelColor(390, 290).red(), 180);
}

TEST_F(VideoWindowPictureTest, BothPicturesAreRenewedAfterOneSecondThenEveryFiveMinutes)
{
  myWindow = std::make_unique<RyQVideoWindow>(myVideo, nullptr, RyQVideoWindow::Medium);
  EXPECT_EQ(myWindow->bufferTimer(), nullptr) << "made on the first show";
  // Replaces the window made above, which was never shown, with a new one that is shown and has a
  // frame.
  RyQVideoWindow *window = showWithFrame();
  QTimer *timer = window->bufferTimer();
  ASSERT_NE(timer, nullptr);
  EXPECT_TRUE(timer->isActive());
  EXPECT_TRUE(timer->isSingleShot());
  EXPECT_EQ(timer->interval(), 1000);
  window->grab();

  // The cache key of a QPixmap identifies its contents in memory. A new key together with an equal
  // image proves that the picture was made afresh and not merely kept.
  const qint64 frameKey = window->framePixmap().cacheKey();
  const qint64 offscreenKey = window->offscreenPixmap().cacheKey();
  const QImage frame = window->framePixmap().toImage();
  // Called directly so that the test need not wait for the timer. The same timer is then used
  // again with the long interval of 5 * 60 * 1000 = 300000 ms.
  window->handleBufferTimeout();
  EXPECT_EQ(window->bufferTimer(), timer);
  EXPECT_TRUE(timer->isActive());
  EXPECT_TRUE(timer->isSingleShot());
  EXPECT_EQ(timer->interval(), 300000);
  EXPECT_NE(window->framePixmap().cacheKey(), frameKey) << "a new frame picture";
  EXPECT_NE(window->offscreenPixmap().cacheKey(), offscreenKey) << "a new off-screen picture";
  EXPECT_EQ(window->framePixmap().toImage(), frame) << "holding the same picture";
  EXPECT_EQ(window->offscreenPixmap().size(), QSize(320, 240));
  EXPECT_GT(window->grab().toImage().pixelColor(160, 120).red(), 180);

  // While the video is paused nothing is renewed, but the next renewal is
  // scheduled all the same.
  window->hide();
  ASSERT_TRUE(myProducer.isPaused());
  const qint64 pausedKey = window->framePixmap().cacheKey();
  // Stopped by hand, so that an active timer afterwards can only have been started by the handler.
  timer->stop();
  window->handleBufferTimeout();
  EXPECT_EQ(window->framePixmap().cacheKey(), pausedKey);
  EXPECT_TRUE(timer->isActive());
  EXPECT_EQ(timer->interval(), 300000);
}

TEST_F(VideoWindowPictureTest, TheRenewalTimerRenewsThePicturesByItself)
{
  // Set before the window exists, so its first show already uses 5 ms and later renewals 20 ms.
  RyQVideoWindow::setBufferTimeouts(5, 20);
  RyQVideoWindow *window = showWithFrame();
  ASSERT_NE(window->bufferTimer(), nullptr);
  EXPECT_EQ(window->bufferTimer()->interval(), 5);
  qint64 key = window->framePixmap().cacheKey();
  int renewals = 0;
  // The key is read again after each renewal, so the second round needs another new picture: the
  // first follows the short interval, the second the long one.
  for (int i = 0; i < 2; ++i)
  {
    if (waitFor([&] { return window->framePixmap().cacheKey() != key; }))
      ++renewals;
    key = window->framePixmap().cacheKey();
  }
  EXPECT_EQ(renewals, 2);
  EXPECT_EQ(window->bufferTimer()->interval(), 20);
}

TEST_F(VideoWindowPictureTest, AnOffscreenPictureThatCannotBeHadIsReported)
{
  RyQTestWarnings warnings;
  int allocations = 0;
  // A null pixmap stands for memory that cannot be had. The lambda refers to a local counter, so
  // it must be replaced before this test returns.
  RyQVideoWindow::setPixmapAllocator([&allocations](int, int) {
    ++allocations;
    return QPixmap();
  });
  myWindow = std::make_unique<RyQVideoWindow>(myVideo, nullptr, RyQVideoWindow::Medium);
  // The spy can be attached only after the constructor has failed. It still catches the signal
  // because that is sent later from the event loop, whereas the warning is logged at once.
  RyQSignalSpy insufficient(myWindow.get(), &RyQVideoWindow::insufficientResources);
  EXPECT_EQ(warnings.warningCount(
                "RyQVideoWindow::ctor() not enough memory to complete the operation."),
            1);
  EXPECT_EQ(insufficient.size(), 0) << "emitted from the event loop";
  ryqDeliverPostedEvents();
  EXPECT_EQ(insufficient.size(), 1);

  myWindow->show();
  ryqDeliverPostedEvents();
  EXPECT_EQ(warnings.warningCount(
                "RyQVideoWindow::resizeEvent() not enough memory to complete the operation."),
            1);
  // Showing the window tries again through the resize event, and each failed attempt reports once:
  // one from the constructor, one from here.
  EXPECT_EQ(insufficient.size(), 2);
  writeFrame();
  myWindow->refreshVideoData();
  // The frame is decoded although there is no off-screen picture to draw it into.
  ASSERT_FALSE(myWindow->framePixmap().isNull());
  EXPECT_TRUE(myWindow->offscreenPixmap().isNull());
  const QColor shown = myWindow->grab().toImage().pixelColor(160, 120);
  EXPECT_EQ(shown, QColor(Qt::black)) << "the window stays usable and paints its background";

  // Memory again: the next resize brings the picture back.
  RyQVideoWindow::setPixmapAllocator(RyQVideoWindow::PixmapAllocator());
  // One pixel wider, because resizing to the present size would cause no resize event and so no
  // new attempt.
  myWindow->resize(321, 240);
  ryqDeliverPostedEvents();
  EXPECT_FALSE(myWindow->offscreenPixmap().isNull());
  EXPECT_GT(myWindow->grab().toImage().pixelColor(160, 120).red(), 180);
  EXPECT_EQ(insufficient.size(), 2);

  // A renewal that cannot be had keeps the pictures there are.
  RyQVideoWindow::setPixmapAllocator([](int, int) { return QPixmap(); });
  const qint64 offscreenKey = myWindow->offscreenPixmap().cacheKey();
  // The window still has good pictures. A failed renewal must report the shortage, the third
  // report in all, without giving up the picture it could not replace.
  myWindow->handleBufferTimeout();
  ryqDeliverPostedEvents();
  EXPECT_EQ(myWindow->offscreenPixmap().cacheKey(), offscreenKey);
  EXPECT_FALSE(myWindow->framePixmap().isNull());
  EXPECT_EQ(insufficient.size(), 3);
  // Shows that the failing allocator was really asked, so the reports above stem from it.
  EXPECT_GT(allocations, 0);
}
