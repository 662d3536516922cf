/*
 * Holds what an edit of a map item needs: the item, the editor preferences and the snap distance.
 * Item and preferences may be null, so callers must check what they get.
 */
#include "RyQMapCoordItemUpdater.h"

#include "RyQGlobal.h"
#include "RyQMapCoordItem.h"
#include "RyQMapItemEditorUserPrefs.h"

RyQMapCoordItemUpdater::RyQMapCoordItemUpdater() : mySnapDistance(3) {}

RyQMapCoordItemUpdater::~RyQMapCoordItemUpdater() = default;

void RyQMapCoordItemUpdater::endEdit() {}

void RyQMapCoordItemUpdater::setMapItem(RyQMapCoordItem *item) { myItem = item; }

RyQMapCoordItem *RyQMapCoordItemUpdater::mapItem() { return myItem.data(); }

RyQMapCoordItem *RyQMapCoordItemUpdater::realMapItem()
{
  return myItem.isNull() ? nullptr : myItem->realItem();
}

void RyQMapCoordItemUpdater::setEditorPrefs(RyQMapItemEditorUserPrefs *prefs)
{
  myEditorPrefs = prefs;
}

RyQMapItemEditorUserPrefs *RyQMapCoordItemUpdater::editorPrefs() { return myEditorPrefs.data(); }

int RyQMapCoordItemUpdater::snapDistance() { return mySnapDistance; }

void RyQMapCoordItemUpdater::setSnapDistance(int d)
{
  // A negative distance is reported by the assertion and stored as 0, so the stored value never
  // drops below 0.
  if (!RYQ_ASSERT(d >= 0))
    d = 0;
  mySnapDistance = d;
}
