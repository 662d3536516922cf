/*
 * Links the six mouse signals of a map view to slots that do nothing here, leaving the reaction to
 * derived handlers. connectView first drops old links through disconnectView, so it can be
 * repeated on the same view.
 */
#include "RyQMapViewMouseHandler.h"

#include "RyQGlobal.h"
#include "RyQMapView.h"

RyQMapViewMouseHandler::RyQMapViewMouseHandler(QObject *parent, const char *name)
  : RyQMapViewHandler(parent, name)
{
}

RyQMapViewMouseHandler::~RyQMapViewMouseHandler() = default;

void RyQMapViewMouseHandler::connectView(RyQMapView *mapView)
{
  if (!RYQ_ASSERT(mapView != NULL))
    return;
  // Connecting twice must not deliver each event twice.
  disconnectView(mapView);
  // A derived connectView that adds connections of its own must do so after calling this one,
  // since the disconnect above would remove them.
  connect(mapView, &RyQMapView::mousePressed, this, &RyQMapViewMouseHandler::handleMousePressed);
  connect(mapView, &RyQMapView::mouseMoved, this, &RyQMapViewMouseHandler::handleMouseMoved);
  connect(mapView, &RyQMapView::mouseReleased, this, &RyQMapViewMouseHandler::handleMouseReleased);
  connect(mapView, &RyQMapView::mouseDoubleClicked, this,
          &RyQMapViewMouseHandler::handleMouseDoubleClicked);
  connect(mapView, &RyQMapView::mouseLeft, this, &RyQMapViewMouseHandler::handleMouseLeft);
  connect(mapView, &RyQMapView::mouseEntered, this, &RyQMapViewMouseHandler::handleMouseEntered);
}

void RyQMapViewMouseHandler::disconnectView(RyQMapView *mapView)
{
  if (!RYQ_ASSERT(mapView != NULL))
    return;
  // With signal and slot left null, this removes all connections from the view to this object,
  // including those a derived class has added.
  disconnect(mapView, nullptr, this, nullptr);
}

void RyQMapViewMouseHandler::handleMousePressed(QPoint, int, int) {}

void RyQMapViewMouseHandler::handleMouseReleased(QPoint, int, int) {}

void RyQMapViewMouseHandler::handleMouseMoved(QPoint, int, int) {}

void RyQMapViewMouseHandler::handleMouseDoubleClicked(QPoint, int, int) {}

void RyQMapViewMouseHandler::handleMouseLeft() {}

void RyQMapViewMouseHandler::handleMouseEntered() {}
