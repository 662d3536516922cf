/*
 * Draws a posed item on a map as a square symbol with a heading line and an optional label, and
 * tells whether the item meets or fits into a rectangle. Data goes from the subject through
 * updateFromSubject() into cached fields, which computeBoundingRect() turns into shape, label and
 * bounding rectangles. paint() then lays out the label, draws the parts and adds a selection or
 * focus frame. The label's visibility and screen position are left behind by layoutLabel() and
 * drawLabel(), and the rectangle tests and the frame rely on them. Derived shapes supply their own
 * drawSymbol() and makeCopy().
 */
#include "RyQMapPose.h"

#include "RyLog.h"
#include "RyQMap.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPalette>
#include <QtDebug>
#include <algorithm>
#include <cmath>

#include "RyQGlobal.h"
#include "RyQMapItemUserPrefs.h"
#include "RyQMapView.h"
#include "RyQPoseData.h"

namespace {
const double DEG_TO_RAD = 3.1415926535 / 180.0;
const double SHAPE_MARGIN = 50.0;

int grey(const QColor &c)
{
  // The weights add up to 32, so the result stays within 0 to 255: pure red gives 87, pure green
  // 127 and pure blue 39.
  return (11 * c.red() + 16 * c.green() + 5 * c.blue()) / 32;
}

QColor backgroundOf(RyQMapView *view)
{
  return view != nullptr ? view->palette().color(QPalette::Window) : QColor(Qt::white);
}
} // namespace

RyQMapPose::RyQMapPose(RyQCoordDataSubject *subject, RyQMapItemUserPrefs *prefs, RyQMap *map,
                       int layer, bool trackOnlyWhileVisible)
  : RyQMapCoordItem(subject, prefs, map, layer, trackOnlyWhileVisible),
    myX(0),
    myY(0),
    myHasHeading(false),
    myHeading(-1.0),
    mySecondaryColor(Qt::black),
    myTertiaryColor(Qt::black),
    myBrushStyle(Qt::SolidPattern),
    myDimension(400),
    myMinPixels(10),
    myIsLabelShown(true),
    myIsLabelInScreenCoords(false),
    myIsLabelVisible(false),
    myLabelColor(Qt::black),
    myMinLabelPixels(10),
    myHasHadPrefs(false)
{
  // The font is set before handlePrefsChanged() runs below, which compares against it; an
  // unchanged font then causes no measuring during construction.
  if (prefs != nullptr) {
    myFont = prefs->getFont();
    myIsFontScalable = prefs->isFontScalable();
  } else {
    myFont = RyQMapItemUserPrefs::getDefaultFont();
    myIsFontScalable = RyQMapItemUserPrefs::isDefaultFontScalable();
  }
  connectSubject();
  RyQMapPose::handlePrefsChanged();
}

RyQMapPose::~RyQMapPose() = default;

QColor RyQMapPose::darkerColor(const QColor &first, const QColor &second)
{
  // Two colours of equal grey value yield the second.
  return grey(first) < grey(second) ? first : second;
}

QString RyQMapPose::shapeId()
{
  return QString("Plain");
}

bool RyQMapPose::isLabelShown() { return myIsLabelShown; }
void RyQMapPose::setLabelShown(bool isShown) { myIsLabelShown = isShown; }
bool RyQMapPose::isLabelVisible() { return myIsLabelVisible; }
QFont RyQMapPose::labelFont() { return myFont; }
bool RyQMapPose::isDrawnOnTop() { return true; }
int RyQMapPose::detailMinPixels() { return 9; }

RyQPoseData *RyQMapPose::poseData()
{
  // The cast gives null for a subject of another type as well as for none, so callers have to
  // check the result.
  return qobject_cast<RyQPoseData *>(mySubject);
}

// Refreshes the cached position, heading and label that drawing reads. A subject without pose data
// leaves the old values in place. The rectangles follow when computeBoundingRect() runs.
void RyQMapPose::updateFromSubject()
{
  RyQPoseData *pose = poseData();
  if (pose == nullptr)
    return;
  const QPoint p = pose->getPoint(0);
  myX = p.x();
  myY = p.y();
  myHasHeading = pose->hasHeading();
  myHeading = pose->heading();
  myLabel = pose->labelText();
}

void RyQMapPose::handlePrefsChanged()
{
  RyQMapCoordItem::handlePrefsChanged();
  RyQMapItemUserPrefs *up = userPrefs();
  // An item that never had preferences (a copy made after its registry, and
  // so its preferences, had gone) keeps the look it was made with. One whose
  // preferences went hears from them no more: a change notice then is its
  // caller's fault, and is reported.
  if (up == nullptr && !myHasHadPrefs)
    return;
  if (!RYQ_ASSERT(up != NULL))
    return;
  myHasHadPrefs = true;
  mySecondaryColor = up->getColor(RyQMapItemUserPrefs::SECONDARY_COLOR);
  myTertiaryColor = up->getColor(RyQMapItemUserPrefs::TERTIARY_COLOR);
  // Text takes the darker of the two colours, so a pale primary colour does not carry over to the
  // label.
  myLabelColor = darkerColor(up->getColor(RyQMapItemUserPrefs::PRIMARY_COLOR), mySecondaryColor);
  myBrushStyle = up->getBrushStyle();
  // A dimension of zero or less is ignored and the previous one stays in force.
  if (up->getDimension() > 0)
    myDimension = up->getDimension();
  const QFont font = up->getFont();
  const bool isScalable = up->isFontScalable();
  // The label rectangle is measured with the font, so a new font or a switch of scaling makes it
  // stale.
  if (font != myFont || isScalable != myIsFontScalable) {
    myFont = font;
    myIsFontScalable = isScalable;
    computeBoundingRect();
  }
}

// Builds the shape rectangle first, then the label rectangle beside it, then bounds wide enough
// for both. At position 0, 0 with dimension 400 the half side is 200, one unit more gives -201 to
// 201, and the margin makes it -251 to 251. With an empty label the bounds equal the shape
// rectangle and the label rectangle is not touched.
const RyQRect &RyQMapPose::computeBoundingRect()
{
  const double a = myDimension * 0.5;
  myShapeRect = RyQRect(myX - a - 1, myY - a - 1, myX + a + 1, myY + a + 1);
  myShapeRect.normalize();
  myShapeRect = RyQRect(myShapeRect.left() - SHAPE_MARGIN, myShapeRect.top() - SHAPE_MARGIN,
                        myShapeRect.right() + SHAPE_MARGIN, myShapeRect.bottom() + SHAPE_MARGIN);
  myBoundingRect = myShapeRect;
  if (myLabel.isEmpty())
    return myBoundingRect;

  const QFontMetrics metrics(myFont);
  const int w = metrics.horizontalAdvance(myLabel);
  const int h = metrics.height();
  if (w > 1000000) {
    const QByteArray text = myLabel.toLocal8Bit();
    qDebug("RyQMapPose::computeBoundingRect() ridiculous width %i for %s", w,
           RyLog::escaped(text.constData()).c_str());
  }
  const double y1 = myShapeRect.top();
  const double x2 = myShapeRect.right();
  const double y2 = myShapeRect.bottom();
  // Fixed fonts get a tenth more room than measured: 200 becomes 220.
  const int wFixed = static_cast<int>(w * 1.1);
  // A scalable label lives in map units and ends flush with the shape's right edge, beyond its
  // largest y. A fixed one starts 3 units to the right of the shape.
  if (myIsFontScalable) {
    const double bottom = y2 + 0.1 * myDimension;
    myLabelRect = RyQRect(x2 - w, bottom + h, x2, bottom);
  } else {
    const double left = x2 + 3;
    const double bottom = y1 - 3;
    myLabelRect = RyQRect(left, bottom + h, left + wFixed, bottom);
  }
  // Both branches pass bottom + h as the top edge, so the edges must be put in order before widths
  // and heights are taken from them.
  myLabelRect.normalize();

  double reach = 0;
  if (myIsFontScalable) {
    reach = std::max(w, h) + 0.1 * myDimension;
  } else {
    // A label that is shown at every size (minimum 0) is measured as if it
    // were shown from one pixel on, so that its bounds stay finite: the map
    // adds every item's bounds into its extent.
    const int m = myMinLabelPixels > 0 ? myMinLabelPixels : 1;
    // In real numbers: a long label of a large kind passes what an int holds.
    const double scaled = static_cast<double>(wFixed) * (myDimension / m);
    // A fixed label covers more map units the further out the view is. When a symbol of dimension
    // 400 has shrunk to 10 pixels, one pixel spans 40 units, so a label 220 pixels wide needs
    // 8800; the added tenth of the dimension makes the reach 8840.
    reach = (scaled > m ? scaled : m) + 0.1 * myDimension;
  }
  const double sw = myShapeRect.right() - myShapeRect.left() + 1;
  const double sh = myShapeRect.bottom() - myShapeRect.top() + 1;
  const double q = (sw > sh ? sw : sh) + reach;
  // The reach is added on all four sides because the label's direction in map coordinates changes
  // with the view's rotation.
  myBoundingRect = RyQRect(myShapeRect.left() - q, myShapeRect.top() - q,
                           myShapeRect.right() + q, myShapeRect.bottom() + q);
  return myBoundingRect;
}

// Widens the bounds when a label placed in screen pixels sticks out of them at the current zoom,
// and asks the map to redraw that area. Once united, the same label fits on the next paint and
// returns early, so painting does not keep scheduling itself. Null bounds are left null. The view
// must not be null.
void RyQMapPose::noteScreenLabel(RyQMapView *view, const RyQRect &screenRect)
{
  // A little more than the text: the parts of letters below the line.
  const double below = (screenRect.bottom() - screenRect.top()) * 0.5;
  RyQRect screen(screenRect.left() - 2, screenRect.top() - 2, screenRect.right() + 2,
                 screenRect.bottom() + below);
  screen.normalize();
  RyQRect area = view->mapFromScreen(screen);
  area.normalize();
  if (myBoundingRect.isNull() ||
      (area.left() >= myBoundingRect.left() && area.right() <= myBoundingRect.right() &&
       area.top() >= myBoundingRect.top() && area.bottom() <= myBoundingRect.bottom()))
    return;
  myBoundingRect = myBoundingRect.unite(area);
  if (myMap != nullptr)
    myMap->scheduleUpdate(area);
}

// The order matters: the heading line goes over the symbol and the label over both. An inactive
// subject suppresses everything, while an item with no subject is still drawn.
void RyQMapPose::draw(RyQMapView *view, const RyQRect &rect, QPainter *painter, int level)
{
  if (mySubject != nullptr && !mySubject->isActive())
    return;
  drawShapeInView(view, painter);
  drawHeading(view, painter);
  drawLabel(view, rect, painter, level);
}

void RyQMapPose::drawShapeInView(RyQMapView *view, QPainter *painter)
{
  // Without rotation the symbol is drawn in map coordinates under the transform the painter
  // already has.
  if (view == nullptr || view->rotation() == 0.0) {
    drawSymbol(myX, myY, myDimension, static_cast<int>(toScreenLength(view, myDimension)), painter,
               1);
    return;
  }
  painter->save();
  const QPointF s = view->mapToScreen(QPointF(myX, myY));
  const double size = view->zoom() * myDimension;
  // In a rotated view the transform is replaced by a flip and a shift to the symbol's screen
  // position, leaving the rotation out, so the symbol stays upright. Its size must then be in
  // pixels: dimension 400 at zoom 0.1 is drawn as 40.
  painter->setWorldTransform(ourFlipMatrix * QTransform::fromTranslate(s.x(), s.y()), false);
  drawSymbol(0, 0, size, static_cast<int>(size), painter, 1);
  painter->restore();
}

void RyQMapPose::drawSymbol(double x, double y, double size, int, QPainter *painter, int)
{
  painter->setBrush(QBrush(myColor, static_cast<Qt::BrushStyle>(myBrushStyle)));
  // Width 0 is Qt's cosmetic pen, one pixel wide at any zoom.
  painter->setPen(QPen(myTertiaryColor, 0));
  const double h = size * 0.5;
  painter->drawRect(RyQRect(x - h, y - h, x + h, y + h).toQRect());
}

// Below myMinPixels the symbol gets no heading mark. With a minimum of 10, sizes from 10 up to 20
// pixels use a pen of 1, and larger ones a pen of 2.
void RyQMapPose::drawHeading(RyQMapView *view, QPainter *painter)
{
  const double p = toScreenLength(view, myDimension);
  if (p < myMinPixels)
    return;
  QPen pen(mySecondaryColor, p >= 2 * myMinPixels ? 2 : 1, Qt::SolidLine);
  pen.setCosmetic(true);
  painter->setPen(pen);
  // Without a heading a dot marks the position instead of a line.
  if (!myHasHeading) {
    painter->drawPoint(static_cast<int>(myX), static_cast<int>(myY));
    return;
  }
  // The heading is in degrees, counted from the positive x axis towards positive y: at 0, 0 with
  // dimension 400, heading 90 draws a line to 0, 200.
  const double angle = myHeading * DEG_TO_RAD;
  const int half = myDimension / 2;
  painter->drawLine(static_cast<int>(myX), static_cast<int>(myY),
                    static_cast<int>(myX + std::cos(angle) * half),
                    static_cast<int>(myY + std::sin(angle) * half));
}

// Settles, before anything is drawn, whether the label is big enough to show and in which
// coordinates it lies. It measures with myLabelRect, so computeBoundingRect() has to have run for
// the current label.
void RyQMapPose::layoutLabel(RyQMapView *view)
{
  if (myLabel.isEmpty()) {
    myIsLabelVisible = false;
    return;
  }
  // A scalable label is judged by its own height, a fixed one by the symbol at 1.25 times its
  // size: a symbol 8 pixels across counts as 10.
  const double pixels = myIsFontScalable
                            ? toScreenLength(view, myLabelRect.bottom() - myLabelRect.top() + 1)
                            : toScreenLength(view, myDimension * 1.25);
  myIsLabelVisible = static_cast<int>(pixels) >= myMinLabelPixels;
  if (view == nullptr || (myIsFontScalable && view->rotation() == 0.0)) {
    myIsLabelInScreenCoords = false;
    return;
  }
  myIsLabelInScreenCoords = true;
  const QPointF s = view->mapToScreen(QPointF(myX, myY));
  const double z = view->zoom();
  const double h = z * myDimension * 0.5;
  const double lw = myLabelRect.right() - myLabelRect.left() + 1;
  const double lh = myLabelRect.bottom() - myLabelRect.top() + 1;
  // The fixed label sits 3 pixels right of the symbol, level with its lower edge, and keeps its
  // pixel size. With the centre at 100, 100, h 20 and a label of 50 by 12 it spans 123 to 173
  // across and 108 to 120 down. The scalable one shrinks with the zoom and lies above the symbol,
  // ending at its right edge.
  if (!myIsFontScalable)
    myScreenLabelRect = RyQRect(s.x() + h + 3, s.y() + h - lh, s.x() + h + 3 + lw, s.y() + h);
  else
    myScreenLabelRect =
        RyQRect(s.x() - z * lw + h, s.y() - h - 3 - z * lh, s.x() + h, s.y() - h - 3);
  myScreenLabelRect.normalize();
}

void RyQMapPose::drawLabel(RyQMapView *view, const RyQRect &, QPainter *painter, int level)
{
  // Level 0 stands for printing; other levels are drawn on the screen.
  const bool isOnScreen = level != 0;
  if (!isOnScreen)
    qDebug("Printing view");
  if (!myIsLabelShown || RyQ::isStringEmpty(myLabel))
    return;
  const double lw = myLabelRect.right() - myLabelRect.left() + 1;
  const double lh = myLabelRect.bottom() - myLabelRect.top() + 1;
  int size = 0;
  if (myIsFontScalable && isOnScreen)
    size = static_cast<int>(toScreenLength(view, lh));
  else if (myMinLabelPixels <= 0)
    size = myFont.pointSize();
  else
    size = static_cast<int>(toScreenLength(view, myDimension * 1.25));
  // The minimum size counts on the screen alone; a printed label is shown however small the symbol
  // is.
  myIsLabelVisible = size >= myMinLabelPixels || !isOnScreen;
  if (!myIsLabelVisible)
    return;
  painter->setPen(QPen(myLabelColor, 0));
  const QColor background = backgroundOf(view);
  const bool isMarked = isFocused() || isSelected();

  // With neither rotation nor an extra world matrix the label can be drawn straight into its map
  // rectangle. The flag is cleared so that later rectangle tests use that rectangle as well.
  if (myIsFontScalable && isOnScreen && view != nullptr && view->rotation() == 0.0 &&
      !view->hasWorldMatrix()) {
    painter->setFont(myFont);
    drawLabelText(painter, myLabelRect, myLabel, background);
    myIsLabelInScreenCoords = false;
    return;
  }
  // The remaining ways of drawing need the view to find the screen position.
  if (view == nullptr)
    return;
  const QPointF s = view->mapToScreen(QPointF(myX, myY));
  const double z = view->zoom();
  const double h = z * myDimension * 0.5;
  // Printing leaves the item's bounds alone, as the view's zoom says nothing about the room a
  // label takes on paper.
  if (isOnScreen) {
    if (myIsFontScalable)
      noteScreenLabel(view, RyQRect(s.x() - z * lw + h, s.y() - h - 3 - z * lh, s.x() + h,
                                    s.y() - h - 3));
    else
      noteScreenLabel(view, RyQRect(s.x() + h + 3, s.y() + h - lh, s.x() + h + 3 + lw, s.y() + h));
  }
  painter->save();
  if (myIsFontScalable && isOnScreen) {
    // The transform below multiplies by z, so the position is divided by it first: screen x 300 at
    // zoom 0.5 is passed as 600 and lands on 300 again.
    const double tx = (s.x() - z * lw + h) / z;
    const double ty = (s.y() - h - 3) / z;
    painter->setWorldTransform(QTransform(z, 0, 0, z, 0, 0), false);
    painter->setFont(myFont);
    if (isMarked)
      painter->fillRect(QRect(static_cast<int>(tx), static_cast<int>(ty - lh),
                              static_cast<int>(lw), static_cast<int>(lh)),
                        QBrush(background, Qt::SolidPattern));
    painter->drawText(static_cast<int>(tx), static_cast<int>(ty), myLabel);
  } else {
    const double x = s.x() + h + 3;
    const double y = s.y() + h;
    // The identity transform makes the coordinates plain device pixels, so the text keeps its size
    // at every zoom.
    painter->setWorldTransform(QTransform(), false);
    if (isMarked)
      painter->fillRect(QRect(static_cast<int>(x), static_cast<int>(y - lh),
                              static_cast<int>(lw), static_cast<int>(lh)),
                        QBrush(background, Qt::SolidPattern));
    if (isOnScreen) {
      painter->setFont(myFont);
    } else {
      // The print size is set on a copy, so myFont keeps its own size for the screen.
      QFont printed(myFont);
      printed.setPointSize(12);
      painter->setFont(printed);
    }
    painter->drawText(static_cast<int>(x), static_cast<int>(y), myLabel);
  }
  painter->restore();
}

// The drawing methods read their colours from members, so the state colours are put there for the
// time of the drawing and the kept ones restored at the end. An early return in between would
// leave the item tinted. The label is laid out first because the frame depends on its visibility
// and place.
void RyQMapPose::paint(RyQMapView *view, const RyQRect &rect, QPainter *painter, int level)
{
  const QColor keptColor = myColor;
  const QColor keptLabel = myLabelColor;
  layoutLabel(view);
  // Focus takes precedence over the disabled look, and a selected item is not dimmed even when
  // disabled.
  if (isFocused()) {
    myColor = focusColor(keptColor);
    myLabelColor = focusColor(keptLabel);
  } else if (!isSelected() && !isEnabled()) {
    myColor = disabledColor(keptColor);
    myLabelColor = disabledColor(keptLabel);
  }
  draw(view, rect, painter, level);
  // An item both selected and focused gets the frame of the selection.
  if (isSelected())
    drawSelectionFrame(view, painter, selectedFrameColor());
  else if (isFocused())
    drawSelectionFrame(view, painter, focusedFrameColor());
  myColor = keptColor;
  myLabelColor = keptLabel;
}

RyQRect RyQMapPose::frameRect(RyQMapView *view, bool withLabel)
{
  const QRect outer = myShapeRect.toOuterQRect();
  RyQRect frame(outer.left(), outer.top(), outer.right(), outer.bottom());
  frame.normalize();
  if (withLabel) {
    // A label laid out on the screen is mapped back first, since the frame is in map coordinates.
    if (myIsLabelInScreenCoords && view != nullptr)
      frame = frame.unite(view->mapFromScreen(myScreenLabelRect));
    else
      frame = frame.unite(myLabelRect);
  }
  return frame;
}

void RyQMapPose::drawSelectionFrame(RyQMapView *view, QPainter *painter, const QColor &color)
{
  painter->setPen(QPen(color, 0, Qt::SolidLine));
  painter->setBrush(Qt::NoBrush);
  myFrameRect = frameRect(view, myIsLabelVisible);
  painter->drawRect(myFrameRect.toInnerQRect());
}

RyQRect RyQMapPose::highlightRect(RyQMapView *view)
{
  // Takes in the label even when it is currently hidden, unlike the frame drawn around a selected
  // item.
  return frameRect(view, true);
}

// Goes from the coarse bounds to the shape, the selection frame and last the label. The answer for
// the label reflects the most recent layout, not a fresh one.
bool RyQMapPose::isDrawnIn(const RyQRect &rect, RyQMapView *view)
{
  // A fixed-font label that is shown at every size lies beside the symbol
  // as many pixels wide as its text, however far out the view is, so the
  // bounds (kept finite for the map's extent) cannot hold it: its own
  // rectangle on the screen decides.
  const bool isLabelBeyondBounds =
      !myIsFontScalable && myMinLabelPixels <= 0 && myIsLabelInScreenCoords && view != nullptr;
  if (!myBoundingRect.intersects(rect) && !isLabelBeyondBounds)
    return false;
  if (myShapeRect.intersects(rect))
    return true;
  if (isSelected() && frameRect(view, myIsLabelVisible).intersects(rect))
    return true;
  if (!myIsLabelVisible || myLabel.isEmpty())
    return false;
  // The comparison is made on the screen, where the label's rectangle was laid out.
  if (myIsLabelInScreenCoords && view != nullptr)
    return myScreenLabelRect.intersects(view->mapToScreen(rect));
  return myLabelRect.intersects(rect);
}

bool RyQMapPose::isInside(const RyQRect &rect, RyQMapView *view)
{
  // Two opposite corners are enough to prove that an upright rectangle lies inside. A label that
  // is hidden or empty does not count against the item.
  if (!rect.contains(myShapeRect.left(), myShapeRect.top()) ||
      !rect.contains(myShapeRect.right(), myShapeRect.bottom()))
    return false;
  if (!myIsLabelVisible || myLabel.isEmpty())
    return true;
  if (myIsLabelInScreenCoords && view != nullptr) {
    const RyQRect s = view->mapToScreen(rect);
    return s.contains(myScreenLabelRect.left(), myScreenLabelRect.top()) &&
           s.contains(myScreenLabelRect.right(), myScreenLabelRect.bottom());
  }
  return rect.contains(myLabelRect.left(), myLabelRect.top()) &&
         rect.contains(myLabelRect.right(), myLabelRect.bottom());
}

bool RyQMapPose::isToolTipWanted()
{
  // A hidden label leaves the item unnamed on the map, so a tip is wanted; otherwise it takes a
  // description to ask for one.
  if (!myIsLabelVisible)
    return true;
  return mySubject != nullptr && !mySubject->getDescription().isEmpty();
}

// cloneShape() builds copies through this method, so a derived shape must override it or its copy
// turns into a plain square. The copy shares the preferences and gets no map.
RyQMapPose *RyQMapPose::makeCopy(RyQCoordDataSubject *subject)
{
  return new RyQMapPose(subject, myUserPrefs, nullptr, myLayer);
}

// A null argument means a clone of the item's own subject, or no subject if it has none. A subject
// of another type is refused with null.
RyQMapCoordItem *RyQMapPose::clone(RyQCoordDataSubject *subject)
{
  if (subject == nullptr) {
    if (mySubject != nullptr)
      subject = mySubject->clone();
  } else if (qobject_cast<RyQPoseData *>(subject) == nullptr) {
    qDebug("RyQMapPose::clone() given subject was not pose data");
    return nullptr;
  }
  RyQMapPose *copy = makeCopy(subject);
  copyStateTo(copy);
  copy->connectSubject();
  return copy;
}

RyQMapCoordItem *RyQMapPose::cloneShape(RyQCoordDataSubject *subject)
{
  if (subject == nullptr) {
    if (mySubject != nullptr)
      subject = mySubject->clone();
  } else if (qobject_cast<RyQPoseData *>(subject) == nullptr) {
    // Unlike clone(), a subject of the wrong type does not stop the copy, which is made without a
    // subject.
    subject = nullptr;
  }
  RyQMapPose *copy = makeCopy(subject);
  copyStateTo(copy);
  copy->connectSubject();
  return copy;
}

// Halves are rounded by integer division: a bar 10 wide in a rectangle from 0 to 29 is centred on
// 14 and covers 10 to 19.
QRect RyQMapPose::centredIn(QRect rect, const QRect &around)
{
  rect.moveCenter(
      QPoint((around.left() + around.right()) / 2, (around.top() + around.bottom()) / 2));
  return rect;
}

// Fills the background square and returns its integer rectangle, so that callers place their
// details on the same rounded edges. Pen and brush stay set to the fill colour, and callers set
// their own before drawing on.
QRect RyQMapPose::beginShape(double x, double y, double size, const QColor &fill,
                             QPainter *painter)
{
  const double h = size * 0.5;
  const QRect r = RyQRect(x - h, y - h, x + h, y + h).toQRect();
  painter->setPen(QPen(fill, 0));
  painter->setBrush(QBrush(fill, static_cast<Qt::BrushStyle>(myBrushStyle)));
  painter->drawRect(r);
  return r;
}
