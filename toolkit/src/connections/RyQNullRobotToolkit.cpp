#include "RyQNullRobotToolkit.h"

RyQNullRobotToolkit::RyQNullRobotToolkit(int robotId) : RyQRobotToolkit(robotId) {}

RyQNullRobotToolkit::~RyQNullRobotToolkit() = default;

void RyQNullRobotToolkit::init()
{
  setConnected(true);
  setInit(true);
}

bool RyQNullRobotToolkit::hasData(const QString &) { return false; }

QStringList RyQNullRobotToolkit::getAuxDataNames() { return QStringList(); }
