/*
 * Holds the checks that argument setters share. Each check returns true silently when the value is
 * acceptable. Otherwise it logs a line with the owner and argument name, writes a shorter message
 * into the caller's buffer if there is one, and returns false.
 */
#include "RyArgValueCheck.h"

#include "RyLog.h"

#include <cmath>
#include <cstdio>

namespace
{
// Callers that want only the log entry pass null or a length of 0.
bool hasBuffer(const char *errorBuffer, size_t errorBufferLen)
{
  return errorBuffer != nullptr && errorBufferLen > 0;
}
} // namespace

// Both limits are allowed values: with 5 to 10, 5 passes and 11 is reported as above the maximum
// of 10.
bool RyArgValueCheck::intInRange(const char *owner, const char *name, int val, int low,
                                 int high, char *errorBuffer, size_t errorBufferLen)
{
  if (val >= low && val <= high)
    return true;
  const bool isBelow = val < low;
  RyLog::log(RyLog::Normal, "%s of %s: setInt value %d %s range [%d, %d]", owner,
             RyLog::escaped(name).c_str(), val,
             isBelow ? "below" : "above", low, high);
  if (hasBuffer(errorBuffer, errorBufferLen))
    snprintf(errorBuffer, errorBufferLen, "%s value of %d is %s of %d.", name, val,
             isBelow ? "below minimum" : "above maximum", isBelow ? low : high);
  return false;
}

bool RyArgValueCheck::doubleInRange(const char *owner, const char *name, double val, double low,
                                    double high, char *errorBuffer, size_t errorBufferLen)
{
  // Infinity passes when the limit on its side is open, since HUGE_VAL equals itself.
  if (val >= low && val <= high)
    return true;
  // Not a number lies within no bounds.  It is refused against the lower
  // bound when there is one (the first comparison it fails), else against
  // the upper one; without any bound there is nothing to be outside of.
  bool isBelow = val < low;
  if (std::isnan(val))
  {
    if (low == -HUGE_VAL && high == HUGE_VAL)
      return true;
    // With limits 0 and HUGE_VAL the message says below the minimum of 0; with -HUGE_VAL and 5 it
    // says above the maximum of 5.
    isBelow = low != -HUGE_VAL;
  }
  RyLog::log(RyLog::Normal, "%s of %s: setDouble value %g %s range [%g, %g]", owner,
             RyLog::escaped(name).c_str(), val,
             isBelow ? "below" : "above", low, high);
  if (hasBuffer(errorBuffer, errorBufferLen))
    snprintf(errorBuffer, errorBufferLen, "%s value of %g is %s of %g.", name, val,
             isBelow ? "below minimum" : "above maximum", isBelow ? low : high);
  return false;
}

// The caller tests its own typed pointer and passes just the outcome, so one check serves all
// pointer types.
bool RyArgValueCheck::hasTarget(const char *owner, const char *name, bool isPresent,
                                const char *what, char *errorBuffer, size_t errorBufferLen)
{
  if (isPresent)
    return true;
  RyLog::log(RyLog::Normal, "%s of %s: %s.", owner, RyLog::escaped(name).c_str(), what);
  if (hasBuffer(errorBuffer, errorBufferLen))
    snprintf(errorBuffer, errorBufferLen, "%s pointer is NULL.", name);
  return false;
}

bool RyArgValueCheck::textFits(const char *owner, const char *name, size_t len, size_t maxStrLen,
                               char *errorBuffer, size_t errorBufferLen)
{
  // Strictly less, because the terminator needs a place too: a maximum of 8 accepts 7 characters
  // and refuses 8.
  if (len < maxStrLen)
    return true;
  RyLog::log(RyLog::Normal,
             "%s of %s: setString called with argument %zu long, when max length is %zu.", owner,
             RyLog::escaped(name).c_str(), len, maxStrLen);
  if (hasBuffer(errorBuffer, errorBufferLen))
    snprintf(errorBuffer, errorBufferLen, "%s string is %zu long when max length is %zu.", name,
             len, maxStrLen);
  return false;
}
