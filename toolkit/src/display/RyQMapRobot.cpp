/*
 * Draws a robot on the map as an outline with a line to its front, placed and turned by the pose
 * from its RyQRobotData. A data update refreshes the pose and then the bounds before
 * positionChanged() goes out. paint() settles the colour, swapping in another for a disabled item,
 * and draw() does the drawing in screen pixels.
 */
#include "RyQMapRobot.h"

#include <QPainter>
#include <QTransform>
#include <QtDebug>
#include <algorithm>
#include <cmath>

#include "RyQGlobal.h"
#include "RyQMapView.h"
#include "RyQRobotData.h"
#include "RyQRobotToolkit.h"

RyQMapRobot::RyQMapRobot(RyQRobotData *robotData, RyQMapItemUserPrefs *prefs, RyQMap *map,
                         int layer, bool)
  : RyQMapPose(robotData, prefs, map, layer, false),
    myOutlineStyle(0),
    myWidth(500),
    myLength(500),
    myLengthFront(250),
    myLengthRear(250),
    myIsDisabledColorsValid(false)
{
  if (RYQ_ASSERT(robotData != NULL)) {
    myRobotSubtype = robotData->getRobotSubType();
    RyQRobotToolkit *toolkit = RyQRobotToolkit::getIt(robotData->robotId());
    if (toolkit != nullptr)
      myRobotName = toolkit->getRobotName();
    const int width = robotData->getRobotWidth();
    const int length = robotData->getRobotLength();
    // The reported sizes are taken as a set, when width and length are both positive; otherwise
    // the 500 by 500 defaults with 250 to front and rear remain.
    if (width > 0 && length > 0) {
      myWidth = width;
      myLength = length;
      myLengthFront = robotData->getRobotLengthFront();
      myLengthRear = robotData->getRobotLengthRear();
    }
  }
  connectSubject();
  if (myUserPrefs != nullptr)
    RyQMapPose::handlePrefsChanged();
}

RyQMapRobot::~RyQMapRobot() = default;

RyQRobotData *RyQMapRobot::robotData()
{
  return qobject_cast<RyQRobotData *>(mySubject);
}

double RyQMapRobot::robotWidth() { return myWidth; }
double RyQMapRobot::robotLength() { return myLength; }
double RyQMapRobot::robotLengthFront() { return myLengthFront; }
double RyQMapRobot::robotLengthRear() { return myLengthRear; }
int RyQMapRobot::outlineStyle() { return myOutlineStyle; }
void RyQMapRobot::setOutlineStyle(int style) { myOutlineStyle = style; }
QPointF RyQMapRobot::position() { return QPointF(myX, myY); }
double RyQMapRobot::minPixels() { return myMinPixels; }
bool RyQMapRobot::isDrawnOnTop() { return false; }
bool RyQMapRobot::isToolTipWanted() { return true; }
bool RyQMapRobot::hasToolTip() { return !myRobotName.isEmpty(); }

void RyQMapRobot::setRobotWidth(double w)
{
  // An infinite width would give the map an infinite extent.
  if (!RYQ_ASSERT(w > 0 && std::isfinite(w)))
    return;
  // The old bounds are marked dirty before they are recomputed, or the area the robot used to
  // cover would be lost to the repaint.
  addDirtyRect(myBoundingRect);
  myWidth = w;
  computeBoundingRect();
}

void RyQMapRobot::setRobotLength(double len)
{
  if (!RYQ_ASSERT(len > 0 && std::isfinite(len)))
    return;
  addDirtyRect(myBoundingRect);
  myLength = len;
  computeBoundingRect();
}

void RyQMapRobot::setVisible(bool isVisible)
{
  RyQMapCoordItem::setVisible(isVisible);
}

void RyQMapRobot::setColor(const QColor &color)
{
  myIsDisabledColorsValid = false;
  RyQMapItem::setColor(color);
}

void RyQMapRobot::handleDataInitialized()
{
  if (mySubject == nullptr)
    return;
  // Initialization is handled once: the first values are read here, and from then on
  // handleDataChanged() is connected for the updates.
  disconnect(mySubject, &RyQDataSubject::initialized, this, nullptr);
  updateFromSubject();
  computeBoundingRect();
  mySubject->connectDataChanged(this, SLOT(handleDataChanged()));
}

void RyQMapRobot::updateFromSubject()
{
  RyQMapPose::updateFromSubject();
  // Listeners (a view following the robot) read the item's bounds: they
  // must already be those of the new position.
  computeBoundingRect();
  emit positionChanged();
}

const RyQRect &RyQMapRobot::computeBoundingRect()
{
  // The largest reach is used on all sides, so the box does not depend on the heading. With a
  // width of 500 and 250 to front and rear at (0, 0), r is 250, the shape box runs from -251 to
  // 251 and the bounding box from -255 to 255.
  const double r = std::max({myWidth * 0.5, myLengthFront, myLengthRear});
  myShapeRect = RyQRect(myX - r - 1, myY - r - 1, myX + r + 1, myY + r + 1);
  myShapeRect.normalize();
  myBoundingRect = RyQRect(myShapeRect.left() - 4, myShapeRect.top() - 4,
                           myShapeRect.right() + 4, myShapeRect.bottom() + 4);
  return myBoundingRect;
}

bool RyQMapRobot::isDrawnIn(const RyQRect &rect, RyQMapView *view)
{
  return RyQMapPose::isDrawnIn(rect, view);
}

void RyQMapRobot::paint(RyQMapView *view, const RyQRect &rect, QPainter *painter, int level)
{
  // draw() reads myColor, so the disabled colour is put there for one call. Without the restore
  // afterwards, the next rebuild would derive a disabled colour from a disabled one.
  const QColor kept = myColor;
  if (!isEnabled()) {
    if (!myIsDisabledColorsValid) {
      myDisabledColor = disabledColor(kept);
      myDisabledFocusColor = focusColor(myDisabledColor);
      myIsDisabledColorsValid = true;
    }
    myColor = isFocused() ? myDisabledFocusColor : myDisabledColor;
  }
  draw(view, rect, painter, level);
  myColor = kept;
}

void RyQMapRobot::draw(RyQMapView *view, const RyQRect &, QPainter *painter, int)
{
  if (mySubject == nullptr || !mySubject->isActive() || view == nullptr)
    return;
  painter->save();
  painter->setPen(Qt::NoPen);
  painter->setBrush(QBrush(myColor, Qt::SolidPattern));

  const QPointF s = view->mapToScreen(QPointF(myX, myY));
  const double z = view->zoom();
  const double w = myWidth * z;
  const double l = myLength * z;
  const double f = myLengthFront * z;

  // In this frame the robot's front points to -y.
  QTransform matrix = QTransform::fromTranslate(s.x(), s.y());
  // Heading 0 in an unrotated view turns the frame 90 degrees clockwise, so the front points right
  // on the screen; heading 90 turns it by 0 and points up. The transform replaces the painter's
  // own, hence the sizes in pixels and the save and restore around the drawing.
  matrix.rotate(view->rotation() + 90 - myHeading);
  painter->setWorldTransform(matrix, false);

  const int left = static_cast<int>(-w / 2);
  // The origin is the robot's position and not the middle of its body: with f = 40 and l = 60 the
  // outline runs from 40 pixels ahead to 20 behind.
  const int top = static_cast<int>(-f);
  const int width = static_cast<int>(w);
  const int height = static_cast<int>(l);
  if (myOutlineStyle == 0) {
    painter->drawEllipse(left, top, width, height);
  } else if (myOutlineStyle == 1) {
    if (l < 15)
      painter->drawRect(left, top, width, height);
    else
      painter->drawRoundedRect(QRect(left, top, width, height), 75, 75, Qt::RelativeSize);
  }

  if (l >= myMinPixels) {
    QPen pen(mySecondaryColor, l >= 2 * myMinPixels ? 2 : 1, Qt::SolidLine);
    pen.setCosmetic(true);
    painter->setPen(pen);
    painter->drawLine(0, 0, 0, static_cast<int>(-f));
  }
  painter->restore();
}

QString RyQMapRobot::toolTipText()
{
  if (myRobotToolTipText.isEmpty()) {
    if (myRobotSubtype.isEmpty())
      myRobotToolTipText = myRobotName;
    else
      myRobotToolTipText = tr("%1\n(%2)").arg(myRobotName, myRobotSubtype);
  }
  return myRobotToolTipText;
}

void RyQMapRobot::drawSymbol(double x, double y, double size, int, QPainter *painter, int)
{
  painter->setPen(Qt::NoPen);
  painter->setBrush(QBrush(myColor, static_cast<Qt::BrushStyle>(myBrushStyle)));
  const double h = size * 0.5;
  painter->drawEllipse(QRectF(x - h, y - h, size, size));
  QPen pen(mySecondaryColor, 2, Qt::SolidLine);
  pen.setCosmetic(true);
  painter->setPen(pen);
  // Towards larger y, which the flipped axis in RyQMapPrototypeMgr::createPixmap() shows as up.
  painter->drawLine(static_cast<int>(x), static_cast<int>(y), static_cast<int>(x),
                    static_cast<int>(y + size * 0.5));
}

RyQMapCoordItem *RyQMapRobot::clone(RyQCoordDataSubject *subject)
{
  if (subject == nullptr && mySubject != nullptr)
    subject = mySubject->clone();
  // Unlike in the rectangle items, a subject of the wrong type ends the cloning with null, so
  // callers must check the result.
  RyQRobotData *data = qobject_cast<RyQRobotData *>(subject);
  if (data == nullptr) {
    qDebug("RyQMapRobot::clone() given subject was not robot data");
    return nullptr;
  }
  RyQMapRobot *copy = new RyQMapRobot(data, myUserPrefs, nullptr, myLayer);
  copyStateTo(copy);
  copy->connectSubject();
  return copy;
}
