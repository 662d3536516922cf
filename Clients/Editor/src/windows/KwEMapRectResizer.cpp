#include "KwEMapRectResizer.h"

#include <cmath>

#include "KwECmdMapRectSetCorner.h"
#include "KwEUndoStack.h"
#include "RyQGlobal.h"
#include "RyQMapRect.h"
#include "RyQRectData.h"

KwEMapRectResizer::KwEMapRectResizer() = default;

KwEMapRectResizer::~KwEMapRectResizer() = default;

void KwEMapRectResizer::setCorner(int cornerIndex)
{
  myCornerIndex = cornerIndex;
}

void KwEMapRectResizer::setOffset(const QPointF &offset)
{
  myOffset = offset;
}

RyQMapRect *KwEMapRectResizer::rectItem()
{
  return qobject_cast<RyQMapRect *>(realMapItem());
}

RyQRectData *KwEMapRectResizer::rectData()
{
  RyQMapRect *item = rectItem();
  return item != nullptr ? qobject_cast<RyQRectData *>(item->subject()) : nullptr;
}

void KwEMapRectResizer::startEdit(const QPointF &point, double zoom)
{
  myIsFirstMove = true;
  myPressPoint = point;
  myIsMacroOpen = false;
  moveTo(point, zoom);
}

void KwEMapRectResizer::moveTo(const QPointF &point, double zoom)
{
  RyQRectData *rect = rectData();
  if (!RYQ_ASSERT((rect != NULL) && (mapItem() != NULL)))
    return;
  if (myIsFirstMove && zoom > 0 &&
      std::hypot(point.x() - myPressPoint.x(), point.y() - myPressPoint.y()) <= 1 / zoom)
    return;
  const QPoint corner(static_cast<int>(point.x()) + static_cast<int>(myOffset.x()),
                      static_cast<int>(point.y()) + static_cast<int>(myOffset.y()));
  auto *command = new KwECmdMapRectSetCorner(mapItem()->map(), rect, myCornerIndex, corner);
  KwEUndoStack *stack = KwEUndoStack::getIt();
  if (myIsFirstMove) {
    stack->push(new KwECommand(QtCommand::MacroBegin, command->description(), false));
    myIsMacroOpen = true;
    myIsFirstMove = false;
  }
  stack->push(command);
}

void KwEMapRectResizer::endEdit()
{
  if (!myIsMacroOpen)
    return;
  myIsMacroOpen = false;
  KwEUndoStack::getIt()->push(new KwECommand(QtCommand::MacroEnd, QString(), false));
}
