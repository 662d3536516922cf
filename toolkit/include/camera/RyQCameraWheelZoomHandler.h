#ifndef RYQCAMERAWHEELZOOMHANDLER_H
#define RYQCAMERAWHEELZOOMHANDLER_H

#include <QObject>
#include <QPoint>
#include <QPointer>

class QTimer;
class RyQVideoWindow;

/// Zooms the camera with the mouse wheel on its video window.  Turns that
/// come within 30 ms of each other are merged (more notches in one turn
/// count more), and sent as one DRIVE_CAMERA zoom of a hundredth of the
/// merged amount once the wheel rests or the amount passes 400.  Turns
/// made while the window lacks the focus wait for the next send.
class RyQCameraWheelZoomHandler : public QObject
{
  Q_OBJECT

public:
  static constexpr int MERGE_MS = 30;

  /// The window is also the Qt parent.
  RyQCameraWheelZoomHandler(RyQVideoWindow *videoWindow, int triggerState);
  int totalDelta() const { return myTotalDelta; }

public slots:
  virtual void handleWheeled(QPoint position, int state, int delta);
  virtual void handleTimeout();

private:
  QPointer<RyQVideoWindow> myVideoWindowPtr;
  int myTriggerState;
  QTimer *myTimer;
  int myTotalDelta = 0;
};

#endif // RYQCAMERAWHEELZOOMHANDLER_H
