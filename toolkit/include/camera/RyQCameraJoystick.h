#ifndef RYQCAMERAJOYSTICK_H
#define RYQCAMERAJOYSTICK_H

#include <QObject>
#include <QString>
#include <string>

#include "RyQHasCameraName.h"
#include "RyQModalJoystick.h"

/// The joystick mode that points one camera: with the trigger held the
/// stick pans and tilts (a small or mostly sideways deflection of the
/// other axis is ignored), buttons 2 and 3 zoom in and out, button 4 resets
/// the camera.  Each camera mode has its own id, from 20 upward.
class RyQCameraJoystick : public QObject, public RyQModalJoystick, public RyQHasCameraName
{
  Q_OBJECT

public:
  /// Follows the joystick preferences' camera flip.
  explicit RyQCameraJoystick(const QString &cameraName);
  /// Reverses the tilt when isFlipped; follows no preference.
  RyQCameraJoystick(const QString &cameraName, bool isFlipped);

  int modeId() override { return myModeId; }
  bool canChangeMode(bool) override { return true; }
  /// The robot's commander offers DRIVE_CAMERA for the camera.
  bool isActive(int robotId) override;
  QString cameraName() override;
  void handleJoystick(RyJoyHandler *joyHandler, RyQRobotCommander *commander) override;
  bool isFlipped() const { return myIsFlipped; }

public slots:
  void setFlipCameraJoystick(bool isFlipped) { myIsFlipped = isFlipped; }

private:
  static int nextModeId();

  std::string myCameraName;
  int myModeId;
  bool myIsFlipped;
};

#endif // RYQCAMERAJOYSTICK_H
