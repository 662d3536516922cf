#ifndef RYQMAPTILECOMPOSITE_H
#define RYQMAPTILECOMPOSITE_H

#include <QRect>
#include <vector>

#include "RyQMapTile.h"

/// A dense tile replaced by a sub-grid of smaller tiles, so that a small
/// repaint touches only the sub-tiles it needs and a composite that is tiny
/// on screen is drawn as one rectangle.  Sub-tiles with more points than
/// the threshold are subdivided again.
///
/// The sub-tiles are not items of their own: a dense map has tens of
/// thousands of them, and an object each would cost several times the
/// points they hold.  They are nodes of one flat table, and their points
/// are runs of one shared array, ordered so that the runs of a node's
/// descendants follow one another.  A run holds the node's kept points
/// first, then the points marked as removed.
class RyQMapTileComposite : public RyQMapTile
{
public:
  /// A sub-tile: a leaf with a run of points, or an inner node whose
  /// children are `childCount` consecutive entries of the table.
  struct Node
  {
    QRect myBounds;      ///< bounding box of the kept points (inner: of the children)
    QRect myGrid;        ///< the grid cell it was made for
    quint32 myBegin;     ///< first point of the run (inner: of its descendants)
    quint32 myKeptEnd;   ///< end of the kept points (leaves)
    quint32 myEnd;       ///< end of the run
    quint32 myFirstChild;
    quint32 myPointCount; ///< points when made (inner nodes keep it)
    float mySmallestSide;
    quint16 myChildCount;
    quint8 myFlags;

    bool isLeaf() const { return myChildCount == 0; }
    int keptCount() const { return static_cast<int>(myKeptEnd - myBegin); }
  };
  enum NodeFlag
  {
    NODE_RESTART = 0x01,     ///< leaf: draws nothing (after reset)
    NODE_HAS_REMOVED = 0x02  ///< inner: points were removed below it
  };

  /// Takes name, layer, resolution, grid rectangle and points from the
  /// tile, which the caller deletes afterwards.
  RyQMapTileComposite(RyQMapTile *tile, int rows, int cols, int threshold);
  ~RyQMapTileComposite() override;

  void draw(RyQMapView *view, const RyQRect &rect, QPainter *painter, int level) override;
  /// The union of the children's bounds.
  const RyQRect &computeBoundingRect() override;
  /// The kept points of every sub-tile.
  const QPolygon &points() override;
  /// The number of points the replaced tile had.
  int pointCount() override;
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

  /// The sub-tile table; the direct children are the first childCount().
  const std::vector<Node> &nodes() const { return myNodes; }
  int childCount() const { return myChildCount; }
  /// The kept points of a node's run (leaves) or of its descendants.
  QPolygon nodePoints(int index) const;
  bool hasRemovedPoints() const { return myHasRemovedPoints; }

protected:
  /// Sorts the run [begin, end) of the shared array into the sub-grid over
  /// the bounds and makes the nodes of the cells, recursively.  Returns
  /// the index of the first child; count gets the number of children.
  quint32 buildChildren(quint32 begin, quint32 end, const QRect &bounds, int rows, int cols,
                        int threshold, std::vector<QPoint> &scratch, quint16 *count);
  /// zoom: the view's pixels per map unit.
  void drawNode(int index, double zoom, const RyQRect &rect, QPainter *painter, int level);
  void drawNodeChildren(quint32 first, int count, double zoom, const RyQRect &rect,
                        QPainter *painter, int level);
  QRect computeNodeBounds(int index);
  void appendKept(int index, QPolygon &out) const;
  void appendRemoved(int index, QPolygon &out) const;
  void appendPointsIn(int index, const QRect &rect, bool keptOnly, QPolygon &out) const;
  int moveNodePoints(int index, const QPolygon &selection, bool toRemoved);
  void removeAllNodePoints(int index);
  void clearNodeRemoved(int index);
  void restoreAllNodePoints(int index);
  void resetNode(int index);

  std::vector<Node> myNodes;
  int myChildCount;
  int myPointCount;
  bool myHasRemovedPoints;
  /// Whether the shared array is exactly the kept points (nothing removed
  /// or dropped), so points() can hand it out without gathering.
  bool myIsPacked;
  QPolygon myGathered;
};

#endif // RYQMAPTILECOMPOSITE_H
