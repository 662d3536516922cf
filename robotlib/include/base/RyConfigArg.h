#ifndef RYCONFIGARG_H
#define RYCONFIGARG_H

#include "RyFunctor.h"
#include "RyPriority.h"

#include <climits>
#include <cmath>
#include <cstddef>
#include <list>
#include <string>

class RyArgumentBuilder;

/// One named, typed parameter: an integer, a real number, a text, a flag, a
/// pair of callbacks, a comment, an unknown setting kept as text, or a
/// separator, with its description, bounds, priority and display hint.
///
/// The value lives either in the owner's variable (the parameter points at
/// it; the variable must outlive the parameter) or in storage the parameter
/// owns.  Setting a value checks its bounds and reports a refusal in the log
/// and, when the caller asks, as text in a buffer.
class RyConfigArg
{
public:
  enum Type
  {
    INVALID = 0,
    INT = 1,
    DOUBLE = 2,
    STRING = 3,
    BOOL = 4,
    FUNCTOR = 5,
    DESCRIPTION_HOLDER = 6, ///< a comment line; only a description
    STRING_HOLDER = 7,      ///< a name with a kept text: a setting nobody asked for
    SEPARATOR = 8           ///< a break between groups of parameters
  };

  /// The kind of variable an INT parameter points at.
  enum IntType
  {
    INT_NONE = 0,
    INT_INT = 1,
    INT_SHORT = 2,
    INT_UNSIGNED_SHORT = 3,
    INT_UNSIGNED_CHAR = 4
  };

  typedef RyRetFunctor1<bool, RyArgumentBuilder *> SetFunctor;
  typedef RyRetFunctor<const std::list<RyArgumentBuilder *> *> GetFunctor;

  RyConfigArg();
  RyConfigArg(const char *name, int *pointer, const char *description = "",
              int minInt = INT_MIN, int maxInt = INT_MAX);
  RyConfigArg(const char *name, short *pointer, const char *description = "",
              int minInt = INT_MIN, int maxInt = INT_MAX);
  RyConfigArg(const char *name, unsigned short *pointer, const char *description = "",
              int minInt = INT_MIN, int maxInt = INT_MAX);
  RyConfigArg(const char *name, unsigned char *pointer, const char *description = "",
              int minInt = INT_MIN, int maxInt = INT_MAX);
  RyConfigArg(const char *name, double *pointer, const char *description = "",
              double minDouble = -HUGE_VAL, double maxDouble = HUGE_VAL);
  RyConfigArg(const char *name, bool *pointer, const char *description = "");
  RyConfigArg(const char *name, int value, const char *description = "",
              int minInt = INT_MIN, int maxInt = INT_MAX);
  RyConfigArg(const char *name, double value, const char *description = "",
              double minDouble = -HUGE_VAL, double maxDouble = HUGE_VAL);
  RyConfigArg(const char *name, bool value, const char *description = "");
  /// With maxStrLen other than 0 the parameter points at the caller's buffer
  /// of that size (terminator included); with 0 it owns a copy of str.
  RyConfigArg(const char *name, char *str, const char *description, size_t maxStrLen);
  RyConfigArg(const char *name, SetFunctor *setFunctor, GetFunctor *getFunctor,
              const char *description);
  /// Only DESCRIPTION_HOLDER is accepted here; any other type gives INVALID.
  RyConfigArg(const char *description, Type type);
  /// A parameter of that type with empty name and description (separators).
  explicit RyConfigArg(Type type);
  /// A STRING_HOLDER owning the text.
  RyConfigArg(const char *name, const char *str);

  RyConfigArg(const RyConfigArg &other);
  RyConfigArg &operator=(const RyConfigArg &other);
  virtual ~RyConfigArg();

  Type getType() const { return myType; }
  IntType getIntType() const { return myIntType; }
  const char *getName() const { return myName.c_str(); }
  const char *getDescription() const { return myDescription.c_str(); }
  int getMinInt() const { return myMinInt; }
  int getMaxInt() const { return myMaxInt; }
  double getMinDouble() const { return myMinDouble; }
  double getMaxDouble() const { return myMaxDouble; }
  int getInt() const;
  double getDouble() const;
  bool getBool() const;
  /// The own text, or the caller's buffer (which may be null).
  const char *getString() const;
  /// The maximum text length of a STRING pointing at a buffer, 0 otherwise.
  size_t getMaxStrLen() const { return myMaxStrLen; }
  /// The lines of the get callback, or null without one.
  const std::list<RyArgumentBuilder *> *getFunctorArguments() const;
  int getPriority() const { return myPriority; }
  void setPriority(int priority) { myPriority = priority; }
  /// Null when there is no hint.
  const char *getDisplayHint() const;
  void setDisplayHint(const char *hint);
  void setIgnoreBounds(bool ignoreBounds) { myIgnoreBounds = ignoreBounds; }
  bool getIgnoreBounds() const { return myIgnoreBounds; }
  /// Whether the parameter keeps its value in that variable of its owner
  /// (so that an owner going away can take its parameters out).
  bool pointsAt(const void *variable) const;
  /// Raised by every setter call since the last clearValueSet.
  bool isValueSet() const { return myValueSet; }
  void clearValueSet() { myValueSet = false; }

  /// Setters: false (with a Normal log line and, when a buffer is given, a
  /// message in it) when the value is refused; the stored value is then
  /// unchanged.  With doNotSet every check runs but nothing is stored.
  bool setInt(int val, char *errorBuffer = nullptr, size_t errorBufferLen = 0,
              bool doNotSet = false);
  bool setDouble(double val, char *errorBuffer = nullptr, size_t errorBufferLen = 0,
                 bool doNotSet = false);
  bool setBool(bool val, char *errorBuffer = nullptr, size_t errorBufferLen = 0,
               bool doNotSet = false);
  bool setString(const char *str, char *errorBuffer = nullptr, size_t errorBufferLen = 0,
                 bool doNotSet = false);
  bool setArgWithFunctor(RyArgumentBuilder *argBuilder, char *errorBuffer = nullptr,
                         size_t errorBufferLen = 0, bool doNotSet = false);

  /// Logs the parameter at Terse; verbose adds bounds or length.
  void print(bool verbose = false) const;
  /// Same name (exact case), same type and same value.
  bool hasSameValue(const RyConfigArg &other) const;
  /// Same name (exact case) and same type: the same parameter, whatever its
  /// value and bounds.
  bool isSameParam(const RyConfigArg &other) const;
  /// Takes the values other takes: the same type, the same choice of
  /// ignoring bounds, and the same bounds of that type (an int's or a real's range, the most
  /// characters of a text).
  bool hasSameBounds(const RyConfigArg &other) const;
  /// Whether two lists hold the same parameters in the same order
  /// (isSameParam position by position, and hasSameBounds as well when
  /// isBoundsCompared).
  static bool isSameParams(const std::list<RyConfigArg> &first,
                           const std::list<RyConfigArg> &second, bool isBoundsCompared);
  /// Sets this parameter's value from another of the same type; false when
  /// the types differ or the value is refused.
  bool setValue(const RyConfigArg &other);

private:
  void clear();
  void copyFrom(const RyConfigArg &other);
  void initPointers();
  /// The range the INT variable can hold, whatever the bounds say.
  void storageRange(int *low, int *high) const;

  /// The value of a parameter made with one (not a variable's address).
  union OwnedValue
  {
    int intValue;
    double doubleValue;
    bool boolValue;
  };

  Type myType;
  std::string myName;
  std::string myDescription;
  bool myOwnsStorage;
  OwnedValue myOwnedValue = {0};
  int *myIntPointer;
  short *myShortPointer;
  unsigned short *myUnsignedShortPointer;
  unsigned char *myUnsignedCharPointer;
  int myMinInt;
  int myMaxInt;
  double *myDoublePointer;
  double myMinDouble;
  double myMaxDouble;
  bool *myBoolPointer;
  char *myStringPointer;
  size_t myMaxStrLen;
  bool myOwnsText;
  std::string myOwnText;
  int myPriority;
  IntType myIntType;
  bool myIgnoreBounds;
  SetFunctor *mySetFunctor;
  GetFunctor *myGetFunctor;
  std::string myDisplayHint;
  bool myValueSet;
};

#endif
