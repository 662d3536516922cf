/*
 * Draws the poly base's points as segments with a pen width held per item, leaving the point list
 * and its bounds to the base.
 */
#ifndef RYQMAPPOLYSEGMENTS_H
#define RYQMAPPOLYSEGMENTS_H

#include "RyQMapPolyItem.h"

/// Poly data drawn as segments.
class RyQMapPolySegments : public RyQMapPolyItem
{
  Q_OBJECT

public:
  RyQMapPolySegments(RyQCoordDataSubject *subject, RyQMapItemUserPrefs *prefs, RyQMap *map = nullptr,
                     int layer = 0);
  ~RyQMapPolySegments() override;

  void draw(RyQMapView *view, const RyQRect &rect, QPainter *painter, int level) override;
  RyQMapCoordItem *clone(RyQCoordDataSubject *subject) override;
  void drawSymbol(double x, double y, double size, int pixels, QPainter *painter,
                  int flag) override;
  int penWidth() const { return myPenWidth; }

public slots:
  void handlePrefsChanged() override;

protected:
  // Ties the bounds to the pen width, since a wide stroke covers ground on both sides of the line
  // through its points.
  double boundsMargin() override;

  int myPenWidth;
};

#endif // RYQMAPPOLYSEGMENTS_H
