/*
 * Edits the pose behind a map item from pointer positions. startEdit() sets the position and
 * clears the heading, and moveTo() then turns the heading towards the later point, measured from
 * that position.
 */
#include "RyQMapPoseUpdater.h"

#include <cmath>

#include "RyQGlobal.h"
#include "RyQMapPose.h"
#include "RyQPoseData.h"

namespace {

// Degrees to radians as the rest of the map display turns them.
constexpr double DEG_TO_RAD = 0.017453292519444445;

} // namespace

RyQMapPoseUpdater::RyQMapPoseUpdater() = default;

RyQMapPoseUpdater::~RyQMapPoseUpdater() = default;

// Null when the real item is of another type.
RyQMapPose *RyQMapPoseUpdater::poseItem() { return dynamic_cast<RyQMapPose *>(realMapItem()); }

RyQPoseData *RyQMapPoseUpdater::poseData()
{
  RyQMapPose *item = poseItem();
  return item == nullptr ? nullptr : item->poseData();
}

void RyQMapPoseUpdater::startEdit(const QPointF &point, double)
{
  RyQPoseData *pose = poseData();
  if (!RYQ_ASSERT(pose != NULL))
    return;
  pose->setPosition(static_cast<int>(point.x()), static_cast<int>(point.y()));
  pose->setHeading(0);
  // A pose that requires a heading keeps its flag untouched.
  if (pose->headingMode() != RyQPoseData::HEADING_REQUIRED)
    pose->setHasHeading(false);
  pose->setInitialized(true);
}

void RyQMapPoseUpdater::moveTo(const QPointF &point, double zoom)
{
  RyQPoseData *pose = poseData();
  if (!RYQ_ASSERT(pose != NULL))
    return;
  const double dx = point.x() - pose->x();
  const double dy = point.y() - pose->y();
  const double d = std::sqrt(dx * dx + dy * dy);
  double heading = 0;
  bool hasHeading = false;
  // Dividing by the zoom turns pixels into map units: 10 at zoom 0.5 means 20. Nearer points give
  // no direction.
  if (d > mySnapDistance / zoom) {
    if (dx != 0) {
      // The arctangent covers the right half only, so the left gets 180 more: dx -1, dy 1 gives
      // -45 + 180 = 135.
      heading = std::atan(dy / dx) / DEG_TO_RAD;
      if (dx < 0)
        heading += 180;
    } else {
      heading = (dy > 0) ? 90 : 270;
    }
    hasHeading = true;
  }
  pose->setHeading(heading);
  if (pose->headingMode() != RyQPoseData::HEADING_REQUIRED)
    pose->setHasHeading(hasHeading);
}
