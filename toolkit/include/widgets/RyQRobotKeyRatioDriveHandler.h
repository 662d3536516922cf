#ifndef RYQROBOTKEYRATIODRIVEHANDLER_H
#define RYQROBOTKEYRATIODRIVEHANDLER_H

#include "RyQRobotKeyDriveHandler.h"

/// The arrow-key driving of a robot that takes RATIO_DRIVE: held
/// directions give ratios of +/-100 percent at the preferences' throttle,
/// and two more keys (Control+F, Control+B) raise and lower the throttle
/// by 5 percent, within 5 to 100.
class RyQRobotKeyRatioDriveHandler : public RyQRobotKeyDriveHandler
{
  Q_OBJECT

public:
  /// The lowest throttle the keys lower to, in percent.
  static constexpr int MIN_KEY_THROTTLE = 5;

  RyQRobotKeyRatioDriveHandler(int robotId, bool isFollowingRobot);
  ~RyQRobotKeyRatioDriveHandler() override;

  bool isDriveAvailable() override;
  /// Index 0 raises the throttle, 1 lowers it.
  virtual void setThrottleKey(int index, int key, int modifiers);
  virtual int getThrottleKey(int index);
  virtual int getThrottleModifiers(int index);

public slots:
  void handleRobotCommandSent(int commandType) override;
  void doKeyPressed(const QObject *source, QString text, int state, int key) override;

protected:
  void driveRobot() override;
  void stopRobot() override;

  int myThrottleKeys[2];
  int myThrottleModifiers[2];
};

#endif // RYQROBOTKEYRATIODRIVEHANDLER_H
