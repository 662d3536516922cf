#ifndef RYQMAPITEM_H
#define RYQMAPITEM_H

#include <QColor>
#include <QObject>
#include <QString>

#include "RyQRect.h"
#include "RyQWMatrix.h"

class QPainter;
class RyQMap;
class RyQMapView;

/// Everything drawn on a map: an item on one layer of an RyQMap, with a
/// bounding rectangle in map millimetres (y up), a colour and its state
/// flags (focused, selected, selectable, enabled, visible).
///
/// The map paints an item through paint(), which picks the colour for the
/// item's state, draws the selection or focus frame and then lets the
/// subclass draw with color().  Items ask the map to repaint the area they
/// cover (update) or to collect it for its 100 ms repaint timer
/// (scheduleUpdate); addDirtyRect keeps the area an item covered before a
/// change so that the next repaint clears it too.
///
/// GUI thread only.
class RyQMapItem : public QObject
{
public:
  /// Bits of the state flags.
  enum Flag
  {
    FOCUSED = 0x01,
    SELECTED = 0x02,
    SELECTABLE = 0x04,
    ENABLED = 0x08,
    VISIBLE = 0x10
  };

  /// With a map the item is added on the layer at once; without one the
  /// layer is kept only when it is above the null layer (else 0).
  explicit RyQMapItem(RyQMap *map = nullptr, int layer = 0);
  ~RyQMapItem() override;

  RyQMapItem(const RyQMapItem &) = delete;
  RyQMapItem &operator=(const RyQMapItem &) = delete;

  /// The state-colour protocol around draw(): frame first, then the item.
  virtual void paint(RyQMapView *view, const RyQRect &rect, QPainter *painter, int level);
  /// The item's own drawing; the base draws nothing.
  virtual void draw(RyQMapView *view, const RyQRect &rect, QPainter *painter, int level);
  /// The same protocol around drawAlt(): the overlay of background items.
  virtual void paintAlt(RyQMapView *view, const RyQRect &rect, QPainter *painter, int level);
  virtual void drawAlt(RyQMapView *view, const RyQRect &rect, QPainter *painter, int level);

  /// Recomputes the bounding rectangle and returns it.
  virtual const RyQRect &computeBoundingRect() = 0;
  virtual const RyQRect &boundingRect() const;
  virtual bool intersects(const RyQRect &rect) const;
  /// Whether the item must be painted for, or is hit by, the rectangle.
  virtual bool isDrawnIn(const RyQRect &rect, RyQMapView *view);
  /// Whether the bounding rectangle lies wholly inside (borders included).
  virtual bool isInside(const RyQRect &rect, RyQMapView *view = nullptr);

  /// Repaints the dirty and the bounding rectangle now (through the map).
  virtual void update();
  /// The same through the map's repaint timer.
  virtual void scheduleUpdate();

  virtual RyQMap *map() const;
  virtual int layer() const;
  virtual const QColor &color() const;
  /// Sets the visible flag; no repaint.
  virtual void setVisible(bool isVisible);
  /// Sets the colour; no repaint.
  virtual void setColor(const QColor &color);
  /// Visible, then repainted when the item is on a map.
  virtual void show();
  /// Each sets its flag and repaints when it changed.
  virtual void setSelected(bool isSelected);
  virtual void setSelectable(bool isSelectable);
  virtual void setFocused(bool isFocused);
  virtual void setEnabled(bool isEnabled);
  /// Whether the map paints the item again on top while it is focused or
  /// selected.
  virtual bool isDrawnOnTop();

  virtual QColor selectedFrameColor();
  virtual QColor focusedFrameColor();
  /// A lighter form of the colour; dark grey for black.
  virtual QColor focusColor(const QColor &color);
  /// The colour's hue with saturation 70 and value 150.
  virtual QColor disabledColor(const QColor &color);
  /// Outline of the bounding rectangle in map coordinates.
  virtual void drawFrame(QPainter *painter, const QColor &color);
  /// Merges the rectangle into the dirty rectangle.
  virtual void addDirtyRect(const RyQRect &rect);
  /// Called by the map when it adds or removes the item.
  virtual void setMap(RyQMap *map);
  virtual void setLayer(int layer);

  bool isFocused() const { return (myFlags & FOCUSED) != 0; }
  bool isSelected() const { return (myFlags & SELECTED) != 0; }
  bool isSelectable() const { return (myFlags & SELECTABLE) != 0; }
  bool isEnabled() const { return (myFlags & ENABLED) != 0; }
  bool isVisible() const { return (myFlags & VISIBLE) != 0; }
  const RyQRect &dirtyRect() const { return myDirtyRect; }

  /// A length in map millimetres as screen pixels of the view.
  static double toScreenLength(RyQMapView *view, double length);
  /// Draws text upright at a map point, whatever the painter's y flip.
  static void drawTextAt(QPainter *painter, double x, double y, const QString &text);
  /// drawTextAt at the rectangle's corner, on a filled background while
  /// the item is focused or selected.
  void drawLabelText(QPainter *painter, const RyQRect &rect, const QString &text,
                     const QColor &background);

  static int objectCount();
  static void printObjectCount();

protected:
  /// Sets or clears flag bits; true when they changed.
  bool changeFlag(int flag, bool isSet);

  /// (1, 0, 0, -1, 0, 0): turns text upright in the y-up map frame.
  static const RyQWMatrix ourFlipMatrix;
  /// A matrix items may set and install while they paint in screen units.
  static RyQWMatrix ourScratchMatrix;

  RyQMap *myMap;
  int myLayer;
  RyQRect myBoundingRect;
  RyQRect myDirtyRect;
  QColor myColor;
  unsigned char myFlags;

private:
  static int ourObjectCount;
};

#endif // RYQMAPITEM_H
