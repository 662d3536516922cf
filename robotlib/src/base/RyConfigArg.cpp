/*
 * Holds one typed configuration parameter and gives checked access to its value. Numbers and flags
 * are reached through typed pointers, aimed either at a caller's variable or at storage inside the
 * object, so getters and setters work the same way for both; text and functor parameters have
 * members of their own. Setters apply the range, target and length tests that fit the type before
 * storing, and a dry run takes the same tests but stores nothing. Copies share a caller's variable
 * but get their own copy of an owned value, so copying has to re-aim the pointers. Comparison and
 * value transfer are built on those getters and setters.
 */
#include "RyConfigArg.h"

#include "RyArgValueCheck.h"
#include "RyArgumentBuilder.h"
#include "RyLog.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

RyConfigArg::RyConfigArg()
{
  clear();
}

// Puts the object in a neutral state in which no getter has anything to read and no bound
// restricts a value. The constructors that take arguments call it first and then fill in only what
// their kind needs, so a new member needs its default here and a line in copyFrom. Nothing is
// freed, because pointers held here refer to the caller's variables or to this object.
void RyConfigArg::clear()
{
  myType = INVALID;
  myName.clear();
  myDescription.clear();
  myOwnsStorage = false;
  initPointers();
  // The widest possible bounds, so a parameter given none of its own accepts whatever its variable
  // can hold.
  myMinInt = INT_MIN;
  myMaxInt = INT_MAX;
  myMinDouble = -HUGE_VAL;
  myMaxDouble = HUGE_VAL;
  myStringPointer = nullptr;
  myMaxStrLen = 0;
  myOwnsText = false;
  myOwnText.clear();
  myPriority = RyPriority::Intermediate;
  // INT_NONE marks a parameter with no integer variable behind it; setInt refuses such a parameter
  // as a bad type.
  myIntType = INT_NONE;
  myIgnoreBounds = false;
  mySetFunctor = nullptr;
  myGetFunctor = nullptr;
  myDisplayHint.clear();
  myValueSet = false;
}

// At most one of these pointers is set at a time, and the getters and pointsAt rely on the others
// being null.
void RyConfigArg::initPointers()
{
  myIntPointer = nullptr;
  myShortPointer = nullptr;
  myUnsignedShortPointer = nullptr;
  myUnsignedCharPointer = nullptr;
  myDoublePointer = nullptr;
  myBoolPointer = nullptr;
}

static const char *const OWNER = "RyConfigArg";

// Building or assigning a std::string from a null pointer is undefined behaviour, so text from
// callers passes through here first.
static const char *textOrEmpty(const char *text)
{
  return text == nullptr ? "" : text;
}

// The caller keeps ownership of the variable, which must outlive this parameter and its copies,
// since they read and write it directly. The value already in the variable is not tested against
// the bounds here; only later setInt calls are.
RyConfigArg::RyConfigArg(const char *name, int *pointer, const char *description, int minInt,
                         int maxInt)
{
  clear();
  myType = INT;
  myIntType = INT_INT;
  myName = textOrEmpty(name);
  myDescription = textOrEmpty(description);
  myIntPointer = pointer;
  myMinInt = minInt;
  myMaxInt = maxInt;
}

// Bounds are given as int even though the variable is narrower; setInt narrows them to what a
// short can hold.
RyConfigArg::RyConfigArg(const char *name, short *pointer, const char *description, int minInt,
                         int maxInt)
{
  clear();
  myType = INT;
  myIntType = INT_SHORT;
  myName = textOrEmpty(name);
  myDescription = textOrEmpty(description);
  myShortPointer = pointer;
  myMinInt = minInt;
  myMaxInt = maxInt;
}

RyConfigArg::RyConfigArg(const char *name, unsigned short *pointer, const char *description,
                         int minInt, int maxInt)
{
  clear();
  myType = INT;
  myIntType = INT_UNSIGNED_SHORT;
  myName = textOrEmpty(name);
  myDescription = textOrEmpty(description);
  myUnsignedShortPointer = pointer;
  myMinInt = minInt;
  myMaxInt = maxInt;
}

RyConfigArg::RyConfigArg(const char *name, unsigned char *pointer, const char *description,
                         int minInt, int maxInt)
{
  clear();
  myType = INT;
  myIntType = INT_UNSIGNED_CHAR;
  myName = textOrEmpty(name);
  myDescription = textOrEmpty(description);
  myUnsignedCharPointer = pointer;
  myMinInt = minInt;
  myMaxInt = maxInt;
}

RyConfigArg::RyConfigArg(const char *name, double *pointer, const char *description,
                         double minDouble, double maxDouble)
{
  clear();
  myType = DOUBLE;
  myName = textOrEmpty(name);
  myDescription = textOrEmpty(description);
  myDoublePointer = pointer;
  myMinDouble = minDouble;
  myMaxDouble = maxDouble;
}

RyConfigArg::RyConfigArg(const char *name, bool *pointer, const char *description)
{
  clear();
  myType = BOOL;
  myName = textOrEmpty(name);
  myDescription = textOrEmpty(description);
  myBoolPointer = pointer;
}

// Takes a value instead of a variable: the value is kept in the object and the usual pointer is
// aimed at it, so getInt and setInt need no separate case. The starting value is not range
// checked.
RyConfigArg::RyConfigArg(const char *name, int value, const char *description, int minInt,
                         int maxInt)
{
  clear();
  myType = INT;
  myIntType = INT_INT;
  myName = textOrEmpty(name);
  myDescription = textOrEmpty(description);
  myOwnsStorage = true;
  myOwnedValue.intValue = value;
  // This address belongs to this very object, so a plain member-by-member copy would leave the
  // copy pointing into the source; copyFrom handles that.
  myIntPointer = &myOwnedValue.intValue;
  myMinInt = minInt;
  myMaxInt = maxInt;
}

RyConfigArg::RyConfigArg(const char *name, double value, const char *description,
                         double minDouble, double maxDouble)
{
  clear();
  myType = DOUBLE;
  myName = textOrEmpty(name);
  myDescription = textOrEmpty(description);
  myOwnsStorage = true;
  myOwnedValue.doubleValue = value;
  myDoublePointer = &myOwnedValue.doubleValue;
  myMinDouble = minDouble;
  myMaxDouble = maxDouble;
}

RyConfigArg::RyConfigArg(const char *name, bool value, const char *description)
{
  clear();
  myType = BOOL;
  myName = textOrEmpty(name);
  myDescription = textOrEmpty(description);
  myOwnsStorage = true;
  myOwnedValue.boolValue = value;
  myBoolPointer = &myOwnedValue.boolValue;
}

// The length decides who holds the text. With 0 the text is copied into the object, and later sets
// change only that copy and accept any length. With, say, 64, the caller's buffer is used
// directly: sets write into it, and it must outlive the parameter and its copies.
RyConfigArg::RyConfigArg(const char *name, char *str, const char *description,
                         size_t maxStrLen)
{
  clear();
  myType = STRING;
  myName = textOrEmpty(name);
  myDescription = textOrEmpty(description);
  if (maxStrLen == 0)
  {
    myOwnsText = true;
    myOwnText = textOrEmpty(str);
  }
  else
  {
    myStringPointer = str;
    myMaxStrLen = maxStrLen;
  }
}

// The functors are kept as bare pointers and are not deleted here, so they must stay alive as long
// as this parameter or a copy of it may call them.
RyConfigArg::RyConfigArg(const char *name, SetFunctor *setFunctor, GetFunctor *getFunctor,
                         const char *description)
{
  clear();
  myType = FUNCTOR;
  myName = textOrEmpty(name);
  myDescription = textOrEmpty(description);
  mySetFunctor = setFunctor;
  myGetFunctor = getFunctor;
}

// Accepts only DESCRIPTION_HOLDER. Any other type is logged and the object stays INVALID, as clear
// left it, without its description.
RyConfigArg::RyConfigArg(const char *description, Type type)
{
  clear();
  if (type != DESCRIPTION_HOLDER)
  {
    RyLog::log(RyLog::Terse, "RyConfigArg: Bad type %d for '%s'", static_cast<int>(type),
               RyLog::escaped(description).c_str());
    return;
  }
  myType = DESCRIPTION_HOLDER;
  myDescription = textOrEmpty(description);
}

// Sets the type alone, with no name or variable. An INT made this way reads as 0 and refuses
// setInt, because its integer type is still INT_NONE.
RyConfigArg::RyConfigArg(Type type)
{
  clear();
  myType = type;
}

// The text is copied, so the caller's string may go away after the call.
RyConfigArg::RyConfigArg(const char *name, const char *str)
{
  clear();
  myType = STRING_HOLDER;
  myName = textOrEmpty(name);
  myOwnsText = true;
  myOwnText = textOrEmpty(str);
}

RyConfigArg::RyConfigArg(const RyConfigArg &other)
{
  clear();
  copyFrom(other);
}

RyConfigArg &RyConfigArg::operator=(const RyConfigArg &other)
{
  // Needed for correctness, not just speed: copyFrom nulls the pointers of the target first, so on
  // self-assignment it would wipe them before reading them.
  if (this == &other)
    return *this;
  copyFrom(other);
  return *this;
}

// A value the parameter owns lives in the parameter itself: a robot's
// configuration holds a great many, and one allocation apiece more would be
// one more place in memory to reach as each is made, copied and freed.
RyConfigArg::~RyConfigArg() = default;

// Takes over each setting of the other parameter except the record of having been set. It must
// cover the members one by one, because assignment calls it without clear.
void RyConfigArg::copyFrom(const RyConfigArg &other)
{
  // The owned branch below sets only the pointer the source uses. Without this reset, assigning an
  // owned double to a former int parameter would leave the old int pointer in place.
  initPointers();

  myType = other.myType;
  myName = other.myName;
  myDescription = other.myDescription;
  myOwnsStorage = other.myOwnsStorage;
  if (other.myOwnsStorage)
  {
    // The copy owns a value of its own, as the other did.
    myOwnedValue = other.myOwnedValue;
    // The source's pointer serves only to show which kind of value is in use; the new pointer is
    // aimed at this object's own storage, which stays valid after the source is destroyed.
    if (other.myIntPointer != nullptr)
      myIntPointer = &myOwnedValue.intValue;
    if (other.myDoublePointer != nullptr)
      myDoublePointer = &myOwnedValue.doubleValue;
    if (other.myBoolPointer != nullptr)
      myBoolPointer = &myOwnedValue.boolValue;
  }
  else
  {
    // For a caller's variable the address itself is copied, so both parameters refer to the same
    // variable and a set through one is seen through the other.
    myIntPointer = other.myIntPointer;
    myShortPointer = other.myShortPointer;
    myUnsignedShortPointer = other.myUnsignedShortPointer;
    myUnsignedCharPointer = other.myUnsignedCharPointer;
    myDoublePointer = other.myDoublePointer;
    myBoolPointer = other.myBoolPointer;
  }
  myMinInt = other.myMinInt;
  myMaxInt = other.myMaxInt;
  myMinDouble = other.myMinDouble;
  myMaxDouble = other.myMaxDouble;
  myStringPointer = other.myStringPointer;
  myMaxStrLen = other.myMaxStrLen;
  myOwnsText = other.myOwnsText;
  myOwnText = other.myOwnText;
  myPriority = other.myPriority;
  myIntType = other.myIntType;
  myIgnoreBounds = other.myIgnoreBounds;
  mySetFunctor = other.mySetFunctor;
  myGetFunctor = other.myGetFunctor;
  myDisplayHint = other.myDisplayHint;
  // A copy starts out as not yet set, even if the source had been.
  myValueSet = false;
}

// Reads through whichever integer pointer is set, widening the narrower types to int. With none
// set it returns 0, which cannot be told apart from a stored 0.
int RyConfigArg::getInt() const
{
  if (myIntPointer != nullptr)
    return *myIntPointer;
  if (myShortPointer != nullptr)
    return *myShortPointer;
  if (myUnsignedShortPointer != nullptr)
    return *myUnsignedShortPointer;
  if (myUnsignedCharPointer != nullptr)
    return *myUnsignedCharPointer;
  return 0;
}

double RyConfigArg::getDouble() const
{
  return myDoublePointer == nullptr ? 0 : *myDoublePointer;
}

bool RyConfigArg::pointsAt(const void *variable) const
{
  // Null is turned away first because the unused pointers are null and would match it. Owned
  // storage is private to the object, so it does not count as a variable pointed at.
  if (variable == nullptr || myOwnsStorage)
    return false;
  return variable == myIntPointer || variable == myShortPointer ||
         variable == myUnsignedShortPointer || variable == myUnsignedCharPointer ||
         variable == myDoublePointer || variable == myBoolPointer ||
         (!myOwnsText && variable == myStringPointer);
}

bool RyConfigArg::getBool() const
{
  return myBoolPointer == nullptr ? false : *myBoolPointer;
}

// May return null when there is no owned text and no buffer, so hasSameValue guards the result.
// For owned text the pointer is good only until that text is changed or the parameter is
// destroyed.
const char *RyConfigArg::getString() const
{
  if (myOwnsText)
    return myOwnText.c_str();
  return myStringPointer;
}

// Calls the get functor each time and passes its list on unchanged; null means there is no functor
// or the functor itself returned null.
const std::list<RyArgumentBuilder *> *RyConfigArg::getFunctorArguments() const
{
  if (myGetFunctor == nullptr)
    return nullptr;
  return myGetFunctor->invokeWithResult();
}

// An empty hint counts as no hint, so setting null or an empty text makes this return null.
const char *RyConfigArg::getDisplayHint() const
{
  if (myDisplayHint.empty())
    return nullptr;
  return myDisplayHint.c_str();
}

void RyConfigArg::setDisplayHint(const char *hint)
{
  myDisplayHint = textOrEmpty(hint);
}

// Gives the values the variable behind the parameter can hold, whatever bounds were configured.
// Types without a narrower variable get the full int range.
void RyConfigArg::storageRange(int *low, int *high) const
{
  switch (myIntType)
  {
  case INT_SHORT:
    *low = SHRT_MIN;
    *high = SHRT_MAX;
    break;
  case INT_UNSIGNED_SHORT:
    *low = 0;
    *high = USHRT_MAX;
    break;
  case INT_UNSIGNED_CHAR:
    *low = 0;
    *high = UCHAR_MAX;
    break;
  default:
    *low = INT_MIN;
    *high = INT_MAX;
    break;
  }
}

// Checks the range, then that a variable exists, and only then stores. A dry run returns the same
// answer without writing the variable.
bool RyConfigArg::setInt(int val, char *errorBuffer, size_t errorBufferLen, bool doNotSet)
{
  // Marked before the checks, so a refused value or a dry run also counts as an attempt to set.
  myValueSet = true;

  // A variable narrower than the bounds cannot hold every value they
  // allow: such a value is refused like one outside the bounds (with the
  // range the variable can hold), never stored wrapped around.
  int low, high;
  storageRange(&low, &high);
  // The accepted range is the overlap of the bounds and the storage range. A short with bounds 0
  // to 100000 gets 0 to 32767, so 40000 is refused. Ignoring bounds drops only the configured
  // ones: the same short then takes -32768 to 32767.
  if (!myIgnoreBounds)
  {
    if (myMinInt > low)
      low = myMinInt;
    if (myMaxInt < high)
      high = myMaxInt;
  }
  if (!RyArgValueCheck::intInRange(OWNER, getName(), val, low, high, errorBuffer,
                                   errorBufferLen))
    return false;

  bool missing = false;
  // An unknown integer type leaves missing false on purpose of the flow below, so it is reported
  // as a bad type and not as a null pointer.
  switch (myIntType)
  {
  case INT_INT:
    missing = myIntPointer == nullptr;
    break;
  case INT_SHORT:
    missing = myShortPointer == nullptr;
    break;
  case INT_UNSIGNED_SHORT:
    missing = myUnsignedShortPointer == nullptr;
    break;
  case INT_UNSIGNED_CHAR:
    missing = myUnsignedCharPointer == nullptr;
    break;
  default:
    break;
  }
  if (!RyArgValueCheck::hasTarget(OWNER, getName(), !missing,
                                  "setInt called with NULL int pointer", errorBuffer,
                                  errorBufferLen))
    return false;

  switch (myIntType)
  {
  case INT_INT:
    if (!doNotSet)
      *myIntPointer = val;
    return true;
  case INT_SHORT:
    // The cast cannot lose anything, because the range check has already limited val to what a
    // short holds.
    if (!doNotSet)
      *myShortPointer = static_cast<short>(val);
    return true;
  case INT_UNSIGNED_SHORT:
    if (!doNotSet)
      *myUnsignedShortPointer = static_cast<unsigned short>(val);
    return true;
  case INT_UNSIGNED_CHAR:
    if (!doNotSet)
      *myUnsignedCharPointer = static_cast<unsigned char>(val);
    return true;
  default:
    // Reported for a dry run as well: nothing could be stored.
    RyLog::log(RyLog::Normal, "RyConfigArg of %s: int is bad type.",
               RyLog::escaped(getName()).c_str());
    if (errorBuffer != nullptr && errorBufferLen > 0)
      snprintf(errorBuffer, errorBufferLen, "%s int is bad type (%d).", getName(),
               static_cast<int>(myIntType));
    return false;
  }
}

bool RyConfigArg::setDouble(double val, char *errorBuffer, size_t errorBufferLen,
                            bool doNotSet)
{
  myValueSet = true;
  if (!myIgnoreBounds &&
      !RyArgValueCheck::doubleInRange(OWNER, getName(), val, myMinDouble, myMaxDouble,
                                      errorBuffer, errorBufferLen))
    return false;
  if (!RyArgValueCheck::hasTarget(OWNER, getName(), myDoublePointer != nullptr,
                                  "setDouble called with NULL pointer", errorBuffer,
                                  errorBufferLen))
    return false;
  if (!doNotSet)
    *myDoublePointer = val;
  return true;
}

bool RyConfigArg::setBool(bool val, char *errorBuffer, size_t errorBufferLen, bool doNotSet)
{
  myValueSet = true;
  if (!RyArgValueCheck::hasTarget(OWNER, getName(), myBoolPointer != nullptr,
                                  "setBool called with NULL pointer", errorBuffer,
                                  errorBufferLen))
    return false;
  if (!doNotSet)
    *myBoolPointer = val;
  return true;
}

bool RyConfigArg::setString(const char *str, char *errorBuffer, size_t errorBufferLen,
                            bool doNotSet)
{
  myValueSet = true;
  str = textOrEmpty(str);
  // Owned text grows as needed, so it has neither a target nor a length to check.
  if (myOwnsText)
  {
    if (!doNotSet)
      myOwnText = str;
    return true;
  }
  if (!RyArgValueCheck::hasTarget(OWNER, getName(), myStringPointer != nullptr,
                                  "setString called with NULL pointer", errorBuffer,
                                  errorBufferLen))
    return false;
  const size_t len = strlen(str);
  if (!RyArgValueCheck::textFits(OWNER, getName(), len, myMaxStrLen, errorBuffer,
                                 errorBufferLen))
    return false;
  // The source may be the very buffer being written, as when setValue copies between two
  // parameters sharing one, so an overlap-tolerant move is used. The extra byte is the terminating
  // zero.
  if (!doNotSet)
    memmove(myStringPointer, str, len + 1);
  return true;
}

bool RyConfigArg::setArgWithFunctor(RyArgumentBuilder *argBuilder, char *errorBuffer,
                                    size_t errorBufferLen, bool doNotSet)
{
  myValueSet = true;
  if (!RyArgValueCheck::hasTarget(OWNER, getName(), mySetFunctor != nullptr,
                                  "setArgWithFunctor called with NULL pointer", errorBuffer,
                                  errorBufferLen))
    return false;
  // A dry run stops before the functor, so it confirms only that one exists, not that it would
  // accept the argument.
  if (doNotSet)
    return true;
  return mySetFunctor->invokeWithResult(argBuilder);
}

void RyConfigArg::print(bool verbose) const
{
  bool describe = false;
  switch (myType)
  {
  case INVALID:
    RyLog::log(RyLog::Terse, "\tType: %10s.  This argument was not created properly.",
               "invalid");
    break;
  case INT:
  {
    const char *intType;
    switch (myIntType)
    {
    case INT_NONE:
      intType = "Not";
      break;
    case INT_INT:
      intType = "Int";
      break;
    case INT_SHORT:
      intType = "Short";
      break;
    case INT_UNSIGNED_SHORT:
    case INT_UNSIGNED_CHAR:
      intType = "Unsigned Short";
      break;
    default:
      intType = "Unknown";
      break;
    }
    RyLog::log(RyLog::Terse, "\tType: %10s name: %12s value: %d intType: %s", "int",
               RyLog::escaped(getName()).c_str(), getInt(), intType);
    describe = true;
    break;
  }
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
    RyLog::log(RyLog::Terse,
               "\tType: %10s.  This type doesn't have a case in RyConfigArg::print.",
               "unknown");
    break;
  }

  // Set only for types whose own line above did not already show the description or report a
  // problem.
  if (describe && !myDescription.empty())
    RyLog::log(RyLog::Terse, "\t\tDescription: %s", RyLog::escaped(getDescription()).c_str());

  if (myType == FUNCTOR)
  {
    RyLog::log(RyLog::Terse, "\t\tValues:");
    // Printing a functor parameter runs its get functor; both the list and its entries may be
    // null.
    const std::list<RyArgumentBuilder *> *lines = getFunctorArguments();
    if (lines != nullptr)
      for (std::list<RyArgumentBuilder *>::const_iterator it = lines->begin();
           it != lines->end(); ++it)
        if (*it != nullptr)
          RyLog::log(RyLog::Terse, "\t\t\t%s", RyLog::escaped((*it)->getFullString()).c_str());
  }

  if (verbose)
  {
    if (myType == INT)
      RyLog::log(RyLog::Terse, "\t\tMin: %10d     Max: %10d", myMinInt, myMaxInt);
    else if (myType == DOUBLE)
      RyLog::log(RyLog::Terse, "\t\tMin: %10g     Max: %10g", myMinDouble, myMaxDouble);
    else if (myType == STRING)
      RyLog::log(RyLog::Terse, "\t\tLength: %zu", myMaxStrLen);
  }

  RyLog::log(RyLog::Terse, "\t\tPriority: %s", RyPriority::getPriorityName(myPriority));
}

// Compares name and type only. A short and an int of the same name are the same parameter, since
// both have type INT.
bool RyConfigArg::isSameParam(const RyConfigArg &other) const
{
  return myName == other.myName && myType == other.myType;
}

// Compares only the limits that matter for the type; types without limits match once the type and
// the ignore flag agree.
bool RyConfigArg::hasSameBounds(const RyConfigArg &other) const
{
  if (myType != other.myType || myIgnoreBounds != other.myIgnoreBounds)
    return false;
  switch (myType)
  {
  case INT:
    return myMinInt == other.myMinInt && myMaxInt == other.myMaxInt;
  case DOUBLE:
    return myMinDouble == other.myMinDouble && myMaxDouble == other.myMaxDouble;
  case STRING:
    return myMaxStrLen == other.myMaxStrLen;
  default:
    return true;
  }
}

bool RyConfigArg::isSameParams(const std::list<RyConfigArg> &first,
                               const std::list<RyConfigArg> &second, bool isBoundsCompared)
{
  // Giving both end positions makes lists of different length unequal instead of reading past the
  // shorter one. Order counts: a, b does not match b, a.
  return std::equal(first.begin(), first.end(), second.begin(), second.end(),
                    [isBoundsCompared](const RyConfigArg &a, const RyConfigArg &b) {
                      return a.isSameParam(b) && (!isBoundsCompared || a.hasSameBounds(b));
                    });
}

bool RyConfigArg::hasSameValue(const RyConfigArg &other) const
{
  if (!isSameParam(other))
    return false;
  switch (myType)
  {
  case INVALID:
  case SEPARATOR:
    return true;
  case INT:
    return getInt() == other.getInt();
  case DOUBLE:
    return getDouble() == other.getDouble();
  case STRING:
    // A missing string and an empty one count as equal, and strcmp is kept from receiving null.
    return strcmp(textOrEmpty(getString()), textOrEmpty(other.getString())) == 0;
  case BOOL:
    return getBool() == other.getBool();
  case FUNCTOR:
    // Functors are compared by address, without being called.
    return mySetFunctor == other.mySetFunctor && myGetFunctor == other.myGetFunctor;
  case DESCRIPTION_HOLDER:
    return myDescription == other.myDescription;
  default:
    return false;
  }
}

// Copies the value alone, keeping this parameter's name, bounds and target. Names need not match,
// but types must. It goes through the setters, so this parameter's own bounds apply: a value of 50
// is refused where the maximum is 10.
bool RyConfigArg::setValue(const RyConfigArg &other)
{
  if (myType != other.myType)
    return false;
  switch (myType)
  {
  case INT:
    return setInt(other.getInt());
  case DOUBLE:
    return setDouble(other.getDouble());
  case STRING:
    return setString(other.getString());
  case BOOL:
    return setBool(other.getBool());
  // These types carry no value, so there is nothing to transfer and the call succeeds.
  case INVALID:
  case SEPARATOR:
    return true;
  default:
    return false;
  }
}
