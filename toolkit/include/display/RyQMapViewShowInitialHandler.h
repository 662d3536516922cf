#ifndef RYQMAPVIEWSHOWINITIALHANDLER_H
#define RYQMAPVIEWSHOWINITIALHANDLER_H

#include "RyQMapViewHandler.h"
#include "RyQRect.h"

class RyQMapView;

/// Fits a rectangle into the view the first time the view is shown with a
/// useful size (more than 100 pixels each way) and follows no robot; it
/// works once.
class RyQMapViewShowInitialHandler : public RyQMapViewHandler
{
  Q_OBJECT

public:
  /// The rectangle is in map millimetres; the ratio is moveAround's
  /// (greater than 0).
  RyQMapViewShowInitialHandler(RyQMapView *view, const RyQRect &rect, double ratio);
  ~RyQMapViewShowInitialHandler() override;

  virtual void forwardShown(QObject *source);

  bool isDone() const { return myIsDone; }

public slots:
  virtual void handleShown();

protected:
  RyQMapView *myView;
  RyQRect myRect;
  double myRatio;
  bool myIsDone;
};

#endif // RYQMAPVIEWSHOWINITIALHANDLER_H
