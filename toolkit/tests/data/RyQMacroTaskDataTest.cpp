// Macros and macro references: the macro's single list, its classes, what
// the places that use it allow, references that outlive their macro, and
// macros that refer to themselves.

#include <gtest/gtest.h>

#include <QPointer>
#include <memory>

#include "RyQTestWarnings.h"
#include "RyQGoalData.h"
#include "RyQMacroRefTaskData.h"
#include "RyQMacroTaskData.h"
#include "RyQTaskListData.h"
#include "RyQTaskTestUtil.h"

using RyQTaskTest::deleteLaterNow;
using RyQTaskTest::pump;

namespace {

// The task comes back as a bare pointer: each caller hands it to a list, keeps it in a smart
// pointer or deletes it. Several classes go into one string with a bar between them, so "B|A"
// stands for B and A.
RyQTaskData *newTask(const char *name, const char *classes)
{
  return new RyQTaskData(name, "", classes, 0, nullptr);
}

/// A goal whose lists accept only the given classes.
std::unique_ptr<RyQGoalData> restrictedGoal(const QStringList &classes)
{
  auto goal = std::make_unique<RyQGoalData>("G1", 0, 0, true, 0.0, 0);
  // An empty list sets no limit, which is how RestrictionNarrowsStepByStep gets a goal that
  // accepts anything.
  goal->setTaskClasses(classes);
  return goal;
}

} // namespace

TEST(RyQMacroTaskData, HasOneListMadeOnFirstRequest)
{
  RyQMacroTaskData macro("patrol", "walks around", nullptr);
  EXPECT_EQ(1, macro.taskListCount());
  // These checks have to run before taskList(0). An index in range counts as not empty while its
  // list is unmade, and the same question gives true at the end, once the list exists and holds
  // nothing. Index 1 is out of range, so it reports empty and gives null.
  EXPECT_FALSE(macro.isTaskListEmpty(0)) << "not made yet";
  EXPECT_TRUE(macro.isTaskListEmpty(1));
  EXPECT_EQ(nullptr, macro.taskList(1));
  EXPECT_EQ(nullptr, macro.params());
  EXPECT_TRUE(macro.isMacroTask());

  RyQTaskListData *list = macro.taskList(0);
  ASSERT_NE(nullptr, list);
  // A second request gives the same list, so a pointer taken once stays good and no list is made
  // twice.
  EXPECT_EQ(list, macro.taskList(0));
  EXPECT_EQ(QString("patrol"), list->taskListName());
  EXPECT_EQ(-1, list->taskListType());
  EXPECT_TRUE(list->isOrdered());
  EXPECT_TRUE(list->isInitialized());
  EXPECT_TRUE(macro.isTaskListEmpty(0));
}

TEST(RyQMacroTaskData, MacroAndListNamesStayEqual)
{
  RyQMacroTaskData macro("M1", "", nullptr);
  RyQTaskListData *list = macro.taskList(0);
  // This direction runs from macro to list; the setTaskListName call below runs from list to
  // macro.
  macro.setTaskName("M2", true);
  EXPECT_EQ(QString("M2"), list->taskListName());

  int renames = 0;
  // The context is declared after the counter and so is destroyed before it. That cuts the
  // connection while the counter captured by reference is still alive. The overload has to be
  // picked by hand because taskNameChanged also exists with two strings.
  QObject context;
  QObject::connect(&macro, qOverload<const QString &>(&RyQTaskData::taskNameChanged), &context,
                   [&renames](const QString &) { ++renames; });
  list->setTaskListName("M3");
  pump();
  EXPECT_EQ(QString("M3"), macro.taskName());
  EXPECT_EQ(0, renames) << "the list's rename is taken over silently";
}

TEST(RyQMacroTaskData, ClassesAreThoseOfItsTasksLessTheOneLeaving)
{
  RyQMacroTaskData macro("M", "", nullptr);
  RyQTaskListData *list = macro.taskList(0);
  RyQTaskData *first = newTask("a", "A");
  list->append(first, true);
  // A is given again here, yet the expected list holds it once: classes are gathered in task order
  // and repeats are dropped.
  list->append(newTask("b", "B|A"), true);
  EXPECT_EQ(QStringList({"A", "B"}), macro.taskClasses());

  QStringList classesWhileRemoving;
  QList<int> positions;
  QObject context;
  QObject::connect(&macro,
                   qOverload<const QString &, int, const QString &, int>(
                       &RyQTaskData::aboutToRemoveTask),
                   &context, [&](const QString &, int listIndex, const QString &, int) {
                     classesWhileRemoving = macro.taskClasses();
                     positions.append(listIndex);
                   });
  list->remove(first, true);
  // The signal comes before the removal is over, but the leaving task is already left out. Only
  // the task with "B|A" counts, and its own order gives B before A, where the full list gave A
  // before B.
  EXPECT_EQ(QStringList({"B", "A"}), classesWhileRemoving);
  // One entry of 0 shows two things: the signal came once, and it named the macro's only list.
  EXPECT_EQ(QList<int>({0}), positions);
  // Removal leaves the task alive and in the test's hands, while the second task stays with the
  // list.
  delete first;
}

TEST(RyQMacroTaskData, AllowedClassesComeFromThePlacesThatUseTheMacro)
{
  RyQMacroTaskData macro("M", "", nullptr);
  std::unique_ptr<RyQTaskData> speak(newTask("say", "Speak"));
  std::unique_ptr<RyQTaskData> dock(newTask("dock", "Dock"));

  // Used nowhere, or only by references in no list: anything goes.
  EXPECT_TRUE(macro.getAllowedTaskClasses().isEmpty());
  // An empty list of allowed classes means no limit, not that nothing is allowed.
  EXPECT_TRUE(macro.isTaskAllowed(dock.get()));
  auto loose = std::make_unique<RyQMacroRefTaskData>(&macro);
  EXPECT_TRUE(macro.isTaskAllowed(dock.get()));
  // A null task is refused even while every class is accepted.
  EXPECT_FALSE(macro.isTaskAllowed(nullptr));

  // Used in a goal's list that accepts Move and Speak.
  auto goal = restrictedGoal({"Move", "Speak"});
  auto *used = new RyQMacroRefTaskData(&macro);
  ASSERT_TRUE(goal->taskList(0)->append(used, false));
  // The loose reference still points at the macro here, yet it does not lift the limit: only
  // references held in a list have a say.
  EXPECT_EQ(QStringList({"Move", "Speak"}), macro.getAllowedTaskClasses());
  EXPECT_TRUE(macro.isTaskAllowed(speak.get()));
  EXPECT_FALSE(macro.isTaskAllowed(dock.get()));

  // The reference narrows what the goal allows.
  used->restrictTaskClasses({"Speak", "Dock"});
  // The result is the overlap of both sides: {Move, Speak} from the goal and {Speak, Dock} from
  // the reference leave Speak. Naming Dock in the restriction does not add it to what the goal
  // accepts.
  EXPECT_EQ(QStringList({"Speak"}), macro.getAllowedTaskClasses());
  EXPECT_EQ(QStringList({"Speak"}), used->getAllowedTaskClasses());

  // A nested macro is allowed only when all of its tasks are.
  RyQMacroTaskData inner("inner", "", nullptr);
  inner.taskList(0)->append(newTask("say", "Speak"), false);
  // The inner macro holds only a Speak task at this point. Adding Dock below is enough to have the
  // whole macro refused, although Speak is still in it.
  EXPECT_TRUE(macro.isTaskAllowed(&inner));
  inner.taskList(0)->append(newTask("dock", "Dock"), false);
  EXPECT_FALSE(macro.isTaskAllowed(&inner));
  // The goal and the reference in its list go first, so that the deferred deletions run while the
  // macro they point at still exists.
  goal.reset();
  deleteLaterNow();
}

TEST(RyQMacroTaskData, RestrictionNarrowsStepByStep)
{
  RyQMacroTaskData macro("M", "", nullptr);
  auto goal = restrictedGoal({});
  auto *reference = new RyQMacroRefTaskData(&macro);
  // The goal's second list is used here and its first one in the test above; a reference counts in
  // either.
  goal->taskList(1)->append(reference, false);

  struct Step
  {
    QStringList classes;
    QStringList expected;
  };
  // The rows build on each other, since they all act on one reference. {A, B} met by {B, C} leaves
  // B. The empty row lifts the restriction, so {C} then starts afresh and gives C, which would
  // otherwise have no overlap with B.
  const Step steps[] = {
      {{"A", "B"}, {"A", "B"}},
      {{"B", "C"}, {"B"}},
      {{}, {}},
      {{"C"}, {"C"}},
  };
  for (const Step &step : steps)
  {
    EXPECT_TRUE(reference->restrictTaskClasses(step.classes));
    // The goal allows anything, so the restriction is what is allowed.
    EXPECT_EQ(step.expected, reference->getAllowedTaskClasses());
  }
}

TEST(RyQMacroTaskData, ReferenceFollowsItsMacroAndOutlivesIt)
{
  // The macro lives on the heap because it has to be destroyed halfway through, while both
  // references stay on the stack and are asked again afterwards.
  auto *macro = new RyQMacroTaskData("M1", "the macro", nullptr);
  macro->taskList(0)->append(newTask("a", "Move"), true);
  RyQMacroRefTaskData reference(macro);
  // This one knows a name but has no macro, so it is missing from the macro's referencing tasks
  // until setRefTask is called.
  RyQMacroRefTaskData placeholder("M9", nullptr);
  EXPECT_EQ(QString("M1"), reference.taskName());
  EXPECT_EQ(QString("the macro"), reference.description());
  EXPECT_EQ(QStringList({"Move"}), reference.taskClasses());
  EXPECT_EQ(1, reference.taskListCount());
  // The reference hands out the macro's own list, not a copy, so a change made through one is seen
  // through the other.
  EXPECT_EQ(macro->taskList(0), reference.taskList(0));
  EXPECT_EQ(QList<RyQTaskData *>({&reference}), macro->getReferencingTasks());

  QStringList renames;
  QObject context;
  QObject::connect(&reference,
                   qOverload<const QString &, const QString &>(&RyQTaskData::taskNameChanged),
                   &context, [&](const QString &n, const QString &o) { renames << n + "<-" + o; });
  macro->setTaskName("M2", true);
  // The two-string overload gives the new name first and the old one second.
  EXPECT_EQ(QStringList({"M2<-M1"}), renames);
  EXPECT_EQ(QString("M1"), reference.getRefTaskName()) << "the name it was made with stays";

  // Attached later, as a reader resolves a name.
  placeholder.setRefTask(macro);
  // taskName() now comes from the attached macro, while getRefTaskName() still gives the M9 it was
  // made with.
  EXPECT_EQ(QString("M2"), placeholder.taskName());
  EXPECT_EQ(QString("M9"), placeholder.getRefTaskName());
  EXPECT_EQ(2, macro->getReferencingTasks().size());

  // Destruction is finished only by the deferred deletions on the next line; the checks below rely
  // on the macro being gone.
  macro->destroy();
  deleteLaterNow();
  EXPECT_EQ(nullptr, reference.getRefTask());
  EXPECT_EQ(0, reference.taskListCount());
  EXPECT_TRUE(reference.isTaskListEmpty(0));
  EXPECT_EQ(nullptr, reference.taskList(0));
  std::unique_ptr<RyQTaskData> task(newTask("a", "Move"));
  // Without a macro a reference accepts no task, the opposite of a macro that is used nowhere,
  // which accepts any.
  EXPECT_FALSE(reference.isTaskAllowed(task.get()));
  EXPECT_TRUE(reference.taskName().isNull());
  // The stored name is all that still tells which macro was meant, as taskName() is null by now.
  EXPECT_EQ(QString("M1"), reference.getRefTaskName());
  // Cloning gives null when there is no macro, so a caller has to check the result.
  EXPECT_EQ(nullptr, reference.clone());
}

TEST(RyQMacroTaskData, DestroyingAMacroDestroysTheTasksOfItsList)
{
  // Guarded pointers turn null when their object is deleted, which lets the test see the end of
  // objects it does not own.
  QPointer<RyQTaskData> task = newTask("a", "");
  QPointer<RyQTaskListData> list;
  {
    RyQMacroTaskData macro("M", "", nullptr);
    list = macro.taskList(0);
    // The list takes the task over here, so leaving the block has to bring down macro, list and
    // task together.
    list->append(task, false);
  }
  deleteLaterNow();
  EXPECT_TRUE(task.isNull());
  EXPECT_TRUE(list.isNull());
}

TEST(RyQMacroTaskData, ReferenceInItsOwnMacroDoesNotAnnounceItself)
{
  RyQMacroTaskData macro("M", "", nullptr);
  auto *inside = new RyQMacroRefTaskData(&macro);
  RyQMacroRefTaskData outside(&macro);
  int insideAdded = 0;
  int outsideAdded = 0;
  QObject context;
  using Added = void (RyQTaskData::*)(const QString &, int, const QString &, int);
  // taskAdded is overloaded, so the cast picks the form with four arguments.
  QObject::connect(inside, static_cast<Added>(&RyQTaskData::taskAdded), &context,
                   [&](const QString &, int, const QString &, int) { ++insideAdded; });
  QObject::connect(&outside, static_cast<Added>(&RyQTaskData::taskAdded), &context,
                   [&](const QString &, int, const QString &, int) { ++outsideAdded; });
  macro.taskList(0)->append(inside, true);
  // One append reaches both references to the macro. The one that was just put into the macro's
  // list stays silent, and the one outside passes the news on exactly once.
  EXPECT_EQ(0, insideAdded);
  EXPECT_EQ(1, outsideAdded);
}

TEST(RyQMacroTaskData, LoopsThroughReferencesAreFound)
{
  // M holds a reference to itself.
  RyQMacroTaskData self("M", "", nullptr);
  self.taskList(0)->append(newTask("a", ""), false);
  self.taskList(0)->append(new RyQMacroRefTaskData(&self), false);
  QString where;
  // An empty string is filled with the name where the loop was found. One that already has text,
  // such as "kept" below, is left alone, and null is accepted when only the answer matters.
  EXPECT_TRUE(self.findLoop(&where));
  EXPECT_EQ(QString("M"), where);
  QString given("kept");
  EXPECT_TRUE(self.findLoop(&given)) << "marks are clear after every walk";
  EXPECT_EQ(QString("kept"), given);
  EXPECT_TRUE(self.findLoop(nullptr));

  // A holds B, B holds A.
  RyQMacroTaskData a("A", "", nullptr);
  RyQMacroTaskData b("B", "", nullptr);
  a.taskList(0)->append(new RyQMacroRefTaskData(&b), false);
  // One direction alone is no loop; only the reference from B back to A closes it. The walk starts
  // at A, and A is the name reported.
  EXPECT_FALSE(a.findLoop(nullptr));
  b.taskList(0)->append(new RyQMacroRefTaskData(&a), false);
  QString cycle;
  EXPECT_TRUE(a.findLoop(&cycle));
  EXPECT_EQ(QString("A"), cycle);

  // A task whose argument list refers to a macro that contains the task.
  RyQMacroTaskData outer("outer", "", nullptr);
  RyQTaskData *task = newTask("run", "");
  task->addParam(RyQTaskTest::stringParam("macro", "outer", "Macro"));
  // The way round is run, its argument list, the reference, outer, outer's list and run again. The
  // loop thus passes through an argument list as well as a macro's own list.
  task->argSubTaskList()->append(new RyQMacroRefTaskData(&outer), false);
  outer.taskList(0)->append(task, false);
  QString at;
  EXPECT_TRUE(task->findLoop(&at));
  EXPECT_EQ(QString("run"), at);
}

TEST(RyQMacroTaskData, WalksThroughAMacroThatHoldsItselfEnd)
{
  RyQMacroTaskData macro("M", "", nullptr);
  auto *self = new RyQMacroRefTaskData(&macro);
  macro.taskList(0)->append(newTask("say", "Speak"), false);
  macro.taskList(0)->append(self, false);
  auto goal = restrictedGoal({"Speak"});
  goal->taskList(0)->append(new RyQMacroRefTaskData(&macro), false);

  // The reference leads to a macro holding a Speak task and the reference itself. Coming back to
  // the macro must neither go on for ever nor count as a refusal, so Speak alone decides.
  EXPECT_TRUE(goal->isTaskAllowed(self));
  EXPECT_TRUE(macro.isTaskAllowed(self));
  // Nothing is checked after this call; that it returns at all is the result.
  macro.refreshArgSubTasks();
  RyQTaskListData holder("holder", 0, -1);
  holder.append(new RyQMacroRefTaskData(&macro), false);
  EXPECT_TRUE(holder.coordTasks().isEmpty());
  // The goal's reference is deleted while the macro is still there.
  goal.reset();
  deleteLaterNow();
}

TEST(RyQMacroTaskData, CloneHoldsCopiesOfTheTasksAndNoReferences)
{
  RyQMacroTaskData macro("M", "macro", nullptr);
  macro.setDisplayName("My macro");
  macro.taskList(0)->append(newTask("a", "Move"), false);
  macro.taskList(0)->append(newTask("b", "Speak"), false);
  RyQMacroRefTaskData reference(&macro);

  std::unique_ptr<RyQTaskData> copy(macro.clone());
  auto *copyMacro = dynamic_cast<RyQMacroTaskData *>(copy.get());
  ASSERT_NE(nullptr, copyMacro);
  EXPECT_TRUE(copyMacro->isInitialized());
  EXPECT_EQ(QString("M"), copyMacro->taskName());
  EXPECT_EQ(QString("My macro"), copyMacro->displayName());
  RyQTaskListData *list = copyMacro->taskList(0);
  ASSERT_NE(macro.taskList(0), list);
  EXPECT_EQ(QStringList({"a", "b"}), list->taskNames());
  // The names match but the task objects differ, so changing a task of the copy leaves the
  // original's alone.
  EXPECT_NE(macro.taskList(0)->task(0), list->task(0));
  EXPECT_EQ(QStringList({"Move", "Speak"}), copyMacro->taskClasses());
  // The reference made above still belongs to the original; cloning the macro does not move or
  // copy it.
  EXPECT_TRUE(copyMacro->getReferencingTasks().isEmpty());

  std::unique_ptr<RyQTaskData> referenceCopy(reference.clone());
  auto *copiedReference = dynamic_cast<RyQMacroRefTaskData *>(referenceCopy.get());
  ASSERT_NE(nullptr, copiedReference);
  // Cloning a reference copies only the link. The macro is shared, and its referencing tasks
  // therefore grow to two.
  EXPECT_EQ(&macro, copiedReference->getRefTask());
  EXPECT_EQ(2, macro.getReferencingTasks().size());
  copy.reset();
  deleteLaterNow();
}
