#ifndef RYQACTIONSJOYSTICK_H
#define RYQACTIONSJOYSTICK_H

#include <QMap>
#include <QPointer>
#include <QString>

#include "RyQActionSet.h"
#include "RyQHasModifiableRobotId.h"

class QActionGroup;
class RyQAction;
class RyQActionPlusString;

/// What the joystick attached to this computer drives: the toggle action
/// "&Joystick Robot" and one "&Joystick Camera" per camera.  Turning one on
/// switches the joystick (RyQJoystick) into the matching mode; the actions
/// follow the joystick's mode and are enabled only while a joystick is
/// connected.
class RyQActionsJoystick : public RyQActionSet, public RyQHasModifiableRobotId
{
  Q_OBJECT

public:
  RyQActionsJoystick(int robotId, QObject *parent, bool isFollowingRobot);
  ~RyQActionsJoystick() override;

  int robotId() override;
  virtual RyQAction *getDriveRobotAction();
  /// Null for an empty name.
  virtual RyQActionPlusString *getDriveCameraAction(const QString &cameraName);
  /// A drive command was found for the robot.
  virtual bool isDriveRobotAvailable();
  virtual bool isDriveCameraAvailable(const QString &cameraName);
  virtual QActionGroup *getActionGroup();
  /// The robot-drive command (8 ratio, 7 velocity, -1 none) and mode (5,
  /// 4, 1 or -1).
  int getDriveCommand() const { return myDriveCommand; }
  int getDriveMode() const { return myDriveMode; }

public slots:
  virtual void handleDriveRobot(bool isOn);
  virtual void handleDriveCamera(bool isOn, const QString &cameraName);
  void setRobotId(int robotId) override;
  virtual void handleJoystickConnectionChanged(bool isConnected);
  virtual void handleJoystickModeChanged(int modeId);

private:
  void chooseDriveMode();
  /// The camera mode's id of the joystick for the camera; 0 when none.
  int cameraModeId(const QString &cameraName);

  int myRobotId;
  int myDriveCommand = -1;
  int myDriveMode = -1;
  QPointer<QActionGroup> myActionGroup;
  RyQAction *myRobotAction = nullptr;
  QMap<QString, RyQActionPlusString *> myCameraActions;
};

#endif // RYQACTIONSJOYSTICK_H
