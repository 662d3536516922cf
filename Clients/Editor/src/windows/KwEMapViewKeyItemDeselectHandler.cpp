/*
 * Compares a key press with one stored key and modifier state and, on an exact match, clears the
 * selection of the view's map.
 */
#include "KwEMapViewKeyItemDeselectHandler.h"

#include "RyQGlobal.h"
#include "RyQMap.h"
#include "RyQMapView.h"

KwEMapViewKeyItemDeselectHandler::KwEMapViewKeyItemDeselectHandler(RyQMapView *view, int key,
                                                                   int state)
  : myMapViewPtr(view), myKey(key), myState(state)
{
}

KwEMapViewKeyItemDeselectHandler::~KwEMapViewKeyItemDeselectHandler() = default;

void KwEMapViewKeyItemDeselectHandler::handleKeyPressed(const QString &, int state, int key)
{
  if (key != myKey || state != myState)
    return;
  // The view may have been deleted, or may have no map.
  if (!RYQ_ASSERT((myMapViewPtr) && (myMapViewPtr->map() != NULL)))
    return;
  myMapViewPtr->map()->clearSelection(true);
}
