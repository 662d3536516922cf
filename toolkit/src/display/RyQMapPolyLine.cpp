/*
 * Draws a point list as one connected line, optionally led by a segment from the robot to the
 * first point. That option decides whether draw() looks up the robot, and the robot found there
 * then also counts in the bounding box. Pen width comes from the preferences.
 */
#include "RyQMapPolyLine.h"

#include <QPainter>
#include <cmath>
#include <utility>

#include "RyQMapItemUserPrefs.h"
#include "RyQMapPose.h"

RyQMapPolyLine::RyQMapPolyLine(RyQCoordDataSubject *subject, RyQMapItemUserPrefs *prefs, RyQMap *map,
                               int layer)
  : RyQMapPolyItem(subject, prefs, map, layer, true),
    myIsStartingAtRobot(false), myPenWidth(2)
{
  connectSubject();
  RyQMapPolyLine::handlePrefsChanged();
}

RyQMapPolyLine::~RyQMapPolyLine() = default;

void RyQMapPolyLine::handlePrefsChanged()
{
  RyQMapCoordItem::handlePrefsChanged();
  if (myUserPrefs != nullptr)
    myPenWidth = myUserPrefs->getDimension();
}

double RyQMapPolyLine::boundsMargin()
{
  return myPenWidth + 50;
}

bool RyQMapPolyLine::startsAtRobot()
{
  return myIsStartingAtRobot;
}

void RyQMapPolyLine::setStartsAtRobot(bool isStarting)
{
  myIsStartingAtRobot = isStarting;
}

const RyQRect &RyQMapPolyLine::computeBoundingRect()
{
  RyQMapPolyItem::computeBoundingRect();
  // The leading segment ends at the robot, so the box must cover it as well. Until robotItem() has
  // found the robot, the box holds the points alone.
  if (myIsStartingAtRobot && myRobotItem != nullptr)
    myBoundingRect = myBoundingRect.unite(myRobotItem->boundingRect());
  return myBoundingRect;
}

RyQMapCoordItem *RyQMapPolyLine::clone(RyQCoordDataSubject *subject)
{
  RyQCoordDataSubject *copySubject = cloneSubject(subject);
  if (copySubject == nullptr)
    return nullptr;
  RyQMapPolyLine *copy = new RyQMapPolyLine(copySubject, myUserPrefs, nullptr, myLayer);
  copyStateTo(copy);
  // The constructor starts with this option off, so it is handed over explicitly.
  copy->setStartsAtRobot(myIsStartingAtRobot);
  copy->connectSubject();
  return copy;
}

void RyQMapPolyLine::draw(RyQMapView *view, const RyQRect &, QPainter *painter, int)
{
  if (mySubject == nullptr || isInactive())
    return;
  // The search for the robot is skipped when the option is off, and a robot that is not found just
  // leaves out the leading segment.
  RyQMapPose *robot = myIsStartingAtRobot ? robotItem(view) : nullptr;
  QPen pen(myColor, myPenWidth, Qt::SolidLine);
  // The width stays the same in pixels at each zoom.
  pen.setCosmetic(true);
  painter->setPen(pen);
  if (robot != nullptr && !myPoints.isEmpty())
    painter->drawLine(static_cast<int>(robot->x()), static_cast<int>(robot->y()),
                      myPoints.at(0).x(), myPoints.at(0).y());
  if (!myPoints.isEmpty())
    painter->drawPolyline(myPoints);
}

void RyQMapPolyLine::drawSymbol(double x, double y, double size, int, QPainter *painter, int)
{
  QPen pen(myColor, myPenWidth, Qt::SolidLine);
  pen.setCosmetic(true);
  painter->setPen(pen);
  const int c = static_cast<int>(size * 0.5);
  painter->drawLine(static_cast<int>(x - c), static_cast<int>(y), static_cast<int>(x + c),
                    static_cast<int>(y));
}
