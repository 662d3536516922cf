#ifndef RYQMAPLINEUPDATER_H
#define RYQMAPLINEUPDATER_H

#include "RyQMapCoordItemSnapUpdater.h"

class RyQLineData;
class RyQMapLine;

/// Draws a line from the press point to the pointer: the press sets both
/// end points, every move the end point.
class RyQMapLineUpdater : public RyQMapCoordItemSnapUpdater
{
public:
  RyQMapLineUpdater();
  ~RyQMapLineUpdater() override;

  /// The line's start point.
  QPointF anchorPoint() override;
  void setFirstPoint(const QPointF &point, double zoom) override;
  void setMovedPoint(const QPointF &point, double zoom) override;

  /// The real item when it is a line; null otherwise.
  virtual RyQMapLine *lineItem();
  /// The line item's subject when it is line data; null otherwise.
  virtual RyQLineData *lineData();
};

#endif // RYQMAPLINEUPDATER_H
