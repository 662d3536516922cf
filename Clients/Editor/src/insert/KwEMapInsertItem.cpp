#include "KwEMapInsertItem.h"

#include "KwEMapInsertData.h"

KwEMapInsertItem::KwEMapInsertItem(RyQCoordDataSubject *subject, RyQMapItemUserPrefs *prefs,
                                   RyQMap *map, int layer)
  : RyQMapCoordItem(subject, prefs, map, layer, false)
{
  connectSubject();
}

KwEMapInsertItem::~KwEMapInsertItem() = default;

const RyQRect &KwEMapInsertItem::computeBoundingRect()
{
  myBoundingRect = mySubject != nullptr ? mySubject->getBoundingRect() : RyQRect();
  return myBoundingRect;
}

void KwEMapInsertItem::draw(RyQMapView *, const RyQRect &, QPainter *, int) {}

RyQMapCoordItem *KwEMapInsertItem::clone(RyQCoordDataSubject *subject)
{
  if (qobject_cast<KwEMapInsertData *>(subject) == nullptr)
    subject = qobject_cast<KwEMapInsertData *>(mySubject) != nullptr ? mySubject->clone() : nullptr;
  auto *copy = new KwEMapInsertItem(subject, myUserPrefs, nullptr, myLayer);
  copyStateTo(copy);
  return copy;
}

void KwEMapInsertItem::updateFromSubject()
{
  computeBoundingRect();
}
