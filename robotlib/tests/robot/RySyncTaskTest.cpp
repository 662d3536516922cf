/*
 * Exercises a tree of tasks that is run from its root: the order of the children, the states that
 * stop a subtree, lookup, deletion, time warnings, the printed tree and the report of the running
 * leaf. Most tests hang small functors in the tree that append their label to a shared recorder,
 * then compare that list after run(). Warnings and tree printing are checked through captured log
 * lines. Functors, recorders and state variables are declared before the root, so they outlive the
 * tree that points to them.
 */
#include "RySyncTask.h"

#include "LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Records the order in which tasks run.
class Recorder
{
public:
  // Holds only a pointer to its recorder, which must outlive it; several steps may share one.
  class Step : public RyFunctor
  {
  public:
    Step(Recorder *recorder, const char *name, int sleepMs = 0)
      : myRecorder(recorder), myLabel(name), mySleepMs(sleepMs)
    {
    }
    void invoke() override
    {
      // Recorded before the wait, so the list shows the order in which tasks start.
      myRecorder->myOrder.push_back(myLabel);
      if (mySleepMs > 0)
      {
        // Busy-wait on the clock: the task must take that long.
        RyTime start;
        // Ends only once more than mySleepMs has passed, so 30 means at least 31 ms.
        while (start.msecSince() <= mySleepMs)
        {
        }
      }
    }

  private:
    Recorder *myRecorder;
    std::string myLabel;
    int mySleepMs;
  };

  // One entry for each invocation, so a task that runs twice appears twice.
  std::vector<std::string> myOrder;
};

// What WarningSources answers; a test changes these between runs without touching the tree.
unsigned int ourWarningTime = 0;
bool ourNoWarning = false;
class WarningSources
{
public:
  unsigned int time() { return ourWarningTime; }
  bool silence() { return ourNoWarning; }
};
} // namespace

TEST(RySyncTaskTest, ChildrenRunByDescendingPositionLastAddedFirst)
{
  Recorder recorder;
  Recorder::Step a(&recorder, "a"), b(&recorder, "b"), c(&recorder, "c"), d(&recorder, "d"),
    e(&recorder, "e");
  RySyncTask root("root");
  root.addLeaf("low", 20, &a);
  root.addLeaf("high", 85, &b);
  RySyncTask *branch = root.addBranch("branch", 50);
  branch->addLeaf("first", 10, &c);
  branch->addLeaf("second", 10, &d);
  root.addLeaf("mid", 50, &e);
  root.run();
  // 85 comes first. At 50, "mid" was added after the branch and so precedes it; within the branch
  // "second" precedes "first" for the same reason, and 20 comes last.
  const std::vector<std::string> expected = {"b", "e", "d", "c", "a"};
  EXPECT_EQ(recorder.myOrder, expected);
}

TEST(RySyncTaskTest, StatesDecideWhetherASubtreeRuns)
{
  struct Case
  {
    int state;
    bool runs;
  };
  // Only 3, 4 and 5 stop a task; other numbers, even negative or unnamed ones, let it run.
  const Case cases[] = {{-1, true}, {0, true}, {1, true}, {2, true}, {3, false},
                        {4, false}, {5, false}, {6, true}};
  for (const Case &c : cases)
  {
    Recorder recorder;
    Recorder::Step own(&recorder, "own"), child(&recorder, "child");
    // Starts at 99 so that the reset to 0 by addLeaf shows.
    int state = 99;
    RySyncTask root("root");
    RySyncTask *task = root.addLeaf("task", 50, &own, &state);
    EXPECT_EQ(state, 0) << "the caller's variable starts at 0";
    task->addLeaf("child", 50, &child);
    // Writing the caller's variable is enough: the task reads its state from there.
    state = c.state;
    EXPECT_EQ(task->getState(), c.state);
    root.run();
    // Either the task and its child both run or neither does; a stopped parent holds back a child
    // whose own state would allow it.
    EXPECT_EQ(recorder.myOrder.size(), c.runs ? 2u : 0u) << c.state;
  }
}

TEST(RySyncTaskTest, FindsTasksByNameAndFunctor)
{
  Recorder recorder;
  Recorder::Step a(&recorder, "a"), b(&recorder, "b");
  RySyncTask root("root");
  RySyncTask *branch = root.addBranch("branch", 50);
  RySyncTask *deep = branch->addLeaf("deep", 10, &a);
  RySyncTask *top = root.addLeaf("top", 60, &b);
  EXPECT_EQ(root.findByName("root"), &root);
  EXPECT_EQ(root.findByName("deep"), deep);
  EXPECT_EQ(root.findByFunctor(&a), deep);
  // findChild looks at direct children only, while the findBy calls search the whole tree, the
  // root included.
  EXPECT_EQ(root.findChild("deep"), nullptr);
  EXPECT_EQ(root.findChild("top"), top);
  EXPECT_EQ(root.findChild(&b), top);
  EXPECT_EQ(root.findChild(&a), nullptr);
  EXPECT_EQ(root.findByName("none"), nullptr);
  // The root and the branch were given no functor, yet a null search must not match them.
  EXPECT_EQ(root.findByFunctor(nullptr), nullptr);
}

TEST(RySyncTaskTest, DeletingAChildUnhooksIt)
{
  Recorder recorder;
  Recorder::Step a(&recorder, "a"), b(&recorder, "b");
  RySyncTask root("root");
  RySyncTask *branch = root.addBranch("branch", 50);
  branch->addLeaf("leaf", 10, &a);
  root.addLeaf("other", 40, &b);
  // Takes the leaf below it along and must remove the branch from the root's children, or the next
  // run would call a deleted task.
  delete branch;
  root.run();
  EXPECT_EQ(recorder.myOrder, std::vector<std::string>{"b"});
  EXPECT_EQ(root.findByName("leaf"), nullptr);
}

TEST(RySyncTaskTest, SlowTasksAreReportedUnlessSilenced)
{
  WarningSources sources;
  RyRetFunctorC<unsigned int, WarningSources> timeSource(&sources, &WarningSources::time);
  RyRetFunctorC<bool, WarningSources> silenceSource(&sources, &WarningSources::silence);
  Recorder recorder;
  Recorder::Step slow(&recorder, "slow", 30);
  RySyncTask root("root");
  // Set on the root alone, yet the leaf added below it is timed and reported.
  root.setCycleWarningTimeSource(&timeSource);
  root.setNoWarningSource(&silenceSource);
  root.addLeaf("Slow Task", 10, &slow);

  struct Case
  {
    unsigned int warningTime;
    bool silenced;
    bool reported;
  };
  // The task takes about 31 ms: over 10 it is reported unless silenced, a limit of 0 turns the
  // warning off, and 1000 is not reached.
  const Case cases[] = {{10, false, true}, {10, true, false}, {0, false, false},
                        {1000, false, false}};
  for (const Case &c : cases)
  {
    ourWarningTime = c.warningTime;
    ourNoWarning = c.silenced;
    // A new capture for each case, so the report from the first cannot count for a later one.
    LogCapture log;
    root.run();
    EXPECT_EQ(log.contains("Warning: Task 'Slow Task' took"), c.reported)
      << c.warningTime << " " << c.silenced;
    EXPECT_EQ(log.contains("(longer than the 10 warning time)"), c.reported);
  }
  // These globals outlive the test, so they are put back for whatever runs next.
  ourWarningTime = 0;
  ourNoWarning = false;
}

TEST(RySyncTaskTest, LogsTheTreeWithStates)
{
  Recorder recorder;
  Recorder::Step a(&recorder, "a");
  RySyncTask root("SyncTasks");
  RySyncTask *branch = root.addBranch("User Tasks", 25);
  RySyncTask *leaf = branch->addLeaf("job", 10, &a);
  root.addLeaf("Packet Handler", 85, &a);
  leaf->setState(RySyncTask::SUSPEND);
  // 7 has no name, so the tree prints the number, and it still counts as running.
  branch->setState(7);
  LogCapture log;
  root.logTree(0);
  // One tab per level, children in running order: 85 is listed before 25 although it was added
  // later.
  const std::vector<std::string> expected = {
    "SyncTasks (INIT, running)", "\tPacket Handler (INIT, running)",
    "\tUser Tasks (7, running)", "\t\tjob (SUSPEND, NOT running)"};
  EXPECT_EQ(log.lines(), expected);
}

TEST(RySyncTaskTest, ReportsTheRunningLeaf)
{
  RySyncTask root("root");
  class Probe : public RyFunctor
  {
  public:
    explicit Probe(RySyncTask *root) : myRoot(root) {}
    // Asks from inside the run, the only time a task is running.
    void invoke() override { mySeen = myRoot->getRunning(); }
    RySyncTask *myRoot;
    RySyncTask *mySeen = nullptr;
  } probe(&root);
  EXPECT_EQ(root.getRunning(), nullptr);
  RySyncTask *branch = root.addBranch("branch", 10);
  RySyncTask *leaf = branch->addLeaf("probe", 10, &probe);
  root.run();
  // The answer is the innermost task, not the branch that is running it.
  EXPECT_EQ(probe.mySeen, leaf);
  LogCapture log;
  // Once run() has returned the answer is null again, and the call logs a message.
  EXPECT_EQ(root.getRunning(), nullptr);
  EXPECT_TRUE(log.contains("Tried to get running, but apparently nothing was running"));
}
