/*
 * Builds the robot menu and toolbar actions on demand and carries out what they trigger for one
 * current robot, whose id lives in the shared Impl. Command actions go through that robot's
 * commander, many after a question, while window actions open a dialog or raise the one already
 * there. Helpers look the toolkit up by id at each use, so a robot that has gone shows up as null.
 * setRobotId drops the old robot's signals, follows the new one's and refreshes and rebinds the
 * actions created so far; the constructor just stores the id and, if asked, registers as a
 * listener.
 */
#include "RyQActionsRobotTools.h"

#include <QPointer>
#include <QWidget>
#include <QtDebug>

#include "RyQAction.h"
#include "RyQConfigData.h"
#include "RyQConfigDialog.h"
#include "RyQEnv.h"
#include "RyQGlobal.h"
#include "RyQInputTextDialog.h"
#include "RyQMappingStatusData.h"
#include "RyQMessageMgr.h"
#include "RyQMessageOfTheDayDialog.h"
#include "RyQOptionalMessageBox.h"
#include "RyQRobotCommandControls.h"
#include "RyQRobotCommandDialog.h"
#include "RyQRobotCommander.h"
#include "RyQRobotCommanderUserPrefs.h"
#include "RyQRobotStatusData.h"
#include "RyQRobotToolkit.h"
#include "RyQTaskListDialog.h"

namespace
{
// A start or stop result that no answer of the server has set yet.
const int NO_ANSWER_YET = 3;
// Handed to the input dialog in handleStartMapping; no other code here checks the length of a scan
// name.
const int MAX_SCAN_NAME_LENGTH = 512;

// Keeps the null id away from getIt and turns it into a null toolkit. Callers therefore need one
// null test for both "no robot chosen" and "no toolkit found".
RyQRobotToolkit *toolkitOf(int robotId)
{
  return robotId != RyQ::NULL_ROBOT_ID ? RyQRobotToolkit::getIt(robotId) : nullptr;
}

// Chains two lookups that may both fail, so a null result can mean no robot, no toolkit or no
// commander. It does not test the connection; code that must not touch an unconnected robot has to
// check that first, as isServing does.
RyQRobotCommander *commanderOf(int robotId)
{
  RyQRobotToolkit *toolkit = toolkitOf(robotId);
  return toolkit != nullptr ? toolkit->getRobotCommander() : nullptr;
}

// Gives an empty string when there is no environment, so window titles still form: "%1 - Start
// Scan" then becomes " - Start Scan".
QString appName()
{
  return RyQEnv::getIt() != nullptr ? RyQEnv::getIt()->getAppName() : QString();
}

// An empty configuration counts as not editable, as does one that has data but no section the user
// may change.
bool isConfigEditable(RyQConfigData *config)
{
  return config != nullptr && !config->isEmpty() && config->hasEditableSection();
}

// What a server offers is known only while it is connected: a toolkit that
// is not (or no longer) is not asked, and so not made to build its
// commander or message manager without the connection.
bool isServing(RyQRobotToolkit *toolkit)
{
  return toolkit != nullptr && toolkit->isConnected() && !toolkit->isShutdownStarted();
}
} // namespace

// All state of the set. The QPointer members turn null by themselves when their object is
// destroyed, which is why code here tests them before use instead of being told about the
// deletion.
struct RyQActionsRobotTools::Impl
{
  int robotId = RyQ::NULL_ROBOT_ID;
  // If the parent is destroyed first, this becomes null and later dialogs are opened without a
  // parent.
  QPointer<QWidget> parentWidget;
  // The dialog pointers serve as "is it open" flags: a handler builds a window when its pointer is
  // null and otherwise shows the existing one again. Windows set to delete themselves on close
  // thus start afresh the next time.
  QPointer<RyQConfigDialog> configDialog;
  QPointer<RyQConfigDialog> serverConfigDialog;
  QPointer<RyQMessageOfTheDayDialog> motdDialog;
  QPointer<RyQMessageOfTheDayDialog> serverMotdDialog;
  QPointer<RyQTaskListDialog> taskListDialog;
  QPointer<RyQRobotCommandDialog> commandDialog;
  // The commander whose custom command lists the set follows.
  QPointer<RyQRobotCommander> commander;
  // Source of the "is a scan running" state for the start and stop actions; null when the robot
  // offers no such data or setRobotId has not run yet.
  QPointer<RyQMappingStatusData> mappingStatus;
  // What the set follows for the current robot, to let go of it later.
  QPointer<QObject> statusData;
  QPointer<QObject> configData;
  // The robot's connection, followed for the tasks and message of the day
  // actions, and its central server's, for the central one.
  QMetaObject::Connection toolkitConnection;
  QMetaObject::Connection serverConnection;
  // The action pointers stay null until their getter is first called. Any code that updates an
  // action must allow for null, since a program may use just a few of them.
  RyQAction *resetToHome = nullptr;
  RyQAction *reloadConfig = nullptr;
  RyQAction *safeDrive = nullptr;
  RyQAction *autoDock = nullptr;
  RyQAction *shutdown = nullptr;
  RyQAction *shutdownAll = nullptr;
  RyQAction *editConfig = nullptr;
  RyQAction *editServerConfig = nullptr;
  RyQAction *editMotd = nullptr;
  RyQAction *editServerMotd = nullptr;
  RyQAction *showTasks = nullptr;
  RyQAction *customCommands = nullptr;
  RyQAction *startMapping = nullptr;
  RyQAction *stopMapping = nullptr;
  // True while the code itself moves a toggle button. The two toggle handlers return at once when
  // it is set, so showing a state received from the robot is not sent back to it as a new command.
  bool isUpdating = false;
};

// Connects to no robot data by itself; the signals of the robot are followed from setRobotId on.
// With isFollowingRobot false the set is not registered as a listener, and whoever owns it has to
// call setRobotId to change the robot.
RyQActionsRobotTools::RyQActionsRobotTools(int robotId, QWidget *parentWidget, QObject *parent,
                                           bool isFollowingRobot)
  : RyQActionSet(parent), myImpl(new Impl)
{
  myImpl->robotId = robotId;
  myImpl->parentWidget = parentWidget;
  if (isFollowingRobot && RyQEnv::getIt() != nullptr)
    RyQEnv::getIt()->addRobotIdListener(this);
}

RyQActionsRobotTools::~RyQActionsRobotTools() = default;

int RyQActionsRobotTools::robotId()
{
  return myImpl->robotId;
}

// Null until the window has been opened and again once it has been destroyed, so callers must test
// the result. The other window getters below behave the same way.
QWidget *RyQActionsRobotTools::configDialog() const
{
  return myImpl->configDialog.data();
}

QWidget *RyQActionsRobotTools::serverConfigDialog() const
{
  return myImpl->serverConfigDialog.data();
}

QWidget *RyQActionsRobotTools::messageOfTheDayDialog() const
{
  return myImpl->motdDialog.data();
}

QWidget *RyQActionsRobotTools::serverMessageOfTheDayDialog() const
{
  return myImpl->serverMotdDialog.data();
}

QWidget *RyQActionsRobotTools::taskListDialog() const
{
  return myImpl->taskListDialog.data();
}

RyQRobotCommandDialog *RyQActionsRobotTools::commandDialog() const
{
  return myImpl->commandDialog.data();
}

// The command actions.

RyQAction *RyQActionsRobotTools::getResetToHomeAction()
{
  // Created once and then handed out again, so repeated calls give the same action and the same
  // signal connection. The other action getters follow this pattern.
  if (myImpl->resetToHome == nullptr)
  {
    // The slot is passed as text and matched at run time: renaming a handler without changing its
    // SLOT() string still compiles, but the action then no longer reaches it.
    myImpl->resetToHome = createAction(
        "robot_reset_to_home.png", "robot/", tr("Reset to &Home"),
        tr("Reset the robot to its home location"), SLOT(handleResetToHome()), "/ResetToHome");
    myImpl->resetToHome->setWhatsThis(
        tr("<p>Click this button to reset the robot to its home location.  </p>"));
  }
  return myImpl->resetToHome;
}

RyQAction *RyQActionsRobotTools::getReloadConfigAction()
{
  if (myImpl->reloadConfig == nullptr)
  {
    myImpl->reloadConfig = createAction(
        "robot_reload_config.png", "robot/", tr("&Reload Configuration"),
        tr("Reload the robot's configuration"), SLOT(handleReloadConfig()), "/ReloadConfig");
    myImpl->reloadConfig->setWhatsThis(
        tr("<p>Click this button to reload the robot's configuration.</p>"));
  }
  return myImpl->reloadConfig;
}

RyQAction *RyQActionsRobotTools::getSafeDrivePlusStatusAction()
{
  if (myImpl->safeDrive == nullptr)
  {
    myImpl->safeDrive = createToggleAction(
        "robot_safe_drive.png", "robot/", tr("Sa&fe Drive"), tr("Enable safe drive mode"),
        SLOT(handleSafeDrivePlusStatus(bool)), "/SafeDrivePlusStatus");
    myImpl->safeDrive->setWhatsThis(
        tr("<p>Turn on this button to enable safe driving.  Turn off the button to disable "
           "safe driving mode.  </p><p>When safe driving is disabled, please use caution while "
           "driving the robot.</p>"));
    // Sets the new button to the robot's present state at once, since the data signal reports just
    // later changes. The pointer must be assigned before this call, because the update skips a
    // null action.
    updateRobotStatusData();
  }
  return myImpl->safeDrive;
}

RyQAction *RyQActionsRobotTools::getAutoDockPlusStatusAction()
{
  if (myImpl->autoDock == nullptr)
  {
    myImpl->autoDock = createToggleAction(
        "robot_auto_dock.png", "robot/", tr("Auto &Dock"), tr("Enable auto docking"),
        SLOT(handleAutoDockPlusStatus(bool)), "/AutoDockPlusStatus");
    myImpl->autoDock->setWhatsThis(
        tr("<p>Turn on this button to enable auto-docking.  Turn off the button to disable "
           "auto-docking mode.  </p><p>When auto-docking is disabled, the robot will not return "
           "to the dock when its battery is low.</p>"));
    updateRobotStatusData();
  }
  return myImpl->autoDock;
}

RyQAction *RyQActionsRobotTools::getShutdownRobotAction()
{
  if (myImpl->shutdown == nullptr)
  {
    myImpl->shutdown = createAction("robot_shutdown.png", "robot/", tr("&Shutdown Robot"),
                                    tr("Shutdown the robot"), SLOT(handleShutdownRobot()),
                                    "/Shutdown");
    myImpl->shutdown->setWhatsThis(tr("<p>Click this button to shutdown the robot.</p>"));
  }
  return myImpl->shutdown;
}

RyQAction *RyQActionsRobotTools::getShutdownAllRobotsAction()
{
  if (myImpl->shutdownAll == nullptr)
  {
    myImpl->shutdownAll = createAction("", "robot/", tr("Shutdown &All Robots"),
                                       tr("Shutdown all robots"),
                                       SLOT(handleShutdownAllRobots()), "/Shutdown");
    myImpl->shutdownAll->setWhatsThis(
        tr("<p>Click this button to shutdown all connected robots.</p>"));
  }
  return myImpl->shutdownAll;
}

RyQAction *RyQActionsRobotTools::getStartMappingAction()
{
  if (myImpl->startMapping == nullptr)
  {
    myImpl->startMapping = createAction("robot_start_mapping.png", "robot/", tr("Start &Scan"),
                                        tr("Begin creating a new map scan"),
                                        SLOT(handleStartMapping()), "/StartMapping");
    // A scan may already be running when the action is first asked for; this disables it then
    // instead of waiting for the next change.
    handleMappingChanged();
  }
  return myImpl->startMapping;
}

RyQAction *RyQActionsRobotTools::getStopMappingAction()
{
  if (myImpl->stopMapping == nullptr)
    myImpl->stopMapping = createAction("robot_stop_mapping.png", "robot/", tr("Sto&p Scan"),
                                       tr("End map scan creation"), SLOT(handleStopMapping()),
                                       "/StopMapping");
  return myImpl->stopMapping;
}

// The window actions.

RyQAction *RyQActionsRobotTools::getEditConfigAction()
{
  if (myImpl->editConfig == nullptr)
  {
    myImpl->editConfig = createAction("", "robot/", tr("Robot &Configuration"),
                                      tr("Edit the robot's configuration"),
                                      SLOT(handleEditConfig()), "/EditConfig");
    myImpl->editConfig->setWhatsThis(
        tr("<p>Click this button to edit the robot's configuration.</p>"));
  }
  return myImpl->editConfig;
}

RyQAction *RyQActionsRobotTools::getEditServerConfigAction()
{
  if (myImpl->editServerConfig == nullptr)
  {
    myImpl->editServerConfig = createAction(
        "", "robot/", tr("C&entral Configuration"), tr("Edit the central server's configuration"),
        SLOT(handleEditServerConfig()), "/EditServerConfig");
    myImpl->editServerConfig->setWhatsThis(
        tr("<p>Click this button to edit the configuration data on the central server.</p>"));
  }
  return myImpl->editServerConfig;
}

RyQAction *RyQActionsRobotTools::getEditMessageOfTheDayAction()
{
  if (myImpl->editMotd == nullptr)
  {
    myImpl->editMotd = createAction("", "robot/", tr("Robot Message of the Day"),
                                    tr("Edit the robot's Message of the Day"),
                                    SLOT(handleEditMessageOfTheDay()), "/EditMessageOfTheDay");
    myImpl->editMotd->setWhatsThis(
        tr("<p>Click this button to edit the robot's Message of the Day.</p>"));
    // Sets the first enabled state; the action would otherwise stay as created until the next
    // connection change or robot change.
    updateMessagesOfTheDay();
  }
  return myImpl->editMotd;
}

RyQAction *RyQActionsRobotTools::getEditServerMessageOfTheDayAction()
{
  if (myImpl->editServerMotd == nullptr)
  {
    myImpl->editServerMotd = createAction(
        "", "robot/", tr("Central Message Of The Day"),
        tr("Edit the central server's Message of the Day"),
        SLOT(handleEditServerMessageOfTheDay()), "/EditServerMessageOfTheDay");
    myImpl->editServerMotd->setWhatsThis(
        tr("<p>Click this button to edit the Message of the Day on the central server.</p>"));
    updateMessagesOfTheDay();
  }
  return myImpl->editServerMotd;
}

RyQAction *RyQActionsRobotTools::getShowTasksAction()
{
  if (myImpl->showTasks == nullptr)
  {
    myImpl->showTasks = createAction("", "robot/", tr("Robot &Tasks"),
                                     tr("View the robot's task list"), SLOT(handleShowTasks()),
                                     "/ShowTasks");
    myImpl->showTasks->setWhatsThis(
        tr("<p>Click this button to view the tasks supported by the robot.</p>"));
    updateShowTasks();
  }
  return myImpl->showTasks;
}

RyQAction *RyQActionsRobotTools::getCustomCommandsAction()
{
  if (myImpl->customCommands == nullptr)
  {
    myImpl->customCommands = createAction(
        "robot_command.png", "robot/", tr("C&ustom Commands"),
        tr("Send custom commands to the robot"), SLOT(handleCustomCommands()), "/CustomCommands");
    myImpl->customCommands->setWhatsThis(
        tr("<p>Click this button to display the <b>Custom Commands</b> window which presents "
           "additional commands that may be sent to the robot.  </p>"));
    myImpl->customCommands->setEnabled(isCustomCommandsAvailable());
  }
  return myImpl->customCommands;
}

// Availability.

bool RyQActionsRobotTools::isCommandAvailable(int commandType)
{
  RyQRobotCommander *commander = commanderOf(myImpl->robotId);
  return commander != nullptr && commander->isCommandAvailable(commandType);
}

bool RyQActionsRobotTools::isResetToHomeAvailable()
{
  return isCommandAvailable(RyQRobotCommander::RESET_TO_HOME);
}

bool RyQActionsRobotTools::isReloadConfigAvailable()
{
  return isCommandAvailable(RyQRobotCommander::RELOAD_CONFIG);
}

bool RyQActionsRobotTools::isSafeDrivePlusStatusAvailable()
{
  return isCommandAvailable(RyQRobotCommander::SET_SAFE_DRIVE);
}

bool RyQActionsRobotTools::isAutoDockPlusStatusAvailable()
{
  RyQRobotToolkit *toolkit = toolkitOf(myImpl->robotId);
  RyQRobotStatusData *status = toolkit != nullptr ? toolkit->getRobotStatusData() : nullptr;
  // Either source is enough: a robot may report the auto dock state in its status data, or accept
  // the command that sets it.
  return (status != nullptr && status->isItemAvailable(RyQRobotStatusData::AUTO_DOCK_ITEM)) ||
         isCommandAvailable(RyQRobotCommander::SET_AUTO_DOCK);
}

bool RyQActionsRobotTools::isShutdownRobotAvailable()
{
  return isCommandAvailable(RyQRobotCommander::SHUTDOWN);
}

bool RyQActionsRobotTools::isShutdownAllRobotsAvailable()
{
  // Tests the current robot's commander on behalf of the others; handleShutdownAllRobots later
  // looks up a commander for each robot itself.
  return RyQEnv::getIt() != nullptr && RyQEnv::getIt()->isMultiRobot() &&
         isCommandAvailable(RyQRobotCommander::SHUTDOWN);
}

bool RyQActionsRobotTools::isEditConfigAvailable()
{
  RyQRobotToolkit *toolkit = toolkitOf(myImpl->robotId);
  return toolkit != nullptr && isConfigEditable(toolkit->getConfigData());
}

bool RyQActionsRobotTools::isEditServerConfigAvailable()
{
  RyQRobotToolkit *toolkit = toolkitOf(myImpl->robotId);
  return toolkit != nullptr && isConfigEditable(toolkit->getServerConfigData());
}

bool RyQActionsRobotTools::isEditMessageOfTheDayAvailable()
{
  RyQRobotToolkit *toolkit = toolkitOf(myImpl->robotId);
  // The central server has an action of its own for its message, so it is ruled out here before
  // any command is looked at.
  if (toolkit == nullptr || toolkit->isCentralServer())
    return false;
  if (isCommandAvailable(RyQRobotCommander::SET_MOTD))
    return true;
  // Second chance for a robot that does not take the SET_MOTD command: it still counts if its
  // message manager reports a message of the day.
  RyQMessageMgr *messages = toolkit->getMessageMgr();
  return messages != nullptr && messages->isMessageOfTheDayAvailable();
}

bool RyQActionsRobotTools::isEditServerMessageOfTheDayAvailable()
{
  RyQRobotToolkit *toolkit = toolkitOf(myImpl->robotId);
  // The value of the assertion is used as the condition, so a null toolkit ends in false here.
  // Unlike the neighbouring tests, this one expects a toolkit; updateMessagesOfTheDay checks the
  // parent id and its connection first.
  if (!RYQ_ASSERT(toolkit != NULL))
    return false;
  // The question goes to the parent's commander, not the robot's own. A robot without a parent has
  // the null id, which gives a null commander and so false.
  RyQRobotCommander *serverCommander = commanderOf(toolkit->getParentRobotId());
  return serverCommander != nullptr &&
         serverCommander->isCommandAvailable(RyQRobotCommander::SET_MOTD);
}

bool RyQActionsRobotTools::isShowTasksAvailable()
{
  RyQRobotToolkit *toolkit = toolkitOf(myImpl->robotId);
  return toolkit != nullptr && toolkit->getTaskListData() != nullptr;
}

bool RyQActionsRobotTools::isCustomCommandsAvailable()
{
  // The lists come over the connection; a robot not connected yet is not
  // asked for its commander (which would be made without the connection).
  RyQRobotToolkit *toolkit = toolkitOf(myImpl->robotId);
  RyQRobotCommander *commander =
      toolkit != nullptr && toolkit->isConnected() ? toolkit->getRobotCommander() : nullptr;
  return commander != nullptr && commander->customCommandCount() > 0;
}

bool RyQActionsRobotTools::isStartMappingAvailable()
{
  return isCommandAvailable(RyQRobotCommander::START_MAPPING);
}

bool RyQActionsRobotTools::isStopMappingAvailable()
{
  return isCommandAvailable(RyQRobotCommander::STOP_MAPPING);
}

// Helpers.

QWidget *RyQActionsRobotTools::getParentWidget()
{
  return myImpl->parentWidget.data();
}

RyQMappingStatusData *RyQActionsRobotTools::getMappingStatusData()
{
  return myImpl->mappingStatus.data();
}

QString RyQActionsRobotTools::getRobotName()
{
  RyQRobotToolkit *toolkit = toolkitOf(myImpl->robotId);
  return toolkit != nullptr ? toolkit->getRobotName() : QString();
}

// Ties an action to the current robot id and command type. Null is accepted so that setRobotId can
// pass all its actions without checking which were created.
void RyQActionsRobotTools::bindAction(RyQAction *action, int commandType)
{
  if (action != nullptr)
    action->bindRobotCommand(myImpl->robotId, commandType);
}

void RyQActionsRobotTools::sendSimpleCommand(int commandType)
{
  RyQRobotCommander *commander = commanderOf(myImpl->robotId);
  if (!RYQ_ASSERT(commander != NULL))
    return;
  commander->sendCommand(commandType);
}

// Returns whether there was a commander to hand the command to, not whether the robot carried it
// out. The flag counts only when isWithFlag is set: send(type, false, true) sends the value false,
// while send(type, false, false) sends the command with no argument.
bool RyQActionsRobotTools::send(int commandType, bool flag, bool isWithFlag)
{
  RyQRobotCommander *commander = commanderOf(myImpl->robotId);
  if (!RYQ_ASSERT(commander != NULL))
    return false;
  if (isWithFlag)
    commander->sendCommand(commandType, flag);
  else
    commander->sendCommand(commandType);
  return true;
}

// Returns 0 when the command was sent and otherwise a non-zero answer: 1 for "No", for a missing
// commander or for a failed send. Callers that must undo a button press rely on that 1.
int RyQActionsRobotTools::confirmAndSendCommand(int commandType, const QString &title,
                                                const QString &text, bool flag,
                                                bool isWithFlag)
{
  // Checked before asking, so the user is not made to confirm a command that cannot be sent.
  // send() looks the commander up again, since it may have gone while the box was open.
  RyQRobotCommander *commander = commanderOf(myImpl->robotId);
  if (!RYQ_ASSERT(commander != NULL))
    return 1;
  RyQRobotCommanderUserPrefs *prefs = RyQRobotCommander::getUserPrefs();
  // Without preferences the question is asked every time, the cautious choice.
  const bool isAsk = prefs == nullptr || prefs->isConfirmCommand(commandType);
  if (isAsk)
  {
    bool isShowAgain = true;
    // The texts carry robot names from the server: shown as plain text.
    const int answer = RyQOptionalMessageBox::warning(
        &isShowAgain, getParentWidget(), tr("%1 - %2").arg(appName(), title), text, tr("&Yes"),
        tr("&No"), QString(), 1, 1, Qt::PlainText);
    // Stored per command type and whatever the answer was; the next call with this type then skips
    // the question and goes straight to send().
    if (!isShowAgain && prefs != nullptr)
      prefs->setConfirmCommand(commandType, false);
    if (answer != 0)
      return answer;
  }
  return send(commandType, flag, isWithFlag) ? 0 : 1;
}

// Same results as confirmAndSendCommand, but whether to ask hangs on a message key instead of the
// command type. One command can thus have two differently worded questions that are silenced
// separately.
int RyQActionsRobotTools::confirmAndSendKeyedCommand(const QString &key, int commandType,
                                                     const QString &title, const QString &text,
                                                     bool flag, bool isWithFlag)
{
  if (!RYQ_ASSERT(commanderOf(myImpl->robotId) != NULL))
    return 1;
  if (RyQOptionalMessageBox::isShowMessage(key))
  {
    const int answer = RyQOptionalMessageBox::warning(
        key, getParentWidget(), tr("%1 - %2").arg(appName(), title), text, tr("&Yes"), tr("&No"),
        QString(), 1, 1, Qt::PlainText);
    if (answer != 0)
      return answer;
  }
  return send(commandType, flag, isWithFlag) ? 0 : 1;
}

// Commands.

void RyQActionsRobotTools::handleResetToHome()
{
  const QString robot = getRobotName();
  // The call to arg binds tighter than the plus sign, so each translated piece fills in its own
  // %1. That is why the robot name is passed twice.
  const QString text = tr("If robot %1 is not at its home position, then this\ncommand may cause "
                          "the robot to become lost.")
                           .arg(robot) +
                       tr("\n\nSend command to robot %1?").arg(robot);
  confirmAndSendCommand(RyQRobotCommander::RESET_TO_HOME, tr("Reset to Home"), text);
}

void RyQActionsRobotTools::handleReloadConfig()
{
  const QString robot = getRobotName();
  RyQRobotToolkit *toolkit = toolkitOf(myImpl->robotId);
  RyQRobotStatusData *status = toolkit != nullptr ? toolkit->getRobotStatusData() : nullptr;
  // A robot that reports this item reloads later, when idle, and so gets another wording. Its
  // question has its own key: silencing it leaves the question for an immediate reload in place.
  if (status != nullptr &&
      status->isItemAvailable(RyQRobotStatusData::IDLE_PROCESSING_PENDING_ITEM))
  {
    // The two-value form of arg replaces %1 and %2 in one pass. A robot named "R%2" therefore
    // keeps its name, while two chained calls would put the application name into it.
    const QString text = tr("Robot %1 will reload its configuration when it is idle.  This may "
                            "change the robot's state and it may be necessary to restart %2 "
                            "afterwards.")
                             .arg(robot, appName()) +
                         tr("\n\nSend command to robot %1?").arg(robot);
    confirmAndSendKeyedCommand("/reloadConfigOnIdle", RyQRobotCommander::RELOAD_CONFIG,
                               tr("Reload Configuration"), text);
    return;
  }
  const QString text = tr("This command may change robot %1's state.  Afterwards,\nit may be "
                          "necessary to restart %2.")
                           .arg(robot, appName()) +
                       tr("\n\nSend command to robot %1?").arg(robot);
  confirmAndSendCommand(RyQRobotCommander::RELOAD_CONFIG, tr("Reload Configuration"), text);
}

// Turning the mode on is sent without a question; turning it off removes a protection and has to
// be confirmed.
void RyQActionsRobotTools::handleSafeDrivePlusStatus(bool isOn)
{
  if (myImpl->isUpdating)
    return;
  if (isOn)
  {
    send(RyQRobotCommander::SET_SAFE_DRIVE, true, true);
    return;
  }
  const QString robot = getRobotName();
  const QString text = tr("This command disables the robot's safe-driving mode.\nUse caution "
                          "when driving robot %1.")
                           .arg(robot) +
                       tr("\n\nSend command to robot %1?").arg(robot);
  // By now the button already shows "off". A result of 1 means nothing was sent, so the button is
  // put back to "on" to match the robot. Example: the user switches off and answers No, the result
  // is 1, and setOn(true) runs with isUpdating set, so a toggle signal from it returns at the top
  // of this handler and sends nothing.
  if (confirmAndSendCommand(RyQRobotCommander::SET_SAFE_DRIVE, tr("Disable Safe Driving"), text,
                            false, true) == 1 &&
      myImpl->safeDrive != nullptr)
  {
    myImpl->isUpdating = true;
    myImpl->safeDrive->setOn(true);
    myImpl->isUpdating = false;
  }
}

void RyQActionsRobotTools::handleAutoDockPlusStatus(bool isOn)
{
  if (myImpl->isUpdating)
    return;
  if (isOn)
  {
    send(RyQRobotCommander::SET_AUTO_DOCK, true, true);
    return;
  }
  const QString robot = getRobotName();
  const QString text = tr("This command disables automatic docking of the robot.\nRobot %1 will "
                          "not return to the dock when its battery\nvoltage is low.")
                           .arg(robot) +
                       tr("\n\nSend command to robot %1?").arg(robot);
  // Works as for safe driving: 1 means not sent, and the button goes back to "on" under the
  // isUpdating guard.
  if (confirmAndSendCommand(RyQRobotCommander::SET_AUTO_DOCK, tr("Disable Auto-Docking"), text,
                            false, true) == 1 &&
      myImpl->autoDock != nullptr)
  {
    myImpl->isUpdating = true;
    myImpl->autoDock->setOn(true);
    myImpl->isUpdating = false;
  }
}

// Copies the robot's reported state into the toggle buttons. It runs on each change of the status
// data, on a robot change and when either button is created.
void RyQActionsRobotTools::updateRobotStatusData()
{
  RyQRobotToolkit *toolkit = toolkitOf(myImpl->robotId);
  RyQRobotStatusData *status = toolkit != nullptr ? toolkit->getRobotStatusData() : nullptr;
  if (status == nullptr)
    return;
  // A robot that does not report this item leaves the button as it is, because its value would say
  // nothing about the robot.
  if (myImpl->safeDrive != nullptr &&
      status->isItemAvailable(RyQRobotStatusData::SAFE_DRIVE_ITEM))
  {
    // The guard has to enclose setOn; without it the reported state would pass through the toggle
    // handler and go back to the robot as a command, or open the "disable" question unasked.
    myImpl->isUpdating = true;
    myImpl->safeDrive->setOn(status->isSafeDriveEnabled());
    myImpl->isUpdating = false;
    myImpl->safeDrive->setToggleToolTips(tr("Disable safe drive mode"),
                                         tr("Enable safe drive mode"));
  }
  if (myImpl->autoDock != nullptr && status->isItemAvailable(RyQRobotStatusData::AUTO_DOCK_ITEM))
  {
    myImpl->isUpdating = true;
    myImpl->autoDock->setOn(status->isAutoDockEnabled());
    myImpl->isUpdating = false;
    myImpl->autoDock->setToggleToolTips(tr("Disable auto-docking"), tr("Enable auto-docking"));
  }
}

void RyQActionsRobotTools::handleShutdownRobot()
{
  const QString text =
      tr("This command will shutdown robot %1.").arg(getRobotName()) + tr("\n\nContinue shutdown?");
  // Has no "show again" choice, so a shutdown is confirmed each time. The robot name is part of
  // the text, hence plain text: markup in a name is shown as typed.
  if (RyQMessageBox::warning(nullptr, tr("%1 - Shutdown Robot").arg(appName()), text, tr("&Yes"),
                             tr("&No"), QString(), 1, 1, Qt::PlainText) == 0)
    sendSimpleCommand(RyQRobotCommander::SHUTDOWN);
}

void RyQActionsRobotTools::handleShutdownAllRobots()
{
  const QString text = tr("<nobr>This command will shutdown <b>all</b> robots.</nobr><br>") +
                       tr("<br>Continue?");
  // The text is fixed and carries no robot name, so AutoText may detect and render its markup.
  if (RyQMessageBox::warning(nullptr, tr("%1 - Shutdown All Robots").arg(appName()), text,
                             tr("&Yes"), tr("&No"), QString(), 1, 1, Qt::AutoText) != 0)
    return;
  if (RyQEnv::getIt() == nullptr)
    return;
  // Goes through the ids the environment lists, not just the current robot. The central server is
  // passed over, so the connection point of the others is not shut down with them.
  for (int id : RyQEnv::getIt()->getRobotIds(true))
  {
    RyQRobotToolkit *toolkit = RyQRobotToolkit::getIt(id);
    if (!RYQ_ASSERT(toolkit != NULL))
      continue;
    if (toolkit->isCentralServer())
      continue;
    RyQRobotCommander *commander = toolkit->getRobotCommander();
    // A robot without a commander cannot be told; the others still are.
    if (!RYQ_ASSERT(commander != NULL))
      continue;
    commander->sendCommand(RyQRobotCommander::SHUTDOWN);
  }
}

void RyQActionsRobotTools::handleStartMapping()
{
  bool isOk = false;
  const QString name = RyQInputTextDialog::getText(
      tr("%1 - Start Scan").arg(appName()), tr("New scan name:"), &isOk, getParentWidget(),
      "startMapDlg", QLineEdit::Normal, QString(), true, false, MAX_SCAN_NAME_LENGTH);
  // A cancelled dialog and an empty name both end here, before any earlier scan result is cleared.
  if (!isOk || name.isEmpty())
    return;
  // Looked up after the dialog closes, because the robot may have changed or gone while the name
  // was being typed.
  RyQRobotCommander *commander = commanderOf(myImpl->robotId);
  if (!RYQ_ASSERT(commander != NULL))
    return;
  if (myImpl->mappingStatus != nullptr)
  {
    // Cleared before sending, so that an answer arriving afterwards is not overwritten and an old
    // result is not taken for the answer to this command.
    myImpl->mappingStatus->setStartResult(NO_ANSWER_YET);
    myImpl->mappingStatus->setEndResult(NO_ANSWER_YET);
  }
  commander->sendCommand(RyQRobotCommander::START_MAPPING, name);
}

void RyQActionsRobotTools::handleStopMapping()
{
  bool isSent = false;
  RyQMappingStatusData *mapping = myImpl->mappingStatus.data();
  // The question is asked only while a scan is known to be running. Without mapping data, or with
  // no scan running, the command is sent straight away.
  if (mapping != nullptr && mapping->isMapping())
  {
    const QString name = mapping->getMappingName();
    // The name goes into rich text and must be escaped, or markup in it would change the message.
    // A scan named "a<b" becomes "(a&lt;b)", which is displayed as (a<b); an empty name leaves out
    // the brackets too.
    const QString part = name.isEmpty() ? QString() : tr("(%1)").arg(name.toHtmlEscaped());
    const QString text = tr("<p><nobr>If the scan %1 is not complete, then </nobr>it will be "
                            "necessary to restart the entire scanning operation.</p><p>Stop "
                            "scanning?</p>")
                             .arg(part);
    RyQRobotCommander *commander = commanderOf(myImpl->robotId);
    if (!RYQ_ASSERT(commander != NULL))
      return;
    // Repeats the scheme of confirmAndSendCommand instead of calling it, because that method shows
    // its text as plain text and this one needs rich text.
    RyQRobotCommanderUserPrefs *prefs = RyQRobotCommander::getUserPrefs();
    int answer = 0;
    if (prefs == nullptr || prefs->isConfirmCommand(RyQRobotCommander::STOP_MAPPING))
    {
      bool isShowAgain = true;
      answer = RyQOptionalMessageBox::warning(
          &isShowAgain, getParentWidget(), tr("%1 - %2").arg(appName(), tr("Stop Scan")), text,
          tr("&Yes"), tr("&No"), QString(), 1, 1, Qt::RichText);
      if (!isShowAgain && prefs != nullptr)
        prefs->setConfirmCommand(RyQRobotCommander::STOP_MAPPING, false);
    }
    // The order matters: send() is reached only after a yes, or when the question was switched off
    // and answer kept its starting value 0.
    isSent = answer == 0 && send(RyQRobotCommander::STOP_MAPPING, false, false);
  }
  else
  {
    isSent = send(RyQRobotCommander::STOP_MAPPING, false, false);
  }
  // Results are cleared just when the command was handed over; after a "No" the earlier ones stay
  // valid.
  if (isSent && mapping != nullptr)
  {
    mapping->setStartResult(NO_ANSWER_YET);
    mapping->setEndResult(NO_ANSWER_YET);
  }
}

// A second scan cannot be started while one is running. Without mapping data the action keeps the
// state it had.
void RyQActionsRobotTools::handleMappingChanged()
{
  if (myImpl->mappingStatus != nullptr && myImpl->startMapping != nullptr)
    myImpl->startMapping->setEnabled(!myImpl->mappingStatus->isMapping());
}

// Windows.

void RyQActionsRobotTools::handleEditConfig()
{
  if (myImpl->configDialog == nullptr)
    myImpl->configDialog = new RyQConfigDialog(myImpl->robotId, getParentWidget(), nullptr,
                                               false, Qt::WindowFlags(), true, false);
  // Makes closing destroy the window, which empties the QPointer, so the next click builds a new
  // one for the robot that is current then.
  myImpl->configDialog->setAttribute(Qt::WA_DeleteOnClose);
  myImpl->configDialog->show();
  myImpl->configDialog->raise();
}

void RyQActionsRobotTools::handleEditServerConfig()
{
  if (myImpl->serverConfigDialog == nullptr)
  {
    // Takes the robot's own id, like the window for the robot's configuration; the final true is
    // what differs in the two calls.
    myImpl->serverConfigDialog = new RyQConfigDialog(
        myImpl->robotId, getParentWidget(), nullptr, false, Qt::WindowFlags(), true, true);
    myImpl->serverConfigDialog->setAttribute(Qt::WA_DeleteOnClose);
    RyQRobotToolkit *toolkit = toolkitOf(myImpl->robotId);
    RyQConfigData *serverConfig = toolkit != nullptr ? toolkit->getServerConfigData() : nullptr;
    // The server's name is found through the id stored in its configuration data. If any step of
    // the lookup fails the name stays empty and the title reads "App - Central  Configuration" for
    // an application called App.
    RyQRobotToolkit *server =
        serverConfig != nullptr ? toolkitOf(serverConfig->robotId()) : nullptr;
    const QString serverName = server != nullptr ? server->getRobotName() : QString();
    myImpl->serverConfigDialog->setWindowTitle(
        tr("%1 - Central %2 Configuration").arg(appName(), serverName));
  }
  myImpl->serverConfigDialog->show();
  myImpl->serverConfigDialog->raise();
}

void RyQActionsRobotTools::handleEditMessageOfTheDay()
{
  if (myImpl->motdDialog == nullptr)
  {
    myImpl->motdDialog = new RyQMessageOfTheDayDialog(myImpl->robotId, appName(),
                                                      getParentWidget(), nullptr,
                                                      Qt::WindowFlags(), true);
    myImpl->motdDialog->setAttribute(Qt::WA_DeleteOnClose);
  }
  myImpl->motdDialog->show();
  myImpl->motdDialog->raise();
}

void RyQActionsRobotTools::handleEditServerMessageOfTheDay()
{
  RyQRobotToolkit *toolkit = toolkitOf(myImpl->robotId);
  if (!RYQ_ASSERT(toolkit != NULL))
    return;
  const int serverId = toolkit->getParentRobotId();
  if (myImpl->serverMotdDialog != nullptr)
  {
    // The window may still be open from an earlier robot with another parent server, and
    // setRobotId does not touch it, so it is pointed to the present server here.
    myImpl->serverMotdDialog->setRobotId(serverId);
  }
  else
  {
    myImpl->serverMotdDialog = new RyQMessageOfTheDayDialog(
        serverId, appName(), getParentWidget(), nullptr, Qt::WindowFlags(), false);
    myImpl->serverMotdDialog->setAttribute(Qt::WA_DeleteOnClose);
  }
  myImpl->serverMotdDialog->show();
  myImpl->serverMotdDialog->raise();
}

void RyQActionsRobotTools::handleShowTasks()
{
  // Built at the first click and then reused. Unlike the configuration windows, it is not given
  // the delete-on-close attribute here.
  if (myImpl->taskListDialog == nullptr)
  {
    RyQRobotToolkit *toolkit = toolkitOf(myImpl->robotId);
    const QString caption = tr("%1 - Robot Task List").arg(appName());
    myImpl->taskListDialog = new RyQTaskListDialog(
        caption, toolkit != nullptr ? toolkit->getTaskListData() : nullptr, getParentWidget());
    myImpl->taskListDialog->setWindowTitle(caption);
  }
  myImpl->taskListDialog->show();
  myImpl->taskListDialog->raise();
}

void RyQActionsRobotTools::handleCustomCommands()
{
  if (myImpl->commandDialog == nullptr)
  {
    RyQEnv *env = RyQEnv::getIt();
    // Each picture falls back to an empty one when there is no environment, so the window can
    // still be built.
    const QIcon sendIcon =
        env != nullptr ? env->getIconSet("robot_command.png", "robot/", false) : QIcon();
    const QPixmap plain =
        env != nullptr ? env->getPixmap("robot_command_plain.png", "robot/") : QPixmap();
    const QPixmap param =
        env != nullptr ? env->getPixmap("robot_command_param.png", "robot/") : QPixmap();
    // Not a follower of the current robot of its own: the set hands it
    // every robot it turns to.
    myImpl->commandDialog = new RyQRobotCommandDialog(
        myImpl->robotId, sendIcon, plain, param, tr("%1 - %2").arg(appName(), getRobotName()),
        getParentWidget(), nullptr, false, Qt::WindowFlags(), false);
  }
  myImpl->commandDialog->show();
  myImpl->commandDialog->raise();
}

void RyQActionsRobotTools::updateCustomCommands()
{
  if (myImpl->customCommands != nullptr)
    myImpl->customCommands->setEnabled(isCustomCommandsAvailable());
}

void RyQActionsRobotTools::updateShowTasks()
{
  if (myImpl->showTasks == nullptr)
    return;
  // The order of the operands matters: isServing stops the evaluation before the toolkit is asked
  // for its task list without a connection.
  myImpl->showTasks->setEnabled(isServing(toolkitOf(myImpl->robotId)) && isShowTasksAvailable());
}

void RyQActionsRobotTools::updateMessagesOfTheDay()
{
  // An entry for a server that offers no message of the day would open an
  // empty box that can do nothing.
  RyQRobotToolkit *toolkit = toolkitOf(myImpl->robotId);
  // Again isServing comes first, because the availability test reaches for the commander and the
  // message manager.
  if (myImpl->editMotd != nullptr)
    myImpl->editMotd->setEnabled(isServing(toolkit) && isEditMessageOfTheDayAvailable());
  if (myImpl->editServerMotd != nullptr)
  {
    // The parent's connection counts here, not the robot's. A null parent id ends the test before
    // any server is looked up, and isServing is false for a parent without a toolkit.
    const int serverId = toolkit != nullptr ? toolkit->getParentRobotId() : 0;
    myImpl->editServerMotd->setEnabled(serverId != RyQ::NULL_ROBOT_ID &&
                                       isServing(toolkitOf(serverId)) &&
                                       isEditServerMessageOfTheDayAvailable());
  }
}

void RyQActionsRobotTools::handleConfigChanged(int type)
{
  // Changes of type 1 do not affect this action. setRobotId passes 0 to get past this test and
  // force a first update.
  if (type == 1 || myImpl->editConfig == nullptr)
    return;
  RyQRobotToolkit *toolkit = toolkitOf(myImpl->robotId);
  RyQConfigData *config = toolkit != nullptr ? toolkit->getConfigData() : nullptr;
  const bool isEnabled = config != nullptr && !config->isEmpty();
  // Compares with the state last requested, so that setEnabled is called only when something
  // changes.
  if (myImpl->editConfig->isEnabledRequested() != isEnabled)
    myImpl->editConfig->setEnabled(isEnabled);
}

// Rebinding.

void RyQActionsRobotTools::setRobotId(int robotId)
{
  // Letting go comes first: signals of the old robot must not reach this set once the id has
  // changed, or they would update the actions with the wrong robot's data. Passing nullptr for
  // signal and slot cuts every connection between the two objects.
  if (myImpl->mappingStatus != nullptr)
    disconnect(myImpl->mappingStatus, nullptr, this, nullptr);
  myImpl->mappingStatus = nullptr;
  // The data objects may already have been destroyed with their robot; their QPointers are null
  // then and there is nothing left to cut.
  for (QObject *followed : {myImpl->statusData.data(), myImpl->configData.data()})
    if (followed != nullptr)
      disconnect(followed, nullptr, this, nullptr);
  myImpl->statusData = nullptr;
  myImpl->configData = nullptr;
  if (myImpl->commander != nullptr)
    disconnect(myImpl->commander, &RyQRobotCommander::customCommandsChanged, this, nullptr);
  myImpl->commander = nullptr;
  // On the first call both handles are still default-constructed; disconnecting such a handle, or
  // one already cut, just returns false.
  disconnect(myImpl->toolkitConnection);
  disconnect(myImpl->serverConnection);
  // Must come before everything below, since the update helpers, the availability tests and
  // bindAction all read the robot from this field.
  myImpl->robotId = robotId;
  if (myImpl->commandDialog != nullptr)
    myImpl->commandDialog->setRobotId(robotId);

  RyQRobotToolkit *toolkit = toolkitOf(robotId);
  // Without a toolkit the followed pointers simply stay null, and the updates after this block
  // disable the entries that need a server.
  if (toolkit != nullptr)
  {
    myImpl->mappingStatus = toolkit->getMappingStatusData();
    if (myImpl->mappingStatus != nullptr)
    {
      connect(myImpl->mappingStatus, SIGNAL(dataChanged()), this, SLOT(handleMappingChanged()));
      // The signal announces later changes only, so the present state is read once by hand. The
      // status and configuration data below are treated likewise.
      handleMappingChanged();
    }
    if (RyQRobotStatusData *status = toolkit->getRobotStatusData())
    {
      // Kept as a plain QObject pointer, which is all that disconnecting at the next robot change
      // needs.
      myImpl->statusData = status;
      connect(status, SIGNAL(dataChanged()), this, SLOT(updateRobotStatusData()));
      updateRobotStatusData();
    }
    if (RyQConfigData *config = toolkit->getConfigData())
    {
      myImpl->configData = config;
      connect(config, &RyQConfigData::configChanged, this,
              &RyQActionsRobotTools::handleConfigChanged);
      handleConfigChanged(0);
    }
    // The custom commands arrive in their own lists, after the connection.
    myImpl->commander = toolkit->isConnected() ? toolkit->getRobotCommander() : nullptr;
    if (myImpl->commander != nullptr)
      connect(myImpl->commander, &RyQRobotCommander::customCommandsChanged, this,
              &RyQActionsRobotTools::updateCustomCommands);
    // What the server offers is known once it is connected.
    myImpl->toolkitConnection =
        connect(toolkit, qOverload<bool>(&RyQRobotToolkit::connectionChanged), this, [this] {
          // The signal's bool is not used: both updates read the connection state from the toolkit
          // themselves, so one lambda serves gaining and losing the connection. With this set as
          // the context object, the connection ends when the set is destroyed.
          updateShowTasks();
          updateMessagesOfTheDay();
        });
    // A robot without a parent server yields null here, and no second connection is made.
    if (RyQRobotToolkit *server = toolkitOf(toolkit->getParentRobotId()))
      myImpl->serverConnection =
          connect(server, qOverload<bool>(&RyQRobotToolkit::connectionChanged), this,
                  &RyQActionsRobotTools::updateMessagesOfTheDay);
  }
  // Outside the toolkit test on purpose: with no robot these calls still have to run, to switch
  // off what the previous robot had enabled.
  updateCustomCommands();
  updateShowTasks();
  updateMessagesOfTheDay();

  // Runs after handleConfigChanged(0) above and so has the last word on a robot change; its test
  // also asks for an editable section.
  if (myImpl->editConfig != nullptr)
    myImpl->editConfig->setEnabled(isEditConfigAvailable());
  if (myImpl->editServerConfig != nullptr)
    myImpl->editServerConfig->setEnabled(isEditServerConfigAvailable());

  // Binds the actions created so far to the new robot id; those still null are skipped. The
  // shutdown command is bound twice, since two actions stand for it.
  bindAction(myImpl->resetToHome, RyQRobotCommander::RESET_TO_HOME);
  bindAction(myImpl->reloadConfig, RyQRobotCommander::RELOAD_CONFIG);
  bindAction(myImpl->safeDrive, RyQRobotCommander::SET_SAFE_DRIVE);
  bindAction(myImpl->autoDock, RyQRobotCommander::SET_AUTO_DOCK);
  bindAction(myImpl->shutdown, RyQRobotCommander::SHUTDOWN);
  bindAction(myImpl->shutdownAll, RyQRobotCommander::SHUTDOWN);
  bindAction(myImpl->startMapping, RyQRobotCommander::START_MAPPING);
  bindAction(myImpl->stopMapping, RyQRobotCommander::STOP_MAPPING);
}
