#ifndef RYQGEOMETRY_H
#define RYQGEOMETRY_H

#include <QPoint>
#include <QPolygon>

#include "RyQRect.h"

/// Clipping and containment tests with which the map display and the
/// editor cut map items to a visible rectangle or a region.
///
/// Rectangles have left <= right and top <= bottom with y growing downward.
/// Segment end points are pairs of doubles (x then y) changed in place.
namespace RyQ {

/// The part of the closed polygon inside the rectangle (the rectangle's
/// corners cut toward zero to whole units).  Empty when nothing is inside.
QPolygon clipPolygon(const QPolygon &polygon, const RyQRect &rect);

/// Clips the segment p0-p1 to the rectangle.  Returns 0 when it lies wholly
/// outside (the end points may then have moved part of the way), 1 when at
/// least one end point was moved, 2 when both were inside from the start.
int clipLine(double p0[2], double p1[2], const RyQRect &rect);

/// Clips the segment p0-p1 to a closed polygon, with the return codes of
/// clipLine.  The clipped segment keeps the direction of p0 -> p1.
int clipLineToPolygon(double p0[2], double p1[2], const QPolygon &polygon);

/// Whether the point lies in the polygon by the even-odd rule.
bool containsPoint(const QPoint &point, const QPolygon &polygon);

} // namespace RyQ

#endif // RYQGEOMETRY_H
