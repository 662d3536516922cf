/*
 * Represents a goal as a pose that leaves its appearance to a second, inner pose. Painting,
 * bounds, hit tests, tool tips and labels are answered by that draw item. Changes of state are
 * applied to the goal first and then to the draw item, so that both agree. The goal owns the draw
 * item, and a clone gets its own copy of it on the same subject as the cloned goal.
 */
#include "RyQMapGoal.h"

#include <QtDebug>

#include "RyQGlobal.h"
#include "RyQGoalData.h"

// Preferences come from the draw item, so goal and drawing start with the same ones. A null draw
// item is reported but still gives an object, which is why the other methods check for it again.
RyQMapGoal::RyQMapGoal(RyQCoordDataSubject *subject, RyQMapPose *drawItem, RyQMap *map,
                       int layer)
  : RyQMapPose(subject, drawItem != nullptr ? drawItem->userPrefs() : nullptr, map, layer, false),
    myDrawItem(drawItem)
{
  RYQ_ASSERT(drawItem != NULL);
  connectSubject();
  // Qualified because virtual calls in a constructor do not reach subclasses anyway.
  RyQMapGoal::handlePrefsChanged();
}

RyQMapGoal::~RyQMapGoal()
{
  delete myDrawItem.data();
}

RyQGoalData *RyQMapGoal::goalData()
{
  // Null if the subject is not goal data.
  return qobject_cast<RyQGoalData *>(mySubject);
}

void RyQMapGoal::handlePrefsChanged()
{
  RyQMapPose::handlePrefsChanged();
}

void RyQMapGoal::paint(RyQMapView *view, const RyQRect &rect, QPainter *painter, int level)
{
  if (!RYQ_ASSERT(myDrawItem != NULL))
    return;
  myDrawItem->paint(view, rect, painter, level);
}

const RyQRect &RyQMapGoal::computeBoundingRect()
{
  if (!RYQ_ASSERT(myDrawItem != NULL)) {
    myBoundingRect = RyQRect();
    return myBoundingRect;
  }
  // Kept in the goal's own field too, because boundingRect(), intersects() and update() in
  // RyQMapItem read that field and know nothing of the draw item.
  myBoundingRect = myDrawItem->computeBoundingRect();
  return myBoundingRect;
}

bool RyQMapGoal::isDrawnIn(const RyQRect &rect, RyQMapView *view)
{
  if (!RYQ_ASSERT(myDrawItem != NULL))
    return false;
  return myDrawItem->isDrawnIn(rect, view);
}

bool RyQMapGoal::isInside(const RyQRect &rect, RyQMapView *view)
{
  if (!RYQ_ASSERT(myDrawItem != NULL))
    return false;
  return myDrawItem->isInside(rect, view);
}

void RyQMapGoal::setVisible(bool isVisible)
{
  RyQMapCoordItem::setVisible(isVisible);
  if (RYQ_ASSERT(myDrawItem))
    myDrawItem->setVisible(isVisible);
}

void RyQMapGoal::setSelected(bool isSelected)
{
  // The goal's own flag has to change as well: RyQMapItem::setSelected() uses it to decide on a
  // repaint of the goal's area.
  RyQMapItem::setSelected(isSelected);
  if (RYQ_ASSERT(myDrawItem))
    myDrawItem->setSelected(isSelected);
}

void RyQMapGoal::setFocused(bool isFocused)
{
  RyQMapItem::setFocused(isFocused);
  if (RYQ_ASSERT(myDrawItem))
    myDrawItem->setFocused(isFocused);
}

void RyQMapGoal::setItemPrefs(RyQMapItemUserPrefs *prefs)
{
  RyQMapCoordItem::setItemPrefs(prefs);
  if (RYQ_ASSERT(myDrawItem))
    myDrawItem->setItemPrefs(prefs);
}

bool RyQMapGoal::hasToolTip()
{
  if (!RYQ_ASSERT(myDrawItem != NULL))
    return false;
  return myDrawItem->hasToolTip();
}

bool RyQMapGoal::isToolTipWanted()
{
  if (!RYQ_ASSERT(myDrawItem != NULL))
    return false;
  return myDrawItem->isToolTipWanted();
}

QString RyQMapGoal::toolTipText()
{
  if (!RYQ_ASSERT(myDrawItem != NULL))
    return QString();
  return myDrawItem->toolTipText();
}

bool RyQMapGoal::isLabelShown()
{
  if (!RYQ_ASSERT(myDrawItem != NULL))
    return false;
  return myDrawItem->isLabelShown();
}

void RyQMapGoal::setLabelShown(bool isShown)
{
  if (RYQ_ASSERT(myDrawItem != NULL))
    myDrawItem->setLabelShown(isShown);
}

bool RyQMapGoal::isLabelVisible()
{
  if (!RYQ_ASSERT(myDrawItem != NULL))
    return false;
  return myDrawItem->isLabelVisible();
}

QFont RyQMapGoal::labelFont()
{
  // The goal's own font serves as fallback.
  if (!RYQ_ASSERT(myDrawItem != NULL))
    return myFont;
  return myDrawItem->labelFont();
}

void RyQMapGoal::updateFromSubject()
{
  RyQMapPose::updateFromSubject();
  RYQ_ASSERT(myDrawItem != NULL);
}

// With no subject given, the goal's own one is cloned; a given subject must be goal data,
// otherwise the result is null and callers have to expect that.
RyQMapCoordItem *RyQMapGoal::clone(RyQCoordDataSubject *subject)
{
  if (subject == nullptr) {
    if (mySubject != nullptr)
      subject = mySubject->clone();
  } else if (qobject_cast<RyQGoalData *>(subject) == nullptr) {
    qDebug("RyQMapGoal::clone() given subject was not goal data");
    return nullptr;
  }
  RyQMapPose *drawCopy = nullptr;
  if (myDrawItem != nullptr) {
    // Passes the subject already chosen above. Passing null would let the draw item clone a second
    // one, and drawing and goal would follow different data.
    RyQMapCoordItem *copied = myDrawItem->clone(subject);
    drawCopy = qobject_cast<RyQMapPose *>(copied);
    // A copy of another type cannot be used as draw item and has no other owner. If the clone was
    // null, the delete does nothing.
    if (drawCopy == nullptr)
      delete copied;
  }
  RYQ_ASSERT(drawCopy != NULL);
  RyQMapGoal *copy = new RyQMapGoal(subject, drawCopy, nullptr, myLayer);
  copyStateTo(copy);
  copy->connectSubject();
  return copy;
}
