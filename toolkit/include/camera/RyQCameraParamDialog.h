#ifndef RYQCAMERAPARAMDIALOG_H
#define RYQCAMERAPARAMDIALOG_H

#include <QDialog>
#include <QString>

#include "RyQHasCameraName.h"
#include "RyQHasModifiableRobotId.h"

class RyQCameraParamTable;
class RyQPushButton;

/// The settings of one camera of a robot: its parameter table and a Close
/// button.  Following the current robot, it shows the camera at the same
/// position of the new robot's camera list.
class RyQCameraParamDialog : public QDialog, public RyQHasModifiableRobotId, public RyQHasCameraName
{
  Q_OBJECT

public:
  RyQCameraParamDialog(int robotId, const QString &cameraName, QWidget *parent, bool isModal,
                       bool isFollowingRobot);

  int robotId() override { return myRobotId; }
  QString cameraName() override { return myCameraName; }
  RyQCameraParamTable *table() { return myTable; }

public slots:
  void setRobotId(int robotId) override;

private:
  /// "<application> - <camera> Settings", or the application's name alone.
  void setCaption(bool hasCollection, const QString &displayName);

  int myRobotId;
  int myCameraIndex = -1;
  QString myCameraName;
  RyQCameraParamTable *myTable;
  RyQPushButton *myCloseButton;
};

#endif // RYQCAMERAPARAMDIALOG_H
