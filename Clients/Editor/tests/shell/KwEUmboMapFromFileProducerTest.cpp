// The editor's map producers: what a save of a map file decides about its
// source robot (change details, transfer flag), and the producer of a new
// map, which reads nothing.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "KwETestChangeServer.h"
#include "KwETestSupport.h"
#include "KwEUmboMapFromFileProducer.h"
#include "KwEUmboNewMapProducer.h"
#include "RyQEnv.h"
#include "RyQMapData.h"
#include "RyClientBase.h"
#include "RyMapChanger.h"
#include "RyNetPacket.h"
#include "RyQClientRobotToolkit.h"
#include "RyQNullRobotToolkit.h"
#include "RyQNullableString.h"
#include "RyQRobotServerInfo.h"
#include "RyQUserInfo.h"

namespace {

/// A producer whose source robot is reached through the given connection.
class ServedProducer : public KwEUmboMapFromFileProducer
{
public:
  ServedProducer(int robotId, const QString &fileName, RyClientBase *client)
      : KwEUmboMapFromFileProducer(robotId, fileName, "robotA", "maps/lab.map", true),
        myClient(client)
  {
  }
  RyClientBase *getSourceClient(const QString &sourceName) override
  {
    if (myIsLostWhileWriting && QThread::currentThread() != qApp->thread())
      return nullptr;
    return sourceName == "robotA" ? myClient : nullptr;
  }
  RyClientBase *myClient;
  /// The robot's connection is gone by the time the file has been written.
  bool myIsLostWhileWriting = false;
};

/// A producer of a copy of a building's map, attached and read, with the
/// outcome of its saves recorded.
class ProducerFixture : public ::testing::Test
{
protected:
  void SetUp() override
  {
    if (kweMapsDir().isEmpty())
      GTEST_SKIP() << "RY_MAPS_DIR is not set";
    ASSERT_TRUE(myDir.isValid());
    myPath = kweCopyMap("intel-lab.map", myDir.path());
    myRobotId = RyQEnv::getIt()->getNextRobotId();
  }

  void TearDown() override
  {
    RyQMapData *mapData = myProducer ? myProducer->getMapData() : nullptr;
    const RyQNullableString mapId =
        mapData != nullptr ? mapData->mapId() : RyQNullableString(myPath);
    myProducer.reset();
    RyQEnv::getIt()->clearRobotMap(myRobotId);
    RyQEnv::getIt()->deleteMapData(mapId);
    QCoreApplication::sendPostedEvents(nullptr, 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  /// Makes the producer (its class chosen by make) and waits until the
  /// map has been read.
  void start(KwEUmboMapFromFileProducer *producer)
  {
    myProducer.reset(producer);
    myProducer->startProduction();
    RyQMapData *mapData = myProducer->getMapData();
    ASSERT_NE(mapData, nullptr);
    QObject::connect(mapData, &RyQMapData::readComplete, &myContext,
                     [this](bool ok, const QString &) { myReads.append(ok); });
    QObject::connect(mapData, &RyQMapData::saveComplete, &myContext,
                     [this](bool ok, const QString &) { mySaves.append(ok); });
    ASSERT_TRUE(kweWaitFor([this] { return !myReads.isEmpty(); }));
    ASSERT_TRUE(myReads.first());
  }

  /// Saves through the map data as the window does (in place, or under
  /// another name and source) and waits for the outcome; the server, when
  /// given, answers the changes it gets with the reply.
  bool save(const QString &fileName = QString(), const QString &sourceName = QString(),
            const QString &sourceFileName = QString(), ChangeServer *server = nullptr,
            unsigned short reply = RyMapChanger::REPLY_SUCCESS)
  {
    const int before = mySaves.size();
    RyQMapData *mapData = myProducer->getMapData();
    if (fileName.isNull())
      mapData->save();
    else
      mapData->saveAs(fileName, sourceName, sourceFileName);
    if (!kweWaitFor([&] {
          if (server != nullptr)
            server->answerWhenSent(reply);
          return mySaves.size() > before;
        }))
      return false;
    return mySaves.last();
  }

  QTemporaryDir myDir{QDir::tempPath() + "/kwe-producer-XXXXXX"};
  QString myPath;
  int myRobotId = 0;
  std::unique_ptr<KwEUmboMapFromFileProducer> myProducer;
  QObject myContext;
  QList<bool> myReads;
  QList<bool> mySaves;
};

using KwEUmboMapFromFileProducerTest = ProducerFixture;

} // namespace

TEST_F(KwEUmboMapFromFileProducerTest, LocalMapNeverRecordsChangesNorNeedsATransfer)
{
  start(new KwEUmboMapFromFileProducer(myRobotId, myPath, "", "", true));
  EXPECT_FALSE(myProducer->isTransferFileNeeded());
  // The first save (the map data does not record changes yet) and a later
  // one alike.
  for (int i = 0; i < 2; ++i)
  {
    SCOPED_TRACE(i);
    myProducer->getMapData()->setEdited(RyQMapData::MAP_OBJECT_DATA, true);
    myProducer->getMapData()->save();
    EXPECT_EQ(myProducer->mapChangeDetails(), nullptr);
    ASSERT_TRUE(kweWaitFor([&] { return mySaves.size() == i + 1; }));
    EXPECT_TRUE(mySaves.last());
    EXPECT_FALSE(myProducer->isTransferFileNeeded());
    EXPECT_EQ(myProducer->mapChangeDetails(), nullptr);
  }
  EXPECT_TRUE(myProducer->getMapData()->isFeatureSupported("ChangeProcessing"));
}

// Without an editor toolkit of the robot connected, the robot cannot take
// the changes: every save back to it needs the file uploaded, a save as a
// local file does not.
TEST_F(KwEUmboMapFromFileProducerTest, RobotMapWithoutItsServerTransfersTheFile)
{
  start(new KwEUmboMapFromFileProducer(myRobotId, myPath, "robotA", "maps/lab.map", true));
  const QString other = QDir(myDir.path()).filePath("other.map");
  struct Step
  {
    QString fileName;
    QString sourceName;
    QString sourceFileName;
    bool isTransferNeeded;
  };
  const Step steps[] = {
      {QString(), QString(), QString(), true},     // in place, twice
      {QString(), QString(), QString(), true},
      {other, "robotA", "maps/other.map", true},   // another path on the robot
      {other, "robotA", "maps/other.map", true},
      {myPath, "", "", false},                     // a local file from now on
      {QString(), QString(), QString(), false},
  };
  for (const Step &step : steps)
  {
    SCOPED_TRACE(step.fileName.toStdString() + " " + step.sourceFileName.toStdString());
    EXPECT_TRUE(save(step.fileName, step.sourceName, step.sourceFileName));
    EXPECT_EQ(myProducer->isTransferFileNeeded(), step.isTransferNeeded);
    EXPECT_EQ(myProducer->mapChangeDetails(), nullptr);
  }
}

// The first save makes the map data record its changes and transfers the
// whole file; later saves back to the same robot and path send only the
// changes, and need no transfer once the server has applied them.
TEST_F(KwEUmboMapFromFileProducerTest, SavesBackToAServerThatProcessesChangesSendOnlyChanges)
{
  ChangeServer server(true);
  start(new ServedProducer(myRobotId, myPath, &server));
  RyQMapData *mapData = myProducer->getMapData();
  EXPECT_FALSE(mapData->isFeatureSupported("ChangeProcessing"));

  EXPECT_TRUE(save());
  EXPECT_TRUE(myProducer->isTransferFileNeeded());
  EXPECT_EQ(myProducer->mapChangeDetails(), nullptr);
  EXPECT_EQ(server.sentCount(), 0);
  EXPECT_TRUE(mapData->isFeatureSupported("ChangeProcessing"));

  mapData->setEdited(RyQMapData::MAP_OBJECT_DATA, true);
  EXPECT_TRUE(save(QString(), QString(), QString(), &server));
  EXPECT_GT(server.sentCount(), 0);
  EXPECT_FALSE(myProducer->isTransferFileNeeded());
  RyMapChangeDetails *details = myProducer->mapChangeDetails();
  ASSERT_NE(details, nullptr);
  RyMapFileIdentity newId;
  EXPECT_TRUE(details->getNewMapId(&newId));

  // Saved under another path on the robot: nothing is sent, the file goes.
  const int sent = server.sentCount();
  EXPECT_TRUE(save(QDir(myDir.path()).filePath("other.map"), "robotA", "maps/other.map"));
  EXPECT_EQ(server.sentCount(), sent);
  EXPECT_TRUE(myProducer->isTransferFileNeeded());
  EXPECT_EQ(myProducer->mapChangeDetails(), nullptr);
}

TEST_F(KwEUmboMapFromFileProducerTest, ChangesTheServerRefusesOrCannotTakeAreTransferred)
{
  struct Case
  {
    const char *name;
    bool isProcessingChanges;
    bool isLostWhileWriting;
    unsigned short reply;
    bool isSent;
  };
  const Case cases[] = {
      {"refused", true, false, RyMapChanger::REPLY_FAILURE, true},
      {"not offered", false, false, RyMapChanger::REPLY_SUCCESS, false},
      {"connection lost", true, true, RyMapChanger::REPLY_SUCCESS, false},
  };
  for (const Case &c : cases)
  {
    SCOPED_TRACE(c.name);
    TearDown();
    myReads.clear();
    mySaves.clear();
    ChangeServer server(c.isProcessingChanges);
    auto *producer = new ServedProducer(myRobotId, myPath, &server);
    producer->myIsLostWhileWriting = c.isLostWhileWriting;
    start(producer);
    EXPECT_TRUE(save());
    myProducer->getMapData()->setEdited(RyQMapData::MAP_OBJECT_DATA, true);
    // The file is written in any case; only the transfer flag tells.
    EXPECT_TRUE(save(QString(), QString(), QString(), &server, c.reply));
    EXPECT_TRUE(myProducer->isTransferFileNeeded());
    EXPECT_EQ(server.sentCount() > 0, c.isSent);
    myProducer.reset();
  }
}

// A save asked for while one runs is refused and leaves the running one's
// change details alone.
TEST_F(KwEUmboMapFromFileProducerTest, SaveRefusedWhileOneRunsKeepsItsChanges)
{
  ChangeServer server(true);
  start(new ServedProducer(myRobotId, myPath, &server));
  EXPECT_TRUE(save());
  RyQMapData *mapData = myProducer->getMapData();
  mapData->setEdited(RyQMapData::MAP_OBJECT_DATA, true);
  mapData->save();
  RyMapChangeDetails *details = myProducer->mapChangeDetails();
  ASSERT_NE(details, nullptr);
  mapData->save(); // the writer still waits for the server's reply
  EXPECT_EQ(myProducer->mapChangeDetails(), details);
  ASSERT_TRUE(kweWaitFor([&] {
    server.answerWhenSent(RyMapChanger::REPLY_SUCCESS);
    return mySaves.size() == 3;
  }));
  EXPECT_EQ(mySaves, (QList<bool>{true, false, true}));
  EXPECT_FALSE(myProducer->isTransferFileNeeded());
}

TEST_F(KwEUmboMapFromFileProducerTest, NewMapProducerReadsNothing)
{
  // A file of that name exists: a new map still starts empty.
  auto *producer = new KwEUmboNewMapProducer(myRobotId, myPath, true);
  myProducer.reset(producer);
  int loaded = 0;
  QObject::connect(producer, &RyQUmboMapProducer::mapDataLoaded, &myContext,
                   [&loaded](bool isLoaded) { loaded += isLoaded ? 100 : 1; });
  producer->startProduction();
  EXPECT_EQ(loaded, 1);
  RyQMapData *mapData = producer->getMapData();
  ASSERT_NE(mapData, nullptr);
  EXPECT_EQ(RyQEnv::getIt()->getRobotMapData(myRobotId), mapData);
  QObject::connect(mapData, &RyQMapData::readComplete, &myContext,
                   [this](bool ok, const QString &) { myReads.append(ok); });
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < 100)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  EXPECT_TRUE(myReads.isEmpty());
  EXPECT_EQ(mapData->pointCount(nullptr), 0);
  EXPECT_TRUE(mapData->objects("Goal", true).isEmpty());
  EXPECT_EQ(producer->fileName(), myPath);
  EXPECT_FALSE(producer->isTransferFileNeeded());
}

// The source's connection is the one of the editor's networked toolkit of
// the robot of that name; nothing else has one to offer.
TEST(KwEUmboMapFromFileProducerSourceTest, SourceClientIsTheEditorToolkitsConnection)
{
  RyQEnv *env = RyQEnv::getIt();
  auto *editorToolkit = new ConnectedEditorToolkit(env->getNextRobotId(), "robotA");
  auto *plainToolkit = new RyQClientRobotToolkit(
      env->getNextRobotId(), RyQUserInfo(), RyQRobotServerInfo("hostC", 7272, "robotC"));
  RyQRobotToolkit::setIt(editorToolkit);
  RyQRobotToolkit::setIt(plainToolkit);
  KwEUmboMapFromFileProducer producer(env->getNextRobotId(), "x.map", "", "", true);
  ASSERT_NE(editorToolkit->getClientBase(), nullptr);
  EXPECT_EQ(producer.getSourceClient("robotA"), editorToolkit->getClientBase());
  for (const char *name : {"robotC", "robotB", ""})
  {
    SCOPED_TRACE(name);
    EXPECT_EQ(producer.getSourceClient(name), nullptr);
  }
  for (RyQRobotToolkit *toolkit : {static_cast<RyQRobotToolkit *>(editorToolkit),
                                   static_cast<RyQRobotToolkit *>(plainToolkit)})
  {
    env->removeToolkit(toolkit->robotId(), false);
    delete toolkit;
  }
  QCoreApplication::sendPostedEvents(nullptr, 0);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
