#ifndef RYQCAMERAKEYPANTILTHANDLER_H
#define RYQCAMERAKEYPANTILTHANDLER_H

#include <QObject>
#include <QString>

/// Pans and tilts the camera of the video window whose key presses it
/// hears: four keys, each with its keyboard state, send DRIVE_CAMERA by one
/// step up, down, right or left.  The robot and camera are the sending
/// window's at each press.
class RyQCameraKeyPanTiltHandler : public QObject
{
  Q_OBJECT

public:
  RyQCameraKeyPanTiltHandler(int upKey, int upState, int downKey, int downState, int rightKey,
                             int rightState, int leftKey, int leftState, int stateMask);

public slots:
  virtual void handleKeyPressed(const QString &text, int state, int key);

private:
  int myStateMask;
  int myKeys[4];
  int myStates[4];
};

#endif // RYQCAMERAKEYPANTILTHANDLER_H
