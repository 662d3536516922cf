#ifndef RYQCAMERAKEYRESETHANDLER_H
#define RYQCAMERAKEYRESETHANDLER_H

#include <QObject>
#include <QString>

/// Resets the camera of the video window whose key presses it hears when
/// its key comes with its keyboard state (RESET_CAMERA).
class RyQCameraKeyResetHandler : public QObject
{
  Q_OBJECT

public:
  RyQCameraKeyResetHandler(int key, int state, int stateMask);

public slots:
  virtual void handleKeyPressed(const QString &text, int state, int key);

private:
  int myStateMask;
  int myKey;
  int myState;
};

#endif // RYQCAMERAKEYRESETHANDLER_H
