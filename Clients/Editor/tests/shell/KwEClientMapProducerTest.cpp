// The editor's client map producer is the toolkit's with a meta-object of
// its own: it downloads a robot server's map (our own server on 127.0.0.1)
// into map data that the editor's windows can show.

#include <gtest/gtest.h>

#include <QPointer>
#include <QTemporaryDir>
#include <memory>

#include "KwEClientMapProducer.h"
#include "KwETestSupport.h"
#include "RyClientBase.h"
#include "RyMapSimple.h"
#include "RyQCoordDataSubject.h"
#include "RyQEnv.h"
#include "RyQMapData.h"
#include "RyServerBase.h"
#include "RyServerHandlerMap.h"

// Runs a map server and a client in one process over the loopback address, lets the producer fetch
// the map, then inspects what the environment holds for that robot id. Server and client both run
// asynchronously, so the test waits for the completion signal before it reads the map. Teardown
// goes from the user to the used: producer, client, server, then the environment's map data.
TEST(KwEClientMapProducerTest, DownloadsTheRobotServersMap)
{
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath("lab.map");
  ASSERT_TRUE(kweWriteSmallMap(path, "Bench"));
  RyMapSimple serverMap;
  ASSERT_TRUE(serverMap.readFile(path.toLocal8Bit().constData()));
  RyServerBase server(false, "Robot");
  RyServerHandlerMap handler(&server, &serverMap, "lab.map");
  // Port 0 lets the system choose a free port, which the client then gets from getTcpPort().
  ASSERT_TRUE(server.open(0, "127.0.0.1", true));
  server.runAsync();
  RyClientBase client;
  ASSERT_TRUE(client.blockingConnect("127.0.0.1", server.getTcpPort(), false));
  client.runAsync();

  RyQEnv *env = RyQEnv::getIt();
  const int robotId = env->getNextRobotId();
  auto producer = std::make_unique<KwEClientMapProducer>(robotId, &client, false);
  EXPECT_STREQ(producer->metaObject()->className(), "KwEClientMapProducer");
  int completed = 0;
  QObject::connect(producer.get(), &RyQClientMapProducer::downloadMapDataComplete,
                   [&completed, robotId](int id) { completed += id == robotId ? 1 : 0; });
  producer->startProduction();
  ASSERT_TRUE(kweWaitFor([&] { return completed == 1; }));

  QPointer<RyQMapData> mapData = env->getRobotMapData(robotId);
  ASSERT_FALSE(mapData.isNull());
  EXPECT_EQ(mapData->mapId().toQString(), QString("lab.map"));
  mapData->lock();
  EXPECT_EQ(mapData->numPoints(""), 2);
  EXPECT_EQ(mapData->goalCount(), 1);
  EXPECT_NE(mapData->findGoal("Bench"), nullptr);
  mapData->unlock();

  producer.reset();
  client.stopRunning();
  client.disconnect();
  server.stopRunning();
  server.join();
  env->clearRobotMap(robotId);
  env->deleteMapData(RyQNullableString(QString("lab.map")));
  // The QPointer turns null once the map data is destroyed, so a deletion still pending gets time
  // to happen before the test ends.
  kweWaitFor([&] { return mapData.isNull(); });
}
