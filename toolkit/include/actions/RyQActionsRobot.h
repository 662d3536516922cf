#ifndef RYQACTIONSROBOT_H
#define RYQACTIONSROBOT_H

#include <functional>
#include <memory>

#include "RyQActionSet.h"
#include "RyQHasModifiableRobotId.h"

class QWidget;
class RyQAction;
class RyQMapData;

/// The everyday robot commands: stop, stop all, come here, home, dock and
/// undock, follow, wander, tour goals, listen, continue after a wait or a
/// pause, and the toggle that shows the driving tools.
///
/// Each action is bound to the command it sends, so it is enabled only
/// while the robot's commander reports that command enabled.  The dock
/// toggle follows the robot's docking status, the continue action its
/// wait and pause state (flashing its icon and offering a box while the
/// robot is paused without end), all without sending anything back.
class RyQActionsRobot : public RyQActionSet, public RyQHasModifiableRobotId
{
  Q_OBJECT

public:
  /// parentWidget: the parent of the pause box.  isFollowingRobot: the
  /// environment's current robot reaches setRobotId.  Nothing is bound
  /// until setRobotId.
  RyQActionsRobot(int robotId, QWidget *parentWidget, QObject *parent, bool isFollowingRobot);
  ~RyQActionsRobot() override;

  int robotId() override;

  virtual RyQAction *getStopRobotAction();
  virtual RyQAction *getStopAllRobotsAction();
  virtual RyQAction *getComeHereAction();
  virtual RyQAction *getSendRobotHomeAction();
  virtual RyQAction *getDockAction();
  virtual RyQAction *getUndockAction();
  virtual RyQAction *getDockPlusStatusAction();
  virtual RyQAction *getFollowAction();
  virtual RyQAction *getWanderAction();
  virtual RyQAction *getTourGoalsAction();
  virtual RyQAction *getListenAction();
  virtual RyQAction *getCancelWaitAction();
  virtual RyQAction *getDriveAction();

  virtual bool isStopRobotAvailable();
  virtual bool isStopAllRobotsAvailable();
  virtual bool isComeHereAvailable();
  virtual bool isSendRobotHomeAvailable();
  virtual bool isDockAvailable();
  virtual bool isUndockAvailable();
  virtual bool isDockPlusStatusAvailable();
  virtual bool isFollowAvailable();
  virtual bool isWanderAvailable();
  virtual bool isTourGoalsAvailable();
  virtual bool isListenAvailable();
  virtual bool isCancelWaitAvailable();
  virtual bool isDriveAvailable();

  /// The drive command: RATIO_DRIVE, DRIVE or -1.
  int getDriveCommand() const;
  /// How many icon changes of the continue action remain.
  int getFlashCount() const;
  /// The pause box, once made.
  QWidget *getPauseBox() const;
  /// Tells the map the actions are used beside (a robot pane's, which
  /// knows the robot's map from its configuration), asked for at each
  /// use: Come Here finds the nearest goal there too, not only in the map
  /// the robot's toolkit knows.
  void setMapSource(std::function<RyQMapData *()> source);

public slots:
  virtual void handleCancelWait();
  virtual void handleComeHere();
  virtual void handleDock();
  virtual void handleUndock();
  virtual void handleDockPlusStatus(bool isOn);
  virtual void handleFollow();
  virtual void handleListen(bool isOn);
  virtual void handleSendRobotHome();
  virtual void handleStopRobot();
  virtual void handleStopAllRobots();
  virtual void handleTourGoals();
  virtual void handleWander();
  virtual void handleDriveToggled(bool isOn);
  void setRobotId(int robotId) override;
  virtual void updateDocking();
  virtual void updateSound();
  virtual void updateCancelWait();
  virtual void handleTimeout();
  virtual void handleShowPauseToggled(bool isShow);
  virtual void handlePauseBoxButttonClicked(int button);
  virtual void handleLocationPrefsChanged();
  virtual void handleCommandEnabledChanged(int robotId, int commandType, bool isEnabled);

signals:
  /// The drive action was turned on or off.
  void driveToggled(bool isOn);

protected:
  void bindAction(RyQAction *action, int commandType);
  virtual bool isCommandAvailable(int commandType);
  virtual void sendSimpleCommand(int commandType);
  virtual void showPauseBox();
  virtual void hidePauseBox();
  virtual void updateDriveCommand();

private:
  struct Impl;
  std::unique_ptr<Impl> myImpl;
};

#endif // RYQACTIONSROBOT_H
