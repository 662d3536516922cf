#ifndef RYQACTIONSROBOTTOOLS_H
#define RYQACTIONSROBOTTOOLS_H

#include <QString>
#include <memory>

#include "RyQActionSet.h"
#include "RyQHasModifiableRobotId.h"

class QWidget;
class RyQAction;
class RyQMappingStatusData;
class RyQRobotCommandDialog;

/// The robot's maintenance tools: reset to home, reload the configuration,
/// safe driving and automatic docking (toggles that show the robot's own
/// state), shut one robot or all robots down, start and stop a map scan,
/// and the windows that edit the robot's and the central server's
/// configuration and messages of the day and show the robot's tasks.
///
/// Commands that can harm the robot's work are confirmed first: most as
/// the robot command preferences say, the two shutdowns always.
class RyQActionsRobotTools : public RyQActionSet, public RyQHasModifiableRobotId
{
  Q_OBJECT

public:
  /// parentWidget: the parent of the dialogs and questions the set opens.
  /// isFollowingRobot: the environment's current robot reaches setRobotId.
  RyQActionsRobotTools(int robotId, QWidget *parentWidget, QObject *parent,
                       bool isFollowingRobot);
  ~RyQActionsRobotTools() override;

  int robotId() override;

  virtual RyQAction *getResetToHomeAction();
  virtual RyQAction *getReloadConfigAction();
  virtual RyQAction *getSafeDrivePlusStatusAction();
  virtual RyQAction *getAutoDockPlusStatusAction();
  virtual RyQAction *getShutdownRobotAction();
  virtual RyQAction *getShutdownAllRobotsAction();
  virtual RyQAction *getEditConfigAction();
  virtual RyQAction *getEditServerConfigAction();
  virtual RyQAction *getEditMessageOfTheDayAction();
  virtual RyQAction *getEditServerMessageOfTheDayAction();
  virtual RyQAction *getShowTasksAction();
  virtual RyQAction *getCustomCommandsAction();
  virtual RyQAction *getStartMappingAction();
  virtual RyQAction *getStopMappingAction();

  virtual bool isResetToHomeAvailable();
  virtual bool isReloadConfigAvailable();
  virtual bool isSafeDrivePlusStatusAvailable();
  virtual bool isAutoDockPlusStatusAvailable();
  virtual bool isShutdownRobotAvailable();
  virtual bool isShutdownAllRobotsAvailable();
  virtual bool isEditConfigAvailable();
  virtual bool isEditServerConfigAvailable();
  virtual bool isEditMessageOfTheDayAvailable();
  virtual bool isEditServerMessageOfTheDayAvailable();
  virtual bool isShowTasksAvailable();
  virtual bool isCustomCommandsAvailable();
  virtual bool isStartMappingAvailable();
  virtual bool isStopMappingAvailable();

  /// The windows the set keeps (null until made or after a close).
  QWidget *configDialog() const;
  QWidget *serverConfigDialog() const;
  QWidget *messageOfTheDayDialog() const;
  QWidget *serverMessageOfTheDayDialog() const;
  QWidget *taskListDialog() const;
  RyQRobotCommandDialog *commandDialog() const;

public slots:
  virtual void handleResetToHome();
  virtual void handleReloadConfig();
  virtual void handleSafeDrivePlusStatus(bool isOn);
  virtual void handleAutoDockPlusStatus(bool isOn);
  virtual void handleShutdownRobot();
  virtual void handleShutdownAllRobots();
  virtual void handleEditConfig();
  virtual void handleEditServerConfig();
  virtual void handleEditMessageOfTheDay();
  virtual void handleEditServerMessageOfTheDay();
  virtual void handleShowTasks();
  virtual void handleCustomCommands();
  virtual void handleStartMapping();
  virtual void handleStopMapping();
  void setRobotId(int robotId) override;
  virtual void handleMappingChanged();
  virtual void updateRobotStatusData();
  virtual void handleConfigChanged(int type);

protected:
  /// Asks as the preferences say, then sends; 0 sent, otherwise the
  /// refusing answer (1 also without a commander).
  virtual int confirmAndSendCommand(int commandType, const QString &title, const QString &text,
                                    bool flag = false, bool isWithFlag = false);
  /// Asks unless the question under the settings key was switched off.
  virtual int confirmAndSendKeyedCommand(const QString &key, int commandType,
                                         const QString &title, const QString &text,
                                         bool flag = false, bool isWithFlag = false);
  virtual QWidget *getParentWidget();
  virtual RyQMappingStatusData *getMappingStatusData();
  virtual bool isCommandAvailable(int commandType);
  virtual void sendSimpleCommand(int commandType);
  virtual QString getRobotName();
  void bindAction(RyQAction *action, int commandType);
  /// The custom commands action is enabled while the robot has custom
  /// commands; they arrive after the connection, in their own lists.
  void updateCustomCommands();
  /// The tasks action is enabled while the robot is connected and its
  /// server offers its task list.
  void updateShowTasks();
  /// The robot's message of the day action is enabled while the robot is
  /// connected and its server offers one, the central server's while the
  /// robot's central server is connected and lets its message be set.
  void updateMessagesOfTheDay();

private:
  /// Sends the command, with the flag when asked to; false without a
  /// commander.
  bool send(int commandType, bool flag, bool isWithFlag);

  struct Impl;
  std::unique_ptr<Impl> myImpl;
};

#endif // RYQACTIONSROBOTTOOLS_H
