/*
 * Draws the poly base's points as dots of one size per item, while the point list and its updates
 * from the subject stay in the base.
 */
#ifndef RYQMAPPOLYDOTS_H
#define RYQMAPPOLYDOTS_H

#include "RyQMapPolyItem.h"

/// Poly data drawn as dots.
class RyQMapPolyDots : public RyQMapPolyItem
{
  Q_OBJECT

public:
  RyQMapPolyDots(RyQCoordDataSubject *subject, RyQMapItemUserPrefs *prefs, RyQMap *map = nullptr,
                 int layer = 0);
  ~RyQMapPolyDots() override;

  void draw(RyQMapView *view, const RyQRect &rect, QPainter *painter, int level) override;
  RyQMapCoordItem *clone(RyQCoordDataSubject *subject) override;
  void drawSymbol(double x, double y, double size, int pixels, QPainter *painter,
                  int flag) override;
  double dotSize() const { return myDotSize; }

public slots:
  void handlePrefsChanged() override;

protected:
  // Keeps the bounds in step with the dot size: a dot has extent, so the outermost ones can stick
  // out of the bare points' bounds.
  double boundsMargin() override;

  double myDotSize;
};

#endif // RYQMAPPOLYDOTS_H
