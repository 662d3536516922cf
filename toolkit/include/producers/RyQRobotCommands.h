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
  /// Everyday commands without arguments: stop, home, follow someone,
  /// wander, tour the goals, go to the dock, leave it.
  static constexpr int STOP = 0;
  static constexpr int HOME = 1;
  static constexpr int FOLLOW = 2;
  static constexpr int WANDER = 3;
  static constexpr int TOUR_GOALS = 4;
  static constexpr int DOCK = 5;
  static constexpr int UNDOCK = 6;
  /// Drive by two integers: rotational, then translational ("driveJoystick").
  static constexpr int DRIVE = 7;
  /// Drive by four ratios ("ratioDrive").
  static constexpr int RATIO_DRIVE = 8;
  /// Send the robot to a point: x, y[, heading] ("gotoPose").
  static constexpr int GO_TO_POINT = 9;
  /// Send the robot to a named goal ("gotoGoal").
  static constexpr int GO_TO_GOAL = 10;
  /// Routes: patrol a route (its name), a number of times (name, count),
  /// from one of its goals on (route, goal, index, count), resume the
  /// patrol of a route, go to a goal of a route (route, goal), to an
  /// indexed goal of a route (route, goal, index).
  static constexpr int PATROL_ROUTE = 11;
  static constexpr int PATROL_ROUTE_WITH_COUNT = 12;
  static constexpr int PATROL_ROUTE_FROM_INDEX = 13;
  static constexpr int RESUME_PATROL_ROUTE = 14;
  static constexpr int GO_TO_ROUTE_GOAL = 15;
  static constexpr int GO_TO_INDEXED_ROUTE_GOAL = 16;
  /// Deliveries (from, to): call the robot, change the destination, cancel.
  static constexpr int CALL_TO_DELIVER = 17;
  static constexpr int CHANGE_DELIVERY = 18;
  static constexpr int CANCEL_DELIVERY = 19;
  /// The robot's scheduler: pause; resume (a flag).
  static constexpr int PAUSE_SCHEDULER = 20;
  static constexpr int RESUME_SCHEDULER = 21;
  /// Maintenance: safe driving on or off (a flag), reset to the home
  /// position, reload the configuration file.
  static constexpr int SET_SAFE_DRIVE = 22;
  static constexpr int RESET_TO_HOME = 23;
  static constexpr int RELOAD_CONFIG = 24;
  /// Tell the robot where it is: x, y, heading ("localizeToPose").
  static constexpr int LOCALIZE_TO_POINT = 25;
  /// Go on after a wait or a pause; automatic docking on or off (a flag);
  /// shut the robot down.
  static constexpr int CANCEL_WAIT = 26;
  static constexpr int CANCEL_PAUSE = 27;
  /// Switch the motors on again.
  static constexpr int ENABLE_MOTORS = 28;
  static constexpr int SET_AUTO_DOCK = 29;
  static constexpr int SHUTDOWN = 30;
  /// Start making a map of the given name ("mappingStart").
  static constexpr int START_MAPPING = 31;
  /// End making the map ("mappingEnd").
  static constexpr int STOP_MAPPING = 32;
  /// Set the message of the day ("setMOTD").
  static constexpr int SET_MOTD = 33;
  /// The name this computer's user goes by ("identSetSelfIdentifier").
  static constexpr int SET_SELF_IDENTIFIER = 34;
  /// The goal nearest to this computer's user ("identSetHereGoal").
  static constexpr int SET_HERE_GOAL = 35;
  /// Stop every robot; no request of its own on a robot server.
  static constexpr int STOP_ALL_ROBOTS = 36;
  /// Camera commands, each for one named camera: back to pan, tilt and
  /// zoom 0; move by a relative pan, tilt and zoom (0 leaves an axis);
  /// move to an absolute pan, tilt and zoom; point at a spot of the picture
  /// given in signed percent of half its width and height from the centre;
  /// switch the camera's mode (a text).
  static constexpr int RESET_CAMERA = 37;
  static constexpr int DRIVE_CAMERA = 38;
  static constexpr int SET_CAMERA_ABSOLUTE = 39;
  static constexpr int SET_CAMERA_PERCENT = 40;
  static constexpr int SET_CAMERA_MODE = 41;
  /// Have the robot say a text ("netSay"); play a sound (no request).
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
