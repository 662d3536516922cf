/*
 * Creates the tiles of one map in a thread and keeps them until they are released. run() makes an
 * empty list for each scan type, has the map fill the lists, and then tells the map with an event
 * that carries the creation mode. tileLists() gives access to the same lists.
 */
#include "RyQMapTileCreatorThread.h"

#include <QCoreApplication>
#include <QtDebug>

#include "RyQEmitSignalEvent.h"
#include "RyQMap.h"
#include "RyQMapData.h"
#include "RyQMapItem.h"

RyQMapTileCreatorThread::RyQMapTileCreatorThread(RyQMap *map, int creationMode)
  : RyQThread("RyQMapTileCreatorThread"), myMap(map), myCreationMode(creationMode)
{
}

RyQMapTileCreatorThread::~RyQMapTileCreatorThread()
{
  releaseTileLists();
}

void RyQMapTileCreatorThread::run()
{
  if (isQuitRequested()) {
    qDebug("RyQMapTileCreatorThread quit before map tiles created");
    return;
  }
  // Lists left from an earlier run end this one, since the map would otherwise be given lists that
  // are already filled.
  if (!myTileLists.empty()) {
    qDebug("RyQMapTileCreatorThread should only be run once per map; exiting");
    return;
  }
  RyQMapData *mapData = myMap != nullptr ? myMap->mapData() : nullptr;
  const QStringList scanTypes = mapData != nullptr ? mapData->scanTypeList() : QStringList();
  for (const QString &scanType : scanTypes)
    if (myTileLists.find(scanType) == myTileLists.end())
      myTileLists[scanType] = new TileList;
  if (myMap != nullptr)
    myMap->createMapTiles(&myTileLists);
  if (isQuitRequested() || myMap == nullptr)
    return;
  RyQEmitSignalEvent event(TILES_CREATED_SIGNAL_ID, new QVariant(myCreationMode), nullptr);
  QCoreApplication::sendEvent(myMap, &event);
}

RyQMapTileCreatorThread::TileListMap *RyQMapTileCreatorThread::tileLists()
{
  return &myTileLists;
}

void RyQMapTileCreatorThread::releaseTileLists()
{
  for (auto &entry : myTileLists) {
    // Deleting a list of pointers does not delete what they point to, so the tiles go first.
    if (entry.second != nullptr)
      qDeleteAll(*entry.second);
    delete entry.second;
  }
  myTileLists.clear();
}
