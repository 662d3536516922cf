#ifndef RYQCAMERAMOUSEPOINTHANDLER_H
#define RYQCAMERAMOUSEPOINTHANDLER_H

#include "RyQCameraMouseHandler.h"

/// Points the camera at the spot of its video window the user clicks
/// (SET_CAMERA_PERCENT, in signed percent of half the window from its
/// centre), while active.
class RyQCameraMousePointHandler : public RyQCameraMouseHandler
{
  Q_OBJECT

public:
  RyQCameraMousePointHandler(RyQVideoWindow *videoWindow, int triggerButton, int triggerState);

  void processMousePressed(int x, int y, int state, int button) override;
  void processMouseReleased(int x, int y, int state, int button) override;
  virtual bool isActive() { return myIsActive; }
  virtual void setActive(bool isActive);

private:
  bool myIsActive = true;
  bool myIsPressed = false;
};

#endif // RYQCAMERAMOUSEPOINTHANDLER_H
