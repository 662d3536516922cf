#ifndef RYQMAPTILECOMPOSITE_H
#define RYQMAPTILECOMPOSITE_H

#include <vector>

#include "RyQMapTile.h"

/// A dense tile replaced by a sub-grid of smaller tiles, so that a small
/// repaint touches only the sub-tiles it needs and a composite that is tiny
/// on screen is drawn as one rectangle.  Sub-tiles with more points than
/// the threshold are composites again.  It owns its children.
///
/// It does not keep a copy of the points its children hold; points()
/// gathers the children's kept points when asked.
class RyQMapTileComposite : public RyQMapTile
{
public:
  /// Takes name, layer, resolution, grid rectangle and points from the
  /// tile, which the caller deletes afterwards.
  RyQMapTileComposite(RyQMapTile *tile, int rows, int cols, int threshold);
  ~RyQMapTileComposite() override;

  void draw(RyQMapView *view, const RyQRect &rect, QPainter *painter, int level) override;
  /// The union of the children's bounds.
  const RyQRect &computeBoundingRect() override;
  /// Passes the value on to every child that is visible now.
  void setVisible(bool isVisible) override;
  /// The number of points the replaced tile had.
  int pointCount() override;
  const QPolygon &points() override;
  QPolygon removedPoints() override;
  QPolygon pointsIn(const RyQRect &rect, bool keptOnly) override;
  int removePoints(const QPolygon &points) override;
  void removeAllPoints() override;
  void clearRemoved() override;
  int restorePoints(const QPolygon &points) override;
  void restoreAllPoints() override;
  void reset() override;

  virtual void subdivide(RyQMapTile *tile, int rows, int cols, int threshold);
  virtual void drawChildren(RyQMapView *view, const RyQRect &rect, QPainter *painter, int level);

  const std::vector<RyQMapTile *> &children() const { return myChildren; }
  bool hasRemovedPoints() const { return myHasRemovedPoints; }

protected:
  std::vector<RyQMapTile *> myChildren;
  int myPointCount;
  bool myHasRemovedPoints;
};

#endif // RYQMAPTILECOMPOSITE_H
