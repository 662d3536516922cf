#ifndef RYARGVALUECHECK_H
#define RYARGVALUECHECK_H

#include <cstddef>

/// The checks that the setters of the argument descriptors (RyArg,
/// RyConfigArg) run before they store a value.  Each refusal is logged at
/// Normal as "<owner> of <name>: ...", and, when the caller gives a buffer,
/// written there as a message for the user.
class RyArgValueCheck
{
public:
  /// The value lies within [low, high].
  static bool intInRange(const char *owner, const char *name, int val, int low, int high,
                         char *errorBuffer, size_t errorBufferLen);
  /// The value lies within [low, high]; not a number is refused unless
  /// both bounds are infinite (no bounds at all).
  static bool doubleInRange(const char *owner, const char *name, double val, double low,
                            double high, char *errorBuffer, size_t errorBufferLen);
  /// There is somewhere to store the value; what names the setter and the
  /// kind of pointer, as in "setInt called with NULL int pointer".
  static bool hasTarget(const char *owner, const char *name, bool isPresent, const char *what,
                        char *errorBuffer, size_t errorBufferLen);
  /// A text of len bytes fits a buffer of maxStrLen bytes with its
  /// terminator.
  static bool textFits(const char *owner, const char *name, size_t len, size_t maxStrLen,
                       char *errorBuffer, size_t errorBufferLen);
};

#endif // RYARGVALUECHECK_H
