/*
 * Keeps the robot id that a configuration belongs to and turns configuration types into fixed,
 * untranslated names, with "unknown" for a value it has no name for.
 */
#include "RyQConfigData.h"

RyQConfigData::RyQConfigData(int robotId)
  : RyQDataSubject(nullptr, nullptr, nullptr, false), myRobotId(robotId)
{
}

RyQConfigData::~RyQConfigData() = default;

int RyQConfigData::robotId() { return myRobotId; }

QString RyQConfigData::configTypeName(int type)
{
  switch (type)
  {
  case SERVER_CONFIG: return QStringLiteral("SERVER_CONFIG");
  case USER_CONFIG: return QStringLiteral("USER_CONFIG");
  case DEFAULT_CONFIG: return QStringLiteral("DEFAULT_CONFIG");
  default: return QStringLiteral("unknown");
  }
}
