/*
 * Decides at each press which of three handlers, resize, move or add, gets the mouse, and passes
 * the press on to it. The tests run from the most specific to the general one, and drawing a new
 * object is the fallback.
 */
#include "KwEMapViewMouseItemAddEditHandler.h"

#include "KwEMapCoordItemDecorator.h"
#include "KwEMapViewMouseItemAddHandler.h"
#include "KwEMapViewMouseItemMoveHandler.h"
#include "KwEMapViewMouseItemPickHandler.h"
#include "KwEMapViewMouseItemResizeHandler.h"
#include "RyQGlobal.h"
#include "RyQKeys.h"
#include "RyQMap.h"
#include "RyQMapView.h"

// All three share the button and state; the add handler also accepts Control as a second state.
KwEMapViewMouseItemAddEditHandler::KwEMapViewMouseItemAddEditHandler(const QString &type,
                                                                     RyQMapView *view,
                                                                     int button, int state,
                                                                     int resizeSecondState)
  : myMapViewPtr(view),
    myButton(button),
    myState(state),
    myResizeHandler(std::make_unique<KwEMapViewMouseItemResizeHandler>(
        view, button, state, resizeSecondState, nullptr, "ResizeHandler")),
    myMoveHandler(std::make_unique<KwEMapViewMouseItemMoveHandler>(view, button, state, nullptr,
                                                                  "MoveHandler", true)),
    myAddHandler(std::make_unique<KwEMapViewMouseItemAddHandler>(
        type, view, button, state, static_cast<int>(RyQKeys::CONTROL_BUTTON)))
{
}

KwEMapViewMouseItemAddEditHandler::~KwEMapViewMouseItemAddEditHandler() = default;

void KwEMapViewMouseItemAddEditHandler::handleMousePressed(QPoint position, int state, int button)
{
  // Cleared before the button test, so a press of another button leaves no handler from an earlier
  // press current.
  myCurrentHandler = nullptr;
  if (button != myButton)
    return;
  if (!RYQ_ASSERT((myMapViewPtr) && (myMapViewPtr->map())))
    return;
  RyQMap *map = myMapViewPtr->map();
  const RyQRect square = KwEMapViewMouseItemPickHandler::hitSquare(myMapViewPtr, position);
  // The hit test uses a small square around the mouse, not a single point. A handle is tested
  // before the selected object, and with several objects selected a press on one of them draws
  // instead of moving it.
  RyQMapItem *item = map->findItemAt(myMapViewPtr, square, false, false);
  // The next line of a chain begins at the end of the one just drawn,
  // where that line's end handle lies too: the press draws on.
  if (myAddHandler->isSnappingPress(position, state, button))
    myCurrentHandler = myAddHandler.get();
  else if (qobject_cast<KwEMapCoordItemDecorator *>(item) != nullptr)
    myCurrentHandler = myResizeHandler.get();
  else if (item != nullptr && item->isSelected() && map->selectedCount() == 1)
    myCurrentHandler = myMoveHandler.get();
  else
    myCurrentHandler = myAddHandler.get();
  myCurrentHandler->handleMousePressed(position, state, button);
}
