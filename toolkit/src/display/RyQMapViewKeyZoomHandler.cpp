/*
 * Zooms a map view about its centre when one of two configured keys is pressed. Key events arrive
 * at handleKeyPressed directly or through forwardKeyPressed, which first checks that they come
 * from the view this handler was built for.
 */
#include "RyQMapViewKeyZoomHandler.h"

#include <QtDebug>

#include "RyQMapView.h"

RyQMapViewKeyZoomHandler::RyQMapViewKeyZoomHandler(RyQMapView *view, int zoomInKey,
                                                   int zoomInState, int zoomOutKey,
                                                   int zoomOutState, int stateMask)
  : myView(view),
    myStateMask(stateMask),
    myZoomInKey(zoomInKey),
    myZoomInState(zoomInState),
    myZoomOutKey(zoomOutKey),
    myZoomOutState(zoomOutState)
{
}

RyQMapViewKeyZoomHandler::~RyQMapViewKeyZoomHandler() = default;

void RyQMapViewKeyZoomHandler::forwardKeyPressed(QObject *source, const QString &text, int state,
                                                 int key)
{
  // The cast gives null for a null source as well as for a non-view; either way the key is logged
  // and dropped.
  RyQMapView *view = qobject_cast<RyQMapView *>(source);
  if (view == nullptr)
    qDebug("RyQMapViewKeyZoomHandler installed on non-view widget");
  else if (view != myView)
    qDebug("RyQMapViewKeyZoomHandler view not set correctly");
  else
    handleKeyPressed(text, state, key);
}

void RyQMapViewKeyZoomHandler::handleKeyPressed(const QString &, int state, int key)
{
  if (myView == nullptr)
    return;
  // Only the masked bits must equal the configured state. If both zoom actions share a key and
  // state, zooming in wins.
  const int s = state & myStateMask;
  if (key == myZoomInKey && s == myZoomInState)
    myView->setScale(myView->center(), 1.1);
  else if (key == myZoomOutKey && s == myZoomOutState)
    myView->setScale(myView->center(), 0.9);
}
