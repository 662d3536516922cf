/*
 * Runs one client connection to a robot's server, or to a central server that lists robots, and
 * hands out the producers and data objects fed by it. init() prepares the connection and starts a
 * login thread; its result comes back as an event to customEvent(), which finds out what the
 * server offers, requests it, and only then lets the connection be cycled, by the shared manager
 * or on a thread of its own. Startup ends when the count of awaited data received reaches the
 * count requested. Packet callbacks post events, so most of the handling takes place on the
 * toolkit's own thread. The toolkit's lock guards the shared members and is taken again while
 * held, so it has to be recursive. Shutdown has two halves, a request to stop and a wait for the
 * end, and the destructor runs both before it frees the connection.
 */
#include "RyQClientRobotToolkit.h"

#include <algorithm>

#include <QCoreApplication>
#include <QEvent>
#include <QMetaObject>
#include <QRecursiveMutex>

#include "RyClientBase.h"
#include "RyQClientConfigData.h"
#include "RyQClientScheduleData.h"
#include "RyQClientDirData.h"
#include "RyQClientMessageMgr.h"
#include "RyQClientFileTransferMgr.h"
#include "RyNetPacket.h"
#include "RyQClientBaseManager.h"
#include "RyQClientConnectThread.h"
#include "RyQClientDataTypes.h"
#include "RyQCameraCollectionData.h"
#include "RyQClientAudioData.h"
#include "RyQVideoData.h"
#include "RyQVideoProducer.h"
#include "RyQCameraProducer.h"
#include "RyQCameraData.h"
#include "RyQClientRobotCommander.h"
#include "RyQClientRobotUserPrefs.h"
#include "RyQDataSubject.h"
#include "RyQDataProducer.h"
#include "RyQEmitSignalEvent.h"
#include "RyQEnv.h"
#include "RyQEventTypes.h"
#include "RyQGlobal.h"
#include "RyQLocationUserPrefs.h"
#include "RyQLogUserPrefs.h"
#include "RyQMapData.h"
#include "RyQPolyData.h"
#include "RyQRobotData.h"
#include "RyQSubRobotListData.h"
#include "RyQTaskListData.h"
#include "RyQClientClientActionProducer.h"
#include "RyQClientCommMonitorProducer.h"
#include "RyQClientDockingStatusProducer.h"
#include "RyQClientMappingStatusProducer.h"
#include "RyQClientRobotAuxPolyProducer.h"
#include "RyQClientRobotAuxTextProducer.h"
#include "RyQClientRobotProducer.h"
#include "RyQClientRobotStatusProducer.h"
#include "RyQClientRobotTaskListProducer.h"
#include "RyQClientRouteListProducer.h"
#include "RyQClientCameraCollectionProducer.h"
#include "RyQClientSubRobotListProducer.h"
#include "RyQClientMapProducer.h"
#include <QThread>
#include "RyQRouteListData.h"
#include "RyQClientActionData.h"
#include "RyQCommMonitorData.h"
#include "RyQDockingStatusData.h"
#include "RyQMapItemUserPrefs.h"
#include "RyQMapPolyArrows.h"
#include "RyQMapPolyDots.h"
#include "RyQMapPolyLine.h"
#include "RyQMapPolyPoints.h"
#include "RyQMapPolySegments.h"
#include "RyQMapPrototypeMgr.h"
#include "RyQMapRobotPrototypeMgr.h"
#include "RyQMap.h"
#include "RyQMappingStatusData.h"
#include "RyQPacketEvent.h"
#include "RyQMapPrototypeEvent.h"
#include "RyQRobotAuxPolyData.h"
#include "RyQRobotAuxTextData.h"
#include "RyQRobotStatusData.h"
#include "RyLog.h"
#include "RyUtil.h"
#include "Umbo.h"


namespace {

// The request behind each data-type key, the first of its fall-backs; an
// empty name for keys that take two requests or none.
const std::map<std::string, std::string> &dataRequestNames()
{
  // Built once, on the first call, and read by checkDataExists(). Key and request often differ:
  // "deliveryState" asks for "simpleCallState", "dockData" for "dockInfo". A data type without an
  // entry here is logged and skipped there, so a new type needs its line in this table.
  static const std::map<std::string, std::string> names = {
      {"robotData", "update"},
      {"auxPolyData", "getDrawingList"},
      {"auxTextData", ""},
      {"ClientActionData", ""},
      {"cameraCollectionData", "getCameraList"},
      {"cameraData", ""},
      {"commMonitorData", "getHeartbeatInterval"},
      {"configData", "getConfig"},
      {"dirData", "getDirListing"},
      {"dockData", "dockInfo"},
      {"locData", "getLocPoints"},
      {"mapData", "getMapWithMaxCategory"},
      {"mappingData", "mappingStatus"},
      {"pathData", "getPath"},
      {"routeListData", "getRoutes"},
      {"scheduleData", "getSchedule"},
      {"schedTaskListData", "getSchedTaskList"},
      {"subRobotListData", "clientList"},
      {"taskListData", "getRobotTaskList"},
      {"videoData", ""},
      {"slowVideoData", ""},
      {"statusSafeDriveData", "getSafeDrive"},
      {"waitState", "waitState"},
      {"pauseState", "pauseState"},
      {"pathPlannerStatus", "pathPlannerStatus"},
      {"goalName", "goalName"},
      {"queryMotors", "queryMotors"},
      {"locState", "getLocState"},
      {"autoDockInfo", "getAutoDock"},
      {"deliveryState", "simpleCallState"},
      {"modeBusyChanged", "modeBusyChanged"},
      {"idleProcessingPending", "idleProcessingPending"},
      {"mapChangeInProgress", "mapChangesInProgress"},
      {"audioRecLev", "AudioRecLev"},
      {"audioVolume", "AudioVol"},
  };
  return names;
}

// The data name under which the drawing list is awaited.
const char *const AUX_POLY_DATA = "auxPolyData";

// Sub-types of the toolkit's packet events.
enum PacketType
{
  // The value travels inside a RyQPacketEvent from the packet callback to customEvent(), which
  // picks the handler by it. A new kind of packet needs a value here, a callback that posts it and
  // a branch there.
  LIST_DRAWINGS_PACKET = 1,
  GET_DRAWING_LIST_PACKET = 2,
  LIST_COMMANDS_PACKET = 3,
  LIST_STRING_COMMANDS_PACKET = 4
};

// The data names under which the custom command lists are awaited.
const char *const COMMAND_LIST_DATA = "Command List";
// requestList() puts these names on the waiting list and handleDataInitialized() takes them off
// again, so request and answer have to use the same constant. With different spellings the log
// would go on naming a list as missing after it came.
const char *const STRING_COMMAND_LIST_DATA = "String Command List";

// The status keys of which one must be offered for a status producer.
const char *const STATUS_PRODUCER_KEYS[] = {
    "statusSafeDriveData", "waitState", "pauseState", "pathPlannerStatus", "goalName",
    "queryMotors",         "locState",  "autoDockInfo", "deliveryState"};

// The common pattern of the producer factories: an existing producer is
// returned at once; otherwise, when the condition holds, it is made under
// the toolkit's lock with a second look at the member.
template <typename P, typename Make>
P *lazyProducer(RyQClientRobotToolkit *toolkit, P *&member, bool isAvailable, const char *who,
                Make make)
{
  // Once the producer exists this path takes no lock. The caller has worked out the availability
  // before the call in either case, as it is a plain argument.
  if (member != nullptr)
    return member;
  // Nothing is remembered about a refusal. A call made before the connection is up returns null,
  // and the same call succeeds once checkDataExists() has marked the data as offered.
  if (!isAvailable)
    return nullptr;
  toolkit->lock(who);
  // Another thread may have made the producer between the first look and the lock. Without this
  // second look two producers would be made and the first one lost.
  if (member == nullptr)
  {
    // Runs under the lock, so the connection member that the callers' lambdas read is the one
    // current at this moment.
    member = make();
    RYQ_ASSERT(member != NULL);
  }
  toolkit->unlock(who);
  return member;
}

// A drawing's shape as a map item prototype, or null for an unknown shape.
RyQMapCoordItem *makeShapeItem(const QString &shape, RyQCoordDataSubject *subject,
                               RyQMapItemUserPrefs *prefs, int layer)
{
  // The names are compared exactly, upper and lower case included. An unknown one gives null, upon
  // which registerAuxDataType() destroys the subject it had made and registers nothing.
  if (shape == "polyArrows")
    return new RyQMapPolyArrows(subject, prefs, nullptr, layer);
  if (shape == "polyDots")
    return new RyQMapPolyDots(subject, prefs, nullptr, layer);
  if (shape == "polyLine")
    return new RyQMapPolyLine(subject, prefs, nullptr, layer);
  if (shape == "polyPoints")
    return new RyQMapPolyPoints(subject, prefs, nullptr, layer);
  if (shape == "polySegments")
    return new RyQMapPolySegments(subject, prefs, nullptr, layer);
  return nullptr;
}

// The preferences of the robot connections: one set for the process.
QRecursiveMutex ourPrefsMutex;
// Touched only by processUserPrefs(), which makes it on first use while holding the mutex above.
// All toolkits then share the one object, so a changed interval reaches each connected toolkit
// through its signal.
RyQClientRobotUserPrefs *ourClientRobotUserPrefs = nullptr;

// Declared ahead because handleConnectResult() uses it long before its definition. The later
// unnamed namespace in the same source file is the same namespace, so both name one function.
void restartForInterval(RyQClientRobotToolkit *toolkit, const QString &type, int interval,
                        const char *logPrefix);

} // namespace

// Only stores who and where to connect to and makes the packet callbacks. No connection object and
// no thread exist until init(), so the getters that need a connection return null up to then. The
// password test is made once here and its result kept.
RyQClientRobotToolkit::RyQClientRobotToolkit(int robotId, const RyQUserInfo &userInfo,
                                             const RyQRobotServerInfo &serverInfo)
  : RyQRobotToolkit(robotId),
    myConnectThread(nullptr),
    myConnectionTimeout(100),
    myServerInfo(serverInfo),
    myUserInfo(userInfo),
    myHasPassword(userInfo.getPassword()[0] != '\0'),
    myClientBase(nullptr),
    myIsUsingClientBaseManager(true),
    myIsClientRunning(false),
    myNumDataRequested(0),
    myNumDataReceived(0),
    myListDrawingsCB(nullptr),
    myGetDrawingListCB(nullptr),
    myListCommandsCB(nullptr),
    myListStringCommandsCB(nullptr),
    myIsAllDataRequested(false),
    myIsConnectionLost(false),
    myIsLostOnError(false),
    myDisconnectOnErrorCB(nullptr),
    myServerShutdownCB(nullptr),
    myLogPrefix("RyQClientRobotToolkit: ")
{
  qDebug("-------------------------------------------------------------------");
  qDebug("%screating toolkit for robot id %i name %s server %s:%i", myLogPrefix.c_str(), robotId,
         RyLog::escaped(myServerInfo.getDisplayName()).c_str(),
         RyLog::escaped(myServerInfo.getHostName()).c_str(), myServerInfo.getPort());
  // Two preconditions: a real robot id, because the toolkit is found by it in the environment, and
  // a host name, because there is nothing to connect to without one.
  RYQ_ASSERT(robotId != RyQ::NULL_ROBOT_ID);
  RyQ::checkAssert(myServerInfo.getHostName()[0] != '\0', "serverInfo.serverHostName()",
                   __FILE__, __LINE__);
  // The four callbacks hold a plain pointer to this toolkit. requestData() deletes those whose
  // list the server does not offer and sets them to null; the destructor deletes what is left.
  myListDrawingsCB = new RyFunctor1C<RyQClientRobotToolkit, RyNetPacket *>(
      this, &RyQClientRobotToolkit::handleListDrawingsPacket);
  myGetDrawingListCB = new RyFunctor1C<RyQClientRobotToolkit, RyNetPacket *>(
      this, &RyQClientRobotToolkit::handleGetDrawingListPacket);
  myListCommandsCB = new RyFunctor1C<RyQClientRobotToolkit, RyNetPacket *>(
      this, &RyQClientRobotToolkit::handleListCommandsPacket);
  myListStringCommandsCB = new RyFunctor1C<RyQClientRobotToolkit, RyNetPacket *>(
      this, &RyQClientRobotToolkit::handleListStringCommandsPacket);
}

// The order matters: first the callbacks come off the connection, then the connection is told to
// stop, the login thread is waited for, the cycling is ended, and last the objects that use the
// connection go, followed by the connection itself.
RyQClientRobotToolkit::~RyQClientRobotToolkit()
{
  // A callback is taken off the connection before it is deleted, otherwise a packet arriving in
  // between would call a freed object. It may be null already, when requestData() found no use for
  // it.
  if (myListDrawingsCB != nullptr)
  {
    if (myClientBase != nullptr)
      myClientBase->remHandler("listDrawings", myListDrawingsCB);
    delete myListDrawingsCB;
    myListDrawingsCB = nullptr;
  }
  if (myGetDrawingListCB != nullptr)
  {
    if (myClientBase != nullptr)
      myClientBase->remHandler("getDrawingList", myGetDrawingListCB);
    delete myGetDrawingListCB;
    myGetDrawingListCB = nullptr;
  }
  if (myListCommandsCB != nullptr)
  {
    if (myClientBase != nullptr)
      myClientBase->remHandler("listCommands", myListCommandsCB);
    delete myListCommandsCB;
    myListCommandsCB = nullptr;
  }
  if (myListStringCommandsCB != nullptr)
  {
    if (myClientBase != nullptr)
      myClientBase->remHandler("listStringCommands", myListStringCommandsCB);
    delete myListStringCommandsCB;
    myListStringCommandsCB = nullptr;
  }
  // This callback and the next are made in handleConnectResult(), so both are null for a toolkit
  // that never got through a login.
  if (myDisconnectOnErrorCB != nullptr)
  {
    if (myClientBase != nullptr)
      myClientBase->removeErrorDisconnectCallback(myDisconnectOnErrorCB);
    delete myDisconnectOnErrorCB;
    myDisconnectOnErrorCB = nullptr;
  }
  if (myServerShutdownCB != nullptr)
  {
    if (myClientBase != nullptr)
      myClientBase->removeServerShutdownCallback(myServerShutdownCB);
    delete myServerShutdownCB;
    myServerShutdownCB = nullptr;
  }
  // Exists only when the other side was a central server that gives out connection ids; see
  // requestData().
  if (myConnectionIdCB != nullptr)
  {
    if (myClientBase != nullptr)
      myClientBase->remHandler("identGetConnectionID", myConnectionIdCB);
    delete myConnectionIdCB;
    myConnectionIdCB = nullptr;
  }
  // Does nothing if the connection was already lost or a shutdown has begun, so a toolkit that was
  // shut down properly before passes through here without a second goodbye.
  startShutdownClient();
  // The thread uses the connection: it ends before the connection goes.
  stopConnectThread();
  qDebug("%sdtor (%i) calling finishShutdownClient...", myLogPrefix.c_str(), myRobotId);
  // The result is false only when the connection's own thread did not end in time. In that case
  // neither the members nor the connection are freed, as that thread may still reach them.
  if (finishShutdownClient())
  {
    // The commander, the producers and the schedule use the connection:
    // they go first.
    if (myScheduleData != nullptr)
      myScheduleData->destroy();
    myScheduleData = nullptr;
    releaseMembers();
    qDebug("%sdtor (%i) deleting client base", myLogPrefix.c_str(), myRobotId);
    delete myClientBase;
    myClientBase = nullptr;
  }
  else
  {
    // Its own thread still runs on it: better kept than freed under it.
    qWarning("%sdtor could not shutdown client base, not deleting it", myLogPrefix.c_str());
  }
}

// One toolkit for each robot id: if the environment knows the id, that toolkit is returned and the
// user and server arguments are ignored. The cast gives null when the known toolkit is of another
// kind, so the result needs a check.
RyQClientRobotToolkit *RyQClientRobotToolkit::getIt(int robotId, const RyQUserInfo &userInfo,
                                                    const RyQRobotServerInfo &serverInfo)
{
  if (RyQRobotToolkit *existing = RyQEnv::getIt()->getToolkit(robotId))
    return qobject_cast<RyQClientRobotToolkit *>(existing);
  return new RyQClientRobotToolkit(robotId, userInfo, serverInfo);
}

// This getter and its neighbours copy the value while the lock is held and return the copy, so the
// caller's value stays as it is when another thread changes the member.
QString RyQClientRobotToolkit::getRobotName()
{
  lock("RyQClientRobotToolkit::getRobotName()");
  const QString name = RyQ::toQString(myServerInfo.getDisplayName());
  unlock("RyQClientRobotToolkit::getRobotName()");
  return name;
}

RyQUserInfo RyQClientRobotToolkit::userInfo()
{
  lock("RyQClientRobotToolkit::userInfo()");
  const RyQUserInfo info = myUserInfo;
  unlock("RyQClientRobotToolkit::userInfo()");
  return info;
}

bool RyQClientRobotToolkit::hasPassword() { return myHasPassword; }

QString RyQClientRobotToolkit::getServerHostName()
{
  lock("RyQClientRobotToolkit::getServerHostName()");
  const QString host = RyQ::toQString(myServerInfo.getHostName());
  unlock("RyQClientRobotToolkit::getServerHostName()");
  return host;
}

int RyQClientRobotToolkit::getServerPort()
{
  lock("RyQClientRobotToolkit::getServerPort()");
  const int port = myServerInfo.getPort();
  unlock("RyQClientRobotToolkit::getServerPort()");
  return port;
}

// A server counts as central when it has a list of robots to give. Before checkDataExists() has
// looked at the server's requests the list is not marked as offered, so the answer has a meaning
// only after the login.
bool RyQClientRobotToolkit::isCentralServer() { return getSubRobotListData() != nullptr; }

bool RyQClientRobotToolkit::hasData(const QString &dataKey) { return isDataAvailable(dataKey); }

// Returns null until the connection is up and the server supports messages. Nothing is stored in
// that case, so a later call tries again; that is why both requestData() and handleConnectResult()
// call it.
RyQMessageMgr *RyQClientRobotToolkit::getMessageMgr()
{
  if (myMessageMgr != nullptr)
    return myMessageMgr;
  lock("RyQClientRobotToolkit::getMessageMgr()");
  // After a shutdown has started no manager is made any more, as it would be tied to a connection
  // about to be taken down. isDataAvailable() in the last argument takes the lock a second time,
  // which a recursive lock allows.
  if (myMessageMgr == nullptr && myClientBase != nullptr && !isShutdownStarted() &&
      myClientBase->getState() == RyClientBase::STATE_CONNECTED &&
      RyQClientMessageMgr::isSupported(myClientBase))
    myMessageMgr = new RyQClientMessageMgr(myRobotId, myClientBase,
                                           RyQ::toQString(myServerInfo.getHostAndPort()),
                                           isDataAvailable("subRobotListData"));
  RyQMessageMgr *mgr = myMessageMgr;
  unlock("RyQClientRobotToolkit::getMessageMgr()");
  return mgr;
}

RyQConfigData *RyQClientRobotToolkit::getConfigData() { return makeConfigData(false); }

RyQConfigData *RyQClientRobotToolkit::getServerConfigData() { return makeConfigData(true); }

// Both public getters end here and at most one of them gets an object. With a central server that
// answers "getConfig", getServerConfigData() gives the data and getConfigData() null; with a
// single robot's server it is the other way round.
RyQConfigData *RyQClientRobotToolkit::makeConfigData(bool isServerConfig)
{
  // A central server (one that lists robots) offers its own configuration
  // as the server configuration; a robot's server offers the robot's.
  if (!isDataAvailable("configData") || (getSubRobotListData() != nullptr) != isServerConfig)
    return nullptr;
  if (myConfigData != nullptr)
    return myConfigData;
  const char *who = isServerConfig ? "RyQClientRobotToolkit::getServerConfigData()"
                                   : "RyQClientRobotToolkit::getConfigData()";
  lock(who);
  RyQClientConfigData *made = nullptr;
  // Looks at the member again under the lock, so that two threads asking at once get the same
  // object.
  if (myConfigData == nullptr && myClientBase != nullptr && !isShutdownStarted())
  {
    made = new RyQClientConfigData(myRobotId, myClientBase);
    made->setObjectName(isServerConfig ? QStringLiteral("Server Config Data")
                                       : QStringLiteral("Config Data"));
    // Stored before startInit() runs, so that a call to the getter during the initialization finds
    // this object and does not make another.
    myConfigData = made;
  }
  RyQConfigData *data = myConfigData;
  unlock(who);
  // Only the call that made the object starts it, and it does so after giving back its own hold on
  // the lock.
  if (made != nullptr)
    made->startInit();
  return data;
}

// One of the two requests is enough: a server that can only send files, or only take them, still
// gets a manager. The result is null when it offers neither or the connection does not exist yet.
RyQFileTransferMgr *RyQClientRobotToolkit::getFileTransferMgr()
{
  lock("RyQClientRobotToolkit::getFileTransferMgr()");
  if (myFileTransferMgr == nullptr && myClientBase != nullptr && !isShutdownStarted() &&
      (myClientBase->hasData(RyQClientFileTransferMgr::GET_FILE_REQUEST) ||
       myClientBase->hasData(RyQClientFileTransferMgr::PUT_FILE_REQUEST)))
    myFileTransferMgr = new RyQClientFileTransferMgr(myRobotId, myClientBase);
  RyQFileTransferMgr *mgr = myFileTransferMgr;
  unlock("RyQClientRobotToolkit::getFileTransferMgr()");
  return mgr;
}

// The listing may come by either request, in one packet or in several; one of them suffices for
// the data object to be made.
RyQDirData *RyQClientRobotToolkit::getDirData()
{
  lock("RyQClientRobotToolkit::getDirData()");
  if (myDirData == nullptr && myClientBase != nullptr && !isShutdownStarted() &&
      (myClientBase->hasData("getDirListing") ||
       myClientBase->hasData("getDirListingMultiplePackets")))
    myDirData = new RyQClientDirData(myRobotId, myClientBase);
  RyQDirData *data = myDirData;
  unlock("RyQClientRobotToolkit::getDirData()");
  return data;
}

RyQAudioData *RyQClientRobotToolkit::getAudioData()
{
  // The user's push-to-talk switch (Preferences, Comm) unless one was set
  // on this toolkit.
  RyQClientRobotUserPrefs *prefs = getClientRobotUserPrefs();
  // Read before the lock is taken, since the preferences have a mutex of their own, and copied
  // into a string that stays alive until the audio object has been made.
  const std::string prefsPort = prefs != nullptr ? prefs->getTalkSwitchPort().toStdString() : "";
  lock("RyQClientRobotToolkit::getAudioData()");
  RyQClientAudioData *made = nullptr;
  if (myAudioData == nullptr && myClientBase != nullptr && !isShutdownStarted())
  {
    RyLog::log(RyLog::Verbose, "RyQClientRobotToolkit: creating client audio data...");
    // The port set on this toolkit wins over the one in the preferences. If both are empty a null
    // pointer is passed and not an empty string.
    const std::string &port = myTalkSwitchPort.empty() ? prefsPort : myTalkSwitchPort;
    made = new RyQClientAudioData(myRobotId, myClientBase, port.empty() ? nullptr : port.c_str());
    myAudioData = made;
  }
  RyQAudioData *data = myAudioData;
  unlock("RyQClientRobotToolkit::getAudioData()");
  // Null for later calls, so the sound device is opened and the signal connected once, by the call
  // that made the object.
  if (made != nullptr)
  {
    // Opening the sound device can take a moment: not under the lock.
    if (made->isAudioSupported() && !made->initAudio())
      RyLog::log(RyLog::Normal, "Warning: unable to initialize local audio IO.");
    // Connected only when the server can send or play sound; otherwise talking and listening
    // cannot begin and the video has no reason to slow down.
    if (made->serverCanServeAudio() || made->serverCanPlayAudio())
      connect(made, &RyQDataSubject::dataChanged, this, &RyQClientRobotToolkit::handleListening);
  }
  return data;
}

// Called when the audio data changes. Video and sound share the connection, so the video goes to
// its slow interval while the user listens or talks and back to the normal one when both have
// stopped.
void RyQClientRobotToolkit::handleListening()
{
  RyQAudioData *audio = myAudioData;
  if (!RYQ_ASSERT(myAudioData != NULL))
    return;
  RyQCameraCollectionData *cameras = getCameraCollectionData();
  if (cameras == nullptr)
    return;
  const bool isSlow = audio->isListening() || audio->isTalking();
  for (const QString &camera : cameras->getCameraNames())
  {
    // Asks for each camera's producer in turn. A camera without one is passed over and does not
    // keep the others from being switched.
    if (RyQVideoProducer *video = getVideoProducer(camera))
      video->setSlowVideo(isSlow);
  }
}

// Unlike the producers, the commander is made without asking whether the server offers anything,
// even before there is a connection. It then holds a null connection until requestData() hands it
// the live one, so callers may keep the pointer from early on.
RyQRobotCommander *RyQClientRobotToolkit::getRobotCommander()
{
  if (myRobotCommander != nullptr)
    return myRobotCommander;
  lock("RyQClientRobotToolkit::getRobotCommander()");
  if (myRobotCommander == nullptr)
  {
    myRobotCommander = new RyQClientRobotCommander(
        myRobotId, RyQ::toQString(myServerInfo.getHostAndPort()), myClientBase);
    RYQ_ASSERT(myRobotCommander != NULL);
  }
  unlock("RyQClientRobotToolkit::getRobotCommander()");
  return myRobotCommander;
}

// Prepares the connection object and starts the login, which goes on in a thread; the call returns
// at once. The outcome arrives later in customEvent(). It may be called again after a failed
// attempt, since the connection object is then used once more and the ended thread is replaced.
void RyQClientRobotToolkit::init()
{
  if (isInitialized())
  {
    qWarning("RyQClientRobotToolkit::init() already initialized, exiting");
    return;
  }
  lock("RyQClientRobotToolkit::init()");
  if (myConnectThread != nullptr && myConnectThread->isRunning())
  {
    // Two threads must never log in on one connection: the running one
    // goes on and this call does nothing more.
    qDebug("%sinit() connect thread already running.", myLogPrefix.c_str());
    unlock("RyQClientRobotToolkit::init()");
    return;
  }
  // The robot library starts with the first connection (later calls do
  // nothing): its random numbers are seeded and this thread joins its
  // thread table.  Signals stay the program's own to handle.
  Umbo::init(Umbo::SigHandleNone, true, true);
  connectLogPrefs();
  // The prefix is built afresh for each call. With the name "Rover" and the id 2 it becomes
  // "Rover[2]: RyQClientRobotToolkit: "; without a display name just the last part remains.
  myLogPrefix.clear();
  const std::string displayName = myServerInfo.getDisplayName();
  if (!displayName.empty())
  {
    // A name too long for the buffer is cut off by snprintf(), which still writes the terminator.
    char buf[512];
    // The name may be the robot's own (a central server lists it): every
    // line of the robot starts with it, escaped once here.
    snprintf(buf, sizeof(buf), "%s[%i]: ", RyLog::escaped(displayName).c_str(), myRobotId);
    myLogPrefix = buf;
    // Other classes fetch this prefix by robot id, so it is handed over before the class name is
    // appended to the toolkit's own copy.
    RyQ::setLogPrefix(myRobotId, buf);
  }
  myLogPrefix += "RyQClientRobotToolkit: ";
  // Kept over repeated calls, because the commander, the producers and the registered callbacks
  // hold this pointer. A new connection object for each attempt would leave them with the old one.
  if (myClientBase == nullptr)
    myClientBase = new RyClientBase();
  RYQ_ASSERT(myClientBase != NULL);
  myClientBase->setLogIdentity(displayName.c_str(), false, myRobotId);
  unlock("RyQClientRobotToolkit::init()");
  setStatusMessage(tr("Connecting to %1...").arg(RyQ::toQString(displayName)));
  startConnect();
}

// Called by init() with the connection object in place, which it uses without a check. The
// timeouts have to be set before the thread starts to log in with them.
void RyQClientRobotToolkit::startConnect()
{
  bool isRetryConnect = false;
  if (RyQClientRobotUserPrefs *prefs = getClientRobotUserPrefs())
  {
    isRetryConnect = prefs->isRetryConnect();
    myClientBase->setConnectTimeout(prefs->getConnectTimeout());
    myClientBase->setSendBacklogTimeout(static_cast<double>(prefs->getBackupTimeout()));
  }
  lock("RyQClientRobotToolkit::startConnect()");
  // Clears what the last attempt left behind, so that the getters do not report an old address, an
  // old count of failures or an old conflict while the new attempt runs.
  myServerAddress = RyQServerAddress();
  myFailedConnectAttempts = 0;
  myConnectionInUse = 0;
  if (myConnectThread != nullptr)
  {
    // Ended already (init() returns early while it runs).
    delete myConnectThread;
    myConnectThread = nullptr;
  }
  myConnectThread = new RyQClientConnectThread("ClientConnectThread", this, myRobotId,
                                               myClientBase, isRetryConnect, myConnectionTimeout);
  RYQ_ASSERT(myConnectThread != NULL);
  // Lets the login thread hear of toolkits that shut down while it is still trying to connect.
  connect(RyQEnv::getIt(), &RyQEnv::robotToolkitShutdown, myConnectThread,
          &RyQClientConnectThread::handleRobotToolkitShutdown);
  unlock("RyQClientRobotToolkit::startConnect()");
  // Started last, after the member is set and the lock released, so the thread finds the toolkit
  // complete when it calls back into it.
  myConnectThread->start();
}

// Blocks until the login thread has ended, without a time limit. It takes no lock: a thread
// waiting for the toolkit's lock could not end if the lock were held here. Calling it again is
// harmless, as the pointer is null by then.
void RyQClientRobotToolkit::stopConnectThread()
{
  if (myConnectThread == nullptr)
    return;
  if (myConnectThread->isRunning())
  {
    myConnectThread->requestQuit();
    myConnectThread->wait();
  }
  delete myConnectThread;
  myConnectThread = nullptr;
}

// False only while the login thread runs. Deleting the toolkit then would make the destructor wait
// for the thread, so an owner that must not block can ask here first.
bool RyQClientRobotToolkit::isReadyToDelete()
{
  return myConnectThread == nullptr || myConnectThread->isFinished() ||
         !myConnectThread->isRunning();
}

// The value is handed to the login thread when that is made, so a change takes effect with the
// next startConnect() and not for an attempt under way.
void RyQClientRobotToolkit::setConnectionTimeout(int ms)
{
  lock("RyQClientRobotToolkit::setConnectionTimeout()");
  myConnectionTimeout = ms;
  unlock("RyQClientRobotToolkit::setConnectionTimeout()");
}

RyQClientRobotUserPrefs *RyQClientRobotToolkit::getClientRobotUserPrefs()
{
  return processUserPrefs();
}

// Guarded by a mutex of its own and not by the toolkit's lock, because the object belongs to all
// toolkits and two of them may ask for it at the same time.
RyQClientRobotUserPrefs *RyQClientRobotToolkit::processUserPrefs()
{
  QMutexLocker<QRecursiveMutex> locker(&ourPrefsMutex);
  if (ourClientRobotUserPrefs == nullptr)
  {
    ourClientRobotUserPrefs = new RyQClientRobotUserPrefs(true);
    RYQ_ASSERT(ourClientRobotUserPrefs != NULL);
  }
  return ourClientRobotUserPrefs;
}

RyQServerAddress RyQClientRobotToolkit::getServerAddress()
{
  lock("RyQClientRobotToolkit::getServerAddress()");
  const RyQServerAddress address = myServerAddress;
  unlock("RyQClientRobotToolkit::getServerAddress()");
  return address;
}

int RyQClientRobotToolkit::getFailedConnectAttempts()
{
  lock("RyQClientRobotToolkit::getFailedConnectAttempts()");
  const int attempts = myFailedConnectAttempts;
  unlock("RyQClientRobotToolkit::getFailedConnectAttempts()");
  return attempts;
}

// Leaves an address for whoever calls takeFoundAddress(). There is room for one: a second address
// replaces the first if that was not fetched.
void RyQClientRobotToolkit::setFoundAddress(const RyQServerAddress &address)
{
  lock("RyQClientRobotToolkit::setFoundAddress()");
  myFoundAddress = address;
  unlock("RyQClientRobotToolkit::setFoundAddress()");
}

RyQServerAddress RyQClientRobotToolkit::takeFoundAddress()
{
  lock("RyQClientRobotToolkit::takeFoundAddress()");
  // Reading and clearing happen under one hold of the lock, so an address is given out once; the
  // next caller gets an empty one until another is set.
  const RyQServerAddress address = myFoundAddress;
  myFoundAddress = RyQServerAddress();
  unlock("RyQClientRobotToolkit::takeFoundAddress()");
  return address;
}

// Records the address the login succeeded with. startConnect() empties it again, so
// getServerAddress() gives an empty address while a new attempt is running.
void RyQClientRobotToolkit::noteConnected(const RyQServerAddress &address)
{
  lock("RyQClientRobotToolkit::noteConnected()");
  myServerAddress = address;
  unlock("RyQClientRobotToolkit::noteConnected()");
}

void RyQClientRobotToolkit::setLookupGroup(const std::string &group)
{
  lock("RyQClientRobotToolkit::setLookupGroup()");
  myLookupGroup = group;
  unlock("RyQClientRobotToolkit::setLookupGroup()");
}

std::string RyQClientRobotToolkit::lookupGroup()
{
  lock("RyQClientRobotToolkit::lookupGroup()");
  const std::string group = myLookupGroup;
  unlock("RyQClientRobotToolkit::lookupGroup()");
  return group;
}

// The answer here is always 0, which stands for no other robot. customEvent() looks up a toolkit
// only for an id other than 0.
int RyQClientRobotToolkit::findConnectionInUse(const RyQServerAddress &) { return 0; }

int RyQClientRobotToolkit::getConnectionInUse()
{
  lock("RyQClientRobotToolkit::getConnectionInUse()");
  const int robotId = myConnectionInUse;
  unlock("RyQClientRobotToolkit::getConnectionInUse()");
  return robotId;
}

// Keeps the id of the robot whose connection stood in the way of this one. The next startConnect()
// sets it back to 0.
void RyQClientRobotToolkit::noteConnectionInUse(int robotId)
{
  lock("RyQClientRobotToolkit::noteConnectionInUse()");
  myConnectionInUse = robotId;
  unlock("RyQClientRobotToolkit::noteConnectionInUse()");
}

void RyQClientRobotToolkit::noteConnectAttemptFailed()
{
  lock("RyQClientRobotToolkit::noteConnectAttemptFailed()");
  // Raised before the signal is posted, so a receiver that asks getFailedConnectAttempts() sees a
  // count that includes the failure it is being told about.
  ++myFailedConnectAttempts;
  postSignal(CONNECT_ATTEMPT_FAILED_SIGNAL_ID);
  unlock("RyQClientRobotToolkit::noteConnectAttemptFailed()");
}

// Runs on the toolkit's thread, where Qt delivers posted events. It brings together what other
// threads have to report: failed attempts, address checks, the login result, drawing styles and
// packets. What it does not recognise goes on to the base class.
void RyQClientRobotToolkit::customEvent(QEvent *event)
{
  if (!RYQ_ASSERT(event != NULL))
    return;
  RyQEmitSignalEvent *signal = RyQEmitSignalEvent::fromEvent(event);
  if (signal != nullptr && signal->getSignalId() == CONNECT_ATTEMPT_FAILED_SIGNAL_ID)
  {
    // The signal may have been waiting in the queue when a shutdown began. It is dropped then, as
    // nobody should react to a retry of a connection that is being ended.
    if (!myIsShutdownStarted)
      emit connectAttemptFailed(myRobotId);
    return;
  }
  if (signal != nullptr && signal->getSignalId() == ADDRESS_CHECK_SIGNAL_ID)
  {
    // The ticket ties the answer to its question and is passed back unchanged. A missing parameter
    // reads as 0.
    const unsigned int ticket =
        signal->getSignalParam() != nullptr ? signal->getSignalParam()->toUInt() : 0;
    const qulonglong packed =
        signal->getSignalParam2() != nullptr ? signal->getSignalParam2()->toULongLong() : 0;
    // Address and port come packed in one number: the port in the low 16 bits, the address above
    // them. 0x123456781F90 gives the address 0x12345678 and the port 0x1F90, which is 8080.
    const RyQServerAddress address(static_cast<quint32>(packed >> 16),
                                   static_cast<int>(packed & 0xffff));
    // A thread of an earlier init() has ended: nobody waits for the answer.
    const int inUse = myIsShutdownStarted ? 0 : findConnectionInUse(address);
    // The other robot may have left the environment since its id was found. Without a toolkit
    // there is no conflict to report, and the answer becomes 0 with an empty name.
    RyQRobotToolkit *other = inUse != 0 ? RyQEnv::getIt()->getToolkit(inUse) : nullptr;
    // The answer is sent during a shutdown too, with 0 for the robot, so a thread that is still
    // waiting for it can go on and end.
    if (myConnectThread != nullptr)
      myConnectThread->answerAddressCheck(ticket, other != nullptr ? inUse : 0,
                                          other != nullptr ? other->getRobotName() : QString());
    return;
  }
  if (event->type() == RyQEventTypes::toType(RyQEventTypes::CONNECT_RESULT))
  {
    // The login may have succeeded just as the user ended the connection. Going on would request
    // data and set the toolkit connected again in the middle of the shutdown.
    if (myIsShutdownStarted)
    {
      qDebug("%scustomEvent() robot %i shutdown has already started", myLogPrefix.c_str(),
             myRobotId);
      return;
    }
    handleConnectResult();
    return;
  }
  // Posted by addDrawing() for each named drawing; the style is registered here, on the thread of
  // the toolkit.
  if (event->type() == RyQMapPrototypeEvent::eventType())
  {
    auto *prototype = static_cast<RyQMapPrototypeEvent *>(event);
    registerAuxDataType(prototype->getName(), prototype->getType(), prototype->getPrimaryColor(),
                        prototype->getSecondaryColor(), prototype->getSize(),
                        prototype->getLayer(), prototype->getVisibility());
    return;
  }
  if (event->type() == RyQPacketEvent::eventType())
  {
    auto *packetEvent = static_cast<RyQPacketEvent *>(event);
    // These values were set by the four packet callbacks below. The event owns the way to the
    // packet, so the handlers must finish with it before this method returns.
    if (packetEvent->getPacketType() == LIST_DRAWINGS_PACKET)
      handleAuxDataList(packetEvent->getPacket());
    else if (packetEvent->getPacketType() == GET_DRAWING_LIST_PACKET)
      handleAuxDataItem(packetEvent->getPacket());
    else if (packetEvent->getPacketType() == LIST_COMMANDS_PACKET)
      handleListCommands(packetEvent->getPacket());
    else if (packetEvent->getPacketType() == LIST_STRING_COMMANDS_PACKET)
      handleListStringCommands(packetEvent->getPacket());
    return;
  }
  // Signal events with other ids and foreign event types are not lost; the base class gets its
  // chance at them.
  RyQRobotToolkit::customEvent(event);
}

// Carries on where the login thread stopped. The steps build on each other: callbacks first, then
// the availability of the data, then the requests, and only after these the cycling of the
// connection, so that the handlers are in place before packets are processed.
void RyQClientRobotToolkit::handleConnectResult()
{
  lock("RyQClientRobotToolkit::customEvent()");
  if (myClientBase == nullptr)
  {
    qDebug("%scustomEvent() client base is null, aborting connection", myLogPrefix.c_str());
    unlock("RyQClientRobotToolkit::customEvent()");
    return;
  }
  RyQClientRobotUserPrefs *prefs = getClientRobotUserPrefs();
  if (prefs != nullptr && prefs->isTcpOnly())
    myClientBase->setTcpOnly();
  // The callback is added once. After a reconnect the same connection object is in use and still
  // has it; adding it again would report one loss twice.
  if (myDisconnectOnErrorCB == nullptr)
  {
    myDisconnectOnErrorCB = new RyFunctorC<RyQClientRobotToolkit>(
        this, &RyQClientRobotToolkit::handleServerDisconnectOnError);
    myClientBase->addDisconnectOnErrorCB(myDisconnectOnErrorCB, 2);
  }
  if (myServerShutdownCB == nullptr)
  {
    myServerShutdownCB = new RyFunctorC<RyQClientRobotToolkit>(
        this, &RyQClientRobotToolkit::handleServerShutdown);
    myClientBase->addServerShutdownCB(myServerShutdownCB, 2);
  }
  unlock("RyQClientRobotToolkit::customEvent()");
  setStatusMessage(tr("Connected to %1, waiting for data...").arg(getRobotName()));
  setConnected(true);
  // Has to come before requestData(): the producer getters return null for data not marked as
  // offered, so without this step nearly nothing would be requested.
  checkDataExists();
  requestData();
  // requestData() makes it; a subclass's own list of requests may not, and
  // the server's messages must still reach the user.
  getMessageMgr();
  // Three ways to finish the startup. Nothing was requested: it is complete now. Everything
  // requested had arrived already, say 3 of 3: complete now as well. Otherwise
  // handleDataInitialized() completes it when the last answer comes.
  if (myNumDataRequested == 0)
  {
    qDebug("%scustomEvent() there is no data to download", myLogPrefix.c_str());
    setInit(true);
  }
  else if (myNumDataReceived >= myNumDataRequested)
  {
    // Everything awaited was there already when it was registered, before
    // the last registration could complete the count.
    setInit(true);
  }
  setLocationInfo(false);
  // A central server gets a thread of its own, while robot connections share the manager. The flag
  // also decides how finishShutdownClient() later stops the cycling, so it must be settled before
  // the cycling starts.
  if (isDataAvailable("subRobotListData"))
  {
    qDebug("RyQClientRobotToolkit::customEvent() connected to central server, running own client "
           "thread");
    myIsUsingClientBaseManager = false;
  }
  if (myIsUsingClientBaseManager)
  {
    // The flag follows the manager's answer. If the connection was not taken on, it counts as not
    // running, and finishShutdownClient() then says goodbye directly.
    myIsClientRunning = RyQClientBaseManager::getIt()->add(myRobotId, myClientBase);
  }
  else
  {
    qDebug("%scustomEvent() calling client base runAsync...", myLogPrefix.c_str());
    myClientBase->runAsync();
    myIsClientRunning = true;
  }
  // A toolkit that connects several times would otherwise be told several times to shut down when
  // the program quits.
  if (QCoreApplication *app = QCoreApplication::instance())
    connect(app, &QCoreApplication::aboutToQuit, this, &RyQClientRobotToolkit::handleAboutToQuit,
            Qt::UniqueConnection);
  if (prefs != nullptr)
  {
    // Once per toolkit, however often it connects.
    disconnect(prefs, &RyQClientRobotUserPrefs::requestIntervalChanged, this, nullptr);
    // A lambda cannot be connected with Qt::UniqueConnection, which is why the old connection is
    // removed first. Passing the toolkit as context ends the connection together with the toolkit,
    // so the captured pointer does not outlive it.
    connect(prefs, &RyQClientRobotUserPrefs::requestIntervalChanged, this,
            [this](const QString &type, int interval) {
              restartForInterval(this, type, interval, myLogPrefix.c_str());
            });
  }
  qDebug("%scustomEvent() (%i) connection complete", myLogPrefix.c_str(), myRobotId);
}

// A key that was never looked up counts as not available, the same as one the server refused.
// Looking it up with find() keeps such keys from being added to the map.
bool RyQClientRobotToolkit::isDataAvailable(const QString &dataKey)
{
  if (dataKey.isEmpty())
    return false;
  std::string key;
  RyQ::toStdString(&key, dataKey);
  lock("RyQClientRobotToolkit::isDataAvailable()");
  auto it = myDataAvailableMap.find(key);
  const bool isAvailable = it != myDataAvailableMap.end() && it->second;
  unlock("RyQClientRobotToolkit::isDataAvailable()");
  return isAvailable;
}

void RyQClientRobotToolkit::checkDataExists()
{
  // The types come from the registry of data types, custom ones included; those without a line in
  // the name table are left out of the map and so stay unavailable.
  const QStringList keys = RyQClientDataTypes::getIt()->getDataTypes();
  const std::map<std::string, std::string> &names = dataRequestNames();
  lock("RyQClientRobotToolkit::checkDataExists()");
  if (myClientBase == nullptr)
  {
    unlock("RyQClientRobotToolkit::checkDataExists()");
    return;
  }
  // Types with one request are answered by asking for it. Of those with an empty name two have
  // rules of their own below; the others, such as "videoData", get no entry.
  for (const QString &dataKey : keys)
  {
    std::string key;
    RyQ::toStdString(&key, dataKey);
    auto it = names.find(key);
    if (it == names.end())
    {
      qDebug("%scheckDataExists() did not find packet name for %s", myLogPrefix.c_str(),
             key.c_str());
      continue;
    }
    if (!it->second.empty())
    {
      myDataAvailableMap[key] = myClientBase->hasData(it->second.c_str());
    }
    else if (key == "auxTextData")
    {
      // Text needs both requests, one for the descriptions and one for the strings themselves.
      // With one alone the producer could not do its work.
      const bool isAvailable =
          myClientBase->hasData("getStringsInfo") && myClientBase->hasData("getStrings");
      myDataAvailableMap[key] = isAvailable;
      qDebug("%scheckDataExists() AUX_TEXT_DATA = %i", myLogPrefix.c_str(), isAvailable ? 1 : 0);
    }
    else if (key == "ClientActionData")
    {
      const bool isAvailable =
          myClientBase->hasData("beep") && myClientBase->hasData("requestClientScreenshot");
      myDataAvailableMap[key] = isAvailable;
      qDebug("%scheckDataExists() CLIENT_ACTION_DATA = %i", myLogPrefix.c_str(),
             isAvailable ? 1 : 0);
    }
  }
  // Older or simpler ways to fetch a map, tried in this order while none has been found. For a
  // server that knows just "getMap" the entry is set to false, false and then true; if the
  // preferred request was offered, the loop ends at its first test.
  for (const char *fallback : {"getMapMultiScans", "getMapBinary", "getMap"})
  {
    if (hasMapData())
      break;
    myDataAvailableMap["mapData"] = myClientBase->hasData(fallback);
  }
  // Further fallbacks, asked only when the preferred request is missing, so that a value of true
  // found above is not overwritten with false.
  if (!isDataAvailable("taskListData"))
    myDataAvailableMap["taskListData"] = myClientBase->hasData("getTaskList");
  if (!isDataAvailable(AUX_POLY_DATA))
    myDataAvailableMap[AUX_POLY_DATA] = myClientBase->hasData("listDrawings");
  unlock("RyQClientRobotToolkit::checkDataExists()");
}

// Takes a null subject, which is what the getters return for data the server does not offer, and
// ignores it. With isWait false, or without an object name, the subject is not counted and the
// startup does not wait for it.
void RyQClientRobotToolkit::requestDataObject(QObject *dataSubject, bool isWait)
{
  if (dataSubject == nullptr)
    return;
  std::string name;
  RyQ::toStdString(&name, dataSubject->objectName());
  qDebug("%srequestDataObject for %s", myLogPrefix.c_str(), name.c_str());
  lock("RyQClientRobotToolkit::requestDataObject()");
  if (isWait && !name.empty())
  {
    // Name and count go in before the subject is connected. connectInitialized() may report that
    // the data is there already, and handleDataInitialized() then counts it at once; counted first
    // and requested later, the numbers would not match.
    myDataToReceive.push_back(name);
    ++myNumDataRequested;
    RyQDataSubject *subject = qobject_cast<RyQDataSubject *>(dataSubject);
    if (subject != nullptr &&
        subject->connectInitialized(this, SLOT(handleDataInitialized()), nullptr))
      handleDataInitialized(dataSubject->objectName());
  }
  unlock("RyQClientRobotToolkit::requestDataObject()");
}

// Returns true if the server offers the list, in which case the callback now belongs to a live
// handler. On false nothing was registered, and requestData() deletes the callback.
bool RyQClientRobotToolkit::requestList(const char *packetName, const char *dataName,
                                        RyFunctor1<RyNetPacket *> *handlerCB)
{
  if (!RYQ_ASSERT(myClientBase && handlerCB && packetName && dataName))
    return false;
  if (!myClientBase->hasData(packetName))
    return false;
  // The handler goes in before the request goes out, so the answer cannot come before there is
  // someone to take it.
  myClientBase->addHandler(packetName, handlerCB);
  myClientBase->requestOnce(packetName);
  lock("RyQClientRobotToolkit::requestList()");
  // Counting after the request is early enough: the callback merely posts an event, and the
  // toolkit's thread, busy here, handles it later.
  ++myNumDataRequested;
  myDataToReceive.push_back(dataName);
  qDebug("%srequestList for %s", myLogPrefix.c_str(), dataName);
  unlock("RyQClientRobotToolkit::requestList()");
  return true;
}

// Registers everything the startup waits for, on the toolkit's thread and under one hold of the
// lock. The getters called below take the lock again themselves.
void RyQClientRobotToolkit::requestData()
{
  lock("RyQClientRobotToolkit::requestData()");
  // Asked for first, because isCentralServer() just below and the choice of the configuration data
  // depend on this list.
  requestDataObject(getSubRobotListData(), true);
  if (myClientBase != nullptr && isCentralServer() &&
      myClientBase->hasData("identGetConnectionID"))
  {
    // Made once and used again after a reconnect. It stays registered for as long as the
    // connection object lives, until the destructor removes it.
    if (myConnectionIdCB == nullptr)
      myConnectionIdCB = new RyFunctor1C<RyQClientRobotToolkit, RyNetPacket *>(
          this, &RyQClientRobotToolkit::handleConnectionId);
    myClientBase->addHandler("identGetConnectionID", myConnectionIdCB);
    myClientBase->requestOnce("identGetConnectionID");
  }
  else if (myClientBase != nullptr && isSubRobot() &&
           myClientBase->hasData("identSetConnectionID"))
  {
    // The robot's server ties this connection to the central server's
    // connection of the same client by the id the central server gave (its
    // latest, should the central server have been reconnected).
    const unsigned int centralId = centralServerConnectionId();
    // An id of 0 means that none is known. A central server that has no id at the moment therefore
    // does not wipe out one received earlier.
    if (centralId != 0)
      myConnectionId = centralId;
    if (myConnectionId != 0)
    {
      // The request carries the bare id as a single 32-bit number.
      RyNetPacket idPacket;
      idPacket.writeUInt32(myConnectionId);
      myClientBase->requestOnce("identSetConnectionID", &idPacket);
    }
    else
    {
      qDebug("%srequestData() set connection id is available, but id not set",
             myLogPrefix.c_str());
    }
  }
  // A commander asked for before the connection was up holds no connection
  // or knew none of the server's requests: it is given the live one, so the
  // windows that already hold it can command the robot.
  const bool hadCommander = myRobotCommander != nullptr;
  // Makes the commander if nobody asked for one before. One made just now already holds the
  // current connection, so only an older one is updated below.
  getRobotCommander();
  if (hadCommander)
  {
    auto *commander = qobject_cast<RyQClientRobotCommander *>(myRobotCommander);
    if (commander != nullptr)
      commander->setClient(myClientBase);
  }
  if (hasMapData())
  {
    // The slot is passed along for the case that the map is not there yet. Then null comes back,
    // and the map is counted in the second branch while its producer is at work.
    RyQMapData *mapData =
        getMapData(this, SLOT(handleMapDataLoaded(QString,bool)));
    if (mapData != nullptr)
    {
      requestDataObject(mapData, true);
    }
    else if (!myMapProducerPtr.isNull())
    {
      // Counted when the producer announces the map (handleMapDataLoaded).
      myDataToReceive.push_back("Map Data");
      ++myNumDataRequested;
    }
  }
  requestDataObject(getRouteListData(), true);
  // The newer request is preferred and the other serves as fallback; just one of them is sent, so
  // one callback is of no use and is deleted. Both wait under the same name, which makes a single
  // entry in the count whichever is used.
  if (requestList("getDrawingList", AUX_POLY_DATA, myGetDrawingListCB))
  {
    delete myListDrawingsCB;
    myListDrawingsCB = nullptr;
  }
  else
  {
    delete myGetDrawingListCB;
    myGetDrawingListCB = nullptr;
    if (!requestList("listDrawings", AUX_POLY_DATA, myListDrawingsCB))
    {
      delete myListDrawingsCB;
      myListDrawingsCB = nullptr;
    }
  }
  // Without the list the server has no custom commands to offer, and the startup does not wait for
  // any.
  if (!requestList("listCommands", COMMAND_LIST_DATA, myListCommandsCB))
  {
    delete myListCommandsCB;
    myListCommandsCB = nullptr;
  }
  if (!requestList("listStringCommands", STRING_COMMAND_LIST_DATA, myListStringCommandsCB))
  {
    delete myListStringCommandsCB;
    myListStringCommandsCB = nullptr;
  }
  requestDataObject(getRobotData(), true);
  requestDataObject(getAuxTextData(), true);
  requestDataObject(getCameraCollectionData(), true);
  // The configuration the server has: a robot's, or a central server's
  // own; the other one is null.
  requestDataObject(getConfigData(), true);
  requestDataObject(getServerConfigData(), true);
  requestDataObject(getCommMonitorData(), true);
  requestDataObject(getDockingStatusData(), true);
  requestDataObject(getLocalizationData(), true);
  requestDataObject(getMappingStatusData(), true);
  requestDataObject(getPathData(), true);
  requestDataObject(getRobotStatusData(), true);
  requestDataObject(getTaskListData(), true);
  // Client actions arrive when the server wants something of the user, perhaps never, so the
  // startup must not wait for them.
  requestDataObject(getClientActionData(), false);
  requestDataObject(getScheduleData(), true);
  requestDataObject(getSchedTaskListData(), true);
  requestDataObject(getDirData(), true);
  getMessageMgr();
  // Set after the last registration. Before that the received count can equal the requested one
  // for a moment, for instance 1 of 1 after the first subject, without the startup being complete.
  myIsAllDataRequested = true;
  unlock("RyQClientRobotToolkit::requestData()");
}

// The slot for subjects that report their first data. The name comes from the sender, so it works
// only when called through a signal; other code calls the overload with a name, which counts
// without pausing anything.
void RyQClientRobotToolkit::handleDataInitialized()
{
  QObject *source = sender();
  const QString name = source != nullptr ? source->objectName() : QString("unknown");
  auto *subject = qobject_cast<RyQDataSubject *>(source);
  // While the program starts up, a subject that has its first data and does not pause by itself is
  // stopped from producing more, which leaves the connection to the data still awaited.
  // setStartupComplete() starts it again.
  if (subject != nullptr && !myIsStartupComplete && !subject->isPauseProducerWithoutListeners())
  {
    if (RyQDataProducer *producer = subject->getProducer())
    {
      std::string text;
      RyQ::toStdString(&text, name);
      qDebug("%shandleDataInitialized() pausing production of %s", myLogPrefix.c_str(),
             text.c_str());
      producer->pause();
      // Held by a guarded pointer, because the subject can be destroyed before the startup is
      // over.
      myPausedSubjects.append(subject);
    }
  }
  handleDataInitialized(name);
}

// Resumes the producers paused by handleDataInitialized(). The caller decides when the startup is
// over; until then they stay paused, even if all data has arrived.
void RyQClientRobotToolkit::setStartupComplete()
{
  qDebug("%ssetStartupComplete() called..", myLogPrefix.c_str());
  // Set before the loop, so a subject that reports its first data from now on is no longer paused.
  myIsStartupComplete = true;
  for (const QPointer<RyQDataSubject> &subject : myPausedSubjects)
  {
    // A subject gone meanwhile has nothing to resume.
    if (subject.isNull())
      continue;
    if (RyQDataProducer *producer = subject->getProducer())
    {
      std::string text;
      RyQ::toStdString(&text, subject->objectName());
      qDebug("%shandleDataInitialized() resuming production of %s", myLogPrefix.c_str(),
             text.c_str());
      producer->resume();
    }
  }
  // Emptied so that a second call does not resume producers somebody has paused for another reason
  // since.
  myPausedSubjects.clear();
}

// Counts one awaited item as received and ends the startup with the last one. The names of lists
// and drawings come here as well as those of subjects.
void RyQClientRobotToolkit::handleDataInitialized(const QString &dataName)
{
  // Once initialized the counts have no more use; subjects that report later are ignored.
  if (isInitialized())
    return;
  if (!RYQ_ASSERT(!RyQ::isStringEmpty(dataName)))
    return;
  std::string name;
  RyQ::toStdString(&name, dataName);
  lock("RyQClientRobotToolkit::handleDataInitialized()");
  qDebug("%shandleDataInitialized for %s", myLogPrefix.c_str(), name.c_str());
  ++myNumDataReceived;
  // The name leaves the waiting list, which serves the log alone. Whether the startup is complete
  // is decided by the two counts.
  myDataToReceive.remove(name);
  if (myNumDataReceived < myNumDataRequested)
  {
    // Names the stragglers when few are left. With 20 requested, the missing ones are logged after
    // the 17th, 18th and 19th have arrived; before that the list would be repeated at length for
    // each item.
    if (myNumDataReceived >= myNumDataRequested - 3)
    {
      for (const std::string &missing : myDataToReceive)
        qDebug("%sRyClientRobotToolkit: %s not yet received", RyQ::logPrefix(myRobotId),
               missing.c_str());
    }
  }
  else if (myIsAllDataRequested)
  {
    setInit(true);
  }
  unlock("RyQClientRobotToolkit::handleDataInitialized()");
}

// Called when the map producer announces a map. Its arguments are not used; the map data is
// fetched again, and if there is still none, the next announcement is waited for. requestData()
// has counted the map already, so the requested count is not raised here.
void RyQClientRobotToolkit::handleMapDataLoaded(const QString &, bool)
{
  RyQMapData *mapData = getMapData();
  if (mapData == nullptr)
    return;
  if (mapData->connectInitialized(this, SLOT(handleDataInitialized()), nullptr))
    handleDataInitialized(mapData->objectName());
}

// Called by the connection while it is cycled, which may be on another thread. Like the three
// callbacks below it does no more than post an event, so the packet is handled on the toolkit's
// thread. Qt owns the event once it is posted and deletes it after delivery.
void RyQClientRobotToolkit::handleListDrawingsPacket(RyNetPacket *packet)
{
  QCoreApplication::postEvent(this, new RyQPacketEvent(LIST_DRAWINGS_PACKET, packet));
}

void RyQClientRobotToolkit::handleGetDrawingListPacket(RyNetPacket *packet)
{
  QCoreApplication::postEvent(this, new RyQPacketEvent(GET_DRAWING_LIST_PACKET, packet));
}

void RyQClientRobotToolkit::handleListCommandsPacket(RyNetPacket *packet)
{
  QCoreApplication::postEvent(this, new RyQPacketEvent(LIST_COMMANDS_PACKET, packet));
}

void RyQClientRobotToolkit::handleListStringCommandsPacket(RyNetPacket *packet)
{
  QCoreApplication::postEvent(this, new RyQPacketEvent(LIST_STRING_COMMANDS_PACKET, packet));
}

// The list counts as received even if handleCommandList() refuses it. Otherwise one malformed list
// would keep the startup waiting for good.
void RyQClientRobotToolkit::handleListCommands(RyNetPacket *packet)
{
  handleCommandList(packet, false);
  handleDataInitialized(QString::fromLatin1(COMMAND_LIST_DATA));
}

void RyQClientRobotToolkit::handleListStringCommands(RyNetPacket *packet)
{
  handleCommandList(packet, true);
  handleDataInitialized(QString::fromLatin1(STRING_COMMAND_LIST_DATA));
}

// Reads a 16-bit count followed by a name and a description for each command. Both kinds of list
// have this layout; the flag tells the commander which kind it is given.
void RyQClientRobotToolkit::handleCommandList(RyNetPacket *packet, bool isStringCommand)
{
  if (!RYQ_ASSERT(packet != NULL))
    return;
  // Looked up by robot id and not taken from the member. requestData() has made the commander
  // before the lists are requested, so it exists when the answer arrives.
  RyQClientRobotCommander *commander =
      qobject_cast<RyQClientRobotCommander *>(RyQRobotCommander::getIt(myRobotId));
  if (!RYQ_ASSERT(commander != NULL))
    return;
  const int count = packet->readUInt16();
  // Each record takes at least its two terminators.
  const int remaining = packet->getDataLength() - packet->getDataReadLength();
  // An announced count is checked against the bytes that are left before the loop trusts it. Ten
  // commands need at least 20 bytes, so with 15 left the whole list is refused.
  if (!packet->isValid() || count * 2 > remaining)
  {
    qWarning("%shandleCommandList() a list of %d commands in %d bytes refused",
             myLogPrefix.c_str(), count, remaining);
    return;
  }
  qDebug("%shandleCommandList received list of %d commands\n", myLogPrefix.c_str(), count);
  char name[512];
  char description[512];
  int added = 0;
  for (int i = 0; i < count; ++i)
  {
    packet->bufToStr(name, sizeof(name));
    packet->bufToStr(description, sizeof(description));
    // A record that runs past the end of the packet stops the loop. The commands read before it
    // stay, the broken one is not added.
    if (!packet->isValid())
      break;
    // Counted only when the commander took it, so a list that brings nothing new does not make the
    // windows rebuild their commands.
    if (commander->addCustomCommand(QString::fromUtf8(name), QString::fromUtf8(description),
                                    isStringCommand))
      ++added;
  }
  // The windows and actions that offer the commands look again.
  if (added > 0)
    emit commander->customCommandsChanged();
}

// Handles the answer to "listDrawings", which holds all the drawings in one packet: a 32-bit count
// and then the records. Handled once, it completes the awaited drawing list.
void RyQClientRobotToolkit::handleAuxDataList(RyNetPacket *packet)
{
  if (!RYQ_ASSERT(packet != NULL))
    return;
  const int count = packet->readInt32();
  // Each record takes at least its two terminators and five numbers.
  const int remaining =
      static_cast<int>(packet->getDataLength()) - static_cast<int>(packet->getDataReadLength());
  // With 4 bytes for a number a record takes at least 2 + 5 * 4 = 22 bytes. A count of 3 needs 66
  // bytes; a count of 1000 in 500 bytes is refused. A negative count is refused first, as the
  // product would pass the test.
  if (count < 0 || static_cast<long>(count) * 22 > remaining)
  {
    RyLog::log(RyLog::Normal,
               "%shandleAuxDataList refused a list of %d drawings in %d bytes",
               myLogPrefix.c_str(), count, remaining);
    // A refused list is counted as received too, so the startup goes on without drawings.
    handleDataInitialized(QString(AUX_POLY_DATA));
    return;
  }
  qDebug("%shandleAuxDataList received list of %d data items", myLogPrefix.c_str(), count);
  for (int i = 0; i < count; ++i)
  {
    char name[512] = "";
    char shape[512] = "";
    packet->bufToStr(name, sizeof(name));
    qDebug("%sAdding data item: %s", myLogPrefix.c_str(), RyLog::escaped(name).c_str());
    packet->bufToStr(shape, sizeof(shape));
    // The five numbers have to be read in this order, which is their order in the packet. Swapping
    // two of these lines would not fail but give drawings with wrong sizes and colours.
    const int primary = packet->readInt32();
    const int size = packet->readInt32();
    const int layer = packet->readInt32();
    const int interval = packet->readInt32();
    const int secondary = packet->readInt32();
    if (!packet->isValid())
      break;
    // This form of the list says nothing about visibility, so its drawings are registered as shown
    // by default.
    addDrawing(name, shape, primary, size, layer, interval, secondary,
               RyQMapPrototypeMgr::DefaultOn);
  }
  handleDataInitialized(QString(AUX_POLY_DATA));
}

// Handles the answers to "getDrawingList", which bring one drawing in each packet. A record has
// the fields of handleAuxDataList() and a visibility text at its end.
void RyQClientRobotToolkit::handleAuxDataItem(RyNetPacket *packet)
{
  if (!RYQ_ASSERT(packet != NULL))
    return;
  // An empty packet marks the end of the drawings, and only this one completes the awaited list.
  // Counting each drawing would raise the received count above what was requested and end the
  // startup too soon.
  if (packet->getDataLength() == 0)
  {
    handleDataInitialized(QString(AUX_POLY_DATA));
    return;
  }
  char name[512] = "";
  char shape[512] = "";
  char visibility[512] = "";
  packet->bufToStr(name, sizeof(name));
  // A broken packet is dropped without being counted; the end of the list is still to come in a
  // packet of its own.
  if (!packet->isValid())
    return;
  packet->bufToStr(shape, sizeof(shape));
  if (!packet->isValid())
    return;
  const int primary = packet->readInt32();
  const int size = packet->readInt32();
  const int layer = packet->readInt32();
  const int interval = packet->readInt32();
  const int secondary = packet->readInt32();
  packet->bufToStr(visibility, sizeof(visibility));
  if (!packet->isValid())
    return;
  addDrawing(name, shape, primary, size, layer, interval, secondary,
             RyQMapPrototypeMgr::toVisibility(RyQ::toQString(visibility)));
}

unsigned int RyQClientRobotToolkit::connectionId()
{
  lock("RyQClientRobotToolkit::connectionId()");
  const unsigned int id = myConnectionId;
  unlock("RyQClientRobotToolkit::connectionId()");
  return id;
}

// Finds the id the central server gave to this client, through the toolkit of the parent robot.
// The result is 0 when there is no parent, when its toolkit is gone or of another kind, or when it
// has received no id yet.
unsigned int RyQClientRobotToolkit::centralServerConnectionId()
{
  const int parentId = getParentRobotId();
  if (parentId == 0)
    return 0;
  auto *central = qobject_cast<RyQClientRobotToolkit *>(RyQEnv::getIt()->getToolkit(parentId));
  // The comparison with this toolkit covers a parent id that leads back to the robot itself, which
  // must not be taken for its own central server.
  return central != nullptr && central != this ? central->connectionId() : 0;
}

// Works directly in the packet callback without posting an event, since it stores just one number.
// The lock is needed because the toolkits of the central server's robots read the number through
// connectionId().
void RyQClientRobotToolkit::handleConnectionId(RyNetPacket *packet)
{
  if (!RYQ_ASSERT(packet != NULL))
    return;
  const unsigned int id = packet->readUInt32();
  lock("RyQClientRobotToolkit::handleConnectionId()");
  myConnectionId = id;
  unlock("RyQClientRobotToolkit::handleConnectionId()");
  qDebug("%shandleConnectionId received connection id %u", myLogPrefix.c_str(), id);
}

// Common end of both ways a drawing is announced. The colours are plain RGB numbers whose top byte
// fromRgb() ignores: 0x00FF0000 gives an opaque red.
void RyQClientRobotToolkit::addDrawing(const char *name, const char *shape, int primaryColor,
                                       int size, int layer, int interval, int secondaryColor,
                                       int visibility)
{
  // The name is the key for the producer, the interval and the style, so a drawing without one
  // cannot be used.
  if (name[0] == '\0')
    return;
  lock("RyQClientRobotToolkit::handleAuxDataList()");
  // Has to precede getAuxData() below: getAuxDataProducer() searches this list and makes no
  // producer for a name it does not find. The interval kept here is the server's suggestion.
  myDrawingList.emplace_back(name, interval);
  unlock("RyQClientRobotToolkit::handleAuxDataList()");
  // Registered when the event arrives, after the points' subject exists.
  QCoreApplication::postEvent(
      this, new RyQMapPrototypeEvent(RyQ::toQString(name), RyQ::toQString(shape),
                                     QColor::fromRgb(static_cast<QRgb>(primaryColor)),
                                     QColor::fromRgb(static_cast<QRgb>(secondaryColor)), size,
                                     layer, visibility));
  // Made now but not waited for, as a drawing may stay empty for as long as the robot has nothing
  // to show in it.
  requestDataObject(getAuxData(RyQ::toQString(name)), false);
}

// Builds the prototype of a map item from a server's description and registers it under the
// drawing's name. The result is false if the values are out of range, the shape is unknown or
// there is no prototype manager.
bool RyQClientRobotToolkit::registerAuxDataType(const QString &name, const QString &type,
                                                const QColor &primaryColor, const QColor &,
                                                int size, int layer, int visibility)
{
  // These numbers come from the server, so they are checked here before a map item is made from
  // them. Both ends of the layer range are allowed, the size must be at least 1.
  if (!RYQ_ASSERT((size > 0) && (layer >= RyQ::NULL_LAYER_ID) && (layer <= RyQ::UI_LAYER)))
    return false;
  // Layer 0 is replaced by a default, 35 for the drawing named "path" and 70 for the others. A
  // path therefore has the lower layer number when the server sets none.
  if (layer == 0)
    layer = (name == "path") ? 35 : 70;
  RyQMapPrototypeMgr *prototypeMgr = getPrototypeMgr();
  if (prototypeMgr == nullptr)
    return false;
  // The style is a plain value holder: a server's name never becomes a
  // settings group.
  auto *prefs = new RyQMapItemUserPrefs(name, primaryColor, size, false, prototypeMgr);
  // Belongs to no robot and has no producer: it stands in for the real points while the prototype
  // is set up.
  auto *subjectPrototype = new RyQRobotAuxPolyData(RyQ::NULL_ROBOT_ID, nullptr);
  RyQMapCoordItem *item = makeShapeItem(type, subjectPrototype, prefs, layer);
  if (item == nullptr)
  {
    // No item has taken the subject over, so it has to be disposed of here.
    subjectPrototype->destroy();
    return false;
  }
  item->setSelectable(false);
  QString display = name;
  // The first letter may be touched only if there is one; indexing an empty string would be out of
  // range.
  if (!display.isEmpty())
    display[0] = display[0].toUpper();
  // "laserCurrent" has become "LaserCurrent" and is now shown as "Laser"; 7 is the length of
  // "Current". The registration keeps the full name.
  if (display.endsWith("Current"))
    display.chop(7);
  return prototypeMgr->registerType(name, item, subjectPrototype, display, QString(), QString(),
                                    visibility, false, true);
}

// In the order in which the drawings were announced. The names are the server's own, not the
// escaped keys of the preferences.
QStringList RyQClientRobotToolkit::getAuxDataNames()
{
  lock("RyQClientRobotToolkit::getAuxDataNames()");
  QStringList names;
  for (const auto &drawing : myDrawingList)
    names.append(RyQ::toQString(drawing.first));
  unlock("RyQClientRobotToolkit::getAuxDataNames()");
  return names;
}

// Gives the interval in force for a data type of a robot, found by id. If the robot's toolkit or
// the preferences are missing, 1000 is returned, so a caller gets a usable number in those cases
// too.
int RyQClientRobotToolkit::getRequestInterval(const QString &dataType, int robotId)
{
  auto *toolkit = qobject_cast<RyQClientRobotToolkit *>(RyQEnv::getIt()->getToolkit(robotId));
  // No failed assertion: a robot's data may still come in once its toolkit
  // has left the environment (the user ended its connection while it
  // started up).
  if (toolkit == nullptr)
  {
    std::string type;
    RyQ::toStdString(&type, dataType);
    qDebug("RyQClientRobotToolkit::getRequestInterval(%s) failed to get client toolkit for robot "
           "%i, returning %i",
           type.c_str(), robotId, 1000);
    return 1000;
  }
  RyQClientRobotUserPrefs *prefs = toolkit->getClientRobotUserPrefs();
  if (!RyQ::checkAssert(prefs != nullptr, "up != NULL", __FILE__, __LINE__))
    return 1000;
  // The type is turned into its key first, since a drawing's interval is stored for each server
  // separately. Asking with the plain name would miss it.
  return prefs->getRequestInterval(toolkit->getIntervalKey(dataType));
}

// Built-in types use their own name, so one setting holds for all robots. A custom type gets the
// server in its key, as two servers may use the same drawing name with different intervals.
QString RyQClientRobotToolkit::getIntervalKey(const QString &dataType)
{
  if (!RyQClientDataTypes::getIt()->isCustomType(dataType))
    return dataType;
  // Every character outside letters and digits is escaped: no "/" makes a
  // settings group, no "|" splits the list of custom types.
  auto escape = [](const QString &text) {
    // Percent encoding with the four signs included leaves just letters and digits as they are,
    // and "%" then turns into "_". For the server text "host:1234" and the type "my path" the key
    // is "drawing_host_3A1234_my_20path". An underscore of the name itself becomes "_5F", so
    // different names keep different keys.
    return QString::fromLatin1(text.toUtf8().toPercentEncoding(QByteArray(), "-._~").replace('%', '_'));
  };
  lock("RyQClientRobotToolkit::getIntervalKey()");
  const QString server = RyQ::toQString(myServerInfo.getHostAndPort());
  unlock("RyQClientRobotToolkit::getIntervalKey()");
  return QString("drawing_%1_%2").arg(escape(server), escape(dataType));
}

RyQRobotProducer *RyQClientRobotToolkit::getRobotProducer()
{
  return lazyProducer(this, myRobotProducer, isDataAvailable("robotData"),
                      "RyQClientRobotToolkit::getRobotProducer()",
                      [this] { return new RyQClientRobotProducer(myClientBase); });
}

RyQRobotStatusProducer *RyQClientRobotToolkit::getRobotStatusProducer()
{
  // Saves the look at the nine keys below once the producer exists.
  if (myRobotStatusProducer != nullptr)
    return myRobotStatusProducer;
  // One offered key is enough, as the producer serves them all. After the first hit the remaining
  // keys are not looked up.
  bool isAvailable = false;
  for (const char *key : STATUS_PRODUCER_KEYS)
    isAvailable = isAvailable || isDataAvailable(key);
  return lazyProducer(this, myRobotStatusProducer, isAvailable,
                      "RyQClientRobotToolkit::getRobotStatusProducer()",
                      [this] { return new RyQClientRobotStatusProducer(myClientBase); });
}

RyQCommMonitorProducer *RyQClientRobotToolkit::getCommMonitorProducer()
{
  return lazyProducer(this, myCommMonitorProducer, isDataAvailable("commMonitorData"),
                      "RyQClientRobotToolkit::getCommMonitorProducer()",
                      [this] { return new RyQClientCommMonitorProducer(myClientBase); });
}

RyQDockingStatusProducer *RyQClientRobotToolkit::getDockingStatusProducer()
{
  return lazyProducer(this, myDockingStatusProducer, isDataAvailable("dockData"),
                      "RyQClientRobotToolkit::getDockingStatusProducer()",
                      [this] { return new RyQClientDockingStatusProducer(myClientBase); });
}

RyQMappingStatusProducer *RyQClientRobotToolkit::getMappingStatusProducer()
{
  return lazyProducer(this, myMappingStatusProducer, isDataAvailable("mappingData"),
                      "RyQClientRobotToolkit::getMappingStatusProducer()",
                      [this] { return new RyQClientMappingStatusProducer(myClientBase); });
}

RyQClientActionProducer *RyQClientRobotToolkit::getClientActionProducer()
{
  return lazyProducer(this, myClientActionProducer, isDataAvailable("ClientActionData"),
                      "RyQClientRobotToolkit::getClientActionProducer()",
                      [this] { return new RyQClientClientActionProducer(myClientBase); });
}

RyQRobotAuxPolyProducer *RyQClientRobotToolkit::getLocalizationProducer()
{
  // The localization points come through the same producer class as the drawings, but under a
  // fixed request name. Availability therefore hangs on the data key and not on the list of
  // drawings.
  return lazyProducer(this, myLocalizationProducer, isDataAvailable("locData"),
                      "RyQClientRobotToolkit::getLocalizationProducer()", [this] {
                        return new RyQClientRobotAuxPolyProducer(myClientBase, "getLocPoints", -1,
                                                                 true);
                      });
}

RyQRobotAuxPolyProducer *RyQClientRobotToolkit::getPathProducer()
{
  return lazyProducer(this, myPathProducer, isDataAvailable("pathData"),
                      "RyQClientRobotToolkit::getPathProducer()", [this] {
                        return new RyQClientRobotAuxPolyProducer(myClientBase, "getPath", -1, true);
                      });
}

RyQRobotAuxTextProducer *RyQClientRobotToolkit::getAuxTextProducer()
{
  return lazyProducer(this, myAuxTextProducer, isDataAvailable("auxTextData"),
                      "RyQClientRobotToolkit::getAuxTextProducer()",
                      [this] { return new RyQClientRobotAuxTextProducer(myClientBase); });
}

namespace {

// Restarts a producer at the interval now in the preferences, leaving it
// paused when it was.
void restartProducer(RyQDataProducer *producer)
{
  if (producer == nullptr)
    return;
  // The paused state is remembered because restarting must not change it: a producer nobody is
  // watching would otherwise begin to send again after a change in the preferences.
  const bool isPaused = producer->isPaused();
  if (isPaused)
    producer->resume();
  // Asks again, and the request carries the interval now stored. It is placed between resume() and
  // pause() so that the producer is active when it starts.
  producer->start();
  if (isPaused)
    producer->pause();
}

// The user changed the request interval of a data type: the producers of
// that type ask again at the new interval.
void restartForInterval(RyQClientRobotToolkit *toolkit, const QString &type, int interval,
                        const char *logPrefix)
{
  std::string text;
  RyQ::toStdString(&text, type);
  qDebug("%shandleDataRequestIntervalChanged() type %s interval = %i", logPrefix, text.c_str(),
         interval);
  // Drawings are tried first. Their type arrives as the escaped key, so the key of each known
  // drawing is computed and compared, not its name.
  for (const QString &name : toolkit->getAuxDataNames())
  {
    // A drawing's interval is kept under its escaped key.
    if (toolkit->getIntervalKey(name) == type)
    {
      // The key belongs to one drawing, so the search ends here; the built-in types below cannot
      // match it as well.
      restartProducer(toolkit->getAuxDataProducer(name));
      return;
    }
  }
  if (type == "robotData")
    restartProducer(toolkit->getRobotProducer());
  else if (type == "auxTextData")
    restartProducer(toolkit->getAuxTextProducer());
  else if (type == "dockData")
    restartProducer(toolkit->getDockingStatusProducer());
  else if (type == "locData")
    restartProducer(toolkit->getLocalizationProducer());
  else if (type == "mappingData")
    restartProducer(toolkit->getMappingStatusProducer());
  else if (type == "pathData")
    restartProducer(toolkit->getPathProducer());
  else if (type == "audioRecLev")
    qDebug("%sSetting audio record level request interval is unimplemented.",
           logPrefix);
  else if (type == "audioVolume")
    qDebug("%sSetting audio volume level request interval is unimplemented.",
           logPrefix);
  else if (type.contains("CameraData") || type.contains("VideoData"))
  {
    // Camera types have names of their own for each camera and command, so they are recognised by
    // a part of the name. The producers of all the cameras are restarted, not just the one the
    // type names.
    RyQCameraCollectionData *cameras = toolkit->getCameraCollectionData();
    if (cameras == nullptr)
      return;
    const bool isCamera = type.contains("CameraData");
    for (const QString &camera : cameras->getCameraNames())
    {
      // Both branches are cast to the common base because the conditional operator needs one type
      // for its result.
      RyQDataSubject *subject = isCamera ? static_cast<RyQDataSubject *>(cameras->getCameraData(camera))
                                         : static_cast<RyQDataSubject *>(cameras->getVideoData(camera));
      if (subject == nullptr)
        continue;
      RyQDataProducer *producer = subject->getProducer();
      if (producer == nullptr)
        continue;
      // A paused producer is put back to pause after the restart, for the same reason as in
      // restartProducer().
      const bool isPaused = producer->isPaused();
      producer->start();
      if (isPaused)
        producer->pause();
    }
  }
}

} // namespace

// Stays null, and is asked for anew each time, until there is a connection whose server supports
// schedules. The destructor destroys the object separately, before the connection it uses.
RyQScheduleData *RyQClientRobotToolkit::getScheduleData()
{
  if (myScheduleData != nullptr)
    return myScheduleData;
  lock("RyQClientRobotToolkit::getScheduleData()");
  if (myScheduleData == nullptr && myClientBase != nullptr &&
      RyQClientScheduleData::isSupported(myClientBase))
    myScheduleData = new RyQClientScheduleData(myRobotId, myClientBase);
  unlock("RyQClientRobotToolkit::getScheduleData()");
  return myScheduleData;
}

RyQCameraCollectionProducer *RyQClientRobotToolkit::getCameraCollectionProducer()
{
  return lazyProducer(this, myCameraCollectionProducer, isDataAvailable("cameraCollectionData"),
                      "RyQClientRobotToolkit::getCameraCollectionProducer()",
                      [this] { return new RyQClientCameraCollectionProducer(myClientBase); });
}

// The base class answers if the server lists its cameras. Otherwise a collection with one built-in
// camera is put together from the single requests, and later calls get that one.
RyQCameraCollectionData *RyQClientRobotToolkit::getCameraCollectionData()
{
  if (RyQCameraCollectionData *listed = RyQRobotToolkit::getCameraCollectionData())
    return listed;
  // The server does not list its cameras: its built-in camera is known by
  // the requests it answers.
  lock("RyQClientRobotToolkit::getCameraCollectionData()");
  // Looked at under the lock, for another thread may have built the collection after the base
  // class was asked. Without a connection the result is null.
  if (myCameraCollectionData != nullptr || myClientBase == nullptr)
  {
    unlock("RyQClientRobotToolkit::getCameraCollectionData()");
    return myCameraCollectionData;
  }
  RYQ_ASSERT(myCameraCollectionProducer == NULL);
  auto *producer = new RyQClientCameraCollectionProducer(myClientBase);
  auto *collection = new RyQCameraCollectionData(myRobotId, producer);
  // Producer and collection know each other: the collection got its producer above, and here the
  // producer learns which collection to fill.
  producer->setCameraCollectionData(collection);
  // Both members have to be set before the loop below, because getCameraRequestInterval() reads
  // the collection from the member and gives back the default when it is not there.
  myCameraCollectionProducer = producer;
  myCameraCollectionData = collection;
  struct Command
  {
    const char *command;
    const char *request;
    int interval;
  };
  // Each line holds the command as the collection knows it, the request the server answers and the
  // default interval. Only lines whose request the server offers are used.
  static const Command commands[] = {{"getCameraDataInt", "cameraUpdate", 100},
                                     {"getCameraInfoInt", "cameraInfo", -1},
                                     {"getVideo", "sendVideo", 100},
                                     {"setCameraAbsInt", "cameraAbs", -1},
                                     {"setCameraRelInt", "camera", -1}};
  const QString camera("Camera");
  bool isAdded = false;
  for (const Command &c : commands)
  {
    if (!myClientBase->hasData(c.request))
      continue;
    // The camera is added with the first request found. A server that answers none of the five
    // gets an empty collection, which still counts as made and is not built again.
    if (!isAdded)
      isAdded = collection->addCamera(camera, "VCC4", camera, "VCC4");
    const int interval = getCameraRequestInterval(camera, c.command, c.interval);
    collection->addCameraCommand(camera, c.command, c.request, interval);
  }
  // Set by hand, since no list will arrive from the server to do it. Without this the startup
  // would wait for the collection in vain.
  collection->setInitialized(true);
  unlock("RyQClientRobotToolkit::getCameraCollectionData()");
  return collection;
}

// Null in three cases: no collection, no camera of that name, or a camera whose producer is of
// another class.
RyQCameraProducer *RyQClientRobotToolkit::getCameraProducer(const QString &cameraName)
{
  RyQCameraCollectionData *cameras = getCameraCollectionData();
  if (cameras == nullptr)
    return nullptr;
  // The collection makes a camera's producer with its subject.
  RyQCameraData *camera = cameras->getCameraData(cameraName);
  return camera != nullptr ? dynamic_cast<RyQCameraProducer *>(camera->getCameraProducer())
                           : nullptr;
}

// Fetching the video data is what brings the producer into being, so calling this has an effect
// even if the result is not used; createVideoProducers() relies on it.
RyQVideoProducer *RyQClientRobotToolkit::getVideoProducer(const QString &cameraName)
{
  RyQCameraCollectionData *cameras = getCameraCollectionData();
  if (cameras == nullptr)
    return nullptr;
  RyQVideoData *video = cameras->getVideoData(cameraName);
  return video != nullptr ? video->getSource() : nullptr;
}

// Finds the interval for a camera command and writes missing settings into the preferences on the
// way, for the normal and the slow data. Needs the collection to exist, because that knows the
// data names of the command.
int RyQClientRobotToolkit::getCameraRequestInterval(const QString &cameraName,
                                                    const QString &command, int defaultMs)
{
  RyQClientRobotUserPrefs *prefs = getClientRobotUserPrefs();
  RyQCameraCollectionData *cameras = myCameraCollectionData;
  if (!RYQ_ASSERT((prefs != NULL) && (myCameraCollectionData != NULL)))
    return defaultMs;
  const QString dataName = cameras->getDataTypeName(cameraName, command, false);
  const QString slowDataName = cameras->getDataTypeName(cameraName, command, true);
  int result = defaultMs;
  if (!RyQ::isStringEmpty(dataName))
  {
    // Kept under the key the camera's producers read it by.
    const QString key = getIntervalKey(dataName);
    // A negative value means that nothing has been stored under this key yet.
    result = prefs->getRequestInterval(key);
    if (result < 0)
    {
      // The general setting for video or camera data comes next, and 100 if that is missing as
      // well. So a camera seen for the first time starts with what the user chose for cameras in
      // general.
      if (command == "getVideo")
        result = prefs->getRequestInterval("videoData");
      else if (command == "getCameraDataInt")
        result = prefs->getRequestInterval("cameraData");
      if (result < 0)
        result = 100;
      // Stored so that the camera's producers, which read the interval by this key, find the same
      // value.
      prefs->setRequestInterval(key, result);
    }
  }
  if (!RyQ::isStringEmpty(slowDataName))
  {
    const QString key = getIntervalKey(slowDataName);
    // A slow interval that is already stored is left alone, whether it came from the user or from
    // an earlier connection.
    if (prefs->getRequestInterval(key) < 0)
    {
      int slow = (command == "getVideo") ? prefs->getRequestInterval("slowVideoData") : -1;
      // Ten times the normal interval, but at most 2000: an interval of 100 gives 1000, while 500
      // would give 5000 and is held at 2000.
      if (slow < 0)
        slow = std::min(result * 10, 2000);
      prefs->setRequestInterval(key, slow);
    }
  }
  return result;
}

// Looks at the member and not at the getter, so it does not build a collection itself; without
// cameras there is nothing to do.
void RyQClientRobotToolkit::createVideoProducers()
{
  RyQCameraCollectionData *cameras = myCameraCollectionData;
  if (cameras == nullptr || cameras->isEmpty())
    return;
  for (const QString &camera : cameras->getCameraNames())
    getVideoProducer(camera);
}

void RyQClientRobotToolkit::handleLocationPrefsChanged() { setLocationInfo(true); }

// Tells the robot the name of this computer and the goal nearest to it. Called with false after a
// login, which also connects to the preferences, and with true when these change.
void RyQClientRobotToolkit::setLocationInfo(bool isFromSignal)
{
  RyQRobotCommander *commander = getRobotCommander();
  if (commander == nullptr)
    return;
  // One of the two commands is enough to go on. Without either the preferences are not even
  // watched.
  if (!commander->isCommandAvailable(RyQRobotCommander::SET_SELF_IDENTIFIER) &&
      !commander->isCommandAvailable(RyQRobotCommander::SET_HERE_GOAL))
    return;
  RyQLocationUserPrefs *locationPrefs = RyQEnv::getIt()->getLocationUserPrefs();
  if (!RYQ_ASSERT(locationPrefs != NULL))
    return;
  // First drops what an earlier login connected, so that a change is handled once however often
  // the toolkit connects. A call from the signal leaves the connection as it is.
  if (!isFromSignal)
  {
    disconnect(locationPrefs, nullptr, this, nullptr);
    connect(locationPrefs, &RyQUserPrefs::prefsChanged, this,
            &RyQClientRobotToolkit::handleLocationPrefsChanged);
  }
  std::string selfId;
  RyQ::toStdString(&selfId, locationPrefs->getComputerName());
  // Sent only when it differs from what was sent last. The signal reports a change of the
  // preferences as a whole, so most calls find one of the two values, or both, unchanged.
  if (selfId != myLastSelfId)
  {
    qDebug("%ssetLocationInfo setting self ID to '%s'", myLogPrefix.c_str(), selfId.c_str());
    commander->sendCommand(RyQRobotCommander::SET_SELF_IDENTIFIER, RyQ::toQString(selfId));
    myLastSelfId = selfId;
  }
  std::string hereGoal;
  RyQ::toStdString(&hereGoal, locationPrefs->getNearestGoalName());
  if (hereGoal != myLastHereGoal)
  {
    qDebug("%ssetLocationInfo setting nearest goal name to '%s'", myLogPrefix.c_str(),
           RyLog::escaped(hereGoal).c_str());
    commander->sendCommand(RyQRobotCommander::SET_HERE_GOAL, RyQ::toQString(hereGoal));
    myLastHereGoal = hereGoal;
  }
}

RyQRouteListProducer *RyQClientRobotToolkit::getRouteListProducer()
{
  return lazyProducer(this, myRouteListProducer, isDataAvailable("routeListData"),
                      "RyQClientRobotToolkit::getRouteListProducer()",
                      [this] { return new RyQClientRouteListProducer(myRobotId, myClientBase); });
}

RyQRobotTaskListProducer *RyQClientRobotToolkit::getTaskListProducer()
{
  return lazyProducer(this, myTaskListProducer, isDataAvailable("taskListData"),
                      "RyQClientRobotToolkit::getTaskListProducer()", [this] {
                        return new RyQClientRobotTaskListProducer(myRobotId, myClientBase,
                                                                  "getRobotTaskList");
                      });
}

RyQRobotTaskListProducer *RyQClientRobotToolkit::getSchedTaskListProducer()
{
  // Differs from getTaskListProducer() in the request name and the member. The two lists are
  // separate objects with the same producer class.
  return lazyProducer(this, mySchedTaskListProducer, isDataAvailable("schedTaskListData"),
                      "RyQClientRobotToolkit::getSchedTaskListProducer()", [this] {
                        return new RyQClientRobotTaskListProducer(myRobotId, myClientBase,
                                                                  "getSchedTaskList");
                      });
}

RyQSubRobotListProducer *RyQClientRobotToolkit::getSubRobotListProducer()
{
  return lazyProducer(this, mySubRobotListProducer, isDataAvailable("subRobotListData"),
                      "RyQClientRobotToolkit::getSubRobotListProducer()", [this] {
                        return new RyQClientSubRobotListProducer(
                            RyQ::toQString(myServerInfo.getHostName()), myClientBase);
                      });
}

// Gives the producer of a drawing by its name and makes it on first use. The result is null for a
// name the server has not announced, so it cannot be asked for before addDrawing() has listed it.
RyQRobotAuxPolyProducer *RyQClientRobotToolkit::getAuxDataProducer(const QString &name)
{
  if (name.isEmpty())
    return nullptr;
  RyQClientRobotUserPrefs *prefs = getClientRobotUserPrefs();
  std::string key;
  RyQ::toStdString(&key, name);
  lock("RyQClientRobotToolkit::getAuxDataProducer()");
  RyQRobotAuxPolyProducer *producer = nullptr;
  // The map holds the producers already made; the list of drawings is searched only for a name
  // asked for the first time.
  auto it = myAuxProducerMap.find(key);
  if (it != myAuxProducerMap.end())
  {
    producer = it->second;
  }
  else
  {
    for (const auto &drawing : myDrawingList)
    {
      if (drawing.first != key)
        continue;
      const QString intervalKey = getIntervalKey(name);
      // The server's interval is made known as the default before the producer is built from it.
      if (prefs != nullptr)
        prefs->setDefaultRequestInterval(intervalKey, drawing.second);
      producer = new RyQClientRobotAuxPolyProducer(myClientBase, name, drawing.second, false);
      myAuxProducerMap[key] = producer;
      // Written only when nothing is stored yet. An interval the user chose in an earlier session
      // takes precedence over the server's suggestion.
      if (prefs != nullptr && prefs->getRequestInterval(intervalKey) < 0)
        prefs->setRequestInterval(intervalKey, drawing.second);
      break;
    }
  }
  unlock("RyQClientRobotToolkit::getAuxDataProducer()");
  return producer;
}

// Called by the connection when the server closes it in an orderly way, possibly on the thread
// that cycles it, hence the lock.
void RyQClientRobotToolkit::handleServerShutdown()
{
  lock("RyQClientRobotToolkit::handleServerShutdown()");
  // The first report wins. Whichever of the two loss callbacks comes second changes nothing, and
  // after startShutdownClient() has set the flag, a shutdown from this side does not show up as a
  // loss.
  if (!myIsConnectionLost)
  {
    qDebug("%shandleServerShutdown() id = %i", myLogPrefix.c_str(), myRobotId);
    const QString text = isCentralServer() ? QString("Connection closed by central server %1.")
                                           : QString("Connection closed by robot %1.");
    setErrorMessage(text.arg(getRobotName()));
    setDisconnectMessage(text.arg(getRobotName()));
    myIsConnectionLost = true;
    setConnected(false);
    // Ends the startup if it was still going on, as the data it waited for will not come any more.
    // Whoever waits for the initialization is released and can then see that the connection is
    // gone.
    setInit(true);
  }
  unlock("RyQClientRobotToolkit::handleServerShutdown()");
}

// The counterpart of handleServerShutdown() for a connection that broke. The messages differ, and
// the loss is also marked as an error, which finishShutdownClient() looks at.
void RyQClientRobotToolkit::handleServerDisconnectOnError()
{
  lock("RyQClientRobotToolkit::handleServerDisconnectOnError()");
  if (!myIsConnectionLost)
  {
    qDebug("%shandleServerDisconnectOnError() id = %i", myLogPrefix.c_str(), myRobotId);
    const QString text = isCentralServer()
                             ? QString("Central server %1 disconnected after an error.")
                             : QString("Robot %1 disconnected after an error.");
    setErrorMessage(text.arg(getRobotName()));
    setDisconnectMessage(text.arg(getRobotName()));
    myIsConnectionLost = true;
    // Spares finishShutdownClient() the work if the client is not running either. While it is
    // still being cycled the full way has to be taken, or the manager would keep a connection
    // about to be deleted.
    myIsLostOnError = true;
    setConnected(false);
    setInit(true);
  }
  unlock("RyQClientRobotToolkit::handleServerDisconnectOnError()");
}

void RyQClientRobotToolkit::connectLogPrefs()
{
  RyQLogUserPrefs *logPrefs = RyQEnv::getIt()->getLogUserPrefs();
  if (!RYQ_ASSERT(logPrefs != NULL))
    return;
  // init() may run several times for one toolkit; the unique connection keeps the slot from being
  // called more than once for a change.
  connect(logPrefs, &RyQLogUserPrefs::prefsChanged, this,
          &RyQClientRobotToolkit::handleLogPrefsChanged, Qt::UniqueConnection);
}

void RyQClientRobotToolkit::handleLogPrefsChanged()
{
  RyQLogUserPrefs *logPrefs = RyQEnv::getIt()->getLogUserPrefs();
  // Without a connection nothing is done, since getRobotCommander() would otherwise make a
  // commander just to pass this setting on.
  if (logPrefs == nullptr || !logPrefs->isTraceCommands() || myClientBase == nullptr)
    return;
  if (auto *commander = qobject_cast<RyQClientRobotCommander *>(getRobotCommander()))
    commander->setTraceCommands(true);
}

void RyQClientRobotToolkit::handleAboutToQuit()
{
  qDebug("%shandleAboutToQuit(%i)", myLogPrefix.c_str(), myRobotId);
  shutdown();
}

// First half of a shutdown: it asks the login thread and the connection to stop and waits for
// neither. finishNonBlockingShutdown() does the waiting. Further calls return at the flag and send
// no signals again.
void RyQClientRobotToolkit::startNonBlockingShutdown()
{
  lock("RyQClientRobotToolkit::startNonBlockingShutdown()");
  if (myIsShutdownStarted)
  {
    unlock("RyQClientRobotToolkit::startNonBlockingShutdown()");
    return;
  }
  // Set before the signal goes out. From here on customEvent() ignores a login result, and the
  // getters that check the flag make no new objects on the connection.
  myIsShutdownStarted = true;
  qDebug("%sstartNonBlockingShutdown()", myLogPrefix.c_str());
  unlock("RyQClientRobotToolkit::startNonBlockingShutdown()");
  // Sent without the lock, so that a receiver on another thread, or one that waits for such a
  // thread, can use the toolkit.
  emit aboutToShutdown(myRobotId);
  lock("RyQClientRobotToolkit::startNonBlockingShutdown()");
  if (myConnectThread != nullptr && myConnectThread->isRunning())
  {
    qDebug("%sshutdown(%i) connect thread in progress, quitting...", myLogPrefix.c_str(),
           myRobotId);
    myConnectThread->requestQuit();
  }
  startShutdownClient();
  // Remembered under the lock and announced after it is released. Clearing the flag here makes
  // sure that the end of the connection is reported only if there was one.
  const bool wasConnected = myIsConnected;
  if (wasConnected)
  {
    qDebug("%sstartNonBlockingShutdown: clearing connected", myLogPrefix.c_str());
    myIsConnected = false;
  }
  unlock("RyQClientRobotToolkit::startNonBlockingShutdown()");
  if (wasConnected)
  {
    // Two signals of one name: the first for those who know which toolkit they are connected to,
    // the second with the id for those who watch several.
    emit connectionChanged(false);
    emit connectionChanged(myRobotId, false);
  }
}

// Second half of a shutdown, which may block for a while. The flag is set at once, so that two
// callers do not both go through it and the signal is sent a single time.
void RyQClientRobotToolkit::finishNonBlockingShutdown()
{
  lock("RyQClientRobotToolkit::finishNonBlockingShutdown()");
  if (myIsShutdownComplete)
  {
    unlock("RyQClientRobotToolkit::finishNonBlockingShutdown()");
    return;
  }
  myIsShutdownComplete = true;
  unlock("RyQClientRobotToolkit::finishNonBlockingShutdown()");
  // Without the toolkit's lock: the manager's thread takes it in the
  // connection's callbacks while it holds its own, which remove() waits
  // for.
  finishShutdownClient();
  // Sent without regard to the result of the step before. The destructor calls
  // finishShutdownClient() again and decides by its result whether the connection can be deleted.
  emit shutdownComplete(myRobotId);
}

// Asks the connection to say goodbye without waiting for it. The flag it sets also silences the
// two loss callbacks, so the user gets no error message for an end he asked for.
void RyQClientRobotToolkit::startShutdownClient()
{
  lock("RyQClientRobotToolkit::startShutdownClient()");
  if (myIsConnectionLost)
  {
    unlock("RyQClientRobotToolkit::startShutdownClient()");
    return;
  }
  myIsConnectionLost = true;
  // A connection nobody cycles cannot say goodbye this way; it does so
  // when it is taken down.
  if (myClientBase != nullptr && myIsClientRunning)
  {
    qDebug("%sstartShutdownClient calling client base's disconnectSoon...", myLogPrefix.c_str());
    myClientBase->disconnectSoon();
  }
  unlock("RyQClientRobotToolkit::startShutdownClient()");
}

// Waits until nothing cycles the connection any more. True means that it may be deleted; false,
// that its own thread still runs. It must be called without the toolkit's lock, which the
// callbacks of the connection may be waiting for.
bool RyQClientRobotToolkit::finishShutdownClient()
{
  // Both conditions are needed: a connection lost by an error may still be registered with the
  // manager, and only one that is no longer running has nothing left to stop.
  if (myIsLostOnError && !myIsClientRunning)
  {
    qDebug("%sfinishShutdownClient (%i) already shutdown...", myLogPrefix.c_str(), myRobotId);
    return true;
  }
  myIsLostOnError = true;
  if (myClientBase == nullptr)
  {
    qDebug("%sfinishShutdownClient (%i) no client base...", myLogPrefix.c_str(), myRobotId);
    return true;
  }
  // The connect thread may be half-way through a login on the connection.
  stopConnectThread();
  // The case of a login that succeeded while the shutdown began, so that handleConnectResult()
  // never started the cycling.
  if (!myIsClientRunning)
  {
    // Nobody runs its cycles: a connection that got as far as the login
    // says goodbye now, and the sockets close with it.
    if (myClientBase->getState() == RyClientBase::STATE_CONNECTED)
      myClientBase->disconnect();
    return true;
  }
  // A connection told to stop is not cycled any more: waiting for its
  // goodbye would be in vain.
  for (int i = 0; i < 10 && myClientBase->getState() == RyClientBase::STATE_CONNECTED &&
                  !myClientBase->wasStopRequested();
       ++i)
  {
    qDebug("%sfinishShutdownClient (%i) trying to kill client base connection...",
           myLogPrefix.c_str(), myRobotId);
    // Repeated in each of at most ten rounds, until the connection has closed or been told to
    // stop. After that the shutdown goes on even if the goodbye did not get through.
    myClientBase->disconnectSoon();
    RyUtil::sleep(12);
  }
  if (myClientBase->getState() == RyClientBase::STATE_CONNECTED)
    qDebug("%sfinishShutdownClient failed to kill client base connection...", myLogPrefix.c_str());
  if (myIsUsingClientBaseManager)
  {
    // No cycle of the connection runs once this returns.
    RyQClientBaseManager::getIt()->remove(myClientBase);
    myIsClientRunning = false;
    // The manager has let go of the connection, so nobody else works on it and it can be closed
    // from this thread.
    if (myClientBase->getState() == RyClientBase::STATE_CONNECTED)
      myClientBase->disconnect();
    return true;
  }
  qDebug("%sfinishShutdownClient calling client base's stopRunning...", myLogPrefix.c_str());
  myClientBase->stopRunning();
  // A bounded wait for the connection's own thread. Its end is looked at afterwards, since the
  // loop may also stop because the ten rounds are used up.
  for (int i = 0; i < 10 && myClientBase->isStarted() && !myClientBase->isFinished(); ++i)
  {
    qDebug("%sfinishShutdownClient waiting for client base to finish...", myLogPrefix.c_str());
    RyUtil::sleep(5);
  }
  // A thread that never started cannot be using the connection, so this counts as a success like a
  // finished one.
  if (!myClientBase->isStarted())
  {
    qDebug("%sfinishShutdownClient (%i) client base was not started .", myLogPrefix.c_str(),
           myRobotId);
  }
  else if (myClientBase->isFinished())
  {
    qDebug("%sfinishShutdownClient (%i) client base has finished.", myLogPrefix.c_str(),
           myRobotId);
  }
  else
  {
    qDebug("%sfinishShutdownClient (%i) client base failed to finish.", myLogPrefix.c_str(),
           myRobotId);
    // The client stays marked as running, so a later call goes through the whole procedure again
    // and may find the thread finished by then.
    myIsLostOnError = false;
    return false;
  }
  myIsClientRunning = false;
  return true;
}

// Works like the other lazy getters, but holds the producer by a guarded pointer: if it has been
// destroyed elsewhere, the pointer reads as null and a new one is made on the next call.
RyQMapProducer *RyQClientRobotToolkit::getMapProducer()
{
  if (!myMapProducerPtr.isNull() || !hasMapData())
    return myMapProducerPtr.data();
  // A producer lives on the GUI thread, where its events are handled; a
  // central server's producer asking from its connection's thread gets
  // none until the robot's own is made.
  if (QThread::currentThread() != thread())
    return nullptr;
  lock("RyQClientRobotToolkit::getMapProducer()");
  // Checked again under the lock before making one, as in lazyProducer().
  if (myMapProducerPtr.isNull())
  {
    auto *producer = new RyQClientMapProducer(myRobotId, myClientBase, false);
    myMapProducerPtr = producer;
    // The producer's signals are connected while it is being set up and before it is returned to
    // anyone, so its first progress report and its first loaded map are not missed.
    connect(producer, &RyQClientMapProducer::downloadingMapData, this,
            &RyQClientRobotToolkit::downloadingMapData);
    connect(producer, &RyQClientMapProducer::downloadMapDataComplete, this,
            &RyQClientRobotToolkit::downloadMapDataComplete);
    connect(producer, &RyQUmboMapProducer::mapDataLoaded, this,
            &RyQRobotToolkit::setMapDataLoaded);
    connect(producer, &RyQClientMapProducer::statusMessageChanged, this,
            &RyQRobotToolkit::setStatusMessage);
  }
  unlock("RyQClientRobotToolkit::getMapProducer()");
  return myMapProducerPtr.data();
}
