/*
 * Groups the commands of one drag on the shared undo stack between a macro begin and a macro end.
 * start() has to come first, because push() and end() act on the two flags it resets.
 */
#include "KwEMapDragUndo.h"

#include <cmath>

#include "KwECommand.h"
#include "KwEUndoStack.h"

void KwEMapDragUndo::start(const QPointF &pressPoint)
{
  myIsFirstMove = true;
  myPressPoint = pressPoint;
  myIsMacroOpen = false;
}

bool KwEMapDragUndo::isNearPress(const QPointF &point, double zoom) const
{
  // At zoom 0.5 one pixel spans 2 map units, so a move of 1.5 units is still ignored.
  return myIsFirstMove && zoom > 0 &&
         std::hypot(point.x() - myPressPoint.x(), point.y() - myPressPoint.y()) <= 1 / zoom;
}

void KwEMapDragUndo::push(KwECommand *command)
{
  KwEUndoStack *stack = KwEUndoStack::getIt();
  if (myIsFirstMove) {
    stack->push(new KwECommand(QtCommand::MacroBegin, command->description(), false));
    myIsMacroOpen = true;
    myIsFirstMove = false;
  }
  stack->push(command);
}

void KwEMapDragUndo::end()
{
  // Without an open macro nothing is pushed, so a click or a repeated call leaves no unmatched
  // MacroEnd.
  if (!myIsMacroOpen)
    return;
  myIsMacroOpen = false;
  KwEUndoStack::getIt()->push(new KwECommand(QtCommand::MacroEnd, QString(), false));
}
