#ifndef RYQMAPDATALINE_H
#define RYQMAPDATALINE_H

#include <QColor>

#include "RyQMapLine.h"

/// One line segment of a map's scanned data.  All data lines are drawn in
/// one colour that belongs to the class, whatever their preferences say.
class RyQMapDataLine : public RyQMapLine
{
  Q_OBJECT

public:
  RyQMapDataLine(RyQCoordDataSubject *subject, RyQMapItemUserPrefs *prefs,
                 RyQMap *map = nullptr, int layer = 0);
  ~RyQMapDataLine() override;

  void paint(RyQMapView *view, const RyQRect &rect, QPainter *painter, int level) override;
  RyQMapCoordItem *clone(RyQCoordDataSubject *subject) override;

  static QColor lineColor();
  static void setLineColor(const QColor &color);

private:
  static QColor ourLineColor;
};

#endif // RYQMAPDATALINE_H
