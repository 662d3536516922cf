/*
 * Shows the settings of one camera in a table above a Close button, sized for up to eight rows.
 * The dialog remembers the camera's position in the robot's list, not just its name. When
 * setRobotId brings another robot, that position picks the camera to show, and the table is
 * switched to it.
 */
#include "RyQCameraParamDialog.h"

#include <QGridLayout>
#include <QHeaderView>
#include <algorithm>

#include "RyQCameraCollectionData.h"
#include "RyQCameraParamTable.h"
#include "RyQEnv.h"
#include "RyQGlobal.h"
#include "RyQPushButton.h"
#include "RyQPushButtonBar.h"
#include "RyQRobotToolkit.h"

namespace
{
RyQCameraCollectionData *collectionOf(int robotId)
{
  RyQRobotToolkit *toolkit = RyQEnv::getIt()->getToolkit(robotId);
  return toolkit != nullptr ? toolkit->getCameraCollectionData() : nullptr;
}
} // namespace

RyQCameraParamDialog::RyQCameraParamDialog(int robotId, const QString &cameraName,
                                           QWidget *parent, bool isModal, bool isFollowingRobot)
  : QDialog(parent), myRobotId(robotId), myCameraName(cameraName)
{
  setModal(isModal);
  RyQCameraCollectionData *cameras = collectionOf(robotId);
  // Gives -1 for an unknown name, which setRobotId takes as no camera.
  if (cameras != nullptr)
    myCameraIndex = static_cast<int>(cameras->getCameraNames().indexOf(cameraName));
  setCaption(cameras != nullptr,
             cameras != nullptr ? cameras->getDisplayName(cameraName) : QString());
  auto *layout = new QGridLayout(this);
  layout->setContentsMargins(10, 10, 10, 10);
  layout->setSpacing(6);
  myTable = new RyQCameraParamTable(cameraName, cameras, this);
  layout->addWidget(myTable, 0, 0);
  auto *buttons = new RyQPushButtonBar(this, nullptr, true, true);
  myCloseButton = new RyQPushButton(tr("&Close"), buttons);
  connect(myCloseButton, &QPushButton::clicked, this, &QDialog::accept);
  layout->addWidget(buttons, 1, 0);
  buttons->adjustSize();
  buttons->setMinimumHeight(buttons->height());
  setMinimumSize(buttons->width(), buttons->height());
  const int rows = std::min(myTable->rowCount(), 8);
  const int rowHeight = myTable->rowCount() > 0 ? myTable->rowHeight(0) : 0;
  const int header = myTable->horizontalHeader() != nullptr
                       ? myTable->horizontalHeader()->height()
                       : 20;
  // With 12 rows of 30 pixels, a header of 25 and buttons of 40, the height is 8 * 30 + 25 + 40 +
  // 50 = 355.
  resize(300, rows * rowHeight + header + buttons->height() + 50);
  if (isFollowingRobot)
    RyQEnv::getIt()->addRobotIdListener(this);
}

void RyQCameraParamDialog::setCaption(bool hasCollection, const QString &displayName)
{
  const QString app = RyQEnv::getIt()->getAppName();
  // The two-argument arg() fills both places in one pass, so a percent sequence inside the
  // application name is left as it is.
  setWindowTitle(hasCollection ? tr("%1 - %2 Settings").arg(app, displayName) : app);
}

void RyQCameraParamDialog::setRobotId(int robotId)
{
  if (robotId == myRobotId)
    return;
  myRobotId = robotId;
  myCameraName = QString();
  RyQCameraCollectionData *cameras = nullptr;
  if (robotId != RyQ::NULL_ROBOT_ID)
  {
    cameras = collectionOf(robotId);
    if (cameras != nullptr)
    {
      const QStringList names = cameras->getCameraNames();
      // The index itself is not changed: a position of 2 finds no camera on a robot with two, yet
      // works again on one with three.
      if (myCameraIndex >= 0 && myCameraIndex < names.size())
        myCameraName = names.at(myCameraIndex);
    }
    setCaption(cameras != nullptr,
               cameras != nullptr ? cameras->getDisplayName(myCameraName) : QString());
  }
  myTable->setCamera(myCameraName, cameras);
}
