#ifndef RYQCAMERAKEYSUPPORT_H
#define RYQCAMERAKEYSUPPORT_H

#include <QObject>
#include <QString>
#include <QtDebug>

#include "RyQHasCameraName.h"
#include "RyQHasRobotId.h"

/// What the camera key handlers share: the robot and camera of the widget
/// that sent a key press.
namespace RyQCameraKeySupport
{
struct Camera
{
  int robotId = 0;
  QString name;
};

/// False, with a debug line naming the handler, when the sender is not a
/// robot camera widget.
inline bool findCamera(QObject *sender, const char *handlerName, Camera *camera)
{
  auto *hasRobot = dynamic_cast<RyQHasRobotId *>(sender);
  auto *hasCamera = dynamic_cast<RyQHasCameraName *>(sender);
  if (hasRobot == nullptr || hasCamera == nullptr)
  {
    qDebug("%s installed on non-robot camera widget", handlerName);
    return false;
  }
  camera->robotId = hasRobot->robotId();
  camera->name = hasCamera->cameraName();
  return true;
}
} // namespace RyQCameraKeySupport

#endif // RYQCAMERAKEYSUPPORT_H
