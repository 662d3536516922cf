#ifndef RYQMAPVIEWMOUSEHANDLER_H
#define RYQMAPVIEWMOUSEHANDLER_H

#include <QPoint>

#include "RyQMapViewHandler.h"

class RyQMapView;

/// The base of the handlers that act on a view's mouse.  The slots take
/// the view's (position, state, button), the state being the stored
/// button and modifier bits just before the event (RyQKeys).
class RyQMapViewMouseHandler : public RyQMapViewHandler
{
  Q_OBJECT

public:
  explicit RyQMapViewMouseHandler(QObject *parent = nullptr, const char *name = nullptr);
  ~RyQMapViewMouseHandler() override;

  /// Disconnects first (through the virtual, so a subclass's version
  /// runs), then connects the view's six mouse signals to the slots.
  virtual void connectView(RyQMapView *mapView);
  /// Removes every connection from the view to this handler.
  virtual void disconnectView(RyQMapView *mapView);

public slots:
  virtual void handleMousePressed(QPoint position, int state, int button);
  virtual void handleMouseReleased(QPoint position, int state, int button);
  virtual void handleMouseMoved(QPoint position, int state, int button);
  virtual void handleMouseDoubleClicked(QPoint position, int state, int button);
  virtual void handleMouseLeft();
  virtual void handleMouseEntered();
};

#endif // RYQMAPVIEWMOUSEHANDLER_H
