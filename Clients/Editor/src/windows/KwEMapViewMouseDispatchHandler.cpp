/*
 * Forwards release, move, double-click, leave and enter events unchanged to the handler in
 * myCurrentHandler, and drops them while that pointer is null, as it is before a first choice.
 */
#include "KwEMapViewMouseDispatchHandler.h"

KwEMapViewMouseDispatchHandler::KwEMapViewMouseDispatchHandler(QObject *parent, const char *name)
  : RyQMapViewMouseHandler(parent, name)
{
}

// Does not delete myCurrentHandler, a plain pointer; its owner must keep it alive while events can
// arrive.
KwEMapViewMouseDispatchHandler::~KwEMapViewMouseDispatchHandler() = default;

void KwEMapViewMouseDispatchHandler::handleMouseReleased(QPoint position, int state, int button)
{
  // The pointer stays set after the release, so later moves with no button down still reach the
  // same handler.
  if (myCurrentHandler != nullptr)
    myCurrentHandler->handleMouseReleased(position, state, button);
}

void KwEMapViewMouseDispatchHandler::handleMouseMoved(QPoint position, int state, int button)
{
  if (myCurrentHandler != nullptr)
    myCurrentHandler->handleMouseMoved(position, state, button);
}

void KwEMapViewMouseDispatchHandler::handleMouseDoubleClicked(QPoint position, int state,
                                                              int button)
{
  if (myCurrentHandler != nullptr)
    myCurrentHandler->handleMouseDoubleClicked(position, state, button);
}

void KwEMapViewMouseDispatchHandler::handleMouseLeft()
{
  if (myCurrentHandler != nullptr)
    myCurrentHandler->handleMouseLeft();
}

void KwEMapViewMouseDispatchHandler::handleMouseEntered()
{
  if (myCurrentHandler != nullptr)
    myCurrentHandler->handleMouseEntered();
}
