#ifndef KWEROBOTCONTROLBOX_H
#define KWEROBOTCONTROLBOX_H

#include <QPointer>
#include <QString>
#include <QWidget>
#include <map>

#include "KwEEditMapWindow.h"
#include "RyQHasModifiableRobotId.h"

class KwERobotVoiceBox;
class QAction;
class QGridLayout;
class QToolButton;
class RyQActionsJoystick;
class RyQActionsRobot;
class RyQRobotBox;
class RyQRobotToolkit;
class RyQToolButton;

/// The "Robot Controls" of the robot pane: the robot's name and status, a
/// Stop button, the toggles that put the map into a robot mode ("Send to
/// Goal", "Send to Point", "Localize") and four press-and-hold drive
/// buttons.  A toggle mirrors its view mode, whoever switched it.  A goal
/// that exists only in the edited map is reached by its pose.  Beside them
/// are the robot action set's commands the robot offers (home, dock,
/// follow, wander, ...) and, for a robot with voice, the voice row.
class KwERobotControlBox : public QWidget, public RyQHasModifiableRobotId
{
  Q_OBJECT

public:
  /// One button and its tool tips (the on-state one empty for plain
  /// buttons).
  struct ButtonInfo
  {
    RyQToolButton *myToolButton = nullptr;
    QString myName;
    QString myToolTip;
    QString myOnToolTip;
  };

  KwERobotControlBox(int robotId, QObject *robotActions, QObject *joystickActions,
                     QWidget *mapWindow, QWidget *parent = nullptr, const char *name = nullptr);
  ~KwERobotControlBox() override;

  int robotId() override;
  /// The drive command of the drive buttons: RATIO_DRIVE, DRIVE or -1.
  int driveCommandType() const { return myDriveCommandType; }
  RyQToolButton *stopButton() const { return myStopButton; }
  RyQToolButton *goToGoalButton() const { return myGoToGoalButton; }
  RyQToolButton *goToPointButton() const { return myGoToPointButton; }
  RyQToolButton *localizeButton() const { return myLocalizeButton; }
  RyQToolButton *forwardButton() const { return myForwardButton; }
  RyQToolButton *reverseButton() const { return myReverseButton; }
  RyQToolButton *turnLeftButton() const { return myTurnLeftButton; }
  RyQToolButton *turnRightButton() const { return myTurnRightButton; }
  RyQRobotBox *robotBox() const { return myRobotBox; }
  /// The row of the robot action set's buttons (none without the set).
  QWidget *robotActionsRow() const { return myRobotActionsRow; }
  /// The voice row; none when the robot's server offers no voice.
  KwERobotVoiceBox *voiceBox() const { return myVoiceBox; }
  /// The button this box shows for a robot action, or null.
  QToolButton *robotActionButton(QAction *action) const;

public slots:
  void setRobotId(int robotId) override;
  virtual void handleMoveRobotForward();
  virtual void handleMoveRobotReverse();
  virtual void handleTurnRobotRight();
  virtual void handleTurnRobotLeft();
  virtual void handleCeaseMovingRobot();
  virtual void handleStop();
  virtual void handleGoToGoalToggled(bool isOn);
  virtual void handleGoToPointToggled(bool isOn);
  virtual void handleLocalizeToggled(bool isOn);
  virtual void handleGoalPicked(const QString &goalName);
  virtual void handleRobotModeChanged(int mode, bool isActive);
  virtual void updateToggleButton(bool isOn);

signals:
  /// The pose of a goal that exists only in the edited map was sent.
  void goToLocalOnlyGoalSent(const QString &goalName);

protected:
  /// Sends one drive command for the direction (rotation, translation in
  /// -1..1).
  virtual void sendDriveCommand(int rotation, int translation);
  /// The row of the robot action set's commands and the voice row.
  void addRobotActions(RyQRobotToolkit *toolkit);
  RyQToolButton *makeButton(QWidget *parent, const QString &name, const QString &iconFile,
                            const QString &toolTip, const QString &onToolTip,
                            const QString &text, bool isToggle, const char *slot);

  int myRobotId;
  /// Guarded: the window may go while the box lives.
  QPointer<KwEEditMapWindow> myMapWindow;
  QPointer<RyQActionsRobot> myRobotActionsPtr;
  QPointer<RyQActionsJoystick> myJoystickActionsPtr;
  QGridLayout *myLayout = nullptr;
  RyQRobotBox *myRobotBox = nullptr;
  RyQToolButton *myStopButton = nullptr;
  RyQToolButton *myForwardButton = nullptr;
  RyQToolButton *myReverseButton = nullptr;
  RyQToolButton *myTurnLeftButton = nullptr;
  RyQToolButton *myTurnRightButton = nullptr;
  RyQToolButton *myGoToGoalButton = nullptr;
  RyQToolButton *myGoToPointButton = nullptr;
  RyQToolButton *myLocalizeButton = nullptr;
  QWidget *myRobotActionsRow = nullptr;
  KwERobotVoiceBox *myVoiceBox = nullptr;
  std::map<RyQToolButton *, ButtonInfo> myButtonToInfoMap;
  int myDriveCommandType = -1;
  bool myIsMoving = false;
};

#endif // KWEROBOTCONTROLBOX_H
