#ifndef RYQMAPVIEWTOOLTIP_H
#define RYQMAPVIEWTOOLTIP_H

#include <QPoint>

class RyQMapView;

/// Shows the tooltip of the map item under a point of a map view: the
/// view hands it its tooltip events.
class RyQMapViewToolTip
{
public:
  explicit RyQMapViewToolTip(RyQMapView *view);
  virtual ~RyQMapViewToolTip();

  /// Shows the item's tooltip when the item under the point wants one;
  /// returns whether a tip is shown.
  virtual bool maybeTip(const QPoint &point);

private:
  RyQMapView *myMapView;
};

#endif // RYQMAPVIEWTOOLTIP_H
