#include "RyActionColorFollow.h"

#include <cmath>

#include "RyPanTiltCamera.h"
#include "RyVexoBlob.h"
#include "RyVexo_1_2.h"

namespace
{
// Blobs this small are noise.
const int MIN_AREA = 20;
} // namespace

RyActionColorFollow::RyActionColorFollow(const char *name, RyVexo_1_2 *vexo,
                                         RyPanTiltCamera *camera, double speed, int width,
                                         int height)
  : RyAction(name, "Follows the largest blob of color."), myVexo(vexo), myCamera(camera),
    myBlobSeen(0), myState(STOPPED), myLastDirection(CENTER), myAcquire(true),
    myMovementOff(true), myChannel(1), myLostTime(2000), myHeight(height), myWidth(width),
    mySpeed(speed)
{
}

RyActionColorFollow::~RyActionColorFollow() = default;

bool RyActionColorFollow::setChannel(int channel)
{
  if (channel < 1 || channel > RyVexo_1_2::NUM_CHANNELS)
    return false;
  myChannel = channel;
  return true;
}

RyActionDesired *RyActionColorFollow::fire(RyActionDesired)
{
  myDesired.reset();
  RyVexoBlob largest;
  bool haveBlob = false;
  if (myVexo != nullptr)
  {
    const int count = myVexo->getBlobCount(myChannel);
    RyVexoBlob blob;
    for (int i = 1; i <= count; ++i)
      if (myVexo->getBlob(myChannel, i, &blob) && blob.getArea() > MIN_AREA &&
          (!haveBlob || blob.getArea() > largest.getArea()))
      {
        largest = blob;
        haveBlob = true;
      }
    if (count != 0)
      myLastSeen.setToNow();
  }

  if (myVexo == nullptr)
  {
    myBlobSeen = 0;
    myState = STOPPED;
  }
  else
  {
    myBlobSeen = myLastSeen.msecSince() <= myLostTime ? 1 : 0;
    myState = myBlobSeen ? FOLLOWING : (myAcquire ? SEARCHING : STOPPED);
  }

  double vel = 0;
  double deltaHeading = 0;
  if (myState == FOLLOWING)
  {
    if (haveBlob)
    {
      const double x = (largest.getXCentre() - myWidth / 2.0) / myWidth;
      const double y = (largest.getYCentre() - myHeight / 2.0) / myHeight;
      if (std::fabs(y) >= 0.2 && myCamera != nullptr)
        myCamera->tiltBy(y < 0 ? 1 : -1);
      if (!myMovementOff)
      {
        if (std::fabs(x) < 0.1)
        {
          myLastDirection = CENTER;
          deltaHeading = 0;
        }
        else if (std::fabs(10 * x) <= 10)
        {
          myLastDirection = x < 0 ? LEFT : RIGHT;
          deltaHeading = -10 * x;
        }
        else if (x < 0)
        {
          myLastDirection = LEFT;
          deltaHeading = 10;
        }
        else
        {
          myLastDirection = RIGHT;
          deltaHeading = -10;
        }
        vel = mySpeed;
      }
    }
    else if (!myMovementOff)
    {
      // Lost this cycle: turn the way it went.
      if (myLastDirection == RIGHT)
        deltaHeading = -10;
      else if (myLastDirection == LEFT)
        deltaHeading = 10;
      else
        vel = mySpeed;
    }
  }
  else if (myState == SEARCHING)
  {
    if (myCamera != nullptr)
      myCamera->tiltTo(0);
    if (!myMovementOff)
      deltaHeading = 8;
  }
  myDesired.setVel(vel, RyActionDesired::MAX_STRENGTH);
  myDesired.setDeltaHeading(deltaHeading, RyActionDesired::MAX_STRENGTH);
  return &myDesired;
}
