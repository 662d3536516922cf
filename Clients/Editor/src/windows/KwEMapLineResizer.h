#ifndef KWEMAPLINERESIZER_H
#define KWEMAPLINERESIZER_H

#include "KwEMapDragUndo.h"
#include "RyQMapLineUpdater.h"

/// Drags one end of a map line: every drag point pushes a command that
/// moves the end, the first one opening a macro that the end of the drag
/// closes, so the whole drag undoes in one step.  A drag that stays within
/// a pixel of the press pushes nothing.  With snapping on the line keeps
/// horizontal, vertical or diagonal about its fixed end.
class KwEMapLineResizer : public RyQMapLineUpdater
{
public:
  KwEMapLineResizer();
  ~KwEMapLineResizer() override;

  void startEdit(const QPointF &point, double zoom) override;
  void moveTo(const QPointF &point, double zoom) override;
  void endEdit() override;

  /// True: the end point moves (the start is the anchor); false the reverse.
  virtual void setMoveEnd(bool isMoveEnd);
  /// From the mouse to the grabbed handle at the press.
  virtual void setOffset(const QPointF &offset);

  bool isMoveEnd() const { return myIsMoveEnd; }

private:
  KwEMapDragUndo myDrag;
  bool myIsMoveEnd = false;
  QPointF myOffset;
  QPointF myAnchorPoint;
};

#endif
