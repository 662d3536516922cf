/*
 * Feeds a robot's status data from the packets its server sends. The ROWS table ties each status
 * item to a packet name, a way of asking for it and a handler; setStatusData() runs through it to
 * register the handlers and send the requests, and start() runs through it again to renew the
 * requests. Handlers read a packet under lock(), check ranges where a value has one, pass the
 * value to myStatusData and report the item through itemReceived(), which marks the data
 * initialized once nothing available is missing. setStatusData() has to come before start(), and
 * stopProduction() before destruction.
 */
#include "RyQClientRobotStatusProducer.h"

#include <QMutex>

#include "RyClientBase.h"
#include "RyMapChanger.h"
#include "RyNetPacket.h"
#include "RyQClientRobotCommander.h"
#include "RyQClientRobotToolkit.h"
#include "RyQGlobal.h"
#include "RyQRobotCommands.h"
#include "RyQRobotStatusData.h"

namespace {

// The request name of each status item key.
const std::map<std::string, std::string> &packetNames()
{
  static const std::map<std::string, std::string> names = {
      {"statusSafeDriveData", "getSafeDrive"},
      {"waitState", "waitState"},
      {"pauseState", "pauseState"},
      {"pathPlannerStatus", "pathPlannerStatus"},
      {"goalName", "goalName"},
      {"queryMotors", "queryMotors"},
      {"locState", "getLocState"},
      {"autoDockInfo", "getAutoDock"},
      {"DeliveryCompleteNotice", "simpleCallCompleted"},
      {"deliveryState", "simpleCallState"},
      {"modeBusyChanged", "modeBusyChanged"},
      {"idleProcessingPending", "idleProcessingPending"},
      {"mapChangeInProgress", RyMapChanger::CHANGES_IN_PROGRESS_PACKET_NAME},
  };
  return names;
}

// How startProduction() asks for a row: at a time interval, with a standing request of interval
// -1, or with that same standing request preceded by a single one.
enum Production
{
  PERIODIC,
  BROADCAST,
  BROADCAST_ASK_FIRST
};

// One status item: its index in RyQRobotStatusData, the key used in packetNames() and
// myTypeToCBMap, the way it is asked for and the method that reads its packet.
struct Row
{
  int index;
  const char *key;
  Production production;
  void (RyQClientRobotStatusProducer::*handler)(RyNetPacket *);
};

// Keys must be unique here, but an index may repeat. Both rows with index 8 set the availability
// of item 8 on the first start, and the later one, deliveryState, wins: if the robot offers only
// DeliveryCompleteNotice, item 8 ends up unavailable.
const Row ROWS[] = {
    {0, "statusSafeDriveData", PERIODIC, &RyQClientRobotStatusProducer::handleSafeDrivePacket},
    {1, "waitState", BROADCAST, &RyQClientRobotStatusProducer::handleWaitStatePacket},
    {2, "pauseState", BROADCAST, &RyQClientRobotStatusProducer::handlePauseStatePacket},
    {3, "pathPlannerStatus", PERIODIC,
     &RyQClientRobotStatusProducer::handlePathPlannerStatusPacket},
    {4, "goalName", PERIODIC, &RyQClientRobotStatusProducer::handleGoalNamePacket},
    {5, "queryMotors", BROADCAST, &RyQClientRobotStatusProducer::handleMotorsPacket},
    {6, "locState", PERIODIC, &RyQClientRobotStatusProducer::handleLocStatePacket},
    {7, "autoDockInfo", PERIODIC, &RyQClientRobotStatusProducer::handleAutoDockPacket},
    {8, "DeliveryCompleteNotice", BROADCAST,
     &RyQClientRobotStatusProducer::handleDeliveryCompletePacket},
    {8, "deliveryState", PERIODIC, &RyQClientRobotStatusProducer::handleDeliveryStatePacket},
    {9, "modeBusyChanged", BROADCAST_ASK_FIRST,
     &RyQClientRobotStatusProducer::handleModeBusyPacket},
    {10, "idleProcessingPending", BROADCAST_ASK_FIRST,
     &RyQClientRobotStatusProducer::handleIdleProcessingPendingPacket},
    {11, "mapChangeInProgress", BROADCAST_ASK_FIRST,
     &RyQClientRobotStatusProducer::handleMapChangeInProgressPacket},
};

} // namespace

RyQClientRobotStatusProducer::RyQClientRobotStatusProducer(RyClientBase *client)
  : myStatusData(nullptr), myRobotId(0), myIsInitialized(false), myItemReceived{}, myClient(client)
{
  RYQ_ASSERT(myClient != NULL);
  // A second row with the same key would overwrite the pointer stored here, and the first Handler
  // would never be deleted.
  for (const Row &row : ROWS)
    myTypeToCBMap[row.key] = new Handler(this, row.handler, nullptr);
  // The reply handlers are made up front, but addCommandHandler() registers one with the client
  // only if the robot has that command.
  myCmdToCBMap[RyQRobotCommands::CALL_TO_DELIVER] =
      new Handler(this, &RyQClientRobotStatusProducer::handleCallToDeliverReply, nullptr);
  myCmdToCBMap[RyQRobotCommands::CHANGE_DELIVERY] =
      new Handler(this, &RyQClientRobotStatusProducer::handleChangeDeliveryReply, nullptr);
  myCmdToCBMap[RyQRobotCommands::CANCEL_DELIVERY] =
      new Handler(this, &RyQClientRobotStatusProducer::handleCancelDeliveryReply, nullptr);
}

RyQClientRobotStatusProducer::~RyQClientRobotStatusProducer()
{
  // The handlers are freed without being unregistered. That is the job of stopProduction(), which
  // must run first, while the client can still call them.
  for (auto &entry : myTypeToCBMap)
    delete entry.second;
  for (auto &entry : myCmdToCBMap)
    delete entry.second;
}

QString RyQClientRobotStatusProducer::getPacketName(const QString &key)
{
  static QRecursiveMutex mutex;
  QMutexLocker<QRecursiveMutex> locker(&mutex);
  std::string name;
  RyQ::toStdString(&name, key);
  auto it = packetNames().find(name);
  // An unknown key gives a null QString, not an assertion.
  return it != packetNames().end() ? RyQ::toQString(it->second) : QString();
}

// Attaches the status data and makes the first start. A second call fails the assertion until
// stopProduction() has set myStatusData back to null.
void RyQClientRobotStatusProducer::setStatusData(RyQRobotStatusData *statusData)
{
  lock();
  if (!RYQ_ASSERT(myClient != NULL) || !RYQ_ASSERT(statusData != NULL) ||
      !RYQ_ASSERT(myStatusData == NULL))
  {
    unlock();
    return;
  }
  myStatusData = statusData;
  myRobotId = statusData->robotId();
  // startProduction() takes the lock by itself and calls the client, so the lock is given up
  // before it.
  unlock();
  startProduction(false);
  lock();
  myIsInitialized = true;
  unlock();
}

// Renews the requests on handlers that are registered already, so setStatusData() must have run
// before.
void RyQClientRobotStatusProducer::start()
{
  lock();
  if (!RYQ_ASSERT(myClient != NULL) || !RYQ_ASSERT(myStatusData != NULL))
  {
    unlock();
    return;
  }
  unlock();
  startProduction(true);
}

// With restart false, the availability of each item is recorded and the handlers are added. With
// restart true, the old requests are stopped and sent again, while handlers and recorded
// availability stay as they are.
void RyQClientRobotStatusProducer::startProduction(bool restart)
{
  for (const Row &row : ROWS)
  {
    if (row.production == PERIODIC)
      startPeriodicProduction(row.index, row.key, restart);
    else
      startBroadcastProduction(row.index, row.key, restart,
                               row.production == BROADCAST_ASK_FIRST);
  }
  lock();
  // The handlers of items 9, 10 and 11 never call itemReceived(), so these items are counted as
  // received here. Without this, a robot that offers one of them would never get its status data
  // initialized.
  for (int index : {9, 10, 11})
    itemReceived(index);
  // Read under the lock but used after it is released, because addCommandHandler() locks for
  // itself.
  const bool isDeliveryOffered =
      myStatusData != nullptr && myStatusData->isItemAvailable(RyQRobotStatusData::DELIVERY_STATE_ITEM);
  unlock();
  // Reply handlers stay registered over a restart, so they are added on the first start only.
  if (!restart && isDeliveryOffered)
  {
    for (int command : {RyQRobotCommands::CALL_TO_DELIVER, RyQRobotCommands::CANCEL_DELIVERY,
                        RyQRobotCommands::CHANGE_DELIVERY})
      addCommandHandler(command);
  }
}

// Decides whether an item can be started and returns its packet name, or an empty string if it
// must be skipped. Both start methods rely on a non-empty result meaning that myTypeToCBMap holds
// a handler for the key.
std::string RyQClientRobotStatusProducer::prepareItem(int index, const char *key, bool restart,
                                                      const char *warning)
{
  lock();
  if (!RYQ_ASSERT((myClient != NULL) && (myStatusData != NULL)))
  {
    unlock();
    return std::string();
  }
  std::string name;
  RyQ::toStdString(&name, getPacketName(key));
  // The lock is not held during the call into the client, and is taken again before the status
  // data is touched.
  unlock();
  const bool offered = myClient->hasData(name.c_str());
  lock();
  if (!restart)
    myStatusData->setItemAvailable(index, offered);
  // On a restart both the recorded availability and the present offer count: an item the robot
  // lacked at the first start stays off even if the robot offers it now.
  if (!myStatusData->isItemAvailable(index) || !offered)
  {
    unlock();
    return std::string();
  }
  auto it = myTypeToCBMap.find(key);
  if (it == myTypeToCBMap.end() || it->second == nullptr)
  {
    qDebug("%s %s", warning, key);
    unlock();
    return std::string();
  }
  unlock();
  return name;
}

void RyQClientRobotStatusProducer::startPeriodicProduction(int index, const char *key,
                                                           bool restart)
{
  const std::string name = prepareItem(
      index, key, restart,
      "RyQClientRobotStatusProducer::startPeriodicProduction() cannot find handler for");
  if (name.empty())
    return;
  // The interval is looked up at each start, so a restart picks up a changed one. If it has become
  // 0 or less, the old request is stopped and none replaces it.
  const int interval = RyQClientRobotToolkit::getRequestInterval(key, myRobotId);
  if (restart)
    myClient->stopRequest(name.c_str());
  else
    myClient->addHandler(name.c_str(), myTypeToCBMap[key]);
  if (interval > 0)
  {
    myClient->request(name.c_str(), interval);
  }
  else if (!restart)
  {
    // Not asked for: it does not hold up the start.
    lock();
    itemReceived(index);
    unlock();
  }
}

void RyQClientRobotStatusProducer::startBroadcastProduction(int index, const char *key,
                                                            bool restart, bool requestOnceFirst)
{
  const std::string name = prepareItem(
      index, key, restart,
      "RyQClientRobotStatusProducer::startBroadcastProduction() cannot find handler for");
  if (name.empty())
    return;
  if (restart)
    myClient->stopRequest(name.c_str());
  else
    myClient->addHandler(name.c_str(), myTypeToCBMap[key]);
  // Gets the present value at once instead of leaving it unknown until the robot next sends the
  // packet by itself.
  if (requestOnceFirst)
    myClient->requestOnce(name.c_str());
  // Items 1, 2 and 5 count as received only when their first packet arrives, so where they are
  // available the status data stays uninitialized until then.
  myClient->request(name.c_str(), -1);
}

// Notes that an item has its first value and initializes the status data when it was the last one
// awaited. The caller must hold the lock.
void RyQClientRobotStatusProducer::itemReceived(int index)
{
  if (!RYQ_ASSERT(myStatusData != NULL))
    return;
  if (!myStatusData->isInitialized())
  {
    if (myItemReceived[index])
      return;
    myItemReceived[index] = true;
    // Items the robot does not offer are not waited for. Say 0, 3, 9, 10 and 11 are available and
    // the last three are marked: a packet for item 3 returns here because 0 is missing, and the
    // packet for 0 then gets through to setInitialized().
    for (int i = 0; i < RyQRobotStatusData::STATUS_ITEM_COUNT; ++i)
      if (!myItemReceived[i] && myStatusData->isItemAvailable(i))
        return;
  }
  // Once the data is initialized, each further call comes straight here and sets the flag again.
  myStatusData->setInitialized(true);
}

// Registers the reply handler of one delivery command. A command the robot does not have is
// skipped quietly, while a missing commander, or one of another class, fails the assertion.
void RyQClientRobotStatusProducer::addCommandHandler(int command)
{
  auto *commander = qobject_cast<RyQClientRobotCommander *>(RyQRobotCommander::getIt(myRobotId));
  if (!RYQ_ASSERT((commander != NULL) && (myClient != NULL)))
    return;
  if (!commander->isCommandAvailable(command))
    return;
  std::string name;
  RyQ::toStdString(&name, commander->getPacketName(command));
  if (!RYQ_ASSERT(!name.empty()))
    return;
  lock();
  auto it = myCmdToCBMap.find(command);
  if (it == myCmdToCBMap.end() || it->second == nullptr)
  {
    qDebug("RyQClientRobotStatusProducer::addCommandHandler() cannot find handler for %i", command);
    unlock();
    return;
  }
  // Kept so that stopProduction() can remove the handler under the same name without asking the
  // commander again.
  myCmdToPacketNameMap[command] = name;
  Handler *handler = it->second;
  unlock();
  myClient->addHandler(name.c_str(), handler);
}

void RyQClientRobotStatusProducer::stopProduction()
{
  if (myClient == nullptr)
    return;
  for (auto &entry : myTypeToCBMap)
  {
    std::string name;
    RyQ::toStdString(&name, getPacketName(RyQ::toQString(entry.first)));
    if (entry.second != nullptr)
      myClient->remHandler(name.c_str(), entry.second);
  }
  for (auto &entry : myCmdToCBMap)
  {
    // A command whose handler was never registered has no name stored and is passed over.
    auto name = myCmdToPacketNameMap.find(entry.first);
    if (entry.second != nullptr && name != myCmdToPacketNameMap.end())
      myClient->remHandler(name->second.c_str(), entry.second);
  }
  if (myStatusData != nullptr)
  {
    // The handlers are removed before the data is let go. A packet handled after this point fails
    // the check in beginPacket() and is dropped.
    myStatusData->clearProducer();
    myStatusData = nullptr;
  }
}

// On true the lock is still held and the caller must unlock() on every path. On false it has been
// released already.
bool RyQClientRobotStatusProducer::beginPacket(RyNetPacket *packet)
{
  lock();
  if (RYQ_ASSERT((packet != NULL) && (myStatusData != NULL)))
    return true;
  unlock();
  return false;
}

// Reads a one-byte flag and hands it to the given setter. An item of -1 means that no item is
// reported as received.
void RyQClientRobotStatusProducer::handleFlag(RyNetPacket *packet,
                                              void (RyQRobotStatusData::*setter)(bool), int item,
                                              bool isSigned)
{
  if (!beginPacket(packet))
    return;
  const bool flag = isSigned ? packet->readInt8() != 0 : packet->readUInt8() != 0;
  (myStatusData->*setter)(flag);
  if (item >= 0)
    itemReceived(item);
  unlock();
}

void RyQClientRobotStatusProducer::handleSafeDrivePacket(RyNetPacket *packet)
{
  handleFlag(packet, &RyQRobotStatusData::setSafeDriveEnabled, 0, false);
}

void RyQClientRobotStatusProducer::handleWaitStatePacket(RyNetPacket *packet)
{
  if (!beginPacket(packet))
    return;
  myStatusData->setWaitState(RyQRobotStatusData::WAIT_ITEM, packet->readInt32());
  itemReceived(1);
  unlock();
}

void RyQClientRobotStatusProducer::handlePauseStatePacket(RyNetPacket *packet)
{
  if (!beginPacket(packet))
    return;
  myStatusData->setWaitState(RyQRobotStatusData::PAUSE_ITEM, packet->readInt32());
  itemReceived(2);
  unlock();
}

void RyQClientRobotStatusProducer::handlePathPlannerStatusPacket(RyNetPacket *packet)
{
  if (!beginPacket(packet))
    return;
  // Starts out as an empty string, so the setter gets a terminated text even if nothing is read
  // into it.
  char text[512] = "";
  packet->bufToStr(text, sizeof(text));
  myStatusData->setPathPlannerStatus(text);
  itemReceived(3);
  unlock();
}

void RyQClientRobotStatusProducer::handleGoalNamePacket(RyNetPacket *packet)
{
  if (!beginPacket(packet))
    return;
  char text[512] = "";
  packet->bufToStr(text, sizeof(text));
  myStatusData->setGoalName(text);
  itemReceived(4);
  unlock();
}

void RyQClientRobotStatusProducer::handleMotorsPacket(RyNetPacket *packet)
{
  if (!beginPacket(packet))
    return;
  const int s = packet->readUInt8();
  // A state out of range changes nothing and does not count as received, so the first start goes
  // on waiting for a valid one.
  if (RYQ_ASSERT((s >= 0) && (s < RyQRobotStatusData::MOTORS_STATE_COUNT)))
  {
    myStatusData->setMotorsState(s);
    itemReceived(5);
  }
  unlock();
}

void RyQClientRobotStatusProducer::handleLocStatePacket(RyNetPacket *packet)
{
  if (!beginPacket(packet))
    return;
  const int state = packet->readUInt8();
  const int tempScore = packet->readUInt16();
  // Both values are checked before either is stored, so a bad score cannot leave a new state next
  // to an old score.
  if (RYQ_ASSERT((state >= 0) && (state < RyQRobotStatusData::LOCALIZATION_STATE_COUNT)) &&
      RYQ_ASSERT((tempScore >= 0) && (tempScore <= 1000)))
  {
    myStatusData->setLocalizationState(state);
    // The score arrives in thousandths: 873 becomes 0.873. The divisor must stay a double, since
    // integer division would turn every score below 1000 into 0.
    myStatusData->setLocalizationScore(tempScore / 1000.0);
    itemReceived(6);
  }
  unlock();
}

void RyQClientRobotStatusProducer::handleAutoDockPacket(RyNetPacket *packet)
{
  handleFlag(packet, &RyQRobotStatusData::setAutoDockEnabled, 7, false);
}

void RyQClientRobotStatusProducer::handleDeliveryStatePacket(RyNetPacket *packet)
{
  if (!beginPacket(packet))
    return;
  // Each read moves on through the packet, so the order of state, from, to and flag is fixed by
  // its layout. All four are read before the state is checked.
  const int state = packet->readUInt8();
  char from[512] = "";
  char to[512] = "";
  packet->bufToStr(from, sizeof(from));
  packet->bufToStr(to, sizeof(to));
  const bool flag = packet->readUInt8() != 0;
  if (RYQ_ASSERT((state >= 0) && (state < RyQRobotStatusData::DELIVERY_STATE_COUNT)))
  {
    myStatusData->setDeliveryState(flag, state, from, to);
    itemReceived(8);
  }
  unlock();
}

void RyQClientRobotStatusProducer::handleDeliveryCompletePacket(RyNetPacket *packet)
{
  // Only a notice: item 8 is reported by handleDeliveryStatePacket().
  handleFlag(packet, &RyQRobotStatusData::notifyDeliveryComplete, -1, false);
}

void RyQClientRobotStatusProducer::handleCallToDeliverReply(RyNetPacket *packet)
{
  // A handler receives nothing but the packet, so each command has its own small method to say
  // which request the reply belongs to.
  handleDeliveryRequestReply(RyQRobotCommands::CALL_TO_DELIVER, packet);
}

void RyQClientRobotStatusProducer::handleChangeDeliveryReply(RyNetPacket *packet)
{
  handleDeliveryRequestReply(RyQRobotCommands::CHANGE_DELIVERY, packet);
}

void RyQClientRobotStatusProducer::handleCancelDeliveryReply(RyNetPacket *packet)
{
  handleDeliveryRequestReply(RyQRobotCommands::CANCEL_DELIVERY, packet);
}

void RyQClientRobotStatusProducer::handleDeliveryRequestReply(int command, RyNetPacket *packet)
{
  if (!beginPacket(packet))
    return;
  const int status = packet->readUInt8();
  // A status out of range is dropped, and nobody is notified of the reply.
  if (RYQ_ASSERT((status >= 0) && (status < RyQRobotStatusData::DELIVERY_REQUEST_STATUS_COUNT)))
    myStatusData->notifyDeliveryRequestStatus(command, status);
  unlock();
}

void RyQClientRobotStatusProducer::handleModeBusyPacket(RyNetPacket *packet)
{
  // No item is passed, as startProduction() has marked item 9 already. The same goes for item 10
  // in the next handler.
  handleFlag(packet, &RyQRobotStatusData::setBusy, -1, true);
}

void RyQClientRobotStatusProducer::handleIdleProcessingPendingPacket(RyNetPacket *packet)
{
  handleFlag(packet, &RyQRobotStatusData::setIdleProcessingPending, -1, true);
}

void RyQClientRobotStatusProducer::handleMapChangeInProgressPacket(RyNetPacket *packet)
{
  if (!beginPacket(packet))
    return;
  // Does the work of handleFlag() by hand, because the raw value is logged before it becomes a
  // bool.
  const int inProgress = packet->readInt8();
  qDebug("%sRyQClientRobotStatusProducer::handleMapChangeInProgressPacket() in progress = %i",
         RyQ::logPrefix(myRobotId), inProgress);
  myStatusData->setMapChangeInProgress(inProgress != 0);
  unlock();
}
