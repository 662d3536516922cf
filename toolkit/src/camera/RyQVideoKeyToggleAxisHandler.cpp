/*
 * Toggles the axes of a video window when the pressed key matches and the masked modifier state
 * equals the wanted one, and does nothing once the window is gone.
 */
#include "RyQVideoKeyToggleAxisHandler.h"

#include "RyQVideoWindow.h"

RyQVideoKeyToggleAxisHandler::RyQVideoKeyToggleAxisHandler(RyQVideoWindow *videoWindow, int key,
                                                           int state, int stateMask)
  : QObject(videoWindow),
    myVideoWindowPtr(videoWindow),
    myStateMask(stateMask),
    myKey(key),
    myState(state)
{
}

void RyQVideoKeyToggleAxisHandler::handleKeyPressed(const QString &, int state, int key)
{
  if (myVideoWindowPtr.isNull() || key != myKey || (state & myStateMask) != myState)
    return;
  myVideoWindowPtr->setAxesShown(!myVideoWindowPtr->areAxesShown());
}
