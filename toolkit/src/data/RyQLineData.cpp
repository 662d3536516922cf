/*
 * Represents a line as the first two entries of the inherited point list, start at 0 and end at 1.
 * The public setters make sure both entries exist, write under the lock and post the change after
 * releasing it. Clipping changes a line in place and posts nothing.
 */
#include "RyQLineData.h"

#include "RyQGeometry.h"
#include "RyQGlobal.h"

RyQLineData::RyQLineData(int robotId, bool nameRequired)
  : RyQCoordDataSubject(2, robotId, nameRequired, nullptr)
{
}

RyQLineData::RyQLineData(const QPoint &start, const QPoint &end, int robotId, bool nameRequired)
  : RyQCoordDataSubject(2, robotId, nameRequired, nullptr)
{
  myPoints[0] = start;
  myPoints[1] = end;
  setInitialized(true);
}

QPoint RyQLineData::getStartPoint()
{
  lock("RyQLineData::getStartPoint()");
  // A list that is too short reads as (0, 0) instead of being indexed out of range.
  const QPoint result = myPoints.size() > 0 ? myPoints[0] : QPoint(0, 0);
  unlock("RyQLineData::getStartPoint()");
  return result;
}

QPoint RyQLineData::getEndPoint()
{
  lock("RyQLineData::getEndPoint()");
  const QPoint result = myPoints.size() > 1 ? myPoints[1] : QPoint(0, 0);
  unlock("RyQLineData::getEndPoint()");
  return result;
}

void RyQLineData::setStartPoint(const QPoint &point)
{
  lock("RyQLineData::setStartPoint()");
  ensureTwoPoints();
  myPoints[0] = point;
  unlock("RyQLineData::setStartPoint()");
  postDataChanged();
}

void RyQLineData::setEndPoint(const QPoint &point)
{
  lock("RyQLineData::setEndPoint()");
  ensureTwoPoints();
  myPoints[1] = point;
  unlock("RyQLineData::setEndPoint()");
  postDataChanged();
}

// Moves both ends under one lock and posts one change, where two separate setter calls would post
// twice.
void RyQLineData::setPoints(const QPoint &start, const QPoint &end)
{
  lock("RyQLineData::setPoints()");
  ensureTwoPoints();
  myPoints[0] = start;
  myPoints[1] = end;
  unlock("RyQLineData::setPoints()");
  postDataChanged();
}

// Neither locks nor posts, so the caller has to see to both if others use the line.
void RyQLineData::setPointsNoNotify(const QPoint &start, const QPoint &end)
{
  ensureTwoPoints();
  myPoints[0] = start;
  myPoints[1] = end;
}

RyQCoordDataSubject *RyQLineData::clone()
{
  RyQLineData *copy = new RyQLineData(RyQ::NULL_ROBOT_ID, false);
  copy->recursiveBlockSignals(true);
  // Copies with signals blocked into a line that starts without a robot id or a required name.
  copyDataTo(copy);
  copy->recursiveBlockSignals(false);
  return copy;
}

int RyQLineData::clipToRect(RyQLineData *lineData, const RyQRect &rect)
{
  if (!RYQ_ASSERT(lineData != NULL))
    return 0;
  lineData->ensureTwoPoints();
  const QPoint start = lineData->myPoints[0];
  const QPoint end = lineData->myPoints[1];
  double p0[2] = {static_cast<double>(start.x()), static_cast<double>(start.y())};
  double p1[2] = {static_cast<double>(end.x()), static_cast<double>(end.y())};
  const int result = RyQ::clipLine(p0, p1, rect);
  // clipLine works on the arrays in place. The line takes over the clipped ends for result 1
  // alone; for other results it keeps its points.
  if (result == 1)
    lineData->setPointsNoNotify(truncatePoint(QPointF(p0[0], p0[1])),
                                truncatePoint(QPointF(p1[0], p1[1])));
  return result;
}

void RyQLineData::ensureTwoPoints()
{
  // A copy from a subject of another kind may have left other counts.
  if (myPoints.size() < 2)
    myPoints.resize(2, QPoint(0, 0));
}
