/*
 * Keeps the placement of an inserted map as offset, rotation and the transform built from them. A
 * move or turn changes the numbers, rebuilds the transform and then maps the local corners into
 * the subject's points, which posts the change. The corners come from the inserted map data, read
 * once it is initialized and again whenever it reports a change. The display map is made for the
 * first map data and reused for later ones.
 */
#include "KwEMapInsertData.h"

#include <cmath>
#include <iterator>
#include <vector>

#include "RyQGlobal.h"
#include "RyQMap.h"
#include "RyQMapData.h"

namespace {

/// The centre of a rectangle whose right and bottom are inclusive.
QPointF centreOf(const RyQRect &r)
{
  // The inclusive edges need the extra 1: left 0 and right 9 span 10 units, so the centre is at 5.
  return QPointF(r.left() + (r.right() - r.left() + 1) * 0.5,
                 r.top() + (r.bottom() - r.top() + 1) * 0.5);
}

int truncated(double value)
{
  // Cuts towards zero on both sides: 2.7 gives 2 and -2.7 gives -2.
  return static_cast<int>(std::trunc(value));
}

} // namespace

KwEMapInsertData::KwEMapInsertData(QObject *parent)
  : RyQCoordDataSubject(4, RyQ::NULL_ROBOT_ID, false, parent)
{
  myName = "Map Insert";
}

KwEMapInsertData::~KwEMapInsertData()
{
  if (myMapData)
    disconnect(myMapData, nullptr, this, nullptr);
  // A copy shares the map without owning it and must leave it alone here. Clearing the parent
  // keeps the QObject destructor from deleting the map as a child as well.
  if (myMap && myIsOwnMap) {
    // The map lets its map data go and is deleted on its own time.
    myMap->setParent(nullptr);
    myMap->destroy();
  }
}

RyQMapData *KwEMapInsertData::mapData() { return myMapData; }

RyQMap *KwEMapInsertData::map() { return myMap; }

RyQWMatrix KwEMapInsertData::transform() { return myTransform; }

int KwEMapInsertData::offsetX() { return myOffsetX; }

int KwEMapInsertData::offsetY() { return myOffsetY; }

double KwEMapInsertData::rotation() { return myRotation; }

void KwEMapInsertData::rebuildTransform()
{
  // The order matters: translating before rotating makes a point turn first and shift afterwards.
  // The inserted map's origin thus lands exactly on the offset, and the transform's dx and dy stay
  // equal to it, which moveBy and rotate read back.
  myTransform = RyQWMatrix();
  myTransform.translate(myOffsetX, myOffsetY);
  myTransform.rotate(myRotation);
}

QPointF KwEMapInsertData::turnedCentre()
{
  return centreOf(myTransform.mapRect(mapBounds(myMapData)));
}

void KwEMapInsertData::setMapData(RyQMapData *data)
{
  // Signals of the map data attached before must not reach the slots once another one is in place.
  if (myMapData)
    disconnect(myMapData, nullptr, this, nullptr);
  myRotation = 0;
  myMapData = data;
  myOffsetX = 0;
  myOffsetY = 0;
  myTransform = RyQWMatrix();
  emit rotationChanged(0);
  if (data != nullptr) {
    if (myMap) {
      myMap->setMapData(data, RyQMap::CREATE_TILES | RyQMap::CREATE_DATA_LINE_ITEMS |
                                  RyQMap::CREATE_MAP_DATA_ITEMS);
    } else {
      myMap = new RyQMap(data, this, nullptr, false,
                         RyQMap::CREATE_TILES | RyQMap::CREATE_DATA_LINE_ITEMS |
                             RyQMap::CREATE_MAP_DATA_ITEMS);
      myIsOwnMap = true;
      connect(myMap, &RyQMap::mapItemsCreated, this,
              &KwEMapInsertData::handleImportMapItemsCreated);
    }
    if (data->connectInitialized(this, SLOT(handleImportDataInitialized()),
                                 SLOT(handleImportDataDestroyed())))
      handleImportDataInitialized();
    return;
  }
  if (myMap && myIsOwnMap)
    myMap->setMapData(nullptr, RyQMap::CREATE_ALL);
  for (QPoint &corner : myLocalCorners)
    corner = QPoint(0, 0);
  // With zero corners and the identity transform, all four points collapse to (0, 0).
  updatePoints();
}

void KwEMapInsertData::handleImportDataInitialized()
{
  setInitialized(true);
  if (!myMapData)
    return;
  // The unique connection keeps a repeated run of this slot from making the change handler run
  // twice per signal.
  connect(myMapData, &RyQDataSubject::dataChanged, this,
          &KwEMapInsertData::handleImportDataChanged, Qt::UniqueConnection);
  handleImportDataChanged();
  postDataChanged();
}

void KwEMapInsertData::handleImportDataChanged()
{
  if (!myMapData)
    return;
  const RyQRect bounds = mapBounds(myMapData);
  const QPoint minPos(static_cast<int>(bounds.left()), static_cast<int>(bounds.top()));
  const QPoint maxPos(static_cast<int>(bounds.right()), static_cast<int>(bounds.bottom()));
  // All four corners are needed, not just two opposite ones, because a turned rectangle can have
  // its extremes at any of them.
  myLocalCorners[0] = QPoint(minPos.x(), minPos.y());
  myLocalCorners[1] = QPoint(minPos.x(), maxPos.y());
  myLocalCorners[2] = QPoint(maxPos.x(), minPos.y());
  myLocalCorners[3] = QPoint(maxPos.x(), maxPos.y());
  updatePoints();
}

RyQRect KwEMapInsertData::mapBounds(RyQMapData *data)
{
  RyQRect bounds(0, 0, 0, 0);
  if (data == nullptr)
    return bounds;
  data->lock("KwEMapInsertData::mapBounds()");
  const QStringList types = data->scanTypeList();
  for (int i = 0; i < types.size(); ++i) {
    const QByteArray name = types.at(i).toLatin1();
    const RyQRect scan = data->boundingRect(name.constData());
    // The first scan type replaces the zero rectangle instead of being united with it; otherwise a
    // map spanning 100 to 200 would get bounds from 0 to 200.
    bounds = i == 0 ? scan : bounds.unite(scan);
  }
  data->unlock("KwEMapInsertData::mapBounds()");
  return bounds;
}

void KwEMapInsertData::handleImportDataDestroyed()
{
  // Cleared first, so that setMapData does not try to disconnect from an object that is being
  // destroyed.
  myMapData = nullptr;
  setMapData(nullptr);
}

void KwEMapInsertData::handleImportMapItemsCreated()
{
  if (myMap)
    myMap->boundingRect(-100);
}

void KwEMapInsertData::moveBy(int dx, int dy)
{
  myOffsetX = truncated(dx + myTransform.dx());
  myOffsetY = truncated(dy + myTransform.dy());
  rebuildTransform();
  updatePoints();
}

void KwEMapInsertData::translate(int dx, int dy) { moveBy(dx, dy); }

void KwEMapInsertData::translateNow(int dx, int dy)
{
  moveBy(dx, dy);
  emitDataChanged();
}

void KwEMapInsertData::rotate(double delta)
{
  // An infinite delta would keep the loop below from ending, and a NaN would stay in the rotation
  // for good.
  if (!myMapData || !std::isfinite(delta))
    return;
  // The transform turns about the map's origin, which moves the centre, so the centre is measured
  // before and after and the difference is shifted back. If it goes from (50, 20) to (-20, 50),
  // moveBy gets (70, -30). That call also remaps the points, so rotationChanged comes after they
  // are up to date.
  const QPointF before = turnedCentre();
  myRotation += delta;
  while (myRotation >= 360)
    myRotation -= 360;
  myOffsetX = truncated(myTransform.dx());
  myOffsetY = truncated(myTransform.dy());
  rebuildTransform();
  const QPointF after = turnedCentre();
  moveBy(truncated(before.x() - after.x()), truncated(before.y() - after.y()));
  emit rotationChanged(myRotation);
}

void KwEMapInsertData::setRotation(double angle)
{
  if (angle == myRotation)
    return;
  // From 350 to 10 the step is 360 - (350 - 10) = 20; rotate reaches 370 and brings it down to 10.
  if (angle > myRotation)
    rotate(angle - myRotation);
  else
    rotate(360 - (myRotation - angle));
}

void KwEMapInsertData::updatePoints()
{
  lock("KwEMapInsertData::updatePoints()");
  const std::vector<QPoint> corners(std::begin(myLocalCorners), std::end(myLocalCorners));
  // The points are mapped afresh from the unturned corners, not from their former positions, so
  // rounding does not add up over many moves. The lock is released before the change is posted.
  myTransform.map(&myPoints, corners);
  unlock("KwEMapInsertData::updatePoints()");
  postDataChanged();
}

RyQCoordDataSubject *KwEMapInsertData::clone()
{
  auto *copy = new KwEMapInsertData();
  copyDataTo(copy);
  return copy;
}

void KwEMapInsertData::copyDataTo(KwEMapInsertData *target)
{
  if (!RYQ_ASSERT(target != NULL))
    return;
  RyQCoordDataSubject::copyDataTo(target);
  target->myMap = myMap;
  // The map stays with the original, whose destructor lets it go; the copy's guarded pointer turns
  // null when the map is deleted.
  target->myIsOwnMap = false;
  target->myMapData = myMapData;
  for (int i = 0; i < 4; ++i)
    target->myLocalCorners[i] = myLocalCorners[i];
  target->myOffsetX = myOffsetX;
  target->myOffsetY = myOffsetY;
  target->myRotation = myRotation;
  target->myTransform = myTransform;
}
