/*
 * Fetches a robot's map through a client connection and turns it into map data held by the
 * environment. A map name reply is posted as an event to createMap(), which either reuses existing
 * map data or requests a download; the packet handlers then feed myUmboMap, and the end of the map
 * or a refusal posts the event that runs processDownloadedMap(). Two flags, one for a running
 * update and one for a pending update, fold announcements that arrive meanwhile into one more run.
 * State shared by the handlers and the event code is guarded by lockState(), while a separate
 * mutex guards the registry through which a central server's producer reaches those of its robots.
 * startProduction() must come first, because handlers drop packets until it has run.
 */
#include "RyQClientMapProducer.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QVariant>
#include <QtGlobal>
#include <cstdio>
#include <cstring>
#include <map>
#include <QMutexLocker>

#include "RyClientBase.h"
#include "RyConfig.h"
#include "RyConfigSection.h"
#include "RyLog.h"
#include "RyMapInterface.h"
#include "RyMapSimple.h"
#include "RyNetPacket.h"
#include "RyQConfigData.h"
#include "RyQDownloadStatusData.h"
#include "RyQEmitSignalEvent.h"
#include "RyQEnv.h"
#include "RyQEventTypes.h"
#include "RyQGlobal.h"
#include "RyQMapData.h"
#include "RyQPacketEvent.h"
#include "RyQRobotServerInfo.h"
#include "RyQRobotToolkit.h"
#include "RyQSubRobotListData.h"

namespace {

const char *const MAP_NAME_REQUEST = "getMapName";
const char *const TEXT_MAP_REQUEST = "getMap";
const char *const BINARY_MAP_REQUEST = "getMapBinary";
const char *const MULTI_SCANS_MAP_REQUEST = "getMapMultiScans";
const char *const EXTENDED_MAP_REQUEST = "getMapWithMaxCategory";
const char *const MAP_UPDATED_REQUEST = "mapUpdated";
const char *const CENTRAL_SERVER_PUSH_MAP = "centralServerPushMap";

// Labels for log texts and lockState() calls; nothing looks a method up by them, so they need not
// equal the method names.
const char *const MULTI_SCANS_HANDLER = "RyQClientMapProducer::handleMapDataMultiScansPacket";
const char *const EXTENDED_HANDLER = "RyQClientMapProducer::doHandleExtendedMap";
const char *const BINARY_HANDLER = "RyQClientMapProducer::handleMapDataPacketBinary";
const char *const TEXT_HANDLER = "RyQClientMapProducer::handleMapDataPacket";

/// The toolkit registered for the robot, without the warning that
/// RyQRobotToolkit::getIt gives for an id the environment never knew.
RyQRobotToolkit *toolkitOf(int robotId) { return RyQEnv::getIt()->getToolkit(robotId); }

QEvent::Type mapUpdatedType()
{
  return RyQEventTypes::toType(RyQClientMapProducer::MAP_UPDATED_EVENT_TYPE);
}

QEvent::Type processMapType()
{
  return RyQEventTypes::toType(RyQClientMapProducer::PROCESS_MAP_EVENT_TYPE);
}

/// The producers by robot id, so that a central server's producer finds
/// its robots' producers without making any.
QMutex ourRegistryMutex;
// The map is built on the first call. The reference may be used only while ourRegistryMutex is
// held.
std::map<int, RyQClientMapProducer *> &registry()
{
  static std::map<int, RyQClientMapProducer *> ourRegistry;
  return ourRegistry;
}

/// Runs the call on the robot's live producer other than self, under the
/// registry's lock, so that the producer cannot go meanwhile.
template <typename Call>
void callProducer(int robotId, RyQClientMapProducer *self, Call call)
{
  // The lock stays held during the call, and this QMutex is not recursive, so the call must not
  // use findProducer() or callProducer() itself. Callers already hold their own state lock, which
  // makes the order own state, registry, other producer's state; self is skipped because its state
  // lock is the one already taken.
  QMutexLocker locker(&ourRegistryMutex);
  auto iter = registry().find(robotId);
  if (iter != registry().end() && iter->second != self)
    call(iter->second);
}

} // namespace

// The lock covers only the lookup. A caller that keeps the pointer must see to it that the
// producer outlives the use; callProducer() is the way to run something while the registry still
// holds the producer.
RyQClientMapProducer *RyQClientMapProducer::findProducer(int robotId)
{
  QMutexLocker locker(&ourRegistryMutex);
  auto iter = registry().find(robotId);
  return iter != registry().end() ? iter->second : nullptr;
}

RyQClientMapProducer::RyQClientMapProducer(int robotId, RyClientBase *client, bool isMapEditable)
  : RyQUmboMapProducer("", "", isMapEditable), myRobotId(robotId), myIsInitialized(false),
    myIsFirstPacket(true), myClient(client), myMapNameCB(nullptr), myMapDataCB(nullptr),
    myMapDataBinaryCB(nullptr), myMapDataMultiScansCB(nullptr), myExtendedMapCB(nullptr),
    myMapUpdateCB(nullptr), myPointCount(0), myIsPointDataDone(false), myIsLineDataDone(false),
    myPendingCompleteNotices(0), myIsUpdateInProgress(false), myIsUpdatePending(false),
    myIsCentralServerUpdate(false), myRetryTimer(nullptr), myIsRetryPending(false),
    myRetryCreate(false), myIsDownloadEnded(false), myRetryIntervalMsecs(RETRY_CREATE_MAP_MSECS)
{
  myLineBuffer[0] = '\0';
  // A null client is reported here but does not stop construction; startProduction() tests again
  // and refuses to begin.
  RYQ_ASSERT(client != NULL);
  if (RyQRobotToolkit *toolkit = toolkitOf(myRobotId))
    RyQ::toStdString(&myRobotName, toolkit->getRobotName());
  using Handler = RyFunctor1C<RyQClientMapProducer, RyNetPacket *>;
  // The functors are made once and kept for the producer's whole life, since remHandler() needs
  // the same pointers that addHandler() was given.
  myMapNameCB = new Handler(this, &RyQClientMapProducer::handleMapNamePacket);
  myMapDataCB = new Handler(this, &RyQClientMapProducer::handleMapDataPacket);
  myMapDataBinaryCB = new Handler(this, &RyQClientMapProducer::queueMapDataBinaryPacket);
  myMapDataMultiScansCB = new Handler(this, &RyQClientMapProducer::handleMapDataMultiScansPacket);
  myExtendedMapCB = new Handler(this, &RyQClientMapProducer::doHandleExtendedMap);
  myMapUpdateCB = new Handler(this, &RyQClientMapProducer::handleMapUpdatePacket);
  // Registration comes last, when the handlers and state that other producers may reach exist. A
  // second producer for the same robot replaces the first one's entry.
  QMutexLocker locker(&ourRegistryMutex);
  registry()[myRobotId] = this;
}

RyQClientMapProducer::~RyQClientMapProducer()
{
  {
    // The entry goes before anything is torn down, so that callProducer() cannot reach a producer
    // that is half destroyed. Comparing with this protects a successor: if B has replaced A for
    // robot 3, deleting A leaves B registered.
    QMutexLocker locker(&ourRegistryMutex);
    auto iter = registry().find(myRobotId);
    if (iter != registry().end() && iter->second == this)
      registry().erase(iter);
  }
  // A connection that still knew the handlers would call into a deleted
  // producer.
  if (myIsInitialized)
    stopProduction();
  delete myMapNameCB;
  delete myMapDataCB;
  delete myMapDataBinaryCB;
  delete myMapDataMultiScansCB;
  delete myExtendedMapCB;
  delete myMapUpdateCB;
}

const char *RyQClientMapProducer::getPacketName() { return EXTENDED_MAP_REQUEST; }

int RyQClientMapProducer::getRobotId() { return myRobotId; }

// The label is ignored. Locking is by hand, without a guard object, so each return between
// lockState() and unlockState() needs its own unlock.
void RyQClientMapProducer::lockState(const char *) { myStateMutex.lock(); }

void RyQClientMapProducer::unlockState(const char *) { myStateMutex.unlock(); }

bool RyQClientMapProducer::isUpdateInProgress()
{
  lockState("RyQClientMapProducer::isUpdateInProgress()");
  const bool isInProgress = myIsUpdateInProgress;
  unlockState("RyQClientMapProducer::isUpdateInProgress()");
  return isInProgress;
}

QString RyQClientMapProducer::lastError()
{
  lockState("RyQClientMapProducer::lastError()");
  const QString text = RyQ::toQString(myLastError);
  unlockState("RyQClientMapProducer::lastError()");
  return text;
}

// ---- Production -------------------------------------------------------------

void RyQClientMapProducer::startProduction()
{
  // Production may not begin while map data from an earlier run is still held; stopProduction()
  // lets go of it.
  if (!RYQ_ASSERT(!myMapDataPtr))
    return;
  if (!RYQ_ASSERT(myClient != NULL))
    return;
  // Handlers are added before the first request goes out, so that no reply can arrive without one.
  myClient->addHandler(TEXT_MAP_REQUEST, myMapDataCB);
  myClient->addHandler(BINARY_MAP_REQUEST, myMapDataBinaryCB);
  myClient->addHandler(MULTI_SCANS_MAP_REQUEST, myMapDataMultiScansCB);
  myClient->addHandler(EXTENDED_MAP_REQUEST, myExtendedMapCB);
  myClient->addHandler(MAP_NAME_REQUEST, myMapNameCB);
  myClient->addHandler(MAP_UPDATED_REQUEST, myMapUpdateCB);
  // Both flags are set before the requests. Without myIsInitialized the name reply would be
  // dropped, and with myIsUpdateInProgress already true an announcement that arrives during the
  // first download is only marked as pending.
  lockState("RyQClientMapProducer::startProduction()");
  myIsInitialized = true;
  myIsUpdateInProgress = true;
  unlockState("RyQClientMapProducer::startProduction()");
  myClient->requestOnce(MAP_NAME_REQUEST);
  myClient->request(MAP_UPDATED_REQUEST, -1);
}

// Handlers are removed first, so that no new packets are directed to this producer while it lets
// go of its map data. The data is not deleted here: it is only told that its producer has gone,
// and its pointer back to this object is cleared if it still points here.
void RyQClientMapProducer::stopProduction()
{
  if (myClient == nullptr)
    return;
  qDebug("RyQClientMapProducer::stopProduction()");
  myClient->remHandler(TEXT_MAP_REQUEST, myMapDataCB);
  myClient->remHandler(BINARY_MAP_REQUEST, myMapDataBinaryCB);
  myClient->remHandler(MULTI_SCANS_MAP_REQUEST, myMapDataMultiScansCB);
  myClient->remHandler(EXTENDED_MAP_REQUEST, myExtendedMapCB);
  myClient->remHandler(MAP_NAME_REQUEST, myMapNameCB);
  myClient->remHandler(MAP_UPDATED_REQUEST, myMapUpdateCB);
  lockState("RyQClientMapProducer::stopProduction()");
  myIsInitialized = false;
  unlockState("RyQClientMapProducer::stopProduction()");
  if (RyQMapData *mapData = myMapDataPtr.data())
  {
    mapData->clearProducer();
    if (mapData->getMapProducer() == this)
      mapData->setMapProducer(nullptr);
    myMapDataPtr = nullptr;
  }
}

void RyQClientMapProducer::saveData()
{
  qWarning("RyQClientMapProducer::saveData() not implemented");
}

// Posting hands the work to the producer's own event loop, so the call returns at once and may
// come from another thread. Qt deletes the event after delivery.
void RyQClientMapProducer::refreshMap()
{
  QCoreApplication::postEvent(this, new QEvent(mapUpdatedType()));
}

// ---- Update requests ----------------------------------------------------------

bool RyQClientMapProducer::isMapPushedByCentralServer()
{
  // Takes no lock itself, so callers may hold the state lock. A true result implies that the
  // toolkit exists, which handleMapNamePacket() relies on when it asks for the parent's id.
  RyQRobotToolkit *toolkit = toolkitOf(myRobotId);
  return toolkit != nullptr && toolkit->isSubRobot() && myClient != nullptr &&
         myClient->hasData(CENTRAL_SERVER_PUSH_MAP);
}

// Called on a managed robot's producer when its central server's map changes. While an update
// runs, further calls only set the pending flag, so three calls during one download lead to one
// more run, not three. myIsCentralServerUpdate is set in both cases and is weighed when the
// download ends.
void RyQClientMapProducer::updateMap()
{
  lockState("RyQClientMapProducer::updateMap()");
  myIsCentralServerUpdate = true;
  if (myIsUpdateInProgress)
  {
    myIsUpdatePending = true;
    qDebug("%sRyQClientMapProducer::updateMap() update already in progress",
           RyQ::logPrefix(myRobotId));
  }
  else
  {
    myIsUpdateInProgress = true;
    qDebug("%sRyQClientMapProducer::updateMap() posting update event", RyQ::logPrefix(myRobotId));
    QCoreApplication::postEvent(this, new QEvent(mapUpdatedType()));
  }
  unlockState("RyQClientMapProducer::updateMap()");
}

// A robot whose map is pushed by its central server ignores its own announcement, since the
// server's producer drives it through updateMap() and updateMapName(). Other robots start an
// update, or mark one as pending while the current one runs.
void RyQClientMapProducer::handleMapUpdatePacket(RyNetPacket *)
{
  lockState("RyQClientMapProducer::handleMapUpdatePacket()");
  if (isMapPushedByCentralServer())
  {
    qDebug("%sRyQClientMapProducer::handleMapUpdatePacket() ignoring mapUpdate, since central "
           "server controls map",
           RyQ::logPrefix(myRobotId));
  }
  else if (myIsUpdateInProgress)
  {
    myIsUpdatePending = true;
    qDebug("%sRyQClientMapProducer::handleMapUpdatePacket() update already in progress",
           RyQ::logPrefix(myRobotId));
  }
  else
  {
    myIsUpdateInProgress = true;
    qDebug("%sRyQClientMapProducer::handleMapUpdatePacket() posting update event",
           RyQ::logPrefix(myRobotId));
    QCoreApplication::postEvent(this, new QEvent(mapUpdatedType()));
  }
  unlockState("RyQClientMapProducer::handleMapUpdatePacket()");
}

// Receives the central server's map name. It is posted with isCreate false, so this robot only
// attaches to map data that the server's producer makes; if that does not exist yet, createMap()
// waits and tries again.
void RyQClientMapProducer::updateMapName(const QString &mapName)
{
  lockState("RyQClientMapProducer::updateMapName()");
  const bool isTaken = isMapPushedByCentralServer();
  unlockState("RyQClientMapProducer::updateMapName()");
  if (isTaken)
    postCreateMap(RyQNullableString(mapName), false);
}

void RyQClientMapProducer::postCreateMap(const RyQNullableString &mapName, bool isCreate)
{
  // The name keeps its null flag: a null QString stays null in the variant.
  const QString name = mapName.isNull() ? QString() : mapName.toQString();
  // The name and the flag travel as the event's two parameters, in this order, and customEvent()
  // unpacks them the same way. The event moves the work from the packet handler to the producer's
  // thread.
  QCoreApplication::postEvent(this, new RyQEmitSignalEvent(CREATE_MAP_SIGNAL_ID,
                                                           new QVariant(name),
                                                           new QVariant(isCreate)));
}

// ---- Map name -------------------------------------------------------------------

bool RyQClientMapProducer::readLine(RyNetPacket *packet)
{
  // The buffer is emptied first, so a failed call with no packet cannot leave the previous line
  // behind. It is shared by the handlers and must be used under the state lock; whoever needs the
  // text after the next read or after parsing has to copy it. False means there was no packet or
  // the read left it invalid.
  myLineBuffer[0] = '\0';
  if (packet == nullptr)
    return false;
  packet->bufToStr(myLineBuffer, LINE_BUFFER_SIZE);
  return packet->isValid();
}

void RyQClientMapProducer::handleMapNamePacket(RyNetPacket *packet)
{
  if (!myIsInitialized)
  {
    RyLog::log(RyLog::Terse, "RyQClientMapProducer::handleMapNamePacket called before initialized");
    return;
  }
  lockState("RyQClientMapProducer::handleMapNamePacket()");
  if (!readLine(packet))
  {
    RyLog::log(RyLog::Terse,
               "%sRyQClientMapProducer::handleMapNamePacket() the map name packet holds no name",
               RyQ::logPrefix(myRobotId));
    // The update ends here, so that the next announcement is followed.
    myIsUpdateInProgress = false;
    // An announcement that came in while this reply was awaited starts a new update at once,
    // instead of being lost with the unusable name.
    if (myIsUpdatePending)
    {
      myIsUpdatePending = false;
      myIsUpdateInProgress = true;
      QCoreApplication::postEvent(this, new QEvent(mapUpdatedType()));
    }
    unlockState("RyQClientMapProducer::handleMapNamePacket()");
    return;
  }
  const std::string receivedName = myLineBuffer;
  qDebug("%sRyQClientMapProducer::handleMapNamePacket() MapFile: %s\n", RyQ::logPrefix(myRobotId),
         RyLog::escaped(receivedName).c_str());
  myMapFileName = receivedName;
  RyQNullableString nameToUse(RyQ::fromStdPath(receivedName));
  bool isCreate = true;
  RyQRobotToolkit *toolkit = toolkitOf(myRobotId);
  // A managed robot follows its parent's map, not its own report. If it reports a.map while the
  // parent shows b.map, b.map is used and a warning logged. Even with equal names isCreate becomes
  // false, which leaves making the map data to the server's producer.
  if (isMapPushedByCentralServer())
  {
    const RyQNullableString centralName =
        RyQEnv::getIt()->getRobotMapName(toolkit->getParentRobotId());
    if (centralName != nameToUse)
    {
      nameToUse = centralName;
      qWarning("Robot has wrong map");
    }
    isCreate = false;
  }
  unlockState("RyQClientMapProducer::handleMapNamePacket()");

  postCreateMap(nameToUse, isCreate);

  // A central server tells the robots it manages the name of its map.
  lockState("RyQClientMapProducer::handleMapNamePacket()");
  RyQSubRobotListData *subRobots = toolkit != nullptr ? toolkit->getSubRobotListData() : nullptr;
  if (subRobots != nullptr)
  {
    const QString name = RyQ::fromStdPath(receivedName);
    // The received name is passed on, not nameToUse. updateMapName() tests again in each producer
    // whether its robot takes the server's map, so robots that manage their own ignore the call.
    for (int subRobotId : subRobots->getSubRobotIds(false))
      callProducer(subRobotId, this,
                   [&name](RyQClientMapProducer *producer) { producer->updateMapName(name); });
  }
  unlockState("RyQClientMapProducer::handleMapNamePacket()");
}

void RyQClientMapProducer::handleMapIdPacket(RyNetPacket *packet)
{
  if (!myIsInitialized)
  {
    RyLog::log(RyLog::Terse, "RyQClientMapProducer::handleMapIdPacket called before initialized");
    return;
  }
  if (packet == nullptr)
    return;
  lockState("RyQClientMapProducer::handleMapIdPacket()");
  // The fields have to be read in the order they were sent: source, file name, checksum length,
  // checksum bytes, then two 32-bit values. The source is read only to reach the name behind it.
  char source[512];
  packet->bufToStr(source, sizeof(source));
  readLine(packet);
  const std::string fileName = myLineBuffer;
  // The checksum, size and time stamp are not used here; the length is
  // checked against what the packet holds before anything is skipped.
  const uint32_t checksumLength = packet->readUInt32();
  // With 100 bytes in the packet and 40 read, 60 remain, so a checksum length of 61 is refused.
  // Without this bound the loop below would run as often as the received number says, up to about
  // four billion times.
  const uint32_t remaining =
      static_cast<uint32_t>(packet->getDataLength() - packet->getDataReadLength());
  bool isWhole = packet->isValid() && checksumLength <= remaining;
  if (isWhole)
  {
    for (uint32_t i = 0; i < checksumLength; ++i)
      packet->readUInt8();
    // These reads only prove that the packet is complete: isValid() is asked again afterwards, and
    // a short packet leaves myMapFileName unchanged.
    packet->readUInt32();
    packet->readInt32();
    isWhole = packet->isValid();
  }
  if (!isWhole)
  {
    RyLog::log(RyLog::Terse, "%sRyQClientMapProducer::handleMapIdPacket() a short map id packet",
               RyQ::logPrefix(myRobotId));
    unlockState("RyQClientMapProducer::handleMapIdPacket()");
    return;
  }
  qDebug("%sRyQClientMapProducer::handleMapIdPacket() MapFile: %s\n", RyQ::logPrefix(myRobotId),
         RyLog::escaped(fileName).c_str());
  myMapFileName = fileName;
  unlockState("RyQClientMapProducer::handleMapIdPacket()");
  postCreateMap(RyQNullableString(RyQ::fromStdPath(fileName)), false);
}

// ---- Create-map step (GUI thread) ------------------------------------------------

void RyQClientMapProducer::customEvent(QEvent *event)
{
  if (event == nullptr)
    return;
  // Runs each posted step on the producer's thread: create map, binary packet, process map and
  // start update. Event types that are not known here go on to the base class.
  if (event->type() == RyQEmitSignalEvent::eventType())
  {
    RyQEmitSignalEvent *sigEvt = RyQEmitSignalEvent::fromEvent(event);
    if (sigEvt == nullptr || sigEvt->getSignalId() != CREATE_MAP_SIGNAL_ID)
      return;
    if (!RYQ_ASSERT(sigEvt->getSignalParam() != NULL))
      return;
    const QString name = sigEvt->getSignalParam()->toString();
    // A missing second parameter counts as false, so the map is then only looked up, not created.
    const bool isCreate =
        sigEvt->getSignalParam2() != nullptr ? sigEvt->getSignalParam2()->toBool() : false;
    createMap(RyQNullableString(name), isCreate);
  }
  else if (event->type() == RyQPacketEvent::eventType())
  {
    auto *packetEvt = dynamic_cast<RyQPacketEvent *>(event);
    if (!RYQ_ASSERT(packetEvt != NULL))
      return;
    if (packetEvt->getPacketType() == BINARY_PACKET_TYPE)
      handleMapDataBinaryPacket(packetEvt->getPacket());
  }
  else if (event->type() == processMapType())
  {
    processDownloadedMap();
  }
  else if (event->type() == mapUpdatedType())
  {
    startMapUpdate();
  }
  else
  {
    RyQUmboMapProducer::customEvent(event);
  }
}

// Has three outcomes. Map data created here starts a download; map data that already exists is
// attached and ends the update; with none found, a call that may not create arms a retry timer,
// while one that may create just returns.
void RyQClientMapProducer::createMap(const RyQNullableString &mapName, bool isCreate)
{
  RyQEnv *env = RyQEnv::getIt();
  lockState("RyQClientMapProducer::customEvent(CREATE_MAP_SIGNAL_ID)");
  bool isCreatedHere = false;
  myMapDataPtr = env->getMapData(mapName);
  if (myMapDataPtr.isNull())
  {
    // The first lookup was made without the environment's lock. Looking again under it closes the
    // gap in which another producer could have created the same map, so only one of them creates
    // and downloads it.
    env->lock();
    myMapDataPtr = env->getMapData(mapName);
    if (myMapDataPtr.isNull() && isCreate)
    {
      qDebug("%sRyQClientMapProducer::customEvent() creating map data for %s",
             RyQ::logPrefix(myRobotId),
             RyLog::escaped(qUtf8Printable(mapName.toQString())).c_str());
      myMapDataPtr = env->createMapData(mapName, this);
      isCreatedHere = !myMapDataPtr.isNull();
    }
    env->unlock();
  }

  if (!myMapDataPtr.isNull() && isCreatedHere)
  {
    env->setRobotMap(myRobotId, mapName);
    emit mapDataLoaded(false);
    if (myUmboMap != nullptr)
    {
      RyMapSimple *old = myUmboMap;
      // Taking the old map's lock waits until any other holder has released it. The member is
      // cleared under that lock, and the map is deleted only after unlocking, as a locked mutex
      // must not be destroyed.
      old->lock();
      myUmboMap = nullptr;
      old->unlock();
      delete old;
    }
    myUmboMap = new RyMapSimple("./");
    myUmboMap->setQuiet(true);
    std::string robotName;
    RyQ::toStdString(&robotName, env->getRobotName(myRobotId));
    myUmboMap->setSourceFileName(robotName.c_str(), myMapFileName.c_str(), false);
    // The marks of the previous download are cleared before any request is sent. Until
    // myIsDownloadEnded is false again, the handlers throw away data packets, which also disposes
    // of late packets from the earlier download.
    myIsPointDataDone = false;
    myIsLineDataDone = false;
    myIsDownloadEnded = false;
    myLastError.clear();
    resetDownloadCounts();
    myQueuedBytes = 0;
    unlockState("RyQClientMapProducer::customEvent(CREATE_MAP_SIGNAL_ID)");

    // Takes the first form the server offers, in the order extended, multiple scans, binary, text.
    // Text is requested without asking, as the last resort. A server that offers both multiple
    // scans and binary therefore sends multiple scans.
    if (myClient->hasData(EXTENDED_MAP_REQUEST))
    {
      RyNetPacket argument;
      argument.writeString(RyMapInterface::MAP_CATEGORY_2D_EXTENDED);
      myClient->requestOnce(EXTENDED_MAP_REQUEST, &argument);
    }
    else if (myClient->hasData(MULTI_SCANS_MAP_REQUEST))
    {
      myClient->requestOnce(MULTI_SCANS_MAP_REQUEST);
    }
    else if (myClient->hasData(BINARY_MAP_REQUEST))
    {
      myClient->requestOnce(BINARY_MAP_REQUEST);
    }
    else
    {
      myClient->requestOnce(TEXT_MAP_REQUEST);
    }
    emit downloadingMapData(myRobotId);
    return;
  }

  if (!myMapDataPtr.isNull())
  {
    // Another producer or window made this map's data: the robot shows it
    // and nothing is downloaded.
    env->setRobotMap(myRobotId, mapName);
    emit mapDataLoaded(false);
    finishCompleteNotice();
    // No download follows, so no process event will come to end this update; it has to end here. A
    // pending announcement turns into a new update at once, and the flag goes back to true before
    // the lock is released, so that no other caller starts one in between.
    myIsUpdateInProgress = false;
    if (myIsUpdatePending)
    {
      qDebug("%sRyQClientMapProducer::customEvent(CREATE_MAP_SIGNAL_ID) map update is pending",
             RyQ::logPrefix(myRobotId));
      myIsUpdateInProgress = true;
      QCoreApplication::postEvent(this, new QEvent(mapUpdatedType()));
      myIsUpdatePending = false;
    }
    unlockState("RyQClientMapProducer::customEvent(CREATE_MAP_SIGNAL_ID)");
    return;
  }

  unlockState("RyQClientMapProducer::customEvent(CREATE_MAP_SIGNAL_ID)");
  if (isCreate)
    return;
  RyQRobotToolkit *toolkit = toolkitOf(myRobotId);
  // Being disconnected is only logged; the retry is armed all the same.
  if (toolkit == nullptr || !toolkit->isConnected())
    qDebug("%sRyQClientMapProducer::customEvent() CREATE_MAP_SIGNAL_ID robot is not connected",
           RyQ::logPrefix(myRobotId));
  // One retry is armed at a time: a call made while the timer runs keeps the waiting name and does
  // not restart the interval.
  if (myIsRetryPending)
  {
    qDebug("%sRyQClientMapProducer::customEvent() CREATE_MAP_SIGNAL_ID retry is already pending",
           RyQ::logPrefix(myRobotId));
    return;
  }
  // The timer is made on first need, on the thread that handles the events, where its timeout will
  // also arrive. As a child of this object it is deleted along with it.
  if (myRetryTimer == nullptr)
  {
    myRetryTimer = new QTimer(this);
    myRetryTimer->setObjectName(QStringLiteral("RetryCreateMap"));
    myRetryTimer->setSingleShot(true);
    connect(myRetryTimer, &QTimer::timeout, this,
            &RyQClientMapProducer::handleRetryCreateMapTimeout);
  }
  myIsRetryPending = true;
  myRetryMapName = mapName;
  myRetryCreate = isCreate;
  myRetryTimer->start(myRetryIntervalMsecs);
}

void RyQClientMapProducer::handleRetryCreateMapTimeout()
{
  if (!myIsRetryPending)
  {
    qDebug("%sRyQClientMapProducer::handleRetryCreateMapTimeout() retry create map not pending",
           RyQ::logPrefix(myRobotId));
    return;
  }
  if (myRetryMapName.isNull())
  {
    qDebug("%sRyQClientMapProducer::handleRetryCreateMapTimeout() retry create map ID is null",
           RyQ::logPrefix(myRobotId));
    return;
  }
  if (myRetryCreate)
  {
    qDebug("%sRyQClientMapProducer::handleRetryCreateMapTimeout() retry create map was creatable",
           RyQ::logPrefix(myRobotId));
    return;
  }
  // Cleared before posting, so that createMap() can arm the timer again if the map data is still
  // missing. The two methods thus take turns until the data exists.
  myIsRetryPending = false;
  postCreateMap(myRetryMapName, myRetryCreate);
}

// ---- Downloads ---------------------------------------------------------------------

void RyQClientMapProducer::readMapTextLine(const char *handlerName, bool isTextForm)
{
  // In the text form a line of numbers inside the points or the lines
  // section is a point or a line segment; every other text line (the
  // sections' keywords too) is map text.
  const char first = myLineBuffer[0];
  // Inside the points section of the text form, "-120 450" counts as one point and adds no text
  // bytes. A keyword such as "DATA" starts with a letter and counts as 5 bytes, its 4 characters
  // and the line end. Binary forms pass isTextForm as false, because their points and lines arrive
  // in blocks and are counted there.
  const bool isNumbers = (first >= '0' && first <= '9') || first == '-' || first == '+';
  const bool isPoint = isTextForm && isNumbers && myUmboMap->isPointsSectionRead();
  const bool isLine =
      isTextForm && isNumbers && !isPoint && myUmboMap->isLinesSectionRead();
  // The count is taken before parsing, while the buffer is still whole and before the line can
  // reach the map. After a refusal the download has already been ended, so nothing is parsed.
  if (!takeWithinLimits(handlerName, isPoint ? 1 : 0, isLine ? 1 : 0,
                        isPoint || isLine ? 0 : static_cast<qint64>(std::strlen(myLineBuffer)) + 1))
    return;
  // The parser cuts the line it is given into its words in place.
  myUmboMap->parseLine(myLineBuffer);
}

// Takes all or nothing: with a limit of 1000 points and 990 counted, a block of 20 would make
// 1010, so the download is abandoned and the count stays at 990. Reaching a limit exactly is
// allowed. The sum is formed in 64 bits, so a large block cannot wrap it round. Needs the state
// lock and a non-null myUmboMap, as a refusal ends the download.
bool RyQClientMapProducer::takeWithinLimits(const char *handlerName, qint64 points, qint64 lines,
                                            qint64 textBytes)
{
  char reason[128];
  reason[0] = '\0';
  if (points > 0 && static_cast<qint64>(myPointCount) + points > myMaxPoints)
    std::snprintf(reason, sizeof(reason), "the map holds more than %lld points",
                  static_cast<long long>(myMaxPoints));
  else if (lines > 0 && myLineCount + lines > myMaxLines)
    std::snprintf(reason, sizeof(reason), "the map holds more than %lld lines",
                  static_cast<long long>(myMaxLines));
  else if (textBytes > 0 && myTextBytes + textBytes > myMaxTextBytes)
    std::snprintf(reason, sizeof(reason), "the map holds more than %lld bytes of text",
                  static_cast<long long>(myMaxTextBytes));
  if (reason[0] != '\0')
  {
    abandonDownload(handlerName, reason);
    return false;
  }
  myPointCount += static_cast<int>(points);
  myLineCount += lines;
  myTextBytes += textBytes;
  return true;
}

// myQueuedBytes is left out on purpose of this reset: when the first binary packet is handled,
// others may already be queued and counted, and their bytes must not be forgotten. createMap()
// clears it before the request instead.
void RyQClientMapProducer::resetDownloadCounts()
{
  myPointCount = 0;
  myLineCount = 0;
  myTextBytes = 0;
}

// Zero or a negative number keeps the current limit: (0, 500, -1) changes only the line limit.
void RyQClientMapProducer::setDownloadLimits(qint64 maxPoints, qint64 maxLines,
                                             qint64 maxTextBytes)
{
  lockState("RyQClientMapProducer::setDownloadLimits()");
  if (maxPoints > 0)
    myMaxPoints = maxPoints;
  if (maxLines > 0)
    myMaxLines = maxLines;
  if (maxTextBytes > 0)
    myMaxTextBytes = maxTextBytes;
  unlockState("RyQClientMapProducer::setDownloadLimits()");
}

// The factors cover the worst case of one item per block: 8 bytes and a 4-byte count make 12 for a
// point, 16 and 4 make 20 for a line. Limits of 1000 points, 100 lines and 5000 text bytes give
// 12000 + 2000 + 5000 = 19000, plus one packet of the greatest length as slack.
qint64 RyQClientMapProducer::maxQueuedBytes() const
{
  // As much as a map within the limits can take in binary blocks (a point
  // 8 bytes and a line 16, each block with its count), and its text.
  return 12 * myMaxPoints + 20 * myMaxLines + myMaxTextBytes + RyNetPacket::MAX_LENGTH;
}

// Must be called under the state lock with myUmboMap set, which the handlers check first. Setting
// myIsDownloadEnded makes them drop whatever still arrives, so one download posts one process
// event.
void RyQClientMapProducer::endDownload()
{
  myIsDownloadEnded = true;
  myUmboMap->parsingComplete();
  QCoreApplication::postEvent(this, new QEvent(processMapType()));
}

// A refused download takes the same way out as a complete one, because processDownloadedMap() is
// where the update flags are released. The stored reason tells it to report a failure and not to
// process the partial map; createMap() clears the reason for the next download.
void RyQClientMapProducer::abandonDownload(const char *handlerName, const char *reason)
{
  RyLog::log(RyLog::Terse, "%s%s map download refused: %s", RyQ::logPrefix(myRobotId),
             handlerName, RyLog::escaped(reason).c_str());
  myLastError = reason;
  myIsPointDataDone = true;
  endDownload();
}

// Returns false after abandoning the download. Zero and negative counts pass, since callers read
// them as the end of a section.
bool RyQClientMapProducer::readBlockCount(RyNetPacket *packet, int itemSize,
                                          const char *handlerName, int *countOut)
{
  *countOut = packet->readInt32();
  if (!packet->isValid())
  {
    abandonDownload(handlerName, "a data block without its count");
    return false;
  }
  const int remaining = packet->getDataLength() - packet->getDataReadLength();
  // With 80 bytes left and 8 per point, 10 points fit and a count of 11 is refused. Dividing the
  // bytes, not multiplying the count, keeps a huge count from overflowing.
  if (*countOut > 0 && *countOut > remaining / itemSize)
  {
    abandonDownload(handlerName, "a data block shorter than its count");
    return false;
  }
  return true;
}

// Relies on readBlockCount() having checked that the packet holds count pairs of 32-bit values.
// The whole block is counted against the limit before its first point is loaded, so a block is
// loaded completely or not at all.
void RyQClientMapProducer::loadPointBlock(RyNetPacket *packet, int count,
                                          const char *handlerName)
{
  if (count <= 0 || !takeWithinLimits(handlerName, count, 0, 0))
    return;
  for (int i = 0; i < count; ++i)
  {
    const int x = packet->readInt32();
    const int y = packet->readInt32();
    myUmboMap->loadDataPoint(x, y);
  }
}

void RyQClientMapProducer::loadLineBlock(RyNetPacket *packet, int count,
                                         const char *handlerName)
{
  if (count <= 0 || !takeWithinLimits(handlerName, 0, count, 0))
    return;
  for (int i = 0; i < count; ++i)
  {
    // The four reads are separate statements because C++ does not fix the order in which function
    // arguments are evaluated; as arguments they could swap coordinates.
    const int x1 = packet->readInt32();
    const int y1 = packet->readInt32();
    const int x2 = packet->readInt32();
    const int y2 = packet->readInt32();
    myUmboMap->loadLineSegment(x1, y1, x2, y2);
  }
}

void RyQClientMapProducer::handleMapDataPacket(RyNetPacket *packet)
{
  if (!myIsInitialized)
  {
    RyLog::log(RyLog::Terse, "RyQClientMapProducer::handleMapDataPacket called before initialized");
    return;
  }
  // Remembers the first packet until the lock is released. The signal is emitted after that, so a
  // directly connected slot may call isUpdateInProgress() or lastError(), which take the state
  // lock themselves.
  bool isFirstPacket = false;
  lockState("RyQClientMapProducer::handleMapDataPacket()");
  if (myUmboMap == nullptr || myIsDownloadEnded)
  {
    unlockState("RyQClientMapProducer::handleMapDataPacket()");
    return;
  }
  // A reply without data bytes is the empty line that ends the map, as
  // much as one holding a lone NUL.
  const bool isWithoutData =
    packet != nullptr && packet->getDataReadLength() >= packet->getDataLength();
  // Three cases follow: a line that cannot be read in full abandons the download, a non-empty line
  // is parsed, and an empty one completes the map. A null packet falls into the first case.
  if (!isWithoutData && !readLine(packet))
  {
    abandonDownload("RyQClientMapProducer::handleMapDataPacket", "a map line without its end");
  }
  else if (!isWithoutData && myLineBuffer[0] != '\0')
  {
    if (myIsFirstPacket)
    {
      myIsFirstPacket = false;
      resetDownloadCounts();
      isFirstPacket = true;
    }
    readMapTextLine(TEXT_HANDLER, true);
  }
  else
  {
    RyLog::log(RyLog::Terse, "RyQClientMapProducer::handleMapDataPacket() %s end map packet received",
               RyLog::escaped(myRobotName).c_str());
    myIsPointDataDone = true;
    RyLog::log(RyLog::Normal,
               "%sRyQClientMapProducer::handleMapDataPacket pointCount = %i, endPacketRcvd = %i",
               RyQ::logPrefix(myRobotId), myPointCount, 1);
    endDownload();
  }
  unlockState("RyQClientMapProducer::handleMapDataPacket()");
  if (isFirstPacket)
    emit statusMessageChanged(tr("Downloading map..."));
}

void RyQClientMapProducer::queueMapDataBinaryPacket(RyNetPacket *packet)
{
  if (packet == nullptr)
    return;
  // The packets wait for the GUI thread: what they may take is bounded
  // here, and nothing more is queued once the download has ended.
  lockState("RyQClientMapProducer::queueMapDataBinaryPacket()");
  // While myUmboMap is null, packets are queued without being counted; the handler discards them
  // if there is still no map when they are delivered.
  bool isQueued = !myIsDownloadEnded;
  if (isQueued && myUmboMap != nullptr)
  {
    // The packet's full length is added before the comparison, so the packet that crosses the
    // bound is itself not queued. The sum covers the whole download and does not shrink as packets
    // are handled.
    myQueuedBytes += packet->getDataLength();
    if (myQueuedBytes > maxQueuedBytes())
    {
      char reason[128];
      std::snprintf(reason, sizeof(reason), "the map holds more than %lld bytes of data",
                    static_cast<long long>(maxQueuedBytes()));
      abandonDownload(BINARY_HANDLER, reason);
      isQueued = false;
    }
  }
  unlockState("RyQClientMapProducer::queueMapDataBinaryPacket()");
  if (isQueued)
    QCoreApplication::postEvent(this, new RyQPacketEvent(BINARY_PACKET_TYPE, packet));
}

// Handles one queued packet, whose meaning depends on how far the parser has come: map text until
// a section keyword has been read, then blocks of points or lines. In this form the empty point
// block ends the whole download.
void RyQClientMapProducer::handleMapDataBinaryPacket(RyNetPacket *packet)
{
  if (!myIsInitialized)
  {
    RyLog::log(RyLog::Terse,
               "RyQClientMapProducer::handleMapDataBinaryPacket called before initialized");
    return;
  }
  if (packet == nullptr)
    return;
  bool isFirstPacket = false;
  lockState("RyQClientMapProducer::handleMapDataBinaryPacket()");
  if (myUmboMap == nullptr)
  {
    if (!myIsPointDataDone)
      RyLog::log(RyLog::Terse, "%sRyQClientMapProducer::handleMapDataBinaryPacket null RyMap",
                 RyQ::logPrefix(myRobotId));
    unlockState("RyQClientMapProducer::handleMapDataBinaryPacket()");
    return;
  }
  if (myIsPointDataDone || myIsDownloadEnded)
  {
    unlockState("RyQClientMapProducer::handleMapDataBinaryPacket()");
    return;
  }
  if (myIsFirstPacket)
  {
    qDebug("%sRyQClientMapProducer::handleMapDataBinaryPacket(%s) first packet received ",
           RyQ::logPrefix(myRobotId), RyLog::escaped(myMapFileName).c_str());
    myIsFirstPacket = false;
    resetDownloadCounts();
    isFirstPacket = true;
  }
  // Both answers are fetched before this packet is parsed, because parsing a keyword changes them.
  // The packet with the points keyword is thus still text, and the next one is the first block.
  const bool isPointsStarted = myUmboMap->isPointsSectionRead();
  const bool isLinesStarted = myUmboMap->isLinesSectionRead();
  int count = 0;
  if (!isPointsStarted && !isLinesStarted)
  {
    if (readLine(packet))
      readMapTextLine(BINARY_HANDLER, false);
    else
      abandonDownload(BINARY_HANDLER, "a map line without its end");
  }
  else if (isPointsStarted && !myIsPointDataDone)
  {
    if (readBlockCount(packet, 8, BINARY_HANDLER, &count))
    {
      // A count of zero or less closes the points and with them the map.
      if (count <= 0)
      {
        myIsPointDataDone = true;
        RyLog::log(RyLog::Terse,
                   "%sRyQClientMapProducer::handleMapDataPacketBinary end map packet received",
                   RyQ::logPrefix(myRobotId));
        RyLog::log(RyLog::Normal,
                   "%sRyQClientMapProducer::handleMapDataPacketBinary pointCount = %i, "
                   "endPacketRcvd = %i",
                   RyQ::logPrefix(myRobotId), myPointCount, 1);
        endDownload();
      }
      else
      {
        loadPointBlock(packet, count, BINARY_HANDLER);
      }
    }
  }
  else if (isLinesStarted && !myIsLineDataDone)
  {
    if (readBlockCount(packet, 16, BINARY_HANDLER, &count))
    {
      // The end of the lines does not end the map. Later packets are read as text again until the
      // parser reports the points section; loadLineBlock() does nothing with a count of zero or
      // less.
      if (count <= 0)
        myIsLineDataDone = true;
      loadLineBlock(packet, count, BINARY_HANDLER);
    }
  }
  else
  {
    if (readLine(packet))
      readMapTextLine(BINARY_HANDLER, false);
    else
      abandonDownload(BINARY_HANDLER, "a map line without its end");
  }
  unlockState("RyQClientMapProducer::handleMapDataBinaryPacket()");
  if (isFirstPacket)
    emit statusMessageChanged(tr("Downloading map..."));
}

void RyQClientMapProducer::handleMapDataMultiScansPacket(RyNetPacket *packet)
{
  handleExtendedMapData(packet, MULTI_SCANS_HANDLER);
}

void RyQClientMapProducer::doHandleExtendedMap(RyNetPacket *packet)
{
  handleExtendedMapData(packet, EXTENDED_HANDLER);
}

// Serves both forms that may hold several scans. Here a packet without data ends the map, while an
// empty block only closes the current section, after which text and another scan's blocks may
// follow. handlerName serves the log and the lock label.
void RyQClientMapProducer::handleExtendedMapData(RyNetPacket *packet, const char *handlerName)
{
  if (!myIsInitialized)
  {
    RyLog::log(RyLog::Terse, "%s called before initialized", handlerName);
    return;
  }
  if (packet == nullptr)
    return;
  bool isFirstPacket = false;
  lockState(handlerName);
  if (myUmboMap == nullptr)
  {
    if (!myIsPointDataDone)
      RyLog::log(RyLog::Terse, "%s%s null RyMap", RyQ::logPrefix(myRobotId), handlerName);
    unlockState(handlerName);
    return;
  }
  if (myIsDownloadEnded)
  {
    unlockState(handlerName);
    return;
  }
  if (myIsFirstPacket)
  {
    qDebug("%s%s(%s) first packet received ", RyQ::logPrefix(myRobotId), handlerName,
           RyLog::escaped(myMapFileName).c_str());
    myIsFirstPacket = false;
    resetDownloadCounts();
    isFirstPacket = true;
  }
  // Tested before any read, as an empty packet would otherwise be abandoned as a line without its
  // end.
  if (packet->getDataReadLength() >= packet->getDataLength())
  {
    RyLog::log(RyLog::Terse, "%s%s end map packet received", RyQ::logPrefix(myRobotId),
               handlerName);
    RyLog::log(RyLog::Normal, "%s%s pointCount = %i, endPacketRcvd = %i", RyQ::logPrefix(myRobotId),
               handlerName, myPointCount, myIsPointDataDone ? 1 : 0);
    endDownload();
  }
  else
  {
    const bool isPointsStarted = myUmboMap->isPointsSectionRead();
    const bool isLinesStarted = myUmboMap->isLinesSectionRead();
    int count = 0;
    // Each packet is one text line or one block. Points are looked at before lines, and once the
    // current section is done the packet falls through to the text branch.
    if (!isPointsStarted && !isLinesStarted)
    {
      if (readLine(packet))
        readMapTextLine(handlerName, false);
      else
        abandonDownload(handlerName, "a map line without its end");
    }
    else if (isPointsStarted && !myIsPointDataDone)
    {
      if (readBlockCount(packet, 8, handlerName, &count))
      {
        // The end of one scan's points: another scan may follow.
        if (count <= 0)
          myIsPointDataDone = true;
        loadPointBlock(packet, count, handlerName);
      }
    }
    else if (isLinesStarted && !myIsLineDataDone)
    {
      if (readBlockCount(packet, 16, handlerName, &count))
      {
        if (count <= 0)
          myIsLineDataDone = true;
        loadLineBlock(packet, count, handlerName);
      }
    }
    else if (!readLine(packet))
    {
      abandonDownload(handlerName, "a map line without its end");
    }
    else
    {
      // Copied because readMapTextLine() lets the parser cut the buffer into words. After an empty
      // point block myIsPointDataDone is true and text follows; a line containing "DATA" clears it
      // again, so the next packet is read as a point block. "LINES" is tested first, so a line
      // with both words opens the line blocks.
      const std::string line = myLineBuffer;
      readMapTextLine(handlerName, false);
      // The next scan's data keyword opens its blocks.
      if (line.find("LINES") != std::string::npos)
        myIsLineDataDone = false;
      else if (line.find("DATA") != std::string::npos)
        myIsPointDataDone = false;
    }
  }
  unlockState(handlerName);
  if (isFirstPacket)
    emit statusMessageChanged(tr("Downloading map..."));
}

// ---- Processing (GUI thread) --------------------------------------------------------

void RyQClientMapProducer::processDownloadedMap()
{
  RyQEnv *env = RyQEnv::getIt();
  bool isSuccess = false;
  bool isProcess = true;
  QString errorText;
  // The environment may have been given another map for this robot since the download began.
  // Processing is skipped for that reason only if another update is pending, since that one will
  // fetch the map afresh.
  if (myMapDataPtr.isNull() || myMapDataPtr.data() != env->getRobotMapData(myRobotId))
  {
    qDebug("%sRyQClientMapProducer::customEvent(PROCESS_MAP_EVENT_TYPE) it appears that the map "
           "data has been deleted",
           RyQ::logPrefix(myRobotId));
    lockState("RyQClientMapProducer::customEvent(PROCESS_MAP_EVENT_TYPE)");
    const bool isPending = myIsUpdatePending;
    unlockState("RyQClientMapProducer::customEvent(PROCESS_MAP_EVENT_TYPE)");
    if (isPending)
    {
      qDebug("%sRyQClientMapProducer::customEvent(PROCESS_MAP_EVENT_TYPE) skipping processing "
             "because map name pending",
             RyQ::logPrefix(myRobotId));
      isProcess = false;
    }
  }
  // lastError() takes the state lock itself, so it is called here, before the lock is taken below.
  const QString downloadError = lastError();
  if (isProcess && !downloadError.isEmpty())
  {
    // A broken download is not shown as if it were the robot's map.
    qDebug("%sRyQClientMapProducer::customEvent(PROCESS_MAP_EVENT_TYPE) error processing map: %s",
           RyQ::logPrefix(myRobotId), RyLog::escaped(qUtf8Printable(downloadError)).c_str());
    emit statusMessageChanged(tr("Map download failed: %1").arg(downloadError));
    isProcess = false;
  }
  if (isProcess && !myMapDataPtr.isNull())
  {
    qDebug("%s RyQClientMapProducer calling process map", RyLog::escaped(mySourceFileName).c_str());
    isSuccess = processMap(&errorText);
    qDebug("%s RyQClientMapProducer process map complete (success = %i)",
           RyLog::escaped(mySourceFileName).c_str(), isSuccess ? 1 : 0);
    if (isSuccess)
    {
      emit statusMessageChanged(tr("Map download complete"));
      emit downloadMapDataComplete(myRobotId);
    }
    else
    {
      qDebug("%sRyQClientMapProducer::customEvent(PROCESS_MAP_EVENT_TYPE) error processing map: %s",
             RyQ::logPrefix(myRobotId), RyLog::escaped(qUtf8Printable(errorText)).c_str());
    }
  }

  // Reached after success, failure and skipping alike. If a path returned earlier,
  // myIsUpdateInProgress would stay true and later announcements would only be marked as pending.
  lockState("RyQClientMapProducer::customEvent(PROCESS_MAP_EVENT_TYPE)");
  finishCompleteNotice();
  myIsUpdateInProgress = false;
  if (myIsUpdatePending)
  {
    qDebug("%sRyQClientMapProducer::customEvent(PROCESS_MAP_EVENT_TYPE) map name request is "
           "pending (isCSUpdate = %i isSuccess = %i)",
           RyQ::logPrefix(myRobotId), myIsCentralServerUpdate ? 1 : 0, isSuccess ? 1 : 0);
    // A pending update is dropped only if a central server's update was noted and this download
    // succeeded. With flag 1 and success 1 nothing more is posted; with 1 and 0, or 0 and 1, the
    // update runs again. The pending flag is cleared in each case.
    if (!(myIsCentralServerUpdate && isSuccess))
    {
      qDebug("%sRyQClientMapProducer::customEvent(PROCESS_MAP_EVENT_TYPE) map update is pending",
             RyQ::logPrefix(myRobotId));
      myIsUpdateInProgress = true;
      QCoreApplication::postEvent(this, new QEvent(mapUpdatedType()));
    }
    myIsUpdatePending = false;
  }
  myIsCentralServerUpdate = false;
  unlockState("RyQClientMapProducer::customEvent(PROCESS_MAP_EVENT_TYPE)");
}

void RyQClientMapProducer::startMapUpdate()
{
  RyQEnv *env = RyQEnv::getIt();
  lockState("RyQClientMapProducer::customEvent(MAP_UPDATED_EVENT_TYPE)");
  bool isNotify = true;
  RyQRobotToolkit *toolkit = toolkitOf(myRobotId);
  RyQSubRobotListData *subRobots = toolkit != nullptr ? toolkit->getSubRobotListData() : nullptr;
  if (subRobots != nullptr)
  {
    // One copy of the list serves both loops, so the robots cleared are the ones notified. All
    // maps are cleared before the first producer is told to update.
    const QList<int> subRobotIds = subRobots->getSubRobotIds();
    for (int subRobotId : subRobotIds)
      env->clearRobotMap(subRobotId);
    for (int subRobotId : subRobotIds)
      callProducer(subRobotId, this, [](RyQClientMapProducer *producer) { producer->updateMap(); });
  }
  // A robot that takes its server's map shows no notice of its own and does not ask for a name:
  // the server's producer supplies it through updateMapName().
  if (isMapPushedByCentralServer())
    isNotify = false;
  env->clearRobotMap(myRobotId);
  if (isNotify)
    setDownloadStatus(tr("Map updated"), tr("Central server map updated"), 0);
  // Each start is matched by one finishCompleteNotice() when the update ends. myIsFirstPacket
  // makes the next data packet reset the counts and announce the download again.
  ++myPendingCompleteNotices;
  myIsFirstPacket = true;
  unlockState("RyQClientMapProducer::customEvent(MAP_UPDATED_EVENT_TYPE)");
  if (isNotify && myClient != nullptr)
    myClient->requestOnce(MAP_NAME_REQUEST);
}

// ---- Download notices ---------------------------------------------------------------

void RyQClientMapProducer::finishCompleteNotice()
{
  // The first download after startProduction() does not pass through startMapUpdate(), so the
  // counter is 0 and no completion notice is given for it.
  if (myPendingCompleteNotices <= 0)
    return;
  --myPendingCompleteNotices;
  setDownloadStatus(tr("Map download complete"), tr("Central server map download complete"), 2);
}

void RyQClientMapProducer::addRobotDownloadInfo(int robotId, const QString &text, int kind)
{
  // A robot without a toolkit or status data is passed over silently, so one missing robot does
  // not keep the others from getting their notice.
  RyQRobotToolkit *toolkit = toolkitOf(robotId);
  if (toolkit == nullptr)
    return;
  RyQDownloadStatusData *status = toolkit->getDownloadStatusData();
  if (status == nullptr)
    return;
  status->addDownloadInfo(text, static_cast<RyQDownloadStatusData::AddType>(kind));
}

void RyQClientMapProducer::setDownloadStatus(const QString &text, const QString &centralServerText,
                                             int kind)
{
  addRobotDownloadInfo(myRobotId, text, kind);
  RyQRobotToolkit *toolkit = toolkitOf(myRobotId);
  if (!RYQ_ASSERT(toolkit != NULL))
    return;
  RyQSubRobotListData *subRobots = toolkit->getSubRobotListData();
  if (subRobots == nullptr)
    return;
  // Managed robots get the central server's text, and kind 0 becomes 1 for them: startMapUpdate()
  // passes 0, so the robot itself gets 0 and its managed robots 1. Kind 2 from
  // finishCompleteNotice() reaches both unchanged.
  const int subKind = kind == 0 ? 1 : kind;
  for (int subRobotId : subRobots->getSubRobotIds())
    addRobotDownloadInfo(subRobotId, centralServerText, subKind);
}

// Equal names are not enough. If config data exists, its user config must also be present and must
// have no "Map" parameter in a "Files" section; a missing section counts as a match. Without
// config data the names alone decide, and without a toolkit the answer is false.
bool RyQClientMapProducer::matchesRobotMap(int robotId, const RyQNullableString &mapName)
{
  if (RyQEnv::getIt()->getRobotMapName(robotId) != mapName)
    return false;
  RyQRobotToolkit *toolkit = toolkitOf(robotId);
  if (toolkit == nullptr)
    return false;
  RyQConfigData *configData = toolkit->getConfigData();
  if (configData == nullptr)
    return true;
  // The config pointer, the section and the parameter are used only between lock() and unlock();
  // the result is kept in isMatch so that this part has a single way out.
  configData->lock("RyQClientMapProducer::matchesRobotMap()");
  RyConfig *umboConfig = configData->config(RyQConfigData::USER_CONFIG);
  bool isMatch = false;
  if (RYQ_ASSERT(umboConfig != NULL))
  {
    RyConfigSection *section = umboConfig->findSection("Files");
    isMatch = section == nullptr || section->findParam("Map") == nullptr;
  }
  configData->unlock("RyQClientMapProducer::matchesRobotMap()");
  return isMatch;
}
