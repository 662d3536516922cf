#ifndef KWESCANTESTSUPPORT_H
#define KWESCANTESTSUPPORT_H

// Shared by the scan tests: a scan-processing engine that works like a
// real one behind the same interface (its own thread, the controller's
// lock around each scan, redraw events, the end of each request), scan
// files, and a fresh controller with private settings per test.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <QPointer>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>
#include <atomic>
#include <memory>
#include <thread>

#include "KwEEditScanWindow.h"
#include "KwEMainWindow.h"
#include "KwEMapScanEngine.h"
#include "KwEMapScanner.h"
#include "KwEMapScannerUserPrefs.h"
#include "KwETestSupport.h"

/// An engine for tests.  makeMap adds scanCount scans on a thread of its
/// own, one per lock of the controller, each after the one before has been
/// announced (so that a pause or a step holds it at a known scan), then
/// reports registration and the end of the request.  The other requests
/// end at once, successfully unless failText is set.
class KwETestScanEngine : public KwEMapScanEngine
{
public:
  explicit KwETestScanEngine(KwEMapScanner *scanner) : myScanner(scanner)
  {
    myAnnounced = QObject::connect(scanner, &KwEMapScanner::scanAdded,
                                   [this](unsigned long id) { myLastAnnounced = id; });
  }
  ~KwETestScanEngine() override
  {
    myIsStopping = true;
    if (myThread.joinable())
      myThread.join();
    QObject::disconnect(myAnnounced);
  }

  void setUp(const Params &params) override
  {
    myParams = params;
    calls << "setUp";
  }
  bool makeMap(const QString &scanFileName) override
  {
    calls << "makeMap " + QFileInfo(scanFileName).fileName();
    if (!isAccepting)
      return false;
    if (myThread.joinable())
      myThread.join();
    myThread = std::thread([this] { run(); });
    return true;
  }
  bool clean(int cleanGridSize) override { return finish(QString("clean %1").arg(cleanGridSize), KwEMapScanner::REQUEST_CLEAN); }
  bool unClean() override { return finish("unClean", KwEMapScanner::REQUEST_UNCLEAN); }
  bool saveAs(const QString &fileName, int format) override
  {
    return finish(QString("saveAs %1 %2").arg(QFileInfo(fileName).fileName()).arg(format),
                  KwEMapScanner::REQUEST_SAVE_AS, savedAs);
  }
  QString errorText() override { return "the test engine refuses"; }

  /// The points of scan i: two readings beside the robot at (100 i, 0).
  static KwEMapScanInfo scan(int i)
  {
    KwEMapScanInfo info;
    info.index = i;
    info.id = static_cast<unsigned int>(i + 1);
    info.points = {QPoint(100 * i, 1000), QPoint(100 * i, -1000)};
    info.numPoints = 2;
    info.robotX = 100 * i + 0.9;
    info.robotY = 0;
    info.robotTh = 10 * i;
    info.redraw = true;
    return info;
  }

  QStringList calls;
  Params myParams;
  bool isAccepting = true;
  int scanCount = 5;
  /// Message of the other requests' ends; a non-empty failText fails them.
  QString failText;
  /// For a save: the file name reported as written (empty: none).
  QString savedAs;
  std::atomic<int> scansAdded{0};

private:
  bool finish(const QString &call, int type, const QString &message = QString())
  {
    calls << call;
    if (!isAccepting)
      return false;
    myScanner->setRequestInProgress(false, type);
    myScanner->postRequestComplete(type, failText.isEmpty(), failText.isEmpty() ? message : failText);
    return true;
  }

  void run()
  {
    for (int i = 0; i < scanCount && !myIsStopping; ++i)
    {
      // Each scan after the one before has been announced.
      while (!myIsStopping && myLastAnnounced != static_cast<unsigned long>(i))
        QThread::msleep(1);
      myScanner->lock("test engine");
      if (!myIsStopping)
      {
        myScanner->postRedrawEvent({scan(i)}, false);
        ++scansAdded;
      }
      myScanner->unlock("test engine");
    }
    if (myIsStopping)
      return;
    myScanner->postWaitCursor(true);
    myScanner->postSignal(KwEMapScanner::REGISTERING_SCANS);
    myScanner->postSignal(KwEMapScanner::REGISTRATION_COMPLETE);
    myScanner->postWaitCursor(false);
    myScanner->setRequestInProgress(false, KwEMapScanner::REQUEST_MAKE_MAP);
    myScanner->postRequestComplete(KwEMapScanner::REQUEST_MAKE_MAP, true, QString());
  }

  KwEMapScanner *myScanner;
  std::thread myThread;
  std::atomic<bool> myIsStopping{false};
  std::atomic<unsigned long> myLastAnnounced{0};
  QMetaObject::Connection myAnnounced;
};

/// Runs the event loop for a short while, for checks that nothing happens.
inline void kweRunEventsFor(int msecs)
{
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < msecs)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

/// Writes a scan log of the given text; its path.
inline QString kweWriteScanFile(const QString &dir, const QString &name, const QByteArray &text)
{
  const QString path = QDir(dir).filePath(name);
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(text);
  return path;
}

/// A fresh controller with private settings for each test.
class KwEScanTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(myDir.isValid());
    kweUseSettingsIn(myDir.path());
    KwEMapScanner::deleteIt();
    myScanPath = kweWriteScanFile(myDir.path(), "hall.2d",
                                  "LaserOdometryLog\nversion: 1\nlocationTypes: robot\ntime: 0\n");
  }

  void TearDown() override
  {
    for (QPointer<KwEEditScanWindow> &window : myWindows)
      delete window.data();
    KwEMapScanner::deleteIt();
    QCoreApplication::sendPostedEvents(nullptr, 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  KwEMapScanner *scanner() { return KwEMapScanner::getIt(); }

  /// The test engine, installed in the controller.
  KwETestScanEngine *useTestEngine()
  {
    auto engine = std::make_unique<KwETestScanEngine>(scanner());
    KwETestScanEngine *raw = engine.get();
    scanner()->setEngine(std::move(engine));
    return raw;
  }

  /// A polished scan window on path whose open check does not run.
  KwEEditScanWindow *scanWindow(const QString &path)
  {
    auto *window = new KwEEditScanWindow(path);
    myWindows.append(window);
    if (window->openTimer() != nullptr)
      window->openTimer()->stop();
    window->resize(400, 300);
    window->ensurePolished();
    return window;
  }

  /// Runs the event loop until the posted state changes have arrived.
  static void settle()
  {
    for (int i = 0; i < 3; ++i)
      QCoreApplication::sendPostedEvents();
  }

  QTemporaryDir myDir;
  QString myScanPath;
  QList<QPointer<KwEEditScanWindow>> myWindows;
  /// Every message box of the test is answered (and recorded) here.
  KwEBoxAnswers myBoxes;
};

/// Scan windows under a main window of their own, as the program's are.
class KwEScanWindowsTest : public KwEScanTest
{
protected:
  void SetUp() override
  {
    KwEScanTest::SetUp();
    myMainWindow = std::make_unique<KwEMainWindow>();
  }
  void TearDown() override
  {
    KwEScanTest::TearDown();
    myMainWindow.reset();
  }

  std::unique_ptr<KwEMainWindow> myMainWindow;
};

#endif
