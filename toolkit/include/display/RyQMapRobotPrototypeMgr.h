#ifndef RYQMAPROBOTPROTOTYPEMGR_H
#define RYQMAPROBOTPROTOTYPEMGR_H

#include <QString>

#include "RyQHasRobotId.h"
#include "RyQMapPrototypeMgr.h"

/// The registry of the map item types of one robot: the robot itself, its
/// path, its localization points, its cameras and the drawings its server
/// announces.  A robot toolkit makes one on first request and keeps it for
/// its lifetime.
///
/// A drawing named "...Current" (the robot's current sensor readings) has a
/// companion "...Cumulative" that follows its visibility.
class RyQMapRobotPrototypeMgr : public RyQMapPrototypeMgr, public RyQHasRobotId
{
  Q_OBJECT

public:
  explicit RyQMapRobotPrototypeMgr(int robotId);
  ~RyQMapRobotPrototypeMgr() override;

  int robotId() override;
  /// Whether the type name ends with "Current" (case-sensitive).
  virtual bool isCurrentType(const QString &type);
  /// The "...Cumulative" type of a "...Current" type; empty for any other.
  virtual QString cumulativeType(const QString &type);

private:
  int myRobotId;
};

#endif // RYQMAPROBOTPROTOTYPEMGR_H
