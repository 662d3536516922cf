#ifndef RYQMAPTILECREATORTHREAD_H
#define RYQMAPTILECREATORTHREAD_H

#include <QList>
#include <QString>
#include <map>

#include "RyQThread.h"

class RyQMap;
class RyQMapItem;

/// Builds the scan-point tiles of a map: one tile list per scan type,
/// filled by the map's binning, handed back to the map through the
/// tiles-created event.  A thread object only in type: the map calls run()
/// directly on the GUI thread, once.
class RyQMapTileCreatorThread : public RyQThread
{
  Q_OBJECT

public:
  /// A list of tiles; the map's scan-point layers own theirs.
  typedef QList<RyQMapItem *> TileList;
  typedef std::map<QString, TileList *> TileListMap;

  /// Signal id of the tiles-created event delivered to the map.
  enum { TILES_CREATED_SIGNAL_ID = 89345 };

  RyQMapTileCreatorThread(RyQMap *map, int creationMode = 255);
  /// Deletes the lists and the tiles the map did not take.
  ~RyQMapTileCreatorThread() override;

  void run() override;

  /// The table from scan type to tile list; the map takes the tiles out of
  /// the lists.
  virtual TileListMap *tileLists();
  /// Deletes the lists with the tiles still in them.
  void releaseTileLists();
  int creationMode() const { return myCreationMode; }

signals:
  void tilesCreated();

private:
  RyQMap *myMap;
  TileListMap myTileLists;
  int myCreationMode;
};

#endif // RYQMAPTILECREATORTHREAD_H
