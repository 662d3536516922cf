/*
 * Draws the poly base's points as plain points; with no size or pen width of its own, it leaves
 * the bounds margin and the reaction to changed preferences to the base classes.
 */
#ifndef RYQMAPPOLYPOINTS_H
#define RYQMAPPOLYPOINTS_H

#include "RyQMapPolyItem.h"

/// Poly data drawn as points.
class RyQMapPolyPoints : public RyQMapPolyItem
{
  Q_OBJECT

public:
  RyQMapPolyPoints(RyQCoordDataSubject *subject, RyQMapItemUserPrefs *prefs, RyQMap *map = nullptr,
                   int layer = 0);
  ~RyQMapPolyPoints() override;

  void draw(RyQMapView *view, const RyQRect &rect, QPainter *painter, int level) override;
  RyQMapCoordItem *clone(RyQCoordDataSubject *subject) override;
  void drawSymbol(double x, double y, double size, int pixels, QPainter *painter,
                  int flag) override;

protected:

};

#endif // RYQMAPPOLYPOINTS_H
