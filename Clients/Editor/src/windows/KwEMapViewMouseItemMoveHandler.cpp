/*
 * Turns a press, its moves and the release into commands on the undo stack. The press stores the
 * start in map coordinates and zeroes the applied offset, each move pushes only what is still
 * missing from the total offset, and the release closes the macro. myIsPressed shuts out moves and
 * releases that no accepted press began, and myIsFirstMovePending tells that no macro is open yet.
 */
#include "KwEMapViewMouseItemMoveHandler.h"

#include <cmath>

#include "KwECmdMapItemMove.h"
#include "KwECommand.h"
#include "KwEUndoStack.h"
#include "RyQGlobal.h"
#include "RyQKeys.h"
#include "RyQMap.h"
#include "RyQMapCoordItem.h"
#include "RyQMapView.h"

KwEMapViewMouseItemMoveHandler::KwEMapViewMouseItemMoveHandler(RyQMapView *view, int button,
                                                               int state, QObject *parent,
                                                               const char *name,
                                                               bool isSelectOnPress)
  : RyQMapViewMouseHandler(parent, name),
    myMapViewPtr(view),
    myButton(button),
    myState(state),
    myIsSelectOnPress(isSelectOnPress)
{
}

KwEMapViewMouseItemMoveHandler::~KwEMapViewMouseItemMoveHandler() = default;

void KwEMapViewMouseItemMoveHandler::handleMousePressed(QPoint position, int state, int button)
{
  const int modifiers = state & RyQKeys::KEY_BUTTON_MASK;
  if (button != myButton || (modifiers != myState && modifiers != RyQKeys::CONTROL_BUTTON))
    return;
  if (!RYQ_ASSERT((myMapViewPtr) && (myMapViewPtr->map()) && (myMapViewPtr->mapData())))
    return;
  RyQMap *map = myMapViewPtr->map();
  auto *item = qobject_cast<RyQMapCoordItem *>(myMapViewPtr->itemAt(position, 2, true));
  if (item == nullptr)
    return;
  if (myIsSelectOnPress && !item->isSelected())
    map->setSelection(item, true);
  // Tested again because, without select-on-press, an unselected item gets this far and must not
  // start a drag.
  if (!item->isSelected())
    return;
  myIsPressed = true;
  myIsFirstMovePending = true;
  myStartPoint = myMapViewPtr->mapFromScreen(QPointF(position));
  myLastPoint = myStartPoint;
  myMovedX = 0;
  myMovedY = 0;
}

void KwEMapViewMouseItemMoveHandler::handleMouseMoved(QPoint position, int state, int)
{
  if (!myIsPressed)
    return;
  if (!RYQ_ASSERT((myMapViewPtr) && (myMapViewPtr->map())))
    return;
  if ((state & myButton) == 0)
    return;
  const QPointF p = myMapViewPtr->mapFromScreen(QPointF(position));
  // The offset is taken from the press each time, so the fraction that a
  // whole millimetre leaves is never lost.
  const int totalX = static_cast<int>(p.x() - myStartPoint.x());
  const int totalY = static_cast<int>(p.y() - myStartPoint.y());
  myLastPoint = p;
  if (myIsFirstMovePending) {
    // Squaring as double avoids int overflow on long offsets. At zoom 0.5 the limit is 4: an
    // offset of (3, 2) has length 3.6, cut to 3, and is held back, while (4, 0) starts the drag.
    // The offset held back is not lost, as myMovedX and myMovedY are still 0.
    const double distance = std::sqrt(static_cast<double>(totalX) * totalX +
                                      static_cast<double>(totalY) * totalY);
    if (2.0 / myMapViewPtr->zoom() > static_cast<int>(distance))
      return;
  }
  // From a press at x = 10.0, pointer positions 15.7, 16.4 and 17.1 give totals 5, 6 and 7, and so
  // steps of 5, 1 and 1.
  const int dx = totalX - myMovedX;
  const int dy = totalY - myMovedY;
  if (dx == 0 && dy == 0)
    return;
  RyQMap *map = myMapViewPtr->map();
  // Held by value, so a later change of the map's selection does not alter this list.
  const QList<RyQCoordDataSubject *> subjects = *map->selectedSubjects();
  if (subjects.isEmpty())
    return;
  KwEUndoStack *stack = KwEUndoStack::getIt();
  if (myIsFirstMovePending) {
    // The macro opens only once there is something to move, so a plain click leaves no undo step.
    myIsFirstMovePending = false;
    stack->push(new KwECommand(QtCommand::MacroBegin, tr("Move items"), false));
  }
  myMovedX = totalX;
  myMovedY = totalY;
  stack->push(new KwECmdMapItemMove(map, subjects, dx, dy));
}

void KwEMapViewMouseItemMoveHandler::handleMouseReleased(QPoint, int, int)
{
  if (!myIsPressed)
    return;
  // A cleared flag means that MacroBegin was pushed, so MacroEnd is pushed only as its partner.
  if (!myIsFirstMovePending) {
    myIsFirstMovePending = true;
    KwEUndoStack::getIt()->push(new KwECommand(QtCommand::MacroEnd, tr("Move item"), false));
  }
  myIsPressed = false;
  if (myMapViewPtr && myMapViewPtr->map()) {
    myMapViewPtr->map()->repaintViews();
    myMapViewPtr->map()->setUpdatesEnabled(true);
  }
}

