#include "KwECmdMapInsertMerge.h"

#include <QCoreApplication>

#include "RyQCoordDataSubject.h"
#include "RyQEmitSignalEvent.h"
#include "RyQGlobal.h"
#include "RyQMap.h"
#include "RyQMapData.h"

namespace {

const int EVENT_TIME_MS = 3000;

/// One notice of every point change, through the map data's own event.
void emitPointsChanged(RyQMapData *data, int bits)
{
  QCoreApplication::postEvent(
      data, new RyQEmitSignalEvent(RyQMapData::POINTS_CHANGED_SIGNAL_ID, new QVariant(bits)));
}

} // namespace

KwECmdMapInsertMerge::KwECmdMapInsertMerge(RyQMap *targetMap, const QStringList &insertScanTypes,
                                           const PointTable &pointsToAdd,
                                           const PointTable &pointsToRemove,
                                           const QList<RyQCoordDataSubject *> &objectsToAdd,
                                           const QList<RyQCoordDataSubject *> &objectsToRemove)
  : KwECmdMapInsert(nullptr), myTargetMapPtr(targetMap)
{
  setDescription(tr("Merge inserted map"));
  setCanMerge(false);
  for (RyQCoordDataSubject *object : objectsToAdd)
    myObjectsToAdd.append(object);
  for (RyQCoordDataSubject *object : objectsToRemove)
    myObjectsToRemove.append(object);
  if (!RYQ_ASSERT((myTargetMapPtr) && (myTargetMapPtr->mapData() != NULL)))
    return;
  RyQMapData *data = myTargetMapPtr->mapData();
  myScanTypes = data->scanTypeList();
  // A map keeps either its one unnamed scan type or named ones: a named
  // type added to a map of the unnamed one would take the unnamed one's
  // place, points and all.  Points of a type that cannot be added join the
  // map's first scan type instead.
  const bool isUnnamedOnly = myScanTypes.size() == 1 && myScanTypes.first().isEmpty();
  const QString firstType = myScanTypes.value(0);
  auto targetOf = [&](const QString &type) {
    if (data->hasScanType(type) || myAddedScanTypes.contains(type))
      return type;
    if (type.isEmpty() || isUnnamedOnly)
      return firstType;
    myAddedScanTypes.append(type);
    myScanTypes.append(type);
    return type;
  };
  for (const QString &type : insertScanTypes)
    targetOf(type);
  // Shared, not copied, unless two types join one.
  auto join = [](QPolygon &target, const QPolygon &points) {
    if (target.isEmpty())
      target = points;
    else
      target += points;
  };
  for (const auto &entry : pointsToRemove)
    join(myPointsToRemove[targetOf(entry.first)], entry.second);
  for (const auto &entry : pointsToAdd)
    join(myPointsToAdd[targetOf(entry.first)], entry.second);
}

KwECmdMapInsertMerge::~KwECmdMapInsertMerge()
{
  // What is out of the map is this command's alone.
  const auto &outside = myIsDone ? myObjectsToRemove : myObjectsToAdd;
  for (const QPointer<RyQCoordDataSubject> &object : outside)
    if (object && object->parent() == nullptr)
      delete object.data();
}

bool KwECmdMapInsertMerge::hasRenamedObjects() { return myIsNameChanged; }

void KwECmdMapInsertMerge::quiet(bool isQuiet)
{
  QCoreApplication::processEvents(QEventLoop::AllEvents, EVENT_TIME_MS);
  if (!isQuiet)
    myTargetMapPtr->clearSelection(true);
  myTargetMapPtr->setUpdatesEnabled(!isQuiet);
  if (isQuiet)
    myTargetMapPtr->clearSelection(true);
}

int KwECmdMapInsertMerge::changePoints(const PointTable &added, const PointTable &removed)
{
  RyQMapData *data = myTargetMapPtr->mapData();
  int bits = 0;
  for (const QString &type : std::as_const(myScanTypes)) {
    auto addIt = added.find(type);
    auto removeIt = removed.find(type);
    const QPolygon toAdd = addIt != added.end() ? addIt->second : QPolygon();
    QPolygon toRemove = removeIt != removed.end() ? removeIt->second : QPolygon();
    if (!toAdd.isEmpty())
      bits |= RyQMapData::POINTS_ADDED;
    if (!toRemove.isEmpty())
      bits |= RyQMapData::POINTS_REMOVED;
    if (toAdd.isEmpty() && toRemove.isEmpty())
      continue;
    // One stored copy per listed point: an added point may equal one of
    // the map's own that stays (next to the region), and taking the added
    // one back must leave that one.
    const QByteArray name = type.toLatin1();
    data->lock("KwECmdMapInsertMerge::changePoints()");
    bool isOk = toRemove.isEmpty() || data->removePointCopies(toRemove, name.constData());
    if (isOk && !toAdd.isEmpty())
      isOk = data->addPoints(toAdd, name.constData());
    data->unlock("KwECmdMapInsertMerge::changePoints()");
    if (!isOk)
      bits |= RyQMapData::POINTS_CHANGE_FAILED;
    // The map builds again only the tiles these points fall in.
    myTargetMapPtr->notePointsChanged(type, toAdd);
    myTargetMapPtr->notePointsChanged(type, toRemove);
  }
  return bits;
}

void KwECmdMapInsertMerge::doRedo()
{
  if (!RYQ_ASSERT((myTargetMapPtr) && (myTargetMapPtr->mapData() != NULL)))
    return;
  RyQMapData *data = myTargetMapPtr->mapData();
  quiet(true);
  bool isFailed = false;
  data->lock("KwECmdMapInsertMerge::doRedo()");
  myBoundsBefore.clear();
  for (const QString &type : data->scanTypeList()) {
    const QByteArray name = type.toLatin1();
    myBoundsBefore[type] = {data->minPos(name.constData()), data->maxPos(name.constData())};
  }
  for (const QString &type : std::as_const(myAddedScanTypes))
    if (!data->addScanType(type))
      isFailed = true;
  data->unlock("KwECmdMapInsertMerge::doRedo()");
  int bits = changePoints(myPointsToAdd, myPointsToRemove);
  if (isFailed)
    bits |= RyQMapData::POINTS_CHANGE_FAILED;
  emitPointsChanged(data, bits);
  for (const QPointer<RyQCoordDataSubject> &object : std::as_const(myObjectsToRemove))
    if (object)
      data->takeObject(object, false);
  if (!myIsNamesResolved) {
    // The objects coming in are tested against the map and against each
    // other: two pieces of one cut line, or two inserted objects that would
    // both take the same free name, must not end up with one name.
    myIsNamesResolved = true;
    myNamesGiven.clear();
    for (const QPointer<RyQCoordDataSubject> &object : std::as_const(myObjectsToAdd)) {
      if (!object || object->getMapObjectName().isEmpty())
        continue;
      const QString name = object->getMapObjectName();
      if (data->findObject(name, true) != nullptr || myNamesGiven.contains(name)) {
        makeNameUnique(object, data);
        myIsNameChanged = true;
      }
      myNamesGiven.insert(object->getMapObjectName());
    }
    myNamesGiven.clear();
  }
  for (const QPointer<RyQCoordDataSubject> &object : std::as_const(myObjectsToAdd))
    if (object)
      data->addObject(object->getType(), object, false, true);
  myIsDone = true;
  quiet(false);
  myTargetMapPtr->repaintViews();
}

void KwECmdMapInsertMerge::undo()
{
  if (!RYQ_ASSERT((myTargetMapPtr) && (myTargetMapPtr->mapData() != NULL)))
    return;
  RyQMapData *data = myTargetMapPtr->mapData();
  quiet(true);
  const int bits = changePoints(myPointsToRemove, myPointsToAdd);
  emitPointsChanged(data, bits);
  data->lock("KwECmdMapInsertMerge::undo()");
  for (const QString &type : std::as_const(myAddedScanTypes))
    data->removeScanType(type);
  for (const auto &bounds : myBoundsBefore) {
    const QByteArray name = bounds.first.toLatin1();
    if (!data->hasScanType(bounds.first))
      continue;
    data->setMinPos(bounds.second.first, name.constData());
    data->setMaxPos(bounds.second.second, name.constData());
  }
  data->updateSummaryScan();
  data->unlock("KwECmdMapInsertMerge::undo()");
  for (const QPointer<RyQCoordDataSubject> &object : std::as_const(myObjectsToAdd))
    if (object)
      data->takeObject(object, false);
  for (const QPointer<RyQCoordDataSubject> &object : std::as_const(myObjectsToRemove))
    if (object)
      data->addObject(object->getType(), object, false, true);
  myIsDone = false;
  quiet(false);
  myTargetMapPtr->repaintViews();
}

void KwECmdMapInsertMerge::makeNameUnique(RyQCoordDataSubject *data, RyQMapData *mapData)
{
  if (!RYQ_ASSERT((data != NULL) && (mapData != NULL)))
    return;
  const QString name = data->getMapObjectName();
  for (int n = 1;; ++n) {
    const QString candidate = name + QLatin1Char('_') + QString::number(n);
    if (mapData->findObject(candidate, true) == nullptr && !myNamesGiven.contains(candidate)) {
      data->setMapObjectName(candidate);
      return;
    }
  }
}
