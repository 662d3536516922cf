// Coordinate subjects: object numbers, task-list definitions, what their
// lists accept, transforms and headings, parameters and copies.

#include <gtest/gtest.h>

#include <QPointer>
#include <cmath>
#include <memory>

#include "RyQTestWarnings.h"
#include "RyQLineData.h"
#include "RyQMacroTaskData.h"
#include "RyQPolyData.h"
#include "RyQTaskData.h"
#include "RyQTaskListData.h"
#include "RyQTaskTestUtil.h"

using RyQTaskTest::deleteLaterNow;
using RyQTaskTest::pump;

namespace {

// Ids and labels belong together by index, so both lists must keep the same length and order.
const QStringList TWO_IDS{"Before", "After"};
const QStringList TWO_LABELS{"before it", "after it"};

// The classes go in as one string, with several separated by a bar as in "Move|Dock". The task is
// made without a parent: callers hold it themselves or append it to a list.
RyQTaskData *newTask(const char *name, const char *classes)
{
  return new RyQTaskData(name, "", classes, 0, nullptr);
}

} // namespace

TEST(RyQCoordDataSubject, ObjectNumbersFollowConstructionsAndAreNeverReused)
{
  // The first object is destroyed before the second is made, so a number handed out again would
  // show. Numbers are expected to be consecutive, so no other coordinate object may be constructed
  // between these three.
  auto first = std::make_unique<RyQLineData>();
  const int firstNumber = first->getObjectNumber();
  first.reset();
  RyQPolyData second;
  RyQLineData third;
  EXPECT_EQ(firstNumber + 1, second.getObjectNumber());
  EXPECT_EQ(firstNumber + 2, third.getObjectNumber());
}

TEST(RyQCoordDataSubject, TaskListDefinitionMustBeConsistent)
{
  RyQLineData line;
  // Two ids with one label, then a negative count: both are refused and leave the object without
  // lists.
  EXPECT_FALSE(line.setTaskListInfo(2, TWO_IDS, {"one label"}, {}));
  EXPECT_FALSE(line.setTaskListInfo(-1, {}, {}, {}));
  EXPECT_EQ(0, line.taskListCount());

  // Zero lists and no classes is accepted but stores no definition, so there is nothing for
  // setTaskClasses() to change. With a class given, as next, a definition exists even without
  // lists, and its classes can be replaced.
  EXPECT_TRUE(line.setTaskListInfo(0, {}, {}, {}));
  EXPECT_FALSE(line.setTaskClasses({"Move"})) << "nothing was created";

  EXPECT_TRUE(line.setTaskListInfo(0, {}, {}, {"Move"}));
  EXPECT_EQ(0, line.taskListCount());
  EXPECT_EQ(QStringList({"Move"}), line.getTaskClasses());
  EXPECT_TRUE(line.setTaskClasses({"Dock"}));
  EXPECT_EQ(nullptr, line.taskList(0));
}

TEST(RyQCoordDataSubject, TaskListsKeepTheirPlaceWhenTheDefinitionChanges)
{
  RyQLineData line;
  line.setMapObjectName("L1");
  line.setInitialized(true);
  // Counts the resets. Each of the three accepted definitions below must announce itself exactly
  // once.
  int resets = 0;
  QObject context;
  QObject::connect(&line, &RyQCoordDataSubject::taskListsReset, &context, [&]() { ++resets; });

  ASSERT_TRUE(line.setTaskListInfo(1, {"Only"}, {"the only"}, {}));
  EXPECT_EQ(1, resets);
  // A list is made when first asked for and takes its name from the object, its label from the
  // definition, and the object as its parent.
  RyQTaskListData *first = line.taskList(0);
  ASSERT_NE(nullptr, first);
  EXPECT_EQ(QString("L1"), first->taskListName());
  EXPECT_EQ(QString("the only"), first->displayName());
  EXPECT_EQ(&line, first->parent());
  EXPECT_TRUE(first->isInitialized());
  EXPECT_TRUE(line.isTaskListEmpty(0));
  first->append(newTask("say", ""), false);
  EXPECT_FALSE(line.isTaskListEmpty(0));

  ASSERT_TRUE(line.setTaskListInfo(3, {"A", "B", "C"}, {"la", "lb", "lc"}, {}));
  // The same list stays at position 0 with the task it holds; the new definition merely gives it
  // another label.
  EXPECT_EQ(first, line.taskList(0));
  EXPECT_EQ(QString("la"), first->displayName());
  EXPECT_TRUE(line.isTaskListEmpty(2)) << "not made yet";
  // Held through a QPointer, which turns null if the list is deleted, so the checks after the
  // definition shrinks can tell a hidden list from a deleted one.
  QPointer<RyQTaskListData> third = line.taskList(2);
  ASSERT_FALSE(third.isNull());
  EXPECT_EQ(QString("lc"), third->displayName());
  EXPECT_EQ(2, line.findTaskListIndex("C"));
  // Ids are compared with case, unlike the names of parameters.
  EXPECT_EQ(-1, line.findTaskListIndex("c"));
  EXPECT_EQ(QString("B"), line.getTaskListId(1));
  EXPECT_TRUE(line.getTaskListId(3).isNull());

  // Shrinking from three lists to one puts position 2 out of range: taskList() gives null and the
  // position counts as empty.
  ASSERT_TRUE(line.setTaskListInfo(1, {"A"}, {"la"}, {}));
  EXPECT_EQ(nullptr, line.taskList(2));
  EXPECT_TRUE(line.isTaskListEmpty(2));
  ASSERT_FALSE(third.isNull()) << "unreachable but alive as the object's child";
  EXPECT_EQ(&line, third->parent());
  EXPECT_EQ(3, resets);
}

TEST(RyQCoordDataSubject, RenamingRenamesTheListsThatExist)
{
  RyQLineData line;
  line.setMapObjectName("L1");
  line.setTaskListInfo(2, TWO_IDS, TWO_LABELS, {});
  // Only the first list exists when the object is renamed. The second is made afterwards, in the
  // last check, and must start with the new name.
  RyQTaskListData *made = line.taskList(0);
  line.setMapObjectName("L2");
  EXPECT_EQ(QString("L2"), line.getMapObjectName());
  EXPECT_EQ(QString("L2"), made->taskListName());
  EXPECT_EQ(QString("L2"), line.taskList(1)->taskListName());
}

TEST(RyQCoordDataSubject, ListsAcceptTasksByClass)
{
  std::unique_ptr<RyQTaskData> move(newTask("go", "Move"));
  std::unique_ptr<RyQTaskData> speak(newTask("say", "Speak"));
  // A macro is judged by the tasks inside it: "mixed" holds a Move and a Speak task, "moves" a
  // single task that is both Move and Dock.
  RyQMacroTaskData mixed("mixed", "", nullptr);
  mixed.taskList(0)->append(newTask("go", "Move"), true);
  mixed.taskList(0)->append(newTask("say", "Speak"), true);
  RyQMacroTaskData moves("moves", "", nullptr);
  moves.taskList(0)->append(newTask("go", "Move|Dock"), true);

  RyQLineData noLists;
  EXPECT_FALSE(noLists.isTaskAllowed(move.get()));

  RyQLineData anything;
  // An empty list of classes means no restriction, whereas an object without any list accepts
  // nothing. Null is refused even where everything else is allowed.
  anything.setTaskListInfo(1, {"A"}, {"a"}, {});
  EXPECT_TRUE(anything.isTaskAllowed(move.get()));
  EXPECT_TRUE(anything.isTaskAllowed(&mixed));
  EXPECT_FALSE(anything.isTaskAllowed(nullptr));

  RyQLineData movesOnly;
  movesOnly.setTaskListInfo(1, {"A"}, {"a"}, {"Move"});
  EXPECT_EQ(QStringList({"Move"}), movesOnly.getAllowedTaskClasses());
  EXPECT_TRUE(movesOnly.isTaskAllowed(move.get()));
  EXPECT_FALSE(movesOnly.isTaskAllowed(speak.get()));
  // One matching class is enough for a task with several: "Move|Dock" passes where only Move is
  // allowed.
  EXPECT_TRUE(movesOnly.isTaskAllowed(&moves));
  EXPECT_FALSE(movesOnly.isTaskAllowed(&mixed)) << "one of its tasks is not allowed";
  deleteLaterNow();
}

TEST(RyQCoordDataSubject, TransformCutsPointsTowardZero)
{
  RyQLineData line(QPoint(10, -10), QPoint(-3, 4));
  // The points become (10.9, -10.9) and (-2.1, 3.1) and are cut to (10, -10) and (-2, 3). Rounding
  // would give (11, -11) for the first, and flooring would give -11 and -3 for the negative
  // values.
  line.transform(RyQWMatrix(1, 0, 0, 1, 0.9, -0.9), true);
  EXPECT_EQ(QPoint(10, -10), line.getStartPoint());
  EXPECT_EQ(QPoint(-2, 3), line.getEndPoint());

  // A quarter turn: x' = -y and y' = x, so (10, -10) becomes (10, 10).
  line.transform(RyQWMatrix(0, 1, -1, 0, 0, 0), false);
  EXPECT_EQ(QPoint(10, 10), line.getStartPoint());
}

// The heading is turned by the angle at which the matrix sends the x axis; the translation has no
// part in it. The result is not brought into one range: x onto -y gives 270, but x onto (1,-1)
// gives about -45. A matrix that flattens everything to a point has no such angle and leaves the
// heading, here 12, alone.
TEST(RyQCoordDataSubject, MapAngleTurnsHeadingsWithTheMatrix)
{
  struct Case
  {
    const char *what;
    RyQWMatrix matrix;
    double heading;
    double expected;
  };
  const Case cases[] = {
      {"translation only", RyQWMatrix(1, 0, 0, 1, 500, -20), 33.0, 33.0},
      {"x onto y", RyQWMatrix(0, 1, -1, 0, 0, 0), 0.0, 90.0},
      {"x onto -y", RyQWMatrix(0, -1, 1, 0, 0, 0), 0.0, 270.0},
      {"x onto (-1,-1)", RyQWMatrix(-1, -1, 0, 1, 0, 0), 0.0, 225.0000000013},
      {"x onto (1,-1): not normalised", RyQWMatrix(1, -1, 0, 1, 0, 0), 0.0, -45.0000000013},
      {"everything onto a point", RyQWMatrix(0, 0, 0, 0, 5, 5), 12.0, 12.0},
  };
  // The tolerance is finer than the 0.0000000013 by which two expected values differ from 225 and
  // -45, so an exact arctangent would fail here; the slight deviation is part of what is pinned
  // down.
  for (const Case &c : cases)
    EXPECT_NEAR(c.expected, RyQCoordDataSubject::mapAngle(c.heading, c.matrix), 1e-10) << c.what;
}

TEST(RyQCoordDataSubject, BoundingRectOfPoints)
{
  RyQPolyData poly;
  RyQRect box = poly.getBoundingRect();
  EXPECT_EQ(RyQRect(-1, -1, 0, 0), box) << "no points";
  poly.setPoints(std::vector<QPoint>{QPoint(7, 8)});
  EXPECT_EQ(RyQRect(7, 8, 7, 8), poly.getBoundingRect());
  // The four numbers are corners, not a size: smallest x -4, smallest y -2, largest x 5, largest y
  // 9, each taken from whichever point has it.
  poly.setPoints(std::vector<QPoint>{QPoint(5, -2), QPoint(-4, 9), QPoint(0, 0)});
  EXPECT_EQ(RyQRect(-4, -2, 5, 9), poly.getBoundingRect());
}

TEST(RyQCoordDataSubject, ParametersAreFoundByTypeAndNameIgnoringCase)
{
  RyQLineData line;
  EXPECT_EQ(nullptr, line.params());
  line.addParam(RyConfigArg("Speed", 200));
  // Differs from the first parameter in case and type, and both are kept. Asking for a DOUBLE must
  // pass over the INT 200 and find 1.5.
  line.addParam(RyConfigArg("speed", 1.5));
  RyConfigArg found;
  EXPECT_TRUE(line.findParam("SPEED", RyConfigArg::DOUBLE, &found));
  EXPECT_DOUBLE_EQ(1.5, found.getDouble());
  // With null for the result, the call just tells whether the parameter exists.
  EXPECT_TRUE(line.findParam("speed", RyConfigArg::INT, nullptr));
  EXPECT_FALSE(line.findParam("speed", RyConfigArg::BOOL, &found));

  int resets = 0;
  QObject context;
  QObject::connect(&line, &RyQCoordDataSubject::paramsReset, &context, [&]() { ++resets; });
  std::list<RyConfigArg> replacement{RyConfigArg("width", 3)};
  // Before initialization the parameters are replaced without a signal: one remains where there
  // were two.
  line.setParams(&replacement);
  EXPECT_EQ(0, resets) << "not initialized yet";
  ASSERT_EQ(1u, line.params()->size());
  line.setInitialized(true);
  // Null removes the parameters, so params() is null again, as it was before the first addParam().
  line.setParams(nullptr);
  EXPECT_EQ(1, resets);
  EXPECT_EQ(nullptr, line.params());
}

TEST(RyQCoordDataSubject, ReferencingTasksAreHeldInOrderAsAdded)
{
  RyQTestWarnings warnings;
  RyQLineData line;
  std::unique_ptr<RyQTaskData> a(newTask("a", ""));
  std::unique_ptr<RyQTaskData> b(newTask("b", ""));
  // Removing before anything was added only warns; it must not touch a list that does not exist.
  line.removeReferencingTask(a.get());
  EXPECT_EQ(1, warnings.assertCount("myTaskInfo != NULL"));
  line.addReferencingTask(a.get());
  line.addReferencingTask(b.get());
  // The same task may be held more than once. From a, b, a one removal takes the first a and
  // leaves b, a.
  line.addReferencingTask(a.get());
  EXPECT_EQ(QList<RyQTaskData *>({a.get(), b.get(), a.get()}), line.getReferencingTasks());
  line.removeReferencingTask(a.get());
  EXPECT_EQ(QList<RyQTaskData *>({b.get(), a.get()}), line.getReferencingTasks());
  line.addReferencingTask(nullptr);
  EXPECT_EQ(1, warnings.assertCount("task != NULL"));
}

TEST(RyQCoordDataSubject, CloneCopiesTheObjectWithItsOwnLists)
{
  // The last two arguments come back below as robotId() 7 and isNameRequired().
  RyQLineData line(QPoint(1, 2), QPoint(30, 40), 7, true);
  line.setType("ForbiddenLine");
  line.setMapObjectName("wall");
  line.setDescription("keep out");
  line.addParam(RyConfigArg("height", 12));
  line.setTaskListInfo(2, TWO_IDS, TWO_LABELS, {"Move"});
  // Both lists get a task of their own, so the copy's lists can be compared one by one by the
  // names of their tasks.
  line.taskList(0)->append(newTask("go", "Move"), false);
  line.taskList(1)->append(newTask("stop", "Move"), false);
  std::unique_ptr<RyQTaskData> referring(newTask("ref", ""));
  line.addReferencingTask(referring.get());
  // Set on the original so that the check below means something: the copy must start with this
  // flag off, though its parameters are copied.
  line.setParamsInitialized(true);

  std::unique_ptr<RyQCoordDataSubject> copy(line.clone());
  ASSERT_NE(nullptr, dynamic_cast<RyQLineData *>(copy.get()));
  int initialized = 0;
  QObject context;
  // Connected before events are delivered, so an announcement posted while cloning would still be
  // counted.
  QObject::connect(copy.get(), &RyQDataSubject::initialized, &context, [&]() { ++initialized; });
  pump();
  EXPECT_EQ(0, initialized) << "a clone does not announce itself";
  EXPECT_TRUE(copy->isInitialized());
  EXPECT_EQ(QString("ForbiddenLine"), copy->getType());
  EXPECT_EQ(QString("wall"), copy->getMapObjectName());
  EXPECT_EQ(QString("keep out"), copy->getDescription());
  EXPECT_EQ(line.getPoints(), copy->getPoints());
  EXPECT_EQ(7, copy->robotId());
  EXPECT_TRUE(copy->isNameRequired());
  EXPECT_NE(line.getObjectNumber(), copy->getObjectNumber());
  EXPECT_FALSE(copy->isParamsInitialized());
  ASSERT_NE(nullptr, copy->params());
  EXPECT_EQ(12, copy->params()->front().getInt());
  EXPECT_NE(line.params(), copy->params());
  EXPECT_TRUE(copy->getReferencingTasks().isEmpty());
  EXPECT_EQ(QStringList({"Move"}), copy->getTaskClasses());
  ASSERT_EQ(2, copy->taskListCount());
  for (int i = 0; i < 2; ++i)
  {
    RyQTaskListData *list = copy->taskList(i);
    ASSERT_NE(nullptr, list);
    EXPECT_NE(line.taskList(i), list);
    EXPECT_EQ(line.taskList(i)->taskNames(), list->taskNames());
    EXPECT_EQ(copy.get(), list->parent());
    EXPECT_EQ(TWO_LABELS.at(i), list->displayName());
  }
  copy.reset();
  deleteLaterNow();
}
