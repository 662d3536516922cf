#include "KwEMapRectRotator.h"

#include <cmath>

#include "KwECmdMapRectSetRotation.h"
#include "KwEMainWindow.h"
#include "KwEMapViewModeManager.h"
#include "RyQGlobal.h"
#include "RyQMapRect.h"
#include "RyQRectData.h"

namespace {

constexpr double DEG_TO_RAD = 0.017453292519444445;
// Closer to the centre than this many pixels the angle is too unsteady.
constexpr double MIN_ARM_PIXELS = 7;

/// The active window's view modes, without making a main window where
/// there is none.
KwEMapViewModeManager *activeModes()
{
  return KwEMainWindow::peekIt() != nullptr ? KwEMapViewModeManager::getActive() : nullptr;
}

} // namespace

KwEMapRectRotator::KwEMapRectRotator() = default;

KwEMapRectRotator::~KwEMapRectRotator() = default;

double KwEMapRectRotator::angleOf(double x, double y, double dy)
{
  if (x != 0)
    return std::atan(y / x) / DEG_TO_RAD + (x < 0 ? 180 : 0);
  if (dy > 0)
    return 90;
  if (dy < 0)
    return 270;
  return 0;
}

RyQMapRect *KwEMapRectRotator::rectItem()
{
  return qobject_cast<RyQMapRect *>(realMapItem());
}

RyQRectData *KwEMapRectRotator::rectData()
{
  RyQMapRect *item = rectItem();
  return item != nullptr ? qobject_cast<RyQRectData *>(item->subject()) : nullptr;
}

QPointF KwEMapRectRotator::anchorPoint()
{
  return myRotationCenter;
}

void KwEMapRectRotator::setFirstPoint(const QPointF &point, double zoom)
{
  if (!RYQ_ASSERT((rectData() != NULL) && (mapItem() != NULL)))
    return;
  if (KwEMapViewModeManager *modes = activeModes())
    modes->setSnappableInProgress(true);
  myDrag.start(point);
  const RyQRect &bounds = mapItem()->boundingRect();
  myRotationCenter = QPointF(bounds.left() + (bounds.right() - bounds.left() + 1) * 0.5,
                             bounds.top() + (bounds.bottom() - bounds.top() + 1) * 0.5);
  moveTo(point, zoom);
}

void KwEMapRectRotator::setMovedPoint(const QPointF &point, double zoom)
{
  RyQRectData *rect = rectData();
  if (!RYQ_ASSERT((rect != NULL) && (mapItem() != NULL)))
    return;
  if (zoom <= 0)
    return;
  if (myDrag.isNearPress(point, zoom))
    return;
  const double dx = point.x() - myRotationCenter.x();
  const double dy = point.y() - myRotationCenter.y();
  if (std::sqrt(dx * dx + dy * dy) <= MIN_ARM_PIXELS / zoom)
    return;
  auto *command =
      new KwECmdMapRectSetRotation(mapItem()->map(), rect, angleOf(dx, dy, dy));
  myDrag.push(command);
}

void KwEMapRectRotator::endEdit()
{
  myDrag.end();
  if (KwEMapViewModeManager *modes = activeModes())
    modes->setSnappableInProgress(false);
}
