/*
 * Lets the user draw a rectangle by dragging, writing straight to the item's RyQRectData.
 * startEdit() must come before moveTo(), as it sets the start point and clears the fixed-rotation
 * flag that the moves then work with.
 */
#include "RyQMapRectUpdater.h"

#include <algorithm>
#include <cstdlib>

#include "RyQGlobal.h"
#include "RyQMapRect.h"
#include "RyQRectData.h"

namespace {

// How far (in screen pixels, measured along the axes) the drag may go
// before its direction fixes the rotation.
constexpr double ROTATION_CHOICE_PIXELS = 50;

} // namespace

RyQMapRectUpdater::RyQMapRectUpdater() : myStartPoint(0, 0), myIsRotationFixed(false) {}

RyQMapRectUpdater::~RyQMapRectUpdater() = default;

RyQMapRect *RyQMapRectUpdater::rectItem() { return dynamic_cast<RyQMapRect *>(realMapItem()); }

RyQRectData *RyQMapRectUpdater::rectData()
{
  RyQMapRect *item = rectItem();
  return item == nullptr ? nullptr : dynamic_cast<RyQRectData *>(item->subject());
}

void RyQMapRectUpdater::startEdit(const QPointF &point, double)
{
  myStartPoint = point;
  myIsRotationFixed = false;
  RyQRectData *rect = rectData();
  if (!RYQ_ASSERT(rect != NULL))
    return;
  const QPoint start(static_cast<int>(point.x()), static_cast<int>(point.y()));
  rect->setGlobalCorners(start, start);
  rect->setInitialized(true);
}

void RyQMapRectUpdater::moveTo(const QPointF &point, double zoom)
{
  RyQRectData *rect = rectData();
  if (!RYQ_ASSERT(rect != NULL))
    return;
  const QPoint start(static_cast<int>(myStartPoint.x()), static_cast<int>(myStartPoint.y()));
  const int manhattan = std::abs(static_cast<int>(point.x() - myStartPoint.x())) +
                        std::abs(static_cast<int>(point.y() - myStartPoint.y()));
  // mySnapDistance is in screen pixels, so dividing by the zoom gives map units. Within it the
  // rectangle shrinks back to a point at the start, while a rotation already fixed stays.
  if (manhattan <= mySnapDistance / zoom) {
    rect->setGlobalCorners(start, start);
    return;
  }
  if (!myIsRotationFixed) {
    // The longer axis of the drag gives the direction, ties counting as vertical. From (0, 0) to
    // (300, -400) the rotation is 270; at zoom 0.1 the drag measures 700 * 0.1 = 70 pixels, over
    // 50, so later moves keep it.
    double rotation;
    if (std::abs(myStartPoint.x() - point.x()) <= std::abs(myStartPoint.y() - point.y()))
      rotation = (point.y() > myStartPoint.y()) ? 90 : 270;
    else
      rotation = (point.x() > myStartPoint.x()) ? 0 : 180;
    rect->setRotation(rotation);
    if (manhattan * zoom > ROTATION_CHOICE_PIXELS)
      myIsRotationFixed = true;
  }
  const QPoint first(static_cast<int>(std::min(myStartPoint.x(), point.x())),
                     static_cast<int>(std::min(myStartPoint.y(), point.y())));
  const QPoint second(static_cast<int>(std::max(myStartPoint.x(), point.x())),
                      static_cast<int>(std::max(myStartPoint.y(), point.y())));
  rect->setGlobalCorners(first, second);
  rect->postRotationChanged();
}
