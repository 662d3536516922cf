#ifndef RYQMAPTILE_H
#define RYQMAPTILE_H

#include <QByteArray>
#include <QColor>
#include <QPolygon>
#include <QString>
#include <vector>

#include "RyQMapItem.h"

/// The scan points of one grid cell of a scan type, drawn in one painter
/// call, or as one filled rectangle when the cell is a pixel or two on
/// screen.
///
/// A tile is not added to the map with addItem: it has no map link and
/// lives in a tile list of one of the map's scan-point layers, which owns
/// it.  Points can be marked as removed (editing) and are handed to the map
/// data when the map processes its changes.
class RyQMapTile : public RyQMapItem
{
public:
  /// An item without map whose bounds are the grid rectangle until it is
  /// finished.  A resolution below 0 is kept as 0.
  RyQMapTile(const RyQRect &gridRect, int resolution, int layer, const QString &name);
  ~RyQMapTile() override;

  /// Draws the kept points for the view's detail level; nothing after
  /// reset() until a point is added again.
  void draw(RyQMapView *view, const RyQRect &rect, QPainter *painter, int level) override;
  /// The bounding box of the kept points.
  const RyQRect &computeBoundingRect() override;

  /// Bounds from the points, the smallest side, storage trimmed.
  virtual void finish();
  virtual int pointCount();
  /// Appends a point (after reset(), replaces all points); with
  /// updateBounds the bounding rectangle grows to hold it.
  virtual bool addPoint(const QPoint &point, bool updateBounds);
  /// Makes room for that many more points without growing again.
  void reservePoints(qsizetype count);
  virtual const RyQRect &gridRect() const;
  /// The kept points.
  virtual const QPolygon &points();
  virtual QPolygon removedPoints();
  /// The kept points in the rectangle (border included) and, unless
  /// keptOnly, then the removed ones; empty when the tile misses it.
  virtual QPolygon pointsIn(const RyQRect &rect, bool keptOnly);
  /// Moves the given points that the tile keeps to its removed points;
  /// returns how many.
  virtual int removePoints(const QPolygon &points);
  virtual void removeAllPoints();
  /// Forgets the removed points and recomputes the bounds.
  virtual void clearRemoved();
  /// Moves the given removed points back; returns how many.
  virtual int restorePoints(const QPolygon &points);
  virtual void restoreAllPoints();
  /// Draws nothing until the next point, which replaces all points.
  virtual void reset();
  /// Whether both sides of the bounds are longer than 2.
  virtual bool canSubdivide();
  virtual void drawPoints(RyQMapView *view, const RyQRect &rect, QPainter *painter, int level,
                          bool skipTiny);
  /// The drawing rules of one tile for the view's detail level, applied to
  /// a run of points with the tile's resolution, smallest side and bounds.
  /// screenSide is the smallest side of the bounds in pixels; the bounds
  /// may be said to hold every point, which lets far zooms stop early.
  static void drawPointRange(QPainter *painter, int level, bool skipTiny, const QPoint *points,
                             int count, int resolution, double screenSide, const QRect &bounds,
                             bool isBoundsHoldingPoints);
  /// Appends to `to`, in the order of the selection, the selection's
  /// points that lie in the bounds and occur in `from`, and drops them from
  /// `from`.  Returns how many were moved.
  virtual int movePoints(const QPolygon &selection, QPolygon &from, QPolygon &to);
  /// The selection's points that lie in the bounds and occur in `from`, in
  /// selection order, each occurrence in `from` taken once; `rest` gets the
  /// others in their order.  Returns how many were taken.
  static int takePoints(const QPolygon &selection, const RyQRect &bounds, const QPoint *from,
                        int fromCount, std::vector<QPoint> *taken, std::vector<QPoint> *rest);

  const QString &name() const { return myName; }
  /// The scan type name as a C string, valid while the tile lives.
  const char *tileName() const
  {
    if (myNameBytes.isNull())
      myNameBytes = myName.toLatin1();
    return myNameBytes.constData();
  }
  int resolution() const { return myResolution; }
  double smallestSide() const { return mySmallestSide; }
  bool isRestart() const { return myIsRestart; }

  /// The colour of every tile's points.
  static QColor pointColor();
  static void setPointColor(const QColor &color);

  /// Drawing statistics, kept only while switched on (they never are).
  static void startStats();
  static void endStats();

  /// Brackets the painting of the scan points of one map draw on one
  /// painter: within it each device pixel is set once.  Outside it every
  /// point goes to the painter.
  static void beginFrame(QPainter *painter);
  /// Draws what the frame collected and closes it.
  static void endFrame(QPainter *painter);

  static int tileCount();
  static void printTileCount();

protected:
  /// The smaller side of the bounds, each counted as right - left + 1.
  void computeSmallestSide();
  /// Fills the bounds (as an integer rectangle) with the painter's pen and
  /// brush.
  void fillBounds(QPainter *painter);
  /// Fills a rectangle in map units with the painter's pen and brush.
  static void fillRect(QPainter *painter, const QRect &rect);
  /// Draws the points shifted by (shiftX, shiftY) map units; bounds, when
  /// given, hold every point.
  static void plotPoints(QPainter *painter, const QPoint *points, int count,
                         const QRect *bounds, int shiftX, int shiftY);
  /// Whether the painter paints in an open frame with a plain transform.
  static bool isFastFrame(QPainter *painter);
  /// Collects a device pixel unless it is set already.
  static void plotPixel(int x, int y);

  QString myName;
  /// Made when tileName() is first asked for.
  mutable QByteArray myNameBytes;
  QPolygon myPoints;
  RyQRect myGridRect;
  double mySmallestSide;
  int myResolution;
  QPolygon myRemovedPoints;
  bool myIsRestart;

  static QColor ourPointColor;
  static bool ourIsStatsOn;
  static int ourStatsCount;
  static int ourStatsRectCount;
  static int ourStatsPointsCount;

private:
  static int ourTileCount;
};

#endif // RYQMAPTILE_H
