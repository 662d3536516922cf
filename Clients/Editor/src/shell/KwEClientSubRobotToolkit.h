#ifndef KWECLIENTSUBROBOTTOOLKIT_H
#define KWECLIENTSUBROBOTTOOLKIT_H

#include <QPointer>

#include "KwEClientRobotToolkit.h"

/// The editor's toolkit of a robot reached through a central server: it
/// falls back to the central server's toolkit for the server
/// configuration, the scheduled task list (unless the robot's own server
/// offers one) and the lookup of the robot's map among the local copies.
class KwEClientSubRobotToolkit : public KwEClientRobotToolkit
{
  Q_OBJECT

public:
  KwEClientSubRobotToolkit(int robotId, const RyQUserInfo &userInfo,
                           const RyQRobotServerInfo &serverInfo, RyQRobotToolkit *parentToolkit);
  ~KwEClientSubRobotToolkit() override;

  /// The environment's toolkit for the id when it is of this class (null
  /// when it is another kind); otherwise a new, unregistered one.
  static KwEClientSubRobotToolkit *getIt(int robotId, const RyQUserInfo &userInfo,
                                         const RyQRobotServerInfo &serverInfo,
                                         RyQRobotToolkit *parentToolkit);

  /// The central server toolkit's robot id; 0 when it is gone.
  int getParentRobotId() override;
  bool isSubRobot() override;
  /// The central server's configuration; null when its toolkit is gone.
  RyQConfigData *getServerConfigData() override;
  /// The robot's own when its server offers "schedTaskListData", else the
  /// central server's (null when that toolkit is gone).
  RyQTaskListData *getSchedTaskListData() override;

protected:
  QPointer<RyQRobotToolkit> myParentToolkit;
};

#endif // KWECLIENTSUBROBOTTOOLKIT_H
