/*
 * Turns a command type number into the name written to the logs, by using the number as an index
 * into a fixed table. The row's position is the type, so a new type needs its row at exactly that
 * place, and a nameless one needs a null to keep the later rows from shifting.
 */
#include "RyQRobotCommands.h"

QString RyQRobotCommands::toText(int commandType)
{
  // Types without a name of their own (2, 14, 20, 21, 33, 34, 35, 41, and
  // custom commands) read as unknown in the logs, as they always have.
  static const char *const NAMES[] = {
      "STOP",                     // 0
      "HOME",                     // 1
      nullptr,                    // 2 FOLLOW
      "WANDER",                   // 3
      "TOUR_GOALS",               // 4
      "DOCK",                     // 5
      "UNDOCK",                   // 6
      "DRIVE",                    // 7
      "RATIO_DRIVE",              // 8
      "GO_TO_POINT",              // 9
      "GO_TO_GOAL",               // 10
      "PATROL_ROUTE",             // 11
      "PATROL_ROUTE_WITH_COUNT",  // 12
      "PATROL_ROUTE_FROM_INDEX",  // 13
      nullptr,                    // 14 RESUME_PATROL_ROUTE
      "GO_TO_ROUTE_GOAL",         // 15
      "GO_TO_INDEXED_ROUTE_GOAL", // 16
      "CALL_TO_DELIVER",          // 17
      "CHANGE_DELIVERY",          // 18
      "CANCEL_DELIVERY",          // 19
      nullptr,                    // 20 PAUSE_SCHEDULER
      nullptr,                    // 21 RESUME_SCHEDULER
      "SET_SAFE_DRIVE",           // 22
      "RESET_TO_HOME",            // 23
      "RELOAD_CONFIG",            // 24
      "LOCALIZE_TO_POINT",        // 25
      "CANCEL_WAIT",              // 26
      "CANCEL_PAUSE",             // 27
      "ENABLE_MOTORS",            // 28
      "SET_AUTO_DOCK",            // 29
      "SHUTDOWN",                 // 30
      "START_MAPPING",            // 31
      "STOP_MAPPING",             // 32
      nullptr,                    // 33 SET_MOTD
      nullptr,                    // 34 SET_SELF_IDENTIFIER
      nullptr,                    // 35 SET_HERE_GOAL
      "STOP_ALL_ROBOTS",          // 36
      "RESET_CAMERA",             // 37
      "DRIVE_CAMERA",             // 38
      "SET_CAMERA_ABSOLUTE",      // 39
      "SET_CAMERA_PERCENT",       // 40
      nullptr,                    // 41 SET_CAMERA_MODE
      "AUDIO_SAY",                // 42
      "AUDIO_PLAY",               // 43
  };
  // Counted from the table itself, so the range check below follows when a row is added at the
  // end.
  constexpr int COUNT = static_cast<int>(sizeof(NAMES) / sizeof(NAMES[0]));
  // The range is tested before the table is read. Type 5 gives "DOCK"; type 14 is in range but
  // null, and 44 is past the last row 43, so both read as unknown, as does a negative type such as
  // -1.
  if (commandType < 0 || commandType >= COUNT || NAMES[commandType] == nullptr)
    return QStringLiteral("<unknown>");
  return QString::fromLatin1(NAMES[commandType]);
}
