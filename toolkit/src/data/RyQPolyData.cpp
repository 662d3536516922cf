#include "RyQPolyData.h"

#include "RyQGlobal.h"

RyQPolyData::RyQPolyData(int robotId, QObject *parent, const char *name,
                         RyQDataProducer *producer, bool pauseProducerWithoutListeners)
  : RyQCoordDataSubject(robotId, false, parent, name, producer, pauseProducerWithoutListeners)
{
}

void RyQPolyData::setPoints(const QPolygon &points)
{
  lock("RyQPolyData::setPoints()");
  RyQ::toPointVector(&myPoints, points);
  unlock("RyQPolyData::setPoints()");
  postDataChanged();
}

void RyQPolyData::setPoints(const std::vector<QPoint> &points)
{
  lock("RyQPolyData::setPoints()");
  myPoints = points;
  unlock("RyQPolyData::setPoints()");
  postDataChanged();
}

RyQCoordDataSubject *RyQPolyData::clone()
{
  RyQPolyData *copy = new RyQPolyData(RyQ::NULL_ROBOT_ID);
  copy->recursiveBlockSignals(true);
  copyDataTo(copy);
  copy->recursiveBlockSignals(false);
  return copy;
}
