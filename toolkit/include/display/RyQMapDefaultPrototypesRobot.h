#ifndef RYQMAPDEFAULTPROTOTYPESROBOT_H
#define RYQMAPDEFAULTPROTOTYPESROBOT_H

#include "RyQMapDefaultPrototypes.h"

/// The item types every robot has: the robot itself, its camera, its path
/// and its localization points.  A robot toolkit registers them into its
/// registry when the registry is first asked for.
class RyQMapDefaultPrototypesRobot : public RyQMapDefaultPrototypes
{
  Q_OBJECT

public:
  RyQMapDefaultPrototypesRobot();
  ~RyQMapDefaultPrototypesRobot() override;

  void registerDefaults(RyQMapPrototypeMgr *prototypeMgr) override;
};

#endif // RYQMAPDEFAULTPROTOTYPESROBOT_H
