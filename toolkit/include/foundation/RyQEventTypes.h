#ifndef RYQEVENTTYPES_H
#define RYQEVENTTYPES_H

#include <QEvent>
#include <vector>

/// The one table of the custom event numbers that the program posts.
///
/// The numbers are the program's own names for its custom events; Qt keeps
/// an event type in 16 bits, so most of them cannot be used as a
/// QEvent::Type directly.  Each number is registered once with
/// QEvent::registerEventType, and toType() gives the registered type, so
/// that no two numbers share a type and no number clashes with a type that
/// Qt or a library registered.
///
/// Numbers are unique per receiving class only; two constants may therefore
/// share a number (and so a type), as MAP_UPDATED and MAP_SCAN_REQUEST do.
/// Signal ids carried inside an RyQEmitSignalEvent are payload and do not
/// belong here.
class RyQEventTypes
{
public:
  enum Number
  {
    /// RyQEmitSignalEvent: a signal id and up to two parameters.
    EMIT_SIGNAL = 89234,
    /// RyQPacketEvent: a copy of a network packet and a sub-type.
    PACKET = 81850,
    /// RyQMapPrototypeEvent: a drawing layer announced by a robot server.
    MAP_PROTOTYPE = 88301,
    /// Plain event: a connect thread's attempt has finished.
    CONNECT_RESULT = 89776,
    /// RyQShowMessageEvent and RyQCloseMessageEvent: a server message.
    SHOW_MESSAGE = 81531,
    CLOSE_MESSAGE = 81532,
    /// RyQItemPacketEvent: one packet item of a robot drawing.
    ITEM_PACKET = 81750,
    /// RyQScheduleUpdatedEvent, RyQSchedulePausedEvent.
    SCHEDULE_UPDATED = 81753,
    SCHEDULE_PAUSED = 81754,
    /// KwEEditWindowEvent: an edit window has closed.
    EDIT_WINDOW = 89714,
    /// Plain event of the robot task list producer: a task list arrived.
    TASK_LIST_RECEIVED = 81034,
    /// Plain event of the client map producer: start a map update.
    MAP_UPDATED = 89456,
    /// KwEMapScanRequestEvent: the end of a scan-engine request.
    MAP_SCAN_REQUEST = 89456,
    /// Plain event of the client map producer: a download ended.
    PROCESS_MAP = 89457,
    /// Plain events of the client configuration: the server announced a
    /// configuration change or new defaults.
    CONFIG_UPDATED = 89567,
    CONFIG_DEFAULTS_UPDATED = 89568,
    /// Plain event of the route list producer: the routes changed.
    ROUTES_UPDATED = 89656,
    /// KwEMapScanRedrawEvent: scan records to draw.
    MAP_SCAN_REDRAW = 89345,
    /// Plain event of the map inserter: the inserted map's data is there.
    MAP_INSERT_DATA = 43560,
    /// Plain events of the map scanner: wait cursor on and off.
    WAIT_CURSOR_ON = 45332,
    WAIT_CURSOR_OFF = 45333,
    /// Plain events of the map scan action set.
    SCAN_REGISTRATION_COMPLETE = 45537,
    SCAN_AUTO_SAVE = 45538,
    SCAN_AUTO_CLEAN = 45539
  };

  /// The Qt event type registered for the number.  Every number of the
  /// table is registered on the first call (from any thread); later calls
  /// give the same type.  A number that is not in the table gives
  /// QEvent::None and a warning.
  static QEvent::Type toType(int number);

  /// The number whose registered type this is, or -1.
  static int toNumber(QEvent::Type type);

  /// Every distinct number of the table, in ascending order.
  static std::vector<int> numbers();
};

#endif // RYQEVENTTYPES_H
