/*
 * Draws square handles over the one map item that is selected and finds the handle under a given
 * area. A selection change on the map picks the item, setMapItem moves the connections to its data
 * subject, and once that data is initialised the handle points and bounds are computed. draw and
 * isDrawnIn work from those points and do nothing without a subject. The decorator refers to the
 * item through myMapItemPtr and hands no subject of its own to the base class.
 */
#include "KwEMapCoordItemDecorator.h"

#include <QPainter>
#include <QtDebug>
#include <algorithm>

#include "RyQCoordDataSubject.h"
#include "RyQGlobal.h"
#include "RyQMap.h"
#include "RyQMapItemUserPrefs.h"
#include "RyQMapView.h"

namespace {

// How far the bounds reach beyond the handle points, so that handles drawn
// at any zoom are repainted with the item.
constexpr double HANDLE_BOUNDS_MARGIN = 1300;
constexpr double MIN_DRAWN_PIXELS = 0.4;
constexpr double MIN_HANDLE_PIXELS = 4;
// Above this many pixels handles are drawn hollow.
constexpr double MAX_FILLED_PIXELS = 20;

} // namespace

KwEMapCoordItemDecorator::KwEMapCoordItemDecorator(int handleCount, RyQMapCoordItem *item,
                                                   RyQMapItemUserPrefs *prefs, RyQMap *map,
                                                   int layer)
  : RyQMapCoordItem(nullptr, prefs, map, layer, false),
    myMapItemPtr(item),
    myHandlePoints(std::max(0, handleCount)),
    myHandleSize(50),
    mySelectedHandle(-1)
{
  // A map given here added the item before this class existed.
  if (myMap != nullptr)
    connect(myMap, &RyQMap::selectionChanged, this,
            &KwEMapCoordItemDecorator::handleMapSelectionChanged);
  // Virtual calls made while the base class was being constructed could not reach this override,
  // so it runs here to take the handle size from the preferences.
  KwEMapCoordItemDecorator::handlePrefsChanged();
}

KwEMapCoordItemDecorator::~KwEMapCoordItemDecorator() = default;

RyQMapCoordItem *KwEMapCoordItemDecorator::realMapItem()
{
  return myMapItemPtr ? myMapItemPtr->realItem() : nullptr;
}

RyQCoordDataSubject *KwEMapCoordItemDecorator::itemSubject()
{
  return myMapItemPtr ? myMapItemPtr->subject() : nullptr;
}

void KwEMapCoordItemDecorator::setMapItem(RyQMapCoordItem *item)
{
  // The old subject must be let go before the item is replaced, because itemSubject finds it
  // through the item. Otherwise its changes would still reach this decorator.
  if (RyQCoordDataSubject *old = itemSubject())
    disconnect(old, nullptr, this, nullptr);
  myMapItemPtr = item;
  connectSubject();
}

void KwEMapCoordItemDecorator::connectSubject()
{
  RyQCoordDataSubject *subject = itemSubject();
  if (subject == nullptr)
    return;
  // A true result is taken to mean that the data is already there, so the handler is run at once
  // instead of waiting for the signal.
  if (subject->connectInitialized(this, SLOT(handleDataInitialized())))
    handleDataInitialized();
}

void KwEMapCoordItemDecorator::handleDataInitialized()
{
  RyQCoordDataSubject *subject = itemSubject();
  if (subject == nullptr)
    return;
  updateFromSubject();
  computeBoundingRect();
  // Changes are connected only after the points and bounds have been computed, so a change notice
  // finds them filled.
  subject->connectDataChanged(this, SLOT(handleDataChanged()));
}

void KwEMapCoordItemDecorator::handlePrefsChanged()
{
  RyQMapCoordItem::handlePrefsChanged();
  // Without preferences, or with a dimension of zero or less, the size stays as it was, at first
  // 50.
  if (myUserPrefs != nullptr && myUserPrefs->getDimension() > 0)
    myHandleSize = myUserPrefs->getDimension();
}

void KwEMapCoordItemDecorator::setMap(RyQMap *map)
{
  // This has to precede the base call, which replaces the map; afterwards the old one could no
  // longer be reached through myMap.
  if (myMap != nullptr)
    disconnect(myMap, nullptr, this, nullptr);
  RyQMapCoordItem::setMap(map);
  if (map != nullptr)
    connect(map, &RyQMap::selectionChanged, this,
            &KwEMapCoordItemDecorator::handleMapSelectionChanged);
}

RyQMapCoordItem *KwEMapCoordItemDecorator::clone(RyQCoordDataSubject *)
{
  // Callers get null both here and from createUpdater.
  qDebug("KwEMapCoordItemDecorator::clone() not implemented");
  return nullptr;
}

RyQMapCoordItemUpdater *KwEMapCoordItemDecorator::createUpdater(const RyQRect &)
{
  return nullptr;
}

int KwEMapCoordItemDecorator::selectedHandle()
{
  return mySelectedHandle;
}

int KwEMapCoordItemDecorator::handleCount()
{
  return 0;
}

double KwEMapCoordItemDecorator::rotation()
{
  return 0;
}

void KwEMapCoordItemDecorator::setSelectedHandle(int handle)
{
  mySelectedHandle = handle;
}

void KwEMapCoordItemDecorator::handleMapSelectionChanged()
{
  if (!RYQ_ASSERT(map() != NULL))
    return;
  const RyQMap::ItemList *selected = map()->selectedItems();
  RyQMapCoordItem *item = nullptr;
  // Handles appear for exactly one selected item. With none, with several, or with one that is not
  // a coordinate item, the pointer stays null and the handles are hidden below.
  if (selected != nullptr && selected->size() == 1)
    item = qobject_cast<RyQMapCoordItem *>(selected->first());
  if (item != nullptr && item->isSelectable() && acceptsItem(item)) {
    // The handles of an object selected before stay marked for repainting.
    addDirtyRect(myBoundingRect);
    setMapItem(item);
    setVisible(true);
    update();
    return;
  }
  if (realMapItem() != nullptr) {
    setVisible(false);
    update();
    // With no item, connectSubject returns before recomputing anything, so the old handle points
    // and bounds remain. draw and isDrawnIn therefore test the subject first.
    setMapItem(nullptr);
  }
}

const RyQRect &KwEMapCoordItemDecorator::computeBoundingRect()
{
  // The empty test also protects the calls to first() below.
  if (itemSubject() == nullptr || myHandlePoints.isEmpty()) {
    myBoundingRect = RyQRect();
    return myBoundingRect;
  }
  int minX = myHandlePoints.first().x();
  int maxX = minX;
  int minY = myHandlePoints.first().y();
  int maxY = minY;
  for (const QPoint &p : std::as_const(myHandlePoints)) {
    minX = std::min(minX, p.x());
    maxX = std::max(maxX, p.x());
    minY = std::min(minY, p.y());
    maxY = std::max(maxY, p.y());
  }
  // Handle points (0, 0) and (2000, 1000) give bounds from (-1300, -1300) to (3300, 2300).
  myBoundingRect = RyQRect(minX - HANDLE_BOUNDS_MARGIN, minY - HANDLE_BOUNDS_MARGIN,
                           maxX + HANDLE_BOUNDS_MARGIN, maxY + HANDLE_BOUNDS_MARGIN);
  return myBoundingRect;
}

int KwEMapCoordItemDecorator::drawnHandleSize(RyQMapView *view, double *pixels)
{
  int size = myHandleSize;
  const double p = toScreenLength(view, size);
  // The caller gets the length before any enlargement, and draw uses it to choose between filled
  // and hollow handles.
  if (pixels != nullptr)
    *pixels = p;
  if (p < MIN_DRAWN_PIXELS)
    return 0;
  // Small handles are enlarged to about 4 pixels. If size 50 comes to 3.125 pixels at zoom 0.0625,
  // the result is 4 / 0.0625 = 64 map units. The zoom test also prevents a division by zero.
  if (p < MIN_HANDLE_PIXELS && view != nullptr && view->zoom() > 0)
    size = static_cast<int>(MIN_HANDLE_PIXELS / view->zoom());
  return size;
}

QPen KwEMapCoordItemDecorator::itemPen(int width)
{
  QPen pen(myColor, width, Qt::SolidLine);
  // A cosmetic pen keeps its width in pixels at every zoom, so outlines do not thicken as the view
  // is enlarged.
  pen.setCosmetic(true);
  return pen;
}

void KwEMapCoordItemDecorator::draw(RyQMapView *view, const RyQRect &, QPainter *painter, int)
{
  if (itemSubject() == nullptr || painter == nullptr)
    return;
  double p = 0;
  const int s = drawnHandleSize(view, &p);
  if (s <= 0)
    return;
  const bool filled = p <= MAX_FILLED_PIXELS;
  painter->save();
  if (filled) {
    painter->setBrush(myColor);
    painter->setPen(itemPen(0));
  } else {
    painter->setBrush(Qt::NoBrush);
    painter->setPen(itemPen(3));
  }
  // Half the side, rounded up for odd sizes: 50 gives 25 and 51 gives 26.
  const int h = static_cast<int>(s * 0.5 + 0.5);
  for (const QPoint &point : std::as_const(myHandlePoints))
    painter->drawRect(point.x() - h, point.y() - h, s, s);
  if (filled) {
    // A black dot marks the exact point in the middle of each handle.
    QPen dot(Qt::black);
    dot.setCosmetic(true);
    painter->setPen(dot);
    for (const QPoint &point : std::as_const(myHandlePoints))
      painter->drawPoint(point);
  }
  painter->restore();
}

int KwEMapCoordItemDecorator::findHandle(const RyQRect &rect)
{
  // A handle of size 50 reaches 25.5 to each side of its point.
  const double d = myHandleSize * 0.5 + 0.5;
  int result = -1;
  for (int i = 0; i < myHandlePoints.size(); ++i) {
    const QPoint &p = myHandlePoints.at(i);
    if (!RyQRect(p.x() - d, p.y() - d, p.x() + d, p.y() + d).intersects(rect))
      continue;
    result = i;
    // With no handle selected the first hit wins. Otherwise the search goes on to the selected
    // one, so that it is kept where handles overlap; if that one is not hit, the last hit is
    // returned. The index counts from 0 but mySelectedHandle from 1, hence i + 1.
    if (mySelectedHandle == -1 || mySelectedHandle == i + 1)
      break;
  }
  return result;
}

bool KwEMapCoordItemDecorator::isDrawnIn(const RyQRect &rect, RyQMapView *)
{
  if (itemSubject() == nullptr || !rect.intersects(myBoundingRect))
    return false;
  const int i = findHandle(rect);
  // The test also selects: hitting index 0 stores 1, and a miss stores -1. The early return above
  // leaves the selection as it was.
  mySelectedHandle = i >= 0 ? i + 1 : -1;
  return i >= 0;
}
