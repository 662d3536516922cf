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

  /// The delivery commands, whose replies the robot status producer
  /// receives (numbers of the shared command table).
  static constexpr int CALL_TO_DELIVER = 17;
  static constexpr int CHANGE_DELIVERY = 18;
  static constexpr int CANCEL_DELIVERY = 19;
};

#endif // RYQROBOTCOMMANDS_H
