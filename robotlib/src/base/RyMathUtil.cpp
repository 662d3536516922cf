/*
 * Does angle arithmetic in degrees, with sums, differences and range tests passing through
 * normalizeAngle() so that they share its range (-180, 180], and rounds doubles to integers
 * through one clamping helper.
 */
#include "RyMathUtil.h"

#include <climits>
#include <cmath>

double RyMathUtil::normalizeAngle(double angle)
{
  // Whole turns go first, then at most one more turn is shifted: 725 becomes 5, 540 becomes 180,
  // and -180 becomes 180, as only the upper bound belongs to the range.
  if (angle >= 360)
    angle -= 360 * std::trunc(angle / 360);
  if (angle < -360)
    angle += 360 * std::trunc(angle / -360);
  if (angle <= -180)
    angle += 360;
  if (angle > 180)
    angle -= 360;
  return angle;
}

double RyMathUtil::angleSum(double a, double b)
{
  return normalizeAngle(a + b);
}

double RyMathUtil::angleDifference(double a, double b)
{
  return normalizeAngle(a - b);
}

bool RyMathUtil::isAngleBetween(double angle, double start, double end)
{
  const double a = normalizeAngle(angle);
  const double s = normalizeAngle(start);
  const double e = normalizeAngle(end);
  if (e > s)
    return s < a && e > a;
  // The arc runs upward across 180: from 170 to -170 it holds 175 and -175, but not the bounds
  // themselves.
  if (e < s)
    return s < a || e > a;
  return false;
}

double RyMathUtil::cosDegrees(double angle)
{
  return std::cos(angle * M_PI / 180.0);
}

double RyMathUtil::sinDegrees(double angle)
{
  return std::sin(angle * M_PI / 180.0);
}

double RyMathUtil::atan2Degrees(double y, double x)
{
  return radToDeg(std::atan2(y, x));
}

double RyMathUtil::radToDeg(double rad)
{
  return rad * 180.0 / M_PI;
}

double RyMathUtil::degToRad(double deg)
{
  return deg * M_PI / 180.0;
}

namespace
{
// The range test comes before the conversion: converting a double outside
// the target range (or NaN) to an integer is undefined.
long long roundClamped(double x, long long low, long long high)
{
  if (std::isnan(x))
    return 0;
  // 2.5 gives floor(2.99), so 2, while -2.5 gives floor(-2.01), so -3.
  const double r = std::floor(x + 0.49);
  if (r > static_cast<double>(high))
    return high;
  if (r < static_cast<double>(low))
    return low;
  return static_cast<long long>(r);
}
}

int RyMathUtil::roundToInt(double x)
{
  return static_cast<int>(roundClamped(x, INT_MIN, INT_MAX));
}

short RyMathUtil::roundToShort(double x)
{
  return static_cast<short>(roundClamped(x, SHRT_MIN, SHRT_MAX));
}
