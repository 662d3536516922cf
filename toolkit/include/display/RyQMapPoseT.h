#ifndef RYQMAPPOSET_H
#define RYQMAPPOSET_H

#include "RyQMapPose.h"

/// A pose drawn as the "T" shape: a square with its detail drawn
/// once the symbol is large enough on screen.
class RyQMapPoseT : public RyQMapPose
{
  Q_OBJECT

public:
  RyQMapPoseT(RyQCoordDataSubject *subject, RyQMapItemUserPrefs *prefs, RyQMap *map = nullptr,
              int layer = 0);
  ~RyQMapPoseT() override;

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

#endif // RYQMAPPOSET_H
