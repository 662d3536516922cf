#ifndef RYQROBOTAUXPOLYDATA_H
#define RYQROBOTAUXPOLYDATA_H

#include <QMutex>

#include "RyQPolyData.h"

/// One drawing that a robot server publishes (the robot's localization
/// samples, its planned path or a named drawing of its own) as a point
/// list.  Its producer is paused while nobody listens; the points are
/// guarded by the subject's own recursive mutex.
class RyQRobotAuxPolyData : public RyQPolyData
{
  Q_OBJECT

public:
  RyQRobotAuxPolyData(int robotId, RyQDataProducer *producer);
  ~RyQRobotAuxPolyData() override;

  QRecursiveMutex *getMutex() override;
  /// The same robot and points, without producer; made quietly.
  RyQCoordDataSubject *clone() override;

  RyQDataProducer *getAuxPolyProducer() const { return myAuxPolyProducer; }

protected:
  RyQDataProducer *myAuxPolyProducer;
  QRecursiveMutex myMutex;
};

#endif // RYQROBOTAUXPOLYDATA_H
