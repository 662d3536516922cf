/*
 * Places a map item by press, drag and release, with an updater doing the actual change. A trigger
 * press starts the edit, moves run through updateMark, and a release inside the view calls
 * handleMarkFinished, while one outside hides the item. myIsStarted marks a drag in progress and
 * myIsOutside a pointer that has left the view. An updater with an item must be set before the
 * first press.
 */
#include "RyQMapViewMouseSetItemHandler.h"

#include "RyQGlobal.h"
#include "RyQMap.h"
#include "RyQMapCoordItem.h"
#include "RyQMapCoordItemUpdater.h"
#include "RyQMapItemEditorUserPrefs.h"
#include "RyQMapView.h"

namespace {

// The values are passed to getItemPrefs as indexes, and the mark handler colours 1 and 2 by
// number, so they must not be renumbered.
enum EditStyle
{
  STYLE_NORMAL = 0,
  STYLE_PLACING = 1,
  STYLE_OUTSIDE = 2
};

} // namespace

RyQMapViewMouseSetItemHandler::RyQMapViewMouseSetItemHandler(RyQMapView *view, int triggerButton,
                                                             int triggerState, QObject *parent,
                                                             const char *name)
  : RyQMapViewMouseHandler(parent, name),
    myMapViewPtr(view),
    myTriggerButton(triggerButton),
    myTriggerState(triggerState),
    myIsStarted(false),
    myIsOutside(false),
    myPressPoint(0, 0),
    myStartPoint(0, 0)
{
}

RyQMapViewMouseSetItemHandler::~RyQMapViewMouseSetItemHandler() = default;

bool RyQMapViewMouseSetItemHandler::hideMark(RyQMapCoordItem *item)
{
  item->setVisible(false);
  return true;
}

bool RyQMapViewMouseSetItemHandler::isTrigger(int state, int button)
{
  return button == myTriggerButton && state == myTriggerState;
}

void RyQMapViewMouseSetItemHandler::UpdaterDeleter::operator()(
    RyQMapCoordItemUpdater *updater) const
{
  // A borrowed updater is left for its owner to delete.
  if (myIsOwned)
    delete updater;
}

void RyQMapViewMouseSetItemHandler::setUpdater(RyQMapCoordItemUpdater *updater)
{
  // Resetting to the pointer already held would delete an owned updater and then keep using it.
  if (updater == myUpdater.get())
    return;
  // The order matters: reset deletes the old updater by the old flag, and only then may the flag
  // describe the new one.
  myUpdater.reset(updater);
  myUpdater.get_deleter().myIsOwned = true;
}

void RyQMapViewMouseSetItemHandler::setBorrowedUpdater(RyQMapCoordItemUpdater *updater)
{
  if (updater == myUpdater.get())
    return;
  // If the flag were cleared first, an owned predecessor would leak.
  myUpdater.reset(updater);
  myUpdater.get_deleter().myIsOwned = false;
}

RyQMapView *RyQMapViewMouseSetItemHandler::mapView() { return myMapViewPtr.data(); }

QPointF RyQMapViewMouseSetItemHandler::toStartPoint(QPoint position)
{
  // With no view there is nothing to convert by, and the screen position comes back unchanged.
  return myMapViewPtr ? myMapViewPtr->mapFromScreen(QPointF(position)) : QPointF(position);
}

QPointF RyQMapViewMouseSetItemHandler::toMovePoint(QPoint position)
{
  return myMapViewPtr ? myMapViewPtr->mapFromScreen(QPointF(position)) : QPointF(position);
}

void RyQMapViewMouseSetItemHandler::applyEditStyle(RyQMapCoordItem *item, int style)
{
  // The style is copied into the item's own preferences, so it lasts until another style is
  // applied; updateMark puts STYLE_NORMAL back at the end.
  RyQMapItemUserPrefs *itemPrefs = item->userPrefs();
  RyQMapItemEditorUserPrefs *editorPrefs = myUpdater ? myUpdater->editorPrefs() : nullptr;
  if (itemPrefs == nullptr || editorPrefs == nullptr)
    return;
  RyQMapItemUserPrefs *stylePrefs = editorPrefs->getItemPrefs(style);
  if (stylePrefs != nullptr)
    itemPrefs->copyFrom(stylePrefs);
}

void RyQMapViewMouseSetItemHandler::handleMousePressed(QPoint position, int state, int button)
{
  if (!isTrigger(state, button))
    return;
  if (!RYQ_ASSERT((myMapViewPtr) && (myUpdater != NULL)))
    return;
  RyQMapCoordItem *mapItem = myUpdater->mapItem();
  if (!RYQ_ASSERT(mapItem != NULL))
    return;
  // A subclass may accept further states; only the trigger button places.
  if (button != myTriggerButton)
    return;
  myIsStarted = true;
  myIsOutside = false;
  myPressPoint = position;
  // Computed first, since startEdit takes the map point rather than the screen position.
  myStartPoint = toStartPoint(position);
  applyEditStyle(mapItem, STYLE_PLACING);
  myUpdater->startEdit(myStartPoint, myMapViewPtr->zoom());
  mapItem->setVisible(true);
  mapItem->update();
}

void RyQMapViewMouseSetItemHandler::handleMouseReleased(QPoint position, int state, int)
{
  // updateMark ignores state and button, so the release of any button finishes the drag.
  updateMark(position, state, myTriggerButton, true);
}

void RyQMapViewMouseSetItemHandler::handleMouseMoved(QPoint position, int state, int)
{
  updateMark(position, state, myTriggerButton, false);
}

void RyQMapViewMouseSetItemHandler::handleMouseDoubleClicked(QPoint, int, int) {}

// Moves and releases share this path. For example, a drag that leaves the view and returns goes
// from style 1 to 2 and back to 1; a release inside then applies style 0 and emits the result of
// handleMarkFinished.
void RyQMapViewMouseSetItemHandler::updateMark(QPoint position, int, int, bool isFinished)
{
  if (!myIsStarted)
    return;
  if (!RYQ_ASSERT(myMapViewPtr))
    return;
  if (!RYQ_ASSERT(myUpdater != NULL))
    return;
  RyQMapCoordItem *mapItem = myUpdater->mapItem();
  if (mapItem == nullptr) {
    endWithoutItem();
    return;
  }

  bool result = false;
  if (myMapViewPtr->screenRect().contains(position.x(), position.y())) {
    // The pointer is back inside, so the placing style replaces the outside one.
    if (myIsOutside) {
      myIsOutside = false;
      applyEditStyle(mapItem, STYLE_PLACING);
    }
    if (!isFinished) {
      // No snapping while dragging: the pointer as it is.
      myUpdater->moveTo(myMapViewPtr->mapFromScreen(QPointF(position)), myMapViewPtr->zoom());
      mapItem->update();
      return;
    }
    myIsOutside = false;
    // The final position goes through toMovePoint, unlike the moves before it.
    myUpdater->moveTo(toMovePoint(position), myMapViewPtr->zoom());
    mapItem->update();
    // Called while myIsStarted is still true; the go-to handler reads that flag when a command is
    // reported.
    result = handleMarkFinished(mapItem);
    myIsStarted = false;
  } else {
    if (!isFinished) {
      myIsOutside = true;
      applyEditStyle(mapItem, STYLE_OUTSIDE);
      mapItem->update();
      return;
    }
    // A release outside cancels the placement, and handleMarkFinished is not called.
    hideMark(mapItem);
    mapItem->update();
    result = false;
  }
  // handleMarkFinished may have let the updater's item go.
  myUpdater->endEdit();
  myIsStarted = false;
  myIsOutside = false;
  // The item is fetched again because the earlier pointer may no longer be valid.
  if (RyQMapCoordItem *item = myUpdater->mapItem()) {
    applyEditStyle(item, STYLE_NORMAL);
    item->update();
  }
  // Sent last, so that slots find the flags and the style already reset.
  emit markCompleted(result);
}

void RyQMapViewMouseSetItemHandler::endWithoutItem()
{
  // The item went while the press was held: a double-click that opened
  // the object's properties, where its type was changed, or a dialog that
  // took the release.  Nothing is left to place; the drag ends with it.
  myIsStarted = false;
  myIsOutside = false;
  emit markCompleted(false);
}

void RyQMapViewMouseSetItemHandler::handleMouseLeft()
{
  if (!RYQ_ASSERT(myUpdater != NULL))
    return;
  if (!myIsStarted)
    return;
  RyQMapCoordItem *mapItem = myUpdater->mapItem();
  if (mapItem == nullptr) {
    endWithoutItem();
    return;
  }
  // Leaving the view does not end the drag; a later move inside restores the placing style.
  myIsOutside = true;
  applyEditStyle(mapItem, STYLE_OUTSIDE);
  mapItem->update();
}

void RyQMapViewMouseSetItemHandler::clearMapSelection(QPoint, int button, bool isClearingFocus)
{
  // Other buttons leave the selection alone. Focus is cleared only on request.
  if (button != myTriggerButton)
    return;
  if (!RYQ_ASSERT((myMapViewPtr) && (myMapViewPtr->map())))
    return;
  myMapViewPtr->map()->clearSelection(true);
  if (isClearingFocus)
    myMapViewPtr->setFocusItem(nullptr);
}
