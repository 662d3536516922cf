/*
 * Builds the actions that command one robot and keeps their look in step with that robot's data. A
 * getter creates its action on first use; a click runs a handler that looks the commander up by
 * robot ID and sends a command. In the other direction, setRobotId() lets go of the old robot's
 * audio, docking, status and commander objects, connects to those of the new one and rebinds the
 * actions that exist. Signals from those objects then run the update methods, which enable, toggle
 * or re-icon actions and announce a pause. The constructor connects to no robot data, so nothing
 * is followed until setRobotId() has run.
 */
#include "RyQActionsRobot.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QtDebug>

#include "RyQAction.h"
#include "RyQAudioData.h"
#include "RyQDockingStatusData.h"
#include "RyQEnv.h"
#include "RyQGlobal.h"
#include "RyQLocationUserPrefs.h"
#include "RyQMapData.h"
#include "RyQOptionalMessageBox.h"
#include "RyQRobotCommander.h"
#include "RyQRobotCommanderUserPrefs.h"
#include "RyQRobotStatusData.h"
#include "RyQRobotToolkit.h"
#include "RyQUnaskedWindows.h"

namespace
{
// Ticks per pause announcement: 17 ticks of 500 ms make 8.5 seconds. The number is odd so that
// handleTimeout(), which decrements before choosing, shows the pause icon on the first tick (16)
// and again on the last (0).
const int FLASH_COUNT = 17;
const int FLASH_INTERVAL_MS = 500;

// Filters out the null ID before the lookup, so callers have a single test, for nullptr, that
// covers having no robot at all.
RyQRobotToolkit *toolkitOf(int robotId)
{
  return robotId != RyQ::NULL_ROBOT_ID ? RyQRobotToolkit::getIt(robotId) : nullptr;
}

// Resolved afresh on each call instead of being stored, so a handler that runs after the toolkit
// has gone gets nullptr and not a stale pointer.
RyQRobotCommander *commanderOf(int robotId)
{
  RyQRobotToolkit *toolkit = toolkitOf(robotId);
  return toolkit != nullptr ? toolkit->getRobotCommander() : nullptr;
}

// Gives an empty string while there is no RyQEnv, so message boxes can use it without a test of
// their own.
QString appName()
{
  return RyQEnv::getIt() != nullptr ? RyQEnv::getIt()->getAppName() : QString();
}

// An empty result stands both for missing preferences and for a goal that was never set;
// handleComeHere() and handleLocationPrefsChanged() treat the two alike.
QString nearestGoalName()
{
  RyQLocationUserPrefs *prefs =
      RyQEnv::getIt() != nullptr ? RyQEnv::getIt()->getLocationUserPrefs() : nullptr;
  return prefs != nullptr ? prefs->getNearestGoalName() : QString();
}
} // namespace

// State shared by the getters, handlers and update methods. Objects that belong to others are held
// through QPointer, which turns null when they are destroyed.
struct RyQActionsRobot::Impl
{
  int robotId = RyQ::NULL_ROBOT_ID;
  // May turn null before this object goes. A pause box created after that has no parent, which is
  // the case the destructor cleans up.
  QPointer<QWidget> parentWidget;
  // Created at the first pause as a child of this object and reused afterwards; null means that no
  // pause has been announced yet.
  QTimer *flashTimer = nullptr;
  // Ticks left in the current flashing. It is reset to 0 when the robot is not paused, and
  // handleTimeout() then takes it to -1.
  int flashCount = 0;
  QIcon waitIcon;
  QIcon pauseIcon;
  // This and the next fields down to pauseValue hold the status last shown. updateCancelWait()
  // compares against them to tell a real change from a repeated signal.
  bool isWaitingOrPaused = false;
  bool isPauseKnown = false;
  int waitValue = 0;
  int pauseValue = 0;
  QPointer<RyQOptionalMessageBox> pauseBox;
  // The message box receives the address of this flag, so it has to stay at a fixed place while
  // the box exists. It is reloaded from the user's preferences at each new pause.
  bool isShowPauseBox = true;
  // Carries the listening choice from one robot to the next. It is updated only from a robot that
  // serves audio, so passing through a silent robot does not lose the choice.
  bool wasListening = false;
  // The action pointers stay null until their getters are called, so code that touches them has to
  // test first.
  RyQAction *stopAction = nullptr;
  RyQAction *stopAllAction = nullptr;
  RyQAction *comeHereAction = nullptr;
  RyQAction *homeAction = nullptr;
  RyQAction *dockPlusStatusAction = nullptr;
  RyQAction *dockAction = nullptr;
  RyQAction *undockAction = nullptr;
  RyQAction *followAction = nullptr;
  RyQAction *wanderAction = nullptr;
  RyQAction *tourGoalsAction = nullptr;
  RyQAction *listenAction = nullptr;
  RyQAction *cancelWaitAction = nullptr;
  RyQAction *myDriveAction = nullptr;
  // Command type that stands for driving on this robot, or -1 if its commander offers none. See
  // updateDriveCommand().
  int driveCommand = -1;
  // Last enabled state reported for driveCommand. Kept apart from the action because the action is
  // not disabled while it is switched on.
  bool isDriveCommandEnabled = false;
  // True only while updateDocking() sets the toggle itself, so that handleDockPlusStatus() can
  // tell a robot's report from a user's click.
  bool isUpdatingDocking = false;
  // The data and commander followed for the current robot, to let go of
  // them on the next change even when the toolkit has gone.
  QPointer<QObject> dockingData;
  QPointer<QObject> statusData;
  QPointer<QObject> commander;
  // Typed, unlike the pointers above, because the sound handlers call it. Null also when the robot
  // was not connected at the time of setRobotId().
  QPointer<RyQAudioData> audioData;
  // Optional second place to look for a goal; it may be empty and may return nullptr, and
  // handleComeHere() tests for both.
  std::function<RyQMapData *()> mapSource;
};

RyQActionsRobot::RyQActionsRobot(int robotId, QWidget *parentWidget, QObject *parent,
                                 bool isFollowingRobot)
  : RyQActionSet(parent), myImpl(new Impl)
{
  myImpl->robotId = robotId;
  myImpl->parentWidget = parentWidget;
  // Done here so that isDriveAvailable() already answers for the given robot before any
  // setRobotId().
  updateDriveCommand();
  RyQLocationUserPrefs *prefs =
      RyQEnv::getIt() != nullptr ? RyQEnv::getIt()->getLocationUserPrefs() : nullptr;
  if (prefs != nullptr)
    connect(prefs, SIGNAL(prefsChanged()), this, SLOT(handleLocationPrefsChanged()));
  if (isFollowingRobot && RyQEnv::getIt() != nullptr)
    RyQEnv::getIt()->addRobotIdListener(this);
}

RyQActionsRobot::~RyQActionsRobot()
{
  if (myImpl->flashTimer != nullptr)
  {
    qDebug("RyQActionsRobot::dtor timer %s id = %i",
           qPrintable(myImpl->flashTimer->objectName()), myImpl->flashTimer->timerId());
    // The timer itself is a child of this object and is deleted by QObject; stopping it first
    // keeps it from ticking during destruction.
    myImpl->flashTimer->stop();
  }
  // A pause box without a parent widget has no one else to delete it.
  if (myImpl->pauseBox != nullptr && myImpl->pauseBox->parent() == nullptr)
    delete myImpl->pauseBox.data();
}

int RyQActionsRobot::robotId()
{
  return myImpl->robotId;
}

int RyQActionsRobot::getDriveCommand() const
{
  return myImpl->driveCommand;
}

int RyQActionsRobot::getFlashCount() const
{
  return myImpl->flashCount;
}

QWidget *RyQActionsRobot::getPauseBox() const
{
  return myImpl->pauseBox.data();
}

void RyQActionsRobot::setMapSource(std::function<RyQMapData *()> source)
{
  myImpl->mapSource = std::move(source);
}

// The actions.

RyQAction *RyQActionsRobot::getStopRobotAction()
{
  // The pattern of all the getters: create on the first call, return the same object later. The
  // handler is named in a SLOT() string, so a renamed slot is not caught by the compiler.
  if (myImpl->stopAction == nullptr)
  {
    myImpl->stopAction = createAction("robot_stop.png", "robot/", tr("&Stop"), tr("Stop robot"),
                                      SLOT(handleStopRobot()), "/Stop");
    myImpl->stopAction->setWhatsThis(tr("<p>Click this button to stop the robot.  </p>"));
  }
  return myImpl->stopAction;
}

RyQAction *RyQActionsRobot::getStopAllRobotsAction()
{
  if (myImpl->stopAllAction == nullptr)
  {
    myImpl->stopAllAction =
        createAction("robot_stop_all.png", "robot/", tr("Stop &All"), tr("Stop all robots"),
                     SLOT(handleStopAllRobots()), "/StopAll");
    myImpl->stopAllAction->setWhatsThis(tr("<p>Click this button to stop ALL robots.  </p>"));
  }
  return myImpl->stopAllAction;
}

RyQAction *RyQActionsRobot::getComeHereAction()
{
  if (myImpl->comeHereAction == nullptr)
  {
    myImpl->comeHereAction = createAction(
        "robot_come_here.png", "robot/", tr("C&ome Here"),
        tr("Send robot here (i.e. to the nearest goal)"), SLOT(handleComeHere()), "/ComeHere");
    myImpl->comeHereAction->setWhatsThis(
        tr("<p>Click this button to send the robot here (i.e. to the nearest goal).  See Main "
           "Menu, Tools, Preferences..., Computer ID.  </p>"));
  }
  return myImpl->comeHereAction;
}

RyQAction *RyQActionsRobot::getSendRobotHomeAction()
{
  if (myImpl->homeAction == nullptr)
  {
    myImpl->homeAction = createAction("robot_home.png", "robot/", tr("&Home"),
                                      tr("Send robot to home"), SLOT(handleSendRobotHome()),
                                      "/Home");
    myImpl->homeAction->setWhatsThis(
        tr("<p>Click this button to send the robot to its home location.  </p>"));
  }
  return myImpl->homeAction;
}

RyQAction *RyQActionsRobot::getDockAction()
{
  if (myImpl->dockAction == nullptr)
  {
    myImpl->dockAction = createAction("robot_dock.png", "robot/", tr("&Dock"),
                                      tr("Send robot to dock"), SLOT(handleDock()), "/dock");
    myImpl->dockAction->setWhatsThis(
        tr("<p>Click this button to send the robot to its dock.  </p>"));
  }
  return myImpl->dockAction;
}

RyQAction *RyQActionsRobot::getUndockAction()
{
  if (myImpl->undockAction == nullptr)
  {
    myImpl->undockAction = createAction("robot_undock.png", "robot/", tr("&Undock"),
                                        tr("Request robot leave dock"), SLOT(handleUndock()),
                                        "/undock");
    myImpl->undockAction->setWhatsThis(
        tr("<p>Click this button to request that the robot leaves its dock.  </p>"));
  }
  return myImpl->undockAction;
}

RyQAction *RyQActionsRobot::getDockPlusStatusAction()
{
  if (myImpl->dockPlusStatusAction == nullptr)
  {
    myImpl->dockPlusStatusAction =
        createToggleAction("robot_dock.png", "robot/", tr("Doc&k"), tr("Send robot to dock"),
                           SLOT(handleDockPlusStatus(bool)), "/DockPlusStatus");
    myImpl->dockPlusStatusAction->setWhatsThis(
        tr("<p>Turn on this button to send the robot to its dock.  Turn off the button to "
           "cancel the request.  </p>"));
    myImpl->dockPlusStatusAction->setToggleToolTips(tr("Undock robot"), tr("Send robot to dock"));
    // Docking signals that came earlier had no toggle to update. This call gives the new one the
    // robot's present state instead of leaving it off until the next change.
    updateDocking();
  }
  return myImpl->dockPlusStatusAction;
}

RyQAction *RyQActionsRobot::getFollowAction()
{
  if (myImpl->followAction == nullptr)
  {
    myImpl->followAction =
        createAction("robot_follow.png", "robot/", tr("&Follow"),
                     tr("Tell robot to follow someone who approaches"), SLOT(handleFollow()),
                     "/Follow");
    myImpl->followAction->setWhatsThis(
        tr("<p>Click this button to have the robot wait for someone to approach and then "
           "follow them.</p>"));
  }
  return myImpl->followAction;
}

RyQAction *RyQActionsRobot::getWanderAction()
{
  if (myImpl->wanderAction == nullptr)
  {
    myImpl->wanderAction = createAction("robot_wander.png", "robot/", tr("&Wander"),
                                        tr("Send robot wandering"), SLOT(handleWander()),
                                        "/Wander");
    myImpl->wanderAction->setWhatsThis(
        tr("<p>Click this button to have the robot wander aimlessly, avoiding any obstacles "
           "that it encounters.  </p>"));
  }
  return myImpl->wanderAction;
}

RyQAction *RyQActionsRobot::getTourGoalsAction()
{
  if (myImpl->tourGoalsAction == nullptr)
  {
    myImpl->tourGoalsAction =
        createAction("robot_tour_goals.png", "robot/", tr("&Tour Goals"),
                     tr("Send robot to tour goals"), SLOT(handleTourGoals()), "/TourGoals");
    myImpl->tourGoalsAction->setWhatsThis(
        tr("<p>Click this button to send the robot on a tour of all goals.  </p>"));
  }
  return myImpl->tourGoalsAction;
}

RyQAction *RyQActionsRobot::getListenAction()
{
  if (myImpl->listenAction == nullptr)
  {
    myImpl->listenAction = createToggleAction("robot_listen.png", "robot/", tr("&Listen"),
                                              tr("Listen"), SLOT(handleListen(bool)), "/Listen");
    myImpl->listenAction->setWhatsThis(
        tr("<p>Turn on this button to receive audio from the robot.  </p>"));
    myImpl->listenAction->setToggleToolTips(tr("Stop listening"), tr("Listen"));
  }
  return myImpl->listenAction;
}

RyQAction *RyQActionsRobot::getCancelWaitAction()
{
  if (myImpl->cancelWaitAction == nullptr)
  {
    myImpl->cancelWaitAction =
        createAction("continue.png", "robot/", tr("&Continue"),
                     tr("Stop waiting and continue to next goal"), SLOT(handleCancelWait()),
                     "/cancelWait");
    myImpl->cancelWaitAction->setWhatsThis(
        tr("<p>Click this button to request the robot stop waiting and continue to the next "
           "goal.  </p>"));
    // Both icons must be loaded before updateCancelWait() below: if the robot is already paused,
    // that call opens the pause box, which draws pauseIcon.
    RyQEnv *env = RyQEnv::getIt();
    if (env != nullptr)
    {
      myImpl->waitIcon = env->getIconSet("cancel_wait.png", "robot/", false);
      myImpl->pauseIcon = env->getIconSet("cancel_pause.png", "robot/", false);
    }
    // updateCancelWait() returns at once while the action is null, so a wait or pause that began
    // earlier is picked up only here.
    updateCancelWait();
  }
  return myImpl->cancelWaitAction;
}

RyQAction *RyQActionsRobot::getDriveAction()
{
  if (myImpl->myDriveAction == nullptr)
  {
    myImpl->myDriveAction =
        createToggleAction("robot_drive.png", "robot/", tr("D&rive"),
                           tr("Show tools to drive robot"), SLOT(handleDriveToggled(bool)),
                           "/Drive");
    myImpl->myDriveAction->setWhatsThis(
        tr("<p>Turn on this button to show tools to drive the robot.  </p>"));
    myImpl->myDriveAction->setToggleToolTips(tr("Hide drive robot tools"),
                                             tr("Show tools to drive robot"));
  }
  return myImpl->myDriveAction;
}

// Availability.

bool RyQActionsRobot::isCommandAvailable(int commandType)
{
  RyQRobotCommander *commander = commanderOf(myImpl->robotId);
  return commander != nullptr && commander->isCommandAvailable(commandType);
}

bool RyQActionsRobot::isStopRobotAvailable()
{
  return isCommandAvailable(RyQRobotCommander::STOP);
}

// A plain STOP is enough, because handleStopAllRobots() falls back to stopping the robots one by
// one.
bool RyQActionsRobot::isStopAllRobotsAvailable()
{
  return isCommandAvailable(RyQRobotCommander::STOP_ALL_ROBOTS) || isStopRobotAvailable();
}

// Needs SET_HERE_GOAL as well as GO_TO_GOAL, although handleComeHere() sends only the latter.
bool RyQActionsRobot::isComeHereAvailable()
{
  return isCommandAvailable(RyQRobotCommander::GO_TO_GOAL) &&
         isCommandAvailable(RyQRobotCommander::SET_HERE_GOAL);
}

bool RyQActionsRobot::isSendRobotHomeAvailable()
{
  return isCommandAvailable(RyQRobotCommander::HOME);
}

bool RyQActionsRobot::isDockAvailable()
{
  return isCommandAvailable(RyQRobotCommander::DOCK);
}

bool RyQActionsRobot::isUndockAvailable()
{
  return isCommandAvailable(RyQRobotCommander::UNDOCK);
}

// Docking data alone makes the toggle worth showing, since it then displays the state even if
// neither command is offered.
bool RyQActionsRobot::isDockPlusStatusAvailable()
{
  RyQRobotToolkit *toolkit = toolkitOf(myImpl->robotId);
  return (toolkit != nullptr && toolkit->getDockingStatusData() != nullptr) ||
         isDockAvailable() || isUndockAvailable();
}

bool RyQActionsRobot::isFollowAvailable()
{
  return isCommandAvailable(RyQRobotCommander::FOLLOW);
}

bool RyQActionsRobot::isWanderAvailable()
{
  return isCommandAvailable(RyQRobotCommander::WANDER);
}

bool RyQActionsRobot::isTourGoalsAvailable()
{
  return isCommandAvailable(RyQRobotCommander::TOUR_GOALS);
}

// The connection is tested before getAudioData() for the reason given in setRobotId(): audio first
// asked for without a live connection would never learn what the server offers.
bool RyQActionsRobot::isListenAvailable()
{
  RyQRobotToolkit *toolkit = toolkitOf(myImpl->robotId);
  RyQAudioData *audio =
      toolkit != nullptr && toolkit->isConnected() ? toolkit->getAudioData() : nullptr;
  return audio != nullptr && audio->serverCanServeAudio();
}

bool RyQActionsRobot::isCancelWaitAvailable()
{
  return isCommandAvailable(RyQRobotCommander::CANCEL_WAIT) ||
         isCommandAvailable(RyQRobotCommander::CANCEL_PAUSE);
}

// Reads the choice stored by updateDriveCommand() and does not ask the commander again.
bool RyQActionsRobot::isDriveAvailable()
{
  return myImpl->driveCommand != -1;
}

// Commands.

void RyQActionsRobot::bindAction(RyQAction *action, int commandType)
{
  if (action != nullptr)
    action->bindRobotCommand(myImpl->robotId, commandType);
}

// Common path of the one-command handlers. Without a commander the click is logged and dropped,
// with no message to the user.
void RyQActionsRobot::sendSimpleCommand(int commandType)
{
  RyQRobotCommander *commander = commanderOf(myImpl->robotId);
  if (commander == nullptr)
  {
    qDebug("RyQActionsRobot::sendSimpleCommand(%i) no commander for robot ID = %i", commandType,
           myImpl->robotId);
    return;
  }
  commander->sendCommand(commandType);
}

// Runs at construction and in setRobotId(). RATIO_DRIVE wins if both are offered; a robot with
// DRIVE alone gets DRIVE, and one with neither keeps -1.
void RyQActionsRobot::updateDriveCommand()
{
  myImpl->driveCommand = -1;
  RyQRobotCommander *commander = commanderOf(myImpl->robotId);
  if (commander == nullptr)
    return;
  if (commander->isCommandAvailable(RyQRobotCommander::RATIO_DRIVE))
    myImpl->driveCommand = RyQRobotCommander::RATIO_DRIVE;
  else if (commander->isCommandAvailable(RyQRobotCommander::DRIVE))
    myImpl->driveCommand = RyQRobotCommander::DRIVE;
}

void RyQActionsRobot::handleStopRobot()
{
  sendSimpleCommand(RyQRobotCommander::STOP);
}

void RyQActionsRobot::handleSendRobotHome()
{
  sendSimpleCommand(RyQRobotCommander::HOME);
}

void RyQActionsRobot::handleDock()
{
  sendSimpleCommand(RyQRobotCommander::DOCK);
}

void RyQActionsRobot::handleUndock()
{
  sendSimpleCommand(RyQRobotCommander::UNDOCK);
}

void RyQActionsRobot::handleFollow()
{
  sendSimpleCommand(RyQRobotCommander::FOLLOW);
}

void RyQActionsRobot::handleWander()
{
  sendSimpleCommand(RyQRobotCommander::WANDER);
}

void RyQActionsRobot::handleTourGoals()
{
  sendSimpleCommand(RyQRobotCommander::TOUR_GOALS);
}

void RyQActionsRobot::handleStopAllRobots()
{
  // Key under which the user's choice to skip this question is looked up. If the message is
  // switched off, the robots are stopped without asking.
  const QString key = QStringLiteral("/stopAllRobots");
  if (RyQOptionalMessageBox::isShowMessage(key))
  {
    const int answer = RyQOptionalMessageBox::warning(
        key, QApplication::activeWindow(), appName(), tr("Stop <b>all</b> robots?"), tr("Yes"),
        tr("No"), QString(), 1, 1, Qt::AutoText);
    // Buttons count from 0, so 1 is the second label, No.
    if (answer == 1)
      return;
  }
  // One STOP_ALL_ROBOTS sent through the current robot is preferred. The loop below is for
  // commanders that lack it, or for having no current robot.
  RyQRobotCommander *own = commanderOf(myImpl->robotId);
  if (own != nullptr && own->isCommandAvailable(RyQRobotCommander::STOP_ALL_ROBOTS))
  {
    sendSimpleCommand(RyQRobotCommander::STOP_ALL_ROBOTS);
    return;
  }
  if (RyQEnv::getIt() == nullptr)
    return;
  for (int id : RyQEnv::getIt()->getRobotIds(true))
  {
    RyQRobotCommander *commander = commanderOf(id);
    // A robot is passed over if it lacks STOP or has it disabled. With IDs 1, 2 and 3 and STOP
    // disabled on 2, robots 1 and 3 still get the command.
    if (commander != nullptr && commander->isCommandAvailable(RyQRobotCommander::STOP) &&
        commander->isCommandEnabled(RyQRobotCommander::STOP))
      commander->sendCommand(RyQRobotCommander::STOP);
  }
}

void RyQActionsRobot::handleComeHere()
{
  const QString goal = nearestGoalName();
  if (goal.isEmpty())
  {
    qDebug("RyQActionsRobot::handleComeHere() nearest goal name is undefined");
    // The action stays disabled until handleLocationPrefsChanged() finds a goal name, either after
    // a change of preferences or at the next setRobotId().
    if (myImpl->comeHereAction != nullptr)
      myImpl->comeHereAction->setEnabled(false);
    RyQMessageBox::warning(
        QApplication::activeWindow(), appName(),
        tr("The \"Come Here\" feature requires a defined nearest goal name.\n\nTo configure "
           "this installation of %1, please select Main Menu, Tools, Preferences... and click "
           "on the Computer ID tab.")
            .arg(appName()),
        tr("OK"));
    return;
  }
  // The goal is looked for in the map the robot's toolkit knows, and in
  // the one beside which the actions are used: a robot that names its map
  // only in its configuration leaves its toolkit without one.
  RyQRobotToolkit *toolkit = toolkitOf(myImpl->robotId);
  RyQMapData *robotMap = toolkit != nullptr ? toolkit->getMapData() : nullptr;
  RyQMapData *shownMap = myImpl->mapSource ? myImpl->mapSource() : nullptr;
  // One map with the goal is enough; a null map simply counts as not having it.
  const bool isInMap = (robotMap != nullptr && robotMap->findGoal(goal) != nullptr) ||
                       (shownMap != nullptr && shownMap->findGoal(goal) != nullptr);
  if (toolkit != nullptr && isInMap)
  {
    RyQRobotCommander *commander = toolkit->getRobotCommander();
    if (commander != nullptr)
      commander->sendCommand(RyQRobotCommander::GO_TO_GOAL, goal);
    else
      qDebug("RyQActionsRobot::handleComeHere() no commander for robot ID = %i",
             myImpl->robotId);
    return;
  }
  qDebug("RyQActionsRobot::handleComeHere() nearest goal name is undefined");
  // This text is rich text, unlike the plain one above, so the goal name is escaped: a goal called
  // A<B is inserted as A&lt;B and not read as a tag.
  RyQMessageBox::warning(
      QApplication::activeWindow(), appName(),
      tr("<p>The robot cannot come here because the nearest goal, %1, is not defined in the "
         "current map.</p><p>To change the nearest goal name, please select Main Menu, Tools, "
         "Preferences... and click on the Computer ID tab.</p>")
          .arg(goal.toHtmlEscaped()),
      tr("OK"));
}

// Also called at the end of setRobotId(), which leaves the binding of Come Here to this method
// because it depends on the goal name as well as on the robot.
void RyQActionsRobot::handleLocationPrefsChanged()
{
  if (myImpl->comeHereAction == nullptr)
    return;
  if (nearestGoalName().isEmpty())
  {
    // Binding to the null ID detaches the action from the robot, so that a later change in the
    // command's state cannot enable it while no goal is named.
    myImpl->comeHereAction->bindRobotCommand(RyQ::NULL_ROBOT_ID, RyQRobotCommander::GO_TO_GOAL);
    myImpl->comeHereAction->setEnabled(false);
    return;
  }
  myImpl->comeHereAction->setEnabled(true);
  bindAction(myImpl->comeHereAction, RyQRobotCommander::GO_TO_GOAL);
  // Come Here looks the goal up in the robot's map.  A toolkit may learn
  // its map only once asked for it (the editor's asks the server for the
  // map's name then): asked now, the map is known by the first click,
  // which would otherwise say that the goal is not in the map.
  RyQRobotToolkit *toolkit = toolkitOf(myImpl->robotId);
  if (toolkit != nullptr && toolkit->isConnected())
    toolkit->getMapData();
}

// Docking.

void RyQActionsRobot::handleDockPlusStatus(bool isOn)
{
  // Without this test, a robot that reports docking would turn the toggle on and be sent a DOCK
  // command in reply.
  if (myImpl->isUpdatingDocking)
    return;
  sendSimpleCommand(isOn ? RyQRobotCommander::DOCK : RyQRobotCommander::UNDOCK);
}

// Brings the toggle and the undock action in line with the robot. Runs on the docking data's
// dataChanged(), from setRobotId() and when the toggle is created.
void RyQActionsRobot::updateDocking()
{
  RyQRobotToolkit *toolkit = toolkitOf(myImpl->robotId);
  RyQDockingStatusData *docking = toolkit != nullptr ? toolkit->getDockingStatusData() : nullptr;
  if (docking == nullptr)
  {
    if (myImpl->dockPlusStatusAction != nullptr)
      myImpl->dockPlusStatusAction->setEnabled(false);
    return;
  }
  const int state = docking->getDockState();
  const bool isDocking = state == 1 || state == 2;
  // Only a forced dock that is in progress or reached locks the actions. State 2 with a forced
  // dock gives a toggle that is on but disabled; state 0 gives one that is off and enabled, forced
  // or not.
  const bool isEnabled = !(isDocking && docking->isForcedDock());
  if (myImpl->dockPlusStatusAction != nullptr)
  {
    myImpl->dockPlusStatusAction->setEnabled(isEnabled);
    // Set only on a difference, so repeated reports of the same state leave the toggle alone.
    if (myImpl->dockPlusStatusAction->isOn() != isDocking)
    {
      myImpl->isUpdatingDocking = true;
      myImpl->dockPlusStatusAction->setOn(isDocking);
      myImpl->dockPlusStatusAction->setToggleToolTips(tr("Undock robot"),
                                                      tr("Send robot to dock"));
      myImpl->isUpdatingDocking = false;
    }
  }
  if (myImpl->undockAction != nullptr)
    myImpl->undockAction->setEnabled(isEnabled);
}

// Sound.

void RyQActionsRobot::handleListen(bool isOn)
{
  // Uses the audio object chosen by setRobotId() and does not ask the toolkit, which might not be
  // connected.
  RyQAudioData *audio = myImpl->audioData.data();
  if (audio == nullptr)
    return;
  if (isOn && !audio->canListen())
  {
    // No sound device here (or the server serves no sound): say so and
    // leave the toggle off; the rest of the program carries on.
    qWarning("RyQActionsRobot::handleListen() robot %i: no sound to listen to",
             myImpl->robotId);
    updateSound();
    return;
  }
  audio->setListening(isOn);
}

// The toggle follows the audio object and not the last click. With no audio object, or with served
// sound but no device, it is forced off and the tip says why; otherwise it copies isListening().
void RyQActionsRobot::updateSound()
{
  if (myImpl->listenAction == nullptr)
    return;
  RyQAudioData *audio = myImpl->audioData.data();
  if (audio == nullptr)
  {
    myImpl->listenAction->setEnabled(false);
    if (myImpl->listenAction->isOn())
      myImpl->listenAction->setOn(false);
    myImpl->listenAction->setToolTipLabel(tr("No sound connected"));
    return;
  }
  const bool canListen = audio->canListen();
  myImpl->listenAction->setEnabled(canListen);
  if (!canListen && audio->serverCanServeAudio())
  {
    // The robot sends sound but this computer has no device to play it.
    if (myImpl->listenAction->isOn())
      myImpl->listenAction->setOn(false);
    myImpl->listenAction->setToolTipLabel(tr("No sound device to listen with"));
    return;
  }
  const bool isListening = audio->isListening();
  // Covers listening that was started or stopped elsewhere, such as by setRobotId().
  if (myImpl->listenAction->isOn() != isListening)
    myImpl->listenAction->setOn(isListening);
  // Also puts back the tips after a "no sound" one.
  myImpl->listenAction->setToggleToolTips(tr("Stop listening"), tr("Listen"));
}

// Driving tools.

void RyQActionsRobot::handleDriveToggled(bool isOn)
{
  if (!RYQ_ASSERT(myImpl->myDriveAction != NULL))
    return;
  // handleCommandEnabledChanged() leaves the action alone while it is on, so the state it stored
  // meanwhile is applied now. If driving became disabled with the tools open, the action goes grey
  // as they are hidden.
  if (!isOn)
    myImpl->myDriveAction->setEnabled(myImpl->isDriveCommandEnabled);
  emit driveToggled(isOn);
}

// Reacts to the chosen drive command only; the robot ID is ignored because just the current
// robot's commander is connected. The state is stored even while the action is on, when disabling
// it would leave the user unable to switch the tools off.
void RyQActionsRobot::handleCommandEnabledChanged(int, int commandType, bool isEnabled)
{
  if (commandType != myImpl->driveCommand)
    return;
  myImpl->isDriveCommandEnabled = isEnabled;
  if (myImpl->myDriveAction != nullptr && !myImpl->myDriveAction->isOn())
    myImpl->myDriveAction->setEnabled(isEnabled);
}

// Waits and pauses.

void RyQActionsRobot::handleCancelWait()
{
  // Continue in a pause box left up after the robot went has nothing to
  // continue.
  RyQRobotToolkit *toolkit = toolkitOf(myImpl->robotId);
  if (toolkit == nullptr)
  {
    hidePauseBox();
    return;
  }
  RyQRobotStatusData *status = toolkit->getRobotStatusData();
  if (status != nullptr)
  {
    // Pause and wait are tested separately, as both can hold at once. Pause -1 with wait 5 sends
    // CANCEL_PAUSE and then CANCEL_WAIT; pause -1 with wait 0 sends only CANCEL_PAUSE.
    bool isSent = false;
    if (status->isItemAvailable(RyQRobotStatusData::PAUSE_ITEM) &&
        status->getWaitState(RyQRobotStatusData::PAUSE_ITEM) == -1)
    {
      sendSimpleCommand(RyQRobotCommander::CANCEL_PAUSE);
      isSent = true;
    }
    const int wait = status->getWaitState(RyQRobotStatusData::WAIT_ITEM);
    if (status->isItemAvailable(RyQRobotStatusData::WAIT_ITEM) && (wait >= 1 || wait == -1))
    {
      sendSimpleCommand(RyQRobotCommander::CANCEL_WAIT);
      isSent = true;
    }
    if (isSent)
      return;
  }
  // Reached when there is no status data or it shows nothing to cancel. The click is still
  // honoured by sending both commands.
  sendSimpleCommand(RyQRobotCommander::CANCEL_WAIT);
  sendSimpleCommand(RyQRobotCommander::CANCEL_PAUSE);
}

// Turns a status report into the state of the Continue action. A new pause starts the flashing and
// may open the box; any other new state ends both.
void RyQActionsRobot::updateCancelWait()
{
  if (myImpl->cancelWaitAction == nullptr)
    return;
  RyQRobotToolkit *toolkit = toolkitOf(myImpl->robotId);
  RyQRobotStatusData *status = toolkit != nullptr ? toolkit->getRobotStatusData() : nullptr;
  if (status == nullptr)
  {
    myImpl->cancelWaitAction->setEnabled(false);
    return;
  }
  const bool isWaitingOrPaused = status->isWaitingOrPaused();
  const bool isPauseKnown = status->isItemAvailable(RyQRobotStatusData::PAUSE_ITEM);
  const int waitValue = status->getWaitState(RyQRobotStatusData::WAIT_ITEM);
  const int pauseValue = status->getWaitState(RyQRobotStatusData::PAUSE_ITEM);
  // dataChanged() may come with none of these four values altered. Without this return, each such
  // signal during a pause would restart the 17 ticks and bring back a box the user has closed.
  if (isWaitingOrPaused == myImpl->isWaitingOrPaused && isPauseKnown == myImpl->isPauseKnown &&
      waitValue == myImpl->waitValue && pauseValue == myImpl->pauseValue)
    return;
  myImpl->isWaitingOrPaused = isWaitingOrPaused;
  myImpl->isPauseKnown = isPauseKnown;
  myImpl->waitValue = waitValue;
  myImpl->pauseValue = pauseValue;
  myImpl->cancelWaitAction->setEnabled(isWaitingOrPaused);
  // Only a known pause item with the value -1 is announced. A robot that is merely waiting enables
  // the action and takes the path below.
  if (isWaitingOrPaused && isPauseKnown && pauseValue == -1)
  {
    if (myImpl->flashTimer == nullptr)
    {
      myImpl->flashTimer = new QTimer(this);
      myImpl->flashTimer->setObjectName("RobotActionsTimer");
      connect(myImpl->flashTimer, &QTimer::timeout, this, &RyQActionsRobot::handleTimeout);
      qDebug("RyQActionsRobot::updateCancelWait() created QTimer: name = %s, id = %i",
             qPrintable(myImpl->flashTimer->objectName()), myImpl->flashTimer->timerId());
    }
    // A fresh pause starts a full run of ticks even if an earlier one is still flashing.
    myImpl->flashTimer->stop();
    myImpl->flashCount = FLASH_COUNT;
    myImpl->flashTimer->start(FLASH_INTERVAL_MS);
    RyQRobotCommander *commander = commanderOf(myImpl->robotId);
    if (!RYQ_ASSERT(commander != NULL))
      return;
    RyQRobotCommanderUserPrefs *prefs = RyQRobotCommander::getUserPrefs();
    // Without preferences the box is shown. If the user has turned it off, the flashing icon is
    // the only sign of the pause.
    myImpl->isShowPauseBox =
        prefs == nullptr || prefs->isConfirmCommand(RyQRobotCommander::CANCEL_PAUSE);
    if (myImpl->isShowPauseBox)
      showPauseBox();
    return;
  }
  if (myImpl->flashTimer != nullptr)
    myImpl->flashTimer->stop();
  // Called by hand with a count of 0, handleTimeout() goes to -1 and puts the wait icon back, so a
  // stopped flash cannot leave the pause icon behind.
  myImpl->flashCount = 0;
  handleTimeout();
  hidePauseBox();
}

void RyQActionsRobot::handleTimeout()
{
  if (myImpl->cancelWaitAction == nullptr)
    return;
  --myImpl->flashCount;
  // From 17 the count goes 16 (pause icon), 15 (wait icon) and so on to 0, where the pause icon
  // stays and the timer stops. Negative counts are tested apart because an even one such as -2
  // would otherwise pick the pause icon.
  const bool isWait = myImpl->flashCount < 0 || myImpl->flashCount % 2 != 0;
  myImpl->cancelWaitAction->setIcon(isWait ? myImpl->waitIcon : myImpl->pauseIcon);
  if (myImpl->flashTimer != nullptr && myImpl->flashCount < 1)
    myImpl->flashTimer->stop();
}

void RyQActionsRobot::showPauseBox()
{
  // The box is built once and then only shown and hidden. If its parent widget has deleted it, the
  // QPointer is null and a new one is made.
  if (myImpl->pauseBox == nullptr)
  {
    auto *box = new RyQOptionalMessageBox(&myImpl->isShowPauseBox, myImpl->parentWidget,
                                          "PauseMessageBox", Qt::WindowFlags(), true);
    box->setWindowTitle(tr("%1 - Robot Paused").arg(appName()));
    box->setText(tr("The robot is paused.  It will remain at its\ncurrent position until the "
                    "Continue button\n(below, or on the robot toolbar) is clicked."));
    // pauseIcon is loaded together with the Continue action, and updateCancelWait() does not get
    // this far without that action.
    box->setIconPixmap(myImpl->pauseIcon.pixmap(32, 32));
    box->setButtonText(0, tr("&Continue"));
    box->setDefaultButton(0);
    box->setEscapeButton(-1);
    box->adjustSize();
    // The robot paused by itself: its Continue waits for a click, not for
    // a key typed for another window.
    RyQUnaskedWindows::mark(box);
    connect(box, SIGNAL(showAgainToggled(bool)), this, SLOT(handleShowPauseToggled(bool)));
    connect(box, SIGNAL(buttonClicked(int)), this, SLOT(handlePauseBoxButttonClicked(int)));
    myImpl->pauseBox = box;
  }
  myImpl->pauseBox->show();
  myImpl->pauseBox->raise();
}

void RyQActionsRobot::hidePauseBox()
{
  if (myImpl->pauseBox != nullptr)
    myImpl->pauseBox->hide();
}

// What is saved here is read back by updateCancelWait() at the next new pause.
void RyQActionsRobot::handleShowPauseToggled(bool isShow)
{
  // The choice is the user's, for every robot: kept also when the robot
  // that paused has gone meanwhile.
  RyQRobotCommanderUserPrefs *prefs = RyQRobotCommander::getUserPrefs();
  if (prefs != nullptr)
    prefs->setConfirmCommand(RyQRobotCommander::CANCEL_PAUSE, isShow);
}

// Continue in the box takes the same path as the action. The name is repeated in a SLOT() string
// in showPauseBox(), so the two must be changed together or the connection fails at run time.
void RyQActionsRobot::handlePauseBoxButttonClicked(int button)
{
  if (button == 0)
    handleCancelWait();
}

// Rebinding.

void RyQActionsRobot::setRobotId(int robotId)
{
  // The first part lets go of the old robot and must come before the ID changes. With no robot
  // before, there is nothing to release.
  if (myImpl->robotId != RyQ::NULL_ROBOT_ID)
  {
    if (RyQAudioData *audio = myImpl->audioData.data())
    {
      // Listening goes with the user from robot to robot; the old robot
      // stops sending sound.
      if (audio->serverCanServeAudio())
        myImpl->wasListening = audio->isListening();
      if (audio->serverCanServeAudio() || audio->serverCanPlayAudio())
      {
        audio->setListening(false);
        if (audio->isTalking())
          audio->setTalking(false);
      }
      disconnect(audio, nullptr, this, nullptr);
    }
    // The null signal and slot drop all connections from these objects to this one, including the
    // lambda on destroyed(). The end of a former robot can therefore not hide the pause box of the
    // current one.
    for (QObject *followed :
         {myImpl->dockingData.data(), myImpl->statusData.data(), myImpl->commander.data()})
      if (followed != nullptr)
        disconnect(followed, nullptr, this, nullptr);
  }
  myImpl->dockingData = nullptr;
  myImpl->statusData = nullptr;
  myImpl->commander = nullptr;
  myImpl->audioData = nullptr;
  // Has to be stored before the calls below, since updateDriveCommand(), the update methods and
  // bindAction() all find the robot through it.
  myImpl->robotId = robotId;
  updateDriveCommand();

  RyQRobotToolkit *toolkit = toolkitOf(robotId);
  RyQRobotCommander *commander = toolkit != nullptr ? toolkit->getRobotCommander() : nullptr;
  bool isStopAllOffered = false;
  if (toolkit != nullptr)
  {
    // Sound is set up over a live connection only: asked for earlier, the
    // robot's audio would stay without the server's offer for good.
    RyQAudioData *audio = toolkit->isConnected() ? toolkit->getAudioData() : nullptr;
    if (audio != nullptr)
    {
      myImpl->audioData = audio;
      if (audio->serverCanServeAudio() && audio->canListen())
        audio->setListening(myImpl->wasListening);
      connect(audio, SIGNAL(dataChanged()), this, SLOT(updateSound()));
    }
    // Needed even after the connection above: listening was set before dataChanged() was
    // connected, so the toggle has not heard of it.
    updateSound();
    if (RyQDockingStatusData *docking = toolkit->getDockingStatusData())
    {
      myImpl->dockingData = docking;
      connect(docking, SIGNAL(dataChanged()), this, SLOT(updateDocking()));
    }
    updateDocking();
    RyQRobotStatusData *status = toolkit->getRobotStatusData();
    // Status data that offers neither item is not followed, as it could never give the Continue
    // action anything to do.
    if (status != nullptr && (status->isItemAvailable(RyQRobotStatusData::WAIT_ITEM) ||
                              status->isItemAvailable(RyQRobotStatusData::PAUSE_ITEM)))
    {
      myImpl->statusData = status;
      connect(status, SIGNAL(dataChanged()), this, SLOT(updateCancelWait()));
      // The pause box of a robot that has gone leads nowhere.
      connect(status, &QObject::destroyed, this, [this]() { hidePauseBox(); });
      updateCancelWait();
    }
  }
  else
  {
    updateSound();
  }
  if (commander != nullptr)
  {
    isStopAllOffered = commander->isCommandAvailable(RyQRobotCommander::STOP_ALL_ROBOTS);
    myImpl->commander = commander;
    connect(commander, &RyQRobotCommander::commandEnabledChanged, this,
            &RyQActionsRobot::handleCommandEnabledChanged);
    // The signal reports changes only, so the present state is fed in by hand once.
    handleCommandEnabledChanged(robotId, myImpl->driveCommand,
                                commander->isCommandEnabled(myImpl->driveCommand));
  }
  else if (robotId == RyQ::NULL_ROBOT_ID)
  {
    // With no robot there is no commander to ask, so driving is marked as disabled directly.
    handleCommandEnabledChanged(RyQ::NULL_ROBOT_ID, myImpl->driveCommand, false);
  }

  // Actions whose getters have not been called are null here and are skipped by bindAction().
  bindAction(myImpl->stopAction, RyQRobotCommander::STOP);
  // A commander without a stop-all command of its own leaves the action
  // as it was: the action then stops each robot in turn.
  if (commander == nullptr || isStopAllOffered)
    bindAction(myImpl->stopAllAction, RyQRobotCommander::STOP_ALL_ROBOTS);
  bindAction(myImpl->homeAction, RyQRobotCommander::HOME);
  bindAction(myImpl->dockPlusStatusAction, RyQRobotCommander::DOCK);
  bindAction(myImpl->dockAction, RyQRobotCommander::DOCK);
  bindAction(myImpl->undockAction, RyQRobotCommander::UNDOCK);
  bindAction(myImpl->followAction, RyQRobotCommander::FOLLOW);
  bindAction(myImpl->tourGoalsAction, RyQRobotCommander::TOUR_GOALS);
  bindAction(myImpl->wanderAction, RyQRobotCommander::WANDER);
  bindAction(myImpl->cancelWaitAction, RyQRobotCommander::CANCEL_WAIT);
  handleLocationPrefsChanged();
}
