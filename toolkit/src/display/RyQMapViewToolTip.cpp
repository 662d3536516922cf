/*
 * Shows the tool tip of the map item under a point, and hides the current tip when no item there
 * wants one.
 */
#include "RyQMapViewToolTip.h"

#include <QToolTip>

#include "RyQCoordDataSubject.h"
#include "RyQGlobal.h"
#include "RyQMapCoordItem.h"
#include "RyQMapView.h"

RyQMapViewToolTip::RyQMapViewToolTip(RyQMapView *view) : myMapView(view)
{
  RYQ_ASSERT(myMapView != NULL);
}

RyQMapViewToolTip::~RyQMapViewToolTip() = default;

bool RyQMapViewToolTip::maybeTip(const QPoint &point)
{
  if (myMapView == nullptr)
    return false;
  RyQMapCoordItem *item = qobject_cast<RyQMapCoordItem *>(myMapView->itemAt(point, 3, true));
  if (item == nullptr || item->subject() == nullptr || !item->hasToolTip() ||
      !item->isToolTipWanted()) {
    QToolTip::hideText();
    return false;
  }
  const QRect area = myMapView->mapToScreen(item->boundingRect()).toQRect();
  // showText takes a global position but a rectangle in the view's own coordinates; Qt hides the
  // tip once the mouse leaves that rectangle.
  QToolTip::showText(myMapView->mapToGlobal(point), item->toolTipText(), myMapView, area);
  return true;
}
