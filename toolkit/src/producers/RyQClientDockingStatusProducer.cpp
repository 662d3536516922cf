/*
 * Keeps one docking status data object up to date from the packets of a client connection.
 * setDockingStatusData() attaches the object, registers the packet handler and makes the first
 * request, start() renews that request at the interval then in force, and stopProduction() takes
 * the handler off and lets go of the object. handleUpdatePacket() does the decoding and drops
 * whatever comes before the attach has finished. The data pointer and the initialized flag are
 * shared under the producer's lock, which is not held while the client is called.
 */
#include "RyQClientDockingStatusProducer.h"

#include "RyClientBase.h"
#include "RyNetPacket.h"
#include "RyQClientRobotToolkit.h"
#include "RyQDockingStatusData.h"
#include "RyQGlobal.h"

RyQClientDockingStatusProducer::RyQClientDockingStatusProducer(RyClientBase *client)
  : myDockingStatusData(nullptr), myIsInitialized(false), myClient(client)
{
  myUpdateCB = new RyFunctor1C<RyQClientDockingStatusProducer, RyNetPacket *>(
      this, &RyQClientDockingStatusProducer::handleUpdatePacket, nullptr);
}

RyQClientDockingStatusProducer::~RyQClientDockingStatusProducer() { delete myUpdateCB; }

void RyQClientDockingStatusProducer::setDockingStatusData(RyQDockingStatusData *dockingStatusData)
{
  if (!RYQ_ASSERT(dockingStatusData != NULL))
    return;
  lock();
  if (!RYQ_ASSERT(myDockingStatusData == NULL) || !RYQ_ASSERT(myClient != NULL))
  {
    unlock();
    return;
  }
  myDockingStatusData = dockingStatusData;
  const int interval =
      RyQClientRobotToolkit::getRequestInterval("dockData", dockingStatusData->robotId());
  unlock();
  myClient->addHandler(getPacketName(), myUpdateCB);
  // With an interval below 1 nothing is requested, so the data is marked initialized here instead
  // of waiting for a packet. With 500, say, the request goes out and the first good packet marks
  // it.
  if (interval < 1)
  {
    lock();
    myDockingStatusData->setInitialized(true);
    unlock();
  }
  else
  {
    myClient->request(getPacketName(), interval);
  }
  lock();
  // Until this is set, handleUpdatePacket() ignores packets, although the handler is registered
  // already.
  myIsInitialized = true;
  unlock();
}

void RyQClientDockingStatusProducer::start()
{
  lock();
  if (!RYQ_ASSERT((myClient != NULL) && (myDockingStatusData != NULL)))
  {
    unlock();
    return;
  }
  const int interval =
      RyQClientRobotToolkit::getRequestInterval("dockData", myDockingStatusData->robotId());
  unlock();
  // The old request ends first, so an interval that has dropped below 1 leaves none running.
  myClient->stopRequest(getPacketName());
  if (interval >= 1)
    myClient->request(getPacketName(), interval);
}

void RyQClientDockingStatusProducer::stopProduction()
{
  if (myClient == nullptr)
    return;
  myClient->remHandler(getPacketName(), myUpdateCB);
  lock();
  if (myDockingStatusData != nullptr)
  {
    myDockingStatusData->clearProducer();
    // The initialized flag stays true after a stop; it is this null pointer that makes
    // handleUpdatePacket() drop a late packet.
    myDockingStatusData = nullptr;
  }
  unlock();
}

void RyQClientDockingStatusProducer::handleUpdatePacket(RyNetPacket *packet)
{
  lock();
  if (!myIsInitialized || packet == nullptr || myDockingStatusData == nullptr)
  {
    unlock();
    return;
  }
  const int newState = packet->readUInt8();
  // A state outside 0 to STATE_COUNT - 1 ends the handling before anything is stored, so the data
  // keeps its last values.
  if (!RYQ_ASSERT((newState >= 0) && (newState < RyQDockingStatusData::STATE_COUNT)))
  {
    unlock();
    return;
  }
  const bool isForced = packet->readUInt8() != 0;
  int secondsToShutdown = 0;
  // The shutdown time is an optional tail: a packet that ends after the forced flag gives 0
  // seconds.
  if (packet->getDataReadLength() < packet->getDataLength())
  {
    secondsToShutdown = packet->readUInt16();
    // Thins out the log of a countdown: 120 and 110 are logged, 115 and 0 are not.
    if (secondsToShutdown > 0 && secondsToShutdown % 10 == 0)
      qDebug("%sRyQClientDockingStatusProducer::handleUpdatePacket() time until shutdown = %i secs",
             RyQ::logPrefix(myDockingStatusData->robotId()), secondsToShutdown);
  }
  myDockingStatusData->setDockInfo(newState, isForced, secondsToShutdown);
  myDockingStatusData->setInitialized(true);
  unlock();
}
