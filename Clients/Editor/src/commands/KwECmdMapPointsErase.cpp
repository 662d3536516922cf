/*
 * Removes and restores erased scan points, either in the map's tiles or in the map data. Records
 * collect per scan type through addTilePoints and merging, until a signal from the map or its data
 * makes handleMapDataPointsChanged turn them into plain point arrays. That switch is one-way, and
 * redo and undo look at the mode at the time they run.
 */
#include "KwECmdMapPointsErase.h"

#include "RyQGlobal.h"
#include "RyQMap.h"
#include "RyQMapData.h"
#include "RyQMapTile.h"

KwECmdMapPointsErase::KwECmdMapPointsErase(RyQMap *map, const RyQRect &eraseRect)
  : KwECmdMapPoints(map), myEraseRect(eraseRect)
{
  setDescription(tr("Erase map points"));
  setCanMerge(true);
  if (map != nullptr && map->mapData() != nullptr) {
    connect(map->mapData(), &RyQMapData::pointsChanged, this,
            &KwECmdMapPointsErase::handleMapDataPointsChanged);
    // The map hands the tiles' erased points to its data (at a save, or
    // before it rebuilds its tiles): from then on they are the data's.
    connect(map, &RyQMap::changesProcessed, this,
            [this] { handleMapDataPointsChanged(0); });
  }
}

KwECmdMapPointsErase::~KwECmdMapPointsErase() = default;

void KwECmdMapPointsErase::setNotifyOnUndo(bool isNotify) { myIsNotifyOnUndo = isNotify; }
void KwECmdMapPointsErase::setNotifyOnRedo(bool isNotify) { myIsNotifyOnRedo = isNotify; }

void KwECmdMapPointsErase::addTilePoints(RyQMapTile *mapTile, const QPolygon &points)
{
  if (!RYQ_ASSERT((mapTile != NULL) && (!points.isEmpty())))
    return;
  const char *scanType = mapTile->tileName();
  if (!RYQ_ASSERT(scanType != NULL))
    return;
  TileEntries &entries = myTilePoints[QString::fromLatin1(scanType)];
  entries.append(TileEntry{mapTile, points});
  // Once set, the flag stays: 20 records of one scan type leave room, the 21st makes the command
  // full.
  if (!myIsFull)
    myIsFull = isFullList(entries);
}

int KwECmdMapPointsErase::tileEntryCount(const QString &scanType) const
{
  auto it = myTilePoints.find(scanType);
  return it == myTilePoints.end() ? 0 : static_cast<int>(it->second.size());
}

int KwECmdMapPointsErase::pointCount() const
{
  int count = 0;
  for (const auto &type : myTilePoints)
    for (const TileEntry &entry : type.second)
      count += static_cast<int>(entry.points.size());
  for (const auto &type : myScanPoints)
    count += static_cast<int>(type.second.size());
  return count;
}

QPolygon KwECmdMapPointsErase::scanPoints(const QString &scanType) const
{
  auto it = myScanPoints.find(scanType);
  return it == myScanPoints.end() ? QPolygon() : it->second;
}

void KwECmdMapPointsErase::doRedo()
{
  if (!RYQ_ASSERT(myMap))
    return;
  if (myIsTileMode) {
    for (const auto &type : myTilePoints)
      for (const TileEntry &entry : type.second)
        if (entry.tile)
          entry.tile->removePoints(entry.points);
    return;
  }
  RyQMapData *data = myMap->mapData();
  if (data == nullptr)
    return;
  for (auto &type : myScanPoints) {
    const QByteArray scanType = type.first.toLatin1();
    // A copy goes into the call, so the stored points stay whole for undo even if the argument is
    // altered.
    QPolygon removed = type.second;
    data->changePoints(QPolygon(), removed, scanType.constData(), myIsNotifyOnRedo);
  }
}

// The mode may differ from the one redo ran in: points removed from tiles and since handed to the
// data are added back to the data here.
void KwECmdMapPointsErase::undo()
{
  if (myIsTileMode) {
    for (const auto &type : myTilePoints)
      for (const TileEntry &entry : type.second)
        if (entry.tile)
          entry.tile->restorePoints(entry.points);
    return;
  }
  RyQMapData *data = myMap ? myMap->mapData() : nullptr;
  if (data == nullptr)
    return;
  for (auto &type : myScanPoints) {
    const QByteArray scanType = type.first.toLatin1();
    QPolygon none;
    data->changePoints(type.second, none, scanType.constData(), myIsNotifyOnUndo);
  }
}

bool KwECmdMapPointsErase::mergeFollowing(QtCommand *following)
{
  auto *other = qobject_cast<KwECmdMapPointsErase *>(following);
  if (other == nullptr)
    return false;
  if (!RYQ_ASSERT(myMap))
    return false;
  if (other->myMap != myMap)
    return false;
  bool isOtherEmpty = true;
  for (const auto &type : other->myTilePoints)
    isOtherEmpty = isOtherEmpty && type.second.isEmpty();
  // A command without tile records that only asks for notice on redo is absorbed before the checks
  // below, so even a full command, or one already in map-data mode, can take it.
  if (other->myIsNotifyOnRedo && isOtherEmpty) {
    myIsNotifyOnRedo = true;
    return true;
  }
  // Records of tiles go only to a command that still works on tiles.
  if (myIsFull || !myIsTileMode || !other->myIsTileMode)
    return false;
  for (const auto &type : other->myTilePoints) {
    TileEntries &entries = myTilePoints[type.first];
    // The limit is tested after appending, so a list can pass it: 15 records plus 10 give 25, and
    // only the next command with records is refused.
    entries.append(type.second);
    if (!myIsFull)
      myIsFull = isFullList(entries);
  }
  return true;
}

void KwECmdMapPointsErase::handleMapDataPointsChanged(int)
{
  // Both signals lead here, and later ones must not gather the records again.
  if (!myIsTileMode)
    return;
  for (const auto &type : myTilePoints) {
    QPolygon &points = myScanPoints[type.first];
    // Tile borders vanish: records of 3 and 2 points of one scan type become one array of 5.
    for (const TileEntry &entry : type.second)
      points += entry.points;
  }
  myIsTileMode = false;
  // Cleared only after the points are copied; otherwise pointCount, which sums both maps, would
  // count them twice.
  myTilePoints.clear();
}
