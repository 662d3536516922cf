#ifndef RYQRECT_H
#define RYQRECT_H

#include <QRect>

/// A rectangle of four doubles (left, top, right, bottom) in map
/// coordinates or pixels, before anything is drawn in whole pixels.
///
/// y grows downward: a normalised rectangle has left <= right and
/// top <= bottom.  right and bottom are inclusive, so the integer rectangle
/// of (0, 0, 9, 9) is 10 by 10.  The rectangle with all four values 0 is the
/// null rectangle, the result of an empty intersection.
class RyQRect
{
public:
  /// The null rectangle.
  RyQRect() = default;
  RyQRect(double left, double top, double right, double bottom)
    : myLeft(left), myTop(top), myRight(right), myBottom(bottom) {}

  double left() const { return myLeft; }
  double top() const { return myTop; }
  double right() const { return myRight; }
  double bottom() const { return myBottom; }

  void setLeft(double left) { myLeft = left; }
  void setTop(double top) { myTop = top; }
  void setRight(double right) { myRight = right; }
  void setBottom(double bottom) { myBottom = bottom; }
  void setRect(double left, double top, double right, double bottom);

  /// True when all four values are 0.
  bool isNull() const;

  /// Swaps top and bottom when top > bottom, then left and right when
  /// left > right.
  void normalize();

  /// True when the point lies inside or on the border.
  bool contains(double x, double y) const;
  /// The same with the point as x then y.
  bool contains(const double point[2]) const;

  /// True when the two overlap or touch; the null rectangle passed as
  /// other meets nothing.
  bool intersects(const RyQRect &other) const;
  /// The common part, normalised; the null rectangle when they do not meet.
  RyQRect intersect(const RyQRect &other) const;
  /// The smallest rectangle holding both, normalised.  The null rectangle
  /// is not special here: uniting with it takes in the origin.
  RyQRect unite(const RyQRect &other) const;

  /// Integer rectangle: left and top floored, width right - left + 1 and
  /// height bottom - top + 1 rounded (halves upward).
  QRect toQRect() const;
  /// toQRect grown by one unit on every side.
  QRect toOuterQRect() const;
  /// toQRect shrunk by one unit on every side, rounding the other way.
  QRect toInnerQRect() const;

  bool operator==(const RyQRect &other) const;
  bool operator!=(const RyQRect &other) const { return !(*this == other); }

private:
  double myLeft = 0;
  double myTop = 0;
  double myRight = 0;
  double myBottom = 0;
};

#endif // RYQRECT_H
