/*
 * Provides toggle actions that hand the joystick to the robot or to one of its cameras. The
 * joystick's current mode is the shared truth: switching an action on sets a mode, and the
 * modeChanged signal then brings all actions into line with it. chooseDriveMode() picks the drive
 * command and mode from what the current robot's commander supports, so it has to run again
 * whenever the robot changes. Mode 0 means that the joystick drives nothing.
 */
#include "RyQActionsJoystick.h"

#include <QActionGroup>

#include "RyQAction.h"
#include "RyQActionPlusString.h"
#include "RyQActionsCamera.h"
#include "RyQCameraCollectionData.h"
#include "RyQCameraJoystick.h"
#include "RyQEnv.h"
#include "RyQGlobal.h"
#include "RyQJoystick.h"
#include "RyQRobotCommander.h"
#include "RyQRobotData.h"
#include "RyQRobotToolkit.h"

namespace
{
// Chosen for robots with lateral velocity, and recognized as a robot mode in
// handleJoystickModeChanged().
const int RATIO_SIDEWAYS_MODE = 5;

/// Sets the on state only when it differs (each change runs the slots).
void setOnIfDifferent(RyQAction *action, bool isOn)
{
  // This check also ends a loop: a changed action runs its slot, the slot can set the joystick
  // mode, and the mode signal leads back here, where the states now match.
  if (action != nullptr && action->isOn() != isOn)
    action->setOn(isOn);
}
} // namespace

RyQActionsJoystick::RyQActionsJoystick(int robotId, QObject *parent, bool isFollowingRobot)
  : RyQActionSet(parent), myRobotId(robotId), myActionGroup(new QActionGroup(parent))
{
  // Actions are switched off by handleJoystickModeChanged() and not by the group, so that no
  // action at all may be on.
  myActionGroup->setExclusive(false);
  RyQJoystick *joystick = RyQJoystick::getIt();
  connect(joystick, &RyQJoystick::connectionChanged, this,
          &RyQActionsJoystick::handleJoystickConnectionChanged);
  connect(joystick, &RyQJoystick::modeChanged, this,
          &RyQActionsJoystick::handleJoystickModeChanged);
  handleJoystickConnectionChanged(joystick->isConnected());
  handleJoystickModeChanged(joystick->getCurrentModeId());
  chooseDriveMode();
  if (isFollowingRobot)
    RyQEnv::getIt()->addRobotIdListener(this);
}

RyQActionsJoystick::~RyQActionsJoystick()
{
  // The camera actions are deleted with or without a parent; the robot action and the group depend
  // on the parent, as below.
  qDeleteAll(myCameraActions);
  // Without a parent nothing else owns the robot action and the group.
  if (parent() == nullptr)
  {
    delete myRobotAction;
    delete myActionGroup.data();
  }
}

int RyQActionsJoystick::robotId()
{
  return myRobotId;
}

QActionGroup *RyQActionsJoystick::getActionGroup()
{
  return myActionGroup.data();
}

bool RyQActionsJoystick::isDriveRobotAvailable()
{
  // chooseDriveMode() leaves -1 when the robot supports neither drive command.
  return myDriveCommand != -1;
}

bool RyQActionsJoystick::isDriveCameraAvailable(const QString &cameraName)
{
  if (RyQ::isStringEmpty(cameraName))
    return false;
  RyQRobotCommander *commander = RyQRobotCommander::getIt(myRobotId);
  return commander != nullptr &&
         commander->isCameraCommandAvailable(RyQRobotCommander::DRIVE_CAMERA, cameraName);
}

RyQAction *RyQActionsJoystick::getDriveRobotAction()
{
  if (myRobotAction != nullptr)
    return myRobotAction;
  myRobotAction = createToggleAction("robot_joystick.png", "robot/", tr("&Joystick Robot"),
                                     tr("Drive robot with joystick"),
                                     SLOT(handleDriveRobot(bool)), "/joystickRobot");
  myActionGroup->addAction(myRobotAction);
  RyQJoystick *joystick = RyQJoystick::getIt();
  // The new action has missed earlier joystick signals, so both handlers are run by hand to give
  // it the present connection and mode.
  handleJoystickConnectionChanged(joystick->isConnected());
  handleJoystickModeChanged(joystick->getCurrentModeId());
  myRobotAction->setWhatsThis(
    tr("<p>Turn on this button to drive the robot with the joystick. </p><p>This button is "
       "disabled if a joystick is not connected to the PC.  </p>"));
  return myRobotAction;
}

RyQActionPlusString *RyQActionsJoystick::getDriveCameraAction(const QString &cameraName)
{
  if (RyQ::isStringEmpty(cameraName))
    return nullptr;
  auto it = myCameraActions.find(cameraName);
  if (it != myCameraActions.end())
    return it.value();
  const QString label = RyQActionsCamera::cameraLabel(myRobotId, cameraName);
  RyQActionPlusString *action = createToggleActionPlusString(
    cameraName, "camera_joystick.png", "camera/", tr("&Joystick Camera"),
    tr("Drive camera with joystick"), SLOT(handleDriveCamera(bool, const QString &)),
    "/joystickCamera");
  myCameraActions.insert(cameraName, action);
  myActionGroup->addAction(action);
  RyQJoystick *joystick = RyQJoystick::getIt();
  handleJoystickConnectionChanged(joystick->isConnected());
  handleJoystickModeChanged(joystick->getCurrentModeId());
  action->setWhatsThis(tr("<p>Turn on this button to manipulate %1 with the joystick. </p><p>This "
                          "button is disabled if a joystick is not connected to the PC.  </p>")
                         .arg(label.toHtmlEscaped()));
  return action;
}

void RyQActionsJoystick::chooseDriveMode()
{
  // Cleared first, so that nothing of the previous robot remains. RATIO_DRIVE is preferred to
  // DRIVE: a robot with both and with lateral velocity gets mode 5, one without lateral velocity
  // mode 4, and a robot with just DRIVE mode 1.
  myDriveCommand = -1;
  myDriveMode = -1;
  RyQRobotToolkit *toolkit = RyQEnv::getIt()->getToolkit(myRobotId);
  RyQRobotCommander *commander = toolkit != nullptr ? toolkit->getRobotCommander() : nullptr;
  if (commander != nullptr)
  {
    RyQRobotData *robot = toolkit->getRobotData();
    if (commander->isCommandAvailable(RyQRobotCommander::RATIO_DRIVE))
    {
      myDriveCommand = RyQRobotCommander::RATIO_DRIVE;
      myDriveMode = (robot != nullptr && robot->hasLateralVelocity()) ? RATIO_SIDEWAYS_MODE : 4;
    }
    else if (commander->isCommandAvailable(RyQRobotCommander::DRIVE))
    {
      myDriveCommand = RyQRobotCommander::DRIVE;
      myDriveMode = 1;
    }
  }
  // Applies the new mode at once when the robot action is on, so the joystick does not stay in the
  // old robot's mode.
  if (myRobotAction != nullptr)
    handleDriveRobot(myRobotAction->isOn());
}

void RyQActionsJoystick::setRobotId(int robotId)
{
  myRobotId = robotId;
  // Each action on its own: the group's enabled state would bypass the
  // actions' own bookkeeping.
  const bool isEnabled = robotId != RyQ::NULL_ROBOT_ID && RyQJoystick::getIt()->isConnected();
  if (myRobotAction != nullptr)
    myRobotAction->setEnabled(isEnabled);
  for (RyQActionPlusString *action : myCameraActions)
    action->setEnabled(isEnabled);
  // Must come before bindRobotCommand(), which is given the command chosen here.
  chooseDriveMode();
  if (myRobotAction != nullptr)
    myRobotAction->bindRobotCommand(myRobotId, myDriveCommand);
}

void RyQActionsJoystick::handleDriveRobot(bool isOn)
{
  RyQJoystick *joystick = RyQJoystick::getIt();
  if (!RYQ_ASSERT(joystick != NULL))
    return;
  // Switching off resets the joystick just when it is still in this action's mode. When a camera
  // takes over, the mode has already changed by the time the robot action goes off, and a plain
  // reset to 0 would stop the camera again.
  if (isOn)
    joystick->setCurrentMode(myDriveMode);
  else if (joystick->getCurrentModeId() == myDriveMode)
    joystick->setCurrentMode(0);
}

int RyQActionsJoystick::cameraModeId(const QString &cameraName)
{
  // Searches the joystick's modes for the camera mode with this name. The result 0 means not
  // found, which works because 0 is the idle mode and belongs to no camera.
  RyQJoystick *joystick = RyQJoystick::getIt();
  for (int modeId : joystick->getModeIds())
  {
    auto *camera = dynamic_cast<RyQCameraJoystick *>(joystick->findMode(modeId));
    if (camera != nullptr && camera->cameraName() == cameraName)
      return modeId;
  }
  return 0;
}

void RyQActionsJoystick::handleDriveCamera(bool isOn, const QString &cameraName)
{
  RyQJoystick *joystick = RyQJoystick::getIt();
  if (!RYQ_ASSERT(joystick != NULL))
    return;
  const int modeId = cameraModeId(cameraName);
  if (modeId == 0)
    return;
  if (isOn)
    joystick->setCurrentMode(modeId);
  else if (joystick->getCurrentModeId() == modeId)
    joystick->setCurrentMode(0);
}

void RyQActionsJoystick::handleJoystickConnectionChanged(bool isConnected)
{
  // A connected joystick is not enough: without a robot the actions stay disabled.
  const bool isEnabled = isConnected && myRobotId != RyQ::NULL_ROBOT_ID;
  if (myRobotAction != nullptr)
  {
    myRobotAction->setEnabled(isEnabled);
    if (isConnected)
      myRobotAction->setToggleToolTips(tr("Drive robot with joystick"), QString(""));
  }
  for (auto it = myCameraActions.begin(); it != myCameraActions.end(); ++it)
  {
    it.value()->setEnabled(isEnabled);
    if (isConnected)
      it.value()->setToggleToolTips(
        tr("Point/zoom %1 with joystick").arg(RyQActionsCamera::cameraLabel(myRobotId, it.key())), QString(""));
  }
  // Brings the on states up to date after a connection, whatever happened to the mode before it.
  if (isConnected)
    handleJoystickModeChanged(RyQJoystick::getIt()->getCurrentModeId());
}

void RyQActionsJoystick::handleJoystickModeChanged(int modeId)
{
  QString cameraName;
  bool isRobot = false;
  // These are the three modes that chooseDriveMode() can pick for a robot. A new drive mode has to
  // be added in both places, or the robot action would go off as soon as it was chosen.
  if (modeId == 1 || modeId == 4 || modeId == RATIO_SIDEWAYS_MODE)
  {
    isRobot = true;
  }
  else if (modeId != 0)
  {
    auto *camera = dynamic_cast<RyQCameraJoystick *>(RyQJoystick::getIt()->findMode(modeId));
    if (camera != nullptr)
      cameraName = camera->cameraName();
  }
  // With a robot mode, mode 0 or an unknown mode the name stays empty, and all camera actions go
  // off. At most the one action whose key equals the name is on.
  for (auto it = myCameraActions.begin(); it != myCameraActions.end(); ++it)
    setOnIfDifferent(it.value(), !cameraName.isEmpty() && it.key() == cameraName);
  setOnIfDifferent(myRobotAction, isRobot);
  if (isRobot && myRobotAction != nullptr)
    myRobotAction->setToggleToolTips(tr("Drive robot with joystick"),
                                     tr("Joystick drives robot"));
}
