// A map edit window's own robot toolkit: made and registered when the
// window is polished, the source of the window's map data and producer,
// and taken out of the environment (and deleted, producer included) with
// the window.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QPointer>
#include <QTemporaryDir>
#include <memory>

#include "KwEEditMapWindow.h"
#include "KwELocalRobotToolkit.h"
#include "KwEMainWindow.h"
#include "KwETestChangeServer.h"
#include "KwETestSupport.h"
#include "KwEUmboMapFromFileProducer.h"
#include "KwEUmboNewMapProducer.h"
#include "RyQEnv.h"
#include "RyQMapData.h"
#include "RyQRobotToolkit.h"

namespace {

class KwEEditMapWindowToolkitTest : public KwEMapCopyTest
{
protected:
  KwEEditMapWindowToolkitTest() : KwEMapCopyTest("kwe-wintk-XXXXXX") {}

  void SetUp() override
  {
    KwEMapCopyTest::SetUp();
    if (!isSetUp())
      return;
    myMain = std::make_unique<KwEMainWindow>();
  }

  void TearDown() override
  {
    delete myWindow.data();
    myMain.reset();
    QCoreApplication::sendPostedEvents(nullptr, 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    KwEMapCopyTest::TearDown();
  }

  /// Opens the file in a window and waits until its map has been read.
  KwEEditMapWindow *open(const QString &path, bool isNewFile = false)
  {
    myWindow = new KwEEditMapWindow(path, nullptr, nullptr, isNewFile);
    int reads = 0;
    QObject::connect(myWindow.data(), &KwEEditWindow::canDrawChanged, [&reads] { ++reads; });
    myWindow->ensurePolished();
    EXPECT_TRUE(kweWaitFor([&] { return reads > 0 || myWindow.isNull(); }));
    return myWindow;
  }

  KwELocalRobotToolkit *toolkitOf(KwEEditMapWindow *window)
  {
    return qobject_cast<KwELocalRobotToolkit *>(
        RyQRobotToolkit::getIt(window->getLocalRobotId()));
  }

  std::unique_ptr<KwEMainWindow> myMain;
  QPointer<KwEEditMapWindow> myWindow;
};

} // namespace

TEST_F(KwEEditMapWindowToolkitTest, WindowRegistersItsToolkitAndRemovesItWhenDeleted)
{
  KwEEditMapWindow *window = open(myPath);
  ASSERT_NE(window, nullptr);
  const int robotId = window->getLocalRobotId();
  ASSERT_NE(robotId, 0);
  QPointer<KwELocalRobotToolkit> toolkit = toolkitOf(window);
  ASSERT_FALSE(toolkit.isNull());
  EXPECT_EQ(window->localToolkit(), toolkit.data());
  EXPECT_TRUE(toolkit->isInitialized());
  EXPECT_EQ(toolkit->getFileName(), myPath);
  EXPECT_TRUE(toolkit->getSourceName().isEmpty());
  EXPECT_FALSE(toolkit->isNewMap());
  // The window's map data and producer are the toolkit's.
  ASSERT_NE(window->mapData(), nullptr);
  EXPECT_EQ(toolkit->getMapData(), window->mapData());
  EXPECT_EQ(RyQEnv::getIt()->getRobotMapData(robotId), window->mapData());
  QPointer<RyQMapProducer> producer = toolkit->getMapProducer();
  ASSERT_NE(qobject_cast<KwEUmboMapFromFileProducer *>(producer.data()), nullptr);
  EXPECT_EQ(window->mapProducer(), producer.data());
  EXPECT_EQ(window->mapData()->getMapProducer(), producer.data());

  QPointer<RyQMapData> mapData = window->mapData();
  delete window;
  // Out of the environment and without its producer at once, so the map
  // data has none; deleted with the pending deletions.
  EXPECT_EQ(RyQEnv::getIt()->getToolkit(robotId), nullptr);
  EXPECT_TRUE(RyQEnv::getIt()->getRobotMapName(robotId).isNull());
  EXPECT_TRUE(producer.isNull());
  ASSERT_FALSE(mapData.isNull());
  EXPECT_EQ(mapData->getMapProducer(), nullptr);
  ASSERT_FALSE(toolkit.isNull());
  EXPECT_TRUE(toolkit->isShutdownStarted());
  EXPECT_EQ(toolkit->getMapProducer(), nullptr);
  QCoreApplication::sendPostedEvents(nullptr, 0);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(toolkit.isNull());
  EXPECT_TRUE(kweWaitFor([&] { return mapData.isNull(); }));
}

// The toolkit of a robot's local copy knows the robot and the file's path
// there: saving it back without the robot's server connected leaves the
// file to be uploaded.
TEST_F(KwEEditMapWindowToolkitTest, RobotFileToolkitKnowsItsSource)
{
  myMain->recordRemoteFile("robot1", "maps/intel-lab.map", myPath);
  KwEEditMapWindow *window = open(myPath);
  ASSERT_NE(window, nullptr);
  KwELocalRobotToolkit *toolkit = toolkitOf(window);
  ASSERT_NE(toolkit, nullptr);
  EXPECT_EQ(toolkit->getSourceName(), "robot1");
  EXPECT_EQ(toolkit->getSourceFileName(), "maps/intel-lab.map");
  auto *producer = qobject_cast<KwEUmboMapFromFileProducer *>(toolkit->getMapProducer());
  ASSERT_NE(producer, nullptr);
  EXPECT_FALSE(producer->isTransferFileNeeded());
  EXPECT_TRUE(window->saveAndWait());
  EXPECT_TRUE(producer->isTransferFileNeeded());
}

// With the robot's server connected and taking map changes, the first save
// of its map transfers the file and the next one sends only the changes.
TEST_F(KwEEditMapWindowToolkitTest, RobotFileSavedBackToItsConnectedServerSendsChanges)
{
  RyQEnv *env = RyQEnv::getIt();
  auto *robot = new ConnectedEditorToolkit(env->getNextRobotId(), "robot1");
  RyQRobotToolkit::setIt(robot);
  auto *server = static_cast<ChangeServer *>(robot->getClientBase());
  myMain->recordRemoteFile("robot1", "maps/intel-lab.map", myPath);
  KwEEditMapWindow *window = open(myPath);
  ASSERT_NE(window, nullptr);
  auto *producer = qobject_cast<KwEUmboMapFromFileProducer *>(window->mapProducer());
  ASSERT_NE(producer, nullptr);

  EXPECT_TRUE(window->saveAndWait());
  EXPECT_TRUE(producer->isTransferFileNeeded());
  EXPECT_EQ(server->sentCount(), 0);

  window->mapData()->setEdited(RyQMapData::MAP_OBJECT_DATA, true);
  window->save();
  EXPECT_TRUE(kweWaitFor([&] {
    server->answerWhenSent(RyMapChanger::REPLY_SUCCESS);
    return !window->isSaving();
  }));
  EXPECT_GT(server->sentCount(), 0);
  EXPECT_FALSE(producer->isTransferFileNeeded());

  delete window;
  env->removeToolkit(robot->robotId(), false);
  delete robot;
}

TEST_F(KwEEditMapWindowToolkitTest, NewMapWindowGetsANewMapToolkit)
{
  const QString path = QDir(myDir.path()).filePath("Map1__1700000000.map");
  KwEEditMapWindow *window = open(path, true);
  ASSERT_NE(window, nullptr);
  KwELocalRobotToolkit *toolkit = toolkitOf(window);
  ASSERT_NE(toolkit, nullptr);
  EXPECT_TRUE(toolkit->isNewMap());
  EXPECT_NE(qobject_cast<KwEUmboNewMapProducer *>(toolkit->getMapProducer()), nullptr);
  ASSERT_NE(window->mapData(), nullptr);
  EXPECT_TRUE(window->mapData()->isInitialized());
  EXPECT_FALSE(QFile::exists(path));
}
