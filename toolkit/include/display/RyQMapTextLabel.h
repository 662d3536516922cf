#ifndef RYQMAPTEXTLABEL_H
#define RYQMAPTEXTLABEL_H

#include "RyQMapPose.h"

/// A text at a point of the map: a pose that draws only its label, at every
/// size, with no symbol and no heading.
class RyQMapTextLabel : public RyQMapPose
{
  Q_OBJECT

public:
  RyQMapTextLabel(RyQCoordDataSubject *subject, RyQMapItemUserPrefs *prefs,
                  RyQMap *map = nullptr, int layer = 0);
  ~RyQMapTextLabel() override;

  QString shapeId() override;
  void draw(RyQMapView *view, const RyQRect &rect, QPainter *painter, int level) override;
  RyQMapCoordItem *clone(RyQCoordDataSubject *subject) override;

public slots:
  void handlePrefsChanged() override;

protected:
  RyQMapPose *makeCopy(RyQCoordDataSubject *subject) override;
};

#endif // RYQMAPTEXTLABEL_H
