#ifndef RYTRANSFORM_H
#define RYTRANSFORM_H

#include "RyPose.h"
#include "RyPoseWithTime.h"

#include <list>

/// The rigid transform between two coordinate frames: a rotation in degrees
/// followed by a translation.
class RyTransform
{
public:
  /// The identity.
  RyTransform() = default;
  /// The transform that carries pose1 onto pose2.
  RyTransform(const RyPose &pose1, const RyPose &pose2) { setTransform(pose1, pose2); }
  virtual ~RyTransform() = default;

  /// Turns coordinates given in the pose's own frame into the frame the pose
  /// is given in.
  void setTransform(const RyPose &pose);
  /// The transform that carries pose1 onto pose2.
  void setTransform(const RyPose &pose1, const RyPose &pose2);

  RyPose apply(const RyPose &pose) const;
  RyPoseWithTime apply(const RyPoseWithTime &pose) const;
  RyPose applyInverse(const RyPose &pose) const;
  /// Transforms every pose of the list in place (time stamps kept).
  void apply(std::list<RyPose> &poses) const;
  void apply(std::list<RyPoseWithTime> &poses) const;

  double getTh() const { return myTh; }

protected:
  void setRotation(double th);

  double myX = 0;
  double myY = 0;
  double myTh = 0;
  /// Cosine and sine of -myTh.
  double myCos = 1;
  double mySin = 0;
};

#endif
