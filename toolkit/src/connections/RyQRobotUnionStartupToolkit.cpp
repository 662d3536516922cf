/*
 * Presents several robot toolkits as one start-up toolkit. Robots join through addRobot(), which
 * puts their toolkit in myMembers and passes the id on to the six union objects; a shutdown signal
 * from RyQEnv takes them out in the same way. Commander, robot, status, audio, camera and
 * prototype requests are answered by the union's own objects, most other data by the first member
 * that has it. Until setInit(true), answers come from the members and some are recorded on the
 * way; afterwards the configuration, data availability, drawing names and text-data answers come
 * from those records.
 */
#include "RyQRobotUnionStartupToolkit.h"

#include "RyLog.h"
#include "RyQConfigData.h"
#include "RyQEnv.h"
#include "RyQGlobal.h"
#include "RyQRobotAuxTextData.h"
#include "RyQRobotUnionStartupAudioData.h"
#include "RyQRobotUnionStartupCameraCollectionData.h"
#include "RyQRobotUnionStartupCommander.h"
#include "RyQRobotUnionStartupConfigData.h"
#include "RyQRobotUnionStartupMapRobotPrototypeMgr.h"
#include "RyQRobotUnionStartupRobotData.h"
#include "RyQRobotUnionStartupStatusData.h"

// The six union objects are made with the union's own id and start without members; addRobot()
// fills them later.
RyQRobotUnionStartupToolkit::RyQRobotUnionStartupToolkit(int robotId)
  : RyQRobotToolkit(robotId), myHasAuxTextData(false)
{
  qDebug("-------------------------------------------------------------------");
  qDebug("RyQRobotUnionStartupToolkit creating toolkit id %i", robotId);
  myUnionCommander = new RyQRobotUnionStartupCommander(robotId);
  myUnionAudioData = new RyQRobotUnionStartupAudioData(robotId);
  myUnionCameraCollectionData = new RyQRobotUnionStartupCameraCollectionData(robotId);
  myUnionRobotData = new RyQRobotUnionStartupRobotData(robotId);
  myUnionStatusData = new RyQRobotUnionStartupStatusData(robotId);
  myUnionPrototypeMgr = new RyQRobotUnionStartupMapRobotPrototypeMgr(robotId);
  // Connected last, because the handler calls removeRobot() on all the union objects made above.
  connect(RyQEnv::getIt(), &RyQEnv::robotToolkitShutdown, this,
          &RyQRobotUnionStartupToolkit::handleRobotToolkitShutdown);
}

namespace {

/// Lets go of an object of the union: it goes once its pending events are
/// delivered, as the objects of every toolkit do.
template <typename T>
void release(T *&object)
{
  if (object != nullptr)
    object->destroy();
  // The pointer is taken by reference, so the member itself becomes null and a second release of
  // it does nothing.
  object = nullptr;
}

} // namespace

// The members' toolkits are not owned: the list is only cleared. The two snapshots are null when
// no configuration was ever found, which release() accepts.
RyQRobotUnionStartupToolkit::~RyQRobotUnionStartupToolkit()
{
  release(myUnionCommander);
  release(myUnionAudioData);
  release(myUnionCameraCollectionData);
  release(myUnionRobotData);
  release(myUnionStatusData);
  release(myUnionPrototypeMgr);
  release(myConfigSnapshot);
  release(myServerConfigSnapshot);
  myDrawingNames.clear();
  myMembers.clear();
}

QString RyQRobotUnionStartupToolkit::getRobotName() { return tr("Start-up"); }

// Nothing to set up here: the content arrives through addRobot().
void RyQRobotUnionStartupToolkit::init() {}

// Goes through the members in the order they joined and gives the id of the first central server,
// or 0 when there is none.
int RyQRobotUnionStartupToolkit::getServerGroupRobotId()
{
  for (const QPointer<RyQRobotToolkit> &toolkit : myMembers)
  {
    if (!RYQ_ASSERT(toolkit != NULL))
      continue;
    if (toolkit->isCentralServer())
      return toolkit->robotId();
  }
  return 0;
}

// The guarded pointers turn null when a toolkit is deleted; such entries are left out, so the
// result may be shorter than myMembers. The returned raw pointers lose that guard, so they should
// not be kept.
QList<RyQRobotToolkit *> RyQRobotUnionStartupToolkit::members() const
{
  QList<RyQRobotToolkit *> result;
  for (const QPointer<RyQRobotToolkit> &member : myMembers)
    if (!member.isNull())
      result.append(member.data());
  return result;
}

// A robot joins only if it isn't the union itself, has a toolkit and that toolkit is already
// initialised. In every other case the call returns before anything has changed, so the member
// list and the union objects stay in step.
void RyQRobotUnionStartupToolkit::addRobot(int aRobotId)
{
  if (!RYQ_ASSERT(aRobotId != robotId()))
    return;
  RyQRobotToolkit *newToolkit = RyQRobotToolkit::getIt(aRobotId);
  if (!RYQ_ASSERT(newToolkit != NULL))
    return;
  if (!newToolkit->isInitialized())
    return;
  // An id that is already listed ends the call, so that no union object is given the same robot
  // twice. An entry that has turned null ends it too.
  for (const QPointer<RyQRobotToolkit> &toolkit : myMembers)
    if (!RYQ_ASSERT((toolkit != NULL) && (toolkit->robotId() != aRobotId)))
      return;
  qDebug("RyQRobotUnionStartupToolkit::addRobot() adding %s id %i",
         RyLog::escaped(qUtf8Printable(newToolkit->getRobotName())).c_str(), aRobotId);
  // From here on nothing can stop the addition: the list and all six union objects get the robot.
  // A further union object needs a line here and its counterpart in handleRobotToolkitShutdown().
  myMembers.append(newToolkit);
  myUnionCommander->addRobot(aRobotId);
  myUnionAudioData->addRobot(aRobotId);
  myUnionCameraCollectionData->addRobot(aRobotId);
  myUnionRobotData->addRobot(aRobotId);
  myUnionStatusData->addRobot(aRobotId);
  myUnionPrototypeMgr->addRobot(aRobotId);
}

// Undoes addRobot() for a toolkit that goes away while the program runs on. During the shutdown of
// the whole program the members are left as they are. An id that belongs to no member changes
// nothing.
void RyQRobotUnionStartupToolkit::handleRobotToolkitShutdown(int aRobotId, const QString &)
{
  if (RyQEnv::getIt()->isShuttingDown())
    return;
  RyQRobotToolkit *toolkit = RyQEnv::getIt()->getToolkit(aRobotId);
  for (int i = 0; i < myMembers.size(); ++i)
  {
    // Members are compared by pointer. The null test matters: with no toolkit known for the id, an
    // entry whose toolkit was deleted would otherwise compare equal and the wrong entry would go.
    if (myMembers.at(i).data() == toolkit && toolkit != nullptr)
    {
      // Removing inside the loop is sound only because the method returns right after: the indexes
      // behind i have shifted.
      myMembers.removeAt(i);
      myUnionCommander->removeRobot(aRobotId);
      myUnionAudioData->removeRobot(aRobotId);
      myUnionCameraCollectionData->removeRobot(aRobotId);
      myUnionRobotData->removeRobot(aRobotId);
      myUnionStatusData->removeRobot(aRobotId);
      myUnionPrototypeMgr->removeRobot(aRobotId);
      return;
    }
  }
}

// Asks the members in joining order and stops at the first non-null answer, so the order of the
// addRobot() calls decides which robot wins. With three members of which the first has nothing and
// the second answers, the third isn't asked. Null means that no member had an answer.
template <typename T, typename Ask>
T *RyQRobotUnionStartupToolkit::firstMember(Ask ask)
{
  for (const QPointer<RyQRobotToolkit> &toolkit : myMembers)
  {
    if (!RYQ_ASSERT(toolkit != NULL))
      continue;
    if (T *result = ask(toolkit.data()))
      return result;
  }
  return nullptr;
}

// Before initialisation the members are asked each time and a yes is recorded; afterwards only the
// record counts. A key that was never asked for in time, or that no member had then, is therefore
// answered with false from then on, even if a member offers it later.
bool RyQRobotUnionStartupToolkit::hasData(const QString &dataKey)
{
  if (dataKey.isNull())
    return false;
  std::string key;
  RyQ::toStdString(&key, dataKey);
  if (isInitialized())
  {
    auto it = myDataAvailable.find(key);
    return it != myDataAvailable.end() && it->second;
  }
  for (const QPointer<RyQRobotToolkit> &toolkit : myMembers)
  {
    if (!RYQ_ASSERT(toolkit != NULL))
      continue;
    if (toolkit->hasData(dataKey))
    {
      // Only a yes is stored. A no leaves no entry, so the same key can still turn into a yes at a
      // later call before initialisation.
      myDataAvailable[key] = true;
      return true;
    }
  }
  return false;
}

RyQMapData *RyQRobotUnionStartupToolkit::getMapData(QObject *, const char *)
{
  // The caller's receiver is not connected to any member.
  return firstMember<RyQMapData>([](RyQRobotToolkit *t) { return t->getMapData(); });
}

RyQTaskListData *RyQRobotUnionStartupToolkit::getTaskListData()
{
  return firstMember<RyQTaskListData>([](RyQRobotToolkit *t) { return t->getTaskListData(); });
}

RyQTaskListData *RyQRobotUnionStartupToolkit::getSchedTaskListData()
{
  return firstMember<RyQTaskListData>(
      [](RyQRobotToolkit *t) { return t->getSchedTaskListData(); });
}

RyQRouteListData *RyQRobotUnionStartupToolkit::getRouteListData()
{
  return firstMember<RyQRouteListData>([](RyQRobotToolkit *t) { return t->getRouteListData(); });
}

RyQSubRobotListData *RyQRobotUnionStartupToolkit::getSubRobotListData()
{
  return firstMember<RyQSubRobotListData>(
      [](RyQRobotToolkit *t) { return t->getSubRobotListData(); });
}

RyQScheduleData *RyQRobotUnionStartupToolkit::getScheduleData()
{
  return firstMember<RyQScheduleData>([](RyQRobotToolkit *t) { return t->getScheduleData(); });
}

// Before initialisation this gives the member's own object and, at the first success, makes a
// snapshot from it. Afterwards the snapshot is returned, which is null if no earlier call had
// found a configuration: someone has to ask before setInit(true).
RyQConfigData *RyQRobotUnionStartupToolkit::getServerConfigData()
{
  if (isInitialized())
    return myServerConfigSnapshot;
  RyQConfigData *chosen =
      firstMember<RyQConfigData>([](RyQRobotToolkit *t) { return t->getServerConfigData(); });
  // Made once only: later calls may choose another member, but the snapshot stays with the first
  // one chosen.
  if (chosen != nullptr && myServerConfigSnapshot == nullptr)
    myServerConfigSnapshot = new RyQRobotUnionStartupConfigData(robotId(), chosen);
  return chosen;
}

// Works as getServerConfigData() does, but prefers a configuration with content. If the first
// member's is empty and the second's is not, the second is chosen; if all are empty, the second
// pass settles for the first that exists.
RyQConfigData *RyQRobotUnionStartupToolkit::getConfigData()
{
  if (isInitialized())
    return myConfigSnapshot;
  // Handing back null for an empty configuration makes firstMember() go on to the next member.
  RyQConfigData *chosen = firstMember<RyQConfigData>([](RyQRobotToolkit *t) {
    RyQConfigData *config = t->getConfigData();
    return config != nullptr && !config->isEmpty() ? config : nullptr;
  });
  if (chosen == nullptr)
    chosen = firstMember<RyQConfigData>([](RyQRobotToolkit *t) { return t->getConfigData(); });
  // The snapshot answers once the union is initialised, whatever the
  // members do then.
  if (chosen != nullptr && myConfigSnapshot == nullptr)
    myConfigSnapshot = new RyQRobotUnionStartupConfigData(robotId(), chosen);
  return chosen;
}

RyQMessageMgr *RyQRobotUnionStartupToolkit::getMessageMgr()
{
  return firstMember<RyQMessageMgr>([](RyQRobotToolkit *t) { return t->getMessageMgr(); });
}

RyQFileTransferMgr *RyQRobotUnionStartupToolkit::getFileTransferMgr()
{
  return firstMember<RyQFileTransferMgr>(
      [](RyQRobotToolkit *t) { return t->getFileTransferMgr(); });
}

RyQDirData *RyQRobotUnionStartupToolkit::getDirData()
{
  return firstMember<RyQDirData>([](RyQRobotToolkit *t) { return t->getDirData(); });
}

RyQPolyData *RyQRobotUnionStartupToolkit::getLocalizationData()
{
  return firstMember<RyQPolyData>([](RyQRobotToolkit *t) { return t->getLocalizationData(); });
}

RyQPolyData *RyQRobotUnionStartupToolkit::getPathData()
{
  return firstMember<RyQPolyData>([](RyQRobotToolkit *t) { return t->getPathData(); });
}

RyQPolyData *RyQRobotUnionStartupToolkit::getAuxData(const QString &name)
{
  return firstMember<RyQPolyData>([&name](RyQRobotToolkit *t) { return t->getAuxData(name); });
}

RyQDockingStatusData *RyQRobotUnionStartupToolkit::getDockingStatusData()
{
  return firstMember<RyQDockingStatusData>(
      [](RyQRobotToolkit *t) { return t->getDockingStatusData(); });
}

RyQMappingStatusData *RyQRobotUnionStartupToolkit::getMappingStatusData()
{
  return firstMember<RyQMappingStatusData>(
      [](RyQRobotToolkit *t) { return t->getMappingStatusData(); });
}

RyQCommMonitorData *RyQRobotUnionStartupToolkit::getCommMonitorData()
{
  return firstMember<RyQCommMonitorData>(
      [](RyQRobotToolkit *t) { return t->getCommMonitorData(); });
}

RyQClientActionData *RyQRobotUnionStartupToolkit::getClientActionData()
{
  return firstMember<RyQClientActionData>(
      [](RyQRobotToolkit *t) { return t->getClientActionData(); });
}

RyQDownloadStatusData *RyQRobotUnionStartupToolkit::getDownloadStatusData()
{
  return firstMember<RyQDownloadStatusData>(
      [](RyQRobotToolkit *t) { return t->getDownloadStatusData(); });
}

// Merges the members' names without duplicates, in the order they are first seen: "a, b" and "b,
// c" become "a, b, c". The list only grows, so the names of a robot that has left stay in it, and
// after initialisation it is returned as it stands.
QStringList RyQRobotUnionStartupToolkit::getAuxDataNames()
{
  if (!isInitialized())
  {
    for (const QPointer<RyQRobotToolkit> &toolkit : myMembers)
    {
      if (!RYQ_ASSERT(toolkit != NULL))
        continue;
      for (const QString &name : toolkit->getAuxDataNames())
        if (!myDrawingNames.contains(name))
          myDrawingNames.append(name);
    }
  }
  return myDrawingNames;
}

// Chooses the member with the most text labels instead of the first that answers. Members without
// text data count as zero, and if nobody has a label the result is null.
RyQRobotAuxTextData *RyQRobotUnionStartupToolkit::getAuxTextData()
{
  lock();
  int keptId = 0;
  int keptCount = 0;
  for (const QPointer<RyQRobotToolkit> &toolkit : myMembers)
  {
    if (!RYQ_ASSERT(toolkit != NULL))
      continue;
    RyQRobotAuxTextData *text = toolkit->getAuxTextData();
    const int count = text != nullptr ? text->labelCount() : 0;
    // Strictly greater, so on a tie the earlier member stays: with counts of 3, 5 and 5 the second
    // member is kept.
    if (count > keptCount)
    {
      keptCount = count;
      keptId = toolkit->robotId();
    }
  }
  unlock();
  if (keptCount == 0)
    return nullptr;
  // Only the id was carried out of the locked part, so the toolkit is looked up afresh and may
  // have gone by now.
  RyQRobotToolkit *kept = RyQEnv::getIt()->getToolkit(keptId);
  return kept != nullptr ? kept->getAuxTextData() : nullptr;
}

// Follows the base class until initialisation, then repeats the last answer. If nobody asked
// before that, the answer stays at the constructor's false.
bool RyQRobotUnionStartupToolkit::hasAuxTextData()
{
  if (!isInitialized())
    myHasAuxTextData = RyQRobotToolkit::hasAuxTextData();
  return myHasAuxTextData;
}

// This getter and those below return the union's own objects, never a member's. The pointers stay
// the same from the constructor to the destructor, whichever robots come and go.
RyQMapRobotPrototypeMgr *RyQRobotUnionStartupToolkit::getPrototypeMgr()
{
  return myUnionPrototypeMgr;
}

RyQRobotCommander *RyQRobotUnionStartupToolkit::getRobotCommander() { return myUnionCommander; }

RyQRobotData *RyQRobotUnionStartupToolkit::getRobotData() { return myUnionRobotData; }

RyQRobotStatusData *RyQRobotUnionStartupToolkit::getRobotStatusData()
{
  return myUnionStatusData;
}

RyQAudioData *RyQRobotUnionStartupToolkit::getAudioData() { return myUnionAudioData; }

RyQCameraCollectionData *RyQRobotUnionStartupToolkit::getCameraCollectionData()
{
  return myUnionCameraCollectionData;
}

// The base class comes first, as it holds the state that isInitialized() reports. From that moment
// the getters above answer from what was recorded, so whatever must be recorded has to be asked
// for before this call.
void RyQRobotUnionStartupToolkit::setInit(bool init)
{
  RyQRobotToolkit::setInit(init);
  // The map item types freeze by themselves, at their first listing.
  myUnionCommander->setInitialized(init);
  myUnionAudioData->setInitialized(init);
  myUnionCameraCollectionData->setInitialized(init);
  myUnionRobotData->setInitialized(init);
  myUnionStatusData->setInitialized(init);
}
