/*
 * Turns a mouse click with the right keys held into a zoom of the map view. A press only arms the
 * handler, and the release that follows does the zooming if it still qualifies. The key state that
 * both must match is read once, in the constructor.
 */
#include "RyQMapViewMouseZoomHandler.h"

#include "RyQEnv.h"
#include "RyQKeyboardUserPrefs.h"
#include "RyQKeys.h"
#include "RyQMapView.h"

namespace {

constexpr double ZOOM_IN_STEP = 1.1;
constexpr double ZOOM_OUT_STEP = 0.9;
// One click zooms by the step this many times.
constexpr int STEPS_PER_CLICK = 8;

} // namespace

RyQMapViewMouseZoomHandler::RyQMapViewMouseZoomHandler(RyQMapView *view, bool isZoomAboutMouse,
                                                       int zoomInButton, int zoomOutButton,
                                                       QObject *parent, const char *name)
  : RyQMapViewMouseHandler(parent, name),
    myView(view),
    myIsZoomAboutMouse(isZoomAboutMouse),
    myIsArmed(false),
    myZoomInButton(zoomInButton),
    myZoomOutButton(zoomOutButton),
    myZoomState(RyQKeys::SHIFT_BUTTON)
{
  RyQEnv *env = RyQEnv::getIt();
  RyQKeyboardUserPrefs *prefs = (env != nullptr) ? env->getKeyboardUserPrefs() : nullptr;
  // Without an environment or preferences, the SHIFT_BUTTON default from the initializer list
  // stays.
  if (prefs != nullptr)
    myZoomState = prefs->getZoomState();
}

RyQMapViewMouseZoomHandler::~RyQMapViewMouseZoomHandler() = default;

void RyQMapViewMouseZoomHandler::forwardMousePressed(QObject *, QPoint position, int state,
                                                     int button)
{
  handleMousePressed(position, state, button);
}

void RyQMapViewMouseZoomHandler::forwardMouseReleased(QObject *, QPoint position, int state,
                                                      int button)
{
  handleMouseReleased(position, state, button);
}

void RyQMapViewMouseZoomHandler::handleMousePressed(QPoint, int state, int button)
{
  // Every press sets the flag afresh, so a press with another button or key state also disarms an
  // earlier one.
  myIsArmed = (state & RyQKeys::KEY_BUTTON_MASK) == myZoomState &&
              (button == myZoomInButton || button == myZoomOutButton);
}

void RyQMapViewMouseZoomHandler::handleMouseReleased(QPoint position, int state, int button)
{
  if (!myIsArmed)
    return;
  // Disarmed before the other checks, so a release that fails them uses up the press too.
  myIsArmed = false;
  if (myView == nullptr)
    return;
  if (!myView->screenRect().contains(position.x(), position.y()) ||
      (state & RyQKeys::KEY_BUTTON_MASK) != myZoomState)
    return;
  double factor;
  if (button == myZoomInButton)
    factor = ZOOM_IN_STEP;
  else if (button == myZoomOutButton)
    factor = ZOOM_OUT_STEP;
  else
    return;
  for (int i = 0; i < STEPS_PER_CLICK; ++i) {
    // A view that follows a robot keeps the robot where it is.
    const QPointF point = (myIsZoomAboutMouse && myView->trackedRobot() == nullptr)
                              ? myView->mapFromScreen(QPointF(position))
                              : myView->center();
    // With eight steps a click in gives 1.1^8, about 2.14, and a click out 0.9^8, about 0.43. The
    // point is worked out again for each step because setScale may have changed the mapping.
    myView->setScale(point, factor);
  }
}
