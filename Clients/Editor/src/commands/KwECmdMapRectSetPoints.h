#ifndef KWECMDMAPRECTSETPOINTS_H
#define KWECMDMAPRECTSETPOINTS_H

#include <QPoint>

#include "KwECmdMapRect.h"

/// Sets two opposite corners (0 and 2) of a rectangle in map coordinates.
/// The result is the rectangle asked for wherever it lies relative to the
/// old one (a corner is never stopped at the old opposite corner).
class KwECmdMapRectSetPoints : public KwECmdMapRect
{
  Q_OBJECT
public:
  KwECmdMapRectSetPoints(RyQMap *map, RyQRectData *rect, int x1, int y1, int x2, int y2);
  KwECmdMapRectSetPoints(RyQMap *map, RyQRectData *rect, const QPoint &first,
                         const QPoint &second);
  ~KwECmdMapRectSetPoints() override;

  bool takeNewValues(KwECmdMapRect *other) override;

protected:
  void applyChange() override;

private:
  QPoint myNewCorner0;
  QPoint myNewCorner2;
};

#endif
