/*
 * Draws the filled area of an inserted map from the same placement data that the insert item
 * reads. Bounds, drawing and cloning go through the static helpers of KwEMapInsertItem, so both
 * items agree on the rectangle.
 */
#include "KwEMapInsertBackground.h"

#include <QPainter>

#include "KwEMapInsertData.h"
#include "KwEMapInsertItem.h"
#include "RyQMapItemUserPrefs.h"
#include "RyQMapView.h"

KwEMapInsertBackground::KwEMapInsertBackground(RyQCoordDataSubject *subject,
                                               RyQMapItemUserPrefs *prefs, RyQMap *map,
                                               int layer)
  : RyQMapCoordItem(subject, prefs, map, layer, false)
{
  connectSubject();
  // Inside the constructor this call reaches this class's own version, which reads the brush style
  // before the first draw.
  handlePrefsChanged();
}

KwEMapInsertBackground::~KwEMapInsertBackground() = default;

KwEMapInsertData *KwEMapInsertBackground::mapInsertData() const
{
  return qobject_cast<KwEMapInsertData *>(mySubject);
}

const RyQRect &KwEMapInsertBackground::computeBoundingRect()
{
  myBoundingRect = KwEMapInsertItem::placedBounds(mapInsertData());
  return myBoundingRect;
}

void KwEMapInsertBackground::draw(RyQMapView *view, const RyQRect &, QPainter *painter, int)
{
  KwEMapInsertData *data = mapInsertData();
  if (data == nullptr || data->map() == nullptr || data->mapData() == nullptr)
    return;
  painter->save();
  painter->setWorldTransform(data->transform(), true);
  // The view is told the same transform as the painter, and both are put back at the end so that
  // items drawn later are not shifted or turned.
  view->setWorldMatrix(data->transform());
  QPen pen(myColor, 0, Qt::SolidLine);
  pen.setCosmetic(true);
  painter->setPen(pen);
  painter->setBrush(QBrush(myColor, static_cast<Qt::BrushStyle>(myBrushStyle)));
  KwEMapInsertItem::drawInsertedBounds(data, painter);
  view->resetWorldMatrix();
  painter->restore();
}

RyQMapCoordItem *KwEMapInsertBackground::clone(RyQCoordDataSubject *subject)
{
  auto *copy = new KwEMapInsertBackground(KwEMapInsertItem::cloneSubject(subject, mySubject),
                                          myUserPrefs, nullptr, myLayer);
  copyStateTo(copy);
  return copy;
}

void KwEMapInsertBackground::updateFromSubject() {}

void KwEMapInsertBackground::handlePrefsChanged()
{
  RyQMapCoordItem::handlePrefsChanged();
  // Without preferences the brush keeps its last style, at first the solid pattern.
  if (myUserPrefs)
    myBrushStyle = myUserPrefs->getBrushStyle();
}

void KwEMapInsertBackground::handleMapItemsCreated() { update(); }
