#ifndef RYQMAPRECTARROW_H
#define RYQMAPRECTARROW_H

#include "RyQMapRect.h"

/// A rectangle filled with outlined arrows along its own x axis, so that a
/// rotated rectangle shows its direction.  Long rectangles are split into
/// squarish parts (at most five times) with one arrow each.
class RyQMapRectArrow : public RyQMapRect
{
  Q_OBJECT

public:
  RyQMapRectArrow(RyQCoordDataSubject *subject, RyQMapItemUserPrefs *prefs,
                  RyQMap *map = nullptr, int layer = 0);
  ~RyQMapRectArrow() override;

  void draw(RyQMapView *view, const RyQRect &rect, QPainter *painter, int level) override;
  RyQMapCoordItem *clone(RyQCoordDataSubject *subject) override;
  void updateFromSubject() override;
  QString shapeId() override;

  virtual void layoutArrows(const RyQRect &rect);

  int arrowCount() const { return myArrowCount; }
  const QPolygon &localArrowPoints() const { return myLocalPoints; }
  const QPolygon &mapArrowPoints() const { return myMapPoints; }

public slots:
  void handlePrefsChanged() override;

protected:
  QColor myArrowColor;
  RyQRect myLocalRect;
  int myArrowCount;
  int mySplitLevel;
  QPolygon myLocalPoints;
  QPolygon myMapPoints;
};

#endif // RYQMAPRECTARROW_H
