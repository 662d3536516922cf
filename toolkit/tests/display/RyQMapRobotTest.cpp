// The robot item: where it draws its outline and heading line on screen
// for every heading and view rotation, the size thresholds of the heading
// line and the rounded corners, its bounds and hit tests, its state colours,
// its tooltip and its clones.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPointer>
#include <cmath>
#include <limits>
#include <memory>

#include "RyQTestWarnings.h"
#include "RyQDisplayTestSupport.h"
#include "RyQMapItemUserPrefs.h"
#include "RyQMapRobot.h"
#include "RyQPoseData.h"
#include "RyQRobotData.h"
#include "RyQSignalSpy.h"
#include "RyQTestEnv.h"

namespace {

const QColor MAIN(200, 0, 0);
const QColor SECOND(0, 0, 200);
const QColor WHITE(Qt::white);

class RyQMapRobotTest : public ::testing::Test
{
protected:
  RyQMapRobotTest()
    : myViewPrefs(QString(), false), myItemPrefs(QString(), MAIN, SECOND, MAIN, 500, false)
  {
    myView.reset(makeView(&myMap, &myViewPrefs, 200, 200, QPointF(0, 0), 0.2));
  }

  /// Robot data at the pose, initialized as the robot's producer leaves it.
  RyQRobotData *makeData(int x, int y, double heading, int width = 500, int front = 250,
                         int rear = 250)
  {
    RyQRobotData *data = new RyQRobotData(0);
    mySubjects.emplace_back(data);
    data->setPhysicalInfo("type", "", width, front, rear, false);
    data->setPose(x, y, heading);
    data->setInitialized(true);
    return data;
  }

  /// Paints the item alone on white at the view's size and transforms.
  QImage paint(RyQMapRobot &robot)
  {
    QImage image(myView->width(), myView->height(), QImage::Format_RGB32);
    image.fill(WHITE);
    QPainter painter(&image);
    robot.paint(myView.get(), myView->visibleMapRect(), &painter, 1);
    painter.end();
    return image;
  }

  /// The colour at the screen point of the map point.
  QColor at(const QImage &image, const QPointF &map)
  {
    const QPointF s = myView->mapToScreen(map);
    return image.pixelColor(static_cast<int>(std::floor(s.x())), static_cast<int>(std::floor(s.y())));
  }

  /// The map point at the fraction of the way from the robot's centre to
  /// its front, or (negative fraction) towards its rear.
  static QPointF along(double x, double y, double heading, double distance)
  {
    const double a = heading * 3.1415926535 / 180.0;
    return QPointF(x + distance * std::cos(a), y + distance * std::sin(a));
  }

  RyQMap myMap;
  RyQMapViewUserPrefs myViewPrefs;
  RyQMapItemUserPrefs myItemPrefs;
  std::vector<std::unique_ptr<RyQCoordDataSubject>> mySubjects;
  std::unique_ptr<RyQMapView> myView;
};

} // namespace

TEST_F(RyQMapRobotTest, HeadingLinePointsWhereTheRobotHeadsInEveryViewRotation)
{
  struct Case
  {
    double heading;
    double viewRotation;
  };
  const Case cases[] = {{0, 0}, {90, 0}, {180, 0}, {270, 0}, {45, 0},
                        {0, 90}, {90, 90}, {30, 90}, {0, 30}, {135, 210}};
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << "heading " << c.heading << ", view " << c.viewRotation);
    myView->setUserDegreesRotated(c.viewRotation);
    RyQMapRobot robot(makeData(0, 0, c.heading), &myItemPrefs);
    const QImage image = paint(robot);
    // 500 mm at 0.2 px/mm: 100 pixels, a 2-pixel heading line to the front
    EXPECT_EQ(at(image, along(0, 0, c.heading, 150)), SECOND);
    EXPECT_EQ(at(image, along(0, 0, c.heading, 60)), SECOND);
    // behind the centre lies the body only, and beyond the front nothing
    EXPECT_EQ(at(image, along(0, 0, c.heading, -150)), MAIN);
    EXPECT_EQ(at(image, along(0, 0, c.heading, 300)), WHITE);
  }
}

TEST_F(RyQMapRobotTest, InAnUnrotatedViewHeadingNinetyIsUpAndZeroIsRight)
{
  RyQMapRobot up(makeData(0, 0, 90), &myItemPrefs);
  QImage image = paint(up);
  const QPointF s = myView->mapToScreen(QPointF(0, 0));
  EXPECT_EQ(image.pixelColor(int(s.x()), int(s.y()) - 30), SECOND);
  EXPECT_EQ(image.pixelColor(int(s.x()), int(s.y()) + 30), MAIN);

  RyQMapRobot right(makeData(0, 0, 0), &myItemPrefs);
  image = paint(right);
  EXPECT_EQ(image.pixelColor(int(s.x()) + 30, int(s.y())), SECOND);
  EXPECT_EQ(image.pixelColor(int(s.x()) - 30, int(s.y())), MAIN);
}

TEST_F(RyQMapRobotTest, HeadingLineAppearsFromTenPixelsAndThickensFromTwenty)
{
  struct Case
  {
    double zoom;       // the robot is 500 mm long
    int lineWidth;     // 0: no heading line
  };
  const Case cases[] = {{0.018, 0}, {0.022, 1}, {0.038, 1}, {0.042, 2}, {0.2, 2}};
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << "zoom " << c.zoom);
    myView->setZoom(QPointF(0, 0), c.zoom);
    RyQMapRobot robot(makeData(0, 0, 90), &myItemPrefs);
    const QImage image = paint(robot);
    const QPointF s = myView->mapToScreen(QPointF(0, 0));
    // a row across the line, between the centre and the front
    const int row = static_cast<int>(s.y() - 250 * c.zoom * 0.5);
    int lineWidth = 0;
    for (int x = 0; x < image.width(); ++x)
      if (image.pixelColor(x, row) == SECOND)
        ++lineWidth;
    EXPECT_EQ(lineWidth, c.lineWidth);
  }
}

TEST_F(RyQMapRobotTest, OutlineStylesAndRoundedCornersFromFifteenPixels)
{
  struct Case
  {
    int style;
    double zoom;        // 500 mm square robot
    bool isCornerFilled;
    bool isSideFilled;  // a point on the body away from the heading line
  };
  const Case cases[] = {
      {0, 0.2, false, true},   // ellipse: corners stay empty
      {1, 0.028, true, true},  // 14 pixels: plain rectangle
      {1, 0.2, false, true},   // 100 pixels: rounded
      {2, 0.2, false, false},  // no outline at all
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << "style " << c.style << ", zoom " << c.zoom);
    myView->setZoom(QPointF(0, 0), c.zoom);
    RyQMapRobot robot(makeData(0, 0, 90), &myItemPrefs);
    robot.setOutlineStyle(c.style);
    const QImage image = paint(robot);
    const QPointF s = myView->mapToScreen(QPointF(0, 0));
    const int half = static_cast<int>(250 * c.zoom);
    const QColor corner = image.pixelColor(int(s.x()) - half + 1, int(s.y()) - half + 1);
    EXPECT_EQ(corner == MAIN, c.isCornerFilled);
    const QColor side = image.pixelColor(int(s.x()) - half / 2, int(s.y()) + half / 2);
    EXPECT_EQ(side == MAIN, c.isSideFilled);
  }
}

TEST_F(RyQMapRobotTest, BoundsHoldTheLargestReachWhateverTheHeadingAndZoom)
{
  struct Case
  {
    int width, front, rear;
    double reach; // the largest of width / 2, front and rear
  };
  const Case cases[] = {
      {500, 250, 250, 250},
      {400, 600, 100, 600},
      {900, 100, 300, 450},
      {300, 100, 700, 700},
      {0, 300, 300, 250},   // no width reported: the 500 x 500 defaults
      {400, -1, 300, 250},  // no length reported: the defaults
  };
  for (const Case &c : cases) {
    for (double heading : {0.0, 45.0, 200.0}) {
      SCOPED_TRACE(testing::Message() << c.width << "/" << c.front << "/" << c.rear << " at "
                                      << heading);
      RyQMapRobot robot(makeData(1000, -2000, heading, c.width, c.front, c.rear), &myItemPrefs);
      const RyQRect b = robot.boundingRect();
      EXPECT_DOUBLE_EQ(b.left(), 1000 - c.reach - 5);
      EXPECT_DOUBLE_EQ(b.right(), 1000 + c.reach + 5);
      EXPECT_DOUBLE_EQ(b.top(), -2000 - c.reach - 5);
      EXPECT_DOUBLE_EQ(b.bottom(), -2000 + c.reach + 5);
    }
  }
}

TEST_F(RyQMapRobotTest, HitTestUsesTheOutlineSquareInEveryViewRotation)
{
  RyQMapRobot robot(makeData(0, 0, 30), &myItemPrefs);
  for (double rotation : {0.0, 90.0, 33.0}) {
    for (double zoom : {0.05, 1.0}) {
      SCOPED_TRACE(testing::Message() << "view " << rotation << ", zoom " << zoom);
      myView->setUserDegreesRotated(rotation);
      myView->setZoom(QPointF(0, 0), zoom);
      EXPECT_TRUE(robot.isDrawnIn(RyQRect(240, 240, 300, 300), myView.get()));
      EXPECT_TRUE(robot.isDrawnIn(RyQRect(-10, -10, 10, 10), myView.get()));
      // inside the 4 mm margin of the bounds but outside the shape
      EXPECT_FALSE(robot.isDrawnIn(RyQRect(253, 253, 260, 260), myView.get()));
      EXPECT_FALSE(robot.isDrawnIn(RyQRect(300, 300, 400, 400), myView.get()));
    }
  }
}

TEST_F(RyQMapRobotTest, SizeSettersRefuseWhatWouldBreakTheMapExtent)
{
  RyQTestWarnings warnings;
  RyQMapRobot robot(makeData(0, 0, 0), &myItemPrefs);
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (double bad : {0.0, -5.0, inf, nan}) {
    robot.setRobotWidth(bad);
    robot.setRobotLength(bad);
  }
  EXPECT_EQ(warnings.assertCount("w > 0 && std::isfinite(w)"), 4);
  EXPECT_EQ(warnings.assertCount("len > 0 && std::isfinite(len)"), 4);
  EXPECT_DOUBLE_EQ(robot.robotWidth(), 500);
  EXPECT_DOUBLE_EQ(robot.robotLength(), 500);
  EXPECT_DOUBLE_EQ(robot.boundingRect().right(), 255);

  const RyQRect before = robot.boundingRect();
  robot.setRobotWidth(1000);
  EXPECT_DOUBLE_EQ(robot.boundingRect().right(), 505);
  // the old area is repainted with the new one
  EXPECT_DOUBLE_EQ(robot.dirtyRect().right(), before.right());
  EXPECT_DOUBLE_EQ(robot.dirtyRect().left(), before.left());
}

TEST_F(RyQMapRobotTest, StateColoursAndNoSelectionFrame)
{
  RyQMapRobot robot(makeData(0, 0, 90), &myItemPrefs);
  const QColor disabled = robot.disabledColor(MAIN);
  struct Case
  {
    bool isEnabled, isFocused, isSelected;
    QColor body;
  };
  const Case cases[] = {
      {true, false, false, MAIN},
      {true, true, false, MAIN},
      {true, false, true, MAIN},
      {false, false, false, disabled},
      {false, true, false, robot.focusColor(disabled)},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.isEnabled << c.isFocused << c.isSelected);
    robot.setEnabled(c.isEnabled);
    robot.setFocused(c.isFocused);
    robot.setSelected(c.isSelected);
    const QImage image = paint(robot);
    EXPECT_EQ(at(image, QPointF(0, -150)).rgb(), c.body.rgb());
    // the corners of the bounds stay empty: no frame is drawn
    EXPECT_EQ(at(image, QPointF(-253, -253)), WHITE);
    EXPECT_EQ(at(image, QPointF(253, 253)), WHITE);
  }
  EXPECT_FALSE(robot.isDrawnOnTop());
  // a new colour gives new disabled colours
  robot.setEnabled(false);
  robot.setFocused(false);
  robot.setColor(Qt::green);
  EXPECT_EQ(at(paint(robot), QPointF(0, -150)).rgb(), robot.disabledColor(Qt::green).rgb());
}

TEST_F(RyQMapRobotTest, FollowsItsDataAndDrawsNothingWhileInactive)
{
  RyQRobotData *data = new RyQRobotData(0);
  mySubjects.emplace_back(data);
  data->setPose(0, 0, 90);
  RyQMapRobot robot(data, &myItemPrefs);
  // not yet initialized: nothing drawn
  EXPECT_EQ(at(paint(robot), QPointF(0, 0)), WHITE);

  RyQSignalSpy moved(&robot, &RyQMapRobot::positionChanged);
  data->setInitialized(true);
  QCoreApplication::sendPostedEvents();
  EXPECT_GE(moved.size(), 1);
  EXPECT_EQ(at(paint(robot), QPointF(0, -150)), MAIN);

  const int before = moved.size();
  data->setPose(2000, 1000, 0);
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(moved.size(), before + 1);
  EXPECT_EQ(robot.position(), QPointF(2000, 1000));
  EXPECT_DOUBLE_EQ(robot.boundingRect().left(), 2000 - 255);
  // the footprint is read at construction only
  data->setPhysicalInfo("t", "s", 2000, 1000, 1000, false);
  QCoreApplication::sendPostedEvents();
  EXPECT_DOUBLE_EQ(robot.robotWidth(), 500);
}

TEST_F(RyQMapRobotTest, PositionChangedComesWithTheNewBounds)
{
  // A view following the robot reads the item's bounds when told of a move.
  RyQRobotData *data = makeData(0, 0, 0);
  RyQMapRobot robot(data, &myItemPrefs);
  QCoreApplication::sendPostedEvents();
  QList<double> lefts;
  QObject::connect(&robot, &RyQMapRobot::positionChanged,
                   [&] { lefts.append(robot.boundingRect().left()); });
  data->setPose(2000, 1000, 0);
  QCoreApplication::sendPostedEvents();
  ASSERT_EQ(lefts.size(), 1);
  EXPECT_DOUBLE_EQ(lefts[0], 2000 - 255);
}

TEST_F(RyQMapRobotTest, TooltipNamesTheRobotAndItsSubtypeOnce)
{
  RyQTestEnv env;
  const int id = env.getNextRobotId();
  auto *toolkit = new RyQFakeToolkit(id, "Kara");
  RyQRobotToolkit::setIt(toolkit);
  QPointer<RyQRobotToolkit> guard(toolkit);

  struct Case
  {
    const char *subtype;
    QString text;
  };
  const Case cases[] = {{"", "Kara"}, {"p3dx", "Kara\n(p3dx)"}};
  for (const Case &c : cases) {
    RyQRobotData *data = new RyQRobotData(id);
    mySubjects.emplace_back(data);
    data->setPhysicalInfo("t", c.subtype, 400, 200, 200, false);
    RyQMapRobot robot(data, &myItemPrefs);
    EXPECT_TRUE(robot.hasToolTip());
    EXPECT_TRUE(robot.isToolTipWanted());
    EXPECT_EQ(robot.toolTipText(), c.text);
    toolkit->myName = "Other";
    EXPECT_EQ(robot.toolTipText(), c.text);
    toolkit->myName = "Kara";
  }
  // a robot without a name has no tooltip
  RyQMapRobot nameless(makeData(0, 0, 0), &myItemPrefs);
  EXPECT_FALSE(nameless.hasToolTip());
  mySubjects.clear();
  delete guard.data();
}

TEST_F(RyQMapRobotTest, ClonesTakeRobotDataOnly)
{
  RyQTestWarnings warnings;
  RyQMapRobot robot(makeData(0, 0, 0, 800, 300, 300), &myItemPrefs, nullptr, 50);
  robot.setSelectable(false);
  RyQRobotData *other = makeData(100, 100, 0, 600, 400, 200);
  std::unique_ptr<RyQMapCoordItem> copy(robot.clone(other));
  RyQMapRobot *copyRobot = qobject_cast<RyQMapRobot *>(copy.get());
  ASSERT_NE(copyRobot, nullptr);
  EXPECT_EQ(copyRobot->subject(), other);
  EXPECT_EQ(copyRobot->layer(), 50);
  EXPECT_FALSE(copyRobot->isSelectable());
  EXPECT_FALSE(copyRobot->isVisible());
  EXPECT_DOUBLE_EQ(copyRobot->robotWidth(), 600);
  EXPECT_DOUBLE_EQ(copyRobot->robotLengthFront(), 400);

  RyQPoseData *pose = new RyQPoseData(0, 0, false);
  mySubjects.emplace_back(pose);
  EXPECT_EQ(robot.clone(pose), nullptr);
  EXPECT_EQ(warnings.debugCount("RyQMapRobot::clone() given subject was not robot data"), 1);
}

TEST_F(RyQMapRobotTest, SymbolIsAFilledCircleWithALineDown)
{
  RyQMapRobot robot(makeData(0, 0, 0), &myItemPrefs);
  QImage image(40, 40, QImage::Format_RGB32);
  image.fill(WHITE);
  QPainter painter(&image);
  robot.drawSymbol(20, 20, 30, 30, &painter, 1);
  painter.end();
  EXPECT_EQ(image.pixelColor(20, 30), SECOND);  // the line, below the centre
  EXPECT_EQ(image.pixelColor(20, 10), MAIN);    // the circle above it
  EXPECT_EQ(image.pixelColor(7, 7), WHITE);     // outside the circle
}
