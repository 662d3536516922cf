#ifndef RYQROBOTCOMMANDS_H
#define RYQROBOTCOMMANDS_H

#include <QString>

/// The command types of the robot commands, shared by the whole program:
/// actions bind to them, preferences keep a setting per type, and key and
/// joystick handlers send them.  The values are stored in preference files
/// and must never change.
class RyQRobotCommands
{
public:
  /// Robot commands proper (0 to 36).
  static constexpr int STOP = 0;
  static constexpr int HOME = 1;
  static constexpr int FOLLOW = 2;
  static constexpr int WANDER = 3;
  static constexpr int TOUR_GOALS = 4;
  static constexpr int DOCK = 5;
  static constexpr int UNDOCK = 6;
  static constexpr int DRIVE = 7;
  static constexpr int RATIO_DRIVE = 8;
  static constexpr int GO_TO_POINT = 9;
  static constexpr int GO_TO_GOAL = 10;
  static constexpr int PATROL_ROUTE = 11;
  static constexpr int PATROL_ROUTE_WITH_COUNT = 12;
  static constexpr int PATROL_ROUTE_FROM_INDEX = 13;
  static constexpr int RESUME_PATROL_ROUTE = 14;
  static constexpr int GO_TO_ROUTE_GOAL = 15;
  static constexpr int GO_TO_INDEXED_ROUTE_GOAL = 16;
  /// The delivery commands, whose replies the robot status producer
  /// receives.
  static constexpr int CALL_TO_DELIVER = 17;
  static constexpr int CHANGE_DELIVERY = 18;
  static constexpr int CANCEL_DELIVERY = 19;
  static constexpr int PAUSE_SCHEDULER = 20;
  static constexpr int RESUME_SCHEDULER = 21;
  static constexpr int SET_SAFE_DRIVE = 22;
  static constexpr int RESET_TO_HOME = 23;
  static constexpr int RELOAD_CONFIG = 24;
  static constexpr int LOCALIZE_TO_POINT = 25;
  static constexpr int CANCEL_WAIT = 26;
  static constexpr int CANCEL_PAUSE = 27;
  static constexpr int ENABLE_MOTORS = 28;
  static constexpr int SET_AUTO_DOCK = 29;
  static constexpr int SHUTDOWN = 30;
  static constexpr int START_MAPPING = 31;
  static constexpr int STOP_MAPPING = 32;
  static constexpr int SET_MOTD = 33;
  static constexpr int SET_SELF_IDENTIFIER = 34;
  static constexpr int SET_HERE_GOAL = 35;
  /// No request of its own on a robot server.
  static constexpr int STOP_ALL_ROBOTS = 36;
  /// Camera commands (37 to 41), each for one named camera.
  static constexpr int RESET_CAMERA = 37;
  static constexpr int DRIVE_CAMERA = 38;
  static constexpr int SET_CAMERA_ABSOLUTE = 39;
  static constexpr int SET_CAMERA_PERCENT = 40;
  static constexpr int SET_CAMERA_MODE = 41;
  /// Audio commands.
  static constexpr int AUDIO_SAY = 42;
  static constexpr int AUDIO_PLAY = 43;
  /// The type reported after a custom command (sent by name) went out;
  /// never sent by number.
  static constexpr int CUSTOM_COMMAND = 100;

  /// The last robot command proper.
  static constexpr int LAST_ROBOT_COMMAND = STOP_ALL_ROBOTS;

  /// The throttle ratio of ratio driving, in percent of the robot's
  /// maximum speed.
  static constexpr int MIN_THROTTLE_RATIO = 0;
  static constexpr int MAX_THROTTLE_RATIO = 100;

  /// The type's name for logs ("GO_TO_GOAL"); "<unknown>" for the types
  /// that have none and for every value outside the table.
  static QString toText(int commandType);
  /// True for the robot commands proper, 0 to 36; false for the camera and
  /// audio commands, custom commands and negative values.
  static bool isRobotCommandType(int commandType)
  {
    return static_cast<unsigned int>(commandType) <=
           static_cast<unsigned int>(LAST_ROBOT_COMMAND);
  }
};

#endif // RYQROBOTCOMMANDS_H
