// The placement of an inserted map and the commands that turn it.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "KwECmdMapInsertRotate.h"
#include "KwECmdMapInsertSetRotation.h"
#include "KwEMapInsertData.h"
#include "KwEMapInsertItem.h"
#include "KwEUndoStack.h"
#include "RyQMapData.h"
#include "RyQMapItemUserPrefs.h"

namespace {

/// Map data whose points span (1000, 2000) to (5000, 4000).
class InsertedMap
{
public:
  InsertedMap() : data(RyQNullableString("inserted-test-map"))
  {
    QPolygon points;
    points << QPoint(1000, 2000) << QPoint(5000, 4000) << QPoint(3000, 3000);
    data.addPoints(points, "");
    // The bounds are set by hand and have to match the extremes of the points above: the corners,
    // centres and side lengths expected in the tests below are all worked out from them.
    data.setMinPos(QPoint(1000, 2000), "");
    data.setMaxPos(QPoint(5000, 4000), "");
    data.updateSummaryScan();
    data.setInitialized(true);
  }
  // Placements are given this by address, so the tests declare the map before the placement and it
  // is destroyed after it.
  RyQMapData data;
};

/// Records the steps by which the placement is turned.
class StepRecorder : public KwEMapInsertData
{
public:
  // setRotation() turns the placement through this virtual method, so the override sees the step
  // it chose. The call to the base is what really turns the placement; without it the rotation
  // checks would fail.
  void rotate(double delta) override
  {
    steps.push_back(delta);
    KwEMapInsertData::rotate(delta);
  }
  std::vector<double> steps;
};

QPointF turnedCentre(KwEMapInsertData &placement)
{
  const RyQRect b = placement.getBoundingRect();
  return QPointF((b.left() + b.right()) / 2, (b.top() + b.bottom()) / 2);
}

} // namespace

// The step is the target less the current rotation, plus 360 when that is negative: 270 to 90
// gives -180, so 180, and 350 to 10 gives -340, so 20. From 10 to 350 it is 340, not the shorter
// -20.
TEST(KwEMapInsertData, SetRotationAlwaysTurnsForward)
{
  struct Case {
    double from, to, step;
  };
  for (const Case &c : {Case{270, 90, 180}, Case{90, 270, 180}, Case{10, 350, 340},
                        Case{350, 10, 20}}) {
    InsertedMap map;
    StepRecorder placement;
    placement.setMapData(&map.data);
    placement.setRotation(c.from);
    // Reaching the starting rotation is a turn of its own and must not count as the step under
    // test.
    placement.steps.clear();
    placement.setRotation(c.to);
    // This has to be an ASSERT, as front() below is undefined on an empty vector.
    ASSERT_EQ(placement.steps.size(), 1u) << c.from << " -> " << c.to;
    EXPECT_DOUBLE_EQ(placement.steps.front(), c.step) << c.from << " -> " << c.to;
    EXPECT_NEAR(placement.rotation(), c.to, 1e-9);
  }
}

TEST(KwEMapInsertData, TurnsAboutTheCentreOfItsTurnedBounds)
{
  InsertedMap map;
  KwEMapInsertData placement;
  placement.setMapData(&map.data);
  placement.moveBy(10, 20);
  // With the offset of (10, 20) the bounds run from (1010, 2020) to (5010, 4020), so the centre is
  // (3010, 3020).
  const QPointF centre = turnedCentre(placement);
  std::vector<double> rotations;
  QObject::connect(&placement, &RyQCoordDataSubject::rotationChanged,
                   [&](double rotation) { rotations.push_back(rotation); });
  placement.rotate(90);
  EXPECT_NEAR(turnedCentre(placement).x(), centre.x(), 2);
  EXPECT_NEAR(turnedCentre(placement).y(), centre.y(), 2);
  // A quarter turn swaps the sides: 4000 by 2000 becomes 2000 by 4000.
  const RyQRect turned = placement.getBoundingRect();
  EXPECT_NEAR(turned.right() - turned.left(), 2000, 1);
  EXPECT_NEAR(turned.bottom() - turned.top(), 4000, 1);
  for (int i = 0; i < 3; ++i)
    placement.rotate(90);
  EXPECT_EQ(placement.rotation(), 0) << "a whole turn is brought below 360";
  // Compared with the centre from before the first turn, so rounding may not add up over the four
  // turns.
  EXPECT_NEAR(turnedCentre(placement).x(), centre.x(), 2);
  EXPECT_NEAR(turnedCentre(placement).y(), centre.y(), 2);
  // One signal for each rotate() call, and the last carries the reduced value, 0 and not 360.
  ASSERT_EQ(rotations.size(), 4u);
  EXPECT_EQ(rotations.back(), 0);

  placement.rotate(-90);
  EXPECT_EQ(placement.rotation(), -90) << "a negative rotation is left as it is";
}

TEST(KwEMapInsertData, MovesByWholeUnitsAndPlacesItsCorners)
{
  InsertedMap map;
  KwEMapInsertData placement;
  placement.setMapData(&map.data);
  placement.moveBy(10, 20);
  // Moves add up: 10 + 1 and 20 + 1 give the offset (11, 21), which shifts each corner, as in 1000
  // + 11 = 1011.
  placement.moveBy(1, 1);
  EXPECT_EQ(placement.offsetX(), 11);
  EXPECT_EQ(placement.offsetY(), 21);
  // The corners in the order min/min, min/max, max/min, max/max.
  const QPolygon corners = placement.getPoints();
  ASSERT_EQ(corners.size(), 4);
  EXPECT_EQ(corners.at(0), QPoint(1011, 2021));
  EXPECT_EQ(corners.at(1), QPoint(1011, 4021));
  EXPECT_EQ(corners.at(2), QPoint(5011, 2021));
  EXPECT_EQ(corners.at(3), QPoint(5011, 4021));
  // Dragging the insert item moves the placement the same way.
  placement.translate(-11, -21);
  EXPECT_EQ(placement.getPoint(0), QPoint(1000, 2000));

  // Every item of the insert reaches 50 units beyond the placed map.
  RyQMapItemUserPrefs prefs(QString(), false);
  KwEMapInsertItem item(&placement, &prefs);
  const RyQRect bounds = item.computeBoundingRect();
  // The rectangle is given by two opposite corners, not a corner and a size: 1000 - 50 and 2000 -
  // 50, then 5000 + 50 and 4000 + 50.
  EXPECT_EQ(bounds, RyQRect(950, 1950, 5050, 4050));
}

TEST(KwEMapInsertData, DetachingStartsThePlacementAgain)
{
  InsertedMap map;
  KwEMapInsertData placement;
  placement.setMapData(&map.data);
  placement.moveBy(300, 400);
  placement.rotate(30);
  // Connected after the turn by 30, so that only the signal sent by detaching is recorded.
  std::vector<double> rotations;
  QObject::connect(&placement, &RyQCoordDataSubject::rotationChanged,
                   [&](double rotation) { rotations.push_back(rotation); });
  placement.setMapData(nullptr);
  EXPECT_EQ(placement.mapData(), nullptr);
  EXPECT_EQ(placement.offsetX(), 0);
  EXPECT_EQ(placement.offsetY(), 0);
  EXPECT_EQ(placement.rotation(), 0);
  for (const QPoint &corner : placement.getPoints())
    EXPECT_EQ(corner, QPoint(0, 0));
  ASSERT_EQ(rotations.size(), 1u);
  EXPECT_EQ(rotations.front(), 0);
  RyQMapItemUserPrefs prefs(QString(), false);
  KwEMapInsertItem item(&placement, &prefs);
  // Without a map the margin of 50 units is left out too.
  EXPECT_EQ(item.computeBoundingRect(), RyQRect(0, 0, 0, 0));
}

TEST(KwECmdMapInsertRotate, TurnsMergeIntoOneStepAndReduceByWholeTurns)
{
  InsertedMap map;
  KwEMapInsertData placement;
  placement.setMapData(&map.data);
  KwEUndoStack stack;
  for (int i = 0; i < 3; ++i)
    stack.push(new KwECmdMapInsertRotate(&placement, 30));
  EXPECT_NEAR(placement.rotation(), 90, 1e-9);
  EXPECT_EQ(stack.undoDescription(), "Rotate Map Insert");
  stack.undo();
  // The undo turns forward, 90 + 270 = 360, and fmod lets a whole turn count as 0.
  EXPECT_NEAR(std::fmod(placement.rotation(), 360), 0, 1e-9) << "one step, turned back by 270";
  EXPECT_FALSE(stack.canUndo());

  struct Case {
    double given, stored;
  };
  // Only angles above 360 are reduced, so 360 itself stays, 720 stops at 360 and a negative angle
  // is kept.
  for (const Case &c : {Case{370, 10}, Case{360, 360}, Case{720, 360}, Case{-90, -90}})
    EXPECT_DOUBLE_EQ(KwECmdMapInsertRotate(&placement, c.given).angle(), c.stored) << c.given;
}

TEST(KwECmdMapInsertSetRotation, ADragIsOneStepBackToWhereItStarted)
{
  InsertedMap map;
  KwEMapInsertData placement;
  placement.setMapData(&map.data);
  // Set directly and not through the stack, so it is no step to undo but the rotation the undo has
  // to return to.
  placement.setRotation(20);
  KwEUndoStack stack;
  // These angles are absolute: the drag ends at 135, not at the sum of the three. Merging keeps
  // the rotation from before the first command and the angle of the last, so undo skips 60 and 45,
  // and redo goes straight to 135.
  for (double angle : {45.0, 60.0, 135.0})
    stack.push(new KwECmdMapInsertSetRotation(&placement, angle));
  EXPECT_NEAR(placement.rotation(), 135, 1e-9);
  stack.undo();
  EXPECT_NEAR(placement.rotation(), 20, 1e-9);
  EXPECT_FALSE(stack.canUndo());
  stack.redo();
  EXPECT_NEAR(placement.rotation(), 135, 1e-9);
}
