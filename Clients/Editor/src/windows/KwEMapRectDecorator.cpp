/*
 * Derives corner handles, rotation centre and angle from a map rectangle's data. acceptsItem()
 * does more than answer: it stores the data pointer that rotation(), updateFromSubject() and
 * minItemSide() read, so it has to run for an item before they do. prepareResizer() aims the
 * corner resizer at the picked corner before a drag.
 */
#include "KwEMapRectDecorator.h"

#include <algorithm>

#include "KwEMapRectResizer.h"
#include "KwEMapRectRotator.h"
#include "RyQGlobal.h"
#include "RyQMapRect.h"
#include "RyQRectData.h"

KwEMapRectDecorator::KwEMapRectDecorator(RyQMapCoordItem *item, RyQMapItemUserPrefs *prefs,
                                         RyQMap *map, int layer)
  : KwEMapRotationDecorator(4, item, prefs, map, layer)
{
  // Called for its side effect: without the stored data pointer, updateFromSubject() would return
  // at once and place no handles.
  if (item != nullptr)
    acceptsItem(item);
  connectSubject();
}

KwEMapRectDecorator::~KwEMapRectDecorator() = default;

int KwEMapRectDecorator::handleCount()
{
  return 4;
}

double KwEMapRectDecorator::rotation()
{
  return myRectDataPtr ? myRectDataPtr->getRotation() : 0;
}

bool KwEMapRectDecorator::acceptsItem(RyQMapCoordItem *item)
{
  // Cleared first, so a refused or null item leaves no pointer to the previous rectangle. Even a
  // mere query therefore changes what this decorator reads.
  myRectDataPtr = nullptr;
  RyQMapCoordItem *real = item != nullptr ? item->realItem() : nullptr;
  if (qobject_cast<RyQMapRect *>(real) == nullptr)
    return false;
  myRectDataPtr = qobject_cast<RyQRectData *>(real->subject());
  return true;
}

void KwEMapRectDecorator::updateFromSubject()
{
  if (!myRectDataPtr)
    return;
  myHandlePoints = myRectDataPtr->getPoints();
  if (!myHandlePoints.isEmpty()) {
    const QRect bounds = myHandlePoints.boundingRect();
    // The corners lie symmetrically about the centre, so the middle of their bounds is the
    // rectangle's centre at any rotation; corners from 0 to 100 give 50.
    myRotationCenter = QPoint((bounds.left() + bounds.right()) / 2,
                              (bounds.top() + bounds.bottom()) / 2);
  }
  myRotationAngle = myRectDataPtr->getRotation();
}

RyQRect KwEMapRectDecorator::itemBounds()
{
  if (myHandlePoints.isEmpty())
    return RyQRect();
  const QRect bounds = myHandlePoints.boundingRect();
  return RyQRect(bounds.left(), bounds.top(), bounds.right(), bounds.bottom());
}

double KwEMapRectDecorator::minItemSide()
{
  if (!RYQ_ASSERT(myRectDataPtr))
    return 0;
  const RyQRect local = myRectDataPtr->getLocalRect();
  // Edges are inclusive: 0 to 99 by 0 to 49 gives min(100, 50) = 50.
  return std::min(local.right() - local.left() + 1, local.bottom() - local.top() + 1);
}

RyQMapCoordItemUpdater *KwEMapRectDecorator::createResizer()
{
  return new KwEMapRectResizer();
}

RyQMapCoordItemUpdater *KwEMapRectDecorator::createRotator()
{
  return new KwEMapRectRotator();
}

void KwEMapRectDecorator::prepareResizer(int handle, const RyQRect &pickRect)
{
  if (!RYQ_ASSERT(myResizer != NULL))
    return;
  // Handle 0 is the rotation handle, so corners count from 1: handle 1 is corner 0, and handle 0
  // becomes -1 and is turned away below.
  const int index = handle - 1;
  if (!RYQ_ASSERT(index < RyQRectData::CORNER_COUNT) || index < 0 ||
      index >= myHandlePoints.size())
    return;
  auto *rectResizer = dynamic_cast<KwEMapRectResizer *>(myResizer.get());
  if (!RYQ_ASSERT(rectResizer != NULL))
    return;
  rectResizer->setMapItem(realMapItem());
  // Runs from the pick rectangle's middle to the corner, so the corner can keep its distance from
  // the mouse.
  rectResizer->setOffset(QPointF(myHandlePoints.at(index) - pickCenter(pickRect)));
  rectResizer->setCorner(index);
}
