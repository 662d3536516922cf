/*
 * Chooses one of up to three sub-handlers for each press, by looking at what lies under the mouse,
 * and hands the press on to it. The choice stays in myCurrentHandler for the events that follow.
 * The sub-handlers are built once with the same view, button and state, and are owned here.
 */
#include "KwEMapViewMouseSelectHandler.h"

#include "KwEMapCoordItemDecorator.h"
#include "KwEMapViewMouseItemMoveHandler.h"
#include "KwEMapViewMouseItemPickHandler.h"
#include "KwEMapViewMouseItemResizeHandler.h"
#include "KwEMapViewMouseMarquisSelectHandler.h"
#include "RyQGlobal.h"
#include "RyQMap.h"
#include "RyQMapCoordItem.h"
#include "RyQMapView.h"

KwEMapViewMouseSelectHandler::KwEMapViewMouseSelectHandler(RyQMapView *view, bool hasMarquee,
                                                           int button, int state,
                                                           int resizeSecondState,
                                                           QObject *parent, const char *name)
  : KwEMapViewMouseDispatchHandler(parent, name),
    myMapViewPtr(view),
    myHasMarquee(hasMarquee),
    myButton(button),
    myState(state),
    myResizeHandler(std::make_unique<KwEMapViewMouseItemResizeHandler>(
        view, button, state, resizeSecondState, nullptr, "ResizeHandler")),
    myMoveHandler(std::make_unique<KwEMapViewMouseItemMoveHandler>(view, button, state, nullptr,
                                                                  "MoveHandler", true))
{
  if (hasMarquee)
    myMarquisHandler = std::make_unique<KwEMapViewMouseMarquisSelectHandler>(view, button, state);
}

KwEMapViewMouseSelectHandler::~KwEMapViewMouseSelectHandler() = default;

void KwEMapViewMouseSelectHandler::handleMousePressed(QPoint position, int state, int button)
{
  // Cleared before any check, so that a press of another button does not leave the handler of the
  // previous drag in place.
  myCurrentHandler = nullptr;
  if (button != myButton)
    return;
  if (!RYQ_ASSERT((myMapViewPtr) && (myMapViewPtr->map()) && (myMapViewPtr->mapData())))
    return;
  const RyQRect square = KwEMapViewMouseItemPickHandler::hitSquare(myMapViewPtr, position);
  RyQMapItem *item = myMapViewPtr->map()->findItemAt(myMapViewPtr, square, false, false);
  // The decorator is tested first, so that a handle lying over an object resizes it instead of
  // moving it. Without a marquee myMarquisHandler is null, so a press on empty map chooses
  // nothing.
  if (qobject_cast<KwEMapCoordItemDecorator *>(item) != nullptr)
    myCurrentHandler = myResizeHandler.get();
  else if (item == nullptr || !item->isSelectable())
    myCurrentHandler = myMarquisHandler.get();
  else if (myHasMarquee || item->isSelected())
    myCurrentHandler = myMoveHandler.get();
  if (myCurrentHandler != nullptr)
    myCurrentHandler->handleMousePressed(position, state, button);
}
