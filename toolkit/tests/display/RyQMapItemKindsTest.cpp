// Goal, line, poly and rectangle items: what they draw, their bounds and
// hit tests, the guarded robot reference, and their clones.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cmath>
#include <memory>

#include "RyQTestWarnings.h"
#include "RyQDisplayTestSupport.h"
#include "RyQGoalData.h"
#include "RyQLineData.h"
#include "RyQMapDataLine.h"
#include "RyQMapGoal.h"
#include "RyQMapItemUserPrefs.h"
#include "RyQMapLine.h"
#include "RyQMapPolyArrows.h"
#include "RyQMapPolyDots.h"
#include "RyQMapPolyLine.h"
#include "RyQMapPolyPoints.h"
#include "RyQMapPolySegments.h"
#include "RyQMapPose.h"
#include "RyQMapPoseCross.h"
#include "RyQMapRect.h"
#include "RyQMapRectArrow.h"
#include "RyQPolyData.h"
#include "RyQPoseData.h"
#include "RyQRectData.h"

namespace {

// The three colours differ from one another and from white, so one pixel is enough to tell which
// of an item's colours was painted there, or that nothing was.
const QColor MAIN(200, 0, 0);
const QColor SECOND(0, 0, 200);
const QColor THIRD(0, 150, 0);
const QColor WHITE(Qt::white);

// The view is 200 by 200 pixels, centred on (0, 0) at one pixel per map unit, so the drawing tests
// place their shapes within -100 to 100 and read single pixels back. Members are destroyed in
// reverse order: the view goes first, then the subjects, and the map last. Keep that order when
// adding members. Items that a test holds on the stack or in a smart pointer are gone before any
// of these.
class RyQMapItemKindsTest : public ::testing::Test
{
protected:
  RyQMapItemKindsTest()
    : myViewPrefs(QString(), false), myItemPrefs(QString(), MAIN, SECOND, THIRD, 2, false)
  {
    myView.reset(makeView(&myMap, &myViewPrefs, 200, 200, QPointF(0, 0), 1));
  }

  /// Keeps the subject for the test's life, initialized as a producer
  /// would leave it.
  template <class T> T *keep(T *subject)
  {
    // The fixture becomes the owner here, so a subject must be handed in once and not deleted by
    // the test. The pointer comes back with its own type, which lets a test create, keep and pass
    // on a subject in one expression.
    subject->setInitialized(true);
    mySubjects.emplace_back(subject);
    return subject;
  }

  RyQPolyData *makePoly(const std::vector<QPoint> &points, int robotId = 0)
  {
    RyQPolyData *poly = keep(new RyQPolyData(robotId));
    poly->setPoints(points);
    return poly;
  }

  QColor at(const QImage &image, double x, double y) { return pixelAt(myView.get(), image, x, y); }

  RyQRecordingMap myMap;
  RyQMapViewUserPrefs myViewPrefs;
  RyQMapItemUserPrefs myItemPrefs;
  std::vector<std::unique_ptr<RyQCoordDataSubject>> mySubjects;
  std::unique_ptr<RyQMapView> myView;
};

} // namespace

// ---- goals ----------------------------------------------------------------

TEST_F(RyQMapItemKindsTest, GoalWithoutDrawItemReportsAndDoesNothing)
{
  RyQTestWarnings warnings;
  RyQGoalData *data = keep(new RyQGoalData("G", 0, 0, false, 0, 1));
  RyQMapGoal goal(data, nullptr);
  // The constructor itself reports the null draw item, exactly once. The calls that follow trip a
  // different check, on the stored pointer, which is counted separately at the end.
  EXPECT_EQ(warnings.assertCount("drawItem != NULL"), 1);
  EXPECT_EQ(goal.computeBoundingRect(), RyQRect());
  EXPECT_FALSE(goal.isDrawnIn(RyQRect(-10, -10, 10, 10), myView.get()));
  EXPECT_FALSE(goal.hasToolTip());
  EXPECT_TRUE(goal.toolTipText().isEmpty());
  goal.setSelected(true);
  // The goal holds the selected flag itself, so the flag is set even though there is no draw item
  // to forward it to.
  EXPECT_TRUE(goal.isSelected());
  EXPECT_GE(warnings.assertCount("myDrawItem != NULL"), 4);
}

TEST_F(RyQMapItemKindsTest, GoalForwardsStateAndDrawsAsItsDrawItem)
{
  // The goal needs its own preferences: with 40 in place of the fixture's 2, the cross is large
  // enough for the pixels probed below, (10, 3) in a bar and (-15, -15) in the square between the
  // bars.
  RyQMapItemUserPrefs prefs(QString(), MAIN, SECOND, THIRD, 40, false);
  RyQGoalData *data = keep(new RyQGoalData("Goal A", 0, 0, false, 0, 1));
  // The cross gets no map, and only the goal is added to one. What shows up in the rendered view
  // has therefore been drawn through the goal.
  RyQMapPoseCross *cross = new RyQMapPoseCross(data, &prefs);
  RyQMapGoal *goal = new RyQMapGoal(data, cross, &myMap, 10);
  goal->setVisible(true);
  EXPECT_EQ(goal->drawItem(), cross);
  EXPECT_EQ(goal->boundingRect(), cross->boundingRect());

  goal->setSelected(true);
  EXPECT_TRUE(cross->isSelected());
  goal->setFocused(true);
  EXPECT_TRUE(cross->isFocused());
  goal->setLabelShown(false);
  EXPECT_FALSE(cross->isLabelShown());
  EXPECT_FALSE(goal->isLabelShown());
  // Selection and focus are taken back before rendering, because a focused item is painted in a
  // lighter colour and a selected one gets a frame, which would upset the exact colour
  // comparisons.
  goal->setSelected(false);
  goal->setFocused(false);

  // a cross: main colour bars over a shape-colour square
  const QImage image = renderView(myView.get());
  EXPECT_EQ(at(image, 10, 3), MAIN);
  EXPECT_EQ(at(image, -15, -15), THIRD);

  std::unique_ptr<RyQMapCoordItem> copy(goal->clone(nullptr));
  ASSERT_NE(copy, nullptr);
  RyQMapGoal *goalCopy = qobject_cast<RyQMapGoal *>(copy.get());
  ASSERT_NE(goalCopy, nullptr);
  // Cloning with a null subject gives the copy a subject of its own, so the fixture has to take
  // that one over too. The copy is a local and is destroyed before the subject.
  keep(goalCopy->subject());
  EXPECT_NE(qobject_cast<RyQMapPoseCross *>(goalCopy->drawItem()), nullptr);
  // The copied draw item must be tied to the copy's subject. If it still used the original's, the
  // cloned goal would draw the first goal's pose.
  EXPECT_EQ(goalCopy->drawItem()->subject(), goalCopy->subject());

  RyQTestWarnings warnings;
  // Pose data is a valid subject but of the wrong class for a goal, so clone() refuses it with a
  // null result and a debug message.
  RyQPoseData *pose = keep(new RyQPoseData(0, 1, false));
  EXPECT_EQ(goal->clone(pose), nullptr);
  EXPECT_EQ(warnings.debugCount("RyQMapGoal::clone() given subject was not goal data"), 1);
}

// ---- lines ----------------------------------------------------------------

TEST_F(RyQMapItemKindsTest, LineBoundsAndWhereItCountsAsDrawn)
{
  // A line without length still gets 50 units on each side, so its bounds do not shrink to
  // nothing.
  RyQMapLine zero(keep(new RyQLineData(QPoint(0, 0), QPoint(0, 0))), &myItemPrefs);
  EXPECT_EQ(zero.computeBoundingRect(), RyQRect(-50, -50, 50, 50));

  RyQMapLine line(keep(new RyQLineData(QPoint(0, 0), QPoint(1000, 1000))), &myItemPrefs);
  line.computeBoundingRect();
  EXPECT_EQ(line.penWidth(), 2);
  // This area lies inside the line's bounds but far from the diagonal: its nearest corner, (800,
  // 100), is about 495 units away. A test of the bounds alone would call the line drawn here, so
  // the answer shows that the segment itself is tested. Once selected, the line counts for its
  // whole bounds.
  const RyQRect offSegment(800, 0, 1000, 100);
  EXPECT_FALSE(line.isDrawnIn(offSegment, myView.get()));
  EXPECT_TRUE(line.isDrawnIn(RyQRect(400, 400, 600, 600), myView.get()));
  line.setSelected(true);
  EXPECT_TRUE(line.isDrawnIn(offSegment, myView.get())) << "its frame must be painted";
  EXPECT_FALSE(line.isDrawnIn(RyQRect(3000, 3000, 4000, 4000), myView.get()));
}

TEST_F(RyQMapItemKindsTest, DataLinesDrawInTheClassColour)
{
  RyQMapDataLine *line =
      new RyQMapDataLine(keep(new RyQLineData(QPoint(-80, 10), QPoint(80, 10))), &myItemPrefs,
                         &myMap, -40);
  line->setVisible(true);
  // The colour belongs to the class, so a change reaches every data line in the process. It is
  // saved, changed just for the rendering and put back before the check, so that other tests are
  // not affected. The preferences say red, so a teal pixel proves that the class colour wins.
  const QColor kept = RyQMapDataLine::lineColor();
  RyQMapDataLine::setLineColor(QColor(0, 128, 128));
  const QImage image = renderView(myView.get());
  RyQMapDataLine::setLineColor(kept);
  EXPECT_EQ(at(image, 0, 10), QColor(0, 128, 128));
}

// ---- poly items -----------------------------------------------------------

TEST_F(RyQMapItemKindsTest, PolyBoundsUseEachKindsMargin)
{
  const std::vector<QPoint> points = {{0, 0}, {100, 200}};
  struct Case
  {
    std::unique_ptr<RyQMapPolyItem> item;
    double margin;
  };
  // With a margin of 52 the points (0, 0) and (100, 200) give bounds from (-52, -52) to (152,
  // 252). The items have no map and are destroyed with the array, before their subjects.
  Case cases[] = {
      {std::make_unique<RyQMapPolyArrows>(makePoly(points), &myItemPrefs), 52},
      {std::make_unique<RyQMapPolyDots>(makePoly(points), &myItemPrefs), 52},
      {std::make_unique<RyQMapPolyLine>(makePoly(points), &myItemPrefs), 52},
      {std::make_unique<RyQMapPolyPoints>(makePoly(points), &myItemPrefs), 50},
      {std::make_unique<RyQMapPolySegments>(makePoly(points), &myItemPrefs), 54},
  };
  for (Case &c : cases) {
    SCOPED_TRACE(c.item->metaObject()->className());
    c.item->updateFromSubject();
    EXPECT_EQ(c.item->computeBoundingRect(),
              RyQRect(-c.margin, -c.margin, 100 + c.margin, 200 + c.margin));
  }
  // Without points no margin is added: the bounds are the all-zero rectangle, not a box around the
  // origin.
  RyQMapPolyDots empty(makePoly({}), &myItemPrefs);
  empty.updateFromSubject();
  EXPECT_EQ(empty.computeBoundingRect(), RyQRect(0, 0, 0, 0));
}

TEST_F(RyQMapItemKindsTest, SegmentsDrawPairsAndDropAnOddPoint)
{
  // Five points make the pairs 0-1 and 2-3 and leave point 4 over. The two white probes lie midway
  // between points 1 and 2 and between points 3 and 4, where a connected line would have painted
  // them.
  RyQMapPolySegments *segments = new RyQMapPolySegments(
      makePoly({{-80, 0}, {-20, 0}, {20, 0}, {80, 0}, {80, 60}}), &myItemPrefs, &myMap, 35);
  segments->setVisible(true);
  // No events are processed in this test, so the item is brought up to date by hand before it is
  // rendered.
  segments->updateFromSubject();
  segments->computeBoundingRect();
  const QImage image = renderView(myView.get());
  EXPECT_EQ(at(image, -50, 0), MAIN);
  EXPECT_EQ(at(image, 50, 0), MAIN);
  EXPECT_EQ(at(image, 0, 0), WHITE) << "no segment between points 1 and 2";
  EXPECT_EQ(at(image, 80, 30), WHITE) << "the odd last point is not drawn";
}

TEST_F(RyQMapItemKindsTest, ArrowsPointAtTheRobotAndSurviveItsDeletion)
{
  std::unique_ptr<RyQMapData> mapData(makeMapData({}));
  myMap.setMapData(mapData.get());
  // The id 7 is given to the pose data and to the point list below, which ties the arrows to this
  // robot. The robot item is created first, so it is already on the map when the arrows are made.
  RyQPoseData *robotPose = keep(new RyQPoseData(7, 0, false));
  robotPose->setMapObjectName("robot");
  robotPose->setPose(0, 0, 0);
  QPointer<RyQMapPose> robot = new RyQMapPose(robotPose, &myItemPrefs, &myMap, 50);

  RyQMapItemUserPrefs arrowPrefs(QString(), MAIN, SECOND, THIRD, 40, false);
  // one point to the right of the robot and one exactly on it
  RyQMapPolyArrows *arrows =
      new RyQMapPolyArrows(makePoly({{60, 0}, {0, 0}}, 7), &arrowPrefs, &myMap, 35);
  arrows->updateFromSubject();
  arrows->computeBoundingRect();
  // Draws the arrows alone on a blank image, so the robot item cannot cover the pixels under test.
  // The transform puts map (x, y) at pixel (100 + x, 100 - y), with y upwards.
  auto drawArrows = [&] {
    QImage image(200, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setWorldTransform(QTransform(1, 0, 0, -1, 100, 100));
    arrows->draw(myView.get(), RyQRect(), &painter, 1);
    return image;
  };
  QImage image = drawArrows();
  // the tip is at the point, the base 40 mm further out, 10 mm either side
  EXPECT_EQ(image.pixelColor(100 + 90, 100), MAIN);
  // At x = 97 the arrow is 37 of its 40 units from the tip, so it is about 9.25 wide on either
  // side and covers y = 5. This tells a filled head from a thin line.
  EXPECT_EQ(image.pixelColor(100 + 97, 100 - 5), MAIN);
  EXPECT_EQ(image.pixelColor(100 + 55, 100), WHITE);
  // the point on the robot has no direction; it is drawn along +x
  EXPECT_EQ(image.pixelColor(100 + 20, 100), MAIN);
  EXPECT_EQ(image.pixelColor(100 - 30, 100), WHITE);

  // the robot item goes first: the arrows now point at the points' centre
  delete robot.data();
  image = drawArrows();
  EXPECT_EQ(image.pixelColor(100 + 90, 100), MAIN);
  // The centre of (60, 0) and (0, 0) is (30, 0). The arrow at the origin now points right towards
  // it, so its body lies on the left, from 0 to -40, and covers x = -30. The other arrow already
  // pointed left and stays as it was.
  EXPECT_EQ(image.pixelColor(100 - 30, 100), MAIN);
}

TEST_F(RyQMapItemKindsTest, PolyLineStartsAtTheRobotWhenAsked)
{
  std::unique_ptr<RyQMapData> mapData(makeMapData({}));
  myMap.setMapData(mapData.get());
  RyQPoseData *robotPose = keep(new RyQPoseData(3, 0, false));
  robotPose->setMapObjectName("robot");
  robotPose->setPose(-80, -80, 0);
  new RyQMapPose(robotPose, &myItemPrefs, &myMap, 50);
  // The list has a single point, so it has no line of its own. A coloured pixel at (0, -80),
  // midway between robot and point, can come only from the joining line. The robot item is not
  // made visible and cannot paint it.
  RyQMapPolyLine *path = new RyQMapPolyLine(makePoly({{80, -80}}, 3), &myItemPrefs, &myMap, 35);
  path->setVisible(true);
  path->updateFromSubject();
  path->computeBoundingRect();
  QImage image = renderView(myView.get());
  EXPECT_EQ(at(image, 0, -80), WHITE) << "switch off: no joining line";
  path->setStartsAtRobot(true);
  image = renderView(myView.get());
  EXPECT_EQ(at(image, 0, -80), MAIN);

  std::unique_ptr<RyQMapCoordItem> copy(path->clone(nullptr));
  ASSERT_NE(copy, nullptr);
  keep(copy->subject());
  EXPECT_TRUE(static_cast<RyQMapPolyLine *>(copy.get())->startsAtRobot());
  RyQPoseData *pose = keep(new RyQPoseData(0, 1, false));
  EXPECT_EQ(path->clone(pose), nullptr);
}

// ---- rectangles -----------------------------------------------------------

TEST_F(RyQMapItemKindsTest, RectangleDrawsItsRotatedCorners)
{
  RyQRectData *data = keep(new RyQRectData());
  // Turned by 90 degrees, the 120 by 40 rectangle reaches from -20 to 20 in x and from -60 to 60
  // in y, and a margin of 50 gives the expected bounds. (0, 50) is inside only after the turn,
  // (50, 0) only before it.
  data->setRect(QPoint(-60, -20), QPoint(60, 20), 90);
  RyQMapRect *rect = new RyQMapRect(data, &myItemPrefs, &myMap, -10);
  rect->setVisible(true);
  EXPECT_EQ(rect->computeBoundingRect(), RyQRect(-70, -110, 70, 110));
  const QImage image = renderView(myView.get());
  EXPECT_EQ(at(image, 0, 50), MAIN);
  EXPECT_EQ(at(image, 50, 0), WHITE);
}

TEST_F(RyQMapItemKindsTest, ArrowRectangleSplitsLongRectanglesAtMostFiveTimes)
{
  struct Case
  {
    int length;
    int arrows;
  };
  // Each split doubles the arrows. A 300 by 100 rectangle is halved once, into parts of 150 by
  // 100. At 100000 the parts are still 3125 long after five rounds, but splitting stops there, at
  // 2 to the power of 5, which is 32.
  const Case cases[] = {{100, 1}, {300, 2}, {100 * 1000, 32}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.length);
    RyQRectData *data = keep(new RyQRectData());
    // The corner points are inclusive, so a length of 100 ends at 99.
    data->setRect(QPoint(0, 0), QPoint(c.length - 1, 99), 0);
    RyQMapRectArrow item(data, &myItemPrefs);
    EXPECT_EQ(item.arrowCount(), c.arrows);
    EXPECT_EQ(item.localArrowPoints().size(), 7 * c.arrows);
  }
  // a square's arrow: head tip on the high-x edge, shaft back to low x
  RyQRectData *square = keep(new RyQRectData());
  square->setRect(QPoint(0, 0), QPoint(99, 99), 0);
  RyQMapRectArrow item(square, &myItemPrefs);
  // The size is asserted because the reads at indexes 1 and 4 would be out of range in a shorter
  // polygon.
  ASSERT_EQ(item.localArrowPoints().size(), 7);
  EXPECT_EQ(item.localArrowPoints().at(1), QPoint(99, 50));
  EXPECT_EQ(item.localArrowPoints().at(4).x(), 0);

  // turning keeps the local layout and only maps it anew
  const QPolygon local = item.localArrowPoints();
  square->setRotation(90);
  square->emitDataChanged();
  item.updateFromSubject();
  EXPECT_EQ(item.localArrowPoints(), local);
  EXPECT_NE(item.mapArrowPoints(), local);
}
