/*
 * Keeps a single handle at the tip of a pose's heading and lends out a resizer to drag it.
 * updateFromSubject() derives the handle from the pose's point, its heading and the item's
 * preferred size; createUpdater() later takes the grab offset from that stored point. The heading
 * mode can overrule a request to show the decorator.
 */
#include "KwEMapPoseDecorator.h"

#include <cmath>

#include "KwEMapPoseResizer.h"
#include "RyQGlobal.h"
#include "RyQMapItemUserPrefs.h"
#include "RyQMapPose.h"
#include "RyQPoseData.h"

namespace {

constexpr double DEG_TO_RAD = 0.017453292519444445;
// The heading length of a pose item without item preferences.
constexpr int DEFAULT_POSE_LENGTH = 400;

} // namespace

KwEMapPoseDecorator::KwEMapPoseDecorator(RyQMapCoordItem *item, RyQMapItemUserPrefs *prefs,
                                         RyQMap *map, int layer)
  : KwEMapCoordItemDecorator(1, item, prefs, map, layer)
{
  connectSubject();
}

KwEMapPoseDecorator::~KwEMapPoseDecorator() = default;

RyQMapCoordItemUpdater *KwEMapPoseDecorator::createUpdater(const RyQRect &pickRect)
{
  // No hit test is made here: once a handle point exists, any pick rectangle gets the resizer.
  if (myHandlePoints.isEmpty())
    return nullptr;
  if (!myResizer)
    myResizer = std::make_unique<KwEMapPoseResizer>();
  const QPoint center(static_cast<int>((pickRect.left() + pickRect.right()) / 2),
                      static_cast<int>((pickRect.top() + pickRect.bottom()) / 2));
  myResizer->setMapItem(realMapItem());
  myResizer->setOffset(QPointF(myHandlePoints.first() - center));
  return myResizer.get();
}

int KwEMapPoseDecorator::handleCount()
{
  return 1;
}

bool KwEMapPoseDecorator::acceptsItem(RyQMapCoordItem *item)
{
  return item != nullptr && qobject_cast<RyQMapPose *>(item->realItem()) != nullptr;
}

void KwEMapPoseDecorator::updateFromSubject()
{
  auto *pose = qobject_cast<RyQPoseData *>(itemSubject());
  auto *poseItem = qobject_cast<RyQMapPose *>(realMapItem());
  // Sized before the early return, so there is one point, at (0, 0), even without a pose, and the
  // index 0 writes below are valid.
  myHandlePoints = QPolygon(1);
  if (pose == nullptr || poseItem == nullptr)
    return;
  const QPolygon pts = pose->getPoints();
  RYQ_ASSERT(pts.count() == 1);
  const QPoint at = pts.isEmpty() ? QPoint(0, 0) : pts.first();
  setVisible(pose->headingMode() != RyQPoseData::HEADING_NONE);
  // With the heading off the handle sits on the pose point, where a drag outwards can switch an
  // optional heading on.
  if (!pose->hasHeading()) {
    myHandlePoints[0] = at;
    return;
  }
  RyQMapItemUserPrefs *itemPrefs = poseItem->userPrefs();
  const int length = itemPrefs != nullptr ? itemPrefs->getDimension() : DEFAULT_POSE_LENGTH;
  const int r = length / 2;
  const double h = pose->heading() * DEG_TO_RAD;
  // With length 400 r is 200, so a pose at (1000, 500) heading 90 degrees gets its handle at
  // (1000, 700).
  myHandlePoints[0] = QPoint(static_cast<int>(at.x() + std::cos(h) * r),
                             static_cast<int>(at.y() + std::sin(h) * r));
}

void KwEMapPoseDecorator::setVisible(bool isVisible)
{
  // The mode is tested again here so that a plain request to show, from whatever caller, cannot
  // reveal a handle for a pose without heading.
  auto *pose = qobject_cast<RyQPoseData *>(itemSubject());
  KwEMapCoordItemDecorator::setVisible(isVisible && pose != nullptr &&
                                       pose->headingMode() != RyQPoseData::HEADING_NONE);
}
