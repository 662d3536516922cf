#ifndef RYQCAMERAMOUSEPANTILTHANDLER_H
#define RYQCAMERAMOUSEPANTILTHANDLER_H

#include "RyQCameraMouseHandler.h"

/// Pans and tilts the camera while the user drags on its video window:
/// each move of more than 5 pixels on an axis since the last command sends
/// SET_CAMERA_PERCENT with the picture point that lies the drag distance
/// from the centre, against the drag (the camera follows the hand); the
/// release sends what is left.  An axis the drag did not move stays where
/// it is (0).
class RyQCameraMousePanTiltHandler : public RyQCameraMouseHandler
{
  Q_OBJECT

public:
  RyQCameraMousePanTiltHandler(RyQVideoWindow *videoWindow, int triggerButton, int triggerState);

  void processMousePressed(int x, int y, int state, int button) override;
  void processMouseReleased(int x, int y, int state, int button) override;
  void processMouseMoved(int x, int y, int state, int button) override;
  bool isDragging() const { return myIsDragging; }

private:
  bool myIsDragging = false;
  int myLastX = 0;
  int myLastY = 0;
  int myThreshold = 5;
};

#endif // RYQCAMERAMOUSEPANTILTHANDLER_H
