/*
 * Watches a press and the moves after it, and starts a task drag once the mouse has gone far
 * enough with a goal in hand. The press records the start point and perhaps a goal, a move checks
 * the modifiers and the distance, and a release or leaving the view clears the gesture. A gesture
 * starts at most one drag.
 */
#include "KwEMapViewMouseGoalDragHandler.h"

#include <QApplication>

#include "KwEEditMapWindow.h"
#include "RyQGlobal.h"
#include "RyQGoalData.h"
#include "RyQKeys.h"
#include "RyQMapCoordItem.h"
#include "RyQMapData.h"
#include "RyQMapView.h"
#include "RyQTaskDrag.h"
#include "RyQTaskListData.h"

KwEMapViewMouseGoalDragHandler::KwEMapViewMouseGoalDragHandler(KwEEditMapWindow *mapWindow,
                                                               RyQMapView *view, int button,
                                                               int state)
  : KwEMapViewMouseItemPickHandler(view, button, state), myMapWindow(mapWindow)
{
}

KwEMapViewMouseGoalDragHandler::~KwEMapViewMouseGoalDragHandler() = default;

void KwEMapViewMouseGoalDragHandler::handleMousePressed(QPoint position, int, int button)
{
  if (button != myButton || !myMapWindow ||
      !myMapWindow->isPaneVisible(KwEEditMapWindow::ROUTES_PANE))
    return;
  myIsPressed = true;
  myPressPoint = position;
  myGoalPtr = nullptr;
  myIsDragStarted = false;
  // The pick uses the configured state, not the actual one; the modifiers held are checked on each
  // move.
  if (RyQMapCoordItem *item = pickItem(position.x(), position.y(), myState, button, false))
    myGoalPtr = qobject_cast<RyQGoalData *>(item->subject());
}

void KwEMapViewMouseGoalDragHandler::handleMouseMoved(QPoint position, int state, int button)
{
  if (!myIsPressed || myIsDragStarted || (state & RyQKeys::KEY_BUTTON_MASK) != myState)
    return;
  // A press that found no goal can still pick one up from a later move.
  if (!myGoalPtr) {
    if (RyQMapCoordItem *item = pickItem(position.x(), position.y(), state, button, false))
      myGoalPtr = qobject_cast<RyQGoalData *>(item->subject());
  }
  if (myGoalPtr &&
      (position - myPressPoint).manhattanLength() >= QApplication::startDragDistance()) {
    // Set before the drag starts, so moves that arrive while it runs cannot start another.
    myIsDragStarted = true;
    startDrag();
  }
}

void KwEMapViewMouseGoalDragHandler::handleMouseReleased(QPoint, int, int)
{
  myIsPressed = false;
  myGoalPtr = nullptr;
  myIsDragStarted = false;
}

void KwEMapViewMouseGoalDragHandler::handleMouseLeft()
{
  myIsPressed = false;
  myGoalPtr = nullptr;
  myIsDragStarted = false;
}

void KwEMapViewMouseGoalDragHandler::startDrag()
{
  if (!myGoalPtr)
    return;
  if (!RYQ_ASSERT((myMapWindow != NULL) && (myMapWindow->mapView() != NULL) &&
                  (myMapWindow->mapView()->mapData() != NULL)))
    return;
  RyQTaskListData *goals =
      myMapWindow->mapView()->mapData()->taskList(RyQMapData::GOAL_TASK_LIST);
  RyQTaskData *task =
      goals != nullptr ? goals->findTask(myGoalPtr->getMapObjectName(), true) : nullptr;
  // The task is looked up by the goal's name; a goal without one just beeps.
  if (task == nullptr) {
    QApplication::beep();
    return;
  }
  auto *drag = new RyQTaskDrag(Qt::CopyAction, {task}, myMapWindow->mapView());
  drag->drag();
  drag->deleteLater();
}
