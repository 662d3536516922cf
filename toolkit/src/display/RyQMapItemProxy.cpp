/*
 * Stands on the map in place of an item whose kind can change with its subject's type. The proxy
 * holds a real item, cloned from a prototype onto its own subject, and passes drawing, bounds, hit
 * tests and tool tips to it. State set on the proxy is stored there first and then repeated on the
 * real item, so that a replacement can take it over. When the subject reports another type,
 * updateFromSubject() fetches the matching prototype and setRealItem() swaps the real item.
 */
#include "RyQMapItemProxy.h"

#include "RyQCoordDataSubject.h"
#include "RyQGlobal.h"
#include "RyQMap.h"
#include "RyQMapData.h"
#include "RyQMapPrototypeMgr.h"

RyQMapItemProxy::RyQMapItemProxy(RyQCoordDataSubject *subject, RyQMapCoordItem *real,
                                 RyQMap *map, int layer)
  : RyQMapCoordItem(subject, real != nullptr ? real->userPrefs() : nullptr, map, layer,
                    real != nullptr && real->isTrackingOnlyWhileVisible()),
    myTypeName(subject != nullptr ? subject->getType() : QString("")),
    myRealItem(nullptr)
{
  // Runs before connectSubject(), so that the copy is connected to the subject ahead of the
  // connection made there; Qt calls slots in the order of connection. handlePrefsChanged() comes
  // last because it needs the real item.
  setRealItem(real);
  connectSubject();
  handlePrefsChanged();
}

// The real item is a QObject child of the proxy and is deleted with it.
RyQMapItemProxy::~RyQMapItemProxy() = default;

// Clones the given item onto the proxy's subject and makes the clone the real item. The argument
// itself is not kept and stays with the caller, so a registry prototype can be passed directly.
// Returns false, with the present real item untouched, if the argument or its clone is null.
bool RyQMapItemProxy::setRealItem(RyQMapCoordItem *realItem)
{
  if (!RYQ_ASSERT(realItem != NULL))
    return false;
  // Made before the old real item is deleted, so a failed clone leaves the proxy usable.
  RyQMapCoordItem *drawClone = realItem->clone(mySubject);
  if (!RYQ_ASSERT(drawClone != NULL))
    return false;
  if (myRealItem != nullptr) {
    myRealItem->setParent(nullptr);
    delete myRealItem;
  }
  myRealItem = drawClone;
  myRealItem->setParent(this);
  // The copy needs the map for its own repaint requests.
  myRealItem->setMap(myMap);
  // The copy follows the subject by its own connection.  The proxy reads
  // its bounds from the copy, so its own data-change slot must run after
  // the copy's: connect it again behind it.
  if (mySubject != nullptr && disconnect(mySubject, &RyQDataSubject::dataChanged, this, nullptr))
    mySubject->connectDataChanged(this, SLOT(handleDataChanged()));
  // The proxy already has these values, so its own flags do not change; the calls serve to hand
  // its state to the new copy.
  setFocused(isFocused());
  setSelected(isSelected());
  setVisible(isVisible());
  return true;
}

RyQMapCoordItem *RyQMapItemProxy::realItem()
{
  return myRealItem;
}

// Reacts only to a change of type; other changes reach the real item through its own connection.
// If the type goes from "Goal" to "Dock", the registry's "Dock" prototype is looked up and cloned
// as the new real item.
void RyQMapItemProxy::updateFromSubject()
{
  RyQCoordDataSubject *data = mySubject;
  if (!RYQ_ASSERT(data != NULL))
    return;
  const QString type = data->getType();
  if (type == myTypeName)
    return;
  // Stored before the lookup: if no prototype is found, the present real item stays and the lookup
  // is not repeated until the type changes again.
  myTypeName = type;
  if (!RYQ_ASSERT((map() != NULL) && (map()->mapData() != NULL)))
    return;
  RyQMapPrototypeMgr *registry = map()->mapData()->getPrototypeMgr();
  RyQMapCoordItem *newItem = registry != nullptr ? registry->itemPrototype(type) : nullptr;
  // A prototype may itself be a proxy. Its real item is taken instead, so that proxies do not end
  // up nested.
  RyQMapItemProxy *proxy = qobject_cast<RyQMapItemProxy *>(newItem);
  if (proxy != nullptr)
    newItem = proxy->realItem();
  if (!RYQ_ASSERT(newItem != NULL))
    return;
  setRealItem(newItem);
}

// ---- Answered by the real item ---------------------------------------------

void RyQMapItemProxy::paint(RyQMapView *view, const RyQRect &rect, QPainter *painter, int level)
{
  if (!RYQ_ASSERT(myRealItem != NULL))
    return;
  myRealItem->paint(view, rect, painter, level);
  // Drawing can widen the real item's bounds (a label of its own size on
  // the screen): the map knows the proxy's.
  myBoundingRect = myRealItem->boundingRect();
}

void RyQMapItemProxy::paintAlt(RyQMapView *view, const RyQRect &rect, QPainter *painter,
                               int level)
{
  if (RYQ_ASSERT(myRealItem != NULL))
    myRealItem->paintAlt(view, rect, painter, level);
}

const RyQRect &RyQMapItemProxy::computeBoundingRect()
{
  // The result is stored in the proxy as well, since its repaint requests use its own bounds.
  if (RYQ_ASSERT(myRealItem != NULL))
    myBoundingRect = myRealItem->computeBoundingRect();
  else
    myBoundingRect = RyQRect();
  return myBoundingRect;
}

bool RyQMapItemProxy::isDrawnIn(const RyQRect &rect, RyQMapView *view)
{
  // RYQ_ASSERT yields the value of its condition, so a missing real item is reported and the
  // answer is false without a null access.
  return RYQ_ASSERT(myRealItem != NULL) && myRealItem->isDrawnIn(rect, view);
}

bool RyQMapItemProxy::isInside(const RyQRect &rect, RyQMapView *view)
{
  return RYQ_ASSERT(myRealItem != NULL) && myRealItem->isInside(rect, view);
}

bool RyQMapItemProxy::isDrawnOnTop()
{
  return RYQ_ASSERT(myRealItem != NULL) && myRealItem->isDrawnOnTop();
}

void RyQMapItemProxy::drawSymbol(double x, double y, double size, int pixels, QPainter *painter,
                                 int flag)
{
  if (RYQ_ASSERT(myRealItem != NULL))
    myRealItem->drawSymbol(x, y, size, pixels, painter, flag);
}

RyQRect RyQMapItemProxy::highlightRect(RyQMapView *view)
{
  if (!RYQ_ASSERT(myRealItem != NULL))
    return RyQRect();
  return myRealItem->highlightRect(view);
}

bool RyQMapItemProxy::hasToolTip()
{
  return RYQ_ASSERT(realItem() != NULL) && realItem()->hasToolTip();
}

bool RyQMapItemProxy::isToolTipWanted()
{
  return RYQ_ASSERT(realItem() != NULL) && realItem()->isToolTipWanted();
}

QString RyQMapItemProxy::toolTipText()
{
  if (!RYQ_ASSERT(realItem() != NULL))
    return QString();
  return realItem()->toolTipText();
}

// ---- Acting on the proxy, then on the real item ----------------------------

void RyQMapItemProxy::setVisible(bool isVisible)
{
  // The proxy's own flag has to be set too: setRealItem() reads it back when it replaces the real
  // item.
  RyQMapCoordItem::setVisible(isVisible);
  if (RYQ_ASSERT(myRealItem))
    myRealItem->setVisible(isVisible);
}

void RyQMapItemProxy::setSelected(bool isSelected)
{
  RyQMapCoordItem::setSelected(isSelected);
  if (RYQ_ASSERT(myRealItem))
    myRealItem->setSelected(isSelected);
}

void RyQMapItemProxy::setFocused(bool isFocused)
{
  RyQMapCoordItem::setFocused(isFocused);
  if (RYQ_ASSERT(myRealItem))
    myRealItem->setFocused(isFocused);
}

void RyQMapItemProxy::setEnabled(bool isEnabled)
{
  RyQMapCoordItem::setEnabled(isEnabled);
  if (RYQ_ASSERT(myRealItem))
    myRealItem->setEnabled(isEnabled);
}

void RyQMapItemProxy::setColor(const QColor &color)
{
  RyQMapCoordItem::setColor(color);
  if (RYQ_ASSERT(myRealItem))
    myRealItem->setColor(color);
}

void RyQMapItemProxy::setMap(RyQMap *map)
{
  RyQMapCoordItem::setMap(map);
  // No assertion, as a missing real item is accepted here. This override cannot run while the base
  // constructor is at work, so a map given at construction reaches the copy through setRealItem().
  if (myRealItem != nullptr)
    myRealItem->setMap(map);
}

void RyQMapItemProxy::setItemPrefs(RyQMapItemUserPrefs *prefs)
{
  RyQMapCoordItem::setItemPrefs(prefs);
  if (RYQ_ASSERT(myRealItem))
    myRealItem->setItemPrefs(prefs);
}

void RyQMapItemProxy::handlePrefsChanged()
{
  // The proxy updates itself first, then passes the change on, because the real item is told by
  // this direct call.
  RyQMapCoordItem::handlePrefsChanged();
  if (RYQ_ASSERT(myRealItem != NULL))
    myRealItem->handlePrefsChanged();
}

// With no subject given, the proxy's own one is cloned, so that the copy follows separate data.
// The present real item only serves as a pattern: the constructor clones it again onto the new
// subject, and the two proxies share no real item. The copy starts on no map.
RyQMapCoordItem *RyQMapItemProxy::clone(RyQCoordDataSubject *subject)
{
  if (subject == nullptr && mySubject != nullptr)
    subject = mySubject->clone();
  RyQMapItemProxy *copy = new RyQMapItemProxy(subject, myRealItem, nullptr, myLayer);
  copyStateTo(copy);
  copy->connectSubject();
  return copy;
}
