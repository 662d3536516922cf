/*
 * Connects the editor to one server and finds that robot's map among local files instead of
 * transferring it. The map path starts in getMapData, which registers the packet handlers and asks
 * for the name; the reply arrives on the connection's thread, is queued to the GUI thread, and is
 * stored there before the local lookup and the announcement. A later map update only repeats the
 * name request, so it runs through the same path. For a central server, the task list is rebuilt
 * from the other toolkits registered in the environment on each call.
 */
#include "KwEClientRobotToolkit.h"

#include <QMetaObject>

#include "KwEClientRobotCommander.h"
#include "KwEMainWindow.h"
#include "KwEToolkitInitializer.h"
#include "RyClientBase.h"
#include "RyLog.h"
#include "RyNetPacket.h"
#include "RyQCameraCollectionData.h"
#include "RyQConfigData.h"
#include "RyQEnv.h"
#include "RyQGlobal.h"
#include "RyQLogUserPrefs.h"
#include "RyQMapData.h"
#include "RyQNullableString.h"
#include "RyQPolyData.h"
#include "RyQRobotData.h"
#include "RyQRobotStatusData.h"
#include "RyQSubRobotListData.h"
#include "RyQTaskData.h"
#include "RyQTaskListData.h"

namespace {

// Map file names are read into a buffer of this size.
constexpr int MAP_NAME_BUFFER_SIZE = 512;

} // namespace

KwEClientRobotToolkit::KwEClientRobotToolkit(int robotId, const RyQUserInfo &userInfo,
                                             const RyQRobotServerInfo &serverInfo)
  : RyQClientRobotToolkit(robotId, userInfo, serverInfo),
    myIsMapNameReceived(false),
    myMapNameHandler(nullptr),
    myMapUpdateHandler(nullptr)
{
}

KwEClientRobotToolkit::~KwEClientRobotToolkit()
{
  // A handler is unregistered before it is deleted, so the connection is not left with a pointer
  // to a freed functor. With no connection there is nothing to unregister and only the deletion
  // remains.
  if (myMapNameHandler != nullptr)
  {
    if (myClientBase != nullptr)
      myClientBase->remHandler("getMapName", myMapNameHandler);
    delete myMapNameHandler;
    myMapNameHandler = nullptr;
  }
  if (myMapUpdateHandler != nullptr)
  {
    if (myClientBase != nullptr)
      myClientBase->remHandler("mapUpdated", myMapUpdateHandler);
    delete myMapUpdateHandler;
    myMapUpdateHandler = nullptr;
  }
}

KwEClientRobotToolkit *KwEClientRobotToolkit::getIt(int robotId, const RyQUserInfo &userInfo,
                                                    const RyQRobotServerInfo &serverInfo)
{
  // An id that is already registered never gets a second toolkit: the cast yields null for another
  // kind, so callers must check the result. The user and server details passed in are used only
  // for a new toolkit.
  if (RyQRobotToolkit *existing = RyQEnv::getIt()->getToolkit(robotId))
    return qobject_cast<KwEClientRobotToolkit *>(existing);
  return new KwEClientRobotToolkit(robotId, userInfo, serverInfo);
}

RyClientBase *KwEClientRobotToolkit::getClientBase() { return myClientBase; }

int KwEClientRobotToolkit::findConnectionInUse(const RyQServerAddress &address)
{
  RyQRobotToolkit *other = KwEToolkitInitializer::findToolkitAt(address, this);
  // 0 means that no other connection was found, so it cannot serve as a robot's id here.
  return other != nullptr ? other->robotId() : 0;
}

RyQRobotCommander *KwEClientRobotToolkit::getRobotCommander()
{
  if (myRobotCommander != nullptr)
    return myRobotCommander;
  lock("RyQClientRobotToolkit::getRobotCommander()");
  // Tested again under the lock, because another thread may have made the commander between the
  // first test and the lock.
  if (myRobotCommander == nullptr)
  {
    auto *commander = new KwEClientRobotCommander(
        myRobotId, RyQ::toQString(myServerInfo.getDisplayName()), myClientBase);
    RyQLogUserPrefs *logPrefs = RyQEnv::getIt()->getLogUserPrefs();
    if (logPrefs != nullptr && logPrefs->isTraceCommands())
      commander->setTraceCommands(true);
    // Stored only after tracing is set, so the unlocked test above cannot return a commander that
    // still lacks its trace setting.
    myRobotCommander = commander;
  }
  unlock("RyQClientRobotToolkit::getRobotCommander()");
  return myRobotCommander;
}

RyQMapData *KwEClientRobotToolkit::getMapData(QObject *receiver, const char *member)
{
  if (!RyQ::checkAssert(myClientBase != nullptr, "(myClientBase != NULL)", __FILE__, __LINE__))
    return nullptr;
  if (receiver != nullptr && member != nullptr)
  {
    // Dropping an earlier identical connection first keeps repeated calls from stacking up, which
    // would run the receiver's slot several times per signal.
    disconnect(this, SIGNAL(mapDataLoaded(QString,bool)), receiver, member);
    connect(this, SIGNAL(mapDataLoaded(QString,bool)), receiver, member);
  }
  // The lookup runs afresh on each call, so a local copy recorded after the name arrived is still
  // found.
  if (myIsMapNameReceived)
    return findLocalMapData();

  // The handler pointer doubles as the mark that the name was already requested. The handler is
  // added before the request so that a quick reply finds it in place.
  if (myMapNameHandler == nullptr && myClientBase->hasData("getMapName"))
  {
    myMapNameHandler = new RyFunctor1C<KwEClientRobotToolkit, RyNetPacket *>(
        this, &KwEClientRobotToolkit::handleMapNamePacket);
    myClientBase->addHandler("getMapName", myMapNameHandler);
    myClientBase->requestOnce("getMapName");
  }
  if (!myClientBase->hasData("mapUpdated"))
    return nullptr;
  if (myMapUpdateHandler == nullptr)
  {
    myMapUpdateHandler = new RyFunctor1C<KwEClientRobotToolkit, RyNetPacket *>(
        this, &KwEClientRobotToolkit::handleMapUpdatePacket);
    myClientBase->addHandler("mapUpdated", myMapUpdateHandler);
    // -1: the server sends it whenever the map changes.
    myClientBase->request("mapUpdated", -1);
  }
  return nullptr;
}

RyQMapData *KwEClientRobotToolkit::findLocalMapData()
{
  if (myMapName.isEmpty())
    return nullptr;
  KwEMainWindow *mainWindow = KwEMainWindow::peekIt();
  if (mainWindow == nullptr)
    return nullptr;
  const QString robotName = getRobotName();
  QString localPath = mainWindow->findLocalFilePath(robotName, myMapName);
  const int parentId = getParentRobotId();
  // The robot's own copy wins; the parent is tried only when there is none. A parent id of 0 means
  // no central server.
  if (localPath.isEmpty() && parentId != 0)
  {
    // A robot behind a central server uses the central server's copy.
    if (RyQRobotToolkit *parent = RyQEnv::getIt()->getToolkit(parentId))
      localPath = mainWindow->findLocalFilePath(parent->getRobotName(), myMapName);
  }
  if (localPath.isEmpty())
    return nullptr;
  RyQMapData *mapData = RyQEnv::getIt()->getMapData(RyQNullableString(localPath));
  if (mapData != nullptr)
    qDebug(" found map data for %s = %s : %s", RyLog::escaped(qUtf8Printable(localPath)).c_str(),
           RyLog::escaped(qUtf8Printable(robotName)).c_str(),
           RyLog::escaped(qUtf8Printable(myMapName)).c_str());
  return mapData;
}

void KwEClientRobotToolkit::handleMapNamePacket(RyNetPacket *packet)
{
  if (packet == nullptr)
    return;
  char buf[MAP_NAME_BUFFER_SIZE];
  packet->bufToStr(buf, sizeof(buf));
  const QString robotName = getRobotName();
  qDebug("KwEClientRobotToolkit::handleMapNamePacket() robot %s MapFile: %s\n",
         RyLog::escaped(qUtf8Printable(robotName)).c_str(), RyLog::escaped(buf).c_str());
  // The main window and the map registry belong to the GUI thread: the
  // name is looked up there.
  const QString mapName = RyQ::fromStdPath(buf);
  // Using this object as the context runs the lambda on its thread, and Qt drops the queued call
  // if the toolkit is destroyed first. The name is captured by value because the buffer is gone by
  // then.
  QMetaObject::invokeMethod(
      this, [this, mapName] { handleMapNameReceived(mapName); }, Qt::QueuedConnection);
}

void KwEClientRobotToolkit::handleMapNameReceived(const QString &mapName)
{
  KwEMainWindow *mainWindow = KwEMainWindow::peekIt();
  const bool wasReceived = myIsMapNameReceived;
  // Set before the announcement below: a receiver that calls getMapData in response would
  // otherwise take the request branch and get null.
  myIsMapNameReceived = true;
  myMapName = mainWindow != nullptr ? mainWindow->toRemoteFilePath(mapName) : mapName;
  // Without a local copy nothing is announced. The flag passed on is false for the first name
  // received and true for each later one, such as after a map update.
  if (findLocalMapData() != nullptr)
    setMapDataLoaded(wasReceived);
}

void KwEClientRobotToolkit::handleMapUpdatePacket(RyNetPacket *)
{
  qDebug("KwEClientRobotToolkit::handleMapUpdatePacket() %s",
         RyLog::escaped(qUtf8Printable(getRobotName())).c_str());
  // The reply goes to the name handler that getMapData registered, so an update needs no path of
  // its own.
  if (myClientBase != nullptr)
    myClientBase->requestOnce("getMapName");
}

RyQTaskListData *KwEClientRobotToolkit::getTaskListData()
{
  if (!isCentralServer())
    return RyQClientRobotToolkit::getTaskListData();
  RyQSubRobotListData *robots = getSubRobotListData();
  if (robots == nullptr || robots->getRobotServerCount() == 0)
    return nullptr;
  // The list object is emptied and refilled rather than replaced, so the pointer stays the same
  // between calls. It is emptied even when the result turns out to be null.
  if (myTaskListData != nullptr)
    myTaskListData->clear(true, true);

  RyQEnv *env = RyQEnv::getIt();
  bool hasTasks = false;
  // Held across the merges as well, which fixes the lock order: robot list, then target task list,
  // then source task list.
  robots->lock("KwEClientRobotToolkit::getTaskListData()");
  for (int i = 0; i < robots->getRobotServerCount(); ++i)
  {
    const RyQRobotServerInfo info = robots->getRobotServerInfo(i);
    const int robotId = env->findRobotId(RyQ::toQString(info.getDisplayName()));
    RyQRobotToolkit *toolkit = robotId != 0 ? env->getToolkit(robotId) : nullptr;
    // Robots are matched by display name, and those without a toolkit are skipped. Skipping this
    // toolkit matters because asking it for its tasks would call this method again without end.
    if (toolkit == nullptr || toolkit == this)
      continue;
    RyQTaskListData *robotTasks = toolkit->getTaskListData();
    if (robotTasks == nullptr || robotTasks->count() < 1)
      continue;
    if (myTaskListData == nullptr)
    {
      lock("KwEClientRobotToolkit::getTaskListData()");
      if (myTaskListData == nullptr)
      {
        myTaskListData = new RyQTaskListData(myRobotId);
        // Made whole from the robots' lists, so nobody waits for it.
        myTaskListData->setInitialized(true);
      }
      unlock("KwEClientRobotToolkit::getTaskListData()");
    }
    mergeTaskList(myTaskListData, robotTasks);
    hasTasks = true;
  }
  robots->unlock("KwEClientRobotToolkit::getTaskListData()");
  return hasTasks ? myTaskListData : nullptr;
}

void KwEClientRobotToolkit::mergeTaskList(RyQTaskListData *toTaskList,
                                          RyQTaskListData *fromTaskList)
{
  if (!RYQ_ASSERT((toTaskList != NULL) && (fromTaskList != NULL)))
    return;
  toTaskList->lock("KwEClientRobotToolkit::mergeTaskList()");
  fromTaskList->lock("KwEClientRobotToolkit::mergeTaskList()");
  for (int i = 0; i < fromTaskList->count(); ++i)
  {
    RyQTaskData *fromTask = fromTaskList->task(i);
    if (!RYQ_ASSERT(fromTask != NULL))
      continue;
    RyQTaskData *toTask = toTaskList->findTask(fromTask->taskName());
    if (toTask == nullptr)
    {
      RyQTaskData *copy = fromTask->clone();
      // A refused copy still belongs to this method and is deleted here; an accepted one is left
      // to the list.
      if (!toTaskList->append(copy, true))
        delete copy;
    }
    else if (fromTask->params()->size() > toTask->params()->size())
    {
      toTask->setTaskClasses(fromTask->taskClasses());
      toTask->setParams(fromTask->params());
    }
  }
  fromTaskList->unlock("KwEClientRobotToolkit::mergeTaskList()");
  toTaskList->unlock("KwEClientRobotToolkit::mergeTaskList()");
}

void KwEClientRobotToolkit::requestData()
{
  // getTaskListData may take this same lock while it is held here, so the lock has to allow
  // re-entry by its holder.
  lock("KwEClientRobotToolkit::requestData()");
  requestDataObject(getSubRobotListData(), true);
  // The two drawing requests are alternatives: listDrawings is tried only if getDrawingList fails.
  // The callback of the one not in use is deleted and nulled, so at most one remains.
  if (requestList("getDrawingList", "auxPolyData", myGetDrawingListCB))
  {
    delete myListDrawingsCB;
    myListDrawingsCB = nullptr;
  }
  else
  {
    delete myGetDrawingListCB;
    myGetDrawingListCB = nullptr;
    if (!requestList("listDrawings", "auxPolyData", myListDrawingsCB))
    {
      delete myListDrawingsCB;
      myListDrawingsCB = nullptr;
    }
  }
  requestDataObject(getConfigData(), true);
  requestDataObject(getServerConfigData(), true);
  requestDataObject(getSchedTaskListData(), true);
  requestDataObject(getTaskListData(), true);
  requestDataObject(getRobotStatusData(), true);
  requestDataObject(getRobotData(), true);
  requestDataObject(getCameraCollectionData(), true);
  requestDataObject(getPathData(), true);
  requestDataObject(getLocalizationData(), true);
  myIsAllDataRequested = true;
  unlock("KwEClientRobotToolkit::requestData()");
}
