#ifndef RYQMAPPOSECIRCLE_H
#define RYQMAPPOSECIRCLE_H

#include "RyQMapPose.h"

/// A pose drawn as the "Circle" shape: a square with its detail drawn
/// once the symbol is large enough on screen.
class RyQMapPoseCircle : public RyQMapPose
{
  Q_OBJECT

public:
  RyQMapPoseCircle(RyQCoordDataSubject *subject, RyQMapItemUserPrefs *prefs, RyQMap *map = nullptr,
                   int layer = 0);
  ~RyQMapPoseCircle() override;

  RyQMapCoordItem *clone(RyQCoordDataSubject *subject) override;
  void drawSymbol(double x, double y, double size, int pixels, QPainter *painter,
                  int flag) override;
  QString shapeId() override;
  int detailMinPixels() override;
  virtual int thickLineMinPixels();
  const QColor &shapeColor() const { return myShapeColor; }

public slots:
  void handlePrefsChanged() override;

protected:
  RyQMapPose *makeCopy(RyQCoordDataSubject *subject) override;

  QColor myShapeColor;
};

#endif // RYQMAPPOSECIRCLE_H
