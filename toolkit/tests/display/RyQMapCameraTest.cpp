// The camera item: where its pointer goes over the robot for every pan,
// heading and view rotation, its size thresholds, and how it finds, and
// lets go of, the robot item it draws on.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPointer>
#include <cmath>
#include <memory>

#include "RyQTestWarnings.h"
#include "RyQCameraData.h"
#include "RyQDisplayTestSupport.h"
#include "RyQMapCamera.h"
#include "RyQMapItemUserPrefs.h"
#include "RyQMapRobot.h"
#include "RyQPoseData.h"
#include "RyQRobotData.h"

namespace {

// Paints the camera item, with or without the robot beneath it, into an image and reads pixels
// back to see where the pointer and the heading line landed. Each colour tells who drew a pixel:
// the robot uses MAIN and SECOND, the camera CAMERA, and WHITE is untouched ground. Positions are
// given as a map direction and a distance in pixels from the robot's centre, then converted
// through the view's zoom and mapToScreen, so the same checks hold for a rotated view. Changes to
// pose or pan are followed by sendPostedEvents, because the items learn of them through posted
// events.
const QColor MAIN(200, 0, 0);
const QColor SECOND(0, 0, 200);
const QColor CAMERA(0, 150, 0);
const QColor WHITE(Qt::white);
const int ROBOT_ID = 7;

class RyQMapCameraTest : public ::testing::Test
{
protected:
  RyQMapCameraTest()
    : myViewPrefs(QString(), false),
      myRobotPrefs(QString(), MAIN, SECOND, MAIN, 500, false),
      myCameraPrefs(QString(), CAMERA, 1, false),
      myMapData(makeMapData({}))
  {
    myMap.setMapData(myMapData.get());
    // At 0.2 pixels per millimetre the 500 mm robot is 100 pixels long, and the 200 pixel view
    // shows 1000 mm around the origin.
    myView.reset(makeView(&myMap, &myViewPrefs, 200, 200, QPointF(0, 0), 0.2));
    myRobotData = new RyQRobotData(ROBOT_ID);
    myRobotData->setMapObjectName("robot");
    myRobotData->setPhysicalInfo("t", "", 500, 250, 250, false);
    myRobotData->setPose(0, 0, 90);
    myRobotData->setInitialized(true);
    // mySubjects owns the data objects. The camera data must stay the last entry, since one test
    // deletes it with pop_back().
    mySubjects.emplace_back(myRobotData);
    myCameraData = new RyQCameraData(ROBOT_ID, "front");
    myCameraData->setInitialized(true);
    mySubjects.emplace_back(myCameraData);
  }

  // The item joins the map through its constructor, but the caller deletes it; the camera goes on
  // layer 51, just above.
  RyQMapRobot *addRobot() { return new RyQMapRobot(myRobotData, &myRobotPrefs, &myMap, 50); }

  /// The robot (when given) and the camera painted on white.
  QImage paint(RyQMapCamera &camera, RyQMapRobot *robot)
  {
    QImage image(myView->width(), myView->height(), QImage::Format_RGB32);
    image.fill(WHITE);
    QPainter painter(&image);
    // The robot goes first, so what the tests find of its heading line has to be still visible
    // after the camera has painted over it.
    if (robot != nullptr)
      robot->paint(myView.get(), myView->visibleMapRect(), &painter, 1);
    camera.paint(myView.get(), myView->visibleMapRect(), &painter, 1);
    painter.end();
    return image;
  }

  /// The colour on screen at the distance in pixels from the robot's centre
  /// in the map direction (degrees).
  QColor at(const QImage &image, double direction, double pixels)
  {
    const double a = direction * 3.1415926535 / 180.0;
    // Pixels become millimetres before the mapping: 45 pixels at zoom 0.2 are 225 mm.
    const double mm = pixels / myView->zoom();
    const QPointF s = myView->mapToScreen(QPointF(mm * std::cos(a), mm * std::sin(a)));
    return image.pixelColor(static_cast<int>(std::floor(s.x())), static_cast<int>(std::floor(s.y())));
  }

  /// Whether the colour is within a pixel of the point that lies along the
  /// map direction and across it (to the left), in pixels from the centre.
  bool isNear(const QImage &image, double direction, double along, double across,
              const QColor &color)
  {
    // Rotates the offset into map axes. For direction 90, along 33 and across 10 at zoom 0.2 this
    // gives x = -50 and y = 165 mm: left of "up" is negative x.
    const double a = direction * 3.1415926535 / 180.0;
    const double x = (along * std::cos(a) - across * std::sin(a)) / myView->zoom();
    const double y = (along * std::sin(a) + across * std::cos(a)) / myView->zoom();
    const QPointF s = myView->mapToScreen(QPointF(x, y));
    // Rounding can move a thin, turned line by a pixel, so the eight neighbours count too.
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        if (image.pixelColor(static_cast<int>(s.x()) + dx, static_cast<int>(s.y()) + dy) == color)
          return true;
    return false;
  }

  int countOf(const QImage &image, const QColor &color)
  {
    // Only exact matches count, so 0 means that nothing was painted in the pure colour.
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (image.pixelColor(x, y) == color)
          ++count;
    return count;
  }

  // Members are destroyed in reverse order: the view goes first, then the subjects and the map
  // data, and the map that they were used with goes last.
  RyQRecordingMap myMap;
  RyQMapViewUserPrefs myViewPrefs;
  RyQMapItemUserPrefs myRobotPrefs;
  RyQMapItemUserPrefs myCameraPrefs;
  std::unique_ptr<RyQMapData> myMapData;
  std::vector<std::unique_ptr<RyQCoordDataSubject>> mySubjects;
  std::unique_ptr<RyQMapView> myView;
  // This pointer and the next are shortcuts to objects owned by mySubjects, and are valid only
  // while their entries exist.
  RyQRobotData *myRobotData;
  RyQCameraData *myCameraData;
};

} // namespace

TEST_F(RyQMapCameraTest, PointerTurnsWithThePanAndTheHeadingLineStaysOnTop)
{
  struct Case
  {
    double heading;
    double pan;
    double viewRotation;
  };
  const Case cases[] = {{90, 0, 0}, {90, 90, 0}, {90, -45, 0}, {0, 30, 0},
                        {90, 90, 90}, {200, -60, 45}};
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << "heading " << c.heading << ", pan " << c.pan << ", view "
                                    << c.viewRotation);
    // Rotation, pose and pan are set before the items are made, and robot and camera are new for
    // each case, so nothing carries over from the one before.
    myView->setUserDegreesRotated(c.viewRotation);
    myRobotData->setPose(0, 0, c.heading);
    myCameraData->setPanTiltZoom(c.pan, 0, 0);
    QCoreApplication::sendPostedEvents();
    std::unique_ptr<RyQMapRobot> robot(addRobot());
    RyQMapCamera camera(myCameraData, &myCameraPrefs, &myMap, 51);
    const QImage image = paint(camera, robot.get());
    // 100 pixels wide: the stem is 34 pixels long, the bar 34 pixels wide
    // and the heading line 50 pixels long; a positive pan turns clockwise
    const double pointer = c.heading - c.pan;
    // Without pan the stem lies under the heading line, so its colour cannot be seen there.
    if (c.pan != 0) {
      EXPECT_TRUE(isNear(image, pointer, 20, 0, CAMERA));
    }
    // The 34 pixel bar reaches 17 to either side: 10 across must hit it on both sides, 25 across
    // must miss it.
    EXPECT_TRUE(isNear(image, pointer, 33, 10, CAMERA));
    EXPECT_TRUE(isNear(image, pointer, 33, -10, CAMERA));
    EXPECT_FALSE(isNear(image, pointer, 33, 25, CAMERA));
    // 45 pixels is past the end of the stem but still on the heading line. With no pan both point
    // the same way and the line shows; otherwise the robot's body does.
    EXPECT_EQ(at(image, pointer, 45), c.pan == 0 ? SECOND : MAIN);
    EXPECT_EQ(at(image, c.heading, 20), SECOND);
    EXPECT_EQ(at(image, c.heading, 40), SECOND);
  }
}

TEST_F(RyQMapCameraTest, PointerFromTenPixelsAndThickFromForty)
{
  struct Case
  {
    double zoom; // the robot is 500 mm long and wide
    int barWidth;
  };
  // Zoom times 500 mm gives the robot's size on screen: 9, 11, 35, 45 and 100 pixels, to either
  // side of the limits of 10 and 40.
  const Case cases[] = {{0.018, 0}, {0.022, 1}, {0.07, 1}, {0.09, 2}, {0.2, 2}};
  std::unique_ptr<RyQMapRobot> robot(addRobot());
  RyQMapCamera camera(myCameraData, &myCameraPrefs, &myMap, 51);
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << "zoom " << c.zoom);
    myView->setZoom(QPointF(0, 0), c.zoom);
    // The robot is on the map but not painted, so every coloured pixel is the camera's.
    const QImage image = paint(camera, nullptr);
    if (c.barWidth == 0) {
      EXPECT_EQ(countOf(image, CAMERA), 0);
      continue;
    }
    // heading 90, pan 0: the bar is a row across the top of the stem
    const QPointF s = myView->mapToScreen(QPointF(0, 0));
    // Picks a column that crosses the bar but misses the stem, so its coloured pixels add up to
    // the bar's thickness. At zoom 0.09, a is 23.5 and the column lies about 4 pixels right of the
    // centre.
    const double a = 500 * c.zoom * 0.5 + 1;
    const int column = static_cast<int>(s.x() + a / 6);
    int width = 0;
    for (int y = 0; y < image.height(); ++y)
      if (image.pixelColor(column, y) == CAMERA)
        ++width;
    EXPECT_EQ(width, c.barWidth);
  }
}

TEST_F(RyQMapCameraTest, FindsTheRobotOnceItIsOnTheMapAndForgetsItWhenItGoes)
{
  RyQMapCamera camera(myCameraData, &myCameraPrefs, &myMap, 51);
  EXPECT_EQ(camera.robotItem(), nullptr);
  EXPECT_EQ(camera.boundingRect(), RyQRect(0, 0, 0, 0));
  EXPECT_EQ(countOf(paint(camera, nullptr), CAMERA), 0);

  QPointer<RyQMapRobot> robot = addRobot();
  // Computing the bounds makes the camera look for its robot, so this comes before robotItem() is
  // asked; the camera then takes over the robot's bounds.
  EXPECT_EQ(camera.computeBoundingRect(), robot->boundingRect());
  EXPECT_EQ(camera.robotItem(), robot.data());
  EXPECT_GT(countOf(paint(camera, nullptr), CAMERA), 0);

  // taken off the map: forgotten, and found again when it is back
  ASSERT_TRUE(myMap.takeItem(robot.data()));
  EXPECT_EQ(camera.robotItem(), nullptr);
  EXPECT_EQ(countOf(paint(camera, nullptr), CAMERA), 0);
  EXPECT_EQ(camera.computeBoundingRect(), RyQRect(0, 0, 0, 0));
  // takeItem() left the robot alive, so the same object can go back on its layer.
  myMap.addItem(robot.data(), 50);
  EXPECT_EQ(camera.computeBoundingRect(), robot->boundingRect());

  // deleted: never touched again
  delete robot.data();
  EXPECT_EQ(camera.robotItem(), nullptr);
  EXPECT_EQ(countOf(paint(camera, nullptr), CAMERA), 0);
  EXPECT_EQ(camera.computeBoundingRect(), RyQRect(0, 0, 0, 0));
}

TEST_F(RyQMapCameraTest, FollowsItsDataAndLetsGoOfItWhenItIsDeleted)
{
  std::unique_ptr<RyQMapRobot> robot(addRobot());
  RyQMapCamera camera(myCameraData, &myCameraPrefs, &myMap, 51);
  myCameraData->setPanTiltZoom(30, -10, 4);
  QCoreApplication::sendPostedEvents();
  EXPECT_DOUBLE_EQ(camera.pan(), 30);
  EXPECT_DOUBLE_EQ(camera.tilt(), -10);
  EXPECT_DOUBLE_EQ(camera.zoom(), 4);

  // Deletes the camera data, the last entry; myCameraData must not be used after this.
  mySubjects.pop_back();
  EXPECT_EQ(camera.cameraData(), nullptr);
  EXPECT_EQ(camera.subject(), nullptr);
  EXPECT_EQ(countOf(paint(camera, nullptr), CAMERA), 0);
  // Updating without a subject must do no harm and keeps the last values: pan is still 30.
  camera.updateFromSubject();
  EXPECT_DOUBLE_EQ(camera.pan(), 30);
}

TEST_F(RyQMapCameraTest, ClonesTakeCameraDataOnlyAndTheSymbolIsAStemWithABar)
{
  RyQTestWarnings warnings;
  // No map is given: cloning and drawing the symbol must work without one, and without a robot.
  RyQMapCamera camera(myCameraData, &myCameraPrefs, nullptr, 51);
  RyQCameraData *other = new RyQCameraData(ROBOT_ID, "rear");
  mySubjects.emplace_back(other);
  std::unique_ptr<RyQMapCoordItem> copy(camera.clone(other));
  ASSERT_NE(qobject_cast<RyQMapCamera *>(copy.get()), nullptr);
  EXPECT_EQ(static_cast<RyQMapCamera *>(copy.get())->cameraData(), other);
  EXPECT_EQ(copy->layer(), 51);
  // A subject of the wrong kind gives null and one debug message, so callers of clone() have to
  // expect null.
  EXPECT_EQ(camera.clone(myRobotData), nullptr);
  EXPECT_EQ(warnings.debugCount("RyQMapCamera::clone() given subject was not camera data"), 1);

  QImage image(40, 40, QImage::Format_RGB32);
  image.fill(WHITE);
  QPainter painter(&image);
  camera.drawSymbol(20, 20, 24, 24, &painter, 1);
  painter.end();
  // the stem runs from y 14 to y 26, where the bar crosses from x 14 to 27
  EXPECT_EQ(image.pixelColor(20, 18), CAMERA);
  EXPECT_EQ(image.pixelColor(15, 26), CAMERA);
  EXPECT_EQ(image.pixelColor(25, 26), CAMERA);
  EXPECT_EQ(image.pixelColor(15, 18), WHITE);
  EXPECT_EQ(image.pixelColor(20, 10), WHITE);
}
