/*
 * Lets code hold a callback as a pointer to an abstract base and call it without knowing the
 * target's class or whether it is a member or a free function. The abstract bases form two chains,
 * one for calls without a result and one for calls with one, and each longer signature derives
 * from the next shorter one, so a functor also fits where fewer arguments are supplied. The
 * concrete templates forward every shorter call to their widest overload, filling the missing
 * trailing arguments from stored defaults, and that overload checks for null before it calls.
 * Targets are held as raw pointers, so a bound object must outlive the last invocation or be
 * replaced through setTarget first. Nothing here locks.
 */
#ifndef RYFUNCTOR_H
#define RYFUNCTOR_H

// Callback functors: named objects that call a member function of a target
// object or a free function with zero to four arguments. Arguments the caller
// does not pass come from defaults stored in the functor. Every callback in
// the library is held through a pointer to one of the abstract bases.
//
// A functor owns nothing: the target object and any pointer arguments belong
// to others. A functor without a target or function does nothing when invoked
// (a returning one answers a value-initialised result) rather than crash.

#include <string>
#include <type_traits>

namespace RyFunctorDetail
{
// Stored arguments drop references and top-level const so that a functor
// over `const std::string &` keeps its own copy of the default.
template <class P> using Stored = std::remove_cv_t<std::remove_reference_t<P>>;
}

/// Root of the family: a name and a call without arguments.
class RyFunctor
{
public:
  RyFunctor() = default;
  // Virtual so that a functor can be deleted through a pointer to any of its abstract bases.
  virtual ~RyFunctor() = default;

  /// Calls the target with every stored argument.
  virtual void invoke() = 0;

  /// The functor's name; never null (empty when none was set).
  virtual const char *getName() { return myName.c_str(); }
  /// Copies the name; a null name clears it.
  virtual void setName(const char *name) { myName = name ? name : ""; }

protected:
  // Backs the pointer that getName returns, which therefore holds only until the next setName or
  // the functor's destruction.
  std::string myName;
};

// Declaring invoke(P1) would hide the inherited invoke() from callers that hold this type, so the
// using declaration brings it back. The wider bases repeat the pattern, and each passes on the
// overloads its parent already gathered.
template <class P1>
class RyFunctor1 : public RyFunctor
{
public:
  using RyFunctor::invoke;
  virtual void invoke(P1 p1) = 0;
};

// Being a RyFunctor1<P1> as well, a two-argument functor can be handed to code that supplies only
// the first argument; the concrete class provides the second.
template <class P1, class P2>
class RyFunctor2 : public RyFunctor1<P1>
{
public:
  using RyFunctor1<P1>::invoke;
  virtual void invoke(P1 p1, P2 p2) = 0;
};

template <class P1, class P2, class P3>
class RyFunctor3 : public RyFunctor2<P1, P2>
{
public:
  using RyFunctor2<P1, P2>::invoke;
  virtual void invoke(P1 p1, P2 p2, P3 p3) = 0;
};

template <class P1, class P2, class P3, class P4>
class RyFunctor4 : public RyFunctor3<P1, P2, P3>
{
public:
  using RyFunctor3<P1, P2, P3>::invoke;
  virtual void invoke(P1 p1, P2 p2, P3 p3, P4 p4) = 0;
};

// ---------------------------------------------------------------------------
// Member-function functors

template <class T>
class RyFunctorC : public RyFunctor
{
public:
  using Func = void (T::*)();

  // Starts without object and function. setTarget supplies only the object, so through this
  // interface the function arrives only by assigning from another functor; until then invoke does
  // nothing.
  RyFunctorC() = default;
  RyFunctorC(T *obj, Func func) : myObj(obj), myFunc(func) {}
  // Keeps the address of obj, not a copy, so a temporary must not be bound here.
  RyFunctorC(T &obj, Func func) : myObj(&obj), myFunc(func) {}

  void invoke() override
  {
    // Both halves are tested because calling through a null member pointer or on a null object is
    // undefined behaviour.
    if (myObj && myFunc)
      (myObj->*myFunc)();
  }
  // A null obj switches the functor off while its function stays bound, so a later setTarget
  // revives it.
  virtual void setTarget(T *obj) { myObj = obj; }
  virtual void setTarget(T &obj) { myObj = &obj; }

protected:
  T *myObj = nullptr;
  Func myFunc = nullptr;
};

template <class T, class P1>
class RyFunctor1C : public RyFunctor1<P1>
{
public:
  using Func = void (T::*)(P1);
  using S1 = RyFunctorDetail::Stored<P1>;

  RyFunctor1C() = default;
  // Leaving p1 out stores a value-initialised default, such as 0 for an int or null for a pointer.
  // For a pointer type only the pointer is copied, so what it points to must stay valid until the
  // call.
  RyFunctor1C(T *obj, Func func, const S1 &p1 = S1()) : myObj(obj), myFunc(func), myP1(p1) {}
  RyFunctor1C(T &obj, Func func, const S1 &p1 = S1()) : myObj(&obj), myFunc(func), myP1(p1) {}

  // Passes the stored member itself, not a temporary. If P1 is a non-const reference, the target
  // therefore writes into myP1, and the next call without arguments sees the changed value.
  void invoke() override { invoke(myP1); }
  void invoke(P1 p1) override
  {
    if (myObj && myFunc)
      (myObj->*myFunc)(p1);
  }
  virtual void setTarget(T *obj) { myObj = obj; }
  virtual void setTarget(T &obj) { myObj = &obj; }
  // Changes only what later calls without this argument use. For a reference P1 the value is
  // copied into the functor, so the caller's variable may go away afterwards.
  virtual void setDefaultArg1(P1 p1) { myP1 = p1; }

protected:
  T *myObj = nullptr;
  Func myFunc = nullptr;
  S1 myP1{};
};

template <class T, class P1, class P2>
class RyFunctor2C : public RyFunctor2<P1, P2>
{
public:
  using Func = void (T::*)(P1, P2);
  using S1 = RyFunctorDetail::Stored<P1>;
  using S2 = RyFunctorDetail::Stored<P2>;

  RyFunctor2C() = default;
  RyFunctor2C(T *obj, Func func, const S1 &p1 = S1(), const S2 &p2 = S2())
    : myObj(obj), myFunc(func), myP1(p1), myP2(p2) {}
  RyFunctor2C(T &obj, Func func, const S1 &p1 = S1(), const S2 &p2 = S2())
    : myObj(&obj), myFunc(func), myP1(p1), myP2(p2) {}

  void invoke() override { invoke(myP1, myP2); }
  // The given argument serves this call only and leaves myP1 as it was. With stored defaults 1 and
  // 2, invoke() calls the target with (1, 2), invoke(7) with (7, 2) and invoke(7, 8) with (7, 8).
  void invoke(P1 p1) override { invoke(p1, myP2); }
  // The shorter overloads end here through a virtual call, so a subclass that overrides this one
  // overload affects all three forms.
  void invoke(P1 p1, P2 p2) override
  {
    if (myObj && myFunc)
      (myObj->*myFunc)(p1, p2);
  }
  virtual void setTarget(T *obj) { myObj = obj; }
  virtual void setTarget(T &obj) { myObj = &obj; }
  virtual void setDefaultArg1(P1 p1) { myP1 = p1; }
  virtual void setDefaultArg2(P2 p2) { myP2 = p2; }

protected:
  T *myObj = nullptr;
  Func myFunc = nullptr;
  S1 myP1{};
  S2 myP2{};
};

/// Calls a const member function, so a const target can be bound.
template <class T>
class RyConstFunctorC : public RyFunctor
{
public:
  using Func = void (T::*)() const;

  RyConstFunctorC() = default;
  RyConstFunctorC(const T *obj, Func func) : myObj(obj), myFunc(func) {}
  RyConstFunctorC(const T &obj, Func func) : myObj(&obj), myFunc(func) {}

  void invoke() override
  {
    if (myObj && myFunc)
      (myObj->*myFunc)();
  }
  virtual void setTarget(const T *obj) { myObj = obj; }
  virtual void setTarget(const T &obj) { myObj = &obj; }

protected:
  // Pointer to const, which is what lets a const method bind its own this; a const method without
  // parameters, such as RyDaemonizer::logOptions, has the type Func expects.
  const T *myObj = nullptr;
  Func myFunc = nullptr;
};

// ---------------------------------------------------------------------------
// Free-function functors

class RyGlobalFunctor : public RyFunctor
{
public:
  using Func = void (*)();

  RyGlobalFunctor() = default;
  // Explicit, so a bare function pointer does not silently turn into a temporary functor whose
  // address might then be kept.
  explicit RyGlobalFunctor(Func func) : myFunc(func) {}

  void invoke() override
  {
    if (myFunc)
      myFunc();
  }

protected:
  // Null stands for no function. There is no target object to go stale here, since a free function
  // has none.
  Func myFunc = nullptr;
};

template <class P1>
class RyGlobalFunctor1 : public RyFunctor1<P1>
{
public:
  using Func = void (*)(P1);
  using S1 = RyFunctorDetail::Stored<P1>;

  RyGlobalFunctor1() = default;
  explicit RyGlobalFunctor1(Func func, const S1 &p1 = S1()) : myFunc(func), myP1(p1) {}

  void invoke() override { invoke(myP1); }
  void invoke(P1 p1) override
  {
    if (myFunc)
      myFunc(p1);
  }
  virtual void setDefaultArg1(P1 p1) { myP1 = p1; }

protected:
  Func myFunc = nullptr;
  S1 myP1{};
};

template <class P1, class P2>
class RyGlobalFunctor2 : public RyFunctor2<P1, P2>
{
public:
  using Func = void (*)(P1, P2);
  using S1 = RyFunctorDetail::Stored<P1>;
  using S2 = RyFunctorDetail::Stored<P2>;

  RyGlobalFunctor2() = default;
  explicit RyGlobalFunctor2(Func func, const S1 &p1 = S1(), const S2 &p2 = S2())
    : myFunc(func), myP1(p1), myP2(p2) {}

  void invoke() override { invoke(myP1, myP2); }
  void invoke(P1 p1) override { invoke(p1, myP2); }
  void invoke(P1 p1, P2 p2) override
  {
    if (myFunc)
      myFunc(p1, p2);
  }
  virtual void setDefaultArg1(P1 p1) { myP1 = p1; }
  virtual void setDefaultArg2(P2 p2) { myP2 = p2; }

protected:
  Func myFunc = nullptr;
  S1 myP1{};
  S2 myP2{};
};

// Derives through the three-argument base, so it can stand in for a callback of any length from
// zero to four arguments.
template <class P1, class P2, class P3, class P4>
class RyGlobalFunctor4 : public RyFunctor4<P1, P2, P3, P4>
{
public:
  using Func = void (*)(P1, P2, P3, P4);
  using S1 = RyFunctorDetail::Stored<P1>;
  using S2 = RyFunctorDetail::Stored<P2>;
  using S3 = RyFunctorDetail::Stored<P3>;
  using S4 = RyFunctorDetail::Stored<P4>;

  RyGlobalFunctor4() = default;
  explicit RyGlobalFunctor4(Func func, const S1 &p1 = S1(), const S2 &p2 = S2(),
                            const S3 &p3 = S3(), const S4 &p4 = S4())
    : myFunc(func), myP1(p1), myP2(p2), myP3(p3), myP4(p4) {}

  void invoke() override { invoke(myP1, myP2, myP3, myP4); }
  void invoke(P1 p1) override { invoke(p1, myP2, myP3, myP4); }
  void invoke(P1 p1, P2 p2) override { invoke(p1, p2, myP3, myP4); }
  // Only trailing arguments can be left out: a caller that wants to set the fourth must pass the
  // first three too.
  void invoke(P1 p1, P2 p2, P3 p3) override { invoke(p1, p2, p3, myP4); }
  void invoke(P1 p1, P2 p2, P3 p3, P4 p4) override
  {
    if (myFunc)
      myFunc(p1, p2, p3, p4);
  }
  virtual void setDefaultArg1(P1 p1) { myP1 = p1; }
  virtual void setDefaultArg2(P2 p2) { myP2 = p2; }
  virtual void setDefaultArg3(P3 p3) { myP3 = p3; }
  virtual void setDefaultArg4(P4 p4) { myP4 = p4; }

protected:
  Func myFunc = nullptr;
  S1 myP1{};
  S2 myP2{};
  S3 myP3{};
  S4 myP4{};
};

// ---------------------------------------------------------------------------
// Returning functors. invoke() runs the target once and drops the result.

template <class R>
class RyRetFunctor : public RyFunctor
{
public:
  // Makes a returning functor usable wherever a plain RyFunctor pointer is expected. The call is
  // virtual, so in the classes with parameters it runs the target with the stored defaults.
  void invoke() override { invokeWithResult(); }
  virtual R invokeWithResult() = 0;
};

// This chain is separate from RyFunctor1 and its successors: the invoke it inherits takes no
// arguments, and passing one requires invokeWithResult.
template <class R, class P1>
class RyRetFunctor1 : public RyRetFunctor<R>
{
public:
  using RyRetFunctor<R>::invokeWithResult;
  // Declared again as pure, so a concrete class must itself decide how the call without arguments
  // gets its values.
  R invokeWithResult() override = 0;
  virtual R invokeWithResult(P1 p1) = 0;
};

template <class R, class P1, class P2>
class RyRetFunctor2 : public RyRetFunctor1<R, P1>
{
public:
  using RyRetFunctor1<R, P1>::invokeWithResult;
  R invokeWithResult() override = 0;
  virtual R invokeWithResult(P1 p1, P2 p2) = 0;
};

template <class R, class P1, class P2, class P3>
class RyRetFunctor3 : public RyRetFunctor2<R, P1, P2>
{
public:
  using RyRetFunctor2<R, P1, P2>::invokeWithResult;
  R invokeWithResult() override = 0;
  virtual R invokeWithResult(P1 p1, P2 p2, P3 p3) = 0;
};

template <class R, class T>
class RyRetFunctorC : public RyRetFunctor<R>
{
public:
  using Func = R (T::*)();

  RyRetFunctorC() = default;
  RyRetFunctorC(T *obj, Func func) : myObj(obj), myFunc(func) {}
  RyRetFunctorC(T &obj, Func func) : myObj(&obj), myFunc(func) {}

  R invokeWithResult() override
  {
    if (myObj && myFunc)
      return (myObj->*myFunc)();
    // Needs an R that can be made without arguments. The caller cannot tell this result from a
    // genuine one: for bool it is false, for a pointer null.
    return R();
  }
  virtual void setTarget(T *obj) { myObj = obj; }
  virtual void setTarget(T &obj) { myObj = &obj; }

protected:
  T *myObj = nullptr;
  Func myFunc = nullptr;
};

template <class R, class T, class P1>
class RyRetFunctor1C : public RyRetFunctor1<R, P1>
{
public:
  using Func = R (T::*)(P1);
  using S1 = RyFunctorDetail::Stored<P1>;

  RyRetFunctor1C() = default;
  RyRetFunctor1C(T *obj, Func func, const S1 &p1 = S1()) : myObj(obj), myFunc(func), myP1(p1) {}
  RyRetFunctor1C(T &obj, Func func, const S1 &p1 = S1()) : myObj(&obj), myFunc(func), myP1(p1) {}

  R invokeWithResult() override { return invokeWithResult(myP1); }
  R invokeWithResult(P1 p1) override
  {
    if (myObj && myFunc)
      return (myObj->*myFunc)(p1);
    // An unbound functor used as a RyFileParser handler thus answers false, which that class
    // documents as a parse error, so an inert handler there is not the same as none.
    return R();
  }
  virtual void setTarget(T *obj) { myObj = obj; }
  virtual void setTarget(T &obj) { myObj = &obj; }
  virtual void setDefaultArg1(P1 p1) { myP1 = p1; }

protected:
  T *myObj = nullptr;
  Func myFunc = nullptr;
  S1 myP1{};
};

template <class R, class T, class P1, class P2>
class RyRetFunctor2C : public RyRetFunctor2<R, P1, P2>
{
public:
  using Func = R (T::*)(P1, P2);
  using S1 = RyFunctorDetail::Stored<P1>;
  using S2 = RyFunctorDetail::Stored<P2>;

  RyRetFunctor2C() = default;
  RyRetFunctor2C(T *obj, Func func, const S1 &p1 = S1(), const S2 &p2 = S2())
    : myObj(obj), myFunc(func), myP1(p1), myP2(p2) {}
  RyRetFunctor2C(T &obj, Func func, const S1 &p1 = S1(), const S2 &p2 = S2())
    : myObj(&obj), myFunc(func), myP1(p1), myP2(p2) {}

  R invokeWithResult() override { return invokeWithResult(myP1, myP2); }
  // Calls the two-argument overload with the stored second argument, so the null check is needed
  // in only one place.
  R invokeWithResult(P1 p1) override { return invokeWithResult(p1, myP2); }
  R invokeWithResult(P1 p1, P2 p2) override
  {
    if (myObj && myFunc)
      return (myObj->*myFunc)(p1, p2);
    return R();
  }
  virtual void setTarget(T *obj) { myObj = obj; }
  virtual void setTarget(T &obj) { myObj = &obj; }
  virtual void setDefaultArg1(P1 p1) { myP1 = p1; }
  virtual void setDefaultArg2(P2 p2) { myP2 = p2; }

protected:
  T *myObj = nullptr;
  Func myFunc = nullptr;
  S1 myP1{};
  S2 myP2{};
};

// With bool, RyArgumentBuilder *, char * and size_t as result and parameters, this implements the
// ErrorHandler type that RyFileParser accepts.
template <class R, class T, class P1, class P2, class P3>
class RyRetFunctor3C : public RyRetFunctor3<R, P1, P2, P3>
{
public:
  using Func = R (T::*)(P1, P2, P3);
  using S1 = RyFunctorDetail::Stored<P1>;
  using S2 = RyFunctorDetail::Stored<P2>;
  using S3 = RyFunctorDetail::Stored<P3>;

  RyRetFunctor3C() = default;
  RyRetFunctor3C(T *obj, Func func, const S1 &p1 = S1(), const S2 &p2 = S2(), const S3 &p3 = S3())
    : myObj(obj), myFunc(func), myP1(p1), myP2(p2), myP3(p3) {}
  RyRetFunctor3C(T &obj, Func func, const S1 &p1 = S1(), const S2 &p2 = S2(), const S3 &p3 = S3())
    : myObj(&obj), myFunc(func), myP1(p1), myP2(p2), myP3(p3) {}

  R invokeWithResult() override { return invokeWithResult(myP1, myP2, myP3); }
  // With stored defaults 1, 2 and 3, invokeWithResult(9) reaches the target as (9, 2, 3).
  R invokeWithResult(P1 p1) override { return invokeWithResult(p1, myP2, myP3); }
  R invokeWithResult(P1 p1, P2 p2) override { return invokeWithResult(p1, p2, myP3); }
  R invokeWithResult(P1 p1, P2 p2, P3 p3) override
  {
    if (myObj && myFunc)
      return (myObj->*myFunc)(p1, p2, p3);
    return R();
  }
  virtual void setTarget(T *obj) { myObj = obj; }
  virtual void setTarget(T &obj) { myObj = &obj; }
  virtual void setDefaultArg1(P1 p1) { myP1 = p1; }
  virtual void setDefaultArg2(P2 p2) { myP2 = p2; }
  virtual void setDefaultArg3(P3 p3) { myP3 = p3; }

protected:
  T *myObj = nullptr;
  Func myFunc = nullptr;
  S1 myP1{};
  S2 myP2{};
  S3 myP3{};
};

// Takes no parameters and so stores no defaults; the function pointer is its only state besides
// the name.
template <class R>
class RyGlobalRetFunctor : public RyRetFunctor<R>
{
public:
  using Func = R (*)();

  RyGlobalRetFunctor() = default;
  explicit RyGlobalRetFunctor(Func func) : myFunc(func) {}

  R invokeWithResult() override
  {
    if (myFunc)
      return myFunc();
    return R();
  }

protected:
  Func myFunc = nullptr;
};

#endif
