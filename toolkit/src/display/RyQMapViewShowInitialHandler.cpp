#include "RyQMapViewShowInitialHandler.h"

#include <QtDebug>

#include "RyQGlobal.h"
#include "RyQMapView.h"

namespace {

// A view this small (in pixels, either way) is not yet laid out.
constexpr double MIN_EXTENT = 100;

} // namespace

RyQMapViewShowInitialHandler::RyQMapViewShowInitialHandler(RyQMapView *view, const RyQRect &rect,
                                                           double ratio)
  : myView(view), myRect(rect), myRatio(ratio), myIsDone(false)
{
  RYQ_ASSERT(ratio > 0);
}

RyQMapViewShowInitialHandler::~RyQMapViewShowInitialHandler() = default;

void RyQMapViewShowInitialHandler::forwardShown(QObject *source)
{
  RyQMapView *view = qobject_cast<RyQMapView *>(source);
  if (view == nullptr)
    qDebug("RyQMapViewShowInitialHandler installed on non-view widget");
  else if (view != myView)
    qDebug("RyQMapViewShowInitialHandler view not set correctly");
  else
    handleShown();
}

void RyQMapViewShowInitialHandler::handleShown()
{
  // A view that follows a robot shows the robot instead.
  if (myIsDone || myView == nullptr || myView->trackedRobot() != nullptr)
    return;
  const RyQRect &screen = myView->screenRect();
  if (screen.right() - screen.left() + 1 > MIN_EXTENT &&
      screen.bottom() - screen.top() + 1 > MIN_EXTENT) {
    myView->moveAround(myRect, myRatio);
    myIsDone = true;
  }
}
