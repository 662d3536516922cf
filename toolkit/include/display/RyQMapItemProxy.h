#ifndef RYQMAPITEMPROXY_H
#define RYQMAPITEMPROXY_H

#include <QString>

#include "RyQMapCoordItem.h"

/// A coordinate item that stands for another: it draws, picks and answers
/// tooltips through a private copy of a "real" item made for the proxy's
/// own subject.  When the subject's object type changes, the copy is
/// replaced by one of the new type's item prototype, so an object keeps one
/// item on the map whatever type it is given.
///
/// The real item is a Qt child of the proxy and is deleted with it.  It
/// follows the subject's coordinates through its own connection; state
/// changes made on the proxy are passed on to it.  Without a real item
/// every forwarding operation reports an assertion and answers false, a
/// null string or a zero rectangle.
class RyQMapItemProxy : public RyQMapCoordItem
{
  Q_OBJECT

public:
  /// Takes the real item's preferences and tracking mode, then makes the
  /// copy of the real item for the subject and connects the subject.
  RyQMapItemProxy(RyQCoordDataSubject *subject, RyQMapCoordItem *real, RyQMap *map = nullptr,
                  int layer = 0);
  ~RyQMapItemProxy() override;

  /// Replaces the real item by a copy of the given item made for the
  /// proxy's subject; false (nothing changed) for a null item or a failed
  /// copy.
  virtual bool setRealItem(RyQMapCoordItem *item);

  RyQMapCoordItem *realItem() override;
  /// The subject's object type when the real item was last chosen.
  const QString &typeName() const { return myTypeName; }

  void paint(RyQMapView *view, const RyQRect &rect, QPainter *painter, int level) override;
  void paintAlt(RyQMapView *view, const RyQRect &rect, QPainter *painter, int level) override;
  /// The real item's bounds, recomputed.
  const RyQRect &computeBoundingRect() override;
  bool isDrawnIn(const RyQRect &rect, RyQMapView *view) override;
  bool isInside(const RyQRect &rect, RyQMapView *view = nullptr) override;
  bool isDrawnOnTop() override;

  void setVisible(bool isVisible) override;
  void setSelected(bool isSelected) override;
  void setFocused(bool isFocused) override;
  void setEnabled(bool isEnabled) override;
  void setColor(const QColor &color) override;
  void setMap(RyQMap *map) override;

  bool hasToolTip() override;
  bool isToolTipWanted() override;
  QString toolTipText() override;
  void setItemPrefs(RyQMapItemUserPrefs *prefs) override;
  /// A new proxy for the subject (a copy of this one's for null) with a
  /// copy of this proxy's real item.
  RyQMapCoordItem *clone(RyQCoordDataSubject *subject) override;
  void drawSymbol(double x, double y, double size, int pixels, QPainter *painter,
                  int flag) override;
  RyQRect highlightRect(RyQMapView *view) override;
  /// Replaces the real item when the subject's object type changed.
  void updateFromSubject() override;

public slots:
  void handlePrefsChanged() override;

protected:
  QString myTypeName;
  RyQMapCoordItem *myRealItem;
};

#endif // RYQMAPITEMPROXY_H
