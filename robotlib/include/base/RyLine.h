#ifndef RYLINE_H
#define RYLINE_H

class RyPose;

/// An infinite line A*x + B*y + C = 0.
class RyLine
{
public:
  RyLine() = default;
  RyLine(double x1, double y1, double x2, double y2) { setEndPoints(x1, y1, x2, y2); }
  RyLine(const RyLine &other) = default;
  RyLine &operator=(const RyLine &other) = default;
  virtual ~RyLine() = default;

  /// The line through the two points.
  void setEndPoints(double x1, double y1, double x2, double y2);

  double getA() const { return myA; }
  double getB() const { return myB; }
  double getC() const { return myC; }

  /// The crossing of the two lines, written to point (heading 0) when point
  /// is given; false for parallel lines.
  bool intersects(const RyLine &line, RyPose *point) const;
  /// Sets line to the perpendicular to this line through the pose's position.
  void makePerpendicular(const RyPose &pose, RyLine *line) const;
  /// Distance from the pose's position to its foot on this line; -1 when no
  /// foot is found.
  virtual double perpendicularDistance(const RyPose &pose) const;
  /// Its square, or -1.
  virtual double perpendicularSquaredDistance(const RyPose &pose) const;

protected:
  double myA = 0;
  double myB = 0;
  double myC = 0;
};

#endif
