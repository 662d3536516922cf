/*
 * Moves the map view's focus to the item under the pointer while no button or modifier is held.
 * Both the forwarded and the direct mouse moves end in handleMouseMoved, and the source of a
 * forwarded one is not looked at.
 */
#include "RyQMapViewMouseItemFocusHandler.h"

#include "RyQGlobal.h"
#include "RyQKeys.h"
#include "RyQMapCoordItem.h"
#include "RyQMapView.h"

RyQMapViewMouseItemFocusHandler::RyQMapViewMouseItemFocusHandler(RyQMapView *view,
                                                                 QObject *parent,
                                                                 const char *name)
  : RyQMapViewMouseHandler(parent, name), myView(view)
{
}

RyQMapViewMouseItemFocusHandler::~RyQMapViewMouseItemFocusHandler() = default;

void RyQMapViewMouseItemFocusHandler::forwardMouseMoved(QObject *, QPoint position, int state,
                                                        int button)
{
  handleMouseMoved(position, state, button);
}

void RyQMapViewMouseItemFocusHandler::handleMouseMoved(QPoint position, int state, int)
{
  if (!RYQ_ASSERT(myView != NULL))
    return;
  // A held button or modifier belongs to another gesture.
  if (state != RyQKeys::NO_BUTTON)
    return;
  RyQMapItem *item = myView->itemAt(position, 2, true);
  // The cast gives null for empty ground or an item of another type, so the focus is cleared
  // there.
  myView->setFocusItem(qobject_cast<RyQMapCoordItem *>(item));
}
