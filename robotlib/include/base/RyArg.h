#ifndef RYARG_H
#define RYARG_H

#include "RyFunctor.h"
#include "RyPose.h"

#include <climits>
#include <cmath>
#include <cstddef>
#include <list>
#include <string>

class RyArgumentBuilder;

/// The older, smaller argument descriptor used by robot actions: it always
/// points at the owner's variable, adds a pose type, and carries an optional
/// priority.
class RyArg
{
public:
  enum Type
  {
    INVALID = 0,
    INT = 1,
    DOUBLE = 2,
    STRING = 3,
    BOOL = 4,
    POSE = 5,
    FUNCTOR = 6,
    DESCRIPTION_HOLDER = 7
  };

  typedef RyRetFunctor1<bool, RyArgumentBuilder *> SetFunctor;
  typedef RyRetFunctor<const std::list<RyArgumentBuilder *> *> GetFunctor;

  RyArg();
  RyArg(const char *name, int *pointer, const char *description = "", int minInt = INT_MIN,
        int maxInt = INT_MAX);
  RyArg(const char *name, double *pointer, const char *description = "",
        double minDouble = -HUGE_VAL, double maxDouble = HUGE_VAL);
  RyArg(const char *name, bool *pointer, const char *description = "");
  RyArg(const char *name, RyPose *pointer, const char *description = "");
  /// Points at the caller's buffer of maxStrLen bytes, terminator included.
  RyArg(const char *name, char *pointer, const char *description, size_t maxStrLen);
  RyArg(const char *name, SetFunctor *setFunctor, GetFunctor *getFunctor,
        const char *description);
  /// A comment holding only the description.
  explicit RyArg(const char *description);
  virtual ~RyArg();

  Type getType() const { return myType; }
  const char *getName() const { return myName.c_str(); }
  const char *getDescription() const { return myDescription.c_str(); }
  int getMinInt() const { return myMinInt; }
  int getMaxInt() const { return myMaxInt; }
  double getMinDouble() const { return myMinDouble; }
  double getMaxDouble() const { return myMaxDouble; }
  int getInt() const;
  double getDouble() const;
  bool getBool() const;
  /// The caller's buffer, or null.
  const char *getString() const;
  /// A copy of the pointed-at pose, or (0, 0, 0) without one.
  RyPose getPose() const;
  const std::list<RyArgumentBuilder *> *getFunctorArguments() const;
  bool getConfigPrioritySet() const { return myConfigPrioritySet; }
  int getConfigPriority() const { return myConfigPriority; }
  void setConfigPriority(int priority);

  /// False, with a Normal log line, when the value is refused.
  bool setInt(int val);
  bool setDouble(double val);
  bool setBool(bool val);
  bool setString(const char *str);
  bool setPose(RyPose pose);
  bool setArgWithFunctor(RyArgumentBuilder *argBuilder);

  void print() const;

private:
  void clear();

  Type myType;
  std::string myName;
  std::string myDescription;
  int *myIntPointer;
  int myMinInt;
  int myMaxInt;
  double *myDoublePointer;
  double myMinDouble;
  double myMaxDouble;
  bool *myBoolPointer;
  RyPose *myPosePointer;
  char *myStringPointer;
  size_t myMaxStrLen;
  bool myConfigPrioritySet;
  int myConfigPriority;
  SetFunctor *mySetFunctor;
  GetFunctor *myGetFunctor;
};

#endif
