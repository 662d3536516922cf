#ifndef KWECMDMAPPOSE_H
#define KWECMDMAPPOSE_H

#include <QPointer>

#include "KwECommand.h"

class RyQMap;
class RyQPoseData;

/// Base of the commands that change one map object placed as a pose.
/// Undo puts back the values read when the command was made; consecutive
/// commands of the same class on the same pose merge into one step, so a
/// whole heading drag undoes at once.
class KwECmdMapPose : public KwECommand
{
  Q_OBJECT
public:
  ~KwECmdMapPose() override;

  bool mergeFollowing(QtCommand *following) override;
  /// Takes the values the other command sets; false here.
  virtual bool takeNewValues(KwECmdMapPose *other);

protected:
  KwECmdMapPose(RyQMap *map, RyQPoseData *pose);
  /// Whether the pose, the map and its data still exist (reported when
  /// not).
  bool canChange();
  void markEdited();

  QPointer<RyQMap> myMap;
  QPointer<RyQPoseData> myPoseDataPtr;
};

#endif
