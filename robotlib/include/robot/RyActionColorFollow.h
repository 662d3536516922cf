#ifndef RYACTIONCOLORFOLLOW_H
#define RYACTIONCOLORFOLLOW_H

#include "RyAction.h"
#include "RyTime.h"

class RyPanTiltCamera;
class RyVexo_1_2;

/// Follows the largest blob of one colour channel of the colour-blob
/// tracking client: turns toward it and drives at it, searches by turning
/// when it has been lost for a while, and keeps an optional camera's
/// vertical aim on it. It moves the robot only after startMovement.
class RyActionColorFollow : public RyAction
{
public:
  RyActionColorFollow(const char *name, RyVexo_1_2 *vexo, RyPanTiltCamera *camera = nullptr,
                      double speed = 200, int width = 160, int height = 120);
  ~RyActionColorFollow() override;

  RyActionDesired *fire(RyActionDesired currentDesired) override;
  RyActionDesired *getDesired() override { return &myDesired; }
  const RyActionDesired *getDesired() const override { return &myDesired; }

  /// Channels 1 to 32; false (and the channel kept) for any other.
  bool setChannel(int channel);
  int getChannel() const { return myChannel; }
  void setCamera(RyPanTiltCamera *camera) { myCamera = camera; }
  void setAcquire(bool acquire) { myAcquire = acquire; }
  bool getAcquire() const { return myAcquire; }
  void stopMovement() { myMovementOff = true; }
  void startMovement() { myMovementOff = false; }
  bool isMovementAllowed() const { return !myMovementOff; }
  /// A blob was seen within the lost time.
  bool hasTarget() const { return myBlobSeen == 1; }

  enum State
  {
    FOLLOWING = 0,
    SEARCHING = 1,
    STOPPED = 2
  };
  int getState() const { return myState; }

protected:
  enum Direction
  {
    RIGHT = 0,
    LEFT = 1,
    CENTER = 2
  };

  RyActionDesired myDesired;
  RyVexo_1_2 *myVexo;
  RyPanTiltCamera *myCamera;
  RyTime myLastSeen;
  int myBlobSeen;
  int myState;
  int myLastDirection;
  bool myAcquire;
  bool myMovementOff;
  int myChannel;
  int myLostTime;
  int myHeight;
  int myWidth;
  double mySpeed;
};

#endif
