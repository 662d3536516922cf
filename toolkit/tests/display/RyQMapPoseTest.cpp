// Pose items and their shapes: drawing into an image, the level of detail,
// bounds (finite whatever the label), hit tests under zoom and rotation,
// labels and clones.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cmath>
#include <functional>
#include <memory>

#include "RyQTestWarnings.h"
#include "RyQDisplayTestSupport.h"
#include "RyQLineData.h"
#include "RyQMapItemUserPrefs.h"
#include "RyQMapPose.h"
#include "RyQMapPoseCircle.h"
#include "RyQMapPoseCross.h"
#include "RyQMapPoseHBars.h"
#include "RyQMapPoseT.h"
#include "RyQMapPoseTriangle.h"
#include "RyQMapPoseU.h"
#include "RyQMapPoseVBars.h"
#include "RyQMapPoseX.h"
#include "RyQMapTextLabel.h"
#include "RyQPoseData.h"

namespace {

// Three clearly different colours, none of them white, so that a pixel's colour tells which part
// of a symbol drew it.
const QColor MAIN(200, 0, 0);
const QColor SECOND(0, 0, 200);
const QColor THIRD(0, 150, 0);

bool isFinite(const RyQRect &r)
{
  return std::isfinite(r.left()) && std::isfinite(r.top()) && std::isfinite(r.right()) &&
         std::isfinite(r.bottom());
}

// Supplies a recording map, item preferences with three colours and a size of 400 mm, and pose
// data owned by the fixture. Some tests render a whole view, others call a shape's drawing and
// layout methods directly to reach one size or step.
class RyQMapPoseTest : public ::testing::Test
{
protected:
  RyQMapPoseTest()
    : myViewPrefs(QString(), false),
      myItemPrefs(QString(), MAIN, SECOND, THIRD, 400, false)
  {
    myItemPrefs.setFont(QFont("DejaVu Sans", 10), false);
  }

  // A negative heading, the default, makes a pose with a position only. A heading of 0 is a real
  // one and points along +x, so it must not be used to mean "none".
  RyQPoseData *makePose(int x, int y, const QString &name = QString(), double heading = -1)
  {
    RyQPoseData *pose = new RyQPoseData(0, heading < 0 ? 1 : 0, false);
    pose->setMapObjectName(name);
    if (heading < 0)
      pose->setPosition(x, y);
    else
      pose->setPose(x, y, heading);
    pose->setInitialized(true);
    mySubjects.emplace_back(pose);
    return pose;
  }

  /// Counts the pixels of the colour in the image.
  static int count(const QImage &image, const QColor &color)
  {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        n += image.pixelColor(x, y) == color ? 1 : 0;
    return n;
  }

  // The symbol is drawn 30 pixels wide each time, while the separate pixel count chooses the level
  // of detail. Images made with different counts can thus be compared pixel for pixel.
  static QImage symbolImage(RyQMapPose *item, int pixels)
  {
    QImage image(40, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    item->drawSymbol(20, 20, 30, pixels, &painter, 1);
    return image;
  }

  RyQRecordingMap myMap;
  RyQMapViewUserPrefs myViewPrefs;
  RyQMapItemUserPrefs myItemPrefs;
  std::vector<std::unique_ptr<RyQCoordDataSubject>> mySubjects;
};

} // namespace

TEST_F(RyQMapPoseTest, PlainPoseDrawsSquareAndHeadingWhereTheViewPutsThem)
{
  std::unique_ptr<RyQMapView> view(makeView(&myMap, &myViewPrefs, 200, 200, QPointF(0, 0), 0.1));
  RyQMapPose *pose = new RyQMapPose(makePose(0, 0, QString(), 0), &myItemPrefs, &myMap, 10);
  pose->setVisible(true);
  QImage image = renderView(view.get());
  // 400 mm at 0.1 px/mm is 40 px: square in the main colour, heading line
  // (2 px wide from 20 px) to the right in the secondary colour
  EXPECT_EQ(pixelAt(view.get(), image, -150, -150), MAIN);
  EXPECT_EQ(pixelAt(view.get(), image, 150, 0), SECOND);
  EXPECT_EQ(pixelAt(view.get(), image, -150, 0), MAIN) << "the heading points along +x only";
  EXPECT_EQ(pixelAt(view.get(), image, 0, 300), QColor(Qt::white));

  // below 10 pixels the heading is left out
  view->setZoom(QPointF(0, 0), 0.02);
  // At 0.02 the 400 mm are 8 pixels, below the limit of ten.
  image = renderView(view.get());
  EXPECT_EQ(pixelAt(view.get(), image, 0, 0), MAIN);
  EXPECT_EQ(count(image, SECOND), 0);
}

TEST_F(RyQMapPoseTest, SymbolStaysUprightInARotatedView)
{
  std::unique_ptr<RyQMapView> view(makeView(&myMap, &myViewPrefs, 200, 200, QPointF(0, 0), 0.1));
  view->setUserDegreesRotated(45);
  RyQMapPose *pose = new RyQMapPose(makePose(0, 0), &myItemPrefs, &myMap, 10);
  pose->setVisible(true);
  const QImage image = renderView(view.get());
  const QPointF s = view->mapToScreen(QPointF(0, 0));
  // a square turned by 45 degrees would not reach its screen corners
  EXPECT_EQ(image.pixelColor(static_cast<int>(s.x()) + 17, static_cast<int>(s.y()) + 17), MAIN);
  EXPECT_EQ(image.pixelColor(static_cast<int>(s.x()) - 17, static_cast<int>(s.y()) - 17), MAIN);
  EXPECT_EQ(image.pixelColor(static_cast<int>(s.x()) + 27, static_cast<int>(s.y())),
            QColor(Qt::white));
}

TEST_F(RyQMapPoseTest, ShapesSwitchToTheirDetailAtTheirThreshold)
{
  using Make = std::function<RyQMapPose *(RyQCoordDataSubject *, RyQMapItemUserPrefs *)>;
  struct Case
  {
    const char *id;
    Make make;
    int smallestDetailed;
    QColor smallFill;
  };
  const Case cases[] = {
      {"Cross", [](auto *s, auto *p) { return new RyQMapPoseCross(s, p); }, 10, MAIN},
      {"HBars", [](auto *s, auto *p) { return new RyQMapPoseHBars(s, p); }, 10, MAIN},
      {"T", [](auto *s, auto *p) { return new RyQMapPoseT(s, p); }, 10, MAIN},
      {"Triangle", [](auto *s, auto *p) { return new RyQMapPoseTriangle(s, p); }, 10, MAIN},
      {"U", [](auto *s, auto *p) { return new RyQMapPoseU(s, p); }, 10, MAIN},
      {"VBars", [](auto *s, auto *p) { return new RyQMapPoseVBars(s, p); }, 10, MAIN},
      {"X", [](auto *s, auto *p) { return new RyQMapPoseX(s, p); }, 6, THIRD},
      {"Circle", [](auto *s, auto *p) { return new RyQMapPoseCircle(s, p); }, 6, THIRD},
  };
  // Each shape is drawn once one pixel below its threshold and once at it, so a limit that moves
  // by one pixel makes the test fail.
  for (const Case &c : cases) {
    SCOPED_TRACE(c.id);
    std::unique_ptr<RyQMapPose> item(c.make(makePose(0, 0), &myItemPrefs));
    EXPECT_EQ(item->shapeId(), QString(c.id));
    const QImage small = symbolImage(item.get(), c.smallestDetailed - 1);
    const QColor other = c.smallFill == MAIN ? THIRD : MAIN;
    // A filled square of 30 pixels has 900, a circle of that width only about 707. More than 800
    // means that below the threshold each shape, even Circle, is simply a filled square.
    EXPECT_GT(count(small, c.smallFill), 800);
    EXPECT_EQ(count(small, other), 0);
    const QImage detailed = symbolImage(item.get(), c.smallestDetailed);
    EXPECT_GT(count(detailed, MAIN), 30);
    // At the threshold both colours must appear: the figure and its background.
    EXPECT_GT(count(detailed, THIRD), 30);
  }
}

TEST_F(RyQMapPoseTest, XLinesAreThickAboveTwelvePixelsOnlyWithoutHeading)
{
  for (bool hasHeading : {false, true}) {
    SCOPED_TRACE(hasHeading);
    RyQMapPoseX x(makePose(0, 0, QString(), hasHeading ? 30 : -1), &myItemPrefs);
    // 12 is the last size with thin lines and 13 the first that may have thick ones. With a
    // heading both images must hold equally many pixels in the third colour.
    const int thin = count(symbolImage(&x, 12), THIRD);
    const int thick = count(symbolImage(&x, 13), THIRD);
    if (hasHeading)
      EXPECT_EQ(thick, thin);
    else
      EXPECT_GT(thick, thin + 20);
  }
}

TEST_F(RyQMapPoseTest, BoundsHoldShapeAndLabelAndStayFinite)
{
  RyQMapPose plain(makePose(1000, 2000), &myItemPrefs);
  // The bounds reach 251 from the position on each side: 1000 - 251 = 749 and 2000 + 251 = 2251.
  EXPECT_EQ(plain.computeBoundingRect(), RyQRect(749, 1749, 1251, 2251));

  RyQMapPose named(makePose(1000, 2000, "Kitchen"), &myItemPrefs);
  const RyQRect &b = named.computeBoundingRect();
  EXPECT_TRUE(isFinite(b));
  // Read after computeBoundingRect(), whose result must include the label's rectangle at both
  // corners.
  const RyQRect &label = named.labelRect();
  EXPECT_GT(label.right(), label.left());
  EXPECT_TRUE(b.contains(label.left(), label.top()) && b.contains(label.right(), label.bottom()));

  // a text label is shown at every size: its bounds must still be finite,
  // or the map's extent would be spoiled
  RyQMapTextLabel text(makePose(1000, 2000, "A label with some words"), &myItemPrefs);
  EXPECT_EQ(text.minLabelPixels(), 0);
  EXPECT_EQ(text.dimension(), 1);
  EXPECT_TRUE(isFinite(text.computeBoundingRect()));
  // Finite is not enough: a huge width would stretch the map's extent as well, so the bounds must
  // also stay below a million.
  EXPECT_LT(text.boundingRect().right() - text.boundingRect().left(), 1e6);
  EXPECT_TRUE(text.boundingRect().contains(text.labelRect().right(), text.labelRect().bottom()));
}

TEST_F(RyQMapPoseTest, TextLabelKeepsItsInvisibleSymbolWhateverThePreferences)
{
  RyQMapItemUserPrefs prefs(QString(), MAIN, SECOND, THIRD, 500, false);
  prefs.setFont(QFont("DejaVu Sans", 10), false);
  // At one pixel per mm a symbol of the preferred 500 mm would cover the whole view in the main
  // colour. Finding no such pixel shows that the size of 1 is kept in drawing too.
  std::unique_ptr<RyQMapView> view(makeView(&myMap, &myViewPrefs, 200, 200, QPointF(0, 0), 1));
  RyQMapTextLabel *text = new RyQMapTextLabel(makePose(0, 0, "Hello"), &prefs, &myMap, 10);
  text->setVisible(true);
  EXPECT_EQ(text->dimension(), 1);
  const QImage image = renderView(view.get());
  EXPECT_EQ(count(image, MAIN), 0) << "no symbol";
  EXPECT_GT(count(image, Qt::white), 0);
  EXPECT_TRUE(text->isLabelVisible());
}

TEST_F(RyQMapPoseTest, PrintingAlwaysDrawsTheLabel)
{
  RyQTestWarnings warnings;
  std::unique_ptr<RyQMapView> view(makeView(&myMap, &myViewPrefs, 200, 200, QPointF(0, 0), 0.001));
  RyQMapPose pose(makePose(0, 0, "Dock 1"), &myItemPrefs);
  // The order matters: the bounds come first, then layoutLabel() decides for this view's zoom
  // whether the label shows, and drawLabel() goes by that unless it is printing.
  pose.computeBoundingRect();
  QImage image(200, 200, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  pose.layoutLabel(view.get());
  EXPECT_FALSE(pose.isLabelVisible()) << "0.5 px on screen";
  // Level 0 means printing, which turns on the label that the layout has just hidden.
  pose.drawLabel(view.get(), RyQRect(), &painter, 0);
  EXPECT_TRUE(pose.isLabelVisible());
  EXPECT_EQ(warnings.debugCount("Printing view"), 1);
}

TEST_F(RyQMapPoseTest, LabelTakesTheDarkerColourAndColourOneOnATie)
{
  EXPECT_EQ(RyQMapPose::darkerColor(QColor(0, 0, 0), QColor(255, 255, 255)), QColor(0, 0, 0));
  EXPECT_EQ(RyQMapPose::darkerColor(QColor(255, 255, 255), QColor(0, 0, 0)), QColor(0, 0, 0));
  // equal grey: 11*32/32 == 11 for both
  EXPECT_EQ(RyQMapPose::darkerColor(QColor(32, 0, 0), QColor(0, 22, 0)), QColor(0, 22, 0));
}

TEST_F(RyQMapPoseTest, HitTestsFollowZoomAndLabel)
{
  std::unique_ptr<RyQMapView> view(makeView(&myMap, &myViewPrefs, 200, 200, QPointF(0, 0), 0.1));
  RyQMapPose pose(makePose(0, 0, "Name"), &myItemPrefs);
  pose.computeBoundingRect();
  pose.layoutLabel(view.get());
  EXPECT_TRUE(pose.isLabelVisible());
  EXPECT_TRUE(pose.isDrawnIn(RyQRect(-10, -10, 10, 10), view.get()));
  EXPECT_FALSE(pose.isDrawnIn(RyQRect(5000, 5000, 6000, 6000), view.get()));
  // fixed-font labels sit right of the symbol in screen pixels
  const RyQRect labelArea = view->mapFromScreen(pose.screenLabelRect());
  const double lx = (labelArea.left() + labelArea.right()) / 2;
  const double ly = (labelArea.top() + labelArea.bottom()) / 2;
  EXPECT_GT(lx, 251);
  // The centre of the label lies right of the symbol's bounds, which end at 251, so this tiny
  // rectangle can only hit through the label.
  EXPECT_TRUE(pose.isDrawnIn(RyQRect(lx - 1, ly - 1, lx + 1, ly + 1), view.get()));
  // inside only when shape and visible label both are
  EXPECT_FALSE(pose.isInside(RyQRect(-300, -300, 300, 300), view.get()));
  EXPECT_TRUE(pose.isInside(RyQRect(-300, -5000, 50000, 5000), view.get()));
  // too small for a label: the shape alone counts
  view->setZoom(QPointF(0, 0), 0.01);
  // The layout belongs to one zoom and has to be redone after each change; otherwise the label
  // would still count as visible here.
  pose.layoutLabel(view.get());
  EXPECT_FALSE(pose.isLabelVisible());
  EXPECT_TRUE(pose.isInside(RyQRect(-300, -300, 300, 300), view.get()));
  // With the label hidden, the name can only be seen in a tool tip.
  EXPECT_TRUE(pose.isToolTipWanted());
}

TEST_F(RyQMapPoseTest, ClonesRefuseOrDropASubjectOfAnotherKind)
{
  RyQTestWarnings warnings;
  RyQLineData *line = new RyQLineData();
  mySubjects.emplace_back(line);
  RyQMapPose pose(makePose(5, 6, "P"), &myItemPrefs, nullptr, 10);
  // The plain pose refuses foreign data with nullptr and a message, so callers must check the
  // result. The cross below returns an item without a subject instead.
  EXPECT_EQ(pose.clone(line), nullptr);
  EXPECT_EQ(warnings.debugCount("RyQMapPose::clone() given subject was not pose data"), 1);

  RyQMapPoseCross cross(makePose(5, 6, "C"), &myItemPrefs, nullptr, 12);
  std::unique_ptr<RyQMapCoordItem> noSubject(cross.clone(line));
  ASSERT_NE(noSubject, nullptr);
  EXPECT_EQ(noSubject->subject(), nullptr);
  EXPECT_EQ(qobject_cast<RyQMapPoseCross *>(noSubject.get()) != nullptr, true);

  std::unique_ptr<RyQMapCoordItem> copy(cross.clone(nullptr));
  ASSERT_NE(copy, nullptr);
  // Cloning with nullptr made new pose data, which the fixture now owns. It is destroyed after the
  // clone, a local of this test.
  mySubjects.emplace_back(copy->subject());
  EXPECT_NE(copy->subject(), cross.subject());
  EXPECT_EQ(copy->layer(), 12);
  // The copied data keeps the original's position, while the layer is taken over by the item
  // itself.
  EXPECT_EQ(static_cast<RyQMapPose *>(copy.get())->x(), 5);
}
