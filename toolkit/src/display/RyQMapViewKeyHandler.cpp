/*
 * Links a map view's key signals to two slots that do nothing here. connectView makes the links
 * and disconnectView drops them; both give up on a null view.
 */
#include "RyQMapViewKeyHandler.h"

#include "RyQGlobal.h"
#include "RyQMapView.h"

RyQMapViewKeyHandler::RyQMapViewKeyHandler(QObject *parent, const char *name)
  : RyQMapViewHandler(parent, name)
{
}

RyQMapViewKeyHandler::~RyQMapViewKeyHandler() = default;

void RyQMapViewKeyHandler::connectView(RyQMapView *mapView)
{
  if (!RYQ_ASSERT(mapView != NULL))
    return;
  connect(mapView, &RyQMapView::keyPressed, this, &RyQMapViewKeyHandler::handleKeyPressed);
  connect(mapView, &RyQMapView::keyReleased, this, &RyQMapViewKeyHandler::handleKeyReleased);
}

void RyQMapViewKeyHandler::disconnectView(RyQMapView *mapView)
{
  if (!RYQ_ASSERT(mapView != NULL))
    return;
  // The null signal and slot act as wildcards, so this drops every connection from the view to
  // this object, not just the two made in connectView.
  disconnect(mapView, nullptr, this, nullptr);
}

void RyQMapViewKeyHandler::handleKeyPressed(const QString &, int, int) {}

void RyQMapViewKeyHandler::handleKeyReleased(const QString &, int, int) {}
