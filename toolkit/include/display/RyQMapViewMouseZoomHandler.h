#ifndef RYQMAPVIEWMOUSEZOOMHANDLER_H
#define RYQMAPVIEWMOUSEZOOMHANDLER_H

#include "RyQMapViewMouseHandler.h"

/// Zooms by clicks with the keyboard preferences' zoom modifier held: a
/// click of the zoom-in button zooms by 1.1^8, of the zoom-out button by
/// 0.9^8.  The click counts only when it is released inside the view with
/// the modifier still held.  Zooming about the mouse zooms about the view's
/// centre while the view follows a robot.
class RyQMapViewMouseZoomHandler : public RyQMapViewMouseHandler
{
  Q_OBJECT

public:
  /// Buttons are the stored values (RyQKeys); the modifier is read once,
  /// here (Shift when the environment has no keyboard preferences).
  RyQMapViewMouseZoomHandler(RyQMapView *view, bool isZoomAboutMouse, int zoomInButton,
                             int zoomOutButton, QObject *parent = nullptr,
                             const char *name = nullptr);
  ~RyQMapViewMouseZoomHandler() override;

  virtual void forwardMousePressed(QObject *source, QPoint position, int state, int button);
  virtual void forwardMouseReleased(QObject *source, QPoint position, int state, int button);

  int zoomState() const { return myZoomState; }

public slots:
  void handleMousePressed(QPoint position, int state, int button) override;
  void handleMouseReleased(QPoint position, int state, int button) override;

protected:
  RyQMapView *myView;
  bool myIsZoomAboutMouse;
  bool myIsArmed;
  int myZoomInButton;
  int myZoomOutButton;
  int myZoomState;
};

#endif // RYQMAPVIEWMOUSEZOOMHANDLER_H
