#ifndef KWETASKMONITORCAMERA_H
#define KWETASKMONITORCAMERA_H

#include <QPointer>
#include <QString>
#include <memory>

#include "KwETaskMonitor.h"

class RyQCameraData;

/// The task monitor of one camera: its copy of the robot task "cam" with
/// the camera's pan, tilt and zoom, or "camReset" after a reset, or
/// "camLookAtGoalMode" while the camera looks at a goal.
class KwETaskMonitorCamera : public KwETaskMonitor
{
  Q_OBJECT

public:
  KwETaskMonitorCamera(int robotId, const QString &cameraName, KwEEditMapWindow *mapWindow,
                       QWidget *parent = nullptr, const char *name = nullptr);
  ~KwETaskMonitorCamera() override;

public slots:
  virtual void handleCameraCommandSent(int commandType, const QString &cameraName);
  virtual void handleCameraDataChanged();

protected:
  int myRobotId;
  QString myCameraName;
  QPointer<RyQCameraData> myCameraDataPtr;
  std::unique_ptr<RyQTaskData> myCamTask;
  std::unique_ptr<RyQTaskData> myCamResetTask;
  std::unique_ptr<RyQTaskData> myCamLookAtGoalTask;
  bool myIsResetSent = false;
};

#endif // KWETASKMONITORCAMERA_H
