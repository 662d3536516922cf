/*
 * Polygon data for one robot, fed by a producer that goes to the base class and is also kept here.
 */
#include "RyQRobotAuxPolyData.h"

#include "RyQGlobal.h"

RyQRobotAuxPolyData::RyQRobotAuxPolyData(int robotId, RyQDataProducer *producer)
  : RyQPolyData(robotId, nullptr, nullptr, producer, true), myAuxPolyProducer(producer)
{
  setObjectName("Robot Poly Data");
}

RyQRobotAuxPolyData::~RyQRobotAuxPolyData() = default;

QRecursiveMutex *RyQRobotAuxPolyData::getMutex() { return &myMutex; }

RyQCoordDataSubject *RyQRobotAuxPolyData::clone()
{
  // The copy gets no producer; its content comes from copyDataTo() while its signals are blocked.
  RyQRobotAuxPolyData *copy = new RyQRobotAuxPolyData(robotId(), nullptr);
  if (!RYQ_ASSERT(copy != NULL))
    return nullptr;
  copy->recursiveBlockSignals(true);
  copyDataTo(copy);
  copy->recursiveBlockSignals(false);
  return copy;
}
