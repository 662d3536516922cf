/*
 * Drags the map with the mouse. A press with the configured button and state starts the drag, each
 * move shifts the view's centre, and a release ends it. The forward methods feed the same three
 * handlers, and only the press checks its source.
 */
#include "RyQMapViewMousePanHandler.h"

#include "RyQGlobal.h"
#include "RyQMapView.h"

RyQMapViewMousePanHandler::RyQMapViewMousePanHandler(RyQMapView *view, int button, int state)
  : myView(view), myButton(button), myState(state), myIsDragging(false), myLastPoint(0, 0)
{
}

RyQMapViewMousePanHandler::~RyQMapViewMousePanHandler() = default;

void RyQMapViewMousePanHandler::forwardMousePressed(QObject *source, QPoint position, int state,
                                                    int button)
{
  QObject *src = source;
  if (!RYQ_ASSERT(src == myView))
    return;
  handleMousePressed(position, state, button);
}

void RyQMapViewMousePanHandler::forwardMouseReleased(QObject *, QPoint position, int state,
                                                     int button)
{
  handleMouseReleased(position, state, button);
}

void RyQMapViewMousePanHandler::forwardMouseMoved(QObject *, QPoint position, int state,
                                                  int button)
{
  handleMouseMoved(position, state, button);
}

void RyQMapViewMousePanHandler::handleMousePressed(QPoint position, int state, int button)
{
  if (button != myButton || state != myState)
    return;
  myIsDragging = true;
  myLastPoint = QPointF(position);
}

void RyQMapViewMousePanHandler::handleMouseReleased(QPoint, int, int)
{
  // The button is not compared, so releasing a different one ends the drag too.
  myIsDragging = false;
}

void RyQMapViewMousePanHandler::handleMouseMoved(QPoint position, int, int)
{
  if (!myIsDragging || myView == nullptr)
    return;
  // Last point minus new point: if they map to (10, 10) and (12, 10), d is (-2, 0), and the centre
  // moves against the pointer so the ground follows it.
  const QPointF d = myView->mapFromScreen(myLastPoint) - myView->mapFromScreen(QPointF(position));
  myView->centerOn(myView->center() + d);
  // Kept in screen coordinates, because centerOn changes what each screen point maps to.
  myLastPoint = QPointF(position);
}
