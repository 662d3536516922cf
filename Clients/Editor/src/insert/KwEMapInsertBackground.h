#ifndef KWEMAPINSERTBACKGROUND_H
#define KWEMAPINSERTBACKGROUND_H

#include "RyQMapCoordItem.h"

class KwEMapInsertData;

/// The filled area under a map being inserted: the inserted map's bounds
/// under the placement's transform, below the open map's scan points.  Its
/// colour and brush tell whether the whole map or only a region is taken.
class KwEMapInsertBackground : public RyQMapCoordItem
{
  Q_OBJECT

public:
  KwEMapInsertBackground(RyQCoordDataSubject *subject, RyQMapItemUserPrefs *prefs,
                         RyQMap *map = nullptr, int layer = 0);
  ~KwEMapInsertBackground() override;

  virtual KwEMapInsertData *mapInsertData() const;
  int brushStyle() const { return myBrushStyle; }

  const RyQRect &computeBoundingRect() override;
  void draw(RyQMapView *view, const RyQRect &rect, QPainter *painter, int level) override;
  RyQMapCoordItem *clone(RyQCoordDataSubject *subject) override;
  void updateFromSubject() override;

public slots:
  virtual void handleMapItemsCreated();
  void handlePrefsChanged() override;

private:
  int myBrushStyle = Qt::SolidPattern;
};

#endif
