/*
 * Makes map data for one file available through getMapData(), which first looks for data the
 * environment already holds under the robot id and otherwise creates a producer, starts it once
 * and returns its data. The producer reports back through mapDataLoaded, which setMapDataLoaded()
 * passes on to the base class. Shutdown and destruction both end in releaseMapProducer(), and once
 * shutdown has started getMapProducer() creates no new producer.
 */
#include "KwELocalRobotToolkit.h"

#include <QtGlobal>

#include "KwEUmboMapFromFileProducer.h"
#include "KwEUmboNewMapProducer.h"
#include "RyQEnv.h"
#include "RyQGlobal.h"
#include "RyQMapData.h"

KwELocalRobotToolkit *KwELocalRobotToolkit::getIt(int robotId, const QString &fileName,
                                                  const QString &sourceName,
                                                  const QString &sourceFileName, bool isNewMap)
{
  // A toolkit already registered under the id is returned as it stands; the file names and
  // isNewMap passed in are then ignored.
  RyQRobotToolkit *existing = RyQEnv::getIt()->getToolkit(robotId);
  if (existing != nullptr)
    return qobject_cast<KwELocalRobotToolkit *>(existing);
  return new KwELocalRobotToolkit(robotId, fileName, sourceName, sourceFileName, isNewMap);
}

KwELocalRobotToolkit::KwELocalRobotToolkit(int robotId, const QString &fileName,
                                           const QString &sourceName,
                                           const QString &sourceFileName, bool isNewMap)
    : RyQNullRobotToolkit(robotId), myFileName(fileName), mySourceName(sourceName),
      mySourceFileName(sourceFileName), myIsNewMap(isNewMap), myIsMapProductionStarted(false)
{
}

KwELocalRobotToolkit::~KwELocalRobotToolkit() { releaseMapProducer(); }

void KwELocalRobotToolkit::releaseMapProducer()
{
  lock("KwELocalRobotToolkit::releaseMapProducer()");
  // The pointer is taken and cleared under the lock, but the producer is stopped and deleted
  // outside it, so a thread calling getMapProducer() need not wait for that. A second call finds
  // null and does nothing.
  RyQMapProducer *producer = myMapProducerPtr.data();
  myMapProducerPtr.clear();
  unlock("KwELocalRobotToolkit::releaseMapProducer()");
  if (producer != nullptr)
  {
    producer->stopProduction();
    delete producer;
  }
}

void KwELocalRobotToolkit::finishNonBlockingShutdown()
{
  releaseMapProducer();
  RyQNullRobotToolkit::finishNonBlockingShutdown();
}

bool KwELocalRobotToolkit::hasMapData() { return true; }

RyQMapProducer *KwELocalRobotToolkit::getMapProducer()
{
  if (myMapProducerPtr)
    return myMapProducerPtr.data();
  lock("KwELocalRobotToolkit::getMapProducer()");
  // A toolkit that is shut down has let go of its producer for good.
  if (!myMapProducerPtr && !isShutdownStarted())
  {
    KwEUmboMapFromFileProducer *producer = nullptr;
    if (myIsNewMap)
      producer = new KwEUmboNewMapProducer(myRobotId, myFileName, true);
    else
      producer = new KwEUmboMapFromFileProducer(myRobotId, myFileName, mySourceName,
                                                mySourceFileName, true);
    if (RYQ_ASSERT(producer != NULL))
    {
      myMapProducerPtr = producer;
      // Connected before getMapData() starts production, since the announcement can come during
      // startProduction() itself.
      connect(producer, &RyQUmboMapProducer::mapDataLoaded, this,
              qOverload<bool>(&KwELocalRobotToolkit::setMapDataLoaded));
    }
  }
  unlock("KwELocalRobotToolkit::getMapProducer()");
  return myMapProducerPtr.data();
}

RyQMapData *KwELocalRobotToolkit::getMapData(QObject *receiver, const char *member)
{
  if (!prepareMapData(receiver, member))
    return nullptr;
  if (RyQMapData *mapData = RyQEnv::getIt()->getRobotMapData(myRobotId))
    return mapData;
  RyQMapProducer *producer = getMapProducer();
  if (producer == nullptr)
  {
    qDebug("%sgetMapData() map producer not created", myLogPrefix.c_str());
    return nullptr;
  }
  if (!myIsMapProductionStarted)
  {
    // Marked first: starting announces the map data, and whoever hears it
    // may ask for the map data again.
    myIsMapProductionStarted = true;
    producer->startProduction();
  }
  return producer->getMapData();
}

void KwELocalRobotToolkit::setMapDataLoaded(bool isLoaded)
{
  if (myIsNewMap)
  {
    // May run while startProduction() is still on the stack; myIsMapProductionStarted is already
    // true then, so this call does not start production twice. The null arguments name no receiver
    // to connect.
    RyQMapData *mapData = getMapData(nullptr, nullptr);
    if (mapData != nullptr)
      mapData->setInitialized(true);
  }
  RyQNullRobotToolkit::setMapDataLoaded(isLoaded);
}
