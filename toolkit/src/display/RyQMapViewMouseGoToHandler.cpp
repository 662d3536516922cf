#include "RyQMapViewMouseGoToHandler.h"

#include "RyQEnv.h"
#include "RyQGlobal.h"
#include "RyQMap.h"
#include "RyQMapItemEditorUserPrefs.h"
#include "RyQMapPoseUpdater.h"
#include "RyQMapPoseX.h"
#include "RyQMapView.h"
#include "RyQPoseData.h"
#include "RyQRobotCommander.h"

namespace {

constexpr int MARK_LAYER = 25;
constexpr int MARK_SIZE = 400;

} // namespace

RyQMapViewMouseGoToHandler::RyQMapViewMouseGoToHandler(int robotId, RyQMapView *view,
                                                       int triggerButton, int triggerState,
                                                       bool isFollowing)
  : RyQMapViewMouseSetItemHandler(view, triggerButton, triggerState),
    myRobotId(0),
    myIsCommandSent(false),
    myMarkName("goToMark"),
    myEditorPrefs(nullptr)
{
  RyQMap *map = (view != nullptr) ? view->map() : nullptr;
  RyQMapCoordItem *found = (map != nullptr) ? map->findItem(myMarkName, QString(), robotId)
                                            : nullptr;
  if (found != nullptr) {
    myMapItemPrefs = found->userPrefs();
  } else {
    myPoseData.reset(new RyQPoseData(0, RyQPoseData::HEADING_OPTIONAL, false));
    myPoseData->setMapObjectName(myMarkName);
    myMapItemPrefs = new RyQMapItemUserPrefs(myMarkName, Qt::black, Qt::yellow, Qt::cyan,
                                             MARK_SIZE, false, this);
  }
  if (!RYQ_ASSERT(myMapItemPrefs != NULL))
    return;
  myEditorPrefs = new RyQMapItemEditorUserPrefs(myMapItemPrefs, false, this);
  myEditorPrefs->getItemPrefs(1)->setColor(RyQMapItemUserPrefs::PRIMARY_COLOR, Qt::gray);
  RyQMapItemUserPrefs *outside = myEditorPrefs->getItemPrefs(2);
  outside->setColor(RyQMapItemUserPrefs::PRIMARY_COLOR, Qt::gray);
  outside->setColor(RyQMapItemUserPrefs::SECONDARY_COLOR, Qt::gray);
  outside->setColor(RyQMapItemUserPrefs::TERTIARY_COLOR, Qt::gray);
  outside->setBrushStyle(Qt::NoBrush);
  RyQMapPoseUpdater *updater = new RyQMapPoseUpdater();
  updater->setEditorPrefs(myEditorPrefs);
  setUpdater(updater);
  if (isFollowing && RyQEnv::getIt() != nullptr)
    RyQEnv::getIt()->addRobotIdListener(this);
  setRobotId(robotId);
}

RyQMapViewMouseGoToHandler::~RyQMapViewMouseGoToHandler()
{
  // A mark showing this handler's pose must not outlive the pose.
  RyQMapCoordItem *item = myUpdater ? myUpdater->mapItem() : nullptr;
  if (item != nullptr && myPoseData && item->subject() == myPoseData.get()) {
    if (item->map() != nullptr) {
      item->setVisible(false);
      item->update();
      item->map()->takeItem(item);
    }
    delete item;
  }
}

void RyQMapViewMouseGoToHandler::connectView(RyQMapView *mapView)
{
  if (!RYQ_ASSERT(mapView != NULL))
    return;
  RyQMapViewMouseSetItemHandler::connectView(mapView);
  connect(mapView, &RyQMapView::mapSet, this, &RyQMapViewMouseGoToHandler::handleMapSet);
  attachMark();
}

void RyQMapViewMouseGoToHandler::disconnectView(RyQMapView *mapView)
{
  if (!RYQ_ASSERT(mapView != NULL))
    return;
  RyQMapViewMouseSetItemHandler::disconnectView(mapView);
  if (myIsStarted) {
    myIsStarted = false;
    myIsOutside = false;
  }
}

void RyQMapViewMouseGoToHandler::attachMark()
{
  if (!RYQ_ASSERT((mapView() != NULL) && (myUpdater != NULL)))
    return;
  RyQMap *map = mapView()->map();
  if (map == myMarkMap.data() && !myMarkMap.isNull() && myUpdater->mapItem() != nullptr)
    return;
  if (myMarkMap && myMarkMap->findItem(myMarkName, QString(), 0) != nullptr) {
    RyQMapCoordItem *old = myUpdater->mapItem();
    if (old != nullptr && old->map() == myMarkMap.data()) {
      old->setVisible(false);
      old->update();
      myMarkMap->takeItem(old);
      delete old;
    }
  }
  myUpdater->setMapItem(nullptr);
  myMarkMap = map;
  if (map == nullptr)
    return;
  RyQMapCoordItem *item = map->findItem(myMarkName, QString(), 0);
  if (item == nullptr) {
    if (!myPoseData) {
      myPoseData.reset(new RyQPoseData(0, RyQPoseData::HEADING_OPTIONAL, false));
      myPoseData->setMapObjectName(myMarkName);
    }
    RyQMapPoseX *mark = new RyQMapPoseX(myPoseData.get(), myMapItemPrefs.data());
    map->addItem(mark, MARK_LAYER);
    mark->setLabelShown(false);
    mark->setSelectable(false);
    mark->setVisible(false);
    mark->update();
    item = mark;
  }
  myUpdater->setMapItem(item);
}

void RyQMapViewMouseGoToHandler::handleMapSet() { attachMark(); }

void RyQMapViewMouseGoToHandler::handleMousePressed(QPoint position, int state, int button)
{
  // The mark may have been shared with another handler on the same map
  // that has gone since, taking the mark along: make one again.
  if (isTrigger(state, button) && myUpdater && myUpdater->mapItem() == nullptr && mapView())
    attachMark();
  RyQMapViewMouseSetItemHandler::handleMousePressed(position, state, button);
}

bool RyQMapViewMouseGoToHandler::handleMarkFinished(RyQMapCoordItem *mapItem)
{
  if (!RYQ_ASSERT(mapItem != NULL))
    return false;
  RyQPoseData *poseData = dynamic_cast<RyQPoseData *>(mapItem->subject());
  if (!RYQ_ASSERT(poseData != NULL))
    return false;
  RyQRobotCommander *commander = RyQRobotCommander::getIt(myRobotId);
  if (commander == nullptr)
    return false;
  if (poseData->hasHeading())
    commander->sendCommand(RyQRobotCommander::GO_TO_POINT, poseData->x(), poseData->y(),
                           static_cast<int>(poseData->heading()));
  else
    commander->sendCommand(RyQRobotCommander::GO_TO_POINT, poseData->x(), poseData->y());
  myIsCommandSent = true;
  return true;
}

int RyQMapViewMouseGoToHandler::robotId() { return myRobotId; }

void RyQMapViewMouseGoToHandler::setRobotId(int robotId)
{
  if (robotId == myRobotId)
    return;
  if (RyQRobotCommander *old = RyQRobotCommander::getIt(myRobotId))
    disconnect(old, &RyQRobotCommander::robotCommandSent, this,
               &RyQMapViewMouseGoToHandler::handleRobotCommandSent);
  hideMark();
  myRobotId = robotId;
  if (RyQRobotCommander *commander = RyQRobotCommander::getIt(myRobotId))
    connect(commander, &RyQRobotCommander::robotCommandSent, this,
            &RyQMapViewMouseGoToHandler::handleRobotCommandSent);
}

void RyQMapViewMouseGoToHandler::handleRobotCommandSent(int commandId)
{
  // Another command replaces the go-to; so does a go-to sent elsewhere
  // while this mark is still being placed.
  if (commandId != RyQRobotCommander::GO_TO_POINT || (myIsStarted && !myIsCommandSent))
    hideMark();
  myIsCommandSent = false;
}

void RyQMapViewMouseGoToHandler::hideMark()
{
  RyQMapCoordItem *item = myUpdater ? myUpdater->mapItem() : nullptr;
  if (item == nullptr)
    return;
  item->setVisible(false);
  item->update();
}
