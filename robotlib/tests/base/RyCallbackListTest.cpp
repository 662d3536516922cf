/*
 * Drives RyCallbackList with functors that write their names into a Calls record, then compares
 * the order of calls and, in several tests, the captured log. The cases cover ordering by
 * position, log level, single-shot lists, removal and changes made from inside a running round.
 * Functors are registered by address, so each is declared before the list and outlives it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LogCapture.h"
#include "RyCallbackList.h"
#include "RyFunctor.h"

namespace
{
struct Calls
{
  std::vector<std::string> order;
  void call(const char *name) { order.push_back(name); }
};

using Named = RyFunctor1C<Calls, const char *>;
}

TEST(RyCallbackListTest, HighestPositionFirstAndEqualPositionsInOrderAdded)
{
  LogCapture capture;
  Calls calls;
  Named a(&calls, &Calls::call, "a"), b(&calls, &Calls::call, "b"), c(&calls, &Calls::call, "c");
  Named low(&calls, &Calls::call, "low");
  // Only b gets a name, so the log shows both forms, 'bee' and "unnamed functor".
  b.setName("bee");
  RyCallbackList list("list", RyLog::Normal);
  list.addCallback(&a, 10);
  list.addCallback(&b, 50);
  list.addCallback(&c, 50);
  list.addCallback(&low, -5);
  // A null functor is ignored: position 70 would come first, yet no call or log line appears for
  // it.
  list.addCallback(nullptr, 70);
  list.invoke();
  EXPECT_EQ(calls.order, (std::vector<std::string>{"b", "c", "a", "low"}));
  EXPECT_EQ(LogCapture::lines(),
            (std::vector<std::string>{"list: Starting calls", "list: Calling functor 'bee' at 50",
                                      "list: Calling unnamed functor at 50",
                                      "list: Calling unnamed functor at 10",
                                      "list: Calling unnamed functor at -5", "list: Ended calls"}));
  // Not single-shot: the same calls again.
  list.invoke();
  EXPECT_EQ(calls.order.size(), 8u);
}

TEST(RyCallbackListTest, LogLinesFollowTheListLevel)
{
  LogCapture capture(RyLog::Normal);
  Calls calls;
  Named a(&calls, &Calls::call, "a");
  RyCallbackList list("quiet", RyLog::Verbose);
  list.addCallback(&a, 1);
  list.invoke();
  EXPECT_TRUE(LogCapture::lines().empty());
  // Terse lines pass the capture level of Normal where Verbose ones did not. The three lines are
  // the start, one functor and the end; the calls themselves happen at either level.
  list.setLogLevel(RyLog::Terse);
  list.invoke();
  EXPECT_EQ(LogCapture::lines().size(), 3u);
  EXPECT_EQ(calls.order.size(), 2u);
}

TEST(RyCallbackListTest, SingleShotListEmptiesAfterOneRound)
{
  LogCapture capture;
  Calls calls;
  Named a(&calls, &Calls::call, "a");
  RyCallbackList list("once", RyLog::Normal, true);
  list.addCallback(&a, 1);
  list.invoke();
  EXPECT_EQ(LogCapture::lines().back(), "once: Clearing callbacks");
  LogCapture::clearLines();
  list.invoke();
  EXPECT_EQ(calls.order, std::vector<std::string>{"a"});
  // The emptied list still logs its start, end and clearing, but no functor line.
  EXPECT_EQ(LogCapture::lines(),
            (std::vector<std::string>{"once: Starting calls", "once: Ended calls", "once: Clearing callbacks"}));
}

TEST(RyCallbackListTest, RemovingTakesEveryEntryOfTheFunctor)
{
  Calls calls;
  Named a(&calls, &Calls::call, "a"), b(&calls, &Calls::call, "b");
  RyCallbackList list("rem");
  list.addCallback(&a, 1);
  list.addCallback(&b, 2);
  list.addCallback(&a, 3);
  list.remCallback(&a);
  list.invoke();
  EXPECT_EQ(calls.order, std::vector<std::string>{"b"});
}

TEST(RyCallbackListTest, CallbacksMayChangeTheListWhileItRuns)
{
  struct Editor
  {
    RyCallbackList *list = nullptr;
    RyFunctor *victim = nullptr;
    RyFunctor *added = nullptr;
    // Runs at position 20. The victim at 10 has not been reached yet, so its removal counts in the
    // same round; position 100 is already passed, so the added functor waits. Removing itself
    // keeps the second round from editing again.
    void edit()
    {
      list->remCallback(victim);
      list->addCallback(added, 100);
      list->remCallback(self);
    }
    RyFunctor *self = nullptr;
  } editor;
  Calls calls;
  Named victim(&calls, &Calls::call, "victim"), added(&calls, &Calls::call, "added");
  RyFunctorC<Editor> edit(&editor, &Editor::edit);
  RyCallbackList list("live");
  editor.list = &list;
  editor.victim = &victim;
  editor.added = &added;
  editor.self = &edit;
  list.addCallback(&edit, 20);
  list.addCallback(&victim, 10);
  list.invoke();
  EXPECT_TRUE(calls.order.empty()) << "the removed entry is skipped; the added one waits a round";
  list.invoke();
  EXPECT_EQ(calls.order, std::vector<std::string>{"added"});
}
