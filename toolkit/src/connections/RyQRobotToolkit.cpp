/*
 * Keeps, for one robot id, the data subjects, the producers that feed them and the connection
 * state, and reports changes as Qt signals. A typical data getter builds its subject together with
 * a producer; the base producer getters return null, so a subclass has to supply one before data
 * can appear. State setters do not emit: they post an event through postSignal(), and
 * customEvent() emits the matching signal on the toolkit's own thread. Once shutdown has started,
 * queued signals are dropped, except the final one that destroy() posts.
 */
#include "RyQRobotToolkit.h"

#include <QCoreApplication>
#include <QVariant>

#include "RyLog.h"
#include "RyQEmitSignalEvent.h"
#include "RyQAudioData.h"
#include "RyQCameraCollectionData.h"
#include "RyQCameraData.h"
#include "RyQCameraProducer.h"
#include "RyQClientActionData.h"
#include "RyQClientActionProducer.h"
#include "RyQCommMonitorData.h"
#include "RyQCommMonitorProducer.h"
#include "RyQDockingStatusData.h"
#include "RyQDockingStatusProducer.h"
#include "RyQDownloadStatusData.h"
#include "RyQMappingStatusData.h"
#include "RyQMappingStatusProducer.h"
#include "RyQRobotAuxPolyData.h"
#include "RyQRobotAuxPolyProducer.h"
#include "RyQRobotAuxTextData.h"
#include "RyQRobotAuxTextProducer.h"
#include "RyQRobotData.h"
#include "RyQRobotProducer.h"
#include "RyQRobotStatusData.h"
#include "RyQRobotStatusProducer.h"
#include "RyQConfigData.h"
#include "RyQDirData.h"
#include "RyQEnv.h"
#include "RyQFileTransferMgr.h"
#include "RyQMessageMgr.h"
#include "RyQGlobal.h"
#include "RyQMapData.h"
#include "RyQMapDefaultPrototypesRobot.h"
#include "RyQMapProducer.h"
#include "RyQMapRobotPrototypeMgr.h"
#include "RyQRobotCommander.h"
#include "RyQSubRobotListData.h"
#include "RyQTaskListData.h"
#include "RyQCameraCollectionProducer.h"
#include "RyQRobotTaskListProducer.h"
#include "RyQRouteListData.h"
#include "RyQRouteListProducer.h"
#include "RyQSubRobotListProducer.h"
#include "RyQVideoData.h"
#include "RyQVideoProducer.h"

// The toolkit has no QObject parent, so Qt's object tree does not delete it: someone has to call
// destroy() or delete it. Members set to null here are made later, on demand.
RyQRobotToolkit::RyQRobotToolkit(int robotId)
  : QObject(nullptr),
    myIsInitialized(false),
    myIsConnected(false),
    myIsShutdownStarted(false),
    myIsShutdownComplete(false),
    myExitErrorCode(0),
    myRobotId(robotId),
    myPrototypeMgr(nullptr),
    myRobotCommander(nullptr),
    mySubRobotListData(nullptr),
    mySchedTaskListData(nullptr),
    myTaskListData(nullptr)
{
}

// By the time this body runs, the subclass part of the object is already gone. Stopping a producer
// from here must therefore not depend on members of a subclass.
RyQRobotToolkit::~RyQRobotToolkit()
{
  qDebug("%s~RyQRobotToolkit() destroying toolkit for robot %i", myLogPrefix.c_str(),
         myRobotId);
  releaseMembers();
  qDebug("%s~RyQRobotToolkit() toolkit for robot %i destroyed", myLogPrefix.c_str(),
         myRobotId);
}

// Stops a producer before giving it up, so that it no longer feeds a subject that is about to go.
// The pointer is taken by reference and nulled, so releasing the same member twice does no harm.
// The dynamic_cast needs P to be a polymorphic type.
template <typename P>
void RyQRobotToolkit::releaseProducer(P *&producer)
{
  if (producer == nullptr)
    return;
  producer->stopProduction();
  // A producer that is a Qt object may still have events on their way to
  // it: it goes once they are dropped.
  if (QObject *object = dynamic_cast<QObject *>(producer))
    object->deleteLater();
  else
    delete producer;
  producer = nullptr;
}

// Gives a subject up through its own destroy() instead of delete, and nulls the caller's pointer.
// A subject that was not asked for is still null and is skipped.
template <typename S>
void RyQRobotToolkit::releaseSubject(S *&subject)
{
  if (subject == nullptr)
    return;
  subject->destroy();
  subject = nullptr;
}

// Lets go of the toolkit's objects in an order that matters: a producer is released before the
// subject it writes to, as the reverse would leave it running with a destroyed target. A new pair
// of members has to keep that order. The whole release runs under the toolkit's lock.
void RyQRobotToolkit::releaseMembers()
{
  lock("RyQRobotToolkit::~RyQRobotToolkit()");
  if (myRobotCommander != nullptr)
    myRobotCommander->destroy();
  myRobotCommander = nullptr;
  releaseProducer(myRobotProducer);
  releaseSubject(myRobotData);
  releaseProducer(myClientActionProducer);
  releaseSubject(myClientActionData);
  if (myCommMonitorProducer != nullptr)
  {
    myCommMonitorProducer->stopProduction();
    // A Qt object: its pending events may still name it.
    myCommMonitorProducer->deleteLater();
    myCommMonitorProducer = nullptr;
  }
  releaseSubject(myCommMonitorData);
  releaseProducer(myDockingStatusProducer);
  releaseSubject(myDockingStatusData);
  releaseSubject(myDownloadStatusData);
  releaseProducer(myLocalizationProducer);
  releaseSubject(myLocalizationData);
  releaseProducer(myMappingStatusProducer);
  releaseSubject(myMappingStatusData);
  releaseProducer(myPathProducer);
  releaseSubject(myPathData);
  releaseProducer(myRobotStatusProducer);
  releaseSubject(myRobotStatusData);
  // All auxiliary producers stop before the first auxiliary subject goes. releaseProducer() nulls
  // the pointers inside the entries but leaves the keys, so the map is cleared separately.
  for (auto &entry : myAuxProducerMap)
    releaseProducer(entry.second);
  myAuxProducerMap.clear();
  for (auto &entry : myAuxDataMap)
    releaseSubject(entry.second);
  myAuxDataMap.clear();
  releaseProducer(myAuxTextProducer);
  releaseSubject(myAuxTextData);
  releaseProducer(myCameraCollectionProducer);
  // The cameras' own producers talk to the connection: they stop now, not
  // when the collection's deferred deletion comes.
  if (myCameraCollectionData != nullptr)
    myCameraCollectionData->clearCameras();
  releaseSubject(myCameraCollectionData);
  releaseProducer(myRouteListProducer);
  releaseSubject(myRouteListData);
  // The subjects of these three producers are destroyed further down, which still keeps each
  // producer ahead of its data.
  releaseProducer(mySchedTaskListProducer);
  releaseProducer(myTaskListProducer);
  releaseProducer(mySubRobotListProducer);
  // The map producer is deleted at once, without the deferred deletion that releaseProducer() uses
  // for Qt objects.
  if (RyQMapProducer *producer = myMapProducerPtr.data())
  {
    producer->stopProduction();
    delete producer;
  }
  myMapProducerPtr.clear();
  if (myPrototypeMgr != nullptr)
    myPrototypeMgr->destroy();
  myPrototypeMgr = nullptr;
  if (mySchedTaskListData != nullptr)
    mySchedTaskListData->destroy();
  mySchedTaskListData = nullptr;
  if (mySubRobotListData != nullptr)
    mySubRobotListData->destroy();
  mySubRobotListData = nullptr;
  if (myTaskListData != nullptr)
    myTaskListData->destroy();
  myTaskListData = nullptr;
  if (myFileTransferMgr != nullptr)
    myFileTransferMgr->destroy();
  myFileTransferMgr = nullptr;
  if (myDirData != nullptr)
    myDirData->destroy();
  myDirData = nullptr;
  if (myConfigData != nullptr)
    myConfigData->destroy();
  myConfigData = nullptr;
  if (myMessageMgr != nullptr)
    myMessageMgr->destroy();
  myMessageMgr = nullptr;
  releaseSubject(myAudioData);
  unlock("RyQRobotToolkit::~RyQRobotToolkit()");
}

// Only looks the toolkit up and does not create one, so callers must be ready for null. The
// warning is for an id the environment does not know; when the id is known but has no toolkit,
// null comes back without a message.
RyQRobotToolkit *RyQRobotToolkit::getIt(int robotId)
{
  RyQEnv *env = RyQEnv::getIt();
  RyQRobotToolkit *toolkit = env->getToolkit(robotId);
  if (toolkit == nullptr && !env->hasRobotId(robotId))
    qWarning("RyQRobotToolkit::getIt(%i) called before toolkit initialized", robotId);
  return toolkit;
}

// RYQ_ASSERT doubles as the condition here, so a null toolkit is turned away before robotId() is
// called on it. A refusal by addToolkit() is logged, and the caller gets no result to test.
void RyQRobotToolkit::setIt(RyQRobotToolkit *it)
{
  if (!RYQ_ASSERT(it != NULL))
    return;
  if (!RyQEnv::getIt()->addToolkit(it))
    qWarning("RyQRobotToolkit::setIt(), error setting toolkit for robot %i", it->robotId());
}

int RyQRobotToolkit::robotId() { return myRobotId; }

QString RyQRobotToolkit::getRobotName() { return QString(QLatin1String("")); }

// Whole phrases are translated, with %1 for the name, so that a translation can put the name where
// its grammar wants it. A robot named A1 that is no central server gives "Robot A1" or "robot A1".
QString RyQRobotToolkit::getRobotDescription(bool capitalized)
{
  const QString name = getRobotName();
  if (isCentralServer())
    return (capitalized ? tr("Central %1") : tr("central server %1")).arg(name);
  return (capitalized ? tr("Robot %1") : tr("robot %1")).arg(name);
}

bool RyQRobotToolkit::isInitialized() { return myIsInitialized; }

// Connects slots for initialization and destruction and returns whether initialization has already
// happened. On true the initialized slot is not connected, so the caller must do its start-up work
// itself; on false it waits for the signal. setInit() raises the flag before the queued signal is
// delivered, so a receiver that first asks in between gets true and is not called as well.
bool RyQRobotToolkit::connectInitialized(QObject *receiver, const char *initializedSlot,
                                         const char *destroyedSlot)
{
  if (receiver == nullptr)
    return myIsInitialized;
  if (destroyedSlot != nullptr)
  {
    // Disconnecting first keeps a repeated call from adding a second connection, which would run
    // the slot twice for one signal.
    disconnect(this, SIGNAL(destroyed()), receiver, destroyedSlot);
    connect(this, SIGNAL(destroyed()), receiver, destroyedSlot);
  }
  if (!myIsInitialized && initializedSlot != nullptr)
  {
    disconnect(this, SIGNAL(initialized()), receiver, initializedSlot);
    connect(this, SIGNAL(initialized()), receiver, initializedSlot);
  }
  return myIsInitialized;
}

// Creates the manager on first use. The pointer is tested again under the lock because another
// thread may have created the manager while this one was waiting.
RyQMapRobotPrototypeMgr *RyQRobotToolkit::getPrototypeMgr()
{
  if (myPrototypeMgr != nullptr)
    return myPrototypeMgr;
  lock("RyQRobotToolkit::getPrototypeMgr()");
  if (myPrototypeMgr == nullptr)
  {
    RyQMapRobotPrototypeMgr *prototypeMgr = new RyQMapRobotPrototypeMgr(myRobotId);
    if (RYQ_ASSERT(prototypeMgr != NULL) && !isCentralServer())
    {
      // A central server's manager gets no default robot prototypes here.
      RyQMapDefaultPrototypesRobot defaults;
      defaults.registerDefaults(prototypeMgr);
    }
    // Stored only after the defaults are registered, since the first test in this method reads the
    // member without the lock.
    myPrototypeMgr = prototypeMgr;
  }
  unlock("RyQRobotToolkit::getPrototypeMgr()");
  return myPrototypeMgr;
}

RyQRobotCommander *RyQRobotToolkit::getRobotCommander() { return nullptr; }

bool RyQRobotToolkit::hasData(const QString &) { return false; }

bool RyQRobotToolkit::hasMapData() { return hasData(QString("mapData")); }

// Connects the receiver to mapDataLoaded if the toolkit has map data at all; otherwise nothing is
// connected and false comes back. With a null receiver or member the answer can still be true,
// which lets customEvent() fetch the map without connecting anything.
bool RyQRobotToolkit::prepareMapData(QObject *receiver, const char *member)
{
  if (!hasMapData())
    return false;
  if (receiver != nullptr && member != nullptr)
  {
    // Disconnected first so that asking again does not connect twice.
    disconnect(this, SIGNAL(mapDataLoaded(QString,bool)), receiver, member);
    connect(this, SIGNAL(mapDataLoaded(QString,bool)), receiver, member);
  }
  return true;
}

// Connects the receiver before looking for the map, so that it does not miss a load that ends in
// the meantime. A map the environment already holds for this robot is returned first; failing
// that, a producer is obtained, remembered and started, and later calls reuse it. The receiver
// stays connected even when null is returned for want of a producer.
RyQMapData *RyQRobotToolkit::getMapData(QObject *receiver, const char *member)
{
  if (!prepareMapData(receiver, member))
    return nullptr;
  if (RyQMapData *mapData = RyQEnv::getIt()->getRobotMapData(myRobotId))
    return mapData;
  if (myMapProducerPtr.isNull())
  {
    RyQMapProducer *producer = getMapProducer();
    if (producer == nullptr)
    {
      qDebug("%sgetMapData() map producer not created", myLogPrefix.c_str());
      return nullptr;
    }
    myMapProducerPtr = producer;
    producer->startProduction();
  }
  // The pointer is tested once more because startProduction() may have run since it was set.
  return myMapProducerPtr.isNull() ? nullptr : myMapProducerPtr->getMapData();
}

RyQMapProducer *RyQRobotToolkit::getMapProducer() { return nullptr; }

// Shows the pattern of the getters built on lazySubject(): one lambda supplies the producer, the
// other builds the subject and links the two. The link runs both ways here, through setProducer()
// and setTaskListData().
RyQTaskListData *RyQRobotToolkit::getTaskListData()
{
  return lazySubject(myTaskListData, "RyQRobotToolkit::getTaskListData()",
                     [this] { return getTaskListProducer(); },
                     [this](auto *producer) {
                       auto *subject = new RyQTaskListData(myRobotId);
                       subject->setObjectName(QStringLiteral("Robot Task List"));
                       subject->setProducer(producer);
                       producer->setTaskListData(subject);
                       return subject;
                     });
}

// Uses the same data class as getTaskListData(), but with its own member and producer; the object
// names tell the two subjects apart.
RyQTaskListData *RyQRobotToolkit::getSchedTaskListData()
{
  return lazySubject(mySchedTaskListData, "RyQRobotToolkit::getSchedTaskListData()",
                     [this] { return getSchedTaskListProducer(); },
                     [this](auto *producer) {
                       auto *subject = new RyQTaskListData(myRobotId);
                       subject->setObjectName(QStringLiteral("Schedule Task List"));
                       subject->setProducer(producer);
                       producer->setTaskListData(subject);
                       return subject;
                     });
}

RyQRouteListData *RyQRobotToolkit::getRouteListData()
{
  return lazySubject(myRouteListData, "RyQRobotToolkit::getRouteListData()",
                     [this] { return getRouteListProducer(); },
                     [this](auto *producer) {
                       // The constructor already gives the subject its producer, so only the way
                       // back, from producer to subject, is left to set.
                       auto *subject = new RyQRouteListData(myRobotId, producer);
                       producer->setRouteListData(subject);
                       return subject;
                     });
}

RyQSubRobotListData *RyQRobotToolkit::getSubRobotListData()
{
  return lazySubject(mySubRobotListData, "RyQRobotToolkit::getSubRobotListData()",
                     [this] { return getSubRobotListProducer(); },
                     [this](auto *producer) {
                       auto *subject = new RyQSubRobotListData(myRobotId, producer);
                       producer->setSubRobotListData(subject);
                       return subject;
                     });
}

RyQConfigData *RyQRobotToolkit::getServerConfigData() { return nullptr; }

RyQRobotData *RyQRobotToolkit::getRobotData()
{
  return lazySubject(myRobotData, "RyQRobotToolkit::getRobotData()",
                     [this] { return getRobotProducer(); },
                     [this](RyQRobotProducer *producer) {
                       auto *subject = new RyQRobotData(myRobotId, producer);
                       // Type and map object name are set before the producer learns of the
                       // subject, so they are in place when it first delivers something.
                       subject->setType("robotData");
                       subject->setMapObjectName("robot");
                       producer->setRobotData(subject);
                       return subject;
                     });
}

RyQRobotStatusData *RyQRobotToolkit::getRobotStatusData()
{
  return lazySubject(myRobotStatusData, "RyQRobotToolkit::getRobotStatusData()",
                     [this] { return getRobotStatusProducer(); },
                     [this](auto *producer) {
                       auto *subject = new RyQRobotStatusData(myRobotId, producer);
                       producer->setStatusData(subject);
                       return subject;
                     });
}

RyQDockingStatusData *RyQRobotToolkit::getDockingStatusData()
{
  return lazySubject(myDockingStatusData, "RyQRobotToolkit::getDockingStatusData()",
                     [this] { return getDockingStatusProducer(); },
                     [this](auto *producer) {
                       auto *subject = new RyQDockingStatusData(myRobotId, producer);
                       producer->setDockingStatusData(subject);
                       return subject;
                     });
}

RyQMappingStatusData *RyQRobotToolkit::getMappingStatusData()
{
  return lazySubject(myMappingStatusData, "RyQRobotToolkit::getMappingStatusData()",
                     [this] { return getMappingStatusProducer(); },
                     [this](auto *producer) {
                       auto *subject = new RyQMappingStatusData(myRobotId, producer);
                       producer->setMappingStatusData(subject);
                       return subject;
                     });
}

RyQCommMonitorData *RyQRobotToolkit::getCommMonitorData()
{
  return lazySubject(myCommMonitorData, "RyQRobotToolkit::getCommMonitorData()",
                     [this] { return getCommMonitorProducer(); },
                     [this](auto *producer) {
                       auto *subject = new RyQCommMonitorData(myRobotId, producer, producer);
                       producer->setCommMonitorData(subject);
                       return subject;
                     });
}

RyQClientActionData *RyQRobotToolkit::getClientActionData()
{
  return lazySubject(myClientActionData, "RyQRobotToolkit::getClientActionData()",
                     [this] { return getClientActionProducer(); },
                     [this](auto *producer) {
                       // Unlike its neighbours, this subject is not handed its producer: the link
                       // made here runs from producer to subject only.
                       auto *subject = new RyQClientActionData(myRobotId);
                       producer->setClientActionData(subject);
                       return subject;
                     });
}

RyQRobotAuxTextData *RyQRobotToolkit::getAuxTextData()
{
  return lazySubject(myAuxTextData, "RyQRobotToolkit::getAuxTextData()",
                     [this] { return getAuxTextProducer(); },
                     [this](auto *producer) {
                       auto *subject = new RyQRobotAuxTextData(myRobotId, producer);
                       producer->setTextData(subject);
                       return subject;
                     });
}

// The question goes through getAuxTextData(), so asking it can itself set up the producer and the
// subject. A subject that exists but has no labels yet counts as no data.
bool RyQRobotToolkit::hasAuxTextData()
{
  RyQRobotAuxTextData *text = getAuxTextData();
  return text != nullptr && text->labelCount() > 0;
}

// Needs no producer, so it does its own creation under the lock, with a second test for a thread
// that waited while another one created the subject.
RyQDownloadStatusData *RyQRobotToolkit::getDownloadStatusData()
{
  if (myDownloadStatusData != nullptr)
    return myDownloadStatusData;
  lock("RyQRobotToolkit::getDownloadStatusData()");
  if (myDownloadStatusData == nullptr)
  {
    // Created and moved within one call: Qt lets only the thread an object lives in move it
    // elsewhere, and here that is the thread that has just created it. Without an application
    // object the subject stays where it was made.
    myDownloadStatusData = new RyQDownloadStatusData(myRobotId);
    RYQ_ASSERT(myDownloadStatusData != NULL);
    // A notice from the network thread may be the first to ask: the
    // subject takes its notices in on the GUI thread all the same.
    if (QCoreApplication::instance() != nullptr &&
        myDownloadStatusData->thread() != QCoreApplication::instance()->thread())
      myDownloadStatusData->moveToThread(QCoreApplication::instance()->thread());
    // With no producer to wait for, the subject is marked initialized as soon as it is made.
    myDownloadStatusData->setInitialized(true);
  }
  unlock("RyQRobotToolkit::getDownloadStatusData()");
  return myDownloadStatusData;
}

RyQAudioData *RyQRobotToolkit::getAudioData() { return myAudioData; }

// Shared by the localization, path and named auxiliary data. The caller has to store the result
// where releaseMembers() will find it, and has to tell the producer about it with setPolyData().
RyQRobotAuxPolyData *RyQRobotToolkit::makeAuxPolyData(RyQRobotAuxPolyProducer *producer,
                                                      const char *objectName, const QString &type,
                                                      const QString &mapObjectName)
{
  auto *data = new RyQRobotAuxPolyData(myRobotId, producer);
  data->setObjectName(objectName);
  data->setType(type);
  data->setMapObjectName(mapObjectName);
  return data;
}

// The base class has no source of data, so this and the producer getters below return null; a
// subclass supplies those its robot can feed. getAuxData() reads a null producer as an unknown
// name.
RyQRobotProducer *RyQRobotToolkit::getRobotProducer() { return nullptr; }
RyQRobotStatusProducer *RyQRobotToolkit::getRobotStatusProducer() { return nullptr; }
RyQDockingStatusProducer *RyQRobotToolkit::getDockingStatusProducer() { return nullptr; }
RyQMappingStatusProducer *RyQRobotToolkit::getMappingStatusProducer() { return nullptr; }
RyQCommMonitorProducer *RyQRobotToolkit::getCommMonitorProducer() { return nullptr; }
RyQClientActionProducer *RyQRobotToolkit::getClientActionProducer() { return nullptr; }
RyQRobotAuxPolyProducer *RyQRobotToolkit::getLocalizationProducer() { return nullptr; }
RyQRobotAuxPolyProducer *RyQRobotToolkit::getPathProducer() { return nullptr; }
RyQRobotAuxPolyProducer *RyQRobotToolkit::getAuxDataProducer(const QString &) { return nullptr; }
RyQRobotAuxTextProducer *RyQRobotToolkit::getAuxTextProducer() { return nullptr; }
RyQRouteListProducer *RyQRobotToolkit::getRouteListProducer() { return nullptr; }
RyQRobotTaskListProducer *RyQRobotToolkit::getTaskListProducer() { return nullptr; }
RyQRobotTaskListProducer *RyQRobotToolkit::getSchedTaskListProducer() { return nullptr; }
RyQSubRobotListProducer *RyQRobotToolkit::getSubRobotListProducer() { return nullptr; }
RyQCameraCollectionProducer *RyQRobotToolkit::getCameraCollectionProducer() { return nullptr; }
RyQCameraProducer *RyQRobotToolkit::getCameraProducer(const QString &) { return nullptr; }
RyQVideoProducer *RyQRobotToolkit::getVideoProducer(const QString &) { return nullptr; }
// This getter and the three below create nothing: they return the member as it stands, null
// included. The toolkit destroys these objects in releaseMembers(), so callers must not delete
// them.
RyQMessageMgr *RyQRobotToolkit::getMessageMgr() { return myMessageMgr; }

RyQConfigData *RyQRobotToolkit::getConfigData() { return myConfigData; }

RyQFileTransferMgr *RyQRobotToolkit::getFileTransferMgr() { return myFileTransferMgr; }

RyQDirData *RyQRobotToolkit::getDirData() { return myDirData; }


RyQCameraCollectionData *RyQRobotToolkit::getCameraCollectionData()
{
  return lazySubject(myCameraCollectionData, "RyQRobotToolkit::getCameraCollectionData()",
                     [this] { return getCameraCollectionProducer(); },
                     [this](auto *producer) {
                       auto *subject = new RyQCameraCollectionData(myRobotId, producer);
                       producer->initCameraCollectionData(subject);
                       return subject;
                     });
}

// Cameras are reached through the collection, so the first request for one may create the
// collection. Without a collection the answer is null; otherwise the collection decides what an
// unknown name gives.
RyQCameraData *RyQRobotToolkit::getCameraData(const QString &cameraName)
{
  RyQCameraCollectionData *cameras = getCameraCollectionData();
  return cameras != nullptr ? cameras->getCameraData(cameraName) : nullptr;
}

RyQVideoData *RyQRobotToolkit::getVideoData(const QString &cameraName)
{
  RyQCameraCollectionData *cameras = getCameraCollectionData();
  return cameras != nullptr ? cameras->getVideoData(cameraName) : nullptr;
}

RyQPolyData *RyQRobotToolkit::getLocalizationData()
{
  return lazySubject(myLocalizationData, "RyQRobotToolkit::getLocalizationData()",
                     [this] { return getLocalizationProducer(); },
                     [this](auto *producer) {
                       auto *subject = makeAuxPolyData(producer, "Localization Data", "locData", "localization");
                       producer->setPolyData(subject);
                       return subject;
                     });
}

RyQPolyData *RyQRobotToolkit::getPathData()
{
  return lazySubject(myPathData, "RyQRobotToolkit::getPathData()",
                     [this] { return getPathProducer(); },
                     [this](auto *producer) {
                       auto *subject = makeAuxPolyData(producer, "Path Data", "pathData", "path");
                       producer->setPolyData(subject);
                       return subject;
                     });
}

QStringList RyQRobotToolkit::getAuxDataNames() { return QStringList(); }

// Finds or creates the subject for one auxiliary name. The lock covers both the search and the
// insertion, so two threads asking for the same new name do not create two subjects. A null name
// is refused, while an empty string that is not null goes on to the search.
RyQPolyData *RyQRobotToolkit::getAuxData(const QString &name)
{
  if (name.isNull())
    return nullptr;
  std::string key;
  RyQ::toStdString(&key, name);
  lock("RyQRobotToolkit::getAuxData()");
  RyQRobotAuxPolyData *subject = nullptr;
  // find() is used because operator[] would add a null entry for an unknown name. As it is, a name
  // without a producer leaves no trace, and a later call asks for the producer again.
  auto it = myAuxDataMap.find(key);
  if (it != myAuxDataMap.end())
  {
    subject = it->second;
  }
  else if (RyQRobotAuxPolyProducer *producer = getAuxDataProducer(name))
  {
    subject = makeAuxPolyData(producer, key.c_str(), name, name);
    myAuxDataMap[key] = subject;
    producer->setPolyData(subject);
  }
  unlock("RyQRobotToolkit::getAuxData()");
  return subject;
}

// Only the flag travels with the event. customEvent() looks the map up on delivery, so the signal
// carries the id of the map found at that moment.
void RyQRobotToolkit::setMapDataLoaded(bool isLoaded)
{
  postSignal(MAP_DATA_LOADED_SIGNAL_ID, new QVariant(isLoaded));
}

bool RyQRobotToolkit::isConnected() { return myIsConnected; }

bool RyQRobotToolkit::isCentralServer() { return false; }

int RyQRobotToolkit::getParentRobotId() { return 0; }

RyQScheduleData *RyQRobotToolkit::getScheduleData() { return nullptr; }

// A central server with id 5 answers 5, and so does a robot whose parent id is 5. A toolkit that
// keeps the base defaults answers 0.
int RyQRobotToolkit::getServerGroupRobotId()
{
  return isCentralServer() ? robotId() : getParentRobotId();
}

bool RyQRobotToolkit::isSubRobot() { return false; }

// The text is copied under the lock, so a setter on another thread cannot change it during the
// conversion. The caller gets its own copy.
QString RyQRobotToolkit::getErrorMessage()
{
  lock("RyQRobotToolkit::getErrorMessage()");
  const QString text = RyQ::toQString(myErrorMessage);
  unlock("RyQRobotToolkit::getErrorMessage()");
  return text;
}

QString RyQRobotToolkit::getDisconnectMessage()
{
  lock("RyQRobotToolkit::getDisconnectMessage()");
  const QString text = myDisconnectMessage;
  unlock("RyQRobotToolkit::getDisconnectMessage()");
  return text;
}

int RyQRobotToolkit::getExitErrorCode() { return myExitErrorCode; }

bool RyQRobotToolkit::isShutdownStarted() { return myIsShutdownStarted; }

bool RyQRobotToolkit::getCustomFlag() { return myCustomFlag; }

void RyQRobotToolkit::setCustomFlag(bool isSet) { myCustomFlag = isSet; }

// Runs both halves back to back, for callers with nothing to wait for in between. Each half acts
// once, so a shutdown already begun is only completed here.
void RyQRobotToolkit::shutdown()
{
  qDebug("%sshutdown in progress", myLogPrefix.c_str());
  startNonBlockingShutdown();
  finishNonBlockingShutdown();
}

void RyQRobotToolkit::startNonBlockingShutdown()
{
  if (myIsShutdownStarted)
    return;
  // Raised before the signal, so a slot that calls back into this method returns at once. From
  // here on customEvent() drops queued signals, which is why aboutToShutdown and shutdownComplete
  // are emitted directly: posted ones would not arrive.
  myIsShutdownStarted = true;
  emit aboutToShutdown(myRobotId);
}

void RyQRobotToolkit::finishNonBlockingShutdown()
{
  if (myIsShutdownComplete)
    return;
  myIsShutdownComplete = true;
  emit shutdownComplete(myRobotId);
}

bool RyQRobotToolkit::isReadyToDelete() { return true; }

// Returns immediately; the toolkit lives on until its event loop has worked through both posted
// events.
void RyQRobotToolkit::destroy()
{
  // Events are delivered in the order posted, so the end is announced and
  // every connection cut before the deferred deletion runs.
  postSignal(DESTROY_SIGNAL_ID);
  deleteLater();
}

// The name passed in is ignored here. No guard object pairs the calls, so each path that returns
// after lock() has to call unlock() itself.
void RyQRobotToolkit::lock(const char *) { myMutex.lock(); }

void RyQRobotToolkit::unlock(const char *) { myMutex.unlock(); }

void RyQRobotToolkit::setStartupComplete() {}

void RyQRobotToolkit::setInit() { setInit(true); }

// Announces initialization once per change from false to true; a repeated value is ignored. Going
// back to false is silent, but lets a later true announce itself again.
void RyQRobotToolkit::setInit(bool init)
{
  lock("RyQRobotToolkit::setInit()");
  if (init == myIsInitialized)
  {
    unlock("RyQRobotToolkit::setInit()");
    return;
  }
  myIsInitialized = init;
  if (!init)
  {
    unlock("RyQRobotToolkit::setInit()");
    return;
  }
  if (isCentralServer() || RyQEnv::getIt()->isMultiRobot())
  {
    // Cleared first because the text is appended below, and a second initialization would
    // otherwise lengthen the old prefix. A robot named A1 with id 3 ends up with "A1[3]:
    // RyQRobotToolkit: ", one without a name with "RyQRobotToolkit: ".
    myLogPrefix.clear();
    const QString name = getRobotName();
    if (!name.isEmpty())
    {
      // snprintf() cuts the text to 511 characters and a terminator, so an overlong name loses its
      // end, the id and the colon.
      char buf[512];
      // A central server names its robots: their names are escaped once
      // here for every line that starts with them.
      snprintf(buf, sizeof(buf), "%s[%i]: ", RyLog::escaped(qUtf8Printable(name)).c_str(),
               myRobotId);
      myLogPrefix = buf;
    }
    myLogPrefix += "RyQRobotToolkit: ";
  }
  // An error already on record is not covered up by the success text. Where that text is posted,
  // it reaches listeners before initialized(), as events arrive in the order posted.
  if (myErrorMessage.empty())
    postSignal(STATUS_MESSAGE_SIGNAL_ID, new QVariant(tr("Initialization complete.")));
  postSignal(INITIALIZED_SIGNAL_ID);
  unlock("RyQRobotToolkit::setInit()");
}

// Posts one signal per real change. After shutdown has started, changes are ignored, so
// isConnected() keeps the last value it had before.
void RyQRobotToolkit::setConnected(bool connected)
{
  lock("RyQRobotToolkit::setConnected()");
  if (connected != myIsConnected && !myIsShutdownStarted)
  {
    qDebug("%ssetConnected() robot = %i, connected = %i", myLogPrefix.c_str(), myRobotId,
           connected ? 1 : 0);
    myIsConnected = connected;
    // A new connection has not been lost yet.
    if (connected)
      myDisconnectMessage.clear();
    postSignal(CONNECTION_CHANGED_SIGNAL_ID, new QVariant(connected));
  }
  unlock("RyQRobotToolkit::setConnected()");
}

// Unlike setConnected(), this posts a signal even when the text is the same as before. A text that
// is not empty also keeps setInit() from posting its success message.
void RyQRobotToolkit::setErrorMessage(const QString &text)
{
  lock("RyQRobotToolkit::setErrorMessage()");
  RyQ::toStdString(&myErrorMessage, text);
  postSignal(ERROR_MESSAGE_SIGNAL_ID, new QVariant(text));
  unlock("RyQRobotToolkit::setErrorMessage()");
}

// Posts no signal, so the text has to be stored before setConnected(false) if listeners to
// connectionChanged are to read it.
void RyQRobotToolkit::setDisconnectMessage(const QString &text)
{
  lock("RyQRobotToolkit::setDisconnectMessage()");
  myDisconnectMessage = text;
  unlock("RyQRobotToolkit::setDisconnectMessage()");
}

// exchange() stores the new code and returns the old one in a single step, so two threads setting
// the same code post one signal between them. Starting from 0, setting 3 gets 0 back and posts;
// setting 3 again gets 3 back and posts nothing.
void RyQRobotToolkit::setExitErrorCode(int code)
{
  if (myExitErrorCode.exchange(code) != code)
    postSignal(EXIT_ERROR_CODE_SIGNAL_ID, new QVariant(code));
}

void RyQRobotToolkit::setStatusMessage(const QString &text)
{
  postSignal(STATUS_MESSAGE_SIGNAL_ID, new QVariant(text));
}

// postEvent() may be called from any thread and takes ownership of the event, which must therefore
// be on the heap. Delivery happens in the thread the toolkit lives in.
void RyQRobotToolkit::postSignal(unsigned int signalId, QVariant *value)
{
  QCoreApplication::postEvent(this, new RyQEmitSignalEvent(signalId, value));
}

// Turns posted events back into signals. Events of other kinds, and signal ids the switch does not
// know, go on to QObject.
void RyQRobotToolkit::customEvent(QEvent *event)
{
  RyQEmitSignalEvent *sigEvent = RyQEmitSignalEvent::fromEvent(event);
  if (sigEvent == nullptr)
  {
    QObject::customEvent(event);
    return;
  }
  const unsigned int signalId = sigEvent->getSignalId();
  // This also drops signals posted before the shutdown but not yet delivered, such as a late error
  // message. The destroy signal has to pass, or receivers would not learn that the toolkit is
  // going.
  if (myIsShutdownStarted && signalId != DESTROY_SIGNAL_ID)
  {
    qDebug("%scustomEvent() robot %i dropping event due to shutdown (signal ID = %i)",
           myLogPrefix.c_str(), myRobotId, static_cast<int>(signalId));
    return;
  }
  const QVariant *value = sigEvent->getSignalParam();
  switch (signalId)
  {
  case INITIALIZED_SIGNAL_ID:
    emit initialized();
    break;
  case CONNECTION_CHANGED_SIGNAL_ID:
  {
    // Both overloads are emitted for one change: the plain one first, then the one with the robot
    // id for listeners that watch several robots.
    const bool connected = (value != nullptr) && value->toBool();
    emit connectionChanged(connected);
    emit connectionChanged(myRobotId, connected);
    break;
  }
  case STATUS_MESSAGE_SIGNAL_ID:
    emit statusMessageChanged(value != nullptr ? value->toString() : QString());
    break;
  case ERROR_MESSAGE_SIGNAL_ID:
    emit errorMessageChanged(value != nullptr ? value->toString() : QString());
    break;
  case MAP_DATA_LOADED_SIGNAL_ID:
  {
    // The null arguments fetch the map without connecting a receiver. The signal goes out even if
    // no map is found.
    RyQMapData *mapData = getMapData(nullptr, nullptr);
    emit mapDataLoaded(mapData != nullptr ? mapData->mapId().toQString() : QString(""),
                       (value != nullptr) && value->toBool());
    break;
  }
  case ROUTE_LIST_DATA_LOADED_SIGNAL_ID:
    emit routeListDataLoaded((value != nullptr) && value->toBool());
    break;
  case EXIT_ERROR_CODE_SIGNAL_ID:
    emit exitErrorCodeChanged(value != nullptr ? value->toInt() : 0);
    break;
  case DESTROY_SIGNAL_ID:
    lock("RyQRobotToolkit::customEvent()");
    emit destroyed(this);
    // QObject's destructor emits destroyed() once more. With the connections cut here, receivers
    // hear of the end a single time, while the toolkit is still whole.
    disconnect(this, nullptr, nullptr, nullptr);
    unlock("RyQRobotToolkit::customEvent()");
    break;
  default:
    QObject::customEvent(event);
    break;
  }
}
