#ifndef RYQMAPVIEWMOUSEITEMFOCUSHANDLER_H
#define RYQMAPVIEWMOUSEITEMFOCUSHANDLER_H

#include "RyQMapViewMouseHandler.h"

/// Gives the view's focus to the item under the pointer while the mouse
/// moves with no button or modifier held.
class RyQMapViewMouseItemFocusHandler : public RyQMapViewMouseHandler
{
  Q_OBJECT

public:
  RyQMapViewMouseItemFocusHandler(RyQMapView *view, QObject *parent = nullptr,
                                  const char *name = nullptr);
  ~RyQMapViewMouseItemFocusHandler() override;

  virtual void forwardMouseMoved(QObject *source, QPoint position, int state, int button);

public slots:
  void handleMouseMoved(QPoint position, int state, int button) override;

protected:
  RyQMapView *myView;
};

#endif // RYQMAPVIEWMOUSEITEMFOCUSHANDLER_H
