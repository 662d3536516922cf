#include "KwEMapViewMouseItemEditHandler.h"

#include "KwEEditDialogMapItem.h"
#include "KwEMapCoordItemDecorator.h"
#include "KwEMapView.h"
#include "RyQGlobal.h"
#include "RyQMap.h"
#include "RyQMapCoordItem.h"
#include "RyQMapView.h"

KwEMapViewMouseItemEditHandler::KwEMapViewMouseItemEditHandler(RyQMapView *view, bool isAnyItem,
                                                               int button, int state,
                                                               QObject *parent, const char *name)
  : KwEMapViewMouseItemPickHandler(view, button, state, parent, name), myIsAnyItem(isAnyItem)
{
}

KwEMapViewMouseItemEditHandler::~KwEMapViewMouseItemEditHandler() = default;

void KwEMapViewMouseItemEditHandler::handleMouseDoubleClicked(QPoint position, int state,
                                                              int button)
{
  if (!RYQ_ASSERT(myMapViewPtr && (myMapViewPtr->map() != NULL)))
    return;
  RyQMap *map = myMapViewPtr->map();
  const RyQRect square = hitSquare(myMapViewPtr, position);
  if (qobject_cast<KwEMapCoordItemDecorator *>(map->findItemAt(myMapViewPtr, square, false,
                                                                false)) != nullptr)
    return;
  RyQMapCoordItem *target = nullptr;
  if (myIsAnyItem) {
    target = pickItem(position.x(), position.y(), state, button, true);
  } else {
    for (RyQMapItem *item : *map->selectedItems())
      if (item->isDrawnIn(square, myMapViewPtr)) {
        target = qobject_cast<RyQMapCoordItem *>(item);
        break;
      }
  }
  auto *view = qobject_cast<KwEMapView *>(myMapViewPtr.data());
  KwEEditDialogMapItem *dialog = view != nullptr ? view->editDialog() : nullptr;
  if (target == nullptr || target->subject() == nullptr || dialog == nullptr)
    return;
  dialog->editItem(target->subject(), myMapViewPtr->mapFromScreen(QPointF(position)), true);
}
