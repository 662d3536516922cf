/*
 * Finds the map item that a click means and, if so configured, selects it. pickItem filters on
 * button and modifiers, searches the map within hitSquare, and then resolves handles and
 * unselectable items. The edit, focus and resize handlers use hitSquare as well, so they share one
 * idea of what lies under the pointer.
 */
#include "KwEMapViewMouseItemPickHandler.h"

#include "KwEMapCoordItemDecorator.h"
#include "RyQGlobal.h"
#include "RyQKeys.h"
#include "RyQMap.h"
#include "RyQMapCoordItem.h"
#include "RyQMapView.h"

KwEMapViewMouseItemPickHandler::KwEMapViewMouseItemPickHandler(RyQMapView *view, int button,
                                                               int state, QObject *parent,
                                                               const char *name)
  : RyQMapViewMouseHandler(parent, name), myMapViewPtr(view), myButton(button), myState(state)
{
}

KwEMapViewMouseItemPickHandler::~KwEMapViewMouseItemPickHandler() = default;

bool KwEMapViewMouseItemPickHandler::isSelectOnPick() { return myIsSelectOnPick; }

void KwEMapViewMouseItemPickHandler::setSelectOnPick(bool isSelectOnPick)
{
  myIsSelectOnPick = isSelectOnPick;
}

RyQRect KwEMapViewMouseItemPickHandler::hitSquare(RyQMapView *view, const QPoint &position)
{
  // A click at (100, 50) gives the corners (98, 48) and (102, 52).
  const RyQRect square(position.x() - 2, position.y() - 2, position.x() + 2, position.y() + 2);
  if (view == nullptr)
    return square;
  RyQRect result = view->mapFromScreen(square);
  // Mapping can leave the corners in swapped order, so they are sorted before the hit test.
  result.normalize();
  return result;
}

RyQMapCoordItem *KwEMapViewMouseItemPickHandler::pickItem(int x, int y, int state, int button,
                                                          bool anyItem)
{
  const int modifiers = state & RyQKeys::KEY_BUTTON_MASK;
  if (button != myButton || (modifiers != myState && modifiers != RyQKeys::CONTROL_BUTTON))
    return nullptr;
  if (!RYQ_ASSERT((myMapViewPtr) && (myMapViewPtr->map())))
    return nullptr;
  RyQMap *map = myMapViewPtr->map();
  const RyQRect square = hitSquare(myMapViewPtr, QPoint(x, y));
  RyQMapCoordItem *found =
      qobject_cast<RyQMapCoordItem *>(map->findItemAt(myMapViewPtr, square, !anyItem, false));
  if (auto *decorator = qobject_cast<KwEMapCoordItemDecorator *>(found)) {
    found = anyItem ? nullptr : decorator->realMapItem();
  } else if (anyItem && found != nullptr && !found->isSelectable()) {
    // The second search asks for selectable items only. It may still come upon a handle, which
    // counts as nothing here.
    found = qobject_cast<RyQMapCoordItem *>(map->findItemAt(myMapViewPtr, square, true, false));
    if (qobject_cast<KwEMapCoordItemDecorator *>(found) != nullptr)
      found = nullptr;
  }
  // An item already selected leaves the selection untouched, so picking one of several keeps them
  // all selected.
  if (myIsSelectOnPick && found != nullptr && !found->isSelected())
    map->setSelection(found, true);
  return found;
}
