/*
 * Feeds a sub-robot list from packets of the central server. setSubRobotListData() attaches the
 * list, registers the packet handlers and sends the requests. The first robot list fills it, and
 * added and removed packets then change it one robot at a time. Where the server offers map names,
 * further packets set the map of a named robot. The list is marked initialized once the requested
 * first answers are in, which setDataReceived() tracks. Handlers work under the producer's lock,
 * and stopProduction() must unregister them before the producer is destroyed.
 */
#include "RyQClientSubRobotListProducer.h"

#include "RyClientBase.h"
#include "RyLog.h"
#include "RyNetPacket.h"
#include "RyQGlobal.h"
#include "RyQRobotServerInfo.h"
#include "RyQSubRobotListData.h"

namespace {

// The fewest bytes a robot entry takes: four empty strings and the port.
const int MIN_ROBOT_ENTRY_BYTES = 6;

} // namespace

RyQClientSubRobotListProducer::RyQClientSubRobotListProducer(const QString &centralServerHost,
                                                             RyClientBase *client)
  : myClient(client),
    myIsInit(false),
    myIsRequested{},
    myIsReceived{},
    myBuffer{},
    myEntryLog(10000),
    myRefusalLog(10000)
{
  // A null host leaves myCentralServerHost empty, and entries without a host of their own then get
  // an empty host name.
  if (!centralServerHost.isNull())
    RyQ::toStdString(&myCentralServerHost, centralServerHost);
  RYQ_ASSERT(myClient);
  myRobotListCB = new Handler(this, &RyQClientSubRobotListProducer::handleRobotListPacket, nullptr);
  myRobotAddedCB =
      new Handler(this, &RyQClientSubRobotListProducer::handleRobotAddedPacket, nullptr);
  myRobotRemovedCB =
      new Handler(this, &RyQClientSubRobotListProducer::handleRobotRemovedPacket, nullptr);
  myMapNamesCB = new Handler(this, &RyQClientSubRobotListProducer::handleMapNamesPacket, nullptr);
  myMapUpdatedCB =
      new Handler(this, &RyQClientSubRobotListProducer::handleMapUpdatedPacket, nullptr);
}

// Deleting a handler does not unregister it from the client, which was given the same pointers, so
// stopProduction() has to run first.
RyQClientSubRobotListProducer::~RyQClientSubRobotListProducer()
{
  for (Handler *handler :
       {myRobotListCB, myRobotAddedCB, myRobotRemovedCB, myMapNamesCB, myMapUpdatedCB})
    delete handler;
}

// Gives an empty prefix while no list is attached, so log calls work before setSubRobotListData()
// and after stopProduction().
const char *RyQClientSubRobotListProducer::logPrefix()
{
  return mySubRobotListData != nullptr ? RyQ::logPrefix(mySubRobotListData->robotId()) : "";
}

// Takes one list at a time: a second call is refused until stopProduction() has detached the
// first. The state is set under the lock, and the client is called after it is released.
void RyQClientSubRobotListProducer::setSubRobotListData(RyQSubRobotListData *subRobotListData)
{
  if (!RYQ_ASSERT(subRobotListData != NULL) || !RYQ_ASSERT(myClient != NULL))
    return;
  lock();
  if (!RYQ_ASSERT(mySubRobotListData == NULL))
  {
    unlock();
    return;
  }
  mySubRobotListData = subRobotListData;
  const bool hasMapNames = myClient->hasData("getClientMapNames");
  // Index 0 stands for the robot list and index 1 for the map names. Without map names the flags
  // are {true, false}, so the robot list alone completes the initialization.
  myIsRequested[0] = true;
  myIsRequested[1] = hasMapNames;
  // Set before any handler is registered, because checkRobotPacket() refuses packets while this is
  // false.
  myIsInit = true;
  unlock();
  subRobotListData->setHasMapNames(hasMapNames);

  // Handlers go in before the requests, so that a quick answer finds its handler.
  myClient->addHandler(getPacketName(), myRobotListCB);
  myClient->addHandler("clientAdded", myRobotAddedCB);
  myClient->addHandler("clientRemoved", myRobotRemovedCB);
  myClient->requestOnce(getPacketName());
  myClient->request("clientAdded", -1);
  myClient->request("clientRemoved", -1);
  if (hasMapNames)
  {
    myClient->addHandler("getClientMapNames", myMapNamesCB);
    myClient->addHandler("clientMapUpdated", myMapUpdatedCB);
    myClient->requestOnce("getClientMapNames");
    myClient->request("clientMapUpdated", -1);
  }
}

// Unregisters the handlers first and detaches the list second, so that packets are no longer
// directed here when the pointer becomes null. The handler objects stay allocated until the
// destructor.
void RyQClientSubRobotListProducer::stopProduction()
{
  if (myClient == nullptr)
    return;
  myClient->remHandler(getPacketName(), myRobotListCB);
  myClient->remHandler("clientAdded", myRobotAddedCB);
  myClient->remHandler("clientRemoved", myRobotRemovedCB);
  if (myClient->hasData("getClientMapNames"))
  {
    myClient->remHandler("getClientMapNames", myMapNamesCB);
    myClient->remHandler("clientMapUpdated", myMapUpdatedCB);
  }
  lock();
  if (mySubRobotListData != nullptr)
  {
    mySubRobotListData->clearProducer();
    mySubRobotListData = nullptr;
  }
  unlock();
}

// The caller holds the lock. myIsInit stays true after stopProduction(), so from then on it is the
// null list pointer that makes this refuse.
bool RyQClientSubRobotListProducer::checkRobotPacket(RyNetPacket *packet)
{
  return RYQ_ASSERT((mySubRobotListData != NULL) && (packet != NULL) && (myIsInit));
}

// Reads host, port, name, flags and address, in the order they have in the packet. On failure info
// is left untouched. The flags and the address are just logged and do not reach info.
bool RyQClientSubRobotListProducer::readRobotInfo(RyNetPacket *packet, RyQRobotServerInfo &info)
{
  char host[512] = "";
  char name[512] = "";
  char flags[512] = "";
  char address[512] = "";
  // Every read past the end leaves its field empty and the packet invalid:
  // an entry cut short in any field is refused as a whole.
  packet->bufToStr(host, sizeof(host));
  const int port = packet->readUInt16();
  packet->bufToStr(name, sizeof(name));
  packet->bufToStr(flags, sizeof(flags));
  packet->bufToStr(address, sizeof(address));
  if (!packet->isValid())
    return false;
  // An empty host stands for the central server's own machine: host "" with port 5000 becomes
  // myCentralServerHost with port 5000.
  const std::string hostName = host[0] != '\0' ? std::string(host) : myCentralServerHost;
  std::string leftOut;
  // The robot name is part of the limiter's key, so a robot that is reported often does not use up
  // the log lines of another.
  if (RyLogLimiter::allowLine(&myEntryLog, std::string("entry ") + name, &leftOut))
    qDebug("%sRyQClientSubRobotListProducer() robot %s (%s:%i): flags = %s ipAddress = %s%s",
           logPrefix(), RyLog::escaped(name).c_str(), RyLog::escaped(hostName).c_str(), port,
           RyLog::escaped(flags).c_str(), RyLog::escaped(address).c_str(), leftOut.c_str());
  info.setInfo(RyQ::toQString(hostName), port, RyQ::toQString(name));
  return true;
}

// The packet name is the limiter's key, so refusals of one packet type do not silence those of
// another.
void RyQClientSubRobotListProducer::logRefusal(const char *packetName, const char *what)
{
  std::string leftOut;
  if (RyLogLimiter::allowLine(&myRefusalLog, packetName, &leftOut))
    qWarning("%sRyQClientSubRobotListProducer: refusing a \"%s\" packet: %s%s", logPrefix(),
             packetName, what, leftOut.c_str());
}

// Appends the robots of the first list and then marks part 0 as received, even when the packet was
// cut short or its count unreadable.
void RyQClientSubRobotListProducer::handleRobotListPacket(RyNetPacket *packet)
{
  lock();
  if (!checkRobotPacket(packet))
  {
    unlock();
    return;
  }
  qDebug("%sRyQClientSubRobotListProducer::handleRobotListPacket() receiving robot list...",
         logPrefix());
  int count = packet->readUInt16();
  // Taken after the count has been read, so this covers the entries alone.
  const int remaining = packet->getDataLength() - packet->getDataReadLength();
  // An upper bound, as real entries are usually longer than the minimum. With 20 bytes left, 20 /
  // 6 gives 3: a claim of 3 is accepted, while a claim of 5 is cut to 3. An unreadable count gives
  // 0, and the loop is skipped.
  const int fitting = packet->isValid() ? remaining / MIN_ROBOT_ENTRY_BYTES : 0;
  const bool isCountTrusted = packet->isValid() && count <= fitting;
  if (!isCountTrusted)
  {
    // A count the bytes cannot hold is not believed, but the entries that
    // are there are still the central server's robots: they are read, and
    // the list counts as received, or the toolkit would wait for it for
    // ever.
    std::string leftOut;
    if (RyLogLimiter::allowLine(&myRefusalLog, "clientList count", &leftOut))
      RyLog::log(RyLog::Normal, "%sRyQClientSubRobotListProducer: a robot list claims %i "
                 "robots in %i bytes; reading the entries that are there%s", logPrefix(), count,
                 remaining, leftOut.c_str());
    count = fitting;
  }
  RyQRobotServerInfo info;
  for (int i = 0; i < count; ++i)
  {
    // With a count that was cut down, running out of bytes is the expected end, so it stops here
    // without logging a broken entry. With an accepted count it falls through, and readRobotInfo()
    // reports the shortage.
    if (!isCountTrusted && packet->getDataReadLength() >= packet->getDataLength())
      break;
    if (!readRobotInfo(packet, info))
    {
      // The entries that follow cannot be read in step any more.
      std::string leftOut;
      if (RyLogLimiter::allowLine(&myRefusalLog, getPacketName(), &leftOut))
        RyLog::log(RyLog::Normal, "Error processing clientList entry #%i: cut short%s", i,
                   leftOut.c_str());
      break;
    }
    mySubRobotListData->append(info);
  }
  qDebug("%sRyQClientSubRobotListProducer::handleRobotListPacket() finished receiving robot list",
         logPrefix());
  // Called with the lock still held, since setDataReceived() does not lock for itself.
  setDataReceived(0);
  unlock();
}

void RyQClientSubRobotListProducer::handleRobotAddedPacket(RyNetPacket *packet)
{
  handleRobotChangePacket(packet, true);
}

void RyQClientSubRobotListProducer::handleRobotRemovedPacket(RyNetPacket *packet)
{
  handleRobotChangePacket(packet, false);
}

// Common body of the added and removed handlers. The change is applied at once, whether or not the
// first list has arrived, and the received flags are not touched.
void RyQClientSubRobotListProducer::handleRobotChangePacket(RyNetPacket *packet, bool isAdded)
{
  const char *handler = isAdded ? "handleRobotAddedPacket()" : "handleRobotRemovedPacket()";
  lock();
  if (checkRobotPacket(packet))
  {
    RyQRobotServerInfo info;
    if (readRobotInfo(packet, info))
    {
      std::string leftOut;
      if (RyLogLimiter::allowLine(
            &myEntryLog, std::string(isAdded ? "added " : "removed ") + info.getDisplayName(),
            &leftOut))
        qDebug("%sRyQClientSubRobotListProducer::%s %s robot %s (%s: %i)%s", logPrefix(), handler,
               isAdded ? "adding" : "removing", RyLog::escaped(info.getDisplayName()).c_str(),
               RyLog::escaped(info.getHostName()).c_str(), info.getPort(), leftOut.c_str());
      if (isAdded)
        mySubRobotListData->append(info);
      else
        mySubRobotListData->remove(info);
    }
    else
    {
      logRefusal(isAdded ? "clientAdded" : "clientRemoved", "its robot entry is cut short");
    }
  }
  unlock();
}

// The map names come as one robot and map pair per packet, and an empty packet ends the series.
// For three robots that is three pairs and then the empty packet, which marks part 1 as received.
void RyQClientSubRobotListProducer::handleMapNamesPacket(RyNetPacket *packet)
{
  if (!RYQ_ASSERT(packet != NULL))
    return;
  lock();
  if (packet->getDataLength() == 0)
    setDataReceived(1);
  else if (!readMapName(packet))
    logRefusal("getClientMapNames", "its map entry is cut short");
  unlock();
}

// An empty packet has no special meaning here: reading from it makes it invalid, and it is
// refused.
void RyQClientSubRobotListProducer::handleMapUpdatedPacket(RyNetPacket *packet)
{
  if (!RYQ_ASSERT(packet != NULL))
    return;
  lock();
  if (!readMapName(packet))
    logRefusal("clientMapUpdated", "its map entry is cut short");
  unlock();
}

// The caller holds the lock, which also guards myBuffer. Returns false without changing the list
// if either string is cut short.
bool RyQClientSubRobotListProducer::readMapName(RyNetPacket *packet)
{
  if (!RYQ_ASSERT((packet != NULL) && (mySubRobotListData != NULL)))
    return false;
  char robotName[512] = "";
  packet->bufToStr(robotName, sizeof(robotName));
  // The buffer is a member and still holds the map of the previous packet, so it is emptied before
  // the read.
  myBuffer[0] = '\0';
  packet->bufToStr(myBuffer, sizeof(myBuffer));
  if (!packet->isValid())
    return false;
  std::string leftOut;
  if (RyLogLimiter::allowLine(&myEntryLog, std::string("map ") + robotName, &leftOut))
    qDebug("%sRyQClientSubRobotListProducer() robot %s: map = %s%s", logPrefix(),
           RyLog::escaped(robotName).c_str(), RyLog::escaped(myBuffer).c_str(), leftOut.c_str());
  mySubRobotListData->setMapName(RyQ::toQString(robotName), RyQ::fromStdPath(myBuffer));
  return true;
}

// The caller holds the lock. An index outside 0 to 1, or one already received, is ignored, so a
// repeated answer does not initialize the list again.
void RyQClientSubRobotListProducer::setDataReceived(int index)
{
  if (index < 0 || index > 1 || myIsReceived[index])
    return;
  if (!RYQ_ASSERT(mySubRobotListData != NULL))
    return;
  myIsReceived[index] = true;
  // With both parts requested and just the robot list received, i = 1 finds a missing part and
  // returns. The later map end packet passes both tests and reaches setInitialized().
  for (int i = 0; i < 2; ++i)
    if (myIsRequested[i] && !myIsReceived[i])
      return;
  mySubRobotListData->setInitialized(true);
}
