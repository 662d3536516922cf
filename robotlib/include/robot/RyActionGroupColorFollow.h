#ifndef RYACTIONGROUPCOLORFOLLOW_H
#define RYACTIONGROUPCOLORFOLLOW_H

#include "RyActionGroup.h"

class RyActionColorFollow;
class RyPanTiltCamera;
class RyVexo_1_2;

/// Follows a colour blob seen by the colour-blob tracking client, guarded
/// by the table sensor and by limiters in front and behind.
class RyActionGroupColorFollow : public RyActionGroup
{
public:
  RyActionGroupColorFollow(RyRobot *robot, RyVexo_1_2 *vexo, RyPanTiltCamera *camera);
  ~RyActionGroupColorFollow() override;

  bool setChannel(int channel);
  void setCamera(RyPanTiltCamera *camera);
  void startMovement();
  void stopMovement();
  void setAcquire(bool acquire);
  int getChannel() const;
  bool getAcquire() const;
  bool isMovementAllowed() const;
  bool hasTarget() const;

protected:
  RyActionColorFollow *myColorFollow;
};

#endif
