#ifndef RYQMODALJOYSTICK_H
#define RYQMODALJOYSTICK_H

class RyJoyHandler;
class RyQRobotCommander;

/// One thing the joystick can drive: the robot, by velocities or ratios,
/// or one camera.  RyQJoystick keeps the modes in a list, hands every
/// reading to the current one while a button is held, and tells it once
/// when all buttons are let go.  The reader and the commander given to
/// each operation may be null.
class RyQModalJoystick
{
public:
  /// "No mode".
  static constexpr int NULL_MODE_ID = 0;

  virtual ~RyQModalJoystick() = default;

  /// Whether the mode-change buttons may leave this mode (towards the
  /// previous mode when isPrevious).
  virtual bool canChangeMode(bool isPrevious) = 0;
  /// Whether the mode can work for the robot now.
  virtual bool isActive(int robotId) = 0;
  virtual int modeId() = 0;
  /// One reading while a button is held.
  virtual void handleJoystick(RyJoyHandler *joyHandler, RyQRobotCommander *commander) = 0;
  /// The mode became current after another one.
  virtual void activate(RyJoyHandler *joyHandler, RyQRobotCommander *commander);
  /// The mode stops being current.
  virtual void deactivate(RyJoyHandler *joyHandler, RyQRobotCommander *commander);
  /// All buttons were let go.
  virtual void handleRelease(RyJoyHandler *joyHandler, RyQRobotCommander *commander);
  /// The first reading after a release follows.
  virtual void handlePress(RyJoyHandler *joyHandler, RyQRobotCommander *commander);
  virtual bool isReleased() const { return myIsReleased; }

protected:
  /// Sends RESET_CAMERA for every camera of the commander's robot that has
  /// a reset (joystick button 4 in the robot modes).
  static void resetAllCameras(RyQRobotCommander *commander);
  /// What the robot modes do first with a reading: button 4 resets every
  /// camera; then, only while the trigger is held, true with the stick's
  /// x, y and throttle.  False without a reader or a commander.
  static bool readDriveStick(RyJoyHandler *joyHandler, RyQRobotCommander *commander, double *x,
                             double *y, double *throttle);

  bool myIsReleased = false;
};

#endif // RYQMODALJOYSTICK_H
