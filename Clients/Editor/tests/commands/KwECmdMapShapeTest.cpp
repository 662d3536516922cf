// The commands that reshape one line, pose or rectangle: what each sets,
// what undo restores (for a rectangle exactly the geometry it had), which
// of them merge, and a type change of a pose.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "KwECmdMapLineSetEndPoint.h"
#include "KwECmdMapLineSetEndX.h"
#include "KwECmdMapLineSetEndY.h"
#include "KwECmdMapLineSetPoint.h"
#include "KwECmdMapLineSetStartPoint.h"
#include "KwECmdMapLineSetStartX.h"
#include "KwECmdMapLineSetStartY.h"
#include "KwECmdMapPoseSetHasHeading.h"
#include "KwECmdMapPoseSetHeading.h"
#include "KwECmdMapPoseSetPoint.h"
#include "KwECmdMapPoseSetType.h"
#include "KwECmdMapPoseSetX.h"
#include "KwECmdMapPoseSetY.h"
#include "KwECmdMapRectSetCorner.h"
#include "KwECmdMapRectSetPoints.h"
#include "KwECmdMapRectSetRotation.h"
#include "KwEUndoStack.h"
#include "RyConfigArg.h"
#include "RyQLineData.h"
#include "RyQMap.h"
#include "RyQMapData.h"
#include "RyQMapKindsFixture.h"
#include "RyQMapPrototypeMgr.h"
#include "RyQNullableString.h"
#include "RyQPoseData.h"
#include "RyQRectData.h"

namespace {

// Supplies map data, a map on it and an undo stack. Most tests reshape objects that are local
// variables and not part of the data, so the commands work on the pointer they are given; the type
// change test adds its pose to the data.
class KwECmdMapShapeTest : public ::testing::Test
{
protected:
  KwECmdMapShapeTest()
  {
    data = new RyQMapData(RyQNullableString(QString("shape.map")));
    data->setInitialized(true);
    map = new RyQMap(data);
  }
  ~KwECmdMapShapeTest() override
  {
    // Commands hold the map they were made with, so they go before the map, and the map goes
    // before the data it was built on.
    stack.clear();
    delete map;
    delete data;
    QCoreApplication::sendPostedEvents();
  }

  /// A pose type whose prototype has the heading mode and parameters.
  void registerPoseType(const QString &type, int headingMode,
                        const std::vector<RyConfigArg> &params)
  {
    auto *prototype = new RyQPoseData(0, headingMode, false);
    for (const RyConfigArg &param : params)
      prototype->addParam(param);
    // ASSERT_TRUE requires a void function and returns from this helper alone: a failed
    // registration is reported, but the calling test carries on.
    ASSERT_TRUE(data->getPrototypeMgr()->registerType(type, nullptr, prototype, type, "Pose", "",
                                                     1, false, true));
  }

  RyQMapData *data;
  RyQMap *map;
  KwEUndoStack stack;
};

} // namespace

TEST_F(KwECmdMapShapeTest, EachLineCommandSetsItsEndAndUndoRestoresIt)
{
  // The command is made by a function because the line it acts on is created anew for each case.
  // The text serves both as the trace label and as the expected undo description.
  struct Case {
    const char *text;
    std::function<KwECommand *(RyQLineData *)> make;
    QPoint start;
    QPoint end;
  };
  // Every case starts from a line (100, 200) to (300, 400) and lists both ends, so a command that
  // disturbs the other end or the other coordinate fails too. Setting start x to 150, for example,
  // must give (150, 200) and leave (300, 400).
  const std::vector<Case> cases = {
      {"Set start point of wall",
       [this](RyQLineData *l) { return new KwECmdMapLineSetStartPoint(map, l, QPoint(-5, 7)); },
       QPoint(-5, 7), QPoint(300, 400)},
      {"Set start x coordinate of wall",
       [this](RyQLineData *l) { return new KwECmdMapLineSetStartX(map, l, 150); },
       QPoint(150, 200), QPoint(300, 400)},
      {"Set start y coordinate of wall",
       [this](RyQLineData *l) { return new KwECmdMapLineSetStartY(map, l, -20); },
       QPoint(100, -20), QPoint(300, 400)},
      {"Set end point of wall",
       [this](RyQLineData *l) { return new KwECmdMapLineSetEndPoint(map, l, QPoint(9, 9)); },
       QPoint(100, 200), QPoint(9, 9)},
      {"Set end x coordinate of wall",
       [this](RyQLineData *l) { return new KwECmdMapLineSetEndX(map, l, 0); },
       QPoint(100, 200), QPoint(0, 400)},
      {"Set end y coordinate of wall",
       [this](RyQLineData *l) { return new KwECmdMapLineSetEndY(map, l, 1); },
       QPoint(100, 200), QPoint(300, 1)},
      {"Resize wall",
       [this](RyQLineData *l) { return new KwECmdMapLineSetPoint(map, l, true, QPoint(1, 2)); },
       QPoint(100, 200), QPoint(1, 2)},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    RyQLineData line(QPoint(100, 200), QPoint(300, 400));
    line.setMapObjectName("wall");
    line.setType("ForbiddenLine");
    // Without this reset the marks of the previous case would satisfy the isEdited() check below.
    data->resetEdited();
    stack.push(static_cast<KwECommand *>(c.make(&line)));
    EXPECT_EQ(stack.undoDescription(), c.text);
    EXPECT_EQ(line.getStartPoint(), c.start);
    EXPECT_EQ(line.getEndPoint(), c.end);
    EXPECT_TRUE(data->isEdited(RyQMapData::MAP_OBJECT_DATA));
    stack.undo();
    EXPECT_EQ(line.getStartPoint(), QPoint(100, 200));
    EXPECT_EQ(line.getEndPoint(), QPoint(300, 400));
    // The line is local to this iteration, so the history that points to it is dropped before it
    // goes out of scope.
    stack.clear();
  }
}

TEST_F(KwECmdMapShapeTest, OnlyCommandsOfOneClassOnOneEndMerge)
{
  RyQLineData line(QPoint(0, 0), QPoint(10, 10));
  line.setMapObjectName("wall");
  stack.push(new KwECmdMapLineSetEndY(map, &line, 20));
  stack.push(new KwECmdMapLineSetEndY(map, &line, 30));
  EXPECT_EQ(stack.undoDescriptions().size(), 1);
  // Another coordinate of the same end, and then the same coordinate of the other end, both start
  // steps of their own: 1 + 2 = 3.
  stack.push(new KwECmdMapLineSetEndX(map, &line, 40));
  stack.push(new KwECmdMapLineSetStartX(map, &line, 5));
  EXPECT_EQ(stack.undoDescriptions().size(), 3);
  EXPECT_EQ(line.getStartPoint(), QPoint(5, 0));
  EXPECT_EQ(line.getEndPoint(), QPoint(40, 30));
  // Takes back start x and end x. The end is then (10, 30), which shows that the merged y step is
  // still applied with its last value.
  stack.undo(2);
  EXPECT_EQ(line.getEndPoint(), QPoint(10, 30));
  // The merged step remembers the y from before its first command, so it returns to 10 and not to
  // the intermediate 20.
  stack.undo();
  EXPECT_EQ(line.getEndPoint(), QPoint(10, 10));

  // Pose moves merge by class: two x changes merge, an y change stays.
  RyQPoseData pose(0, RyQPoseData::HEADING_REQUIRED, false);
  pose.setMapObjectName("G");
  pose.setPosition(100, 200);
  stack.clear();
  stack.push(new KwECmdMapPoseSetX(map, &pose, 110));
  stack.push(new KwECmdMapPoseSetX(map, &pose, 120));
  stack.push(new KwECmdMapPoseSetY(map, &pose, 220));
  stack.push(new KwECmdMapPoseSetPoint(map, &pose, 1, 2));
  stack.push(new KwECmdMapPoseSetPoint(map, &pose, 3, 4));
  EXPECT_EQ(stack.undoDescriptions(),
            (QStringList{"Change x coordinate of G", "Change y coordinate of G",
                         "Change location of G"}));
  EXPECT_EQ(QPoint(pose.x(), pose.y()), QPoint(3, 4));
  // The two location changes merged, so one undo passes over (1, 2) and lands on (120, 220), the
  // state the separate x and y steps had left.
  stack.undo();
  EXPECT_EQ(QPoint(pose.x(), pose.y()), QPoint(120, 220));
  stack.undo(2);
  EXPECT_EQ(QPoint(pose.x(), pose.y()), QPoint(100, 200));
}

TEST_F(KwECmdMapShapeTest, HasHeadingFollowsTheHeadingMode)
{
  struct Case {
    int mode;
    bool after;
  };
  // Each command asks for no heading. A pose that requires one keeps it, an optional one loses it,
  // and a pose without headings has none to lose.
  for (const Case &c : {Case{RyQPoseData::HEADING_REQUIRED, true},
                        Case{RyQPoseData::HEADING_OPTIONAL, false},
                        Case{RyQPoseData::HEADING_NONE, false}}) {
    SCOPED_TRACE(c.mode);
    RyQPoseData pose(0, c.mode, false);
    pose.setMapObjectName("P");
    // Gives the optional pose a heading first, so that the command has something to remove and
    // undo something to restore.
    if (c.mode == RyQPoseData::HEADING_OPTIONAL)
      pose.setHasHeading(true);
    const bool before = pose.hasHeading();
    stack.push(new KwECmdMapPoseSetHasHeading(map, &pose, false));
    EXPECT_EQ(pose.hasHeading(), c.after);
    stack.undo();
    EXPECT_EQ(pose.hasHeading(), before);
    stack.clear();
  }
}

TEST_F(KwECmdMapShapeTest, ATypeChangeTakesTheNewTypesHeadingModeAndParameters)
{
  // The two types are built to differ in what a change must handle: heading mode, the case of the
  // speed's name, and the kind of Label, which is a string here and a double in Waypoint.
  registerPoseType("Goal", RyQPoseData::HEADING_REQUIRED,
                   {RyConfigArg("Speed", 100, "mm/s"), RyConfigArg("Label", "none")});
  registerPoseType("Waypoint", RyQPoseData::HEADING_NONE,
                   {RyConfigArg("SPEED", 300, ""), RyConfigArg("Label", 1.5, "")});
  auto *goal = new RyQPoseData(0, RyQPoseData::HEADING_REQUIRED, false);
  goal->setType("Goal");
  goal->setMapObjectName("G1");
  goal->setHeading(45);
  // 250 is neither prototype's default (100 and 300), so finding it after the change proves that
  // the value was carried over.
  goal->addParam(RyConfigArg("Speed", 250, ""));
  goal->addParam(RyConfigArg("Label", "kitchen"));
  ASSERT_TRUE(data->addObject("Goal", goal, false, true));

  stack.push(new KwECmdMapPoseSetType(map, goal, "Waypoint"));
  EXPECT_EQ(goal->getType(), "Waypoint");
  EXPECT_EQ(goal->headingMode(), RyQPoseData::HEADING_NONE);
  EXPECT_FALSE(goal->hasHeading());
  // The speed survives (same kind, name differs in case only); the label
  // changed kind, so it takes the new prototype's value.
  goal->lock();
  ASSERT_NE(goal->params(), nullptr);
  ASSERT_EQ(goal->params()->size(), 2u);
  EXPECT_EQ(goal->params()->front().getInt(), 250);
  EXPECT_DOUBLE_EQ(goal->params()->back().getDouble(), 1.5);
  goal->unlock();
  // The change also refiles the object: the data must list it under the new type and no longer
  // under the old one.
  EXPECT_EQ(data->objects("Goal", true).size(), 0);
  EXPECT_EQ(data->objects("Waypoint", true).size(), 1);

  stack.undo();
  EXPECT_EQ(goal->getType(), "Goal");
  EXPECT_EQ(goal->headingMode(), RyQPoseData::HEADING_REQUIRED);
  EXPECT_TRUE(goal->hasHeading());
  // Waypoint has no heading, so the 45 degrees, like the string label checked below, can come back
  // only from what the command saved.
  EXPECT_DOUBLE_EQ(goal->heading(), 45);
  goal->lock();
  EXPECT_STREQ(goal->params()->back().getString(), "kitchen");
  goal->unlock();
  EXPECT_EQ(data->objects("Goal", true).size(), 1);
}

TEST_F(KwECmdMapShapeTest, SettingBothCornersGivesTheRectangleAskedForWhereverItLies)
{
  // Corners are held at the opposite corner rather than taken past it, so
  // a rectangle set beyond the old one must not stop at it.
  struct Case {
    const char *name;
    QPoint first;
    QPoint second;
  };
  // The old rectangle spans (0, 0) to (1000, 1000). Setting corner 0 to (2000, 3000) first would
  // hold it at (1000, 1000). In the last case neither order works: corner 0 first is held in x at
  // 1000, corner 2 first is held in y at 0.
  const std::vector<Case> cases = {{"inside", QPoint(100, 100), QPoint(200, 300)},
                                   {"beyond corner 2", QPoint(2000, 3000), QPoint(2500, 3500)},
                                   {"below corner 0", QPoint(-900, -800), QPoint(-500, -600)},
                                   {"beyond in x, below in y", QPoint(1500, -800), QPoint(1800, -400)}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    RyQRectData rect(0, false);
    rect.setMapObjectName("FA");
    rect.setRect(QPoint(0, 0), QPoint(1000, 1000), 0);
    stack.push(new KwECmdMapRectSetPoints(map, &rect, c.first, c.second));
    EXPECT_EQ(stack.undoDescription(), "Set FA coordinates");
    EXPECT_EQ(rect.getCorner(0), c.first);
    EXPECT_EQ(rect.getCorner(2), c.second);
    stack.undo();
    EXPECT_EQ(rect.getCorner(0), QPoint(0, 0));
    EXPECT_EQ(rect.getCorner(2), QPoint(1000, 1000));
    stack.redo();
    EXPECT_EQ(rect.getCorner(0), c.first);
    stack.clear();
  }

  // A corner dragged past the opposite one stops there; the rectangle
  // keeps its corner order and one undo brings it back.
  RyQRectData rect(0, false);
  rect.setMapObjectName("FA");
  rect.setRect(QPoint(0, 0), QPoint(1000, 1000), 0);
  // All three drags move corner 2, so they merge. The second is held at (0, 0) and the rectangle
  // collapses to a point; the third is held at 0 in x but follows y to 400, giving (0, 400).
  for (const QPoint &p : {QPoint(500, 500), QPoint(-300, -200), QPoint(-600, 400)})
    stack.push(new KwECmdMapRectSetCorner(map, &rect, 2, p));
  EXPECT_EQ(stack.undoDescriptions().size(), 1);
  EXPECT_EQ(rect.getCorner(0), QPoint(0, 0));
  EXPECT_EQ(rect.getCorner(2), QPoint(0, 400));
  stack.undo();
  EXPECT_EQ(rect.getCorner(2), QPoint(1000, 1000));
}

TEST_F(KwECmdMapShapeTest, UndoAndRedoGiveARectangleBackExactlyWhatItShowed)
{
  // Resized, then turned with the handle (a drag of small turns merged
  // into one step) or with the Properties box (an angle and both corners):
  // each undo and redo shows exactly what that step showed, wherever the
  // rectangle's frame stood before.
  struct Start
  {
    const char *text;
    double rotation;
    QPoint shift;
  };
  // Starting positions that differ in how the rectangle's rotation and offset came about, because
  // undo must restore the exact frame and not merely a rectangle that looks similar.
  const std::vector<Start> starts = {{"plain", 0, QPoint(0, 0)},
                                     {"turned 30 in its file", 30, QPoint(0, 0)},
                                     {"moved", 0, QPoint(1234, -567)},
                                     {"turned a quarter and moved", 90, QPoint(-80, 40)}};
  // One way of turning the resized rectangle. The flag tells whether its pushes must merge into a
  // single step that can be compared with one direct rotation.
  struct Turn
  {
    const char *text;
    std::function<void(RyQRectData *)> push;
    bool isOneTurn;
  };
  const std::vector<Turn> turns = {
    {"by the handle",
     [this](RyQRectData *rect) {
       // Read once before the loop because the commands take absolute angles: 5, 10 and so on up
       // to 45 degrees past the start. Reading the rotation again in every pass would add the
       // steps up to 225.
       const double from = rect->getRotation();
       for (int step = 1; step <= 9; ++step)
         stack.push(new KwECmdMapRectSetRotation(map, rect, from + step * 5));
     },
     true},
    {"by the Properties box",
     [this](RyQRectData *rect) {
       stack.push(new KwECmdMapRectSetRotation(map, rect, rect->getRotation() + 45));
       // The corner is read after the rotation has been pushed, so the offset applies to the
       // turned rectangle; the next line likewise starts from the result of this one.
       stack.push(new KwECmdMapRectSetCorner(map, rect, 0, rect->getCorner(0) + QPoint(-100, 0)));
       stack.push(new KwECmdMapRectSetCorner(map, rect, 2, rect->getCorner(2) + QPoint(0, 250)));
     },
     false},
  };
  for (const Start &start : starts) {
    for (const Turn &turn : turns) {
      SCOPED_TRACE(std::string(start.text) + ", turned " + turn.text);
      RyQRectData rect(0, false);
      rect.setMapObjectName("FA");
      rect.setType("ForbiddenArea");
      rect.setRect(QPoint(2000, 2500), QPoint(6000, 5500), start.rotation);
      rect.translate(start.shift.x(), start.shift.y());
      // Corners and local rectangle are recorded separately, since rounded corners could agree
      // while the stored size had drifted.
      const std::vector<QPoint> drawn = ryqCornersOf(rect);
      const RyQRect drawnLocal = rect.getLocalRect();

      stack.push(new KwECmdMapRectSetCorner(map, &rect, 2, rect.getCorner(2) + QPoint(1200, 0)));
      const std::vector<QPoint> resized = ryqCornersOf(rect);
      const RyQRectData::Geometry resizedGeometry = rect.getGeometry();
      // Steps are counted instead of assumed, so the undo and redo calls below fit both ways of
      // turning, whatever number of steps each leaves.
      const int resizeSteps = stack.undoDescriptions().size();
      turn.push(&rect);
      const std::vector<QPoint> turned = ryqCornersOf(rect);
      const double turnedRotation = rect.getRotation();
      const int turnSteps = stack.undoDescriptions().size() - resizeSteps;
      ASSERT_GE(turnSteps, 1);
      // If turning changed nothing, the undo checks below would pass without proving anything, so
      // the test stops here.
      ASSERT_NE(turned, resized);
      if (turn.isOneTurn) {
        // A drag's small turns end where one turn to the last angle does:
        // they do not creep by the rounding of each turn about the centre.
        EXPECT_EQ(turnSteps, 1);
        // The reference rectangle starts from the resized geometry and turns once to the final
        // angle. Nine merged turns must land on the same corners, which holds only if each is
        // computed from the geometry before the drag.
        RyQRectData once(0, false);
        once.setGeometry(resizedGeometry);
        once.setRotation(turnedRotation);
        EXPECT_EQ(ryqCornersOf(once), turned);
      }

      stack.undo(turnSteps);
      EXPECT_EQ(ryqCornersOf(rect), resized);
      // Compares the complete geometry as well as the corners, so that a later edit starts from
      // the same state as it did before the turn.
      EXPECT_EQ(rect.getGeometry(), resizedGeometry);
      stack.undo(resizeSteps);
      EXPECT_EQ(ryqCornersOf(rect), drawn);
      EXPECT_EQ(rect.getLocalRect(), drawnLocal) << "the size came back exactly";
      EXPECT_EQ(rect.getRotation(), start.rotation);

      stack.redo(resizeSteps);
      EXPECT_EQ(ryqCornersOf(rect), resized);
      stack.redo(turnSteps);
      EXPECT_EQ(ryqCornersOf(rect), turned);
      EXPECT_EQ(rect.getRotation(), turnedRotation);
      // After a full undo and redo, going back over both steps in one call must still reach the
      // drawn corners, so redoing must not overwrite what undo relies on.
      stack.undo(turnSteps + resizeSteps);
      EXPECT_EQ(ryqCornersOf(rect), drawn);
      stack.clear();
    }
  }
}
