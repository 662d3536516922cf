/*
 * Turns the mapping status, start and end packets of a client connection into updates of one
 * mapping data object. setMappingStatusData() attaches the object and registers a handler for each
 * of the three packets, but only the status packet is requested here; start() renews that request
 * and stopProduction() undoes the attachment. The packet handlers all enter through beginPacket(),
 * which hands them the lock already taken, and each must release it when done.
 */
#include "RyQClientMappingStatusProducer.h"

#include "RyClientBase.h"
#include "RyNetPacket.h"
#include "RyQClientRobotToolkit.h"
#include "RyQGlobal.h"
#include "RyQMappingStatusData.h"

RyQClientMappingStatusProducer::RyQClientMappingStatusProducer(RyClientBase *client)
  : myMappingStatusData(nullptr), myIsInitialized(false), myClient(client)
{
  myStatusCB = new Handler(this, &RyQClientMappingStatusProducer::handleMappingStatusPacket, nullptr);
  myStartCB = new Handler(this, &RyQClientMappingStatusProducer::handleMappingStartPacket, nullptr);
  myEndCB = new Handler(this, &RyQClientMappingStatusProducer::handleMappingEndPacket, nullptr);
}

RyQClientMappingStatusProducer::~RyQClientMappingStatusProducer()
{
  delete myStatusCB;
  delete myStartCB;
  delete myEndCB;
}

void RyQClientMappingStatusProducer::setMappingStatusData(RyQMappingStatusData *mappingData)
{
  lock();
  if (!RYQ_ASSERT(mappingData != NULL) || !RYQ_ASSERT(myMappingStatusData == NULL) ||
      !RYQ_ASSERT(myClient != NULL))
  {
    unlock();
    return;
  }
  myMappingStatusData = mappingData;
  const int interval =
      RyQClientRobotToolkit::getRequestInterval("mappingData", mappingData->robotId());
  unlock();
  // The lock is released before the client is called; the handlers take the same lock when a
  // packet comes.
  myClient->addHandler("mappingStatus", myStatusCB);
  myClient->addHandler("mappingStart", myStartCB);
  myClient->addHandler("mappingEnd", myEndCB);
  myClient->request("mappingStatus", interval);
  lock();
  // Packets that arrive between the registration above and this point are turned away by
  // beginPacket().
  myIsInitialized = true;
  unlock();
}

void RyQClientMappingStatusProducer::start()
{
  lock();
  if (!RYQ_ASSERT((myClient != NULL) && (myMappingStatusData != NULL)))
  {
    unlock();
    return;
  }
  const int interval =
      RyQClientRobotToolkit::getRequestInterval("mappingData", myMappingStatusData->robotId());
  unlock();
  // Stopping comes first, so that an interval now below 1 ends the status packets instead of
  // leaving the old request in place.
  myClient->stopRequest("mappingStatus");
  if (interval >= 1)
    myClient->request("mappingStatus", interval);
}

void RyQClientMappingStatusProducer::stopProduction()
{
  if (myClient == nullptr)
    return;
  // The handlers come off before the data pointer is cleared. A packet handled in between still
  // finds the object, since both sides use the pointer under the lock.
  myClient->remHandler("mappingStatus", myStatusCB);
  myClient->remHandler("mappingStart", myStartCB);
  myClient->remHandler("mappingEnd", myEndCB);
  lock();
  if (myMappingStatusData != nullptr)
  {
    myMappingStatusData->clearProducer();
    myMappingStatusData = nullptr;
  }
  unlock();
}

bool RyQClientMappingStatusProducer::beginPacket(RyNetPacket *packet)
{
  // On true the lock is still held and the caller must unlock after its last use of the data; on
  // false it has been released and the caller just returns. The assert on the data pointer comes
  // last, so a packet that is merely early does not trip it.
  lock();
  if (myIsInitialized && packet != nullptr && RYQ_ASSERT(myMappingStatusData != NULL))
    return true;
  unlock();
  return false;
}

void RyQClientMappingStatusProducer::handleMappingStatusPacket(RyNetPacket *packet)
{
  if (!beginPacket(packet))
    return;
  char name[512] = "";
  packet->bufToStr(name, sizeof(name));
  // Whether mapping is going on is not sent separately but follows from the name: "floor2" means
  // mapping under that name, a name without characters means none.
  myMappingStatusData->setMapping(name[0] != '\0');
  myMappingStatusData->setMappingName(RyQ::toQString(name));
  myMappingStatusData->setInitialized(true);
  unlock();
}

void RyQClientMappingStatusProducer::handleMappingStartPacket(RyNetPacket *packet)
{
  if (!beginPacket(packet))
    return;
  const int result = packet->readInt8();
  // The byte is signed, so 0xFF reads as -1 and is dropped, as is NO_RESULT or anything above it.
  // The result stored earlier then stays.
  if (result >= 0 && result < RyQMappingStatusData::NO_RESULT)
    myMappingStatusData->setStartResult(result);
  unlock();
}

void RyQClientMappingStatusProducer::handleMappingEndPacket(RyNetPacket *packet)
{
  if (!beginPacket(packet))
    return;
  const int result = packet->readInt8();
  if (result >= 0 && result < RyQMappingStatusData::NO_RESULT)
    myMappingStatusData->setEndResult(result);
  unlock();
}
