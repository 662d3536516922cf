#ifndef RYQROBOTCOMMANDS_H
#define RYQROBOTCOMMANDS_H

/// Limits shared by the robot commands and the preferences that feed them.
class RyQRobotCommands
{
public:
  /// The throttle ratio of ratio driving, in percent of the robot's
  /// maximum speed.
  static constexpr int MIN_THROTTLE_RATIO = 0;
  static constexpr int MAX_THROTTLE_RATIO = 100;
};

#endif // RYQROBOTCOMMANDS_H
