#ifndef KWEMAPINSERTITEM_H
#define KWEMAPINSERTITEM_H

#include "RyQMapCoordItem.h"

class KwEMapInsertData;

/// The map being inserted, drawn over the open map: the inserted map's
/// own display map under the placement's transform, its scan points and
/// data lines in blue, its objects in shades of blue, framed by the
/// inserted map's bounds.  It is the item the user selects and drags.
class KwEMapInsertItem : public RyQMapCoordItem
{
  Q_OBJECT

public:
  KwEMapInsertItem(RyQCoordDataSubject *subject, RyQMapItemUserPrefs *prefs,
                   RyQMap *map = nullptr, int layer = 0);
  ~KwEMapInsertItem() override;

  virtual KwEMapInsertData *mapInsertData() const;

  const RyQRect &computeBoundingRect() override;
  void paint(RyQMapView *view, const RyQRect &rect, QPainter *painter, int level) override;
  void draw(RyQMapView *view, const RyQRect &rect, QPainter *painter, int level) override;
  RyQMapCoordItem *clone(RyQCoordDataSubject *subject) override;
  void updateFromSubject() override;

  /// The bounds of the placement's four points, 50 units wider on every
  /// side; all zeros without placement, own map or map data.  What every
  /// item of an insert covers.
  static RyQRect placedBounds(KwEMapInsertData *data);
  /// The subject for a clone: the given one when it is a placement, else a
  /// copy of the current one (none when that is not a placement either).
  static RyQCoordDataSubject *cloneSubject(RyQCoordDataSubject *given,
                                           RyQCoordDataSubject *current);
  /// Draws the inserted map's bounds rectangle in its own coordinates.
  static void drawInsertedBounds(KwEMapInsertData *data, QPainter *painter);

public slots:
  virtual void handleMapItemsCreated();
  void handlePrefsChanged() override;
};

#endif
