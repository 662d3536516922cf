/*
 * Ties a map item to a data subject and keeps its values, bounds and tooltip in step with it. A
 * subclass calls connectSubject from its own constructor; once the subject has data,
 * handleDataInitialized reads it, and handleDataChanged repeats that for later changes. Both rely
 * on the subclass for updateFromSubject and computeBoundingRect. The subject pointer becomes null
 * when the subject is destroyed, so methods test it before use.
 */
#include "RyQMapCoordItem.h"

#include <QLocale>
#include <QtDebug>

#include "RyConfigArg.h"
#include "RyQCoordDataSubject.h"
#include "RyQGlobal.h"
#include "RyQMap.h"
#include "RyQMapItemUserPrefs.h"

namespace {
// Limits the parameters examined, not those shown: skipped ones count too, so 20 empty strings in
// front hide everything after them.
const int MAX_TOOLTIP_PARAMS = 20;
const int MAX_TOOLTIP_STRING = 30;
} // namespace

int RyQMapCoordItem::ourCoordObjectCount = 0;

RyQMapCoordItem::RyQMapCoordItem(RyQCoordDataSubject *subject, RyQMapItemUserPrefs *prefs,
                                 RyQMap *map, int layer, bool trackOnlyWhileVisible)
  : RyQMapItem(map, layer),
    mySubject(subject),
    myUserPrefs(prefs),
    myIsTrackOnlyWhileVisible(trackOnlyWhileVisible)
{
  ++ourCoordObjectCount;
  if (myUserPrefs != nullptr) {
    connect(myUserPrefs, &RyQMapItemUserPrefs::prefsChanged, this,
            &RyQMapCoordItem::handlePrefsChanged);
    RyQMapCoordItem::handlePrefsChanged();
  }
}

RyQMapCoordItem::~RyQMapCoordItem()
{
  --ourCoordObjectCount;
}

RyQCoordDataSubject *RyQMapCoordItem::subject() const
{
  return mySubject;
}

RyQMapCoordItem *RyQMapCoordItem::realItem()
{
  return this;
}

bool RyQMapCoordItem::hasToolTip()
{
  if (mySubject == nullptr)
    return false;
  return !mySubject->getMapObjectName().isEmpty() || !mySubject->getDescription().isEmpty();
}

bool RyQMapCoordItem::isToolTipWanted()
{
  return hasToolTip();
}

// The text is built on first request and kept until handleDataChanged clears it. An empty result
// is not remembered and is built again on each call.
QString RyQMapCoordItem::toolTipText()
{
  if (mySubject == nullptr)
    return QString();
  if (!myToolTipText.isEmpty())
    return myToolTipText;

  const QString name = mySubject->getMapObjectName();
  const QString description = mySubject->getDescription();
  QString text;
  if (!name.isEmpty() && !description.isEmpty())
    text = tr("%1:\n%2").arg(name, description);
  else if (!name.isEmpty())
    text = name;
  else if (!description.isEmpty())
    text = description;
  else
    text = QString("");

  std::list<RyConfigArg> *params = mySubject->params();
  if (params != nullptr) {
    int examined = 0;
    for (const RyConfigArg &arg : *params) {
      if (examined++ >= MAX_TOOLTIP_PARAMS)
        break;
      QString value;
      switch (arg.getType()) {
      case RyConfigArg::INT:
        value = QString::number(arg.getInt());
        break;
      case RyConfigArg::DOUBLE:
        value = QString::number(arg.getDouble(), 'g', QLocale::FloatingPointShortest);
        break;
      case RyConfigArg::STRING: {
        const QString s = RyQ::toQString(arg.getString());
        // The continue leaves the switch and moves on to the next parameter, so no line is added
        // for an empty string.
        if (s.isEmpty())
          continue;
        // A string of 30 characters is shown whole; one of 31 is cut to 30 plus the dots.
        value = s.length() > MAX_TOOLTIP_STRING ? s.left(MAX_TOOLTIP_STRING) + "..." : s;
        break;
      }
      case RyConfigArg::BOOL:
        value = arg.getBool() ? tr("true") : tr("false");
        break;
      default:
        continue;
      }
      text += tr("\n         %1 = %2").arg(RyQ::toQString(arg.getName()), value);
    }
  }
  myToolTipText = text;
  return myToolTipText;
}

RyQMapItemUserPrefs *RyQMapCoordItem::userPrefs() const
{
  return myUserPrefs.data();
}

void RyQMapCoordItem::setItemPrefs(RyQMapItemUserPrefs *prefs)
{
  if (!RYQ_ASSERT(prefs != NULL))
    return;
  // Dropping the old connection first keeps the former prefs from recolouring this item, and
  // avoids a double connection when the same prefs are set again.
  if (myUserPrefs != nullptr)
    disconnect(myUserPrefs, nullptr, this, nullptr);
  myUserPrefs = prefs;
  connect(myUserPrefs, &RyQMapItemUserPrefs::prefsChanged, this,
          &RyQMapCoordItem::handlePrefsChanged);
  handlePrefsChanged();
}

void RyQMapCoordItem::drawSymbol(double, double, double, int, QPainter *, int) {}

bool RyQMapCoordItem::isTrackingOnlyWhileVisible() const
{
  return myIsTrackOnlyWhileVisible;
}

RyQRect RyQMapCoordItem::highlightRect(RyQMapView *)
{
  return myBoundingRect;
}

void RyQMapCoordItem::connectSubject()
{
  if (mySubject == nullptr)
    return;
  // Clears every earlier connection from the subject, so repeated calls, as in cloning, do not
  // make the handlers run twice.
  disconnect(mySubject, nullptr, this, nullptr);
  // A true result means the data is already there, so the handler is run directly instead of
  // waiting for the signal.
  if (mySubject->connectInitialized(this, SLOT(handleDataInitialized()),
                                    SLOT(handleDataDestroyed())))
    handleDataInitialized();
}

void RyQMapCoordItem::copyStateTo(RyQMapCoordItem *target)
{
  if (!RYQ_ASSERT(target != NULL))
    return;
  target->setLayer(myLayer);
  target->changeFlag(SELECTABLE, isSelectable());
  // The target starts hidden whatever the visibility of this item.
  target->changeFlag(VISIBLE, false);
}

// For items that track only while visible, this also starts and stops the listening. Changes
// missed while hidden are caught up by one direct call to handleDataChanged.
void RyQMapCoordItem::setVisible(bool isVisible)
{
  RyQMapItem::setVisible(isVisible);
  if (!myIsTrackOnlyWhileVisible || mySubject == nullptr || myMap == nullptr)
    return;
  if (isVisible && myMap->isViewed()) {
    mySubject->connectDataChanged(this, SLOT(handleDataChanged()));
    handleDataChanged();
  } else {
    disconnect(mySubject, &RyQDataSubject::dataChanged, this, nullptr);
  }
}

void RyQMapCoordItem::handleDataInitialized()
{
  if (mySubject == nullptr)
    return;
  // Initialization is handled once; after this only data changes matter.
  disconnect(mySubject, &RyQDataSubject::initialized, this, nullptr);
  updateFromSubject();
  computeBoundingRect();
  if (!myIsTrackOnlyWhileVisible)
    mySubject->connectDataChanged(this, SLOT(handleDataChanged()));
}

void RyQMapCoordItem::handleDataChanged()
{
  // The old rectangle must be marked before computeBoundingRect overwrites it, or the place the
  // item has left would not be repainted.
  addDirtyRect(myBoundingRect);
  updateFromSubject();
  computeBoundingRect();
  myToolTipText = QString();
  // Layers 21 to 99 only schedule an update; others, such as 20 or 100, also tell the map that its
  // bounds changed.
  if (myLayer > 20 && myLayer < 100) {
    scheduleUpdate();
  } else {
    if (myMap != nullptr)
      myMap->setBoundsChanged(true);
    update();
  }
}

void RyQMapCoordItem::handleDataDestroyed()
{
  mySubject = nullptr;
}

void RyQMapCoordItem::handlePrefsChanged()
{
  if (myUserPrefs != nullptr)
    setColor(myUserPrefs->getColor(RyQMapItemUserPrefs::PRIMARY_COLOR));
}

int RyQMapCoordItem::coordObjectCount()
{
  return ourCoordObjectCount;
}

void RyQMapCoordItem::printCoordObjectCount()
{
  qDebug("RyQMapCoordItem current object count = %i", ourCoordObjectCount);
}
