#include "RyQClientCommMonitorProducer.h"

#include <QCoreApplication>
#include <algorithm>

#include "RyClientBase.h"
#include "RyNetPacket.h"
#include "RyQClientRobotToolkit.h"
#include "RyQClientRobotUserPrefs.h"
#include "RyQCommMonitorData.h"
#include "RyQEmitSignalEvent.h"
#include "RyQGlobal.h"

RyQClientCommMonitorProducer::RyQClientCommMonitorProducer(RyClientBase *client)
  : myClient(client)
{
  if (!RYQ_ASSERT(client != NULL))
    return;
  myHeartbeatIntervalCB =
      new Handler(this, &RyQClientCommMonitorProducer::handleHeartbeatIntervalPacket, nullptr);
  myHeartbeatTcpCB =
      new Handler(this, &RyQClientCommMonitorProducer::handleHeartbeatTcpPacket, nullptr);
  myHeartbeatUdpCB =
      new Handler(this, &RyQClientCommMonitorProducer::handleHeartbeatUdpPacket, nullptr);
  myAckTcpCB = new Handler(this, &RyQClientCommMonitorProducer::handleAckTcpPacket, nullptr);
  myAckUdpCB = new Handler(this, &RyQClientCommMonitorProducer::handleAckUdpPacket, nullptr);
  myCycleCB = new RyFunctorC<RyQClientCommMonitorProducer>(
      this, &RyQClientCommMonitorProducer::handleClientCycle);
}

RyQClientCommMonitorProducer::~RyQClientCommMonitorProducer()
{
  delete myHeartbeatIntervalCB;
  delete myHeartbeatTcpCB;
  delete myHeartbeatUdpCB;
  delete myAckTcpCB;
  delete myAckUdpCB;
  delete myCycleCB;
}

void RyQClientCommMonitorProducer::setCommMonitorData(RyQCommMonitorData *commMonitorData)
{
  lock();
  if (!RYQ_ASSERT(myClient != NULL) || !RYQ_ASSERT(commMonitorData != NULL) ||
      !RYQ_ASSERT(myCommMonitorData == NULL))
  {
    unlock();
    return;
  }
  myCommMonitorData = commMonitorData;
  const int robotId = commMonitorData->robotId();
  myRequestInterval = RyQClientRobotToolkit::getRequestInterval("commMonitorData", robotId);
  auto *toolkit = qobject_cast<RyQClientRobotToolkit *>(RyQRobotToolkit::getIt(robotId));
  myClientPrefs = toolkit != nullptr ? toolkit->getClientRobotUserPrefs() : nullptr;
  if (myClientPrefs != nullptr)
  {
    connect(myClientPrefs, &RyQClientRobotUserPrefs::prefsChanged, this,
            &RyQClientCommMonitorProducer::handlePrefsChanged, Qt::UniqueConnection);
    handlePrefsChanged();
  }
  unlock();
  myClient->addHandler("getHeartbeatInterval", myHeartbeatIntervalCB);
  myClient->addHandler("heartbeatTcp", myHeartbeatTcpCB);
  myClient->addHandler("ackCommTcp", myAckTcpCB);
  if (myClient->isTcpOnly())
  {
    lock();
    myCommMonitorData->setAvailable(RyQCommMonitorData::CONNECTION_UDP, false);
    unlock();
  }
  else
  {
    myClient->addHandler("heartbeatUdp", myHeartbeatUdpCB);
    myClient->addHandler("ackCommUdp", myAckUdpCB);
  }
  myClient->addCycleCallback(myCycleCB);
  myClient->requestOnce("getHeartbeatInterval");
  if (myRequestInterval > 0)
    requestHeartbeats();
  lock();
  myIsInitialized = true;
  unlock();
}

void RyQClientCommMonitorProducer::requestHeartbeats()
{
  myClient->request("heartbeatTcp", -1);
  if (!myClient->isTcpOnly())
    myClient->request("heartbeatUdp", -1);
}

void RyQClientCommMonitorProducer::stopHeartbeats()
{
  myClient->stopRequest("heartbeatTcp");
  if (!myClient->isTcpOnly())
    myClient->stopRequest("heartbeatUdp");
}

void RyQClientCommMonitorProducer::start()
{
  lock();
  if (!RYQ_ASSERT((myClient != NULL) && (myCommMonitorData != NULL)))
  {
    unlock();
    return;
  }
  myRequestInterval =
      RyQClientRobotToolkit::getRequestInterval("commMonitorData", myCommMonitorData->robotId());
  const int interval = myRequestInterval;
  unlock();
  stopHeartbeats();
  if (interval >= 1)
    requestHeartbeats();
}

void RyQClientCommMonitorProducer::pause()
{
  if (!RYQ_ASSERT(myClient != NULL))
    return;
  stopHeartbeats();
  myClient->removeCycleCallback(myCycleCB);
  lock();
  myIsPaused = true;
  unlock();
  QCoreApplication::postEvent(this, new RyQEmitSignalEvent(PAUSED_CHANGED_SIGNAL_ID));
}

void RyQClientCommMonitorProducer::resume()
{
  if (!RYQ_ASSERT(myClient != NULL) || !isPaused())
    return;
  lock();
  const int interval = myRequestInterval;
  unlock();
  if (interval > 0)
  {
    requestHeartbeats();
    myClient->addCycleCallback(myCycleCB);
  }
  lock();
  myIsPaused = false;
  unlock();
  QCoreApplication::postEvent(this, new RyQEmitSignalEvent(PAUSED_CHANGED_SIGNAL_ID));
}

bool RyQClientCommMonitorProducer::isPaused()
{
  lock();
  const bool paused = myIsPaused;
  unlock();
  return paused;
}

void RyQClientCommMonitorProducer::stopProduction()
{
  if (myClient == nullptr)
    return;
  myClient->removeCycleCallback(myCycleCB);
  myClient->remHandler("getHeartbeatInterval", myHeartbeatIntervalCB);
  myClient->remHandler("heartbeatTcp", myHeartbeatTcpCB);
  myClient->remHandler("ackCommTcp", myAckTcpCB);
  if (!myClient->isTcpOnly())
  {
    myClient->remHandler("heartbeatUdp", myHeartbeatUdpCB);
    myClient->remHandler("ackCommUdp", myAckUdpCB);
  }
  lock();
  if (myCommMonitorData != nullptr)
  {
    myCommMonitorData->clearProducer();
    myCommMonitorData = nullptr;
  }
  unlock();
}

void RyQClientCommMonitorProducer::handleClientCycle()
{
  lock();
  if (!RYQ_ASSERT(myCommMonitorData != NULL))
  {
    unlock();
    return;
  }
  if (myRequestInterval <= 0 || myLastAckTime.msecSince() < myRequestInterval)
  {
    unlock();
    return;
  }
  unlock();
  myClient->requestOnce("ackCommTcp", nullptr, true);
  lock();
  if (myCommMonitorData != nullptr)
    myCommMonitorData->commandSent(RyQCommMonitorData::CONNECTION_TCP);
  unlock();
  if (!myClient->isTcpOnly())
  {
    myClient->requestOnce("ackCommUdp", nullptr, true);
    lock();
    if (myCommMonitorData != nullptr)
      myCommMonitorData->commandSent(RyQCommMonitorData::CONNECTION_UDP);
    unlock();
  }
  lock();
  myLastAckTime.setToNow();
  unlock();
}

bool RyQClientCommMonitorProducer::beginPacket(RyNetPacket *packet)
{
  lock();
  if (RYQ_ASSERT((packet != NULL) && (myCommMonitorData != NULL)))
    return true;
  unlock();
  return false;
}

void RyQClientCommMonitorProducer::handleHeartbeatIntervalPacket(RyNetPacket *packet)
{
  if (!beginPacket(packet))
    return;
  myCommMonitorData->setHeartbeatInterval(static_cast<int>(packet->readUInt32()));
  handlePrefsChanged();
  myCommMonitorData->setInitialized(true);
  unlock();
}

void RyQClientCommMonitorProducer::handleHeartbeatTcpPacket(RyNetPacket *packet)
{
  if (!beginPacket(packet))
    return;
  myCommMonitorData->heartbeatReceived(RyQCommMonitorData::CONNECTION_TCP);
  unlock();
}

void RyQClientCommMonitorProducer::handleHeartbeatUdpPacket(RyNetPacket *packet)
{
  if (!beginPacket(packet))
    return;
  myCommMonitorData->heartbeatReceived(RyQCommMonitorData::CONNECTION_UDP);
  unlock();
}

void RyQClientCommMonitorProducer::handleAckTcpPacket(RyNetPacket *packet)
{
  if (!beginPacket(packet))
    return;
  myCommMonitorData->responseReceived(RyQCommMonitorData::CONNECTION_TCP);
  unlock();
}

void RyQClientCommMonitorProducer::handleAckUdpPacket(RyNetPacket *packet)
{
  if (!beginPacket(packet))
    return;
  myCommMonitorData->responseReceived(RyQCommMonitorData::CONNECTION_UDP);
  unlock();
}

void RyQClientCommMonitorProducer::handlePrefsChanged()
{
  lock();
  if (!RYQ_ASSERT((myCommMonitorData != NULL) && (myClientPrefs != NULL)))
  {
    unlock();
    return;
  }
  int degradedHeartbeat = myClientPrefs->getDegradedHeartbeatThreshold();
  int failedHeartbeat = myClientPrefs->getFailedHeartbeatThreshold();
  int degradedAck = myClientPrefs->getDegradedAckThreshold();
  int failedAck = myClientPrefs->getFailedAckThreshold();
  const int heartbeat = myCommMonitorData->getHeartbeatInterval();
  degradedHeartbeat = std::max(degradedHeartbeat, 2 * heartbeat);
  failedHeartbeat = std::max(failedHeartbeat, 4 * heartbeat);
  if (myRequestInterval > 0)
  {
    degradedAck = std::max(degradedAck, 2 * myRequestInterval);
    failedAck = std::max(failedAck, 4 * myRequestInterval);
  }
  for (int channel : {RyQCommMonitorData::CONNECTION_TCP, RyQCommMonitorData::CONNECTION_UDP})
  {
    myCommMonitorData->setDegradedTime(channel, RyQCommMonitorData::MONITOR_HEARTBEAT,
                                       degradedHeartbeat);
    myCommMonitorData->setFailedTime(channel, RyQCommMonitorData::MONITOR_HEARTBEAT,
                                     failedHeartbeat);
    myCommMonitorData->setDegradedTime(channel, RyQCommMonitorData::MONITOR_COMMAND, degradedAck);
    myCommMonitorData->setFailedTime(channel, RyQCommMonitorData::MONITOR_COMMAND, failedAck);
  }
  myCommMonitorData->setAckRatio(myClientPrefs->getUdpAckRatio());
  unlock();
}

void RyQClientCommMonitorProducer::customEvent(QEvent *event)
{
  if (!RYQ_ASSERT(event != NULL))
    return;
  RyQEmitSignalEvent *signalEvent = RyQEmitSignalEvent::fromEvent(event);
  if (signalEvent != nullptr && signalEvent->getSignalId() == PAUSED_CHANGED_SIGNAL_ID)
  {
    emit pausedChanged(isPaused());
    return;
  }
  QObject::customEvent(event);
}
