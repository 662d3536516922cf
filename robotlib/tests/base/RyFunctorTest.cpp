/*
 * Checks the functor templates by binding them to methods of a recording object or to free
 * functions, invoking them and comparing the trace left behind. Member calls end up in the
 * target's call list or counters. Free functions write to g_global and g_count, which outlive a
 * test, so the tests that use them reset them first. The same functors are also invoked through
 * their abstract bases, where stored arguments have to fill in whatever the narrower call does not
 * pass.
 */
#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

#include "RyFunctor.h"

namespace
{
struct Recorder
{
  virtual ~Recorder() = default;
  std::vector<std::string> calls;
  int noArgs = 0;

  void none() { ++noArgs; }
  void one(int a) { calls.push_back("one " + std::to_string(a)); }
  void text(const std::string &s) { calls.push_back("text " + s); }
  // A null b is written as "(null)", because adding a null char pointer to a std::string is
  // undefined. Functors without a stored pointer do pass null here.
  void two(int a, const char *b) { calls.push_back("two " + std::to_string(a) + " " + (b ? b : "(null)")); }
  virtual void over() { calls.push_back("base"); }
  int sum3(int a, int b, int c) { calls.push_back("sum3"); return a + b + c; }
  std::string name() { return "rec"; }
  void peek() const { ++peeks; }
  // Mutable so that the const method peek can count its calls even on a const Recorder.
  mutable int peeks = 0;
};

struct Derived : Recorder
{
  void over() override { calls.push_back("derived"); }
};

std::vector<std::string> g_global;
void global4(int a, int b, const char *c, double d)
{
  // The double is cut to an int, so 4.0 is recorded as "4" and not as "4.000000".
  g_global.push_back(std::to_string(a) + " " + std::to_string(b) + " " + (c ? c : "(null)") + " " +
                     std::to_string(static_cast<int>(d)));
}
int g_count = 0;
int countUp() { return ++g_count; }
}

TEST(RyFunctorTest, StoredArgumentsFillWhatTheCallerLeavesOut)
{
  Recorder rec;
  RyFunctor2C<Recorder, int, const char *> f(&rec, &Recorder::two, 7, "stored");
  f.invoke();
  // Arguments fill from the left: 1 takes the place of the stored 7, and the stored text still
  // supplies the second.
  f.invoke(1);
  f.invoke(2, "given");
  f.setDefaultArg1(9);
  f.setDefaultArg2("again");
  f.invoke();
  EXPECT_EQ(rec.calls, (std::vector<std::string>{"two 7 stored", "two 1 stored", "two 2 given",
                                                 "two 9 again"}));

  // Through the abstract bases, as callback holders keep them.
  RyFunctor1<int> *asOne = &f;
  asOne->invoke(5);
  RyFunctor *asRoot = &f;
  // Back to 9: the 5 passed in the call before was used once and not stored.
  asRoot->invoke();
  EXPECT_EQ(rec.calls.back(), "two 9 again");
  EXPECT_EQ(rec.calls[rec.calls.size() - 2], "two 5 again");
}

TEST(RyFunctorTest, ArgumentsNotGivenAreZeroOrDefaultConstructed)
{
  Recorder rec;
  RyFunctor1C<Recorder, int> one(rec, &Recorder::one);
  RyFunctor2C<Recorder, int, const char *> two(&rec, &Recorder::two);
  // A reference parameter needs an object to refer to even when nothing was stored; the expected
  // "text " shows that an empty string is passed.
  RyFunctor1C<Recorder, const std::string &> text(&rec, &Recorder::text);
  one.invoke();
  two.invoke();
  text.invoke();
  EXPECT_EQ(rec.calls, (std::vector<std::string>{"one 0", "two 0 (null)", "text "}));
}

TEST(RyFunctorTest, ReferenceArgumentKeepsItsOwnCopyOfTheDefault)
{
  Recorder rec;
  RyFunctor1C<Recorder, const std::string &> *f;
  {
    std::string temporary = "kept";
    // The functor has to copy the string here. The next line changes temporary and the closing
    // brace destroys it, so a kept reference would dangle by the time invoke runs.
    f = new RyFunctor1C<Recorder, const std::string &>(&rec, &Recorder::text, temporary);
    temporary = "changed";
  }
  f->invoke();
  delete f;
  EXPECT_EQ(rec.calls, std::vector<std::string>{"text kept"});
}

TEST(RyFunctorTest, TargetCanBeReplacedAndVirtualMembersDispatchOnTheTarget)
{
  Recorder a, b;
  Derived d;
  RyFunctorC<Recorder> f(&a, &Recorder::over);
  f.invoke();
  f.setTarget(b);
  f.invoke();
  // The bound method stays Recorder::over, but a pointer to a virtual member is resolved by the
  // object's real type, so d records "derived".
  f.setTarget(&d);
  f.invoke();
  EXPECT_EQ(a.calls, std::vector<std::string>{"base"});
  EXPECT_EQ(b.calls, std::vector<std::string>{"base"});
  EXPECT_EQ(d.calls, std::vector<std::string>{"derived"});

  const Recorder constant;
  RyConstFunctorC<Recorder> c(constant, &Recorder::peek);
  c.invoke();
  EXPECT_EQ(constant.peeks, 1);
}

TEST(RyFunctorTest, GlobalFunctorFillsTrailingArgumentsFromStore)
{
  g_global.clear();
  RyGlobalFunctor4<int, int, const char *, double> f(&global4, 1, 2, "three", 4.0);
  f.invoke();
  f.invoke(10, 20);
  f.invoke(10, 20, "x");
  // Only the store changes: the next call with three arguments picks up 8, while the last call
  // passes all four and ignores it.
  f.setDefaultArg4(8.0);
  f.invoke(10, 20, "x");
  f.invoke(5, 6, "y", 7.0);
  EXPECT_EQ(g_global, (std::vector<std::string>{"1 2 three 4", "10 20 three 4", "10 20 x 4",
                                                "10 20 x 8", "5 6 y 7"}));
}

TEST(RyFunctorTest, ReturningFunctorsAnswerAndPlainInvokeRunsOnce)
{
  Recorder rec;
  RyRetFunctor3C<int, Recorder, int, int, int> f(&rec, &Recorder::sum3, 1, 2, 3);
  EXPECT_EQ(f.invokeWithResult(), 6);
  // 10 replaces only the first argument, giving 10 + 2 + 3 = 15; with two given it is 10 + 20 + 3
  // = 33.
  EXPECT_EQ(f.invokeWithResult(10), 15);
  EXPECT_EQ(f.invokeWithResult(10, 20), 33);
  EXPECT_EQ(f.invokeWithResult(10, 20, 30), 60);
  rec.calls.clear();
  f.invoke();
  EXPECT_EQ(rec.calls.size(), 1u);

  RyRetFunctorC<std::string, Recorder> n(rec, &Recorder::name);
  EXPECT_EQ(n.invokeWithResult(), "rec");

  g_count = 0;
  RyGlobalRetFunctor<int> g(&countUp);
  RyFunctor *root = &g;
  // The root interface drops the result but still has to call countUp exactly once; a hidden
  // second call would leave g_count at 2.
  root->invoke();
  EXPECT_EQ(g_count, 1);
  EXPECT_EQ(g.invokeWithResult(), 2);
}

TEST(RyFunctorTest, RunTimeTypeTellsAVoidPointerResultFromOtherKinds)
{
  struct Body
  {
    void *run(void *arg) { return arg; }
    void plain() {}
  } body;
  int marker = 0;
  RyRetFunctor1C<void *, Body, void *> task(&body, &Body::run, &marker);
  RyFunctorC<Body> plain(&body, &Body::plain);

  RyFunctor *asRoot = &task;
  // A holder of a plain RyFunctor pointer can find out with this cast whether there is a void
  // pointer result to fetch; a functor returning nothing gives null.
  auto *ret = dynamic_cast<RyRetFunctor<void *> *>(asRoot);
  ASSERT_NE(ret, nullptr);
  EXPECT_EQ(ret->invokeWithResult(), &marker);
  asRoot = &plain;
  EXPECT_EQ(dynamic_cast<RyRetFunctor<void *> *>(asRoot), nullptr);
}

TEST(RyFunctorTest, NameIsCopiedAndNeverNull)
{
  RyGlobalFunctor f;
  EXPECT_STREQ(f.getName(), "");
  char buf[] = "first";
  f.setName(buf);
  buf[0] = 'X';
  EXPECT_STREQ(f.getName(), "first");
  f.setName(nullptr);
  EXPECT_STREQ(f.getName(), "");
}

TEST(RyFunctorTest, FunctorWithoutTargetDoesNothing)
{
  // Default-constructed functors have no object or function bound. Invoking them must do nothing,
  // and the returning kinds must answer with zero instead of an undefined value.
  RyFunctorC<Recorder> member;
  RyFunctor2C<Recorder, int, const char *> member2;
  RyGlobalFunctor1<int> global;
  RyRetFunctor1C<int, Recorder, int> ret;
  RyGlobalRetFunctor<int> globalRet;
  member.invoke();
  member2.invoke(1, "x");
  global.invoke(3);
  EXPECT_EQ(ret.invokeWithResult(4), 0);
  EXPECT_EQ(globalRet.invokeWithResult(), 0);
}
