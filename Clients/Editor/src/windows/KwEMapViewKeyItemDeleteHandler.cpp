/*
 * Compares a key press with one stored key and modifier state and, on an exact match, has the map
 * window cut its selection.
 */
#include "KwEMapViewKeyItemDeleteHandler.h"

#include "KwEEditMapWindow.h"
#include "RyQGlobal.h"
#include "RyQMapView.h"

KwEMapViewKeyItemDeleteHandler::KwEMapViewKeyItemDeleteHandler(KwEEditMapWindow *mapWindow,
                                                               RyQMapView *view, int key,
                                                               int state)
  : myMapWindow(mapWindow), myMapViewPtr(view), myKey(key), myState(state)
{
}

KwEMapViewKeyItemDeleteHandler::~KwEMapViewKeyItemDeleteHandler() = default;

void KwEMapViewKeyItemDeleteHandler::handleKeyPressed(const QString &, int state, int key)
{
  if (key != myKey || state != myState)
    return;
  // The guarded pointer turns null once the window is gone; the key then does nothing.
  if (!RYQ_ASSERT(myMapWindow != NULL))
    return;
  myMapWindow->handleCut();
}
