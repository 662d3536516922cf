// A map edit window that is closed by the user while its map is still
// being built, or while it reports that its file could not be read.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMdiSubWindow>
#include <QPointer>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include "KwEEditMapWindow.h"
#include "KwEFileHistoryUserPrefs.h"
#include "KwEMainWindow.h"
#include "RyQEnv.h"
#include "RyQMap.h"
#include "RyQMapData.h"
#include "RyQMessageBox.h"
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
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QThread::msleep(1);
  }
  return true;
}

class KwEEditMapWindowCloseTest : public ::testing::Test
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
    myWasAutoDelete = RyQEnv::getIt()->isAutoDeleteMapData();
    RyQEnv::getIt()->setAutoDeleteMapData(true);
    RyQUserPrefs::setStorage(RyQUserPrefs::STORAGE_NATIVE, QString());
    myPath = myDir.filePath("intel-lab.map");
    ASSERT_TRUE(QFile::copy(QString(mapsDir) + "/intel-lab.map", myPath));
    myMain = std::make_unique<KwEMainWindow>();
    myMain->resize(800, 600);
    myMain->show();
  }

  void TearDown() override
  {
    RyQMessageBox::setAnswerHook(RyQMessageBox::AnswerHook());
    delete myWindow;
    myMain.reset();
    QCoreApplication::sendPostedEvents(nullptr, 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (RyQEnv::getIt() != nullptr)
      RyQEnv::getIt()->setAutoDeleteMapData(myWasAutoDelete);
  }

  /// The window's frame in the workspace, as its own close button closes it.
  QMdiSubWindow *frame()
  {
    return myWindow ? qobject_cast<QMdiSubWindow *>(myWindow->parentWidget()) : nullptr;
  }

  QTemporaryDir myDir{QDir::tempPath() + "/mapclose-XXXXXX"};
  std::unique_ptr<KwEMainWindow> myMain;
  QString myPath;
  QPointer<KwEEditMapWindow> myWindow;
  bool myWasAutoDelete = false;
};

} // namespace

TEST_F(KwEEditMapWindowCloseTest, ClosedWhileTheMapIsBuilt)
{
  myWindow = new KwEEditMapWindow(myPath);
  myMain->addEditWindow(myWindow.data());
  ASSERT_NE(myWindow->map(), nullptr);
  QPointer<RyQMap> map = myWindow->map();
  // The builder lets the event loop run while it works; the user's click
  // on the close button arrives there.
  bool isClosed = false;
  QObject::connect(map.data(), &RyQMap::aboutToCreateMapItems, myWindow.data(), [&] {
    QTimer::singleShot(0, frame(), [&] {
      isClosed = true;
      frame()->close();
    });
  });
  ASSERT_TRUE(waitFor([&] { return myWindow.isNull() && map.isNull(); }));
  EXPECT_TRUE(isClosed);
}

TEST_F(KwEEditMapWindowCloseTest, ClosedWhileTheReadErrorIsShown)
{
  const QString path = myDir.filePath("absent.map");
  KwEFileHistoryUserPrefs *history = KwEFileHistoryUserPrefs::getIt();
  history->setCurrent(path);
  history->setCurrent(myPath);
  ASSERT_TRUE(history->getHistory().contains(path));
  int boxes = 0;
  RyQMessageBox::setAnswerHook([&](RyQMessageBox *) {
    ++boxes;
    // The user closes the window behind the message before answering it.
    if (QMdiSubWindow *sub = frame())
      sub->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return 0;
  });
  myWindow = new KwEEditMapWindow(path);
  myMain->addEditWindow(myWindow.data());
  ASSERT_TRUE(waitFor([&] { return myWindow.isNull(); }));
  EXPECT_EQ(boxes, 1);
  // The file that could not be opened still leaves the recent files.
  EXPECT_FALSE(history->getHistory().contains(path));
}

// The user closes the window while its File > Save is still under way: the
// save ends first and whoever waits for it gets its answer, then the window
// closes.
TEST_F(KwEEditMapWindowCloseTest, ClosedWhileItsSaveIsUnderWay)
{
  struct Road
  {
    const char *name;
    std::function<void()> close;
  };
  const std::vector<Road> roads = {
    {"the window's frame", [this] { frame()->close(); }},
    {"the window itself", [this] { myWindow->close(); }},
  };
  for (const Road &road : roads) {
    SCOPED_TRACE(road.name);
    myWindow = new KwEEditMapWindow(myPath);
    myMain->addEditWindow(myWindow.data());
    ASSERT_TRUE(waitFor([this] {
      return myWindow && myWindow->mapData() != nullptr &&
             myWindow->mapData()->isInitialized() && myWindow->map() != nullptr &&
             !myWindow->map()->isSleeping() && myMain->findMapBeingLoaded().isEmpty();
    }));
    // The close comes from the events the save lets through while it waits.
    bool isCloseAsked = false;
    QTimer::singleShot(0, myMain.get(), [&] {
      isCloseAsked = true;
      road.close();
    });
    EXPECT_TRUE(myWindow->saveAndWait());
    EXPECT_TRUE(isCloseAsked);
    ASSERT_FALSE(myWindow.isNull()) << "the window went while its save was under way";
    EXPECT_FALSE(myWindow->isSaving());
    // Once the save is over, the close goes on by itself.
    ASSERT_TRUE(waitFor([this] { return myWindow.isNull(); }));
  }
}
