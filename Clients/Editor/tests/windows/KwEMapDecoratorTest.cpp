// The item decorators follow the map's selection, draw magenta handles on
// the one selected line, rectangle or pose, and tell which handle lies
// under the mouse.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <cmath>
#include <memory>

#include "KwEMapInsertItemDecorator.h"
#include "KwEMapLineDecorator.h"
#include "KwEMapPoseDecorator.h"
#include "KwEMapRectDecorator.h"
#include "KwEMapView.h"
#include "RyQLineData.h"
#include "RyQMap.h"
#include "RyQMapItemUserPrefs.h"
#include "RyQMapLine.h"
#include "RyQMapPoseCircle.h"
#include "RyQMapRect.h"
#include "RyQPoseData.h"
#include "RyQRectData.h"

namespace {

const QColor MAGENTA(255, 0, 255);

void deliverPosted()
{
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
}

QImage picture(QWidget *view)
{
  return view->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

/// The number of handle points with a magenta square drawn around them:
/// the pixels diagonally next to the point's own (which holds a black
/// dot) are magenta.  Selection frames, magenta too, run straight through
/// or around the points and never cover all four.
int drawnHandles(KwEMapView *view, const QPolygon &points)
{
  const QImage image = picture(view);
  int count = 0;
  for (const QPoint &point : points) {
    const QPoint at = view->mapToScreen(QPointF(point)).toPoint();
    bool all = true;
    for (const QPoint &step : {QPoint(1, 1), QPoint(-1, 1), QPoint(1, -1), QPoint(-1, -1)})
      all = all && image.valid(at + step) && QColor(image.pixel(at + step)) == MAGENTA;
    count += all ? 1 : 0;
  }
  return count;
}

/// A map without data holding a line, a rectangle and a pose, shown in an
/// editor map view with the decorators the map pane gives it.
class KwEMapDecoratorTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    myMap = std::make_unique<RyQMap>();
    myView = std::make_unique<KwEMapView>(myMap.get(), static_cast<QWidget *>(nullptr));
    myView->resize(400, 400);
    // 20 pixels per metre: a 200 mm handle is 10 pixels wide.
    myView->setZoom(QPointF(0, 0), 0.02);

    myLineData = std::make_unique<RyQLineData>(QPoint(-5000, 3000), QPoint(5000, 3000), 0, false);
    myLine = new RyQMapLine(myLineData.get(), &myItemPrefs, myMap.get(), 0);
    myRectData = std::make_unique<RyQRectData>(0, false);
    myRectData->setRect(QPoint(-2000, -2000), QPoint(2000, 2000), 0);
    myRectData->setInitialized(true);
    myRect = new RyQMapRect(myRectData.get(), &myItemPrefs, myMap.get(), 0);
    myPoseData = std::make_unique<RyQPoseData>(0, RyQPoseData::HEADING_REQUIRED, false);
    myPoseData->setPose(-6000, -6000, 90);
    myPoseData->setInitialized(true);
    myPose = new RyQMapPoseCircle(myPoseData.get(), &myPosePrefs, myMap.get(), 0);
    for (RyQMapCoordItem *item : {static_cast<RyQMapCoordItem *>(myLine),
                                  static_cast<RyQMapCoordItem *>(myRect),
                                  static_cast<RyQMapCoordItem *>(myPose)}) {
      item->setSelectable(true);
      item->show();
    }
    myLineDecorator = new KwEMapLineDecorator(nullptr, &myResizerPrefs, nullptr, 0);
    myRectDecorator = new KwEMapRectDecorator(nullptr, &myResizerPrefs, nullptr, 0);
    myPoseDecorator = new KwEMapPoseDecorator(nullptr, &myPoseResizerPrefs, nullptr, 0);
    myInsertDecorator = new KwEMapInsertItemDecorator(nullptr, &myInsertPrefs, nullptr, 0);
    for (KwEMapCoordItemDecorator *decorator :
         {static_cast<KwEMapCoordItemDecorator *>(myLineDecorator),
          static_cast<KwEMapCoordItemDecorator *>(myRectDecorator),
          static_cast<KwEMapCoordItemDecorator *>(myPoseDecorator),
          static_cast<KwEMapCoordItemDecorator *>(myInsertDecorator)})
      myView->addDecorator(decorator);
    deliverPosted();
  }

  void TearDown() override
  {
    myView.reset();
    myMap.reset();
    deliverPosted();
  }

  /// The decorators attached to an item.
  QList<KwEMapCoordItemDecorator *> attached()
  {
    QList<KwEMapCoordItemDecorator *> result;
    for (KwEMapCoordItemDecorator *decorator : myView->decorators())
      if (decorator->realMapItem() != nullptr)
        result.append(decorator);
    return result;
  }

  RyQMapItemUserPrefs myItemPrefs{"item", QColor(Qt::black), 10, false};
  RyQMapItemUserPrefs myPosePrefs{"pose", QColor(Qt::black), 600, false};
  RyQMapItemUserPrefs myResizerPrefs{"resizer", MAGENTA, 200, false};
  RyQMapItemUserPrefs myPoseResizerPrefs{"resizer", MAGENTA, 150, false};
  RyQMapItemUserPrefs myInsertPrefs{"resizer", MAGENTA, 250, false};
  std::unique_ptr<RyQMap> myMap;
  std::unique_ptr<KwEMapView> myView;
  std::unique_ptr<RyQLineData> myLineData;
  std::unique_ptr<RyQRectData> myRectData;
  std::unique_ptr<RyQPoseData> myPoseData;
  RyQMapLine *myLine = nullptr;
  RyQMapRect *myRect = nullptr;
  RyQMapPoseCircle *myPose = nullptr;
  KwEMapLineDecorator *myLineDecorator = nullptr;
  KwEMapRectDecorator *myRectDecorator = nullptr;
  KwEMapPoseDecorator *myPoseDecorator = nullptr;
  KwEMapInsertItemDecorator *myInsertDecorator = nullptr;
};

} // namespace

TEST_F(KwEMapDecoratorTest, TheViewKeepsItsDecoratorsOnTheTopLayerHiddenAndUnselectable)
{
  const QList<KwEMapCoordItemDecorator *> decorators = myView->decorators();
  ASSERT_EQ(decorators.size(), 4);
  for (KwEMapCoordItemDecorator *decorator : decorators) {
    EXPECT_EQ(decorator->map(), myMap.get());
    EXPECT_EQ(decorator->layer(), 100);
    EXPECT_FALSE(decorator->isVisible());
    EXPECT_FALSE(decorator->isSelectable());
    EXPECT_EQ(decorator->realMapItem(), nullptr);
  }
  EXPECT_EQ(myLineDecorator->handleSize(), 200);
  EXPECT_EQ(myPoseDecorator->handleSize(), 150);
  EXPECT_EQ(myInsertDecorator->handleSize(), 250);
}

TEST_F(KwEMapDecoratorTest, OneSelectedObjectGetsMagentaHandlesFromItsOwnDecorator)
{
  struct Case
  {
    const char *what;
    RyQMapCoordItem *item;
    KwEMapCoordItemDecorator *decorator;
    QPolygon handles;
  } cases[] = {
      {"line", myLine, myLineDecorator, QPolygon({QPoint(-5000, 3000), QPoint(5000, 3000)})},
      {"rectangle", myRect, myRectDecorator, myRectData->getPoints()},
      // Half the pose item's 600 along the heading of 90 degrees.
      {"pose", myPose, myPoseDecorator, QPolygon({QPoint(-5999, -5700)})},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    myMap->setSelection(c.item);
    deliverPosted();
    ASSERT_EQ(attached(), QList<KwEMapCoordItemDecorator *>({c.decorator}));
    EXPECT_TRUE(c.decorator->isVisible());
    EXPECT_EQ(c.decorator->handlePoints(), c.handles);
    EXPECT_EQ(c.decorator->handleCount(), c.handles.size());
    EXPECT_EQ(drawnHandles(myView.get(), c.handles), c.handles.size());
  }

  // Two objects selected: no decorator, no handles.
  myMap->selectItem(myLine);
  deliverPosted();
  EXPECT_TRUE(attached().isEmpty());
  for (KwEMapCoordItemDecorator *decorator : myView->decorators())
    EXPECT_FALSE(decorator->isVisible());
  EXPECT_EQ(drawnHandles(myView.get(), cases[0].handles), 0);
}

TEST_F(KwEMapDecoratorTest, HandlesFollowTheObjectAndAnUnselectableObjectGetsNone)
{
  myMap->setSelection(myLine);
  deliverPosted();
  myLineData->setPoints(QPoint(0, 0), QPoint(1000, 1000));
  deliverPosted();
  EXPECT_EQ(myLineDecorator->handlePoints(), QPolygon({QPoint(0, 0), QPoint(1000, 1000)}));

  myMap->clearSelection();
  myRect->setSelectable(false);
  myMap->setSelection(myRect);
  deliverPosted();
  EXPECT_TRUE(attached().isEmpty());
}

TEST_F(KwEMapDecoratorTest, PoseHandleFollowsTheHeadingMode)
{
  // A pose that can have no heading: attached, but never shown.
  myPoseData->setHeadingMode(RyQPoseData::HEADING_NONE);
  myPoseData->setHasHeading(false);
  myMap->setSelection(myPose);
  deliverPosted();
  EXPECT_EQ(myPoseDecorator->realMapItem(), myPose);
  EXPECT_FALSE(myPoseDecorator->isVisible());
  EXPECT_EQ(drawnHandles(myView.get(), QPolygon({QPoint(-5999, -5700), QPoint(-6000, -6000)})), 0);
  myMap->clearSelection();
  deliverPosted();

  // An optional heading that is off: the handle sits on the pose point.
  myPoseData->setHeadingMode(RyQPoseData::HEADING_OPTIONAL);
  myPoseData->setHasHeading(false);
  deliverPosted();
  myMap->setSelection(myPose);
  deliverPosted();
  EXPECT_TRUE(myPoseDecorator->isVisible());
  EXPECT_EQ(myPoseDecorator->handlePoints(), QPolygon({QPoint(-6000, -6000)}));
  myPoseData->setHasHeading(true);
  deliverPosted();
  EXPECT_EQ(myPoseDecorator->handlePoints(), QPolygon({QPoint(-5999, -5700)}));
}

TEST_F(KwEMapDecoratorTest, FindHandlePrefersTheSelectedHandleElseTheFirstOrTheLast)
{
  myLineData->setPoints(QPoint(0, 0), QPoint(100, 0));
  myMap->setSelection(myLine);
  deliverPosted();
  // Half size 100.5: a rectangle at x = 50 meets both squares.
  const RyQRect both(49, -1, 51, 1);
  struct Case
  {
    int selected;
    int expected;
  } cases[] = {{-1, 0}, {1, 0}, {2, 1}, {0, 1}};
  for (const Case &c : cases) {
    myLineDecorator->setSelectedHandle(c.selected);
    EXPECT_EQ(myLineDecorator->findHandle(both), c.expected) << c.selected;
  }
  myLineDecorator->setSelectedHandle(-1);
  EXPECT_EQ(myLineDecorator->findHandle(RyQRect(300, 300, 310, 310)), -1);

  // The pick test remembers the handle under the rectangle.
  EXPECT_TRUE(myLineDecorator->isDrawnIn(RyQRect(150, -1, 152, 1), myView.get()));
  EXPECT_EQ(myLineDecorator->selectedHandle(), 2);
  EXPECT_FALSE(myLineDecorator->isDrawnIn(RyQRect(300, 300, 310, 310), myView.get()));
  EXPECT_EQ(myLineDecorator->selectedHandle(), -1);
}

TEST_F(KwEMapDecoratorTest, TheRotationArrowCanBePickedOnlyWhileItIsDrawnLargeEnough)
{
  myRectData->setRotation(90);
  deliverPosted();
  myMap->setSelection(myRect);
  deliverPosted();
  EXPECT_DOUBLE_EQ(myRectDecorator->rotation(), 90);
  EXPECT_EQ(myRectDecorator->rotationCenter(), QPoint(0, 0));
  picture(myView.get());
  // The arm points up: 75 pixels is 3750 mm, more than 5/8 of the 4001 mm
  // side, so the arm is 2500 long and the arrowhead ends there.
  const QRect head = myRectDecorator->rotationHandleRect();
  ASSERT_TRUE(head.isValid());
  EXPECT_EQ(head.bottom() + 0, 2500);
  const RyQRect onHead(-10, 2400, 10, 2420);
  EXPECT_TRUE(myRectDecorator->isDrawnIn(onHead, myView.get()));
  EXPECT_EQ(myRectDecorator->selectedHandle(), 0);
  // On a corner handle instead: handle 3 is the third corner.
  const QPoint corner = myRectData->getPoints().at(2);
  EXPECT_TRUE(myRectDecorator->isDrawnIn(
      RyQRect(corner.x() - 1, corner.y() - 1, corner.x() + 1, corner.y() + 1), myView.get()));
  EXPECT_EQ(myRectDecorator->selectedHandle(), 3);

  // Far out the handles are below 0.4 pixel: nothing to draw, nothing to hit.
  myView->setZoom(QPointF(0, 0), 0.001);
  picture(myView.get());
  EXPECT_EQ(myRectDecorator->rotationHandleRect(), QRect(0, 0, 0, 0));
  EXPECT_FALSE(myRectDecorator->isDrawnIn(onHead, myView.get()));
}

TEST_F(KwEMapDecoratorTest, ASmallRectangleKeepsAnArmOfFourHandleSizes)
{
  myRectData->setRect(QPoint(-50, -50), QPoint(50, 50), 0);
  myRectData->emitDataChanged();
  myMap->setSelection(myRect);
  deliverPosted();
  picture(myView.get());
  const QRect head = myRectDecorator->rotationHandleRect();
  ASSERT_TRUE(head.isValid());
  // Pointing right, 4 x 200 long.
  EXPECT_EQ(head.right(), 800);
}

TEST_F(KwEMapDecoratorTest, DecoratorsAreNotClonedAndNeedAMapView)
{
  EXPECT_EQ(myLineDecorator->clone(nullptr), nullptr);
  KwEMapView noMap(nullptr, static_cast<QWidget *>(nullptr));
  RyQMapItemUserPrefs prefs("resizer", MAGENTA, 200, false);
  auto *decorator = new KwEMapLineDecorator(nullptr, &prefs, nullptr, 0);
  noMap.addDecorator(decorator);
  EXPECT_TRUE(noMap.decorators().isEmpty());
  EXPECT_EQ(decorator->map(), nullptr);
  delete decorator;
}
