#ifndef KWEMAPMARQUISRECT_H
#define KWEMAPMARQUISRECT_H

#include "RyQMapRect.h"

/// The rubber band of a marquee selection: the rectangle's axis-parallel
/// bounds drawn as a solid outline in the item's colour with a black dotted
/// outline over it.
class KwEMapMarquisRect : public RyQMapRect
{
  Q_OBJECT
public:
  KwEMapMarquisRect(RyQCoordDataSubject *subject, RyQMapItemUserPrefs *prefs,
                    RyQMap *map = nullptr, int layer = 0);
  ~KwEMapMarquisRect() override;

  void draw(RyQMapView *view, const RyQRect &rect, QPainter *painter, int level) override;
};

#endif
