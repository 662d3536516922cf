#include "RyQClientRobotToolkit.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMetaObject>

#include "RyClientBase.h"
#include "RyNetPacket.h"
#include "RyQClientDataTypes.h"
#include "RyQCameraCollectionData.h"
#include "RyQClientRobotCommander.h"
#include "RyQDataSubject.h"
#include "RyQEnv.h"
#include "RyQEventTypes.h"
#include "RyQGlobal.h"
#include "RyQLogUserPrefs.h"
#include "RyQMapData.h"
#include "RyQPolyData.h"
#include "RyQRobotData.h"
#include "RyQSubRobotListData.h"
#include "RyQTaskListData.h"

namespace {

// The request behind each data-type key, the first of its fall-backs; an
// empty name for keys that take two requests or none.
const std::map<std::string, std::string> &dataRequestNames()
{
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

} // namespace

RyQClientRobotToolkit::RyQClientRobotToolkit(int robotId, const RyQUserInfo &userInfo,
                                             const RyQRobotServerInfo &serverInfo)
  : RyQRobotToolkit(robotId),
    myConnectionTimeout(100),
    myServerInfo(serverInfo),
    myUserInfo(userInfo),
    myHasPassword(userInfo.getPassword()[0] != '\0'),
    myClientBase(nullptr),
    myNumDataRequested(0),
    myNumDataReceived(0),
    myListDrawingsCB(nullptr),
    myGetDrawingListCB(nullptr),
    myIsAllDataRequested(false),
    myIsConnectionLost(false),
    myIsLostOnError(false),
    myDisconnectOnErrorCB(nullptr),
    myServerShutdownCB(nullptr),
    myLogPrefix("RyQClientRobotToolkit: ")
{
  qDebug("-------------------------------------------------------------------");
  qDebug("%screating toolkit for robot id %i name %s server %s:%i", myLogPrefix.c_str(), robotId,
         myServerInfo.getDisplayName(), myServerInfo.getHostName(), myServerInfo.getPort());
  RYQ_ASSERT(robotId != RyQ::NULL_ROBOT_ID);
  RyQ::checkAssert(myServerInfo.getHostName()[0] != '\0', "serverInfo.serverHostName()",
                   __FILE__, __LINE__);
  myListDrawingsCB = new RyFunctor1C<RyQClientRobotToolkit, RyNetPacket *>(
      this, &RyQClientRobotToolkit::handleListDrawingsPacket);
  myGetDrawingListCB = new RyFunctor1C<RyQClientRobotToolkit, RyNetPacket *>(
      this, &RyQClientRobotToolkit::handleGetDrawingListPacket);
}

RyQClientRobotToolkit::~RyQClientRobotToolkit()
{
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
  qDebug("%sdtor (%i) calling finishShutdownClient...", myLogPrefix.c_str(), myRobotId);
  // The commander and the producers use the connection: they go first.
  releaseMembers();
  qDebug("%sdtor (%i) deleting client base", myLogPrefix.c_str(), myRobotId);
  delete myClientBase;
  myClientBase = nullptr;
}

RyQClientRobotToolkit *RyQClientRobotToolkit::getIt(int robotId, const RyQUserInfo &userInfo,
                                                    const RyQRobotServerInfo &serverInfo)
{
  if (RyQRobotToolkit *existing = RyQEnv::getIt()->getToolkit(robotId))
    return qobject_cast<RyQClientRobotToolkit *>(existing);
  return new RyQClientRobotToolkit(robotId, userInfo, serverInfo);
}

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

bool RyQClientRobotToolkit::isCentralServer() { return getSubRobotListData() != nullptr; }

bool RyQClientRobotToolkit::hasData(const QString &dataKey) { return isDataAvailable(dataKey); }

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

void RyQClientRobotToolkit::init()
{
  if (isInitialized())
  {
    qWarning("RyQClientRobotToolkit::init() already initialized, exiting");
    return;
  }
  lock("RyQClientRobotToolkit::init()");
  connectLogPrefs();
  myLogPrefix.clear();
  const std::string displayName = myServerInfo.getDisplayName();
  if (!displayName.empty())
  {
    char buf[512];
    snprintf(buf, sizeof(buf), "%s[%i]: ", displayName.c_str(), myRobotId);
    myLogPrefix = buf;
    RyQ::setLogPrefix(myRobotId, buf);
  }
  myLogPrefix += "RyQClientRobotToolkit: ";
  if (myClientBase == nullptr)
    myClientBase = new RyClientBase();
  RYQ_ASSERT(myClientBase != NULL);
  unlock("RyQClientRobotToolkit::init()");
  setStatusMessage(tr("Connecting to %1...").arg(RyQ::toQString(displayName)));
  startConnect();
}

void RyQClientRobotToolkit::startConnect()
{
  // Opening the connection needs the network transport, which this build
  // does not have: the attempt ends at once, the way a connect thread that
  // may not retry ends.
  const QString name = getRobotName();
  qWarning("%sinit() robot %s cannot be connected: no network transport", myLogPrefix.c_str(),
           qUtf8Printable(name));
  setErrorMessage(QString("Cannot connect to robot %1.").arg(name));
  setExitErrorCode(2);
  setInit(true);
}

void RyQClientRobotToolkit::customEvent(QEvent *event)
{
  if (!RYQ_ASSERT(event != NULL))
    return;
  if (event->type() == RyQEventTypes::toType(RyQEventTypes::CONNECT_RESULT))
  {
    if (myIsShutdownStarted)
    {
      qDebug("%scustomEvent() robot %i shutdown has already started", myLogPrefix.c_str(),
             myRobotId);
      return;
    }
    handleConnectResult();
    return;
  }
  RyQRobotToolkit::customEvent(event);
}

void RyQClientRobotToolkit::handleConnectResult()
{
  lock("RyQClientRobotToolkit::customEvent()");
  if (myClientBase == nullptr)
  {
    qDebug("%scustomEvent() client base is null, aborting connection", myLogPrefix.c_str());
    unlock("RyQClientRobotToolkit::customEvent()");
    return;
  }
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
  checkDataExists();
  requestData();
  if (myNumDataRequested == 0)
  {
    qDebug("%scustomEvent() there is no data to download", myLogPrefix.c_str());
    setInit(true);
  }
  // The network loop of the connection is run by the client-base manager
  // once the transport exists.
  qDebug("%scustomEvent() (%i) connection complete", myLogPrefix.c_str(), myRobotId);
}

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
  const QStringList keys = RyQClientDataTypes::getIt()->getDataTypes();
  const std::map<std::string, std::string> &names = dataRequestNames();
  lock("RyQClientRobotToolkit::checkDataExists()");
  if (myClientBase == nullptr)
  {
    unlock("RyQClientRobotToolkit::checkDataExists()");
    return;
  }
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
  for (const char *fallback : {"getMapMultiScans", "getMapBinary", "getMap"})
  {
    if (hasMapData())
      break;
    myDataAvailableMap["mapData"] = myClientBase->hasData(fallback);
  }
  if (!isDataAvailable("taskListData"))
    myDataAvailableMap["taskListData"] = myClientBase->hasData("getTaskList");
  if (!isDataAvailable(AUX_POLY_DATA))
    myDataAvailableMap[AUX_POLY_DATA] = myClientBase->hasData("listDrawings");
  unlock("RyQClientRobotToolkit::checkDataExists()");
}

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
    myDataToReceive.push_back(name);
    ++myNumDataRequested;
    RyQDataSubject *subject = qobject_cast<RyQDataSubject *>(dataSubject);
    if (subject != nullptr &&
        subject->connectInitialized(this, SLOT(handleDataInitialized()), nullptr))
      handleDataInitialized(dataSubject->objectName());
  }
  unlock("RyQClientRobotToolkit::requestDataObject()");
}

bool RyQClientRobotToolkit::requestList(const char *packetName, const char *dataName,
                                        RyFunctor1<RyNetPacket *> *handlerCB)
{
  if (!RYQ_ASSERT(myClientBase && handlerCB && packetName && dataName))
    return false;
  if (!myClientBase->hasData(packetName))
    return false;
  myClientBase->addHandler(packetName, handlerCB);
  myClientBase->requestOnce(packetName);
  lock("RyQClientRobotToolkit::requestList()");
  ++myNumDataRequested;
  myDataToReceive.push_back(dataName);
  qDebug("%srequestList for %s", myLogPrefix.c_str(), dataName);
  unlock("RyQClientRobotToolkit::requestList()");
  return true;
}

void RyQClientRobotToolkit::requestData()
{
  lock("RyQClientRobotToolkit::requestData()");
  requestDataObject(getSubRobotListData(), true);
  getRobotCommander();
  if (hasMapData())
  {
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
  requestDataObject(getRobotData(), true);
  requestDataObject(getCameraCollectionData(), true);
  requestDataObject(getLocalizationData(), true);
  requestDataObject(getPathData(), true);
  requestDataObject(getTaskListData(), true);
  requestDataObject(getSchedTaskListData(), true);
  myIsAllDataRequested = true;
  unlock("RyQClientRobotToolkit::requestData()");
}

void RyQClientRobotToolkit::handleDataInitialized()
{
  QObject *source = sender();
  const QString name = source != nullptr ? source->objectName() : QString("unknown");
  handleDataInitialized(name);
}

void RyQClientRobotToolkit::handleDataInitialized(const QString &dataName)
{
  if (isInitialized())
    return;
  if (!RYQ_ASSERT(!RyQ::isStringEmpty(dataName)))
    return;
  std::string name;
  RyQ::toStdString(&name, dataName);
  lock("RyQClientRobotToolkit::handleDataInitialized()");
  qDebug("%shandleDataInitialized for %s", myLogPrefix.c_str(), name.c_str());
  ++myNumDataReceived;
  myDataToReceive.remove(name);
  if (myNumDataReceived < myNumDataRequested)
  {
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

void RyQClientRobotToolkit::handleMapDataLoaded(const QString &, bool)
{
  RyQMapData *mapData = getMapData();
  if (mapData == nullptr)
    return;
  if (mapData->connectInitialized(this, SLOT(handleDataInitialized()), nullptr))
    handleDataInitialized(mapData->objectName());
}

void RyQClientRobotToolkit::handleListDrawingsPacket(RyNetPacket *)
{
  // The drawings themselves come with the drawing producers; the list is
  // counted as arrived on the GUI thread.
  QMetaObject::invokeMethod(
      this, [this] { handleDataInitialized(QString(AUX_POLY_DATA)); }, Qt::QueuedConnection);
}

void RyQClientRobotToolkit::handleGetDrawingListPacket(RyNetPacket *packet)
{
  handleListDrawingsPacket(packet);
}

void RyQClientRobotToolkit::handleServerShutdown()
{
  lock("RyQClientRobotToolkit::handleServerShutdown()");
  if (!myIsConnectionLost)
  {
    qDebug("%shandleServerShutdown() id = %i", myLogPrefix.c_str(), myRobotId);
    const QString text = isCentralServer() ? QString("Connection closed by central server %1.")
                                           : QString("Connection closed by robot %1.");
    setErrorMessage(text.arg(getRobotName()));
    myIsConnectionLost = true;
    setConnected(false);
    setInit(true);
  }
  unlock("RyQClientRobotToolkit::handleServerShutdown()");
}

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
    myIsConnectionLost = true;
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
  connect(logPrefs, &RyQLogUserPrefs::prefsChanged, this,
          &RyQClientRobotToolkit::handleLogPrefsChanged, Qt::UniqueConnection);
}

void RyQClientRobotToolkit::handleLogPrefsChanged()
{
  RyQLogUserPrefs *logPrefs = RyQEnv::getIt()->getLogUserPrefs();
  if (logPrefs == nullptr || !logPrefs->isTraceCommands() || myClientBase == nullptr)
    return;
  if (auto *commander = qobject_cast<RyQClientRobotCommander *>(getRobotCommander()))
    commander->setTraceCommands(true);
}

void RyQClientRobotToolkit::startNonBlockingShutdown()
{
  lock("RyQClientRobotToolkit::startNonBlockingShutdown()");
  if (myIsShutdownStarted)
  {
    unlock("RyQClientRobotToolkit::startNonBlockingShutdown()");
    return;
  }
  myIsShutdownStarted = true;
  qDebug("%sstartNonBlockingShutdown()", myLogPrefix.c_str());
  unlock("RyQClientRobotToolkit::startNonBlockingShutdown()");
  emit aboutToShutdown(myRobotId);
  lock("RyQClientRobotToolkit::startNonBlockingShutdown()");
  myIsConnectionLost = true;
  const bool wasConnected = myIsConnected;
  if (wasConnected)
  {
    qDebug("%sstartNonBlockingShutdown: clearing connected", myLogPrefix.c_str());
    myIsConnected = false;
  }
  unlock("RyQClientRobotToolkit::startNonBlockingShutdown()");
  if (wasConnected)
  {
    emit connectionChanged(false);
    emit connectionChanged(myRobotId, false);
  }
}

void RyQClientRobotToolkit::finishNonBlockingShutdown()
{
  lock("RyQClientRobotToolkit::finishNonBlockingShutdown()");
  if (myIsShutdownComplete)
  {
    unlock("RyQClientRobotToolkit::finishNonBlockingShutdown()");
    return;
  }
  myIsShutdownComplete = true;
  myIsLostOnError = true;
  unlock("RyQClientRobotToolkit::finishNonBlockingShutdown()");
  emit shutdownComplete(myRobotId);
}
