#include "RyQRobotUnionStartupToolkit.h"

RyQRobotUnionStartupToolkit::RyQRobotUnionStartupToolkit(int robotId)
  : RyQRobotToolkit(robotId)
{
  qDebug("-------------------------------------------------------------------");
  qDebug("RyQRobotUnionStartupToolkit creating toolkit id %i", robotId);
}

RyQRobotUnionStartupToolkit::~RyQRobotUnionStartupToolkit() = default;

QString RyQRobotUnionStartupToolkit::getRobotName() { return tr("Start-up"); }

void RyQRobotUnionStartupToolkit::init() {}
