/*
 * Describes one named parameter through a pointer to a variable that belongs to the caller,
 * together with a type tag, limits and a description. The constructors start from clear and then
 * fill in the fields of their own type, so the pointers for other types stay null. Getters read
 * through the pointer, and setters write through it only after the RyArgValueCheck tests have
 * passed. The functor type has no variable and hands reading and writing to two functors instead.
 */
#include "RyArg.h"

#include "RyArgValueCheck.h"
#include "RyArgumentBuilder.h"
#include "RyLog.h"
#include "RyPriority.h"

#include <cstring>

namespace
{
const char *const OWNER = "RyArg";

// Building a std::string from a null pointer is undefined, so null names and descriptions become
// empty text.
const char *textOrEmpty(const char *text)
{
  return text == nullptr ? "" : text;
}
} // namespace

// Resets the description of the argument only. The variables and functors it pointed to are
// neither changed nor freed.
void RyArg::clear()
{
  myType = INVALID;
  myName.clear();
  myDescription.clear();
  myIntPointer = nullptr;
  myMinInt = INT_MIN;
  myMaxInt = INT_MAX;
  myDoublePointer = nullptr;
  // This pair of limits means unbounded: RyArgValueCheck::doubleInRange recognizes it and then
  // lets even not-a-number through.
  myMinDouble = -HUGE_VAL;
  myMaxDouble = HUGE_VAL;
  myBoolPointer = nullptr;
  myPosePointer = nullptr;
  myStringPointer = nullptr;
  // With a size of 0 setString refuses every text, even an empty one, because the length must be
  // less than this.
  myMaxStrLen = 0;
  myConfigPrioritySet = false;
  myConfigPriority = RyPriority::Intermediate;
  mySetFunctor = nullptr;
  myGetFunctor = nullptr;
}

RyArg::RyArg()
{
  clear();
}

// Keeps the pointer, so the variable must outlive this object. Both limits are inclusive, and the
// variable's present value is not checked against them.
RyArg::RyArg(const char *name, int *pointer, const char *description, int minInt, int maxInt)
{
  clear();
  myType = INT;
  myName = textOrEmpty(name);
  myDescription = textOrEmpty(description);
  myIntPointer = pointer;
  myMinInt = minInt;
  myMaxInt = maxInt;
}

RyArg::RyArg(const char *name, double *pointer, const char *description, double minDouble,
             double maxDouble)
{
  clear();
  myType = DOUBLE;
  myName = textOrEmpty(name);
  myDescription = textOrEmpty(description);
  myDoublePointer = pointer;
  myMinDouble = minDouble;
  myMaxDouble = maxDouble;
}

RyArg::RyArg(const char *name, bool *pointer, const char *description)
{
  clear();
  myType = BOOL;
  myName = textOrEmpty(name);
  myDescription = textOrEmpty(description);
  myBoolPointer = pointer;
}

RyArg::RyArg(const char *name, RyPose *pointer, const char *description)
{
  clear();
  myType = POSE;
  myName = textOrEmpty(name);
  myDescription = textOrEmpty(description);
  myPosePointer = pointer;
}

// maxStrLen is the size of the buffer including the terminator, so 8 allows 7 characters.
RyArg::RyArg(const char *name, char *pointer, const char *description, size_t maxStrLen)
{
  clear();
  myType = STRING;
  myName = textOrEmpty(name);
  myDescription = textOrEmpty(description);
  myStringPointer = pointer;
  myMaxStrLen = maxStrLen;
}

// Either functor may be null: without a getter there are no values to list, and without a setter
// setArgWithFunctor returns false.
RyArg::RyArg(const char *name, SetFunctor *setFunctor, GetFunctor *getFunctor,
             const char *description)
{
  clear();
  myType = FUNCTOR;
  myName = textOrEmpty(name);
  myDescription = textOrEmpty(description);
  mySetFunctor = setFunctor;
  myGetFunctor = getFunctor;
}

// Carries text only. It has no name and no target, so the setters refuse it.
RyArg::RyArg(const char *description)
{
  clear();
  myType = DESCRIPTION_HOLDER;
  myDescription = textOrEmpty(description);
}

RyArg::~RyArg() = default;

// Without a target this returns 0, which a caller can't tell from a stored 0.
int RyArg::getInt() const
{
  return myIntPointer == nullptr ? 0 : *myIntPointer;
}

double RyArg::getDouble() const
{
  return myDoublePointer == nullptr ? 0 : *myDoublePointer;
}

bool RyArg::getBool() const
{
  return myBoolPointer == nullptr ? false : *myBoolPointer;
}

// Returns the caller's own buffer, not a copy, and null when there is none.
const char *RyArg::getString() const
{
  return myStringPointer;
}

RyPose RyArg::getPose() const
{
  if (myPosePointer == nullptr)
    return RyPose(0, 0, 0);
  return *myPosePointer;
}

// Invokes the functor on each call, so the list reflects what the functor reports at that moment.
const std::list<RyArgumentBuilder *> *RyArg::getFunctorArguments() const
{
  if (myGetFunctor == nullptr)
    return nullptr;
  return myGetFunctor->invokeWithResult();
}

// The flag records that a priority was chosen, so print shows it. The default set by clear is not
// printed.
void RyArg::setConfigPriority(int priority)
{
  myConfigPriority = priority;
  myConfigPrioritySet = true;
}

// The range is tested first, so a bad value is reported as such even without a target. With limits
// 0 and 10, setting 11 returns false and the variable keeps its old value. The null buffer and
// zero length send messages to the log only.
bool RyArg::setInt(int val)
{
  if (!RyArgValueCheck::intInRange(OWNER, getName(), val, myMinInt, myMaxInt, nullptr, 0) ||
      !RyArgValueCheck::hasTarget(OWNER, getName(), myIntPointer != nullptr,
                                  "setInt called with NULL int pointer", nullptr, 0))
    return false;
  *myIntPointer = val;
  return true;
}

bool RyArg::setDouble(double val)
{
  if (!RyArgValueCheck::doubleInRange(OWNER, getName(), val, myMinDouble, myMaxDouble, nullptr,
                                      0) ||
      !RyArgValueCheck::hasTarget(OWNER, getName(), myDoublePointer != nullptr,
                                  "setDouble called with NULL pointer", nullptr, 0))
    return false;
  *myDoublePointer = val;
  return true;
}

bool RyArg::setBool(bool val)
{
  if (!RyArgValueCheck::hasTarget(OWNER, getName(), myBoolPointer != nullptr,
                                  "setBool called with NULL pointer", nullptr, 0))
    return false;
  *myBoolPointer = val;
  return true;
}

// Null is stored as an empty string. A text that doesn't fit is refused whole rather than cut.
bool RyArg::setString(const char *str)
{
  str = textOrEmpty(str);
  if (!RyArgValueCheck::hasTarget(OWNER, getName(), myStringPointer != nullptr,
                                  "setString called with NULL pointer", nullptr, 0))
    return false;
  const size_t len = strlen(str);
  if (!RyArgValueCheck::textFits(OWNER, getName(), len, myMaxStrLen, nullptr, 0))
    return false;
  // memmove allows str to overlap the target, as when a caller passes back the result of
  // getString. The extra byte is the terminator.
  memmove(myStringPointer, str, len + 1);
  return true;
}

bool RyArg::setPose(RyPose pose)
{
  if (!RyArgValueCheck::hasTarget(OWNER, getName(), myPosePointer != nullptr,
                                  "setPose called with NULL pointer", nullptr, 0))
    return false;
  *myPosePointer = pose;
  return true;
}

// The functor does any checking of the values itself, and its result is passed on unchanged.
bool RyArg::setArgWithFunctor(RyArgumentBuilder *argBuilder)
{
  if (!RyArgValueCheck::hasTarget(OWNER, getName(), mySetFunctor != nullptr,
                                  "setArgWithFunctor called with NULL pointer", nullptr, 0))
    return false;
  return mySetFunctor->invokeWithResult(argBuilder);
}

// Writes the argument to the log at the Terse level. The cases that set describe get their
// description on a line of its own afterwards, while a description holder has it in its only line.
void RyArg::print() const
{
  bool describe = false;
  switch (myType)
  {
  case INVALID:
    RyLog::log(RyLog::Terse, "\tType: %10s.  This argument was not created properly.",
               "invalid");
    break;
  case INT:
    RyLog::log(RyLog::Terse, "\tType: %10s name: %12s value: %d", "int",
               RyLog::escaped(getName()).c_str(), getInt());
    describe = true;
    break;
  case DOUBLE:
    RyLog::log(RyLog::Terse, "\tType: %10s name: %12s value: %f", "double",
               RyLog::escaped(getName()).c_str(),
               getDouble());
    describe = true;
    break;
  case STRING:
    RyLog::log(RyLog::Terse, "\tType: %10s name: %12s value: %s", "string",
               RyLog::escaped(getName()).c_str(),
               RyLog::escaped(getString()).c_str());
    describe = true;
    break;
  case BOOL:
    RyLog::log(RyLog::Terse, "\tType: %10s name: %12s value: %d", "bool",
               RyLog::escaped(getName()).c_str(),
               getBool() ? 1 : 0);
    describe = true;
    break;
  case POSE:
  {
    RyPose pose = getPose();
    RyLog::log(RyLog::Terse, "\tType: %10s name: %12s value: (%.1f %.1f %.1f)", "pose",
               RyLog::escaped(getName()).c_str(), pose.getX(), pose.getY(), pose.getTh());
    describe = true;
    break;
  }
  case FUNCTOR:
    RyLog::log(RyLog::Terse, "\tType: %10s name: %12s", "functor",
               RyLog::escaped(getName()).c_str());
    describe = true;
    break;
  case DESCRIPTION_HOLDER:
    RyLog::log(RyLog::Terse, "\tType: %20s Description: %s", "description_holder",
               RyLog::escaped(getDescription()).c_str());
    break;
  default:
    RyLog::log(RyLog::Terse, "\tType: %10s.  This type doesn't have a case in RyArg::print.",
               "unknown");
    break;
  }

  if (describe && !myDescription.empty())
    RyLog::log(RyLog::Terse, "\t\tDescription: %s", RyLog::escaped(getDescription()).c_str());

  // A functor's values come as a list of builders, each printed as one line. A null list or null
  // entry is skipped.
  if (myType == FUNCTOR)
  {
    RyLog::log(RyLog::Terse, "\t\tValues:");
    const std::list<RyArgumentBuilder *> *lines = getFunctorArguments();
    if (lines != nullptr)
      for (std::list<RyArgumentBuilder *>::const_iterator it = lines->begin();
           it != lines->end(); ++it)
        if (*it != nullptr)
          RyLog::log(RyLog::Terse, "\t\t\t%s", RyLog::escaped((*it)->getFullString()).c_str());
  }

  if (myConfigPrioritySet)
    RyLog::log(RyLog::Terse, "\t\tPriority: %s", RyPriority::getPriorityName(myConfigPriority));
}
