/*
 * Provides a tool bar for one camera of one robot and keeps its buttons in step with three
 * sources: the user, the camera mode reported by the camera data, and the shared joystick action.
 * Clicks become camera commands, signals or changes of that action. Reports from the camera data
 * are shown with myIsUpdating set, so that they do not go back out as commands. The constructor
 * picks the buttons by what the robot offers; setActions() then ties in the joystick, and
 * setRobotId() moves the bar to another robot.
 */
#include "RyQMiniToolBarVideo.h"

#include <QToolButton>

#include "RyQActionPlusString.h"
#include "RyQActionsCamera.h"
#include "RyQActionsJoystick.h"
#include "RyQCameraCollectionData.h"
#include "RyQCameraData.h"
#include "RyQCameraParamDialog.h"
#include "RyQEnv.h"
#include "RyQGlobal.h"
#include "RyQRobotCommander.h"
#include "RyQRobotToolkit.h"

RyQMiniToolBarVideo::RyQMiniToolBarVideo(int robotId, const QString &cameraName,
                                         Qt::Orientation orientation, QWidget *parent,
                                         bool isFollowingRobot)
  : RyQMiniToolBar(settingsGroupFor(cameraName), orientation, parent),
    myRobotId(robotId),
    myCameraName(cameraName)
{
  RyQRobotToolkit *toolkit = RyQEnv::getIt()->getToolkit(robotId);
  RyQRobotCommander *commander = toolkit != nullptr ? toolkit->getRobotCommander() : nullptr;
  // Leaving here gives a bar without buttons that does not listen for robot changes. The other
  // methods therefore test a button for null before using it.
  if (!RYQ_ASSERT((toolkit != NULL) && (commander != NULL) &&
                  (toolkit->getCameraCollectionData() != NULL)))
    return;
  myCameraCollection = toolkit->getCameraCollectionData();
  // The position is remembered for setRobotId(), which picks the camera at the same place in
  // another robot's list.
  myCameraIndex = static_cast<int>(myCameraCollection->getCameraNames().indexOf(cameraName));
  // Has to be set before the first isButtonAvailable(), which refuses every button but the
  // settings one while it is null.
  myCameraDataPtr = toolkit->getCameraData(cameraName);

  if (isButtonAvailable(GOAL_BUTTON))
  {
    myButtons[GOAL_BUTTON] =
      addToggleButton("small_camera_goal.png", "camera/", "Goal",
                      tr("Automatically look at destination goal"), this,
                      SLOT(handleLookAtGoalButtonToggled(bool)));
    addSeparator();
  }
  if (isButtonAvailable(POINT_BUTTON))
    myButtons[POINT_BUTTON] =
      addToggleButton("small_camera_point.png", "camera/", "Point",
                      tr("Point camera with mouse click"), this,
                      SLOT(handlePointButtonToggled(bool)));
  if (isButtonAvailable(JOYSTICK_BUTTON))
    myButtons[JOYSTICK_BUTTON] =
      addToggleButton("small_camera_joystick.png", "camera/", "Joystick",
                      tr("Point camera with joystick"), this,
                      SLOT(handleJoystickButtonToggled(bool)));
  if (isButtonAvailable(RESET_BUTTON))
    myButtons[RESET_BUTTON] = addButton("small_camera_reset.png", "camera/", "Reset",
                                        tr("Reset camera"), this,
                                        SLOT(handleResetButtonClicked()));
  addSeparator();
  if (isButtonAvailable(SHOW_CONTROLS_BUTTON))
  {
    myButtons[SHOW_CONTROLS_BUTTON] =
      addToggleButton("small_camera_controls.png", "camera/", "ShowControls",
                      tr("Show camera controls"), this,
                      SLOT(handleShowControlsButtonToggled(bool)));
    // Done once the button is stored, so that the slot finds it and changes the tooltip to the one
    // for hiding.
    myButtons[SHOW_CONTROLS_BUTTON]->setChecked(true);
  }
  if (isButtonAvailable(SETTINGS_BUTTON))
    myButtons[SETTINGS_BUTTON] = addButton("small_camera_params.png", "camera/", "Settings",
                                           tr("Edit camera settings"), this,
                                           SLOT(handleParamButtonClicked()));
  // Comes after the buttons are made, since data that is ready already sets them during this call.
  connectCameraData();
  if (isFollowingRobot)
    RyQEnv::getIt()->addRobotIdListener(this);
}

RyQMiniToolBarVideo::~RyQMiniToolBarVideo() = default;

// Runs for the base class constructor, before myCameraName is set, and so takes the name as a
// parameter. A camera "a/b" gives "ToolBar/Cameraa%2Fb", still a single level below ToolBar.
QString RyQMiniToolBarVideo::settingsGroupFor(const QString &cameraName)
{
  // Escaped: a camera's name comes from the server and must not be able to
  // name another group ("/", "\" and the like).
  return "ToolBar/Camera" + QString::fromLatin1(cameraName.toUtf8().toPercentEncoding());
}

bool RyQMiniToolBarVideo::isOffered(int commandType)
{
  // A missing commander counts as not offered. After a true result the commander can be used
  // without another null test, as handlePointButtonToggled() does.
  RyQRobotCommander *commander = RyQRobotCommander::getIt(myRobotId);
  return commander != nullptr && !myCameraName.isEmpty() &&
         commander->isCameraCommandAvailable(commandType, myCameraName);
}

bool RyQMiniToolBarVideo::isButtonAvailable(Button which)
{
  // This test also guards the goal case below, which uses the pointer directly. The settings
  // button needs only the parameter names from the collection.
  if (myCameraDataPtr.isNull() && which != SETTINGS_BUTTON)
    return false;
  switch (which)
  {
  case GOAL_BUTTON:
    return myCameraDataPtr->isModeAvailable(RyQCameraData::LOOK_AT_GOAL_MODE) &&
           isOffered(RyQRobotCommander::SET_CAMERA_MODE);
  case POINT_BUTTON:
    return isOffered(RyQRobotCommander::SET_CAMERA_PERCENT);
  case JOYSTICK_BUTTON:
    return isOffered(RyQRobotCommander::DRIVE_CAMERA);
  case RESET_BUTTON:
    return isOffered(RyQRobotCommander::RESET_CAMERA);
  case SHOW_CONTROLS_BUTTON:
    return true;
  case SETTINGS_BUTTON:
    return myCameraCollection != nullptr &&
           !myCameraCollection->getParamNames(myCameraName).isEmpty();
  default:
    return false;
  }
}

RyQActionPlusString *RyQMiniToolBarVideo::driveCameraAction()
{
  // Looked up by the current camera name, so setRobotId() has to fetch the old camera's action
  // before it changes myCameraName.
  return myJoystickActions.isNull() ? nullptr
                                    : myJoystickActions->getDriveCameraAction(myCameraName);
}

void RyQMiniToolBarVideo::setActions(RyQActionsCamera *cameraActions,
                                     RyQActionsJoystick *joystickActions)
{
  myCameraActions = cameraActions;
  myJoystickActions = joystickActions;
  QToolButton *joystick = myButtons[JOYSTICK_BUTTON];
  RyQActionPlusString *action = driveCameraAction();
  if (action == nullptr)
  {
    if (joystick != nullptr)
      joystick->hide();
    return;
  }
  // setRobotId() calls this method again, possibly with the same action; a unique connection keeps
  // the slots from running twice for one change.
  connect(action, &QAction::toggled, this, &RyQMiniToolBarVideo::handleJoystickActionToggled,
          Qt::UniqueConnection);
  connect(action, &QAction::enabledChanged, this,
          &RyQMiniToolBarVideo::handleJoystickActionEnabledChanged, Qt::UniqueConnection);
  if (joystick != nullptr)
  {
    // The button is cleared without touching the action: the flag makes
    // handleJoystickButtonToggled() return before it could switch the action off.
    myIsUpdating = true;
    joystick->setChecked(false);
    myIsUpdating = false;
    joystick->setEnabled(true);
  }
  // The action has the last word: its checked and enabled states replace the neutral ones just set
  // on the button.
  handleJoystickActionToggled(action->isChecked());
  handleJoystickActionEnabledChanged(action->isEnabled());
}

void RyQMiniToolBarVideo::setShowControls(bool isShown)
{
  QToolButton *button = myButtons[SHOW_CONTROLS_BUTTON];
  // Goes through the button, so that the tooltip and showControlsToggled follow just as they do
  // for a click.
  if (button != nullptr && button->isChecked() != isShown)
    button->setChecked(isShown);
}

bool RyQMiniToolBarVideo::isShowControls()
{
  return myButtons[SHOW_CONTROLS_BUTTON] != nullptr &&
         myButtons[SHOW_CONTROLS_BUTTON]->isChecked();
}

void RyQMiniToolBarVideo::handleLookAtGoalButtonToggled(bool isOn)
{
  // While a mode reported by the camera data is being shown, no command is sent, but the tooltip
  // below is still brought up to date.
  if (!myIsUpdating)
    if (RyQRobotCommander *commander = RyQRobotCommander::getIt(myRobotId))
      commander->sendCameraCommand(RyQRobotCommander::SET_CAMERA_MODE, myCameraName,
                                   QString(isOn ? RyQCameraData::LOOK_AT_GOAL_MODE
                                                : RyQCameraData::POSITION_MODE));
  if (myButtons[GOAL_BUTTON] != nullptr)
    myButtons[GOAL_BUTTON]->setToolTip(isOn ? tr("Stop looking at goal")
                                            : tr("Automatically look at destination goal"));
}

void RyQMiniToolBarVideo::handlePointButtonToggled(bool isOn)
{
  // Switching on takes the camera out of another mode, such as looking at the goal. Switching off
  // sends nothing, because pointing is a state of this bar and not a camera mode.
  if (!myIsUpdating && isOn && isOffered(RyQRobotCommander::SET_CAMERA_MODE))
    RyQRobotCommander::getIt(myRobotId)->sendCameraCommand(
      RyQRobotCommander::SET_CAMERA_MODE, myCameraName, QString(RyQCameraData::POSITION_MODE));
  if (myButtons[POINT_BUTTON] != nullptr)
    myButtons[POINT_BUTTON]->setToolTip(isOn ? tr("Stop pointing camera")
                                             : tr("Point camera with mouse click"));
  // Emitted during updates too, so that listeners learn when a new camera mode has ended pointing.
  emit pointToggled(isOn);
}

void RyQMiniToolBarVideo::handleJoystickButtonToggled(bool isOn)
{
  if (myIsUpdating)
    return;
  if (!RYQ_ASSERT(myJoystickActions != NULL))
    return;
  RyQActionPlusString *action = driveCameraAction();
  if (!RYQ_ASSERT(action != NULL))
    return;
  // Button and action set each other, and this comparison ends the circle. A click sets the
  // action, whose toggled signal finds the button already in the same state; a change of the
  // action sets the button, which arrives here with both equal and only changes the tooltip.
  if (action->isChecked() != isOn)
    action->setOn(isOn);
  if (myButtons[JOYSTICK_BUTTON] != nullptr)
    myButtons[JOYSTICK_BUTTON]->setToolTip(isOn ? tr("Turn off joystick")
                                                : tr("Point camera with joystick"));
}

void RyQMiniToolBarVideo::handleResetButtonClicked()
{
  if (RyQRobotCommander *commander = RyQRobotCommander::getIt(myRobotId))
    commander->sendCameraCommand(RyQRobotCommander::RESET_CAMERA, myCameraName);
}

void RyQMiniToolBarVideo::handleParamButtonClicked()
{
  // One dialog is kept and shown again on later clicks.
  if (myParamDialog.isNull())
    myParamDialog = new RyQCameraParamDialog(myRobotId, myCameraName, parentWidget(), false, true);
  myParamDialog->show();
  // Showing a dialog that is already visible does not bring it to the front, so it is raised as
  // well.
  myParamDialog->raise();
}

void RyQMiniToolBarVideo::handleShowControlsButtonToggled(bool isOn)
{
  if (myButtons[SHOW_CONTROLS_BUTTON] != nullptr)
    myButtons[SHOW_CONTROLS_BUTTON]->setToolTip(isOn ? tr("Hide camera controls")
                                                     : tr("Show camera controls"));
  emit showControlsToggled(isOn);
}

void RyQMiniToolBarVideo::handleJoystickActionToggled(bool isOn)
{
  QToolButton *joystick = myButtons[JOYSTICK_BUTTON];
  // Runs without myIsUpdating on purpose: the button's own slot then sets the tooltip and leaves
  // the action alone, since both agree.
  if (joystick != nullptr && joystick->isChecked() != isOn)
    joystick->setChecked(isOn);
}

void RyQMiniToolBarVideo::handleJoystickActionEnabledChanged(bool isEnabled)
{
  if (myButtons[JOYSTICK_BUTTON] != nullptr)
    myButtons[JOYSTICK_BUTTON]->setEnabled(isEnabled);
}

void RyQMiniToolBarVideo::setEnabled(bool isEnabled)
{
  // Enabling the bar must not make the joystick button usable while its action is disabled or
  // missing, so that button is set from the action afterwards.
  QWidget::setEnabled(isEnabled);
  if (!isEnabled || myButtons[JOYSTICK_BUTTON] == nullptr)
    return;
  RyQActionPlusString *action = driveCameraAction();
  myButtons[JOYSTICK_BUTTON]->setEnabled(action != nullptr && action->isEnabled());
}

void RyQMiniToolBarVideo::connectCameraData()
{
  if (myCameraDataPtr.isNull())
    return;
  // A true result means that the data is ready, so the handler is called directly instead of
  // waiting for the signal.
  if (myCameraDataPtr->connectInitialized(this, SLOT(handleCameraDataInitialized())))
    handleCameraDataInitialized();
}

void RyQMiniToolBarVideo::handleCameraDataInitialized()
{
  if (!RYQ_ASSERT(myCameraDataPtr))
    return;
  // Removes the connection made for the initialized signal, and any older ones from this data, so
  // that a single dataChanged connection is left.
  disconnect(myCameraDataPtr, nullptr, this, nullptr);
  connect(myCameraDataPtr, &RyQCameraData::dataChanged, this,
          &RyQMiniToolBarVideo::handleCameraDataChanged);
  // Shows the mode the camera has now; the signal covers only later changes.
  handleCameraDataChanged();
}

void RyQMiniToolBarVideo::handleCameraDataChanged()
{
  if (!RYQ_ASSERT(myCameraDataPtr) || !myCameraDataPtr->hasModeList())
    return;
  const QString mode = myCameraDataPtr->getCameraMode();
  // Data changes that leave the mode alone stop here and do not disturb what the user has switched
  // on.
  if (mode == myCameraMode)
    return;
  myCameraMode = mode;
  // The buttons are about to show a mode the camera already has. Without the flag, unchecking the
  // goal button would send a POSITION_MODE command back, even when the camera has just gone to
  // LOOK_AT_POINT_MODE.
  myIsUpdating = true;
  auto setOff = [this](Button which) {
    if (myButtons[which] != nullptr)
      myButtons[which]->setChecked(false);
  };
  if (mode == RyQCameraData::POSITION_MODE)
  {
    // The point button is left as it is, because pointing works in this mode and the user may have
    // just switched it on.
    setOff(GOAL_BUTTON);
  }
  else if (mode == RyQCameraData::LOOK_AT_GOAL_MODE)
  {
    setOff(POINT_BUTTON);
    if (myButtons[GOAL_BUTTON] != nullptr)
      myButtons[GOAL_BUTTON]->setChecked(true);
  }
  else if (mode == RyQCameraData::LOOK_AT_POINT_MODE)
  {
    setOff(POINT_BUTTON);
    setOff(GOAL_BUTTON);
  }
  myIsUpdating = false;
}

void RyQMiniToolBarVideo::setRobotId(int robotId)
{
  if (robotId == myRobotId)
    return;
  bool wasDriving = false;
  if (myRobotId != RyQ::NULL_ROBOT_ID)
  {
    if (myCameraDataPtr != nullptr)
      disconnect(myCameraDataPtr, nullptr, this, nullptr);
    // Must happen while myCameraName still names the old camera, or the wrong action would be
    // found and the old one left on.
    if (RyQActionPlusString *action = driveCameraAction())
    {
      wasDriving = action->isChecked();
      // Switched off before the disconnect, so that the button still follows the action to off.
      action->setOn(false);
      disconnect(action, nullptr, this, nullptr);
    }
  }
  myRobotId = robotId;
  myCameraCollection = nullptr;
  myCameraDataPtr = nullptr;
  myCameraName = QString();
  // Cleared so that the new camera's first mode is shown even when it equals the old camera's.
  myCameraMode = QString();
  if (robotId != RyQ::NULL_ROBOT_ID)
  {
    RyQRobotToolkit *toolkit = RyQEnv::getIt()->getToolkit(robotId);
    myCameraCollection = toolkit != nullptr ? toolkit->getCameraCollectionData() : nullptr;
    if (myCameraCollection != nullptr)
    {
      const QStringList names = myCameraCollection->getCameraNames();
      // With index 1, a robot with two cameras gives its second one, while a robot with a single
      // camera leaves the name empty. The index is -1 if the first camera was not in its robot's
      // list, and then no camera is found either.
      if (myCameraIndex >= 0 && myCameraIndex < names.size())
        myCameraName = names.at(myCameraIndex);
      if (!myCameraName.isEmpty())
        myCameraDataPtr = toolkit->getCameraData(myCameraName);
    }
  }
  // Buttons are made only in the constructor. One that the first robot did not offer stays absent,
  // and the others are just enabled or disabled.
  for (int which = 0; which < BUTTON_COUNT; ++which)
    if (myButtons[which] != nullptr)
      myButtons[which]->setEnabled(isButtonAvailable(static_cast<Button>(which)));
  if (myCameraName.isEmpty())
  {
    if (myButtons[JOYSTICK_BUTTON] != nullptr)
      myButtons[JOYSTICK_BUTTON]->setEnabled(false);
  }
  else
  {
    // Connects the new camera's action, whose enabled state then replaces the one the loop above
    // gave the joystick button.
    setActions(myCameraActions, myJoystickActions);
    if (RyQActionPlusString *action = driveCameraAction())
      action->setOn(wasDriving);
  }
  // Left to the end because it may show the new mode at once, which needs the cleared myCameraMode
  // and the buttons in their new state.
  connectCameraData();
}
