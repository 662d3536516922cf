/*
 * Supplies the rotation decorator base with the centre, angle, bounds and smallest side of the map
 * being inserted. Each value is read from the decorated item or its subject through a checked
 * cast, so a detached decorator answers with zeros and updateFromSubject() leaves the last centre
 * and angle in place. The base is built with 0 handle points, and only a rotator is offered for
 * dragging.
 */
#include "KwEMapInsertItemDecorator.h"

#include <algorithm>

#include "KwEMapInsertData.h"
#include "KwEMapInsertItem.h"
#include "KwEMapInsertItemRotator.h"
#include "RyQMapData.h"

KwEMapInsertItemDecorator::KwEMapInsertItemDecorator(RyQMapCoordItem *item,
                                                     RyQMapItemUserPrefs *prefs, RyQMap *map,
                                                     int layer)
  : KwEMapRotationDecorator(0, item, prefs, map, layer)
{
  // Called here rather than in a base constructor, where virtual calls would not yet reach this
  // class's updateFromSubject().
  connectSubject();
}

KwEMapInsertItemDecorator::~KwEMapInsertItemDecorator() = default;

double KwEMapInsertItemDecorator::rotation()
{
  auto *data = qobject_cast<KwEMapInsertData *>(itemSubject());
  return data != nullptr ? data->rotation() : 0;
}

bool KwEMapInsertItemDecorator::acceptsItem(RyQMapCoordItem *item)
{
  return qobject_cast<KwEMapInsertItem *>(item) != nullptr;
}

void KwEMapInsertItemDecorator::updateFromSubject()
{
  auto *data = qobject_cast<KwEMapInsertData *>(itemSubject());
  auto *insertItem = qobject_cast<KwEMapInsertItem *>(realMapItem());
  if (data == nullptr || insertItem == nullptr)
    return;
  const RyQRect &b = insertItem->boundingRect();
  // The edges are inclusive, hence the + 1: left 0 and right 99 give 0 + 100 / 2 = 50.
  myRotationCenter = QPoint(static_cast<int>(b.left() + (b.right() - b.left() + 1) / 2),
                            static_cast<int>(b.top() + (b.bottom() - b.top() + 1) / 2));
  myRotationAngle = data->rotation();
}

RyQRect KwEMapInsertItemDecorator::itemBounds()
{
  auto *insertItem = qobject_cast<KwEMapInsertItem *>(realMapItem());
  return insertItem != nullptr ? insertItem->boundingRect() : RyQRect();
}

double KwEMapInsertItemDecorator::minItemSide()
{
  auto *data = qobject_cast<KwEMapInsertData *>(itemSubject());
  RyQMapData *mapData = data != nullptr ? data->mapData() : nullptr;
  if (mapData == nullptr)
    return 0;
  // Inclusive edges again: data spanning 0 to 99 by 0 to 49 has sides of 100 and 50, so the result
  // is 50.
  const RyQRect b = KwEMapInsertData::mapBounds(mapData);
  return std::min(b.right() - b.left() + 1, b.bottom() - b.top() + 1);
}

RyQMapCoordItemUpdater *KwEMapInsertItemDecorator::createResizer()
{
  return nullptr;
}

RyQMapCoordItemUpdater *KwEMapInsertItemDecorator::createRotator()
{
  return new KwEMapInsertItemRotator();
}
