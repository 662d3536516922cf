#ifndef RYQWMATRIX_H
#define RYQWMATRIX_H

#include <QPoint>
#include <QPointF>
#include <QTransform>
#include <vector>

#include "RyQRect.h"

/// A 2-D affine world matrix of doubles (m11, m12, m21, m22, dx, dy) that
/// maps (x, y) to (m11*x + m21*y + dx, m12*x + m22*y + dy), extended with
/// mappings of map-coordinate values: double points, RyQRect and vectors of
/// integer points.  Translation, scaling, rotation, inversion and
/// multiplication are QTransform's own.
class RyQWMatrix : public QTransform
{
public:
  /// The identity.
  RyQWMatrix();
  RyQWMatrix(double m11, double m12, double m21, double m22, double dx, double dy);
  /// Copies the affine part of a QTransform (for example an inverse or a
  /// product, which QTransform hands back as its own type).
  RyQWMatrix(const QTransform &matrix);

  /// Sets all six values.
  void setMatrix(double m11, double m12, double m21, double m22, double dx, double dy);
  using QTransform::setMatrix;

  using QTransform::map;
  /// Maps a point given as x then y, without rounding.
  QPointF map(const double point[2]) const;
  /// Makes toPoints as long as fromPoints and stores each point mapped with
  /// the integer mapping (both coordinates rounded, halves upward).
  void map(std::vector<QPoint> *toPoints, const std::vector<QPoint> &fromPoints) const;

  /// Without rotation or shear, the rectangle of the mapped top-left and
  /// bottom-right corners; otherwise the bounding rectangle of all four
  /// mapped corners.  The result is normalised either way.
  RyQRect mapRect(const RyQRect &rect) const;
  using QTransform::mapRect;
};

#endif // RYQWMATRIX_H
