#ifndef RYQMAPINFOGOAL_H
#define RYQMAPINFOGOAL_H

#include "RyQMapInfoPose.h"

/// The "GoalType" descriptor: goal types, whose subjects are goals with
/// their own task lists (only "TaskClasses" is taken from the line).  For
/// the plain shape the third colour follows the first unless given.
class RyQMapInfoGoal : public RyQMapInfoPose
{
public:
  RyQMapInfoGoal(RyQMapData *mapData, const char *keyword, const char *infoName);
  ~RyQMapInfoGoal() override;

  bool processParams() override;
  /// Goals keep their own task lists: nothing is written.
  void addTaskListArgs(RyArgumentBuilder *builder, const QString &type,
                       RyQMapPrototypeMgr *prototypeMgr, RyQMapCoordItem *item,
                       RyQCoordDataSubject *subject) override;
  void addShapeArgs(RyArgumentBuilder *builder, const QString &type,
                    RyQMapPrototypeMgr *prototypeMgr, RyQMapCoordItem *item,
                    RyQCoordDataSubject *subject) override;
  RyQPoseData *createSubject() override;
};

#endif // RYQMAPINFOGOAL_H
