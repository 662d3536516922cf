#ifndef KWEMAPRECTRESIZER_H
#define KWEMAPRECTRESIZER_H

#include "KwEMapDragUndo.h"
#include "RyQMapCoordItemUpdater.h"

class RyQMapRect;
class RyQRectData;

/// Drags one corner of a map rectangle, one undo step per drag (see
/// KwEMapLineResizer); there is no snapping.
class KwEMapRectResizer : public RyQMapCoordItemUpdater
{
public:
  KwEMapRectResizer();
  ~KwEMapRectResizer() override;

  void startEdit(const QPointF &point, double zoom) override;
  void moveTo(const QPointF &point, double zoom) override;
  void endEdit() override;

  virtual void setCorner(int cornerIndex);
  virtual void setOffset(const QPointF &offset);
  /// The real item as a rectangle, and its subject; none otherwise.
  virtual RyQMapRect *rectItem();
  virtual RyQRectData *rectData();

  int corner() const { return myCornerIndex; }
  QPointF offset() const { return myOffset; }

private:
  KwEMapDragUndo myDrag;
  int myCornerIndex = 0;
  QPointF myOffset;
};

#endif
