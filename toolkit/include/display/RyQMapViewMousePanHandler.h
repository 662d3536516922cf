#ifndef RYQMAPVIEWMOUSEPANHANDLER_H
#define RYQMAPVIEWMOUSEPANHANDLER_H

#include <QPointF>

#include "RyQMapViewMouseHandler.h"

/// Drags the view with the configured button and state: the map point
/// grabbed at the press stays under the pointer.  Releasing any button
/// ends the drag.
class RyQMapViewMousePanHandler : public RyQMapViewMouseHandler
{
  Q_OBJECT

public:
  /// Button and state are the stored values (RyQKeys).
  RyQMapViewMousePanHandler(RyQMapView *view, int button, int state);
  ~RyQMapViewMousePanHandler() override;

  /// Reports a source other than the handler's view and does nothing.
  virtual void forwardMousePressed(QObject *source, QPoint position, int state, int button);
  virtual void forwardMouseReleased(QObject *source, QPoint position, int state, int button);
  virtual void forwardMouseMoved(QObject *source, QPoint position, int state, int button);

  bool isDragging() const { return myIsDragging; }

public slots:
  void handleMousePressed(QPoint position, int state, int button) override;
  void handleMouseReleased(QPoint position, int state, int button) override;
  void handleMouseMoved(QPoint position, int state, int button) override;

protected:
  RyQMapView *myView;
  int myButton;
  int myState;
  bool myIsDragging;
  QPointF myLastPoint;
};

#endif // RYQMAPVIEWMOUSEPANHANDLER_H
