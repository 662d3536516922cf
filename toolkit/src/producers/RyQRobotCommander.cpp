#include "RyQRobotCommander.h"

#include <QMutex>
#include <QMutexLocker>
#include <map>

#include "RyQRobotToolkit.h"

namespace {

// The commander of each robot.  A robot's toolkit has one commander; until
// the toolkit makes and hands out its commander itself, a commander enters
// itself here for its robot id.
QMutex &commanderMutex()
{
  static QMutex mutex;
  return mutex;
}

std::map<int, RyQRobotCommander *> &commanderTable()
{
  static std::map<int, RyQRobotCommander *> table;
  return table;
}

} // namespace

RyQRobotCommander::RyQRobotCommander(int robotId) : QObject(nullptr), myRobotId(robotId)
{
  QMutexLocker locker(&commanderMutex());
  commanderTable()[robotId] = this;
}

RyQRobotCommander::~RyQRobotCommander()
{
  QMutexLocker locker(&commanderMutex());
  auto it = commanderTable().find(myRobotId);
  if (it != commanderTable().end() && it->second == this)
    commanderTable().erase(it);
}

RyQRobotCommander *RyQRobotCommander::getIt(int robotId)
{
  if (RyQRobotToolkit::getIt(robotId) == nullptr)
    return nullptr;
  QMutexLocker locker(&commanderMutex());
  auto it = commanderTable().find(robotId);
  return (it != commanderTable().end()) ? it->second : nullptr;
}

int RyQRobotCommander::robotId() { return myRobotId; }

bool RyQRobotCommander::sendCommand(int, int, int) { return false; }

bool RyQRobotCommander::sendCommand(int, int, int, int) { return false; }
