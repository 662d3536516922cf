#ifndef RYQMAPPOSETRIANGLE_H
#define RYQMAPPOSETRIANGLE_H

#include "RyQMapPose.h"

/// A pose drawn as the "Triangle" shape: a square with its detail drawn
/// once the symbol is large enough on screen.
class RyQMapPoseTriangle : public RyQMapPose
{
  Q_OBJECT

public:
  RyQMapPoseTriangle(RyQCoordDataSubject *subject, RyQMapItemUserPrefs *prefs, RyQMap *map = nullptr,
                     int layer = 0);
  ~RyQMapPoseTriangle() override;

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

#endif // RYQMAPPOSETRIANGLE_H
