#include "RyQClientRobotAuxPolyProducer.h"

#include <QCoreApplication>

#include "RyClientBase.h"
#include "RyLog.h"
#include "RyNetPacket.h"
#include "RyQClientRobotToolkit.h"
#include "RyQGlobal.h"
#include "RyQItemPacketEvent.h"
#include "RyQPolyData.h"

RyQClientRobotAuxPolyProducerPrivate::RyQClientRobotAuxPolyProducerPrivate(
    RyQClientRobotAuxPolyProducer *producer, bool isShortCount)
  : myProducer(producer),
    myIsShortCount(isShortCount),
    myLastCount(0),
    myPendingEventCount(0),
    myHeldEvent(nullptr)
{
}

RyQClientRobotAuxPolyProducerPrivate::~RyQClientRobotAuxPolyProducerPrivate()
{
  delete myHeldEvent;
}

void RyQClientRobotAuxPolyProducerPrivate::setProducer(RyQClientRobotAuxPolyProducer *producer)
{
  myProducer = producer;
}

bool RyQClientRobotAuxPolyProducerPrivate::readPoints(RyNetPacket *packet, int *count)
{
  const int num = myIsShortCount ? packet->readInt16() : packet->readInt32();
  *count = num;
  const int remaining =
      static_cast<int>(packet->getDataLength()) - static_cast<int>(packet->getDataReadLength());
  // The count is checked against the bytes present before anything is
  // reserved: a short or lying packet changes nothing.
  if (num < 0 || num > RyQClientRobotAuxPolyProducer::MAX_POINTS || !packet->isValid() ||
      static_cast<long>(num) * 8 > remaining)
    return false;
  if (num != myLastCount || myPoints.size() != static_cast<size_t>(num))
    myPoints.resize(static_cast<size_t>(num));
  myLastCount = num;
  for (int i = 0; i < num; ++i)
  {
    const int x = packet->readInt32();
    const int y = packet->readInt32();
    myPoints[static_cast<size_t>(i)] = QPoint(x, y);
  }
  return true;
}

void RyQClientRobotAuxPolyProducerPrivate::customEvent(QEvent *event)
{
  if (!RYQ_ASSERT(event != NULL))
    return;
  if (event->type() != RyQItemPacketEvent::eventType())
  {
    QObject::customEvent(event);
    return;
  }
  if (!RYQ_ASSERT(myProducer != NULL))
    return;
  auto *packetEvt = dynamic_cast<RyQItemPacketEvent *>(event);
  if (!RYQ_ASSERT(packetEvt != NULL))
    return;
  RyQClientRobotAuxPolyProducer *producer = myProducer;
  RyNetPacket *packet = packetEvt->getPacket();
  int count = 0;
  producer->lock();
  RyQPolyData *subject = producer->myPolyData;
  if (packet != nullptr && subject != nullptr)
  {
    if (readPoints(packet, &count))
    {
      subject->setPoints(myPoints);
    }
    else
    {
      std::string name;
      RyQ::toStdString(&name, subject->objectName());
      const int num = count;
      RYQ_ASSERT((num >= 0) && (num < 4000));
      qDebug("%sRyQClientRobotAuxPolyProducer %s invalid point count %i",
             RyQ::logPrefix(producer->robotId()), RyLog::escaped(name).c_str(), count);
    }
    subject->setInitialized(true);
  }
  RyQItemPacketEvent *held = nullptr;
  if (myPendingEventCount > 0)
    --myPendingEventCount;
  if (myPendingEventCount == 0)
  {
    held = myHeldEvent;
    myHeldEvent = nullptr;
  }
  if (held != nullptr)
    ++myPendingEventCount;
  producer->unlock();
  if (held != nullptr)
    QCoreApplication::postEvent(this, held);
}

RyQClientRobotAuxPolyProducer::RyQClientRobotAuxPolyProducer(RyClientBase *client,
                                                             const QString &packetName,
                                                             int defaultInterval,
                                                             bool isShortCount)
  : myPolyData(nullptr),
    myClient(client),
    myDefaultInterval(defaultInterval),
    myIsShortCount(isShortCount),
    myUpdateCB(nullptr),
    myPause(this),
    myImpl(nullptr)
{
  RYQ_ASSERT(client != NULL);
  if (!packetName.isNull())
    RyQ::toStdString(&myPacketName, packetName);
  myImpl = new RyQClientRobotAuxPolyProducerPrivate(this, isShortCount);
  myUpdateCB = new RyFunctor1C<RyQClientRobotAuxPolyProducer, RyNetPacket *>(
      this, &RyQClientRobotAuxPolyProducer::handleUpdatePacket, nullptr);
}

RyQClientRobotAuxPolyProducer::~RyQClientRobotAuxPolyProducer()
{
  myImpl->setProducer(nullptr);
  delete myImpl;
  delete myUpdateCB;
}

int RyQClientRobotAuxPolyProducer::robotId()
{
  lock();
  const int id = myPolyData != nullptr ? myPolyData->robotId() : 0;
  unlock();
  return id;
}

QString RyQClientRobotAuxPolyProducer::getPacketName()
{
  lock();
  const QString name = RyQ::toQString(myPacketName);
  unlock();
  return name;
}

int RyQClientRobotAuxPolyProducer::currentInterval()
{
  const int interval =
      RyQClientRobotToolkit::getRequestInterval(myPolyData->getType(), myPolyData->robotId());
  return interval < 0 ? myDefaultInterval : interval;
}

void RyQClientRobotAuxPolyProducer::setPolyData(RyQPolyData *polyData)
{
  if (!RYQ_ASSERT(polyData != NULL))
    return;
  lock();
  if (!RYQ_ASSERT(myPolyData == NULL))
  {
    unlock();
    return;
  }
  myPolyData = polyData;
  int interval = currentInterval();
  if (interval < 0)
    interval = 0;
  unlock();
  myClient->addHandler(myPacketName.c_str(), myUpdateCB);
  if (interval == 0)
  {
    lock();
    myPolyData->setInitialized(true);
    unlock();
  }
  else if (myClient->hasData("requestOnceReturnIsAlwaysTcp"))
  {
    myClient->requestOnce(myPacketName.c_str());
    myPause.change(true);
  }
  else
  {
    myClient->request(myPacketName.c_str(), interval);
  }
}

void RyQClientRobotAuxPolyProducer::start()
{
  lock();
  if (!RYQ_ASSERT((myClient != NULL) && (myPolyData != NULL)))
  {
    unlock();
    return;
  }
  const int interval = currentInterval();
  unlock();
  myClient->stopRequest(myPacketName.c_str());
  if (interval > 0)
    myClient->request(myPacketName.c_str(), interval);
}

void RyQClientRobotAuxPolyProducer::pause()
{
  if (!myPause.change(true) || !RYQ_ASSERT(myClient != NULL))
    return;
  myClient->stopRequest(myPacketName.c_str());
}

void RyQClientRobotAuxPolyProducer::resume()
{
  if (!myPause.change(false))
    return;
  lock();
  if (!RYQ_ASSERT((myClient != NULL) && (myPolyData != NULL)))
  {
    unlock();
    return;
  }
  const int interval = currentInterval();
  unlock();
  if (interval > 0)
    myClient->request(myPacketName.c_str(), interval);
}

bool RyQClientRobotAuxPolyProducer::isPaused() { return myPause.isPaused(); }

void RyQClientRobotAuxPolyProducer::stopProduction()
{
  if (myClient == nullptr)
    return;
  myClient->remHandler(myPacketName.c_str(), myUpdateCB);
  lock();
  if (myPolyData != nullptr)
  {
    myPolyData->clearProducer();
    myPolyData = nullptr;
  }
  unlock();
}

void RyQClientRobotAuxPolyProducer::handleUpdatePacket(RyNetPacket *packet)
{
  lock();
  if (myImpl->myPendingEventCount < MAX_PENDING_EVENTS)
  {
    ++myImpl->myPendingEventCount;
    unlock();
    QCoreApplication::postEvent(myImpl, new RyQItemPacketEvent(0, packet));
    return;
  }
  if (myImpl->myHeldEvent == nullptr)
    qDebug("%sRyQClientRobotAuxPolyProducer::handleUpdatePacket(%s) backup detected, skipping "
           "packets",
           RyQ::logPrefix(myPolyData != nullptr ? myPolyData->robotId() : 0),
           RyLog::escaped(myPacketName).c_str());
  delete myImpl->myHeldEvent;
  myImpl->myHeldEvent = new RyQItemPacketEvent(0, packet);
  unlock();
}
