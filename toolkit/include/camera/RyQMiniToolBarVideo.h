#ifndef RYQMINITOOLBARVIDEO_H
#define RYQMINITOOLBARVIDEO_H

#include <QPointer>
#include <QString>

#include "RyQHasModifiableRobotId.h"
#include "RyQMiniToolBar.h"

#include <QToolButton>

class RyQActionPlusString;
class RyQActionsCamera;
class RyQActionsJoystick;
class RyQCameraCollectionData;
class RyQCameraData;
#include "RyQCameraParamDialog.h"

/// The small row of buttons of one camera's video: look at the robot's
/// destination goal, point the camera with mouse clicks, hand the camera to
/// the joystick, reset it, and show or hide its controls.  Only the buttons
/// whose command the robot's server offers for the camera are made; after
/// a robot change the tool bar shows the camera at the same position of the
/// new robot's list and enables its buttons by the new robot's commands.
/// The buttons follow the camera's mode as the server reports it without
/// sending it back.  Its settings group holds the camera name escaped, so
/// no server name can reach into other settings.
class RyQMiniToolBarVideo : public RyQMiniToolBar, public RyQHasModifiableRobotId
{
  Q_OBJECT

public:
  /// The buttons, by position.
  enum Button
  {
    GOAL_BUTTON = 0,
    POINT_BUTTON = 1,
    JOYSTICK_BUTTON = 2,
    RESET_BUTTON = 3,
    SHOW_CONTROLS_BUTTON = 4,
    SETTINGS_BUTTON = 5,
    BUTTON_COUNT = 6
  };

  RyQMiniToolBarVideo(int robotId, const QString &cameraName, Qt::Orientation orientation,
                      QWidget *parent, bool isFollowingRobot);
  ~RyQMiniToolBarVideo() override;

  /// The settings group of a camera's tool bar.
  static QString settingsGroupFor(const QString &cameraName);

  virtual void setActions(RyQActionsCamera *cameraActions, RyQActionsJoystick *joystickActions);
  virtual void setShowControls(bool isShown);
  virtual bool isShowControls();
  int robotId() override { return myRobotId; }
  QString cameraName() const { return myCameraName; }
  /// The button, or null when the camera lacks its command.
  QToolButton *button(Button which) const { return myButtons[which]; }
  /// The settings dialog, once opened.
  RyQCameraParamDialog *paramDialog() const { return myParamDialog.data(); }

public slots:
  void setRobotId(int robotId) override;
  virtual void setEnabled(bool isEnabled);
  virtual void handleResetButtonClicked();
  virtual void handleParamButtonClicked();
  virtual void handleShowControlsButtonToggled(bool isOn);
  virtual void handleLookAtGoalButtonToggled(bool isOn);
  virtual void handlePointButtonToggled(bool isOn);
  virtual void handleJoystickButtonToggled(bool isOn);
  virtual void handleJoystickActionToggled(bool isOn);
  virtual void handleJoystickActionEnabledChanged(bool isEnabled);
  virtual void handleCameraDataInitialized();
  virtual void handleCameraDataChanged();

signals:
  void showControlsToggled(bool isOn);
  void pointToggled(bool isOn);

private:
  /// Whether the robot's commander offers the command for the camera.
  bool isOffered(int commandType);
  /// Whether the button's command is there for the current robot.
  bool isButtonAvailable(Button which);
  RyQActionPlusString *driveCameraAction();
  void connectCameraData();

  int myRobotId;
  int myCameraIndex = -1;
  QString myCameraName;
  QPointer<RyQActionsCamera> myCameraActions;
  QPointer<RyQActionsJoystick> myJoystickActions;
  QPointer<QToolButton> myButtons[BUTTON_COUNT];
  QPointer<RyQCameraCollectionData> myCameraCollection;
  QPointer<RyQCameraData> myCameraDataPtr;
  QString myCameraMode;
  QPointer<RyQCameraParamDialog> myParamDialog;
  bool myIsUpdating = false;
};

#endif // RYQMINITOOLBARVIDEO_H
