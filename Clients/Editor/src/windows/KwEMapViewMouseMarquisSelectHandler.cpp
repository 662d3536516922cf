/*
 * Turns a drag over the map into a selection that is renewed while the drag goes on. The
 * constructor ties three things together: the rectangle data, an invisible marquee item that draws
 * it, and an updater given to the base class that works on the marquee. A press clears the old
 * selection and settles whether data items count, and from then on each change of the rectangle
 * data arrives in handleDataChanged(), which repaints the marquee and selects again. Finishing
 * hides the marquee, so the one item serves drag after drag.
 */
#include "KwEMapViewMouseMarquisSelectHandler.h"

#include "KwEMapMarquisRect.h"
#include "RyQGlobal.h"
#include "RyQKeys.h"
#include "RyQMap.h"
#include "RyQMapItemEditorUserPrefs.h"
#include "RyQMapItemUserPrefs.h"
#include "RyQMapRectUpdater.h"
#include "RyQMapView.h"
#include "RyQRectData.h"

KwEMapViewMouseMarquisSelectHandler::KwEMapViewMouseMarquisSelectHandler(RyQMapView *view,
                                                                         int button, int state,
                                                                         QObject *parent,
                                                                         const char *name)
  : RyQMapViewMouseSetItemHandler(view, button, state, parent, name)
{
  // Both preference objects have the handler as their QObject parent, so they are deleted with it
  // and need no code in the destructor.
  myItemPrefs = new RyQMapItemUserPrefs("marquis", QColor(0, 255, 0), 1, false, this);
  myItemPrefs->setBrushStyle(Qt::NoBrush);
  myEditorPrefs = new RyQMapItemEditorUserPrefs(myItemPrefs, false, this);
  myEditorPrefs->getItemPrefs(1)->setColor(RyQMapItemUserPrefs::PRIMARY_COLOR, QColor(0, 255, 0));
  RyQMapItemUserPrefs *outside = myEditorPrefs->getItemPrefs(2);
  for (RyQMapItemUserPrefs::ColorId id : {RyQMapItemUserPrefs::PRIMARY_COLOR,
                                          RyQMapItemUserPrefs::SECONDARY_COLOR,
                                          RyQMapItemUserPrefs::TERTIARY_COLOR})
    outside->setColor(id, QColor(160, 160, 164));
  outside->setBrushStyle(Qt::NoBrush);

  myRectData = std::make_unique<RyQRectData>(0, false);
  myRectData->setInitialized(true);
  myRectDataPtr = myRectData.get();
  RyQMap *map = view != nullptr ? view->map() : nullptr;
  myMarquisPtr = new KwEMapMarquisRect(myRectData.get(), myItemPrefs, map, RyQ::UI_LAYER);
  myMarquisPtr->setSelectable(false);
  myMarquisPtr->setVisible(false);
  if (map != nullptr)
    myMarquisPtr->update();
  auto *updater = new RyQMapRectUpdater();
  updater->setMapItem(myMarquisPtr);
  updater->setEditorPrefs(myEditorPrefs);
  setUpdater(updater);
  // The handler repaints the marquee itself, together with the selection.
  disconnect(myRectData.get(), nullptr, myMarquisPtr.data(), nullptr);
  // When this slot runs the marquee has not yet taken in the change, so its old bounds can still
  // be read and repainted.
  connect(myRectData.get(), &RyQDataSubject::dataChanged, this,
          &KwEMapViewMouseMarquisSelectHandler::handleDataChanged);
}

KwEMapViewMouseMarquisSelectHandler::~KwEMapViewMouseMarquisSelectHandler()
{
  // The marquee reads the rectangle, which goes with the handler.
  if (myMarquisPtr) {
    // This body runs before the members are destroyed, so myRectData still exists here. A marquee
    // made without a map is deleted directly.
    if (RyQMap *map = myMarquisPtr->map())
      map->removeItem(myMarquisPtr);
    else
      delete myMarquisPtr.data();
  }
}

void KwEMapViewMouseMarquisSelectHandler::handleMousePressed(QPoint position, int state,
                                                             int button)
{
  // Only Control alone counts. The base then gets state 0 and treats the drag like a plain one.
  myIsIncludeDataItems = state == RyQKeys::CONTROL_BUTTON;
  if (myIsIncludeDataItems)
    state = 0;
  // A press of another button leaves the selection as it is.
  if (button == myTriggerButton && myMapViewPtr && myMapViewPtr->map())
    myMapViewPtr->map()->clearSelection(true);
  RyQMapViewMouseSetItemHandler::handleMousePressed(position, state, button);
}

void KwEMapViewMouseMarquisSelectHandler::handleMouseMoved(QPoint position, int state,
                                                           int button)
{
  RyQMapViewMouseSetItemHandler::handleMouseMoved(position, state, button);
}

void KwEMapViewMouseMarquisSelectHandler::handleMouseDoubleClicked(QPoint position, int state,
                                                                   int button)
{
  RyQMapViewMouseSetItemHandler::handleMouseDoubleClicked(position, state, button);
  updateMark(position, state, myTriggerButton, true);
}

bool KwEMapViewMouseMarquisSelectHandler::handleMarkFinished(RyQMapCoordItem *item)
{
  if (item != nullptr) {
    item->setVisible(false);
    item->update();
  }
  return true;
}

void KwEMapViewMouseMarquisSelectHandler::handleDataChanged()
{
  if (!RYQ_ASSERT(myRectDataPtr) || !RYQ_ASSERT(mapView() != NULL))
    return;
  RyQMap *map = mapView()->map();
  if (!RYQ_ASSERT(map != NULL) || !myMarquisPtr)
    return;
  // The checks that can return stand above this line, so updates are never left switched off. The
  // area is marked before and after the marquee changes, since a shrinking rectangle would
  // otherwise leave its old outline behind.
  map->setUpdatesEnabled(false);
  map->updateRect(myMarquisPtr->boundingRect());
  myMarquisPtr->handleDataChanged();
  map->updateRect(myMarquisPtr->boundingRect());
  const QPoint a = myRectDataPtr->getFirstCorner();
  const QPoint b = myRectDataPtr->getOppositeCorner();
  RyQRect rect(a.x(), a.y(), b.x(), b.y());
  // A drag up and to the left gives its corners in reverse, such as (300, 200) and then (100, 50).
  rect.normalize();
  map->selectItemsIn(mapView(), rect, true, myIsIncludeDataItems);
  map->setUpdatesEnabled(true);
}
