// The editor's toolkit of a local map file: finding or making it, the map
// producer it makes for a file and for a new map, and how it announces the
// map data.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QPointer>
#include <QTemporaryDir>

#include "KwELocalRobotToolkit.h"
#include "KwETestSupport.h"
#include "KwEUmboMapFromFileProducer.h"
#include "KwEUmboNewMapProducer.h"
#include "RyQEnv.h"
#include "RyQMapData.h"
#include "RyQNullRobotToolkit.h"

namespace {

/// Records mapDataLoaded(const QString&,bool) as the edit window hears it.
class LoadedReceiver : public QObject
{
  Q_OBJECT
public:
  // The two lists grow together, one entry per announcement, so comparing a whole list also checks
  // how many announcements came.
  QStringList names;
  QList<bool> flags;
public slots:
  // Connected by signature text through SLOT(), which Qt looks up at run time: a changed name or
  // parameter list still compiles, but the connection fails.
  void handleMapDataLoaded(const QString &name, bool isReload)
  {
    names.append(name);
    flags.append(isReload);
  }
};

// Each test works under its own robot id and in its own folder. A toolkit kept in myToolkit is
// deleted by TearDown, whether or not the test registered it.
class KwELocalRobotToolkitTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(myDir.isValid());
    myRobotId = RyQEnv::getIt()->getNextRobotId();
  }

  void TearDown() override
  {
    RyQEnv *env = RyQEnv::getIt();
    // Fetched while the robot id still leads to the map data; the map id is kept because
    // deleteMapData at the end goes by that id.
    RyQMapData *mapData = env->getRobotMapData(myRobotId);
    const RyQNullableString mapId = mapData != nullptr ? mapData->mapId() : RyQNullableString();
    // Some tests never register a toolkit. With false the object is left to the caller, so it is
    // deleted here after the environment has let go of it.
    if (env->getToolkit(myRobotId) != nullptr)
      env->removeToolkit(myRobotId, false);
    delete myToolkit.data();
    env->clearRobotMap(myRobotId);
    if (mapData != nullptr)
      env->deleteMapData(mapId);
    // Delivers queued calls first. Objects waiting in deleteLater need the second call, which
    // names their event type, because no event loop is running here to delete them.
    QCoreApplication::sendPostedEvents(nullptr, 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  QTemporaryDir myDir{QDir::tempPath() + "/kwe-localtk-XXXXXX"};
  int myRobotId = 0;
  // Becomes null if the toolkit is destroyed elsewhere, so the delete in TearDown cannot hit it
  // twice.
  QPointer<KwELocalRobotToolkit> myToolkit;
};

} // namespace

TEST_F(KwELocalRobotToolkitTest, GetItFindsTheRegisteredToolkitOfItsClassOnly)
{
  const QString path = QDir(myDir.path()).filePath("a.map");
  myToolkit = KwELocalRobotToolkit::getIt(myRobotId, path, "robotA", "maps/a.map", false);
  ASSERT_NE(myToolkit, nullptr);
  EXPECT_EQ(myToolkit->robotId(), myRobotId);
  EXPECT_EQ(myToolkit->getFileName(), path);
  EXPECT_EQ(myToolkit->getSourceName(), "robotA");
  EXPECT_EQ(myToolkit->getSourceFileName(), "maps/a.map");
  EXPECT_FALSE(myToolkit->isNewMap());
  // Not registered by getIt: a second call makes another one.
  EXPECT_EQ(RyQEnv::getIt()->getToolkit(myRobotId), nullptr);
  KwELocalRobotToolkit *other = KwELocalRobotToolkit::getIt(myRobotId, path, "", "", true);
  EXPECT_NE(other, myToolkit.data());
  delete other;

  RyQRobotToolkit::setIt(myToolkit);
  // The robot id alone decides: another file name and the new-map flag are passed, yet the
  // registered toolkit comes back unchanged.
  EXPECT_EQ(KwELocalRobotToolkit::getIt(myRobotId, "x.map", "", "", true), myToolkit.data());

  // A toolkit of another class under an id is not handed out as a local one.
  const int nullId = RyQEnv::getIt()->getNextRobotId();
  auto *plain = new RyQNullRobotToolkit(nullId);
  RyQRobotToolkit::setIt(plain);
  // The id is taken, so the result is null rather than a newly made toolkit.
  EXPECT_EQ(KwELocalRobotToolkit::getIt(nullId, path, "", "", false), nullptr);
  // TearDown only knows myRobotId, so this second id is cleared here, unregistered before its
  // object goes.
  RyQEnv::getIt()->removeToolkit(nullId, false);
  delete plain;
}

TEST_F(KwELocalRobotToolkitTest, IsConnectedAndInitialisedAtOnceAndAlwaysHasAMap)
{
  myToolkit = new KwELocalRobotToolkit(myRobotId, "x.map", "", "", false);
  EXPECT_TRUE(myToolkit->hasMapData());
  EXPECT_FALSE(myToolkit->hasData("mapData"));
  EXPECT_FALSE(myToolkit->isInitialized());
  // No event loop runs between this call and the checks, so init() must set both states before it
  // returns.
  myToolkit->init();
  EXPECT_TRUE(myToolkit->isConnected());
  EXPECT_TRUE(myToolkit->isInitialized());
  EXPECT_TRUE(myToolkit->getRobotName().isEmpty());
}

TEST_F(KwELocalRobotToolkitTest, MakesOneProducerOfTheRightClass)
{
  struct Case
  {
    bool isNewMap;
    QString sourceName;
  };
  for (const Case &c : {Case{false, "robotA"}, Case{true, QString()}})
  {
    SCOPED_TRACE(c.isNewMap);
    // Lives on the stack and is never registered, so it ends with each pass of the loop and needs
    // no clearing from the environment.
    KwELocalRobotToolkit toolkit(RyQEnv::getIt()->getNextRobotId(), "x.map", c.sourceName,
                                 "maps/x.map", c.isNewMap);
    RyQMapProducer *producer = toolkit.getMapProducer();
    ASSERT_NE(producer, nullptr);
    EXPECT_EQ(toolkit.getMapProducer(), producer);
    auto *fileProducer = qobject_cast<KwEUmboMapFromFileProducer *>(producer);
    ASSERT_NE(fileProducer, nullptr);
    // The new-map producer is also a file producer, so the cast above succeeds in both cases and
    // only this one tells them apart: null for robotA's file, set for the new map.
    EXPECT_EQ(qobject_cast<KwEUmboNewMapProducer *>(producer) != nullptr, c.isNewMap);
    EXPECT_EQ(fileProducer->fileName(), "x.map");
    EXPECT_TRUE(fileProducer->isMapEditable());
    // Not started: nothing attached yet.
    EXPECT_EQ(fileProducer->getMapData(), nullptr);
  }
}

TEST_F(KwELocalRobotToolkitTest, NewMapIsAnnouncedInitialisedWithoutReading)
{
  const QString path = QDir(myDir.path()).filePath("Map1__1700000000.map");
  myToolkit = KwELocalRobotToolkit::getIt(myRobotId, path, "", path, true);
  RyQRobotToolkit::setIt(myToolkit);
  myToolkit->init();
  LoadedReceiver receiver;
  RyQMapData *mapData =
      myToolkit->getMapData(&receiver, SLOT(handleMapDataLoaded(const QString &, bool)));
  ASSERT_NE(mapData, nullptr);
  EXPECT_EQ(myToolkit->getMapData(), mapData);
  EXPECT_EQ(RyQEnv::getIt()->getRobotMapData(myRobotId), mapData);
  // Checked before any events are processed: a new map is ready as soon as getMapData returns.
  EXPECT_TRUE(mapData->isInitialized());
  int reads = 0;
  QObject::connect(mapData, &RyQMapData::readComplete, &receiver, [&reads] { ++reads; });
  ASSERT_TRUE(kweWaitFor([&] { return !receiver.names.isEmpty(); }));
  EXPECT_EQ(receiver.names, QStringList{path});
  EXPECT_EQ(receiver.flags, QList<bool>{false});
  // Gives a late readComplete the chance to arrive before the count is checked.
  QCoreApplication::processEvents();
  EXPECT_EQ(reads, 0);
  // The path only names the new map; announcing it must not create a file.
  EXPECT_FALSE(QFile::exists(path));
}

TEST_F(KwELocalRobotToolkitTest, FileMapIsAnnouncedThenRead)
{
  if (kweMapsDir().isEmpty())
    GTEST_SKIP() << "RY_MAPS_DIR is not set";
  // Works on a copy in the test's own folder, leaving the shared map alone.
  const QString path = kweCopyMap("intel-lab.map", myDir.path());
  myToolkit = KwELocalRobotToolkit::getIt(myRobotId, path, "robotA", "maps/intel-lab.map", false);
  RyQRobotToolkit::setIt(myToolkit);
  myToolkit->init();
  LoadedReceiver receiver;
  RyQMapData *mapData =
      myToolkit->getMapData(&receiver, SLOT(handleMapDataLoaded(const QString &, bool)));
  ASSERT_NE(mapData, nullptr);
  QList<bool> reads;
  // Connected after getMapData returns, so this relies on the read finishing later, from the event
  // loop; were it to finish inside that call, the wait below would time out.
  QObject::connect(mapData, &RyQMapData::readComplete, &receiver,
                   [&reads](bool ok, const QString &) { reads.append(ok); });
  ASSERT_TRUE(kweWaitFor([&] { return !reads.isEmpty(); }));
  // The announcement comes first, so a window connects to the read in time.
  EXPECT_EQ(receiver.names, QStringList{path});
  // Exactly one read, and it succeeded; a second read or a failed one would change the list.
  EXPECT_EQ(reads, QList<bool>{true});
  EXPECT_TRUE(mapData->isInitialized());
  auto *producer = qobject_cast<KwEUmboMapFromFileProducer *>(myToolkit->getMapProducer());
  ASSERT_NE(producer, nullptr);
  // Once started, the producer holds the same map data that the toolkit handed out.
  EXPECT_EQ(producer->getMapData(), mapData);
  // Asking again neither makes nor starts another producer.
  EXPECT_EQ(myToolkit->getMapData(), mapData);
  EXPECT_EQ(myToolkit->getMapProducer(), producer);
}

#include "KwELocalRobotToolkitTest.moc"
