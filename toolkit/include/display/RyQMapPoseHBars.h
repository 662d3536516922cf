#ifndef RYQMAPPOSEHBARS_H
#define RYQMAPPOSEHBARS_H

#include "RyQMapPose.h"

/// A pose drawn as the "HBars" shape: a square with its detail drawn
/// once the symbol is large enough on screen.
class RyQMapPoseHBars : public RyQMapPose
{
  Q_OBJECT

public:
  RyQMapPoseHBars(RyQCoordDataSubject *subject, RyQMapItemUserPrefs *prefs, RyQMap *map = nullptr,
                  int layer = 0);
  ~RyQMapPoseHBars() override;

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

#endif // RYQMAPPOSEHBARS_H
