#ifndef RYQROBOTCOMMANDBINDABLE_H
#define RYQROBOTCOMMANDBINDABLE_H

/// Something that can be bound to one command of one robot and follows
/// that command's enabled state: the toolkit's actions, push buttons and
/// tool buttons.  Implementers declare both operations as Qt slots.
class RyQRobotCommandBindable
{
public:
  virtual ~RyQRobotCommandBindable();

  /// Binds to the command type of the robot; a new binding replaces the
  /// old one.
  virtual void bindRobotCommand(int robotId, int commandType) = 0;
  /// A robot's commander reports one of its commands enabled or disabled;
  /// only the bound robot and command count.
  virtual void handleCommandEnabledChanged(int robotId, int commandType,
                                           bool isEnabled) = 0;
};

#endif // RYQROBOTCOMMANDBINDABLE_H
