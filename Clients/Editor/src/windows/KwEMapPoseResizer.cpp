/*
 * Turns mouse moves into heading commands for a pose, the kind of command depending on its heading
 * mode. The item and the grab offset have to be set before startEdit() records the press; moveTo()
 * then reads the pose point afresh for each move, and endEdit() closes the undo macro.
 */
#include "KwEMapPoseResizer.h"

#include <cmath>

#include "KwECmdMapPoseSetHeading.h"
#include "KwECmdMapPoseSetOptionalHeading.h"
#include "KwEMapRectRotator.h"
#include "RyQGlobal.h"
#include "RyQMapPose.h"
#include "RyQPoseData.h"

namespace {

// Closer to the pose point than this many pixels the heading goes off.
constexpr double MIN_HEADING_PIXELS = 7;

} // namespace

KwEMapPoseResizer::KwEMapPoseResizer() = default;

KwEMapPoseResizer::~KwEMapPoseResizer() = default;

void KwEMapPoseResizer::setOffset(const QPointF &offset)
{
  myOffset = offset;
}

RyQMapPose *KwEMapPoseResizer::poseItem()
{
  return qobject_cast<RyQMapPose *>(realMapItem());
}

RyQPoseData *KwEMapPoseResizer::poseData()
{
  RyQMapPose *item = poseItem();
  return item != nullptr ? qobject_cast<RyQPoseData *>(item->subject()) : nullptr;
}

void KwEMapPoseResizer::startEdit(const QPointF &point, double zoom)
{
  if (!RYQ_ASSERT(poseData() != NULL))
    return;
  myDrag.start(point);
  moveTo(point, zoom);
}

void KwEMapPoseResizer::moveTo(const QPointF &point, double zoom)
{
  RyQPoseData *pose = poseData();
  if (!RYQ_ASSERT((pose != NULL) && (mapItem() != NULL)))
    return;
  // Guards the division by zoom below.
  if (zoom <= 0)
    return;
  if (myDrag.isNearPress(point, zoom))
    return;
  const QPoint at = pose->getPoint(0);
  const double dx = point.x() - at.x();
  const double dy = point.y() - at.y();
  // Measured from the mouse itself, without the grab offset; at zoom 0.5 the limit is 14 map
  // units.
  const bool hasHeading = std::sqrt(dx * dx + dy * dy) > MIN_HEADING_PIXELS / zoom;
  // Adding the offset avoids a jump on grabbing: for a pose at (0, 0) with its handle at (200, 0),
  // a mouse at (198, 3) has offset (2, -3), and the angle stays 0.
  const double angle =
      hasHeading ? KwEMapRectRotator::angleOf(dx + myOffset.x(), dy + myOffset.y(), dy) : 0;
  KwECommand *command = nullptr;
  switch (pose->headingMode()) {
  case RyQPoseData::HEADING_REQUIRED:
    command = new KwECmdMapPoseSetHeading(mapItem()->map(), pose, angle);
    break;
  case RyQPoseData::HEADING_OPTIONAL:
    command = new KwECmdMapPoseSetOptionalHeading(mapItem()->map(), pose, angle, hasHeading);
    break;
  default:
    // Leaves before push(), so a pose without heading opens no macro.
    return;
  }
  myDrag.push(command);
}

void KwEMapPoseResizer::endEdit()
{
  myDrag.end();
}
