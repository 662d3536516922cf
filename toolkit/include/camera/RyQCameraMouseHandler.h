#ifndef RYQCAMERAMOUSEHANDLER_H
#define RYQCAMERAMOUSEHANDLER_H

#include <QObject>
#include <QPoint>
#include <QPointer>

class RyQRobotCommander;
class RyQVideoWindow;

/// The base of the handlers that steer a camera with the mouse on its
/// video window: a trigger button with the keyboard modifiers that must be
/// held; the window's mouse signals reach the process operations between
/// connectToVideo() and disconnectFromVideo().
class RyQCameraMouseHandler : public QObject
{
  Q_OBJECT

public:
  RyQCameraMouseHandler(RyQVideoWindow *videoWindow, int triggerButton, int triggerState,
                        bool isTrackingMoves);

  virtual void processMousePressed(int x, int y, int state, int button) = 0;
  virtual void processMouseReleased(int x, int y, int state, int button) = 0;
  virtual void processMouseMoved(int x, int y, int state, int button);

public slots:
  virtual void handleMousePressed(QPoint position, int state, int button);
  virtual void handleMouseReleased(QPoint position, int state, int button);
  virtual void handleMouseMoved(QPoint position, int state, int button);
  virtual void connectToVideo();
  virtual void disconnectFromVideo();

protected:
  /// The commander of the window's robot, or null.
  RyQRobotCommander *commander();

  QPointer<RyQVideoWindow> myVideoWindowPtr;
  int myTriggerButton;
  int myTriggerState;
  bool myIsTrackingMoves;
};

#endif // RYQCAMERAMOUSEHANDLER_H
