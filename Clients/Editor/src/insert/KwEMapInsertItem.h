#ifndef KWEMAPINSERTITEM_H
#define KWEMAPINSERTITEM_H

#include "RyQMapCoordItem.h"

/// The map item of a map being inserted, over a KwEMapInsertData: its
/// bounding rectangle is the inserted map's extent on the target map (the
/// subject's two corner points).
///
/// It does not draw the inserted map yet; that comes with map insertion.
class KwEMapInsertItem : public RyQMapCoordItem
{
  Q_OBJECT

public:
  KwEMapInsertItem(RyQCoordDataSubject *subject, RyQMapItemUserPrefs *prefs,
                   RyQMap *map = nullptr, int layer = 0);
  ~KwEMapInsertItem() override;

  const RyQRect &computeBoundingRect() override;
  void draw(RyQMapView *view, const RyQRect &rect, QPainter *painter, int level) override;
  RyQMapCoordItem *clone(RyQCoordDataSubject *subject) override;
  void updateFromSubject() override;
};

#endif
