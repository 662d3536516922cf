/*
 * Connects the mouse signals of a video window to the process methods that subclasses supply,
 * splitting each position into x and y. Nothing arrives until connectToVideo is called. The window
 * is held by a guarded pointer, and its loss is tested before use.
 */
#include "RyQCameraMouseHandler.h"

#include "RyQRobotCommander.h"
#include "RyQVideoWindow.h"

RyQCameraMouseHandler::RyQCameraMouseHandler(RyQVideoWindow *videoWindow, int triggerButton,
                                             int triggerState, bool isTrackingMoves)
  : QObject(nullptr),
    myVideoWindowPtr(videoWindow),
    myTriggerButton(triggerButton),
    myTriggerState(triggerState),
    myIsTrackingMoves(isTrackingMoves)
{
}

// An empty default, for subclasses that do not track moves.
void RyQCameraMouseHandler::processMouseMoved(int, int, int, int) {}

void RyQCameraMouseHandler::handleMousePressed(QPoint position, int state, int button)
{
  processMousePressed(position.x(), position.y(), state, button);
}

void RyQCameraMouseHandler::handleMouseReleased(QPoint position, int state, int button)
{
  processMouseReleased(position.x(), position.y(), state, button);
}

void RyQCameraMouseHandler::handleMouseMoved(QPoint position, int state, int button)
{
  processMouseMoved(position.x(), position.y(), state, button);
}

void RyQCameraMouseHandler::connectToVideo()
{
  if (myVideoWindowPtr.isNull())
    return;
  // Qt::UniqueConnection keeps repeated calls from delivering an event twice.
  connect(myVideoWindowPtr, &RyQVideoWindow::mousePressed, this,
          &RyQCameraMouseHandler::handleMousePressed, Qt::UniqueConnection);
  connect(myVideoWindowPtr, &RyQVideoWindow::mouseReleased, this,
          &RyQCameraMouseHandler::handleMouseReleased, Qt::UniqueConnection);
  if (myIsTrackingMoves)
    connect(myVideoWindowPtr, &RyQVideoWindow::mouseMoved, this,
            &RyQCameraMouseHandler::handleMouseMoved, Qt::UniqueConnection);
}

void RyQCameraMouseHandler::disconnectFromVideo()
{
  if (myVideoWindowPtr.isNull())
    return;
  disconnect(myVideoWindowPtr, nullptr, this, nullptr);
}

RyQRobotCommander *RyQCameraMouseHandler::commander()
{
  // Looked up on each call, so the result follows the window's current robot id.
  return myVideoWindowPtr.isNull() ? nullptr
                                   : RyQRobotCommander::getIt(myVideoWindowPtr->robotId());
}
