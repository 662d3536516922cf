#ifndef RYQHASMAPVIEW_H
#define RYQHASMAPVIEW_H

class RyQMapView;

/// An object that shows or works on one map view (a map window, the map
/// tool bar); widgets that follow the active window ask it for the view.
class RyQHasMapView
{
public:
  virtual ~RyQHasMapView();
  /// The view it holds; null when it holds none.
  virtual RyQMapView *getMapView() = 0;
};

#endif // RYQHASMAPVIEW_H
