#ifndef RYQACTIONSCAMERA_H
#define RYQACTIONSCAMERA_H

#include <QMap>
#include <QString>

#include "RyQActionSet.h"
#include "RyQHasModifiableRobotId.h"

class RyQActionPlusString;

/// One "Reset" action per camera of a robot, which sends the robot's
/// server the command that puts that camera back to pan, tilt and zoom 0.
/// The set belongs to one robot and can follow the environment's current
/// robot; on a robot change each action is enabled as the new robot's
/// server offers the reset for that camera.
class RyQActionsCamera : public RyQActionSet, public RyQHasModifiableRobotId
{
  Q_OBJECT

public:
  RyQActionsCamera(int robotId, QObject *parent, bool isFollowingRobot);
  ~RyQActionsCamera() override;

  int robotId() override;
  /// How actions name a camera: its display name from the robot's camera
  /// collection, or the camera's name when there is none.
  static QString cameraLabel(int robotId, const QString &cameraName);
  /// The camera's reset action, made on the first request.
  virtual RyQActionPlusString *getResetCameraAction(const QString &cameraName);
  virtual bool isResetCameraAvailable(const QString &cameraName);
  virtual bool isCameraCommandAvailable(int commandType, const QString &cameraName);
  /// Sends through the robot's commander; without one only a debug line.
  virtual void sendCameraCommand(int commandType, const QString &cameraName);

public slots:
  virtual void handleResetCamera(const QString &cameraName);
  void setRobotId(int robotId) override;
  virtual void updateActionsEnabled();

private:
  int myRobotId = 0;
  QMap<QString, RyQActionPlusString *> myResetActions;
};

#endif // RYQACTIONSCAMERA_H
