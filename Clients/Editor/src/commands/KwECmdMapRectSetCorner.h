#ifndef KWECMDMAPRECTSETCORNER_H
#define KWECMDMAPRECTSETCORNER_H

#include <QPoint>

#include "KwECmdMapRect.h"

/// Moves one corner (0 to 3) of a rectangle to a point in map coordinates;
/// its neighbours follow and the opposite corner stays.
class KwECmdMapRectSetCorner : public KwECmdMapRect
{
  Q_OBJECT
public:
  KwECmdMapRectSetCorner(RyQMap *map, RyQRectData *rect, int cornerIndex, const QPoint &point);
  ~KwECmdMapRectSetCorner() override;

  /// Only with a corner move of the same corner.
  bool mergeFollowing(QtCommand *following) override;
  bool takeNewValues(KwECmdMapRect *other) override;

  int cornerIndex() const { return myCornerIndex; }
  QPoint newCorner() const { return myNewCorner; }

protected:
  void applyChange() override;

private:
  int myCornerIndex;
  QPoint myNewCorner;
};

#endif
