/*
 * Pans a map view while one of four configured keys is held. A press is turned into a direction
 * number by directionOf, moves the view and is noted in myIsPressed, which the matching release
 * clears. The view moves on auto-repeated presses too, while the two signals are kept for real
 * presses and releases.
 */
#include "RyQMapViewKeyPanHandler.h"

#include <QtDebug>

#include "RyQGlobal.h"
#include "RyQMapView.h"
#include "RyQSystemEventFunctorImpl.h"

RyQMapViewKeyPanHandler::RyQMapViewKeyPanHandler(RyQMapView *view, int upKey, int upState,
                                                 int downKey, int downState, int rightKey,
                                                 int rightState, int leftKey, int leftState,
                                                 int stateMask)
  : myView(view),
    myStateMask(stateMask),
    myUpKey(upKey),
    myUpState(upState),
    myDownKey(downKey),
    myDownState(downState),
    myRightKey(rightKey),
    myRightState(rightState),
    myLeftKey(leftKey),
    myLeftState(leftState),
    myIsPressed{false, false, false, false}
{
}

RyQMapViewKeyPanHandler::~RyQMapViewKeyPanHandler() = default;

void RyQMapViewKeyPanHandler::forwardKeyPressed(QObject *source, const QString &text, int state,
                                                int key)
{
  RyQMapView *view = qobject_cast<RyQMapView *>(source);
  if (view == nullptr)
    qDebug("RyQMapViewKeyPanHandler installed on non-view widget");
  else if (view != myView)
    qDebug("RyQMapViewKeyPanHandler view not set correctly");
  else
    handleKeyPressed(text, state, key);
}

// Returns 0 for right, 1 for up, 2 for left, 3 for down and -1 for no match. The result indexes
// myIsPressed, so callers must reject -1 first.
int RyQMapViewKeyPanHandler::directionOf(int key, int state, bool isStateChecked) const
{
  const auto matches = [&](int k, int s) { return key == k && (!isStateChecked || state == s); };
  if (matches(myUpKey, myUpState))
    return 1;
  if (matches(myDownKey, myDownState))
    return 3;
  if (matches(myLeftKey, myLeftState))
    return 2;
  if (matches(myRightKey, myRightState))
    return 0;
  return -1;
}

bool RyQMapViewKeyPanHandler::isAutoRepeat()
{
  // A sender of another type, or none at all, counts as a repeat: the view still pans, but no
  // signal goes out.
  RyQSystemEventFunctorImpl *source = dynamic_cast<RyQSystemEventFunctorImpl *>(sender());
  return source == nullptr || source->isKeyAutoRepeat();
}

void RyQMapViewKeyPanHandler::handleKeyPressed(const QString &, int state, int key)
{
  if (!RYQ_ASSERT(myView != NULL))
    return;
  // Bits outside the mask are ignored: with mask 4, a state of 5 is compared as 4.
  const int direction = directionOf(key, state & myStateMask, true);
  if (direction < 0)
    return;
  myView->pan(direction, 0.05);
  myIsPressed[direction] = true;
  if (!isAutoRepeat())
    emit panDirectionKeyPressed(direction);
}

void RyQMapViewKeyPanHandler::handleKeyReleased(const QString &, int, int key)
{
  // The state is not checked here, because a modifier may be let go before the key itself.
  const int direction = directionOf(key, 0, false);
  if (direction < 0)
    return;
  if (!isAutoRepeat() && myIsPressed[direction]) {
    myIsPressed[direction] = false;
    emit panDirectionKeyReleased(direction);
  }
}
