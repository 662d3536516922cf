// Dragging a decorator's handle: the line and rectangle resizers and the
// rectangle rotator push one undo step per drag, nothing for a click, and
// follow the snapping switch.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <cmath>
#include <memory>

#include "KwEMapLineDecorator.h"
#include "KwEMapLineResizer.h"
#include "KwEMapPoseDecorator.h"
#include "KwEMapPoseResizer.h"
#include "KwEMapRectDecorator.h"
#include "KwEMapRectResizer.h"
#include "KwEMapRectRotator.h"
#include "KwEUndoStack.h"
#include "RyQLineData.h"
#include "RyQMap.h"
#include "RyQMapCoordItemSnapUpdater.h"
#include "RyQMapData.h"
#include "RyQMapItemUserPrefs.h"
#include "RyQMapLine.h"
#include "RyQMapPoseCircle.h"
#include "RyQMapRect.h"
#include "RyQPoseData.h"
#include "RyQRectData.h"

namespace {

// 10 pixels per metre: one pixel is 100 mm.
constexpr double ZOOM = 0.01;

// A square reaching 2 mm to each side of the point, handed to createUpdater as the area of the
// mouse press.
RyQRect around(const QPoint &point)
{
  return RyQRect(point.x() - 2, point.y() - 2, point.x() + 2, point.y() + 2);
}

// Holds a map with one line and one rectangle, both centred on or starting at the origin, and a
// decorator for each. Tests select an item, ask its decorator for an updater at a press point, run
// drags through it, and then read the item's data and the undo stack.
class KwEMapResizerTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    myData = std::make_unique<RyQMapData>(RyQNullableString(QStringLiteral("resizer.map")));
    myMap = std::make_unique<RyQMap>(myData.get());
    myLineData = std::make_unique<RyQLineData>(QPoint(0, 0), QPoint(1000, 0), 0, false);
    myLineData->setMapObjectName("wall");
    myLine = new RyQMapLine(myLineData.get(), &myItemPrefs, myMap.get(), 0);
    myRectData = std::make_unique<RyQRectData>(0, false);
    myRectData->setMapObjectName("area");
    myRectData->setRect(QPoint(-1000, -1000), QPoint(1000, 1000), 0);
    myRectData->setInitialized(true);
    myRect = new RyQMapRect(myRectData.get(), &myItemPrefs, myMap.get(), 0);
    for (RyQMapCoordItem *item :
         {static_cast<RyQMapCoordItem *>(myLine), static_cast<RyQMapCoordItem *>(myRect)})
      item->setSelectable(true);
    myLineDecorator = new KwEMapLineDecorator(nullptr, &myResizerPrefs, nullptr, 0);
    myRectDecorator = new KwEMapRectDecorator(nullptr, &myResizerPrefs, nullptr, 0);
    myMap->addItem(myLineDecorator, 100);
    myMap->addItem(myRectDecorator, 100);
    // The stack is shared by the whole process, so steps left by another test would upset the
    // canUndo checks; it is emptied here and again in TearDown.
    myStack = KwEUndoStack::getIt();
    ASSERT_NE(myStack, nullptr);
    myStack->clear();
    deliver();
  }

  // The snapping switch is static and outlives the fixture, so a test that turned it on would
  // change the drags of the next one.
  void TearDown() override
  {
    RyQMapCoordItemSnapUpdater::setSnapOn(false);
    myStack->clear();
    // The map goes by hand at this point because myLineData and myRectData are declared after it
    // and would otherwise be destroyed first, while its items still hold their addresses.
    myMap.reset();
    deliver();
  }

  // No event loop runs in these tests, so posted events wait until this call. Call it after a
  // selection, an undo or a removal, before relying on the outcome.
  static void deliver() { QCoreApplication::sendPostedEvents(); }

  // The first point is the press, the rest are mouse moves, and endEdit is the release. A list of
  // one point is a click, as the loop then makes no move; an empty list is not allowed. One
  // updater can serve several drags in turn.
  void drag(RyQMapCoordItemUpdater *updater, const QList<QPointF> &points, double zoom = ZOOM)
  {
    updater->startEdit(points.first(), zoom);
    for (int i = 1; i < points.size(); ++i)
      updater->moveTo(points.at(i), zoom);
    updater->endEdit();
    deliver();
  }

  // Items and decorators take these preferences by address, so they stand ahead of myMap and
  // outlive it.
  RyQMapItemUserPrefs myItemPrefs{"item", QColor(Qt::black), 10, false};
  RyQMapItemUserPrefs myResizerPrefs{"resizer", QColor(255, 0, 255), 200, false};
  std::unique_ptr<RyQMapData> myData;
  std::unique_ptr<RyQMap> myMap;
  std::unique_ptr<RyQLineData> myLineData;
  std::unique_ptr<RyQRectData> myRectData;
  RyQMapLine *myLine = nullptr;
  RyQMapRect *myRect = nullptr;
  KwEMapLineDecorator *myLineDecorator = nullptr;
  KwEMapRectDecorator *myRectDecorator = nullptr;
  KwEUndoStack *myStack = nullptr;
};

} // namespace

TEST_F(KwEMapResizerTest, ADragOfALineEndIsOneUndoStepAndAClickIsNone)
{
  myMap->setSelection(myLine);
  deliver();
  // Grabbed 30 mm beside the end: the end keeps that distance to the mouse.
  RyQMapCoordItemUpdater *updater = myLineDecorator->createUpdater(around(QPoint(970, 0)));
  auto *resizer = dynamic_cast<KwEMapLineResizer *>(updater);
  ASSERT_NE(resizer, nullptr);
  EXPECT_TRUE(resizer->isMoveEnd());
  // A press far from both ends gets no updater.
  EXPECT_EQ(myLineDecorator->createUpdater(around(QPoint(5000, 5000))), nullptr);

  // A click, and a drag that stays within a pixel of the press.
  drag(resizer, {QPointF(970, 0)});
  // The mouse moves 60 mm and 40 mm, about 0.7 of a pixel at this zoom, so the end must not
  // follow.
  drag(resizer, {QPointF(970, 0), QPointF(1030, 40)});
  EXPECT_FALSE(myStack->canUndo());
  EXPECT_EQ(myLineData->getEndPoint(), QPoint(1000, 0));

  // The grab offset is 1000 - 970 = 30 mm in x, so a release at (2000, 500) puts the end at (2030,
  // 500).
  drag(resizer, {QPointF(970, 0), QPointF(1500, 300), QPointF(2000, 500)});
  EXPECT_EQ(myLineData->getEndPoint(), QPoint(2030, 500));
  EXPECT_EQ(myLineData->getStartPoint(), QPoint(0, 0));
  EXPECT_EQ(myStack->undoDescription(), "Resize wall");
  myStack->undo();
  deliver();
  EXPECT_EQ(myLineData->getEndPoint(), QPoint(1000, 0));
  // A single undo took back both moves of the drag.
  EXPECT_FALSE(myStack->canUndo());
}

TEST_F(KwEMapResizerTest, SnappingKeepsADraggedLineStraightAndIgnoresTheGrabOffset)
{
  myMap->setSelection(myLine);
  deliver();
  RyQMapCoordItemUpdater *resizer = myLineDecorator->createUpdater(around(QPoint(0, 30)));
  ASSERT_NE(resizer, nullptr);
  RyQMapCoordItemSnapUpdater::setSnapOn(true);
  // The start moves; the end at (1000, 0) is the anchor.
  drag(resizer, {QPointF(0, 30), QPointF(-2000, 150)});
  // Seen from the anchor the mouse is 3000 mm left and 150 mm off the axis, about 3 degrees, so
  // the line snaps to horizontal: x comes from the mouse, y from the anchor. With the grab offset
  // kept, x would be the same but y would start from 120.
  EXPECT_EQ(myLineData->getStartPoint(), QPoint(-2000, 0));
  EXPECT_EQ(myLineData->getEndPoint(), QPoint(1000, 0));
}

TEST_F(KwEMapResizerTest, ADragOfARectangleCornerMovesThatCornerAndUndoesAtOnce)
{
  myMap->setSelection(myRect);
  deliver();
  const QPoint corner = myRectData->getCorner(2);
  RyQMapCoordItemUpdater *updater = myRectDecorator->createUpdater(around(corner));
  auto *resizer = dynamic_cast<KwEMapRectResizer *>(updater);
  ASSERT_NE(resizer, nullptr);
  EXPECT_EQ(resizer->corner(), 2);

  drag(resizer, {QPointF(corner), QPointF(corner + QPoint(200, 200)),
                 QPointF(corner + QPoint(500, 700))});
  // Moves count from the press and do not add up: the result is (500, 700) from the old corner,
  // not (700, 900).
  EXPECT_EQ(myRectData->getCorner(2), corner + QPoint(500, 700));
  EXPECT_EQ(myRectData->getCorner(0), QPoint(-1000, -1000));
  EXPECT_EQ(myStack->undoDescription(), "Resize area");
  myStack->undo();
  deliver();
  EXPECT_EQ(myRectData->getCorner(2), corner);
  EXPECT_FALSE(myStack->canUndo());
}

TEST_F(KwEMapResizerTest, TheRotatorTurnsTheRectangleTowardTheMouse)
{
  myMap->setSelection(myRect);
  deliver();
  // Away from every corner: the press was on the rotation arrow.
  RyQMapCoordItemUpdater *updater = myRectDecorator->createUpdater(around(QPoint(1500, 0)));
  auto *rotator = dynamic_cast<KwEMapRectRotator *>(updater);
  ASSERT_NE(rotator, nullptr);

  // Seen from the centre at (0, 0), the mouse goes from 0 degrees through about 22 to 90.
  drag(rotator, {QPointF(1500, 0), QPointF(1500, 600), QPointF(0, 1500)});
  EXPECT_NEAR(myRectData->getRotation(), 90, 0.1);
  EXPECT_EQ(myStack->undoDescription(), "Rotate area");
  myStack->undo();
  deliver();
  EXPECT_DOUBLE_EQ(myRectData->getRotation(), 0);

  // Within 7 pixels of the centre the mouse turns nothing.
  drag(rotator, {QPointF(1500, 0), QPointF(400, 400)});
  // The point (400, 400) is about 566 mm from the centre, 5.7 pixels, so its 45 degrees are
  // ignored.
  EXPECT_FALSE(myStack->canUndo());

  // Snapping turns in steps of 45 degrees.
  RyQMapCoordItemSnapUpdater::setSnapOn(true);
  // The mouse stands at about 41 degrees, which snaps to 45.
  drag(rotator, {QPointF(1500, 0), QPointF(1500, 1300)});
  EXPECT_NEAR(myRectData->getRotation(), 45, 1e-6);
}

TEST_F(KwEMapResizerTest, DraggingAPoseHeadingFollowsItsHeadingMode)
{
  RyQMapItemUserPrefs posePrefs("pose", QColor(Qt::black), 600, false);
  auto *decorator = new KwEMapPoseDecorator(nullptr, &myResizerPrefs, nullptr, 0);
  myMap->addItem(decorator, 100);
  // 1 pixel is 10 mm: 7 pixels are 70 mm.
  const double zoom = 0.1;
  struct Case
  {
    int mode;
    bool turns;
    // The heading and its presence after a drag that ends almost on the pose point: a required
    // heading falls back to 0, an optional one is dropped.
    double headingNearPoint;
    bool hasHeadingNearPoint;
  } cases[] = {{RyQPoseData::HEADING_REQUIRED, true, 0, true},
               {RyQPoseData::HEADING_OPTIONAL, true, 0, false},
               {RyQPoseData::HEADING_NONE, false, 0, false}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.mode);
    // The last drag of a turning case leaves its step on the stack, which would fail the next
    // case's first canUndo check.
    myStack->clear();
    RyQPoseData pose(0, c.mode, false);
    pose.setMapObjectName("dock");
    pose.setPose(0, 0, 45);
    pose.setInitialized(true);
    auto *item = new RyQMapPoseCircle(&pose, &posePrefs, myMap.get(), 0);
    item->setSelectable(true);
    myMap->setSelection(item);
    deliver();
    // The decorator has to have taken up the new selection, or the handle read next would not be
    // this pose's.
    ASSERT_EQ(decorator->realMapItem(), item);
    const QPoint handle = decorator->handlePoints().first();
    auto *resizer = dynamic_cast<KwEMapPoseResizer *>(decorator->createUpdater(around(handle)));
    ASSERT_NE(resizer, nullptr);

    const double before = pose.heading();
    // The release at (0, 300) is 30 pixels straight along y from the pose, well outside the 7
    // pixel limit, hence 90 degrees.
    drag(resizer, {QPointF(handle), QPointF(100, 200), QPointF(0, 300)}, zoom);
    if (c.turns) {
      EXPECT_NEAR(pose.heading(), 90, 1);
      EXPECT_EQ(myStack->undoDescription(), "Change heading of dock");
      myStack->undo();
      deliver();
      EXPECT_DOUBLE_EQ(pose.heading(), before);
    }
    EXPECT_FALSE(myStack->canUndo());

    // Back onto the pose point.
    drag(resizer, {QPointF(handle), QPointF(20, 20)}, zoom);
    // The point (20, 20) is about 28 mm or 2.8 pixels from the pose. Unlike the rectangle's
    // rotator near its centre, this still changes the heading and makes a step.
    EXPECT_EQ(myStack->canUndo(), c.turns);
    if (c.turns) {
      EXPECT_DOUBLE_EQ(pose.heading(), c.headingNearPoint);
      EXPECT_EQ(pose.hasHeading(), c.hasHeadingNearPoint);
    }
    // The item holds the addresses of pose and posePrefs, and pose ends with this pass of the
    // loop, so the item leaves the map first.
    myMap->clearSelection();
    myMap->removeItem(item, true);
    deliver();
  }
}

// The jump lies just right of straight down: (0, -5) gives 270 and (-1, -100) gives 180 + 89.43,
// while (1, -100) gives -89.43. The point (0, 0), which has no direction, gives 0.
TEST(KwEMapRectRotatorAngleTest, AnglesRunFromMinus90ToBelow270)
{
  struct Case
  {
    double x, y, expected;
  } cases[] = {{1, 0, 0},         {1, 1, 45},         {0, 5, 90},  {-1, 1, 135},
               {-1, 0, 180},      {0, -5, 270},       {0, 0, 0},
               // Straight below, a little to the left or right.
               {-1, -100, 269.43}, {1, -100, -89.43}};
  for (const Case &c : cases)
    EXPECT_NEAR(KwEMapRectRotator::angleOf(c.x, c.y, c.y), c.expected, 0.01) << c.x << "," << c.y;
}
