#include "RyQClientRobotAuxTextProducer.h"

#include <cstring>

#include "RyClientBase.h"
#include "RyLog.h"
#include "RyNetPacket.h"
#include "RyQClientRobotToolkit.h"
#include "RyQGlobal.h"
#include "RyQRobotAuxTextData.h"

RyQClientRobotAuxTextProducer::RyQClientRobotAuxTextProducer(RyClientBase *client)
  : myTextData(nullptr),
    myClient(client),
    myInfoCB(nullptr),
    myUpdateCB(nullptr),
    myNumStrings(0),
    myMaxStringLength(0),
    myIsInfoReceived(false),
    myPause(this)
{
  RYQ_ASSERT(client != NULL);
  myInfoCB = new RyFunctor1C<RyQClientRobotAuxTextProducer, RyNetPacket *>(
      this, &RyQClientRobotAuxTextProducer::handleInfoPacket, nullptr);
  myUpdateCB = new RyFunctor1C<RyQClientRobotAuxTextProducer, RyNetPacket *>(
      this, &RyQClientRobotAuxTextProducer::handleUpdatePacket, nullptr);
}

RyQClientRobotAuxTextProducer::~RyQClientRobotAuxTextProducer()
{
  delete myInfoCB;
  delete myUpdateCB;
}

int RyQClientRobotAuxTextProducer::currentInterval()
{
  return RyQClientRobotToolkit::getRequestInterval("auxTextData", myTextData->robotId());
}

void RyQClientRobotAuxTextProducer::requestData(int interval)
{
  myClient->request("getStringsInfo", -1);
  myClient->request("getStrings", interval);
}

void RyQClientRobotAuxTextProducer::setTextData(RyQRobotAuxTextData *textData)
{
  lock();
  if (!RYQ_ASSERT(textData != NULL) || !RYQ_ASSERT(myTextData == NULL) ||
      !RYQ_ASSERT(myClient != NULL))
  {
    unlock();
    return;
  }
  myTextData = textData;
  const int interval = currentInterval();
  unlock();
  myClient->addHandler("getStringsInfo", myInfoCB);
  myClient->addHandler("getStrings", myUpdateCB);
  if (interval < 1)
  {
    lock();
    myTextData->setInitialized(true);
    unlock();
    return;
  }
  requestData(interval);
}

void RyQClientRobotAuxTextProducer::start()
{
  lock();
  if (!RYQ_ASSERT((myClient != NULL) && (myTextData != NULL)))
  {
    unlock();
    return;
  }
  const int interval = currentInterval();
  unlock();
  myClient->stopRequest("getStringsInfo");
  myClient->stopRequest("getStrings");
  if (interval >= 1)
    requestData(interval);
}

void RyQClientRobotAuxTextProducer::pause()
{
  if (!myPause.change(true) || !RYQ_ASSERT(myClient != NULL))
    return;
  myClient->stopRequest("getStringsInfo");
  myClient->stopRequest("getStrings");
}

void RyQClientRobotAuxTextProducer::resume()
{
  if (!myPause.change(false))
    return;
  lock();
  if (!RYQ_ASSERT((myClient != NULL) && (myTextData != NULL)))
  {
    unlock();
    return;
  }
  const int interval = currentInterval();
  unlock();
  if (interval >= 1)
    requestData(interval);
}

bool RyQClientRobotAuxTextProducer::isPaused() { return myPause.isPaused(); }

void RyQClientRobotAuxTextProducer::stopProduction()
{
  if (myClient == nullptr)
    return;
  myClient->remHandler("getStringsInfo", myInfoCB);
  myClient->remHandler("getStrings", myUpdateCB);
  lock();
  if (myTextData != nullptr)
  {
    myTextData->clearProducer();
    myTextData = nullptr;
  }
  unlock();
}

void RyQClientRobotAuxTextProducer::handleInfoPacket(RyNetPacket *packet)
{
  lock();
  if (!RYQ_ASSERT((packet != NULL) && (myTextData != NULL)))
  {
    unlock();
    return;
  }
  const int count = packet->readUInt16();
  const int remaining =
      static_cast<int>(packet->getDataLength()) - static_cast<int>(packet->getDataReadLength());
  // Each item takes at least its label's terminator and its length.
  if (static_cast<long>(count) * 3 > remaining)
  {
    RyLog::log(RyLog::Normal,
               "%sRyQClientRobotAuxTextProducer::handleInfoPacket() refused: %i items in %i bytes",
               RyQ::logPrefix(myTextData->robotId()), count, remaining);
    unlock();
    return;
  }
  myTextData->lock("RyQClientRobotAuxTextProducer::handleInfoPacket()");
  myNumStrings = count;
  myTextData->setCount(count);
  const int previousMax = myMaxStringLength;
  myMaxStringLength = 0;
  char label[1024];
  for (int i = 0; i < count; ++i)
  {
    label[0] = '\0';
    packet->bufToStr(label, sizeof(label));
    const int maxLength = packet->readUInt16();
    myTextData->setLabel(i, label);
    if (maxLength > myMaxStringLength)
      myMaxStringLength = maxLength;
  }
  if (myMaxStringLength > previousMax || myStringBuffer.empty())
    myStringBuffer.assign(static_cast<size_t>(myMaxStringLength) + 10, '\0');
  myIsInfoReceived = true;
  myTextData->emitLabelsChanged();
  myTextData->unlock("RyQClientRobotAuxTextProducer::handleInfoPacket()");
  unlock();
}

void RyQClientRobotAuxTextProducer::handleUpdatePacket(RyNetPacket *packet)
{
  lock();
  if (!myIsInfoReceived)
  {
    unlock();
    return;
  }
  if (!RYQ_ASSERT((packet != NULL) && (myTextData != NULL)))
  {
    unlock();
    return;
  }
  myTextData->lock("RyQClientRobotAuxTextProducer::handleUpdatePacket()");
  const int length = static_cast<int>(myStringBuffer.size());
  char *buffer = myStringBuffer.data();
  for (int i = 0; i < myNumStrings; ++i)
  {
    buffer[0] = '\0';
    packet->bufToStr(buffer, length);
    buffer[length - 1] = '\0';
    if (!packet->isValid())
    {
      buffer[0] = '\0';
      RyLog::log(RyLog::Normal,
                 "RyQClientRobotAuxTextProducer::handleUpdatePacket() invalid packet detected:\n"
                 "     index = %i, numStrings = %i, maxLength = %i, value = %s",
                 i, myNumStrings, myMaxStringLength, RyLog::escaped(buffer).c_str());
    }
    if (static_cast<int>(strlen(buffer)) > myMaxStringLength)
    {
      std::string label;
      RyQ::toStdString(&label, myTextData->label(i));
      qDebug("RyQClientRobotAuxTextProducer string received from server is too long: index = %i "
             "label = %s value = %s",
             i, RyLog::escaped(label).c_str(), RyLog::escaped(buffer).c_str());
    }
    myTextData->setValue(i, buffer);
  }
  myTextData->setInitialized(true);
  myTextData->emitDataChanged();
  myTextData->unlock("RyQClientRobotAuxTextProducer::handleUpdatePacket()");
  unlock();
}
