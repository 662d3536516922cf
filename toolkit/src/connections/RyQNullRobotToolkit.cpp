/*
 * Stands in where a toolkit is needed but no robot is behind it: init() reports connected, then
 * initialized, while the getters answer null, false or an empty list.
 */
#include "RyQNullRobotToolkit.h"

RyQNullRobotToolkit::RyQNullRobotToolkit(int robotId) : RyQRobotToolkit(robotId) {}

RyQNullRobotToolkit::~RyQNullRobotToolkit() = default;

void RyQNullRobotToolkit::init()
{
  setConnected(true);
  setInit(true);
}

RyQRobotCommander *RyQNullRobotToolkit::getRobotCommander() { return nullptr; }

bool RyQNullRobotToolkit::hasData(const QString &) { return false; }

QStringList RyQNullRobotToolkit::getAuxDataNames() { return QStringList(); }

RyQMapProducer *RyQNullRobotToolkit::getMapProducer() { return nullptr; }
