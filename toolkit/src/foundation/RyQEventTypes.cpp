/*
 * Maps the program's own event numbers to Qt event types and back. The first call to any of the
 * three functions builds one shared table, in which Qt assigns a free type to each listed number.
 * The types therefore depend on what else has registered in this process and should not be stored
 * or sent elsewhere; the numbers are the stable side.
 */
#include "RyQEventTypes.h"

#include <QtGlobal>
#include <map>

namespace {

// The table, filled once.  A function-local static is initialised under the
// compiler's guard, so the first calls from several threads are safe, and
// it is never changed afterwards, so reading it needs no lock.
struct Table
{
  std::map<int, QEvent::Type> byNumber;
  std::map<int, int> byType;

  Table()
  {
    // A number missing from this list gets no type and toType() rejects it, so a new event
    // constant has to be added here too.
    static const int all[] = {
      RyQEventTypes::EMIT_SIGNAL,      RyQEventTypes::PACKET,
      RyQEventTypes::MAP_PROTOTYPE,    RyQEventTypes::CONNECT_RESULT,
      RyQEventTypes::SHOW_MESSAGE,     RyQEventTypes::CLOSE_MESSAGE,
      RyQEventTypes::ITEM_PACKET,      RyQEventTypes::SCHEDULE_UPDATED,
      RyQEventTypes::SCHEDULE_PAUSED,  RyQEventTypes::EDIT_WINDOW,
      RyQEventTypes::TASK_LIST_RECEIVED, RyQEventTypes::MAP_UPDATED,
      RyQEventTypes::MAP_SCAN_REQUEST, RyQEventTypes::PROCESS_MAP,
      RyQEventTypes::CONFIG_UPDATED,   RyQEventTypes::CONFIG_DEFAULTS_UPDATED,
      RyQEventTypes::ROUTES_UPDATED,   RyQEventTypes::MAP_SCAN_REDRAW,
      RyQEventTypes::MAP_INSERT_DATA,  RyQEventTypes::WAIT_CURSOR_ON,
      RyQEventTypes::WAIT_CURSOR_OFF,  RyQEventTypes::SCAN_REGISTRATION_COMPLETE,
      RyQEventTypes::SCAN_AUTO_SAVE,   RyQEventTypes::SCAN_AUTO_CLEAN};
    for (int number : all)
    {
      if (byNumber.count(number) != 0)
        continue; // numbers shared by two receivers share one type
      const QEvent::Type type =
          static_cast<QEvent::Type>(QEvent::registerEventType());
      // registerEventType() gives -1 once Qt has no types left, which is below QEvent::User. Such
      // a number stays out of both maps, so the two remain exact inverses.
      if (type == QEvent::None || type < QEvent::User)
      {
        qWarning("RyQEventTypes: could not register an event type for %d",
                 number);
        continue;
      }
      byNumber[number] = type;
      byType[static_cast<int>(type)] = number;
    }
  }
};

const Table &table()
{
  static const Table ourTable;
  return ourTable;
}

} // namespace

QEvent::Type RyQEventTypes::toType(int number)
{
  const Table &t = table();
  auto it = t.byNumber.find(number);
  if (it == t.byNumber.end())
  {
    qWarning("RyQEventTypes::toType() %d is not a custom event number of the "
             "program",
             number);
    return QEvent::None;
  }
  return it->second;
}

// Unlike toType(), this gives -1 without a warning for a type outside the table, such as
// QEvent::Paint.
int RyQEventTypes::toNumber(QEvent::Type type)
{
  const Table &t = table();
  auto it = t.byType.find(static_cast<int>(type));
  return it == t.byType.end() ? -1 : it->second;
}

std::vector<int> RyQEventTypes::numbers()
{
  std::vector<int> result;
  // The map is ordered by number, so the result is ascending and free of duplicates.
  for (const auto &entry : table().byNumber)
    result.push_back(entry.first);
  return result;
}
