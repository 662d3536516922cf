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
  const QPoint result = myPoints[0];
  unlock("RyQLineData::getStartPoint()");
  return result;
}

QPoint RyQLineData::getEndPoint()
{
  lock("RyQLineData::getEndPoint()");
  const QPoint result = myPoints[1];
  unlock("RyQLineData::getEndPoint()");
  return result;
}

void RyQLineData::setStartPoint(const QPoint &point)
{
  lock("RyQLineData::setStartPoint()");
  myPoints[0] = point;
  unlock("RyQLineData::setStartPoint()");
  postDataChanged();
}

void RyQLineData::setEndPoint(const QPoint &point)
{
  lock("RyQLineData::setEndPoint()");
  myPoints[1] = point;
  unlock("RyQLineData::setEndPoint()");
  postDataChanged();
}

void RyQLineData::setPoints(const QPoint &start, const QPoint &end)
{
  lock("RyQLineData::setPoints()");
  myPoints[0] = start;
  myPoints[1] = end;
  unlock("RyQLineData::setPoints()");
  postDataChanged();
}

void RyQLineData::setPointsNoNotify(const QPoint &start, const QPoint &end)
{
  myPoints[0] = start;
  myPoints[1] = end;
}

RyQCoordDataSubject *RyQLineData::clone()
{
  RyQLineData *copy = new RyQLineData(RyQ::NULL_ROBOT_ID, false);
  copy->recursiveBlockSignals(true);
  copyDataTo(copy);
  copy->recursiveBlockSignals(false);
  return copy;
}

int RyQLineData::clipToRect(RyQLineData *lineData, const RyQRect &rect)
{
  if (!RYQ_ASSERT(lineData != NULL))
    return 0;
  const QPoint start = lineData->myPoints[0];
  const QPoint end = lineData->myPoints[1];
  double p0[2] = {static_cast<double>(start.x()), static_cast<double>(start.y())};
  double p1[2] = {static_cast<double>(end.x()), static_cast<double>(end.y())};
  const int result = RyQ::clipLine(p0, p1, rect);
  if (result == 1)
    lineData->setPointsNoNotify(truncatePoint(QPointF(p0[0], p0[1])),
                                truncatePoint(QPointF(p1[0], p1[1])));
  return result;
}
