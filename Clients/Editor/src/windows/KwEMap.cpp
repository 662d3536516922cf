/*
 * Sorts scan points into a growing grid of tiles and gathers the changed area until it is flushed.
 * addTilePoint is the main path: it makes the first grid if there is none, widens the point
 * extent, grows the grid when needed, finds or creates the tile and adds the tile's bounds to the
 * changed area. The grid holds only pointers; the tiles belong to the tile layer and are also
 * listed by scan type. Map mode sends updates, tile creation and bounds to the base class instead.
 */
#include "KwEMap.h"

#include <algorithm>
#include <cmath>

#include "RyQGlobal.h"
#include "RyQMapPolyDots.h"
#include "RyQMapRobot.h"
#include "RyQMapTile.h"

KwEMap::KwEMap(RyQMapData *mapData, QObject *parent, const char *name)
  : RyQMap(mapData, parent, name, false, CREATE_ALL)
{
  // Indexing creates an empty list under the null key, so resetTiles does not return early even
  // before the first point. Only createMapTiles empties the map again during use.
  myTileLists[QString()];
  // The tile layer owns its tiles, which go with the map.
  removeLayer(TILE_LAYER, new ItemList(), true);
}

KwEMap::~KwEMap()
{
  deleteTiles(myTiles, myTileRowCount);
  myTiles = nullptr;
  myTileLists.clear();
}

int KwEMap::tileCount() const
{
  int count = 0;
  for (const auto &list : myTileLists)
    count += static_cast<int>(list.second.size());
  return count;
}

bool KwEMap::addItem(RyQMapItem *item, int layer)
{
  // Only the first robot item is remembered; others are passed over until it is removed or
  // destroyed. The dots item follows the same rule.
  if (myRobotItem.isNull())
    if (auto *robot = qobject_cast<RyQMapRobot *>(item))
      myRobotItem = robot;
  if (myDotsItem.isNull())
    if (auto *dots = qobject_cast<RyQMapPolyDots *>(item))
      myDotsItem = dots;
  return RyQMap::addItem(item, layer);
}

bool KwEMap::removeItem(RyQMapItem *item, bool deleteItem)
{
  // A QPointer clears itself only when its object is deleted, so an item that is removed but kept
  // alive must be forgotten here.
  if (item != nullptr && item == myRobotItem.data())
    myRobotItem = nullptr;
  if (item != nullptr && item == myDotsItem.data())
    myDotsItem = nullptr;
  return RyQMap::removeItem(item, deleteItem);
}

bool KwEMap::hasPoints() { return true; }

void KwEMap::addChangedArea(const RyQRect &rect)
{
  if (myIsChangedAreaEmpty) {
    myChangedArea = rect;
    myIsChangedAreaEmpty = false;
  } else {
    // The flag starts out false before any area is collected, so the first call can land here; a
    // null rectangle is then replaced rather than united.
    myChangedArea = myChangedArea.isNull() ? rect : myChangedArea.unite(rect);
  }
}

void KwEMap::updateRect(const RyQRect &rect)
{
  if (myIsMapMode) {
    RyQMap::updateRect(rect);
    return;
  }
  // Only this route drops areas while updates are off. addTilePoint calls addChangedArea directly,
  // so its tiles are still collected.
  if (!myIsUpdatesEnabled)
    return;
  addChangedArea(rect);
}

void KwEMap::flushChangedArea()
{
  if (!myIsChangedAreaEmpty && !myChangedArea.isNull())
    repaintRect(myChangedArea);
  myIsChangedAreaEmpty = true;
}

bool KwEMap::createMapTiles(std::map<QString, ItemList *> *tileLists)
{
  if (!myIsMapMode)
    return false;
  qDebug("KwEMap::createMapTiles() cleared old tile list map");
  myTileLists.clear();
  // Frees the scan grid and leaves myTiles null with zero rows and columns. The lists held plain
  // pointers, so clearing them deleted no tile.
  setTiles(nullptr, 0, 0);
  return RyQMap::createMapTiles(tileLists);
}

void KwEMap::setMapMode(bool isMapMode) { myIsMapMode = isMapMode; }

RyQRect KwEMap::extent()
{
  if (myIsMapMode)
    return boundingRect(RyQ::NULL_LAYER_ID);
  // This is the extent of the points themselves, not the larger grid with its spare margin.
  RyQRect rect(myMinX, myMinY, myMaxX, myMaxY);
  rect.normalize();
  return rect;
}

void KwEMap::setTiles(RyQMapTile ***tiles, int rowCount, int colCount)
{
  // The old array must be freed before myTileRowCount is overwritten, since that count tells how
  // many rows it has.
  deleteTiles(myTiles, myTileRowCount);
  myTiles = tiles;
  myTileRowCount = rowCount;
  myTileColCount = colCount;
}

bool KwEMap::setTileBounds(int minX, int minY, int maxX, int maxY)
{
  if (myTiles != nullptr)
    return false;
  myMinX = minX;
  myMinY = minY;
  myMaxX = maxX;
  myMaxY = maxY;
  setTileGrid(minX, minY, maxX, maxY);
  return true;
}

void KwEMap::setTileGrid(int minX, int minY, int maxX, int maxY)
{
  myGridMinX = minX;
  myGridMinY = minY;
  myGridMaxX = maxX;
  myGridMaxY = maxY;
  // Rows run along x and columns along y. A grid from 0 to 1000 in x has 1001 / 300 + 1 = 4 rows;
  // one that spans a single point has 1.
  myTileRowCount = (maxX - minX + 1) / TILE_WIDTH + 1;
  myTileColCount = (maxY - minY + 1) / TILE_HEIGHT + 1;
  // The previous pointer is overwritten without being freed, so growTileGrid saves it first and
  // frees the array after copying.
  myTiles = newTileRows(myTileRowCount);
}

void KwEMap::growTileGrid(const QPoint &point)
{
  const double px = point.x();
  const double py = point.y();
  const double x0 = std::min(myGridMinX, myGridMaxX);
  const double x1 = std::max(myGridMinX, myGridMaxX);
  const double y0 = std::min(myGridMinY, myGridMaxY);
  const double y1 = std::max(myGridMinY, myGridMaxY);
  double nx0 = x0, nx1 = x1, ny0 = y0, ny1 = y1;
  // The side on which the point lies moves a quarter of the new span beyond it, and then both
  // sides gain another quarter, so that nearby points do not force a new grid each time. With x
  // from 0 to 0 and a point at 1000, nx1 becomes 1250.25, and the margin of 312.8125 gives
  // -312.8125 to 1563.0625.
  if (px < x0)
    nx0 = px - (x1 - px + 1) * 0.25;
  else if (px > x1)
    nx1 = px + (px - x0 + 1) * 0.25;
  if (py < y0)
    ny0 = py - (y1 - py + 1) * 0.25;
  else if (py > y1)
    ny1 = py + (py - y0 + 1) * 0.25;
  const double mx = (nx1 - nx0 + 1) * 0.25;
  const double my = (ny1 - ny0 + 1) * 0.25;
  nx0 -= mx;
  nx1 += mx;
  ny0 -= my;
  ny1 += my;
  // The old tiles keep whole cells of the new grid.
  const int kx = static_cast<int>(x0 - nx0) / TILE_WIDTH;
  // In that example kx is 312 / 300 = 1, so nx0 becomes 0 - 2 * 300 = -600. The old origin then
  // lies exactly two rows in.
  if (kx >= 1)
    nx0 = x0 - (kx + 1) * TILE_WIDTH;
  const int ky = static_cast<int>(y0 - ny0) / TILE_HEIGHT;
  if (ky >= 1)
    ny0 = y0 - (ky + 1) * TILE_HEIGHT;

  RyQMapTile ***oldTiles = myTiles;
  const int oldRows = myTileRowCount;
  const int oldCols = myTileColCount;
  setTileGrid(static_cast<int>(nx0), static_cast<int>(ny0), static_cast<int>(nx1),
              static_cast<int>(ny1));
  copyTileGrid(oldTiles, oldRows, oldCols, static_cast<int>(x0), static_cast<int>(y0));
  deleteTiles(oldTiles, oldRows);
}

void KwEMap::copyTileGrid(RyQMapTile ***sourceTiles, int sourceTileRowCount,
                          int sourceTileColCount, int sourceMinX, int sourceMinY)
{
  if (!RYQ_ASSERT((myTiles != NULL) && (sourceTiles != NULL) && (sourceTileRowCount >= 0) &&
                  (sourceTileRowCount <= myTileRowCount) && (sourceTileColCount >= 0) &&
                  (sourceTileColCount <= myTileColCount) && (sourceMinX >= myGridMinX) &&
                  (sourceMinY >= myGridMinY)))
    return;
  // Offset of the old grid's first cell within the new one: an old minimum of 0 and a new one of
  // -600 give row 2.
  const int tr = (sourceMinX - myGridMinX) / TILE_WIDTH;
  const int tc = (sourceMinY - myGridMinY) / TILE_HEIGHT;
  if (!RYQ_ASSERT((tr >= 0) && (tr < myTileRowCount) && (tc >= 0) && (tc < myTileColCount)))
    return;
  for (int i = 0; i < sourceTileRowCount; ++i) {
    if (sourceTiles[i] == nullptr || tr + i >= myTileRowCount)
      continue;
    RyQMapTile **&target = myTiles[tr + i];
    if (target != nullptr)
      qDebug("KwEMap::copyTileGrid() ERROR: Expected target row to be null");
    else
      target = new RyQMapTile *[myTileColCount]();
    for (int j = 0; j < sourceTileColCount && tc + j < myTileColCount; ++j)
      if (sourceTiles[i][j] != nullptr)
        target[tc + j] = sourceTiles[i][j];
  }
}

bool KwEMap::addTilePoint(const QPoint &point, const QString &scanType)
{
  if (myTiles == nullptr)
    setTileBounds(point.x(), point.y(), point.x(), point.y());
  const int x = point.x();
  const int y = point.y();
  // Tested before the extent is widened, because the return value tells whether the point lay
  // within the old extent. The very first point sets the extent itself and so counts as inside.
  const bool isInside = x >= myMinX && x <= myMaxX && y >= myMinY && y <= myMaxY;
  if (!isInside) {
    myMinX = std::min(myMinX, x);
    myMaxX = std::max(myMaxX, x);
    myMinY = std::min(myMinY, y);
    myMaxY = std::max(myMaxY, y);
    if (x < myGridMinX || x > myGridMaxX || y < myGridMinY || y > myGridMaxY)
      growTileGrid(point);
  }
  bool isCreated = false;
  RyQMapTile *tile = createTile(point, scanType, myTiles, TILE_LAYER, myTileRowCount,
                                myTileColCount, TILE_WIDTH, TILE_HEIGHT, myGridMinX, myGridMinY,
                                true, &isCreated, 0);
  if (tile == nullptr)
    return isInside;
  if (isCreated) {
    tile->setVisible(true);
    // A new tile must be entered in the layer, which owns it, and in the list that resetTiles and
    // tileCount walk.
    if (Layer *layer = findLayer(TILE_LAYER))
      layer->myItems.append(tile);
    myTileLists[scanType].append(tile);
  }
  addChangedArea(tile->boundingRect());
  return isInside;
}

void KwEMap::resetTiles()
{
  if (myTileLists.empty())
    return;
  for (auto &list : myTileLists)
    for (RyQMapTile *tile : std::as_const(list.second))
      tile->reset();
  // Grid and extent stay as they are; the whole extent replaces the collected area, so the next
  // flush repaints all of it.
  RyQRect rect(myMinX, myMinY, myMaxX, myMaxY);
  rect.normalize();
  myChangedArea = rect;
  myIsChangedAreaEmpty = false;
}
