#ifndef KWEMINISCOUTVIEW_H
#define KWEMINISCOUTVIEW_H

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include "KwERobotLostStatusDialog.h"
#include "RyQHasRobotId.h"

class QSplitter;
class KwEEditMapWindow;
class KwERobotControlBox;
class KwETaskMonitorBox;
class QPushButton;
class RyQActionsCamera;
class RyQActionsJoystick;
class RyQActionsRobot;
class RyQLabel;
class RyQRobotToolkit;
class RyQVideoControls;

/// The mini robot monitor of the robot pane ("Mini-Scoutview"): in one
/// vertical splitter the current tasks, the robot controls and each
/// camera's video and controls.  It owns the robot, camera and joystick
/// action sets they use, registers the joystick's driving modes while it
/// listens and its window is the active one, and owns the lost-robot
/// dialog.
///
/// It holds the robot's toolkit by a guarded pointer and follows its
/// connection: when the connection is lost (or the toolkit goes) the
/// controls are disabled and a line says that the robot is gone, with a
/// button that offers to connect again.
class KwEMiniScoutview : public QWidget, public RyQHasRobotId
{
  Q_OBJECT

public:
  KwEMiniScoutview(int robotId, QWidget *editWindow, QObject *undoStack,
                   QObject *mainWindowPrefs, QWidget *parent = nullptr,
                   const char *name = nullptr);
  ~KwEMiniScoutview() override;

  int robotId() override;
  KwETaskMonitorBox *taskMonitorBox() const { return myTaskMonitorBox; }
  KwERobotControlBox *robotControlBox() const { return myRobotControlBox; }
  KwERobotLostStatusDialog *lostStatusDialog() const { return myLostStatusDialog; }
  QSplitter *splitter() const { return mySplitter; }
  RyQActionsRobot *robotActions() const { return myRobotActions; }
  bool isJoystickModesAdded() const { return myIsJoystickModesAdded; }
  bool isSplitterSized() const { return myIsSplitterSized; }
  /// Whether the monitor shows that its robot's connection is gone.
  bool isRobotGone() const;
  QPushButton *reconnectButton() const { return myReconnectButton; }

public slots:
  virtual void setInitialFocus();
  void setEnabled(bool isEnabled);
  virtual void setListening(bool isListening);
  virtual void handleControlsVisibleChanged(const QString &cameraName, bool isVisible);
  virtual void handleEditWindowActivated(QWidget *window);
  virtual void handleConnectionChanged(int robotId, bool isConnected);
  virtual void handleReconnect();

signals:
  /// The user asked to connect to the robot again.
  void reconnectRequested(int robotId);

protected:
  virtual void layoutSplitter();
  void resizeEvent(QResizeEvent *event) override;
  void showEvent(QShowEvent *event) override;
  void hideEvent(QHideEvent *event) override;
  void setJoystickModesEnabled(bool isEnabled);
  void addJoystickModes();
  void buildWhatsThis();
  /// Tells the main window's map actions whether a robot pane is shown.
  void tellMapActions(bool isShown);
  void showRobotGone(bool isGone);
  /// Ends listening to and talking to the robot.
  void stopVoice();

  QPointer<KwEEditMapWindow> myEditWindowPtr;
  int myRobotId;
  QPointer<QObject> myMainWindowPrefs;
  RyQActionsRobot *myRobotActions = nullptr;
  RyQActionsCamera *myCameraActions = nullptr;
  RyQActionsJoystick *myJoystickActions = nullptr;
  QSplitter *mySplitter = nullptr;
  bool myIsSplitterSized = false;
  int myWidth = 0;
  KwETaskMonitorBox *myTaskMonitorBox = nullptr;
  KwERobotControlBox *myRobotControlBox = nullptr;
  QList<RyQVideoControls *> myVideoControlsList;
  QPointer<KwERobotLostStatusDialog> myLostStatusDialog;
  bool myIsJoystickModesAdded = false;
  QPointer<RyQRobotToolkit> myToolkit;
  QWidget *myGoneBox = nullptr;
  RyQLabel *myGoneLabel = nullptr;
  QPushButton *myReconnectButton = nullptr;
};

#endif // KWEMINISCOUTVIEW_H
