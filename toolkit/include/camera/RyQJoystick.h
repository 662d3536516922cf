#ifndef RYQJOYSTICK_H
#define RYQJOYSTICK_H

#include <QObject>

class RyQJoystickUserPrefs;

/// The process-wide joystick attached to this computer.  So far it holds
/// the joystick preferences that it owns; the device handling comes with
/// the driving controls.
class RyQJoystick : public QObject
{
  Q_OBJECT

public:
  /// The singleton, made on first use on the GUI thread.
  static RyQJoystick *getIt();

  /// The joystick's preference group ("/JoystickPrefs"); the first call
  /// makes it, persistent as the argument says, with the joystick as its
  /// Qt parent.  Never null.
  virtual RyQJoystickUserPrefs *getUserPrefs(bool isPersistent);

protected:
  RyQJoystick();
  ~RyQJoystick() override;

  RyQJoystickUserPrefs *myUserPrefs;
};

#endif // RYQJOYSTICK_H
