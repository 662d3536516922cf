/*
 * Draws the point list kept by the poly base as arrows; the base works out the bounds from the
 * points, and this class adds the look and the margin.
 */
#ifndef RYQMAPPOLYARROWS_H
#define RYQMAPPOLYARROWS_H

#include "RyQMapPolyItem.h"

/// Poly data drawn as arrows.
class RyQMapPolyArrows : public RyQMapPolyItem
{
  Q_OBJECT

public:
  RyQMapPolyArrows(RyQCoordDataSubject *subject, RyQMapItemUserPrefs *prefs, RyQMap *map = nullptr,
                   int layer = 0);
  ~RyQMapPolyArrows() override;

  void draw(RyQMapView *view, const RyQRect &rect, QPainter *painter, int level) override;
  RyQMapCoordItem *clone(RyQCoordDataSubject *subject) override;
  void drawSymbol(double x, double y, double size, int pixels, QPainter *painter,
                  int flag) override;
  double arrowSize() const { return myArrowSize; }

public slots:
  void handlePrefsChanged() override;

protected:
  // An arrow on an outermost point can reach past the bare points' bounds, so this depends on the
  // arrow size.
  double boundsMargin() override;

  double myArrowSize;
};

#endif // RYQMAPPOLYARROWS_H
