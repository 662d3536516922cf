#ifndef RYQMAPPOSEX_H
#define RYQMAPPOSEX_H

#include "RyQMapPose.h"

/// A pose drawn as the "X" shape: a square with its detail drawn
/// once the symbol is large enough on screen.
class RyQMapPoseX : public RyQMapPose
{
  Q_OBJECT

public:
  RyQMapPoseX(RyQCoordDataSubject *subject, RyQMapItemUserPrefs *prefs, RyQMap *map = nullptr,
              int layer = 0);
  ~RyQMapPoseX() override;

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

#endif // RYQMAPPOSEX_H
