/*
 * Drags a decorator's handle by lending the decorator's updater to the base class for one drag.
 * The press finds the decorator, has it create an updater for the square, and passes the event on;
 * updateMark then follows the drag and gives the updater back at its end. The decorator is held in
 * a guarded pointer, so its deletion in mid-drag is noticed.
 */
#include "KwEMapViewMouseItemResizeHandler.h"

#include "KwEMapCoordItemDecorator.h"
#include "KwEMapLineDecorator.h"
#include "KwEMapViewModeManager.h"
#include "KwEMapViewMouseItemPickHandler.h"
#include "RyQGlobal.h"
#include "RyQMap.h"
#include "RyQMapView.h"

KwEMapViewMouseItemResizeHandler::KwEMapViewMouseItemResizeHandler(RyQMapView *view, int button,
                                                                   int state, int secondState,
                                                                   QObject *parent,
                                                                   const char *name)
  : RyQMapViewMouseSetItemHandler(view, button, state, parent, name), mySecondState(secondState)
{
}

KwEMapViewMouseItemResizeHandler::~KwEMapViewMouseItemResizeHandler()
{
  // The updater is the decorator's.
  setBorrowedUpdater(nullptr);
}

bool KwEMapViewMouseItemResizeHandler::isTrigger(int state, int button)
{
  // The whole state is compared, without masking, so an additional modifier prevents the drag.
  return button == myTriggerButton && (state == myTriggerState || state == mySecondState);
}

void KwEMapViewMouseItemResizeHandler::handleMousePressed(QPoint position, int state, int button)
{
  if (!RYQ_ASSERT((mapView() != NULL) && (mapView()->map() != NULL)))
    return;
  if (!isTrigger(state, button))
    return;
  RyQMapView *view = mapView();
  const RyQRect square = KwEMapViewMouseItemPickHandler::hitSquare(view, position);
  auto *decorator =
      qobject_cast<KwEMapCoordItemDecorator *>(view->map()->findItemAt(view, square, false, false));
  // An empty spot or an ordinary item starts no drag.
  if (decorator == nullptr)
    return;
  RyQMapCoordItemUpdater *updater = decorator->createUpdater(square);
  if (updater == nullptr)
    return;
  // The decorator is recorded before the base class handles the press, because updateMark takes a
  // null myDecoratorPtr in a started drag to mean that the decorator has gone.
  setDragItem(decorator, true);
  setBorrowedUpdater(updater);
  RyQMapViewMouseSetItemHandler::handleMousePressed(position, state, button);
}

void KwEMapViewMouseItemResizeHandler::updateMark(QPoint position, int state, int button,
                                                  bool isFinished)
{
  // A decorator that went (its map was closed) takes its updater along.
  if (isStarted() && myDecoratorPtr.isNull()) {
    // The base class is not called on this path, since the updater it borrowed no longer exists;
    // the drag state is reset by hand instead.
    setBorrowedUpdater(nullptr);
    myIsStarted = false;
    setDragItem(nullptr, false);
    return;
  }
  RyQMapViewMouseSetItemHandler::updateMark(position, state, button, isFinished);
  // The decorator keeps its updater; it is lent for one drag only (which
  // may also end because the dragged item went).
  if (!isStarted()) {
    setDragItem(nullptr, false);
    setBorrowedUpdater(nullptr);
  }
}

// Without a drag under way the leave event is not passed on to the base class.
void KwEMapViewMouseItemResizeHandler::handleMouseLeft()
{
  if (isStarted())
    RyQMapViewMouseSetItemHandler::handleMouseLeft();
}

void KwEMapViewMouseItemResizeHandler::setDragItem(RyQMapCoordItem *item, bool isOn)
{
  if (item != nullptr && isOn) {
    myDecoratorPtr = qobject_cast<KwEMapCoordItemDecorator *>(item);
    myIsLineDrag = qobject_cast<KwEMapLineDecorator *>(item) != nullptr;
  }
  // The stored flag, not the item, is tested, so a call with a null item can still switch off the
  // manager's snapping after a line drag. It must therefore run before the flag is cleared below.
  if (myIsLineDrag) {
    if (KwEMapViewModeManager *manager = KwEMapViewModeManager::getActive())
      manager->setSnappableInProgress(isOn);
  }
  if (!isOn) {
    myIsLineDrag = false;
    myDecoratorPtr = nullptr;
  }
}

bool KwEMapViewMouseItemResizeHandler::handleMarkFinished(RyQMapCoordItem *)
{
  // updateMark may call this again when the drag is over; myIsLineDrag is false by then, so the
  // manager is not told twice.
  setDragItem(nullptr, false);
  return true;
}

bool KwEMapViewMouseItemResizeHandler::hideMark(RyQMapCoordItem *)
{
  setDragItem(nullptr, false);
  return true;
}
