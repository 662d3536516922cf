/*
 * Turns two configurable key and state pairs into zoom steps on one view; only presses are
 * overridden, so releases keep the base handling.
 */
#ifndef RYQMAPVIEWKEYZOOMHANDLER_H
#define RYQMAPVIEWKEYZOOMHANDLER_H

#include "RyQMapViewKeyHandler.h"

/// Zooms the view about its centre by 1.1 (in) or 0.9 (out) per key press.
class RyQMapViewKeyZoomHandler : public RyQMapViewKeyHandler
{
  Q_OBJECT

public:
  RyQMapViewKeyZoomHandler(RyQMapView *view, int zoomInKey, int zoomInState, int zoomOutKey,
                           int zoomOutState, int stateMask);
  ~RyQMapViewKeyZoomHandler() override;

  virtual void forwardKeyPressed(QObject *source, const QString &text, int state, int key);

public slots:
  // One press in and one out do not cancel: 1.1 x 0.9 = 0.99 of the starting zoom.
  void handleKeyPressed(const QString &text, int state, int key) override;

protected:
  // Plain pointer: it does not become null when the view is deleted.
  RyQMapView *myView;
  int myStateMask;
  int myZoomInKey;
  int myZoomInState;
  int myZoomOutKey;
  int myZoomOutState;
};

#endif // RYQMAPVIEWKEYZOOMHANDLER_H
