#ifndef RYQMAPRECT_H
#define RYQMAPRECT_H

#include <QPolygon>

#include "RyQMapCoordItem.h"

/// The item of a rectangle map object that may be rotated (forbidden areas
/// and the other rectangle types): the polygon of its four map corners.
class RyQMapRect : public RyQMapCoordItem
{
  Q_OBJECT

public:
  RyQMapRect(RyQCoordDataSubject *subject, RyQMapItemUserPrefs *prefs, RyQMap *map = nullptr,
             int layer = 0, bool trackOnlyWhileVisible = false);
  ~RyQMapRect() override;

  void draw(RyQMapView *view, const RyQRect &rect, QPainter *painter, int level) override;
  void drawAlt(RyQMapView *view, const RyQRect &rect, QPainter *painter, int level) override;
  const RyQRect &computeBoundingRect() override;
  RyQMapCoordItem *clone(RyQCoordDataSubject *subject) override;
  void drawSymbol(double x, double y, double size, int pixels, QPainter *painter,
                  int flag) override;
  void updateFromSubject() override;

  virtual QString shapeId();

  const QPolygon &corners() const { return myCorners; }

public slots:
  void handlePrefsChanged() override;

protected:
  void setRectPen(QPainter *painter);

  QPolygon myCorners;
  int myBrushStyle;
  int myPenStyle;
  QColor mySecondaryColor;
};

#endif // RYQMAPRECT_H
