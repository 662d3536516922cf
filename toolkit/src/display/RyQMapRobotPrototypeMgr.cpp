/*
 * Keeps a robot id and turns type names ending in "Current" into their "Cumulative" counterparts.
 */
#include "RyQMapRobotPrototypeMgr.h"

namespace {
const QString CURRENT("Current");
const QString CUMULATIVE("Cumulative");
} // namespace

RyQMapRobotPrototypeMgr::RyQMapRobotPrototypeMgr(int robotId) : myRobotId(robotId) {}

RyQMapRobotPrototypeMgr::~RyQMapRobotPrototypeMgr() = default;

int RyQMapRobotPrototypeMgr::robotId()
{
  return myRobotId;
}

bool RyQMapRobotPrototypeMgr::isCurrentType(const QString &type)
{
  return type.endsWith(CURRENT, Qt::CaseSensitive);
}

QString RyQMapRobotPrototypeMgr::cumulativeType(const QString &type)
{
  if (!isCurrentType(type))
    return QString("");
  // Swaps just the suffix: "ScanCurrent" gives "ScanCumulative", and "Current" alone gives
  // "Cumulative".
  return type.left(type.length() - CURRENT.length()) + CUMULATIVE;
}
