/*
 * Hands out one reset action per camera name and routes its click through the robot commander as a
 * RESET_CAMERA command. The actions are made on demand and kept in a map keyed by camera name,
 * which setRobotId() later walks to refresh their enabled state. Commands go to whichever robot id
 * is current at the time of the click.
 */
#include "RyQActionsCamera.h"

#include <QtDebug>

#include "RyQActionPlusString.h"
#include "RyQCameraCollectionData.h"
#include "RyQEnv.h"
#include "RyQGlobal.h"
#include "RyQRobotCommander.h"
#include "RyQRobotToolkit.h"

QString RyQActionsCamera::cameraLabel(int robotId, const QString &cameraName)
{
  // The toolkit or its camera collection can be null, and the display name can be empty. In each
  // case the raw camera name is returned, so the caller gets a text to show.
  RyQRobotToolkit *toolkit = RyQEnv::getIt()->getToolkit(robotId);
  RyQCameraCollectionData *cameras =
    toolkit != nullptr ? toolkit->getCameraCollectionData() : nullptr;
  const QString label = cameras != nullptr ? cameras->getDisplayName(cameraName) : QString();
  return RyQ::isStringEmpty(label) ? cameraName : label;
}

RyQActionsCamera::RyQActionsCamera(int robotId, QObject *parent, bool isFollowingRobot)
  : RyQActionSet(parent)
{
  // No reset action exists yet, so at this point the call does little more than store the id.
  setRobotId(robotId);
  if (isFollowingRobot)
    RyQEnv::getIt()->addRobotIdListener(this);
}

RyQActionsCamera::~RyQActionsCamera()
{
  qDeleteAll(myResetActions);
}

int RyQActionsCamera::robotId()
{
  return myRobotId;
}

RyQActionPlusString *RyQActionsCamera::getResetCameraAction(const QString &cameraName)
{
  // A second request for the same camera returns the same action, so menus and tool bars share one
  // state.
  auto it = myResetActions.find(cameraName);
  if (it != myResetActions.end())
    return it.value();
  const QString label = cameraLabel(myRobotId, cameraName);
  RyQActionPlusString *action = createActionPlusString(
    cameraName, "camera_reset.png", "camera/", tr("&Reset %1").arg(label),
    tr("Reset %1").arg(label), SLOT(handleResetCamera(const QString &)), "/Reset");
  // The label is the server's text: shown as plain text in the rich help.
  action->setWhatsThis(tr("<p>Click this button to reset %1 to its default position (pan = 0, "
                          "tilt = 0, zoom = 0). </p>")
                         .arg(label.toHtmlEscaped()));
  myResetActions.insert(cameraName, action);
  return action;
}

bool RyQActionsCamera::isResetCameraAvailable(const QString &cameraName)
{
  return isCameraCommandAvailable(RyQRobotCommander::RESET_CAMERA, cameraName);
}

bool RyQActionsCamera::isCameraCommandAvailable(int commandType, const QString &cameraName)
{
  // Looked up on every call rather than stored, so a change of robot id needs no extra step here.
  RyQRobotCommander *commander = RyQRobotCommander::getIt(myRobotId);
  return commander != nullptr && commander->isCameraCommandAvailable(commandType, cameraName);
}

void RyQActionsCamera::sendCameraCommand(int commandType, const QString &cameraName)
{
  RyQRobotCommander *commander = RyQRobotCommander::getIt(myRobotId);
  if (commander == nullptr)
  {
    qDebug("RyQActionsCamera::sendCameraCommand() no commander for command %i, robot %i",
           commandType, myRobotId);
    return;
  }
  commander->sendCameraCommand(commandType, cameraName);
}

void RyQActionsCamera::handleResetCamera(const QString &cameraName)
{
  sendCameraCommand(RyQRobotCommander::RESET_CAMERA, cameraName);
}

void RyQActionsCamera::setRobotId(int robotId)
{
  if (robotId == myRobotId)
    return;
  myRobotId = robotId;
  if (robotId == RyQ::NULL_ROBOT_ID)
    return;
  RyQRobotToolkit *toolkit = RyQEnv::getIt()->getToolkit(robotId);
  RyQCameraCollectionData *cameras =
    toolkit != nullptr ? toolkit->getCameraCollectionData() : nullptr;
  if (cameras == nullptr)
    return;
  // Covers just those cameras of the new robot that already have an action; none are created here.
  for (const QString &camera : cameras->getCameraNames())
  {
    auto it = myResetActions.find(camera);
    if (it != myResetActions.end())
      it.value()->setEnabled(isResetCameraAvailable(camera));
  }
}

void RyQActionsCamera::updateActionsEnabled() {}
