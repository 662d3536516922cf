#include "KwEMapItemRotator.h"

#include <cmath>

#include "KwECommand.h"
#include "KwEMainWindow.h"
#include "KwEMapRectRotator.h"
#include "KwEMapViewModeManager.h"
#include "RyQGlobal.h"
#include "RyQMapCoordItem.h"

namespace {

// Closer to the centre than this many pixels the angle is too unsteady.
constexpr double MIN_ARM_PIXELS = 7;

KwEMapViewModeManager *activeModes()
{
  return KwEMainWindow::peekIt() != nullptr ? KwEMapViewModeManager::getActive() : nullptr;
}

} // namespace

KwEMapItemRotator::KwEMapItemRotator() = default;

KwEMapItemRotator::~KwEMapItemRotator() = default;

QPointF KwEMapItemRotator::anchorPoint() { return myRotationCenter; }

void KwEMapItemRotator::setFirstPoint(const QPointF &point, double zoom)
{
  if (!RYQ_ASSERT(mapItem() != NULL))
    return;
  if (KwEMapViewModeManager *modes = activeModes())
    modes->setSnappableInProgress(true);
  myDrag.start(point);
  const RyQRect &bounds = mapItem()->boundingRect();
  myRotationCenter = QPointF(bounds.left() + (bounds.right() - bounds.left() + 1) * 0.5,
                             bounds.top() + (bounds.bottom() - bounds.top() + 1) * 0.5);
  moveTo(point, zoom);
}

void KwEMapItemRotator::setMovedPoint(const QPointF &point, double zoom)
{
  if (!RYQ_ASSERT(mapItem() != NULL))
    return;
  if (zoom <= 0 || myDrag.isNearPress(point, zoom))
    return;
  const double dx = point.x() - myRotationCenter.x();
  const double dy = point.y() - myRotationCenter.y();
  if (std::sqrt(dx * dx + dy * dy) <= MIN_ARM_PIXELS / zoom)
    return;
  KwECommand *command = createRotateCommand(KwEMapRectRotator::angleOf(dx, dy, dy));
  if (!RYQ_ASSERT(command != NULL))
    return;
  myDrag.push(command);
}

void KwEMapItemRotator::endEdit()
{
  myDrag.end();
  if (KwEMapViewModeManager *modes = activeModes())
    modes->setSnappableInProgress(false);
}
