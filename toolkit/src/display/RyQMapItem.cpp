/*
 * Provides the basis of whatever is drawn on a map: bounds, layer, colour, state flags and the
 * repaint requests that follow from them. paint() picks colour and frame from the flags and then
 * calls the virtual draw(), which subclasses fill in. State setters go through changeFlag() and
 * ask the map for a repaint only if something changed. Areas collected by addDirtyRect() are
 * repainted along with the current bounds at the next update. An item without a map keeps its
 * state but requests no repaint.
 */
#include "RyQMapItem.h"

#include <QPainter>
#include <QtDebug>

#include "RyQMap.h"
#include "RyQMapView.h"

// Mirrors the y axis, so that text is not drawn upside down on a map whose y axis points up.
const RyQWMatrix RyQMapItem::ourFlipMatrix(1, 0, 0, -1, 0, 0);
RyQWMatrix RyQMapItem::ourScratchMatrix;
int RyQMapItem::ourObjectCount = 0;

// Starts selectable and enabled but not visible. With a map, the layer is handed to addItem();
// without one it is kept only if it is above NULL_LAYER_ID, otherwise myLayer stays 0.
RyQMapItem::RyQMapItem(RyQMap *map, int layer)
  : QObject(nullptr),
    myMap(nullptr),
    myLayer(0),
    myColor(Qt::black),
    myFlags(SELECTABLE | ENABLED)
{
  ++ourObjectCount;
  if (map != nullptr)
    map->addItem(this, layer);
  else if (layer > RyQ::NULL_LAYER_ID)
    myLayer = layer;
}

RyQMapItem::~RyQMapItem()
{
  --ourObjectCount;
  // An item deleted by its owner while still on a map must not stay in the
  // map's layer or selection lists.
  if (myMap != nullptr)
    myMap->forgetItem(this);
}

// Selection wins over focus, and focus over the disabled look. The shade is put into myColor only
// for the time of draw(), which reads it there, and the old colour is put back afterwards;
// otherwise each paint would shade an already shaded colour.
void RyQMapItem::paint(RyQMapView *view, const RyQRect &rect, QPainter *painter, int level)
{
  const QColor kept = myColor;
  QColor frame;
  if (isSelected()) {
    frame = selectedFrameColor();
  } else if (isFocused()) {
    myColor = focusColor(kept);
    frame = focusedFrameColor();
  } else if (!isEnabled()) {
    myColor = disabledColor(kept);
  }
  // Drawn first, so that the item's own drawing lies over the frame.
  if (isSelected() || isFocused())
    drawFrame(painter, frame);
  draw(view, rect, painter, level);
  myColor = kept;
}

void RyQMapItem::draw(RyQMapView *, const RyQRect &, QPainter *, int)
{
  qDebug("RyQMapItem::draw() should be overridden");
}

// Same choice of colour and frame as paint(), but ends in drawAlt(), which draws nothing unless
// overridden.
void RyQMapItem::paintAlt(RyQMapView *view, const RyQRect &rect, QPainter *painter, int level)
{
  const QColor kept = myColor;
  QColor frame;
  if (isSelected()) {
    frame = selectedFrameColor();
  } else if (isFocused()) {
    myColor = focusColor(kept);
    frame = focusedFrameColor();
  } else if (!isEnabled()) {
    myColor = disabledColor(kept);
  }
  if (isSelected() || isFocused())
    drawFrame(painter, frame);
  drawAlt(view, rect, painter, level);
  myColor = kept;
}

void RyQMapItem::drawAlt(RyQMapView *, const RyQRect &, QPainter *, int) {}

const RyQRect &RyQMapItem::boundingRect() const
{
  return myBoundingRect;
}

bool RyQMapItem::intersects(const RyQRect &rect) const
{
  return rect.intersects(myBoundingRect);
}

bool RyQMapItem::isDrawnIn(const RyQRect &rect, RyQMapView *)
{
  return intersects(rect);
}

// Edges that touch count as inside. The test uses the stored bounds, so they must be up to date.
bool RyQMapItem::isInside(const RyQRect &rect, RyQMapView *)
{
  return myBoundingRect.left() >= rect.left() && myBoundingRect.right() <= rect.right() &&
         myBoundingRect.top() >= rect.top() && myBoundingRect.bottom() <= rect.bottom();
}

void RyQMapItem::update()
{
  if (myMap == nullptr)
    return;
  // The dirty area covers places the item has left, which the current bounds no longer include. It
  // is cleared once passed on; without a map it stays pending.
  if (!myDirtyRect.isNull()) {
    myMap->updateRect(myDirtyRect);
    myDirtyRect = RyQRect();
  }
  myMap->updateRect(myBoundingRect);
}

void RyQMapItem::scheduleUpdate()
{
  if (myMap == nullptr)
    return;
  if (!myDirtyRect.isNull()) {
    myMap->scheduleUpdate(myDirtyRect);
    myDirtyRect = RyQRect();
  }
  myMap->scheduleUpdate(myBoundingRect);
}

RyQMap *RyQMapItem::map() const
{
  return myMap;
}

int RyQMapItem::layer() const
{
  return myLayer;
}

const QColor &RyQMapItem::color() const
{
  return myColor;
}

void RyQMapItem::setVisible(bool isVisible)
{
  // Unlike the setters below, this requests no repaint; show() adds one.
  changeFlag(VISIBLE, isVisible);
}

void RyQMapItem::setColor(const QColor &color)
{
  myColor = color;
}

void RyQMapItem::show()
{
  setVisible(true);
  if (myMap != nullptr)
    update();
}

void RyQMapItem::setSelected(bool isSelected)
{
  if (changeFlag(SELECTED, isSelected))
    update();
}

void RyQMapItem::setSelectable(bool isSelectable)
{
  if (changeFlag(SELECTABLE, isSelectable))
    update();
}

void RyQMapItem::setFocused(bool isFocused)
{
  if (changeFlag(FOCUSED, isFocused))
    update();
}

void RyQMapItem::setEnabled(bool isEnabled)
{
  if (changeFlag(ENABLED, isEnabled))
    update();
}

bool RyQMapItem::isDrawnOnTop()
{
  return false;
}

QColor RyQMapItem::selectedFrameColor()
{
  return QColor(255, 0, 255);
}

QColor RyQMapItem::focusedFrameColor()
{
  return QColor(0, 0, 128);
}

// Brightens a colour by a factor that shrinks as its weighted grey value grows, so light colours
// are not washed out. Red (204, 0, 0) gives 2244 / 32 = 70 and factor 150; grey (204, 204, 204)
// gives 204 and factor 120.
QColor RyQMapItem::focusColor(const QColor &color)
{
  const int grey = (11 * color.red() + 16 * color.green() + 5 * color.blue()) / 32;
  // lighter() scales the brightness and would leave black black, so a fixed grey is used. Integer
  // division brings nearly black colours here too: (0, 0, 6) gives 30 / 32 = 0.
  if (grey == 0)
    return QColor(128, 128, 128);
  int factor = 150;
  if (grey >= 220)
    factor = 105;
  else if (grey >= 210)
    factor = 115;
  else if (grey >= 200)
    factor = 120;
  else if (grey >= 180)
    factor = 125;
  else if (grey >= 160)
    factor = 145;
  return color.lighter(factor);
}

QColor RyQMapItem::disabledColor(const QColor &color)
{
  // Keeps only the hue. Greys have hue -1, which fromHsv() accepts and turns into a plain grey.
  return QColor::fromHsv(color.hsvHue(), 70, 150);
}

void RyQMapItem::drawFrame(QPainter *painter, const QColor &color)
{
  QPen pen(color, 1, Qt::SolidLine);
  // A cosmetic pen stays one pixel wide at any zoom.
  pen.setCosmetic(true);
  painter->setPen(pen);
  painter->setBrush(Qt::NoBrush);
  const QRect r = myBoundingRect.toQRect();
  // Both edges are counted: left 10 and right 20 give a width of 11. Pen and brush stay changed,
  // so draw() has to set its own.
  painter->drawRect(r.left(), r.top(), static_cast<int>(myBoundingRect.right() - myBoundingRect.left() + 1),
                    static_cast<int>(myBoundingRect.bottom() - myBoundingRect.top() + 1));
}

void RyQMapItem::addDirtyRect(const RyQRect &rect)
{
  // Checked separately so that the first area is taken as it is, not united with a null rectangle.
  if (myDirtyRect.isNull())
    myDirtyRect = rect;
  else
    myDirtyRect = myDirtyRect.unite(rect);
}

void RyQMapItem::setMap(RyQMap *map)
{
  myMap = map;
}

void RyQMapItem::setLayer(int layer)
{
  myLayer = layer;
}

double RyQMapItem::toScreenLength(RyQMapView *view, double length)
{
  // Zoom is pixels per map unit: length 100 at zoom 0.05 gives 5.
  return view != nullptr ? length * view->zoom() : length;
}

void RyQMapItem::drawTextAt(QPainter *painter, double x, double y, const QString &text)
{
  painter->save();
  // The flip applies before the existing transform, hence the negated y: text for (10, 20) is
  // drawn at (10, -20), which the flip maps back to (10, 20). save() and restore() keep the flip
  // from affecting later drawing.
  painter->setWorldTransform(ourFlipMatrix * painter->worldTransform());
  painter->drawText(static_cast<int>(x), static_cast<int>(-y), text);
  painter->restore();
}

void RyQMapItem::drawLabelText(QPainter *painter, const RyQRect &rect, const QString &text,
                               const QColor &background)
{
  if (isFocused() || isSelected())
    painter->fillRect(rect.toOuterQRect(), QBrush(background, Qt::SolidPattern));
  drawTextAt(painter, rect.left(), rect.top(), text);
}

int RyQMapItem::objectCount()
{
  return ourObjectCount;
}

void RyQMapItem::printObjectCount()
{
  qDebug("RyQMapItem current object count = %i", ourObjectCount);
}

// Returns whether the flag really changed, which lets the setters skip needless repaints. The old
// value is held in an unsigned char, so flags must fit into eight bits.
bool RyQMapItem::changeFlag(int flag, bool isSet)
{
  const unsigned char old = myFlags;
  if (isSet)
    myFlags |= flag;
  else
    myFlags &= ~flag;
  return old != myFlags;
}
