/*
 * Keeps one named mark on the map of a view and lets the mouse place it. The constructor prepares
 * the pose, colours and updater; the mark itself is made or found by attachMark, when the view is
 * connected, when its map changes, or on a press that finds the mark gone. Subclasses supply the
 * mark through makeMark and act on the result in handleMarkFinished. A mark already on the map
 * under the same name is shared rather than doubled.
 */
#include "RyQMapViewMouseMarkHandler.h"

#include "RyQGlobal.h"
#include "RyQMap.h"
#include "RyQMapItemEditorUserPrefs.h"
#include "RyQMapPose.h"
#include "RyQMapPoseUpdater.h"
#include "RyQMapView.h"

namespace {

constexpr int MARK_LAYER = 25;
constexpr int MARK_SIZE = 400;

/// Hides item, takes it off its map and deletes it.
void removeMark(RyQMapCoordItem *item)
{
  // The item must be on a map, as map() is used unchecked below.
  item->setVisible(false);
  item->update();
  item->map()->takeItem(item);
  delete item;
}

} // namespace

RyQMapViewMouseMarkHandler::RyQMapViewMouseMarkHandler(int robotId, RyQMapView *view,
                                                       int triggerButton, int triggerState,
                                                       const QString &markName,
                                                       RyQPoseData::HeadingMode headingMode,
                                                       const QColor &tertiaryColor)
  : RyQMapViewMouseSetItemHandler(view, triggerButton, triggerState),
    myRobotId(0),
    myMarkName(markName),
    myHeadingMode(headingMode),
    myEditorPrefs(nullptr)
{
  // robotId serves only for this lookup. myRobotId stays 0 until a subclass sets it.
  RyQMap *map = (view != nullptr) ? view->map() : nullptr;
  RyQMapCoordItem *found = (map != nullptr) ? map->findItem(myMarkName, QString(), robotId)
                                            : nullptr;
  if (found != nullptr) {
    // No pose is made in this case, since the found mark has its own; attachMark makes one later
    // if it has to build a mark.
    myMapItemPrefs = found->userPrefs();
  } else {
    makePoseData();
    myMapItemPrefs = new RyQMapItemUserPrefs(myMarkName, Qt::black, Qt::yellow, tertiaryColor,
                                             MARK_SIZE, false, this);
  }
  // Leaves myEditorPrefs null, which the subclasses test before going on with their own setup.
  if (!RYQ_ASSERT(myMapItemPrefs != NULL))
    return;
  myEditorPrefs = new RyQMapItemEditorUserPrefs(myMapItemPrefs, false, this);
  // Indexes 1 and 2 are the styles the base class applies while placing and while the pointer is
  // outside the view.
  myEditorPrefs->getItemPrefs(1)->setColor(RyQMapItemUserPrefs::PRIMARY_COLOR, Qt::gray);
  RyQMapItemUserPrefs *outside = myEditorPrefs->getItemPrefs(2);
  outside->setColor(RyQMapItemUserPrefs::PRIMARY_COLOR, Qt::gray);
  outside->setColor(RyQMapItemUserPrefs::SECONDARY_COLOR, Qt::gray);
  outside->setColor(RyQMapItemUserPrefs::TERTIARY_COLOR, Qt::gray);
  outside->setBrushStyle(Qt::NoBrush);
  RyQMapPoseUpdater *updater = new RyQMapPoseUpdater();
  updater->setEditorPrefs(myEditorPrefs);
  // The updater now belongs to the base class, which deletes it. No mark is created here, because
  // makeMark belongs to the subclass and cannot be reached from this constructor.
  setUpdater(updater);
}

RyQMapViewMouseMarkHandler::~RyQMapViewMouseMarkHandler()
{
  // A mark showing this handler's pose must not outlive the pose.
  RyQMapCoordItem *item = myUpdater ? myUpdater->mapItem() : nullptr;
  // Comparing the subject picks out a mark built on this pose; one shared from another handler is
  // left alone.
  if (item != nullptr && myPoseData && item->subject() == myPoseData.get()) {
    if (item->map() != nullptr)
      removeMark(item);
    else
      delete item;
  }
}

void RyQMapViewMouseMarkHandler::makePoseData()
{
  myPoseData.reset(new RyQPoseData(0, myHeadingMode, false));
  myPoseData->setMapObjectName(myMarkName);
}

void RyQMapViewMouseMarkHandler::connectView(RyQMapView *mapView)
{
  if (!RYQ_ASSERT(mapView != NULL))
    return;
  RyQMapViewMouseSetItemHandler::connectView(mapView);
  // This must follow the base call, which drops all connections from the view to this object and
  // would take this one with it.
  connect(mapView, &RyQMapView::mapSet, this, &RyQMapViewMouseMarkHandler::handleMapSet);
  attachMark();
}

void RyQMapViewMouseMarkHandler::disconnectView(RyQMapView *mapView)
{
  if (!RYQ_ASSERT(mapView != NULL))
    return;
  RyQMapViewMouseSetItemHandler::disconnectView(mapView);
  // A drag in progress is dropped without a markCompleted signal.
  if (myIsStarted) {
    myIsStarted = false;
    myIsOutside = false;
  }
}

void RyQMapViewMouseMarkHandler::attachMark()
{
  if (!RYQ_ASSERT((mapView() != NULL) && (myUpdater != NULL)))
    return;
  RyQMap *map = mapView()->map();
  // Already attached to this map with a live item, so a repeated connect or mapSet changes
  // nothing.
  if (map == myMarkMap.data() && !myMarkMap.isNull() && myUpdater->mapItem() != nullptr)
    return;
  // The old mark is removed only if its map still exists, still holds an item of this name and is
  // the map the updater's item is on.
  if (myMarkMap && myMarkMap->findItem(myMarkName, QString(), 0) != nullptr) {
    RyQMapCoordItem *old = myUpdater->mapItem();
    if (old != nullptr && old->map() == myMarkMap.data())
      removeMark(old);
  }
  // Cleared before the null check, so that a view without a map leaves no item behind in the
  // updater.
  myUpdater->setMapItem(nullptr);
  myMarkMap = map;
  if (map == nullptr)
    return;
  RyQMapCoordItem *item = map->findItem(myMarkName, QString(), 0);
  if (item == nullptr) {
    // Missing when the constructor found an existing mark and borrowed its preferences.
    if (!myPoseData)
      makePoseData();
    RyQMapPose *mark = makeMark();
    map->addItem(mark, MARK_LAYER);
    mark->setLabelShown(false);
    mark->setSelectable(false);
    // Stays hidden until a press starts placing it.
    mark->setVisible(false);
    mark->update();
    item = mark;
  }
  myUpdater->setMapItem(item);
}

void RyQMapViewMouseMarkHandler::handleMapSet() { attachMark(); }

void RyQMapViewMouseMarkHandler::handleMousePressed(QPoint position, int state, int button)
{
  // The mark may have been shared with another handler on the same map
  // that has gone since, taking the mark along: make one again.
  if (isTrigger(state, button) && myUpdater && myUpdater->mapItem() == nullptr && mapView())
    attachMark();
  // Comes last because the base class refuses a press when the updater has no item.
  RyQMapViewMouseSetItemHandler::handleMousePressed(position, state, button);
}

int RyQMapViewMouseMarkHandler::robotId() { return myRobotId; }

// Does nothing if there is no updater or no item, so it may be called before the mark exists.
void RyQMapViewMouseMarkHandler::hideMark()
{
  RyQMapCoordItem *item = myUpdater ? myUpdater->mapItem() : nullptr;
  if (item == nullptr)
    return;
  item->setVisible(false);
  item->update();
}
