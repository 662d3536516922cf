/*
 * Keeps private copies of up to three camera tasks from the map's master task list and decides
 * which of them the monitor shows. The constructor makes the copies and connects the robot's
 * commander and the camera's data to the two slots. A command only records whether it was a reset;
 * the next change of the camera's data refreshes the pan, tilt and zoom values and then chooses
 * the task. Each early return in the constructor comes before the connections, so a monitor that
 * lacks something it needs follows neither source.
 */
#include "KwETaskMonitorCamera.h"

#include <QtDebug>

#include "KwEEditMapWindow.h"
#include "RyConfigArg.h"
#include "RyLog.h"
#include "RyQCameraData.h"
#include "RyQGlobal.h"
#include "RyQMapData.h"
#include "RyQRobotCommander.h"
#include "RyQRobotToolkit.h"
#include "RyQTaskData.h"
#include "RyQTaskListData.h"

namespace
{
const char *const LOOK_AT_GOAL = "LookAtGoal";
} // namespace

KwETaskMonitorCamera::KwETaskMonitorCamera(int robotId, const QString &cameraName,
                                           KwEEditMapWindow *mapWindow, QWidget *parent,
                                           const char *name)
  : KwETaskMonitor(mapWindow, parent, name), myRobotId(robotId), myCameraName(cameraName)
{
  if (!RYQ_ASSERT((mapWindow != NULL) && (mapWindow->mapView() != NULL) &&
                  (mapWindow->mapView()->mapData() != NULL)))
    return;
  RyQRobotToolkit *toolkit = RyQRobotToolkit::getIt(robotId);
  RyQRobotCommander *commander = RyQRobotCommander::getIt(robotId);
  if (!RYQ_ASSERT((toolkit != NULL) && (commander != NULL)))
    return;
  myCameraDataPtr = toolkit->getCameraData(cameraName);
  if (!RYQ_ASSERT(myCameraDataPtr))
    return;
  RyQTaskListData *masterList =
      mapWindow->mapView()->mapData()->taskList(RyQMapData::MASTER_TASK_LIST);
  if (!RYQ_ASSERT(masterList != NULL))
    return;
  RyQTaskData *masterTask = masterList->findTask("cam");
  if (!RYQ_ASSERT(masterTask != NULL))
    return;
  // Cloned because the camera's live values are written into it; the master list's own task must
  // keep its parameters.
  myCamTask.reset(masterTask->clone());
  // Optional, like the look-at-goal task below: a pointer left null makes
  // handleCameraDataChanged() fall back to the "cam" copy.
  if (RyQTaskData *reset = masterList->findTask("camReset"))
    myCamResetTask.reset(reset->clone());
  if (RyQTaskData *look = masterList->findTask("camLookAtGoalMode"))
    myCamLookAtGoalTask.reset(look->clone());
  setTask(myCamTask.get());
  connect(commander, &RyQRobotCommander::cameraCommandSent, this,
          &KwETaskMonitorCamera::handleCameraCommandSent);
  connect(myCameraDataPtr.data(), SIGNAL(dataChanged()), this, SLOT(handleCameraDataChanged()));
  // Called once by hand, so the monitor starts with the camera's present position instead of
  // waiting for its first change.
  handleCameraDataChanged();
}

KwETaskMonitorCamera::~KwETaskMonitorCamera()
{
  // The base class outlives this class's members during destruction, so the shown task is dropped
  // before the copy it points to is deleted.
  setTask(nullptr);
}

void KwETaskMonitorCamera::handleCameraCommandSent(int commandType, const QString &cameraName)
{
  // The commander belongs to the whole robot, so commands for its other cameras arrive here too.
  if (cameraName != myCameraName)
    return;
  // Any later command for this camera clears the flag. A reset followed by a pan therefore shows
  // "cam" again at the next data change.
  myIsResetSent = commandType == RyQRobotCommander::RESET_CAMERA;
  qDebug("KwETaskMonitorCamera::handleCameraCommandSent(%i) for %s", commandType,
         RyLog::escaped(qPrintable(cameraName)).c_str());
}

void KwETaskMonitorCamera::handleCameraDataChanged()
{
  if (!RYQ_ASSERT((myCamTask != NULL) && myCameraDataPtr))
    return;
  std::list<RyConfigArg> *camParams = myCamTask->params();
  myCamTask->lock("KwETaskMonitorCamera::handleCameraDataChanged()");
  if (RYQ_ASSERT(camParams != NULL))
  {
    for (RyConfigArg &param : *camParams)
    {
      // Only parameters of type DOUBLE are filled in; a "pan" of another type keeps the value it
      // was cloned with.
      if (param.getType() != RyConfigArg::DOUBLE)
        continue;
      const std::string name = param.getName();
      double value = 0;
      if (name == "pan")
        value = myCameraDataPtr->getPan();
      else if (name == "tilt")
        value = myCameraDataPtr->getTilt();
      else if (name == "zoom")
        value = myCameraDataPtr->getZoom();
      else
        continue;
      if (!param.setDouble(value))
        qDebug("KwETaskMonitorCamera::handleCameraDataChanged() error setting %s",
               RyLog::escaped(param.getName()).c_str());
    }
  }
  myCamTask->unlock("KwETaskMonitorCamera::handleCameraDataChanged()");
  myCamTask->paramsChanged(false);
  // The order sets the precedence: the look-at-goal mode wins over a reset sent earlier, and the
  // reset wins over the plain position. The "cam" copy was updated above in any case, so its
  // values are current when it is chosen.
  if (myCameraDataPtr->isModeAvailable(LOOK_AT_GOAL) &&
      myCameraDataPtr->getCameraMode() == LOOK_AT_GOAL && myCamLookAtGoalTask != nullptr)
    setTask(myCamLookAtGoalTask.get());
  else if (myIsResetSent && myCamResetTask != nullptr)
    setTask(myCamResetTask.get());
  else
    setTask(myCamTask.get());
  handleTaskDataChanged();
}
