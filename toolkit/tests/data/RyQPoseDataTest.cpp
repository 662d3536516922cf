// Poses and goals: heading modes, notices, transforms, the goal's task
// lists and copies.

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "RyQTestWarnings.h"
#include "RyQGoalData.h"
#include "RyQLineData.h"
#include "RyQPolyData.h"
#include "RyQPoseData.h"
#include "RyQRectData.h"
#include "RyQTaskData.h"
#include "RyQTaskListData.h"
#include "RyQTaskTestUtil.h"

using RyQTaskTest::deleteLaterNow;
using RyQTaskTest::pump;

namespace {

// Counts the dataChanged notices one change causes. The first pump delivers notices still waiting
// from earlier calls, so they are not counted; the second delivers those of the change. The local
// context object ends the connection on return, so no later notice can reach the dead counter.
int noticesAfter(RyQPoseData &pose, const std::function<void()> &change)
{
  pump();
  int count = 0;
  QObject context;
  QObject::connect(&pose, &RyQDataSubject::dataChanged, &context, [&count]() { ++count; });
  change();
  pump();
  return count;
}

} // namespace

TEST(RyQPoseData, HeadingModeDecidesWhatMayChange)
{
  struct Case
  {
    int mode;
    bool initiallyHasHeading;
    bool grantsTrue;
    bool grantsFalse;
    bool takesHeading;
  };
  const Case cases[] = {
      {RyQPoseData::HEADING_REQUIRED, true, true, false, true},
      {RyQPoseData::HEADING_OPTIONAL, false, true, true, true},
      {RyQPoseData::HEADING_NONE, false, false, true, false},
      {7, false, false, false, true},
  };
  for (const Case &c : cases)
  {
    // The checks share one pose and build on each other: heading granted, then withdrawn, then a
    // value set. For HEADING_OPTIONAL, setHeading(90) is thus still taken after
    // setHasHeading(false). Mode 7 is none of the named modes: it refuses both flags but takes the
    // value.
    RyQPoseData pose(0, c.mode, false);
    EXPECT_EQ(c.initiallyHasHeading, pose.hasHeading()) << c.mode;
    EXPECT_EQ(c.grantsTrue, pose.setHasHeading(true)) << c.mode;
    EXPECT_EQ(c.initiallyHasHeading || c.grantsTrue, pose.hasHeading()) << c.mode;
    EXPECT_EQ(c.grantsFalse, pose.setHasHeading(false)) << c.mode;
    EXPECT_EQ(c.takesHeading, pose.setHeading(90)) << c.mode;
    EXPECT_EQ(c.takesHeading ? 90.0 : 0.0, pose.heading()) << c.mode;
  }
  RyQPoseData required(0, RyQPoseData::HEADING_REQUIRED, false);
  // The refusal must also leave the flag as it was, not only return false.
  required.setHasHeading(false);
  EXPECT_TRUE(required.hasHeading());
}

TEST(RyQPoseData, SetPoseNotifiesOnlyChangesWhileSetPositionAlwaysDoes)
{
  RyQPoseData pose(0, RyQPoseData::HEADING_REQUIRED, false);
  pose.setPose(10, 20, 45);
  EXPECT_EQ(0, noticesAfter(pose, [&]() { pose.setPose(10, 20, 45); }));
  EXPECT_EQ(1, noticesAfter(pose, [&]() { pose.setPose(10, 20, 46); }));
  // The position is the same as before, yet one notice comes: setPosition does not compare, while
  // setPose does.
  EXPECT_EQ(1, noticesAfter(pose, [&]() { pose.setPosition(10, 20); }));
  EXPECT_EQ(0, noticesAfter(pose, [&]() { pose.setHeadingMode(RyQPoseData::HEADING_REQUIRED); }));
  EXPECT_EQ(10, pose.x());
  EXPECT_EQ(20, pose.y());
}

TEST(RyQPoseData, TransformMovesThePointAndTurnsAHeading)
{
  struct Case
  {
    const char *what;
    int mode;
    RyQWMatrix matrix;
    QPoint point;
    double heading;
  };
  // Traced for the point (100, 200) with heading 30: the shift gives 100 + 5 and 200 - 5. The
  // quarter turn gives x = -200 and y = 100, and 30 + 90 = 120. With HEADING_NONE the point moves
  // the same way, but setHeading(30) was refused, so the heading stays 0.
  const Case cases[] = {
      {"translation", RyQPoseData::HEADING_REQUIRED, RyQWMatrix(1, 0, 0, 1, 5, -5), QPoint(105, 195),
       30.0},
      {"quarter turn", RyQPoseData::HEADING_REQUIRED, RyQWMatrix(0, 1, -1, 0, 0, 0),
       QPoint(-200, 100), 120.0},
      {"no heading", RyQPoseData::HEADING_NONE, RyQWMatrix(0, 1, -1, 0, 0, 0), QPoint(-200, 100),
       0.0},
  };
  for (const Case &c : cases)
  {
    RyQPoseData pose(0, c.mode, false);
    pose.setPosition(100, 200);
    pose.setHeading(30);
    pose.transform(c.matrix, true);
    EXPECT_EQ(c.point, QPoint(pose.x(), pose.y())) << c.what;
    EXPECT_NEAR(c.heading, pose.heading(), 1e-6) << c.what;
  }
  RyQPoseData south(0, RyQPoseData::HEADING_REQUIRED, false);
  // A turn of -90 from heading 0 is stored as 270, not as a negative angle.
  south.transform(RyQWMatrix(0, -1, 1, 0, 0, 0), false);
  EXPECT_EQ(270.0, south.heading());
}

TEST(RyQGoalData, GoalHasItsTwoTaskLists)
{
  RyQGoalData goal(RyQPoseData::HEADING_OPTIONAL);
  EXPECT_EQ(QString("Goal Data"), goal.objectName());
  EXPECT_TRUE(goal.isNameRequired());
  // A goal made without a position is not initialized; the constructor that takes a position, used
  // below, initializes it.
  EXPECT_FALSE(goal.isInitialized());
  EXPECT_EQ(2, goal.taskListCount());
  // The order fixes the indexes: list 0 runs before the goal and list 1 after it.
  EXPECT_EQ(QStringList({"GoalBefore", "GoalAfter"}), goal.getTaskListIds());
  EXPECT_EQ(QStringList({"before this goal", "after this goal"}), goal.getTaskListLabels());
  EXPECT_TRUE(goal.getAllowedTaskClasses().isEmpty());

  RyQGoalData placed("Dock1", 300, -400, true, 90.0, RyQPoseData::HEADING_OPTIONAL);
  EXPECT_TRUE(placed.isInitialized());
  EXPECT_EQ(QString("Dock1"), placed.goalName());
  EXPECT_EQ(QString("Dock1"), placed.labelText());
  EXPECT_EQ(300, placed.x());
  EXPECT_EQ(-400, placed.y());
  EXPECT_TRUE(placed.hasHeading());
  EXPECT_EQ(90.0, placed.heading());
}

TEST(RyQGoalData, CopiesKeepHeadingAndLists)
{
  RyQTestWarnings warnings;
  RyQGoalData goal("G1", 10, 20, true, 45.0, RyQPoseData::HEADING_OPTIONAL);
  // Put into the list after the goal, so the copy can be checked for its tasks as well as its
  // pose.
  goal.taskList(1)->append(new RyQTaskData("say", "", "", 0, nullptr), false);

  std::unique_ptr<RyQCoordDataSubject> copy(goal.clone());
  auto *copyGoal = dynamic_cast<RyQGoalData *>(copy.get());
  ASSERT_NE(nullptr, copyGoal);
  EXPECT_EQ(QString("G1"), copyGoal->goalName());
  EXPECT_EQ(45.0, copyGoal->heading());
  EXPECT_TRUE(copyGoal->hasHeading());
  EXPECT_EQ(RyQPoseData::HEADING_OPTIONAL, copyGoal->headingMode());
  EXPECT_TRUE(copyGoal->isNameRequired());
  EXPECT_EQ(QStringList({"say"}), copyGoal->taskList(1)->taskNames());
  // The copy has its own list with the same tasks; a shared one would let a change to one goal
  // alter the other.
  EXPECT_NE(goal.taskList(1), copyGoal->taskList(1));

  RyQPoseData pose(0, RyQPoseData::HEADING_NONE, false);
  // A plain pose is no goal, so the copy is refused with an assertion and the pose keeps its own
  // heading mode.
  goal.copyTo(&pose);
  EXPECT_EQ(1, warnings.assertCount("targetGoal != NULL"));
  EXPECT_EQ(RyQPoseData::HEADING_NONE, pose.headingMode());
  pose.copyTo(nullptr);
  EXPECT_EQ(1, warnings.assertCount("target != NULL"));

  // A pose copied into a plain coordinate subject gives only what both have.
  RyQLineData line;
  RyQPoseData source(0, RyQPoseData::HEADING_REQUIRED, false);
  source.setMapObjectName("p");
  source.copyTo(&line);
  EXPECT_EQ(QString("p"), line.getMapObjectName());
  // The copy is destroyed first so that deletions it defers are carried out by the next call,
  // within this test.
  copy.reset();
  deleteLaterNow();
}

TEST(RyQPoseData, CopiesBetweenKindsLeaveUsableSubjects)
{
  // The coordinate part copies the points as they are; every kind still
  // answers for the points it needs.
  RyQPolyData empty;
  RyQPoseData pose(0, RyQPoseData::HEADING_OPTIONAL, false);
  empty.copyDataTo(&pose);
  // The source had no points, so the pose has none to read and answers 0 instead of failing;
  // setPosition then works as usual.
  EXPECT_EQ(0, pose.x());
  pose.setPosition(3, 4);
  EXPECT_EQ(QPoint(3, 4), QPoint(pose.x(), pose.y()));

  RyQLineData line;
  empty.copyDataTo(&line);
  EXPECT_EQ(QPoint(0, 0), line.getEndPoint());
  line.setEndPoint(QPoint(5, 6));
  EXPECT_EQ(QPoint(5, 6), line.getEndPoint());

  RyQRectData rect;
  line.copyDataTo(&rect);
  // The line has no fourth point to give, so corner 3 reads as (0, 0).
  EXPECT_EQ(QPoint(0, 0), rect.getCorner(3));
  // Called before the corner is set, so that corner 2 at (10, 10) spans the local rectangle from
  // (0, 0).
  rect.normalizeLocalCoords();
  rect.setCorner(2, QPoint(10, 10));
  EXPECT_EQ(RyQRect(0, 0, 10, 10), rect.getLocalRect());
}
