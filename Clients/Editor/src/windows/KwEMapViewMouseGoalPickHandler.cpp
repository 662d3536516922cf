/*
 * Tracks the goal under the mouse on every move and announces it on a click or a double-click,
 * depending on the mode. The press and double-click handlers do no picking of their own: they rely
 * on the goal that the last move stored.
 */
#include "KwEMapViewMouseGoalPickHandler.h"

#include "KwEEditMapWindow.h"
#include "KwEMapView.h"
#include "RyQGlobal.h"
#include "RyQGoalData.h"
#include "RyQKeys.h"
#include "RyQMapCoordItem.h"
#include "RyQMapView.h"

KwEMapViewMouseGoalPickHandler::KwEMapViewMouseGoalPickHandler(KwEEditMapWindow *mapWindow,
                                                               RyQMapView *view, int button,
                                                               int state)
  : KwEMapViewMouseItemPickHandler(view, button, state), myMapWindow(mapWindow)
{
  setSelectOnPick(false);
}

KwEMapViewMouseGoalPickHandler::~KwEMapViewMouseGoalPickHandler() = default;

bool KwEMapViewMouseGoalPickHandler::isSingleClick() { return myIsSingleClick; }

void KwEMapViewMouseGoalPickHandler::setSingleClick(bool isSingleClick)
{
  myIsSingleClick = isSingleClick;
}

void KwEMapViewMouseGoalPickHandler::emitGoalPicked()
{
  // Callers check myGoalPtr first, as it is used here unchecked. A view that is not a KwEMapView
  // announces nothing.
  if (auto *view = qobject_cast<KwEMapView *>(myMapViewPtr.data()))
    view->emitGoalPicked(myGoalPtr->getMapObjectName());
}

void KwEMapViewMouseGoalPickHandler::handleMouseMoved(QPoint position, int, int)
{
  if (!RYQ_ASSERT(myMapViewPtr))
    return;
  RyQMapCoordItem *item = pickItem(position.x(), position.y(), myState, myButton, false);
  myGoalPtr = item != nullptr ? qobject_cast<RyQGoalData *>(item->subject()) : nullptr;
  // An item that is no goal counts as nothing, so moving onto it also clears the focus.
  myGoalItemPtr = myGoalPtr ? item : nullptr;
  myMapViewPtr->setFocusItem(myGoalItemPtr.data());
}

void KwEMapViewMouseGoalPickHandler::handleMousePressed(QPoint, int state, int button)
{
  // The mask drops other bits of the state before the comparison.
  if (!myIsSingleClick || button != myButton ||
      (state & RyQKeys::KEY_BUTTON_MASK) != myState)
    return;
  myIsPressed = true;
  if (myGoalPtr)
    emitGoalPicked();
}

void KwEMapViewMouseGoalPickHandler::handleMouseReleased(QPoint, int, int)
{
  if (!myIsSingleClick || !myIsPressed || !myGoalPtr)
    return;
  if (!RYQ_ASSERT(myMapViewPtr && myGoalItemPtr))
    return;
  // The goal is forgotten after a click, so the next one needs a mouse move to find it again.
  myIsPressed = false;
  myGoalPtr = nullptr;
  myGoalItemPtr = nullptr;
}

void KwEMapViewMouseGoalPickHandler::handleMouseDoubleClicked(QPoint, int state, int button)
{
  if (myIsSingleClick || button != myButton || (state & RyQKeys::KEY_BUTTON_MASK) != myState ||
      !myGoalPtr)
    return;
  emitGoalPicked();
}
