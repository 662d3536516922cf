/*
 * Converts mouse positions into angles about the item's centre and pushes one rotate command for
 * each move that counts. setFirstPoint() fixes the centre and marks a snappable edit as in
 * progress; endEdit() closes the undo macro and clears that mark, so a started drag has to finish
 * there.
 */
#include "KwEMapItemRotator.h"

#include <cmath>

#include "KwECommand.h"
#include "KwEMainWindow.h"
#include "KwEMapViewModeManager.h"
#include "RyQGlobal.h"
#include "RyQMapCoordItem.h"

namespace {

constexpr double DEG_TO_RAD = 0.017453292519444445;
// Closer to the centre than this many pixels the angle is too unsteady.
constexpr double MIN_ARM_PIXELS = 7;

KwEMapViewModeManager *activeModes()
{
  // The active manager is asked for only while a main window exists; callers must cope with null.
  return KwEMainWindow::peekIt() != nullptr ? KwEMapViewModeManager::getActive() : nullptr;
}

} // namespace

KwEMapItemRotator::KwEMapItemRotator() = default;

KwEMapItemRotator::~KwEMapItemRotator() = default;

double KwEMapItemRotator::angleOf(double x, double y, double dy)
{
  // atan only covers -90 to 90, so the left half plane is shifted by 180: (-1, 1) gives -45 + 180
  // = 135, and (1, -1) stays -45.
  if (x != 0)
    return std::atan(y / x) / DEG_TO_RAD + (x < 0 ? 180 : 0);
  if (dy > 0)
    return 90;
  if (dy < 0)
    return 270;
  return 0;
}

QPointF KwEMapItemRotator::anchorPoint() { return myRotationCenter; }

void KwEMapItemRotator::setFirstPoint(const QPointF &point, double zoom)
{
  if (!RYQ_ASSERT(mapItem() != NULL))
    return;
  if (KwEMapViewModeManager *modes = activeModes())
    modes->setSnappableInProgress(true);
  myDrag.start(point);
  const RyQRect &bounds = mapItem()->boundingRect();
  // Computed once per drag, so bounds that change while the item turns do not move the pivot under
  // the mouse.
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
  // The limit is in pixels: at zoom 0.5 it is 14 map units. It also keeps out the zero vector,
  // which has no direction.
  if (std::sqrt(dx * dx + dy * dy) <= MIN_ARM_PIXELS / zoom)
    return;
  KwECommand *rotateCmd = createRotateCommand(angleOf(dx, dy, dy));
  if (!RYQ_ASSERT(rotateCmd != NULL))
    return;
  myDrag.push(rotateCmd);
}

void KwEMapItemRotator::endEdit()
{
  myDrag.end();
  if (KwEMapViewModeManager *modes = activeModes())
    modes->setSnappableInProgress(false);
}
