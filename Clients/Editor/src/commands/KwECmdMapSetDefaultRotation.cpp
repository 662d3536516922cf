/*
 * Sets the map's default rotation and refreshes its views. The constructor reads the old angle
 * from the map data, so the command must be made before the change; redo and undo write an angle
 * first and call updateViews() afterwards.
 */
#include "KwECmdMapSetDefaultRotation.h"

#include "RyQGlobal.h"
#include "RyQMap.h"
#include "RyQMapData.h"
#include "RyQMapView.h"

namespace
{
/// The views draw the rotation they were told last: tell them again.
void updateViews(RyQMap *map)
{
  for (RyQMapView *view : map->views())
  {
    view->updateMatrices();
    view->update();
  }
}
} // namespace

KwECmdMapSetDefaultRotation::KwECmdMapSetDefaultRotation(RyQMap *map, double degrees)
  : KwECmdMap(map), myNewRotation(degrees), myOldRotation(0)
{
  setDescription(tr("Set rotation of map"));
  // Setting 10 and then 30 stays two steps: the first undo gives 10, the next the angle before
  // that.
  setCanMerge(false);
  if (!RYQ_ASSERT((map != NULL) && (map->mapData() != NULL)))
    return;
  myOldRotation = map->mapData()->defaultRotation();
}

KwECmdMapSetDefaultRotation::~KwECmdMapSetDefaultRotation() = default;

void KwECmdMapSetDefaultRotation::doRedo()
{
  if (myMap.isNull() || myMap->mapData() == nullptr)
    return;
  myMap->mapData()->setDefaultRotation(myNewRotation);
  myMap->mapData()->setEdited(RyQMapData::META_INFO_DATA, true);
  updateViews(myMap.data());
}

void KwECmdMapSetDefaultRotation::undo()
{
  if (myMap.isNull() || myMap->mapData() == nullptr)
    return;
  myMap->mapData()->setDefaultRotation(myOldRotation);
  updateViews(myMap.data());
}
