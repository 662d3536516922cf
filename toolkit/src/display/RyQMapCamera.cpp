/*
 * Draws a camera as a pointer on top of the robot that carries it. The base class's data handlers
 * call updateFromSubject, which caches the angles, and then computeBoundingRect, which looks up
 * the robot by id and borrows its bounds. Drawing combines the robot's position and heading with
 * the cached pan, so nothing appears while no robot item is held.
 */
#include "RyQMapCamera.h"

#include <QPainter>
#include <QTransform>
#include <QtDebug>

#include "RyQCameraData.h"
#include "RyQGlobal.h"
#include "RyQMap.h"
#include "RyQMapRobot.h"
#include "RyQMapView.h"
#include "RyQRobotData.h"

RyQMapCamera::RyQMapCamera(RyQCameraData *cameraData, RyQMapItemUserPrefs *prefs, RyQMap *map,
                           int layer)
  : RyQMapCoordItem(cameraData, prefs, map, layer, false),
    myCameraData(cameraData),
    myPan(0),
    myTilt(0),
    myZoom(0)
{
  RYQ_ASSERT(cameraData != NULL);
  // This may run handleDataInitialized at once, which needs this class's updateFromSubject and
  // computeBoundingRect; a call from the base constructor could not reach them.
  connectSubject();
  RyQMapCoordItem::handlePrefsChanged();
}

RyQMapCamera::~RyQMapCamera() = default;

RyQCameraData *RyQMapCamera::cameraData()
{
  return myCameraData.data();
}

RyQMapRobot *RyQMapCamera::robotItem()
{
  // A robot item taken off the map may live on elsewhere; it is no longer
  // the robot this camera shows.
  if (myRobotItem != nullptr && (myMap == nullptr || myRobotItem->map() != myMap))
    myRobotItem = nullptr;
  return myRobotItem.data();
}

void RyQMapCamera::updateFromSubject()
{
  RyQCameraData *data = cameraData();
  if (data == nullptr)
    return;
  myPan = data->getPan();
  myTilt = data->getTilt();
  myZoom = data->getZoom();
}

// The map is searched only while no robot is held, so a robot added late is found at the next data
// change. Without one the rectangle is empty.
const RyQRect &RyQMapCamera::computeBoundingRect()
{
  RyQCameraData *data = cameraData();
  if (robotItem() == nullptr && myMap != nullptr && data != nullptr &&
      myMap->mapData() != nullptr)
    myRobotItem = qobject_cast<RyQMapRobot *>(myMap->findItem("robot", "robot", data->robotId()));
  RyQMapRobot *robot = robotItem();
  myBoundingRect = robot != nullptr ? robot->boundingRect() : RyQRect(0, 0, 0, 0);
  return myBoundingRect;
}

void RyQMapCamera::draw(RyQMapView *view, const RyQRect &, QPainter *painter, int)
{
  RyQCameraData *data = cameraData();
  RyQMapRobot *robot = robotItem();
  if (data == nullptr || !data->isActive() || robot == nullptr || robot->robotData() == nullptr ||
      view == nullptr)
    return;
  painter->setPen(Qt::NoPen);
  painter->setBrush(QBrush(myColor, Qt::SolidPattern));

  const QPointF s = view->mapToScreen(robot->position());
  const double z = view->zoom();
  const double w = robot->robotWidth() * z;
  const double l = robot->robotLength() * z;
  const double f = robot->robotLengthFront() * z;
  const double minPixels = robot->minPixels();
  if (l < minPixels)
    return;

  painter->save();
  // With minPixels 10, a robot 40 pixels long gets a pen of 2, and one of 39 gets 1.
  const int penWidth = l >= 4 * minPixels ? 2 : 1;
  // Positive angles turn clockwise on screen and 0 points up. With view rotation 0, heading 90
  // gives 0 (up) and heading 0 gives 90 (right).
  const double robotTurn = view->rotation() + 90 - robot->heading();

  QTransform pointer = QTransform::fromTranslate(s.x(), s.y());
  pointer.rotate(robotTurn + myPan);
  // Replaces the painter's transform, so the lengths below are in pixels; w, l and f already
  // include the zoom.
  painter->setWorldTransform(pointer, false);
  QPen pen(myColor, penWidth, Qt::SolidLine);
  pen.setCosmetic(true);
  painter->setPen(pen);
  painter->setBrush(QBrush(myColor, Qt::SolidPattern));
  const double a = w * 0.5 + 1;
  // For w = 28, a is 15 and b is 10: a stem from 0 to -10 and a crossbar at -9 from -5 to 5.
  const double b = 2 * a / 3;
  painter->drawLine(0, 0, 0, static_cast<int>(-b));
  painter->drawLine(static_cast<int>(-a / 3), static_cast<int>(1 - b), static_cast<int>(a / 3),
                    static_cast<int>(1 - b));
  painter->restore();

  painter->save();
  QTransform heading = QTransform::fromTranslate(s.x(), s.y());
  heading.rotate(robotTurn);
  painter->setWorldTransform(heading, false);
  QPen headingPen(robot->headingColor(), penWidth, Qt::SolidLine);
  headingPen.setCosmetic(true);
  painter->setPen(headingPen);
  painter->drawLine(0, 0, 0, static_cast<int>(-f));
  painter->restore();
}

void RyQMapCamera::drawSymbol(double x, double y, double size, int, QPainter *painter, int)
{
  QPen pen(myColor, 2, Qt::SolidLine);
  pen.setCosmetic(true);
  painter->setPen(pen);
  painter->setBrush(QBrush(myColor, Qt::SolidPattern));
  const double d = size * 0.5;
  const double e = size * 0.25;
  painter->drawLine(static_cast<int>(x), static_cast<int>(y - e), static_cast<int>(x),
                    static_cast<int>(y + d - e));
  painter->drawLine(static_cast<int>(x - d * 0.5), static_cast<int>(y + d - e),
                    static_cast<int>(x + d * 0.5 + 1), static_cast<int>(y + d - e));
}

// With a null subject, the camera's own is cloned. The copy has no map and starts hidden, so it
// holds no robot yet.
RyQMapCoordItem *RyQMapCamera::clone(RyQCoordDataSubject *subject)
{
  if (subject == nullptr && mySubject != nullptr)
    subject = mySubject->clone();
  RyQCameraData *data = qobject_cast<RyQCameraData *>(subject);
  if (data == nullptr) {
    qDebug("RyQMapCamera::clone() given subject was not camera data");
    return nullptr;
  }
  RyQMapCamera *copy = new RyQMapCamera(data, myUserPrefs, nullptr, myLayer);
  copyStateTo(copy);
  copy->connectSubject();
  return copy;
}
