#ifndef RYQMAPLINE_H
#define RYQMAPLINE_H

#include "RyQMapCoordItem.h"

/// The item of a straight line map object (forbidden lines and the other
/// line types): one segment from the subject's point 0 to its point 1.
class RyQMapLine : public RyQMapCoordItem
{
  Q_OBJECT

public:
  RyQMapLine(RyQCoordDataSubject *subject, RyQMapItemUserPrefs *prefs, RyQMap *map = nullptr,
             int layer = 0, bool trackOnlyWhileVisible = false);
  ~RyQMapLine() override;

  void draw(RyQMapView *view, const RyQRect &rect, QPainter *painter, int level) override;
  const RyQRect &computeBoundingRect() override;
  bool isDrawnIn(const RyQRect &rect, RyQMapView *view) override;
  RyQMapCoordItem *clone(RyQCoordDataSubject *subject) override;
  void drawSymbol(double x, double y, double size, int pixels, QPainter *painter,
                  int flag) override;
  void updateFromSubject() override;

  virtual QString shapeId();

  double startX() const { return myStartX; }
  double startY() const { return myStartY; }
  double endX() const { return myEndX; }
  double endY() const { return myEndY; }
  int penWidth() const { return myPenWidth; }

public slots:
  void handlePrefsChanged() override;

protected:
  /// The subject a clone follows: the given one when it is line data, else
  /// a copy of the item's own when that is line data, else none.
  RyQCoordDataSubject *cloneSubject(RyQCoordDataSubject *subject);
  void setLinePen(QPainter *painter);

  double myStartX;
  double myStartY;
  double myEndX;
  double myEndY;
  int myPenWidth;
  int myPenStyle;
};

#endif // RYQMAPLINE_H
