/*
 * Draws the region rectangles of a map insert and keeps the list of them that the inserter fills.
 * Rectangles arrive through addRect and leave through removeRect or clearRects, and those calls
 * ask for a repaint. The list holds guarded pointers, so readers go through rectList, which passes
 * over rectangles that were deleted elsewhere. The placement is the item's subject and supplies
 * the bounds and the clip, while the rectangles stay in the open map's coordinates.
 */
#include "KwEMapInsertRegion.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "KwEMapInsertData.h"
#include "KwEMapInsertItem.h"
#include "RyQGlobal.h"
#include "RyQMapData.h"
#include "RyQMapItemUserPrefs.h"
#include "RyQRectData.h"

KwEMapInsertRegion::KwEMapInsertRegion(RyQCoordDataSubject *subject, RyQMapItemUserPrefs *prefs,
                                       RyQMap *map, int layer)
  : RyQMapCoordItem(subject, prefs, map, layer, false)
{
  // Both calls belong to construction: handlePrefsChanged reads the brush style once here, since
  // no change of the preferences need follow.
  connectSubject();
  handlePrefsChanged();
}

KwEMapInsertRegion::~KwEMapInsertRegion() = default;

KwEMapInsertData *KwEMapInsertRegion::mapInsertData() const
{
  return qobject_cast<KwEMapInsertData *>(mySubject);
}

QList<RyQRectData *> KwEMapInsertRegion::rectList()
{
  QList<RyQRectData *> list;
  for (const QPointer<RyQRectData> &rect : std::as_const(myRects))
    if (rect)
      list.append(rect.data());
  return list;
}

void KwEMapInsertRegion::addRect(RyQRectData *rectData)
{
  if (!RYQ_ASSERT(rectData != NULL))
    return;
  myRects.append(rectData);
  update();
}

void KwEMapInsertRegion::removeRect(RyQRectData *rectData)
{
  if (!RYQ_ASSERT(rectData != NULL))
    return;
  myRects.removeAll(rectData);
  update();
}

void KwEMapInsertRegion::clearRects()
{
  myRects.clear();
  update();
}

bool KwEMapInsertRegion::isEmpty()
{
  return rectList().isEmpty();
}

const RyQRect &KwEMapInsertRegion::computeBoundingRect()
{
  myBoundingRect = KwEMapInsertItem::placedBounds(mapInsertData());
  return myBoundingRect;
}

void KwEMapInsertRegion::draw(RyQMapView *, const RyQRect &, QPainter *painter, int)
{
  KwEMapInsertData *data = mapInsertData();
  const QList<RyQRectData *> rects = rectList();
  if (data == nullptr || data->mapData() == nullptr || rects.isEmpty())
    return;
  painter->save();
  // Clipped to the inserted map's turned bounds, drawn in the open map's
  // coordinates.
  const QTransform kept = painter->worldTransform();
  // The clip is set while the placement's transform is on the painter, and Qt keeps it where it
  // was when the transform is put back. Setting the clip after that would cut along the unturned
  // bounds.
  painter->setWorldTransform(data->transform(), true);
  QPainterPath clip;
  clip.addRect(KwEMapInsertData::mapBounds(data->mapData()).toQRect());
  painter->setClipPath(clip, Qt::IntersectClip);
  painter->setWorldTransform(kept);
  QPen pen(myColor, 0, Qt::SolidLine);
  pen.setCosmetic(true);
  painter->setPen(pen);
  painter->setBrush(QBrush(myColor, static_cast<Qt::BrushStyle>(myBrushStyle)));
  for (RyQRectData *rect : rects) {
    const QPoint a = rect->getCorner(0);
    const QPoint b = rect->getCorner(2);
    const int x1 = std::min(a.x(), b.x());
    const int y1 = std::min(a.y(), b.y());
    const int x2 = std::max(a.x(), b.x());
    const int y2 = std::max(a.y(), b.y());
    // Corners 0 and 2 are opposite but in no fixed order, hence the sorting. The added 1 makes
    // both corners part of the QRect: 10 and 14 give a width of 5.
    painter->drawRect(QRect(x1, y1, x2 - x1 + 1, y2 - y1 + 1));
  }
  painter->restore();
}

RyQMapCoordItem *KwEMapInsertRegion::clone(RyQCoordDataSubject *subject)
{
  auto *copy = new KwEMapInsertRegion(KwEMapInsertItem::cloneSubject(subject, mySubject),
                                      myUserPrefs, nullptr, myLayer);
  copyStateTo(copy);
  return copy;
}

void KwEMapInsertRegion::updateFromSubject() {}

void KwEMapInsertRegion::handlePrefsChanged()
{
  RyQMapCoordItem::handlePrefsChanged();
  if (myUserPrefs)
    myBrushStyle = myUserPrefs->getBrushStyle();
}
