#ifndef KWEMAPINSERTREGION_H
#define KWEMAPINSERTREGION_H

#include <QList>
#include <QPointer>

#include "RyQMapCoordItem.h"

class KwEMapInsertData;
class RyQRectData;

/// The rectangles that limit a map insert to a region, drawn in the open
/// map's coordinates but only inside the turned bounds of the inserted
/// map.  It does not own the rectangles.
class KwEMapInsertRegion : public RyQMapCoordItem
{
  Q_OBJECT

public:
  KwEMapInsertRegion(RyQCoordDataSubject *subject, RyQMapItemUserPrefs *prefs,
                     RyQMap *map = nullptr, int layer = 0);
  ~KwEMapInsertRegion() override;

  virtual KwEMapInsertData *mapInsertData() const;
  /// A copy of the list (rectangles deleted meanwhile are left out).
  virtual QList<RyQRectData *> rectList();
  virtual void addRect(RyQRectData *rectData);
  virtual void removeRect(RyQRectData *rectData);
  virtual void clearRects();
  virtual bool isEmpty();

  const RyQRect &computeBoundingRect() override;
  void draw(RyQMapView *view, const RyQRect &rect, QPainter *painter, int level) override;
  RyQMapCoordItem *clone(RyQCoordDataSubject *subject) override;
  void updateFromSubject() override;

public slots:
  void handlePrefsChanged() override;

private:
  int myBrushStyle = Qt::SolidPattern;
  QList<QPointer<RyQRectData>> myRects;
};

#endif
