#include "RyQMapViewWheelZoomHandler.h"

#include <QtDebug>

#include "RyQMapView.h"

RyQMapViewWheelZoomHandler::RyQMapViewWheelZoomHandler(RyQMapView *view, bool isZoomAboutMouse,
                                                       int state)
  : myView(view), myIsZoomAboutMouse(isZoomAboutMouse), myState(state)
{
}

RyQMapViewWheelZoomHandler::~RyQMapViewWheelZoomHandler() = default;

void RyQMapViewWheelZoomHandler::forwardWheeled(QObject *source, QPoint position, int state,
                                                int delta)
{
  RyQMapView *view = qobject_cast<RyQMapView *>(source);
  if (view == nullptr)
    qDebug("RyQMapViewWheelZoomHandler installed on non-view widget");
  else if (view != myView)
    qDebug("RyQMapViewWheelZoomHandler view not set correctly");
  else
    handleWheeled(position, state, delta);
}

void RyQMapViewWheelZoomHandler::handleWheeled(QPoint position, int state, int delta)
{
  // The view's keyboard focus: it has it, or it is the widget that gets
  // it in its window while that window is not the active one.
  const bool isFocused =
    myView != nullptr && (myView->hasFocus() || myView->window()->focusWidget() == myView);
  if (!isFocused || state != myState)
    return;
  const double factor = delta > 0 ? 1.05 : (delta < 0 ? 0.95 : 1.0);
  // A tracked robot keeps the view centred on it, so zooming about the mouse
  // would be undone by the next tracking step: zoom about the centre instead.
  const bool aboutMouse = myIsZoomAboutMouse && myView->trackedRobot() == nullptr;
  const QPointF point =
      aboutMouse ? myView->mapFromScreen(QPointF(position)) : myView->center();
  myView->setScale(point, factor);
}
