#ifndef RYQMAPPOSECROSS_H
#define RYQMAPPOSECROSS_H

#include "RyQMapPose.h"

/// A pose drawn as the "Cross" shape: a square with its detail drawn
/// once the symbol is large enough on screen.
class RyQMapPoseCross : public RyQMapPose
{
  Q_OBJECT

public:
  RyQMapPoseCross(RyQCoordDataSubject *subject, RyQMapItemUserPrefs *prefs, RyQMap *map = nullptr,
                  int layer = 0);
  ~RyQMapPoseCross() override;

  RyQMapCoordItem *clone(RyQCoordDataSubject *subject) override;
  void drawSymbol(double x, double y, double size, int pixels, QPainter *painter,
                  int flag) override;
  QString shapeId() override;
  const QColor &shapeColor() const { return myShapeColor; }

public slots:
  void handlePrefsChanged() override;

protected:
  RyQMapPose *makeCopy(RyQCoordDataSubject *subject) override;

  QColor myShapeColor;
};

#endif // RYQMAPPOSECROSS_H
