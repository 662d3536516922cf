/*
 * Draws a new map object with the mouse: a hidden sample item, the mark, is shaped during the
 * drag, and a clone of its data is added through the undo stack when it is finished. The
 * constructor builds the mark from the type's prototypes and gives it an updater for its shape;
 * the rest of the code reaches the mark through that updater. For line types the end of the last
 * line is remembered, so that the next one can begin exactly there.
 */
#include "KwEMapViewMouseItemAddHandler.h"

#include <cmath>

#include "KwECmdMapItemAdd.h"
#include "KwEEditDialogMapItem.h"
#include "KwEMapView.h"
#include "KwEMapViewModeManager.h"
#include "KwEUndoStack.h"
#include "RyQCoordDataSubject.h"
#include "RyQEnv.h"
#include "RyQGlobal.h"
#include "RyQLineData.h"
#include "RyQMap.h"
#include "RyQMapCoordItem.h"
#include "RyQMapData.h"
#include "RyQMapItemEditorUserPrefs.h"
#include "RyQMapItemUserPrefs.h"
#include "RyQMapLine.h"
#include "RyQMapLineUpdater.h"
#include "RyQMapPolyItem.h"
#include "RyQMapPolyItemUpdater.h"
#include "RyQMapPose.h"
#include "RyQMapPoseUpdater.h"
#include "RyQMapPrototypeMgr.h"
#include "RyQMapRect.h"
#include "RyQMapRectUpdater.h"
#include "RyQMapView.h"
#include "RyQOptionalMessageBox.h"

namespace {
const char *const SMALL_OBJECT_KEY = "/verySmallObjectMsg";
} // namespace

KwEMapViewMouseItemAddHandler::KwEMapViewMouseItemAddHandler(const QString &type,
                                                             RyQMapView *view, int button,
                                                             int state, int altState,
                                                             QObject *parent, const char *name)
  : RyQMapViewMouseSetItemHandler(view, button, state, parent, name),
    myType(type),
    myAltState(altState)
{
  RyQMapData *data = view != nullptr ? view->mapData() : nullptr;
  RyQMapPrototypeMgr *registry = data != nullptr ? data->getPrototypeMgr() : nullptr;
  RyQMapCoordItem *prototype = registry != nullptr ? registry->itemPrototype(type) : nullptr;
  // After an early return there is no updater, so mark() gives null and its users have to allow
  // for that.
  if (!RYQ_ASSERT(prototype != NULL))
    return;
  RyQCoordDataSubject *subjectPrototype = registry->subjectPrototype(type);
  RyQCoordDataSubject *subject = subjectPrototype != nullptr ? subjectPrototype->clone() : nullptr;
  RyQMapCoordItem *mapItem = prototype->clone(subject);
  if (!RYQ_ASSERT(mapItem != NULL)) {
    // No item took the cloned subject over, so it is deleted here.
    delete subject;
    return;
  }
  // Kept apart from the item, because the destructor deletes the subject itself once the item is
  // gone.
  myMarkSubject = mapItem->subject();
  RyQMapItemUserPrefs *itemPrefs = prototype->userPrefs();
  if (!RYQ_ASSERT(itemPrefs != NULL)) {
    delete mapItem;
    delete myMarkSubject.data();
    return;
  }
  // The mark wears its own copy of the type's look, which the edit styles
  // change while it is drawn.
  myMarkPrefs = new RyQMapItemUserPrefs(itemPrefs->getGroup(), false, this);
  myMarkPrefs->copyFrom(itemPrefs);
  mapItem->setItemPrefs(myMarkPrefs);
  if (RyQMap *map = view->map()) {
    // One layer above the type's own, so the mark is not hidden by finished objects of that type.
    // It stays invisible until something is drawn.
    map->addItem(mapItem, prototype->layer() + 1);
    mapItem->show();
    mapItem->setVisible(false);
    mapItem->update();
  }
  myEditorPrefs = new RyQMapItemEditorUserPrefs(itemPrefs, false, this);
  RyQMapItemUserPrefs *outside = myEditorPrefs->getItemPrefs(2);
  for (RyQMapItemUserPrefs::ColorId id : {RyQMapItemUserPrefs::PRIMARY_COLOR,
                                          RyQMapItemUserPrefs::SECONDARY_COLOR,
                                          RyQMapItemUserPrefs::TERTIARY_COLOR})
    outside->setColor(id, QColor(160, 160, 164));
  outside->setBrushStyle(Qt::NoBrush);
  outside->setPenStyle(Qt::DashLine);

  RyQMapCoordItemUpdater *updater = nullptr;
  // The shape of the real item selects the updater, but the updater is given the mark itself,
  // which may be a different object.
  RyQMapCoordItem *real = mapItem->realItem();
  if (qobject_cast<RyQMapPose *>(real) != nullptr) {
    updater = new RyQMapPoseUpdater();
  } else if (qobject_cast<RyQMapLine *>(real) != nullptr) {
    updater = new RyQMapLineUpdater();
    myIsLine = true;
  } else if (qobject_cast<RyQMapRect *>(real) != nullptr) {
    updater = new RyQMapRectUpdater();
  } else if (qobject_cast<RyQMapPolyItem *>(real) != nullptr) {
    updater = new RyQMapPolyItemUpdater();
  }
  if (updater != nullptr) {
    updater->setMapItem(mapItem);
    updater->setEditorPrefs(myEditorPrefs);
    setUpdater(updater);
  } else if (view->map() == nullptr) {
    // Without an updater mark() cannot find the item later, so one that is on no map is deleted at
    // once.
    delete mapItem;
  }
}

KwEMapViewMouseItemAddHandler::~KwEMapViewMouseItemAddHandler()
{
  // Fetched first, since mark() asks the updater that the next line takes away.
  RyQMapCoordItem *item = mark();
  setUpdater(nullptr);
  if (item != nullptr) {
    if (RyQMap *map = item->map())
      map->removeItem(item);
    else
      delete item;
  }
  delete myMarkSubject.data();
}

RyQMapCoordItem *KwEMapViewMouseItemAddHandler::mark() const
{
  return updater() != nullptr ? updater()->mapItem() : nullptr;
}

bool KwEMapViewMouseItemAddHandler::isTrigger(int state, int button)
{
  return button == myTriggerButton && (state == myTriggerState || state == myAltState);
}

void KwEMapViewMouseItemAddHandler::handleMousePressed(QPoint position, int state, int button)
{
  // snapToLastEnd() leaves points alone unless a line is in progress, so the flag is raised before
  // the base class handles the press. It is withdrawn below if the press started nothing.
  setLineInProgress(true);
  clearMapSelection(position, button, true);
  RyQMapViewMouseSetItemHandler::handleMousePressed(position, state, button);
  if (isStarted())
    selectMark(true);
  else
    setLineInProgress(false);
}

void KwEMapViewMouseItemAddHandler::setLineInProgress(bool isInProgress)
{
  // Other types never raise the flag, and the mode manager hears nothing about them.
  if (!myIsLine) {
    myIsLineInProgress = false;
    return;
  }
  myIsLineInProgress = isInProgress;
  if (KwEMapViewModeManager *manager = KwEMapViewModeManager::getActive())
    manager->setSnappableInProgress(isInProgress);
}

bool KwEMapViewMouseItemAddHandler::hideMark(RyQMapCoordItem *item)
{
  // Hiding the mark also breaks the chain: the next line will not snap to the old end.
  myHasLastEnd = false;
  setLineInProgress(false);
  selectMark(false);
  return RyQMapViewMouseSetItemHandler::hideMark(item);
}

QPointF KwEMapViewMouseItemAddHandler::toStartPoint(QPoint position)
{
  return snapToLastEnd(RyQMapViewMouseSetItemHandler::toStartPoint(position));
}

QPointF KwEMapViewMouseItemAddHandler::toMovePoint(QPoint position)
{
  return snapToLastEnd(RyQMapViewMouseSetItemHandler::toMovePoint(position));
}

QPointF KwEMapViewMouseItemAddHandler::snapToLastEnd(const QPointF &point)
{
  if (!myIsLineInProgress || !myMapViewPtr)
    return point;
  return isNearLastEnd(myMapViewPtr->mapToScreen(point)) ? myLastEnd : point;
}

bool KwEMapViewMouseItemAddHandler::isNearLastEnd(const QPointF &screenPoint) const
{
  if (!myHasLastEnd || !myMapViewPtr)
    return false;
  // Compared on the screen, so the reach is 5 pixels at every zoom. With the end at (200, 100),
  // the point (205, 96) snaps and (206, 100) does not.
  const QPointF end = myMapViewPtr->mapToScreen(myLastEnd);
  return std::abs(screenPoint.x() - end.x()) <= 5 && std::abs(screenPoint.y() - end.y()) <= 5;
}

bool KwEMapViewMouseItemAddHandler::isSnappingPress(QPoint position, int state, int button)
{
  // Asked before the press is handled, so it does not look at whether a line is in progress.
  return myIsLine && isTrigger(state, button) && isNearLastEnd(QPointF(position));
}

void KwEMapViewMouseItemAddHandler::selectMark(bool isOn)
{
  RyQMapCoordItem *item = mark();
  if (!myMapViewPtr || myMapViewPtr->map() == nullptr || item == nullptr)
    return;
  RyQMap *map = myMapViewPtr->map();
  if (isOn) {
    map->setSelection(item, true);
    // Drawn as a plain item, though it counts as the selection.
    item->setSelected(false);
  } else {
    // Undoes the plain look given above, so that the item and the map agree on the selection
    // before it is removed.
    item->setSelected(true);
    map->deselectItem(item, true);
  }
}

bool KwEMapViewMouseItemAddHandler::handleMarkFinished(RyQMapCoordItem *mapItem)
{
  if (!RYQ_ASSERT(mapItem != NULL))
    return false;
  RyQMap *map = myMapViewPtr ? myMapViewPtr->map() : nullptr;
  if (!RYQ_ASSERT(map != NULL))
    return false;
  bool result = false;
  // The mark keeps its own subject for the next object; the map gets a clone.
  RyQCoordDataSubject *object =
      mapItem->subject() != nullptr ? mapItem->subject()->clone() : nullptr;
  if (object == nullptr) {
    selectMark(false);
  } else {
    if (myIsLineInProgress) {
      if (auto *line = qobject_cast<RyQLineData *>(object)) {
        // Stored before the object is added, because the command or the dialog takes the object
        // over further down.
        myLastEnd = QPointF(line->getEndPoint());
        myHasLastEnd = true;
      } else {
        qDebug("KwEMapViewMouseItemAddHandler::handleMarkFinished() line is in progress, but "
               "cannot convert line data");
        myHasLastEnd = false;
      }
    } else {
      myHasLastEnd = false;
    }
    bool isRefused = false;
    // Objects of a single point have no extent to judge and skip the size check.
    if (object->getPointCount() > 1) {
      RyQRect bounds = object->getBoundingRect();
      RyQRect screen = myMapViewPtr->mapToScreen(bounds);
      screen.normalize();
      // Both sides must be small, so a long flat line passes without a question. The + 1 counts
      // both edge pixels: from 10 to 15 is 6 and small, from 10 to 16 is 7 and not.
      const bool isSmall = screen.right() - screen.left() + 1 <= 6 &&
                           screen.bottom() - screen.top() + 1 <= 6;
      if (isSmall && RyQOptionalMessageBox::isShowMessage(SMALL_OBJECT_KEY)) {
        QString display = myMapViewPtr->mapData() != nullptr
                              ? myMapViewPtr->mapData()->getPrototypeMgr()->toDisplay(myType)
                              : QString();
        if (display.isEmpty())
          display = tr("map object");
        const int answer = RyQOptionalMessageBox::warning(
            SMALL_OBJECT_KEY, myMapViewPtr, RyQEnv::getIt()->getAppName(),
            tr("You have just created an unusually small %1.\n\nIf this is not intentional, it "
               "could have unexpected effects on\nthe robot's behavior.\n\nContinue to create "
               "the %2?\n")
                .arg(display, display),
            tr("Yes"), tr("No"), QString(), 1, 1, Qt::PlainText);
        // Yes is answer 0; any other answer refuses the object, which is still owned here and is
        // deleted below.
        isRefused = answer != 0;
      }
    }
    if (isRefused) {
      delete object;
      selectMark(false);
    } else {
      KwEUndoStack *stack = KwEUndoStack::getIt();
      auto *view = qobject_cast<KwEMapView *>(myMapViewPtr.data());
      KwEEditDialogMapItem *dialog = view != nullptr ? view->editDialog() : nullptr;
      // An object that needs no name, or a view without the dialog, goes straight to the undo
      // stack. Otherwise the dialog gets the object and the stack, and the mark is deselected if
      // it reports false.
      if (!object->isNameRequired() || dialog == nullptr)
        stack->push(new KwECmdMapItemAdd(map, object));
      else if (!dialog->addItem(object, myStartPoint, stack))
        selectMark(false);
      result = true;
    }
  }
  // This ends the line but leaves the remembered end alone, which is what lets the next press
  // continue the chain.
  setLineInProgress(false);
  mapItem->setVisible(false);
  mapItem->update();
  return result;
}

