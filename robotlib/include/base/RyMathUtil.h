#ifndef RYMATHUTIL_H
#define RYMATHUTIL_H

/// Static maths helpers. Angles are in degrees and normalised to the range
/// above -180 up to and including 180.
class RyMathUtil
{
public:
  /// Brings an angle into (-180, 180]; 180 stays 180 and -180 becomes 180.
  static double normalizeAngle(double angle);
  /// normalizeAngle(a + b)
  static double angleSum(double a, double b);
  /// normalizeAngle(a - b)
  static double angleDifference(double a, double b);
  /// Whether angle lies strictly inside the arc that runs counter-clockwise
  /// from start to end; the end points themselves are outside.
  static bool isAngleBetween(double angle, double start, double end);
  static double cosDegrees(double angle);
  static double sinDegrees(double angle);
  /// atan2(y, x) in degrees.
  static double atan2Degrees(double y, double x);
  static double radToDeg(double rad);
  static double degToRad(double deg);
  /// Adds 0.49 (not 0.5) and takes the floor, clamped to the int range, so
  /// 2.5 gives 2 and -2.5 gives -3. Not-a-number gives 0.
  static int roundToInt(double x);
  /// As roundToInt, clamped to the short range.
  static short roundToShort(double x);
  /// The tolerance of every pose and segment comparison.
  static double epsilon() { return 1e-8; }

private:
  RyMathUtil() = delete;
};

#endif
