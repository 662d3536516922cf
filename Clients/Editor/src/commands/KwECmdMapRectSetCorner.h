#ifndef KWECMDMAPRECTSETCORNER_H
#define KWECMDMAPRECTSETCORNER_H

#include <QPoint>

#include "KwECmdMapRect.h"

/// Moves one corner (0 to 3) of a rectangle to a point in map coordinates;
/// its neighbours follow and the opposite corner stays, whichever way the
/// rectangle's corners run.
class KwECmdMapRectSetCorner : public KwECmdMapRect
{
  Q_OBJECT
public:
  /// How far the corner goes: a dragged corner stops at the opposite
  /// corner's sides rather than pass them; a typed one goes where it was
  /// typed, the rectangle spanning it and the opposite corner.
  enum Reach
  {
    HELD_AT_OPPOSITE,
    ANYWHERE
  };

  KwECmdMapRectSetCorner(RyQMap *map, RyQRectData *rect, int cornerIndex, const QPoint &point,
                         Reach reach = HELD_AT_OPPOSITE);
  ~KwECmdMapRectSetCorner() override;

  /// Only with a corner move of the same corner and reach.
  bool mergeFollowing(QtCommand *following) override;
  bool takeNewValues(KwECmdMapRect *other) override;

  int cornerIndex() const { return myCornerIndex; }
  QPoint newCorner() const { return myNewCorner; }

protected:
  void applyChange() override;

private:
  int myCornerIndex;
  QPoint myNewCorner;
  Reach myReach;
};

#endif
