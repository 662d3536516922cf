/*
 * Checks how values reach a text buffer and how additions to a RyStringInfoGroup are announced.
 * Constant stands for a source of values, which the wrappers ask for its value and format with the
 * given format string. Listener and ListenerCB record each announcement as text, so that one
 * vector shows which callbacks ran, in what order and with what value.
 */
#include "LogCapture.h"
#include "RyStringInfoGroup.h"
#include "RyStringInfoHolderFunctions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
template <class R> class Constant : public RyRetFunctor<R>
{
public:
  explicit Constant(R value) : myValue(value) {}
  R invokeWithResult() override { return myValue; }
  // Public, so that a test can change the value after the functor has been handed over.
  R myValue;
};

struct Listener
{
  // Calls the functor at once to get the current text, then stores name, length and text in one
  // string, such as "Speed/10=300 mm/s".
  void added(const char *name, uint16_t maxLength, RyStringInfoGroup::TextFunctor *functor)
  {
    char buffer[64];
    functor->invoke(buffer, sizeof(buffer));
    seen.push_back(std::string(name) + "/" + std::to_string(maxLength) + "=" + buffer);
  }
  std::vector<std::string> seen;
};

class ListenerCB : public RyStringInfoGroup::AddStringFunctor
{
public:
  ListenerCB(Listener *listener, const char *tag) : myListener(listener), myTag(tag) {}
  // Only the form with three arguments records anything, so an announcement made through a shorter
  // one would be missing from the list.
  void invoke() override {}
  void invoke(const char *) override {}
  void invoke(const char *, uint16_t) override {}
  void invoke(const char *name, uint16_t len, RyStringInfoGroup::TextFunctor *functor) override
  {
    // Each announcement adds two entries: the tag of the callback, then the text.
    myListener->seen.push_back(myTag);
    myListener->added(name, len, functor);
  }

private:
  Listener *myListener;
  std::string myTag;
};
} // namespace

TEST(RyStringInfoGroupTest, HolderFunctionsFormatIntoTheBuffer)
{
  Constant<int> number(12345);
  char small[4];
  RyStringInfoHolderFunctions::intWrapper(small, sizeof(small), &number, "%d");
  EXPECT_STREQ(small, "12");

  char buffer[32];
  Constant<double> real(2.5);
  RyStringInfoHolderFunctions::doubleWrapper(buffer, sizeof(buffer), &real, "%.2f mm");
  EXPECT_STREQ(buffer, "2.50 mm");
  Constant<bool> flag(true);
  RyStringInfoHolderFunctions::boolWrapper(buffer, sizeof(buffer), &flag, "on: %s");
  EXPECT_STREQ(buffer, "on: true");
  Constant<const char *> text("docked");
  RyStringInfoHolderFunctions::stringWrapper(buffer, sizeof(buffer), &text, "<%s>");
  EXPECT_STREQ(buffer, "<docked>");
  // A null text is formatted as an empty one, so what surrounds it in the format is kept.
  Constant<const char *> none(nullptr);
  RyStringInfoHolderFunctions::stringWrapper(buffer, sizeof(buffer), &none, "<%s>");
  EXPECT_STREQ(buffer, "<>");
}

TEST(RyStringInfoGroupTest, CallbacksHearOfEveryNewNameOnce)
{
  LogCapture log;
  Listener listener;
  ListenerCB last(&listener, "last"), first(&listener, "first"), bad(&listener, "bad");
  RyStringInfoGroup group;
  // Position 2 is filled before position 1, so the expected order, "first" before "last", proves
  // that the position decides and not the order of adding. Position 3 is refused, and "bad" never
  // shows up.
  group.addAddStringCallback(&last, 2);
  group.addAddStringCallback(&first, 1);
  group.addAddStringCallback(&bad, 3);
  EXPECT_TRUE(log.has("RyStringInfoGroup::addAddStringCallback: Invalid position."));

  Constant<int> speed(300);
  Constant<bool> docked(false);
  EXPECT_TRUE(group.addStringInt("Speed", 10, &speed, "%d mm/s"));
  EXPECT_TRUE(group.addStringBool("Docked", 6, &docked, "%s"));
  // The name is taken, so the call fails and no callback hears of it: the list below holds Speed
  // once for each callback.
  EXPECT_FALSE(group.addStringInt("Speed", 10, &speed));
  EXPECT_TRUE(log.has("RyStringInfoGroups: Cannot add info 'Speed', duplicate"));
  EXPECT_EQ(listener.seen,
            (std::vector<std::string>{"first", "Speed/10=300 mm/s", "last", "Speed/10=300 mm/s",
                                      "first", "Docked/6=false", "last", "Docked/6=false"}));

  // The functor a callback was given reads the current value each time.
  speed.myValue = 5;
  Listener later;
  ListenerCB cb(&later, "cb");
  // A callback added late is not told of names already there; its list holds only Ratio.
  group.addAddStringCallback(&cb, 2);
  Constant<double> ratio(0.5);
  EXPECT_TRUE(group.addStringDouble("Ratio", 8, &ratio, "%g"));
  EXPECT_EQ(later.seen, (std::vector<std::string>{"cb", "Ratio/8=0.5"}));
}
