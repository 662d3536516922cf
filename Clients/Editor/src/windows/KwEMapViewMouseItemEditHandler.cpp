/*
 * Turns a double-click into a call of the view's property dialog. The square around the click is
 * first searched for a decorator, and the result decides how the target is found. The inherited
 * pickItem serves two of the ways, so there the button and modifiers are checked and the selection
 * may change. The third way only reads the map's selection.
 */
#include "KwEMapViewMouseItemEditHandler.h"

#include "KwEEditDialogMapItem.h"
#include "KwEMapCoordItemDecorator.h"
#include "KwEMapPoseDecorator.h"
#include "KwEMapView.h"
#include "RyQGlobal.h"
#include "RyQMap.h"
#include "RyQMapCoordItem.h"
#include "RyQMapView.h"
#include "RyQPoseData.h"

KwEMapViewMouseItemEditHandler::KwEMapViewMouseItemEditHandler(RyQMapView *view, bool isAnyItem,
                                                               int button, int state,
                                                               QObject *parent, const char *name)
  : KwEMapViewMouseItemPickHandler(view, button, state, parent, name), myIsAnyItem(isAnyItem)
{
}

KwEMapViewMouseItemEditHandler::~KwEMapViewMouseItemEditHandler() = default;

bool KwEMapViewMouseItemEditHandler::isHandleTheObject(KwEMapCoordItemDecorator *decorator)
{
  // A pose without a heading has its one handle on its own point: there
  // the handle covers the whole object, and a double-click on the object
  // is what the user means.
  if (qobject_cast<KwEMapPoseDecorator *>(decorator) == nullptr)
    return false;
  // A decorator whose subject is not pose data gives null here and counts as a plain handle.
  auto *pose = qobject_cast<RyQPoseData *>(decorator->itemSubject());
  return pose != nullptr && !pose->hasHeading();
}

void KwEMapViewMouseItemEditHandler::handleMouseDoubleClicked(QPoint position, int state,
                                                              int button)
{
  if (!RYQ_ASSERT(myMapViewPtr && (myMapViewPtr->map() != NULL)))
    return;
  RyQMap *map = myMapViewPtr->map();
  const RyQRect square = hitSquare(myMapViewPtr, position);
  // The cast gives null for an empty spot and for an ordinary item alike, so a null decorator
  // means only that no handle was hit.
  auto *decorator = qobject_cast<KwEMapCoordItemDecorator *>(
    map->findItemAt(myMapViewPtr, square, false, false));
  if (decorator != nullptr && !isHandleTheObject(decorator))
    return;
  // For a handle anyItem must be false: pickItem then returns the decorated item, while true would
  // give null.
  RyQMapCoordItem *target = nullptr;
  if (decorator != nullptr) {
    // The pose under its handle, which is selected already.
    target = pickItem(position.x(), position.y(), state, button, false);
  } else if (myIsAnyItem) {
    target = pickItem(position.x(), position.y(), state, button, true);
  } else {
    // The first item in selection order that is drawn in the square wins.
    for (RyQMapItem *item : *map->selectedItems())
      if (item->isDrawnIn(square, myMapViewPtr)) {
        target = qobject_cast<RyQMapCoordItem *>(item);
        break;
      }
  }
  // The dialog belongs to KwEMapView; on another kind of view the cast gives null and nothing
  // opens.
  auto *view = qobject_cast<KwEMapView *>(myMapViewPtr.data());
  KwEEditDialogMapItem *dialog = view != nullptr ? view->editDialog() : nullptr;
  if (target == nullptr || target->subject() == nullptr || dialog == nullptr)
    return;
  dialog->editItem(target->subject(), myMapViewPtr->mapFromScreen(QPointF(position)), true);
}
