#ifndef KWEMAPCOORDITEMDECORATOR_H
#define KWEMAPCOORDITEMDECORATOR_H

#include <QPointer>
#include <QPolygon>

#include "RyQMapCoordItem.h"

class RyQMapCoordItemUpdater;

/// The base of the map items that draw grab handles over the one map
/// object selected in an edit map window.
///
/// A decorator follows the map's selection by itself: when exactly one
/// selectable object of its kind is selected it attaches to that item and
/// shows itself, otherwise it detaches and hides.  Its own subject is
/// always empty; it reads the decorated item's subject and follows its
/// changes.  The pick test (isDrawnIn) tells which handle lies under a
/// rectangle and remembers it as the selected handle, which the mouse
/// handlers read to choose a cursor and an updater.  A decorator never
/// changes map data itself.
///
/// Lengths are map millimetres; the handle size comes from the item
/// preferences' dimension.  Handles that would be drawn smaller than
/// 4 pixels are drawn 4 pixels wide, and below 0.4 pixel not at all.
///
/// A subclass's constructor ends with connectSubject(), which reads the
/// decorated item's subject through the subclass's updateFromSubject.
class KwEMapCoordItemDecorator : public RyQMapCoordItem
{
  Q_OBJECT

public:
  KwEMapCoordItemDecorator(int handleCount, RyQMapCoordItem *item, RyQMapItemUserPrefs *prefs,
                           RyQMap *map = nullptr, int layer = 0);
  ~KwEMapCoordItemDecorator() override;

  void draw(RyQMapView *view, const RyQRect &rect, QPainter *painter, int level) override;
  const RyQRect &computeBoundingRect() override;
  /// True when a handle lies under the rectangle; that handle (number + 1)
  /// becomes the selected handle, -1 when none.
  bool isDrawnIn(const RyQRect &rect, RyQMapView *view) override;
  void setMap(RyQMap *map) override;
  /// Not supported: decorators are made by the map pane, never cloned.
  RyQMapCoordItem *clone(RyQCoordDataSubject *subject) override;
  void connectSubject() override;

  /// The decorated item's real item; none while detached.
  virtual RyQMapCoordItem *realMapItem();
  /// Attaches to the item, or detaches with none.
  virtual void setMapItem(RyQMapCoordItem *item);
  /// The updater for a drag that starts on a handle under the rectangle;
  /// none here.
  virtual RyQMapCoordItemUpdater *createUpdater(const RyQRect &pickRect);
  /// -1 none, 0 the rotation handle, n handle point n - 1.
  virtual int selectedHandle();
  virtual int handleCount();
  /// The angle (degrees) that chooses the cursor over a handle; 0 here.
  virtual double rotation();
  /// The handle point under the rectangle, -1 for none.  With no handle
  /// selected the first hit wins; otherwise the selected handle wins while
  /// it is hit, and else the last hit.
  virtual int findHandle(const RyQRect &rect);
  /// The decorated item's coordinate subject, or none.
  virtual RyQCoordDataSubject *itemSubject();
  /// Whether this decorator handles the item.
  virtual bool acceptsItem(RyQMapCoordItem *item) = 0;
  virtual void setSelectedHandle(int handle);

  int handleSize() const { return myHandleSize; }
  const QPolygon &handlePoints() const { return myHandlePoints; }

public slots:
  void handlePrefsChanged() override;
  virtual void handleMapSelectionChanged();
  void handleDataInitialized() override;

protected:
  /// The handle size as drawn at the view's zoom (raised to 4 pixels), or
  /// 0 when handles are too small to draw; pixels gets the nominal size in
  /// pixels.
  int drawnHandleSize(RyQMapView *view, double *pixels);
  /// A cosmetic pen of the item's colour.
  QPen itemPen(int width);

  QPointer<RyQMapCoordItem> myMapItemPtr;
  QPolygon myHandlePoints;
  int myHandleSize;
  int mySelectedHandle;
};

#endif
