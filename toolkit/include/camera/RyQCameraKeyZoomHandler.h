#ifndef RYQCAMERAKEYZOOMHANDLER_H
#define RYQCAMERAKEYZOOMHANDLER_H

#include <QObject>
#include <QString>

/// Zooms the camera of the video window whose key presses it hears: the
/// zoom-in and zoom-out keys, each with its keyboard state, send
/// DRIVE_CAMERA with a zoom of +2 or -2.
class RyQCameraKeyZoomHandler : public QObject
{
  Q_OBJECT

public:
  RyQCameraKeyZoomHandler(int inKey, int inState, int outKey, int outState, int stateMask);

public slots:
  virtual void handleKeyPressed(const QString &text, int state, int key);

private:
  int myStateMask;
  int myInKey, myInState, myOutKey, myOutState;
};

#endif // RYQCAMERAKEYZOOMHANDLER_H
