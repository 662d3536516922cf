#ifndef RYPANTILTCAMERA_H
#define RYPANTILTCAMERA_H

/// What the colour follower needs of a pan-tilt camera on the robot. The
/// camera itself (and how it reaches the hardware) is the owner's.
class RyPanTiltCamera
{
public:
  virtual ~RyPanTiltCamera() = default;

  /// Sets the vertical aim.
  virtual bool tiltTo(double degrees) = 0;
  /// Moves the vertical aim by a relative amount.
  virtual bool tiltBy(double degrees) = 0;
};

#endif
