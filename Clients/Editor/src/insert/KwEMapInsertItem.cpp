/*
 * Shows an inserted map at its placement by drawing the data's display map under the transform,
 * with a grey outline around it. Blue reaches the contents in two ways: paint swaps the shared
 * point and line colours around the base class's painting, while handleMapItemsCreated recolours
 * the display map's other items once they exist. The static helpers for bounds, outline and
 * subject cloning also serve KwEMapInsertBackground, which keeps the two items aligned.
 */
#include "KwEMapInsertItem.h"

#include <QPainter>
#include <memory>

#include "KwEMapInsertData.h"
#include "RyQGlobal.h"
#include "RyQMap.h"
#include "RyQMapData.h"
#include "RyQMapDataLine.h"
#include "RyQMapItemUserPrefs.h"
#include "RyQMapTile.h"
#include "RyQMapView.h"

namespace {

const QColor INSERT_BLUE(0, 0, 255);

} // namespace

KwEMapInsertItem::KwEMapInsertItem(RyQCoordDataSubject *subject, RyQMapItemUserPrefs *prefs,
                                   RyQMap *map, int layer)
  : RyQMapCoordItem(subject, prefs, map, layer, false)
{
  connectSubject();
  handlePrefsChanged();
}

KwEMapInsertItem::~KwEMapInsertItem() = default;

KwEMapInsertData *KwEMapInsertItem::mapInsertData() const
{
  // Gives null when there is no subject or it is of another class, so callers have to test the
  // result.
  return qobject_cast<KwEMapInsertData *>(mySubject);
}

RyQRect KwEMapInsertItem::placedBounds(KwEMapInsertData *data)
{
  if (data == nullptr || data->map() == nullptr || data->mapData() == nullptr)
    return RyQRect(0, 0, 0, 0);
  // The subject's bounds already lie in the open map's coordinates. They are widened by 50 units
  // on every side: left 100 and right 300 become 50 and 350.
  const RyQRect b = data->getBoundingRect();
  return RyQRect(b.left() - 50, b.top() - 50, b.right() + 50, b.bottom() + 50);
}

RyQCoordDataSubject *KwEMapInsertItem::cloneSubject(RyQCoordDataSubject *given,
                                                    RyQCoordDataSubject *current)
{
  // A suitable subject is handed back as it is, not copied. Otherwise the current one is cloned,
  // and the result is null if that is not insert data either.
  if (qobject_cast<KwEMapInsertData *>(given) != nullptr)
    return given;
  return qobject_cast<KwEMapInsertData *>(current) != nullptr ? current->clone() : nullptr;
}

void KwEMapInsertItem::drawInsertedBounds(KwEMapInsertData *data, QPainter *painter)
{
  // These bounds are in the inserted map's own coordinates, so the caller must have set the
  // placement's transform on the painter. QRect takes a size, hence the extra 1: left 0 and right
  // 99 give a width of 100.
  const RyQRect b = KwEMapInsertData::mapBounds(data->mapData());
  painter->drawRect(QRect(static_cast<int>(b.left()), static_cast<int>(b.top()),
                          static_cast<int>(b.right() - b.left() + 1),
                          static_cast<int>(b.bottom() - b.top() + 1)));
}

const RyQRect &KwEMapInsertItem::computeBoundingRect()
{
  myBoundingRect = placedBounds(mapInsertData());
  return myBoundingRect;
}

void KwEMapInsertItem::paint(RyQMapView *view, const RyQRect &rect, QPainter *painter, int level)
{
  if (!RYQ_ASSERT((view != NULL) && (view->map() != NULL)))
    return;
  // The inserted map's points and data lines are told apart from the open
  // map's by their blue.
  const QColor keptColor = myColor;
  // Both colours are static and shared with the open map's tiles and data lines; unless they are
  // restored after painting, those would turn blue too.
  const QColor keptPoints = RyQMapTile::pointColor();
  const QColor keptLines = RyQMapDataLine::lineColor();
  RyQMapTile::setPointColor(INSERT_BLUE);
  RyQMapDataLine::setLineColor(INSERT_BLUE);
  RyQMapCoordItem::paint(view, rect, painter, level);
  RyQMapTile::setPointColor(keptPoints);
  RyQMapDataLine::setLineColor(keptLines);
  myColor = keptColor;
}

void KwEMapInsertItem::draw(RyQMapView *view, const RyQRect &, QPainter *painter, int level)
{
  KwEMapInsertData *data = mapInsertData();
  if (data == nullptr || data->map() == nullptr || data->mapData() == nullptr)
    return;
  const RyQWMatrix transform = data->transform();
  painter->save();
  // Combining with the painter's present transform keeps the view's own scaling and scrolling in
  // force.
  painter->setWorldTransform(transform, true);
  // Only the part of the inserted map that the view shows is drawn, found
  // in the inserted map's own coordinates.
  const RyQRect seen = boundingRect().intersect(view->visibleMapRect());
  // With offset (100, 0) and no rotation, a visible span of 150 to 250 becomes 50 to 150 in the
  // inserted map. Under a rotation the result is the rectangle enclosing the turned area, so it
  // may be larger than what is seen but misses nothing.
  const RyQRect part = RyQWMatrix(transform.inverted()).mapRect(seen);
  view->setWorldMatrix(transform);
  data->map()->draw(view, part, painter, level);
  QPen pen(QColor(160, 160, 164), 0, Qt::SolidLine);
  pen.setCosmetic(true);
  painter->setPen(pen);
  // The outline is drawn over the map's contents, so it must not be filled.
  painter->setBrush(Qt::NoBrush);
  drawInsertedBounds(data, painter);
  view->resetWorldMatrix();
  painter->restore();
}

RyQMapCoordItem *KwEMapInsertItem::clone(RyQCoordDataSubject *subject)
{
  auto *copy = new KwEMapInsertItem(cloneSubject(subject, mySubject), myUserPrefs, nullptr,
                                    myLayer);
  copyStateTo(copy);
  return copy;
}

void KwEMapInsertItem::updateFromSubject() {}

void KwEMapInsertItem::handlePrefsChanged() {}

void KwEMapInsertItem::handleMapItemsCreated()
{
  update();
  KwEMapInsertData *data = mapInsertData();
  if (data == nullptr || data->map() == nullptr || data->mapData() == nullptr)
    return;
  RyQMap *ownMap = data->map();
  RyQMapData *mapData = data->mapData();
  const QStringList types = mapData->getPrototypeMgr()->registeredTypes();
  for (const QString &type : types) {
    // Data lines take their blue from the shared line colour that paint sets.
    if (mapData->isDataLineType(type))
      continue;
    const RyQMap::ItemList items = ownMap->itemsOfType(type);
    if (items.isEmpty())
      continue;
    // One blue copy of the type's preferences serves all its items; it is
    // a child of the own map, so it goes with it.
    RyQMapItemUserPrefs *blue = nullptr;
    // The first item stands for its whole type: its preferences are the ones cloned, and without
    // them each item is coloured directly below.
    if (auto *first = qobject_cast<RyQMapCoordItem *>(items.first()))
      if (first->userPrefs() != nullptr)
        blue = qobject_cast<RyQMapItemUserPrefs *>(first->userPrefs()->clone());
    if (blue != nullptr) {
      blue->setParent(ownMap);
      blue->setColor(RyQMapItemUserPrefs::PRIMARY_COLOR, INSERT_BLUE);
      blue->setColor(RyQMapItemUserPrefs::TERTIARY_COLOR, INSERT_BLUE);
      // Pure blue is already at full brightness, so lighter takes the excess from the saturation
      // and gives a pale blue of about (127, 127, 255).
      blue->setColor(RyQMapItemUserPrefs::SECONDARY_COLOR, INSERT_BLUE.lighter(150));
    }
    for (RyQMapItem *item : items) {
      auto *coordItem = qobject_cast<RyQMapCoordItem *>(item);
      if (blue != nullptr && coordItem != nullptr)
        coordItem->setItemPrefs(blue);
      else
        item->setColor(INSERT_BLUE);
      item->setVisible(true);
    }
  }
}
