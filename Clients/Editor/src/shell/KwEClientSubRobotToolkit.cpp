/*
 * Lets a robot behind a central server answer some questions itself and pass others on to the
 * toolkit of that server. The parent is held in a QPointer, so each forwarding method fetches it
 * once, tests it, and returns 0 or null after the parent has been deleted.
 */
#include "KwEClientSubRobotToolkit.h"

#include "RyQEnv.h"

KwEClientSubRobotToolkit::KwEClientSubRobotToolkit(int robotId, const RyQUserInfo &userInfo,
                                                   const RyQRobotServerInfo &serverInfo,
                                                   RyQRobotToolkit *parentToolkit)
  : KwEClientRobotToolkit(robotId, userInfo, serverInfo), myParentToolkit(parentToolkit)
{
}

KwEClientSubRobotToolkit::~KwEClientSubRobotToolkit() = default;

KwEClientSubRobotToolkit *KwEClientSubRobotToolkit::getIt(int robotId,
                                                          const RyQUserInfo &userInfo,
                                                          const RyQRobotServerInfo &serverInfo,
                                                          RyQRobotToolkit *parentToolkit)
{
  // A toolkit found under the id is returned as it stands: the other arguments, the parent among
  // them, count only when a new one is built.
  if (RyQRobotToolkit *existing = RyQEnv::getIt()->getToolkit(robotId))
    return qobject_cast<KwEClientSubRobotToolkit *>(existing);
  return new KwEClientSubRobotToolkit(robotId, userInfo, serverInfo, parentToolkit);
}

int KwEClientSubRobotToolkit::getParentRobotId()
{
  RyQRobotToolkit *parent = myParentToolkit.data();
  return parent != nullptr ? parent->robotId() : 0;
}

bool KwEClientSubRobotToolkit::isSubRobot() { return true; }

RyQConfigData *KwEClientSubRobotToolkit::getServerConfigData()
{
  RyQRobotToolkit *parent = myParentToolkit.data();
  return parent != nullptr ? parent->getServerConfigData() : nullptr;
}

RyQTaskListData *KwEClientSubRobotToolkit::getSchedTaskListData()
{
  // Once the robot's own server offers the data, the inherited result is final, even a null one.
  if (hasData(QString("schedTaskListData")))
    return KwEClientRobotToolkit::getSchedTaskListData();
  RyQRobotToolkit *parent = myParentToolkit.data();
  return parent != nullptr ? parent->getSchedTaskListData() : nullptr;
}
