#ifndef RYQMAPVIEWWHEELZOOMHANDLER_H
#define RYQMAPVIEWWHEELZOOMHANDLER_H

#include <QPoint>

#include "RyQMapViewHandler.h"

class RyQMapView;

/// Zooms a focused view by 1.05 per wheel step forward and 0.95 per step
/// back, about the mouse or the view centre, while exactly the configured
/// state is held.  Its user connects the view's wheeled() signal to it.
/// A view whose window is not the active one counts as focused when it is
/// the widget that gets the keys once the window is; a view takes that
/// focus itself when the wheel is turned over it.
class RyQMapViewWheelZoomHandler : public RyQMapViewHandler
{
  Q_OBJECT

public:
  RyQMapViewWheelZoomHandler(RyQMapView *view, bool isZoomAboutMouse, int state);
  ~RyQMapViewWheelZoomHandler() override;

  virtual void forwardWheeled(QObject *source, QPoint position, int state, int delta);

public slots:
  virtual void handleWheeled(QPoint position, int state, int delta);

protected:
  RyQMapView *myView;
  bool myIsZoomAboutMouse;
  int myState;
};

#endif // RYQMAPVIEWWHEELZOOMHANDLER_H
