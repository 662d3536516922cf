// The measuring line: its length and the length text in each display unit,
// the gap it leaves for the text and when it writes the text, its bounds
// at each zoom, and its clones.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cmath>
#include <limits>
#include <memory>

#include "RyQTestWarnings.h"
#include "RyQDisplayTestSupport.h"
#include "RyQGlobal.h"
#include "RyQLineData.h"
#include "RyQMainWindowUserPrefs.h"
#include "RyQMapItemUserPrefs.h"
#include "RyQMapLineMeasure.h"
#include "RyQPoseData.h"
#include "RyQTestEnv.h"

namespace {

const QColor MAIN(200, 0, 0);
const QColor WHITE(Qt::white);

// Gives each test a 200 by 200 pixel view centred on the origin and metres as the display unit.
// Tests make line data with makeLine(), put a measuring line on it, and use paint() and below() to
// see what reaches the screen.
class RyQMapLineMeasureTest : public ::testing::Test
{
protected:
  RyQMapLineMeasureTest()
    : myViewPrefs(QString(), false), myItemPrefs(QString(), MAIN, 1, false),
      myKeptDisplay(RyQ::getCoordDisplay())
  {
    // At 0.05 pixels per mm the 200 pixels show 4000 mm, so the lines from -1800 to 1800 used
    // below fit and are 180 pixels long.
    myView.reset(makeView(&myMap, &myViewPrefs, 200, 200, QPointF(0, 0), 0.05));
    // The display unit is global. The initializer list has already stored the old one in
    // myKeptDisplay, and the destructor puts it back so that later tests are not affected.
    RyQ::setCoordDisplay(RyQ::COORD_DISPLAY_M);
  }
  ~RyQMapLineMeasureTest() override { RyQ::setCoordDisplay(myKeptDisplay); }

  RyQLineData *makeLine(QPoint start, QPoint end)
  {
    RyQLineData *line = new RyQLineData(start, end);
    line->setInitialized(true);
    // The fixture owns the line data. Items made in a test body are destroyed before it, so they
    // don't outlive their subject.
    mySubjects.emplace_back(line);
    return line;
  }

  // Paints the item alone, without the map. Level 0 is the one that counts as printing, as the
  // printing test shows; the default of 1 is an ordinary screen level.
  QImage paint(RyQMapLineMeasure &measure, int level = 1)
  {
    QImage image(myView->width(), myView->height(), QImage::Format_RGB32);
    image.fill(WHITE);
    QPainter painter(&image);
    // Items paint in map coordinates, so the painter needs the way from map to screen, the inverse
    // of the view's matrix.
    painter.setWorldTransform(myView->screenToMapMatrix().inverted());
    measure.paint(myView.get(), myView->visibleMapRect(), &painter, level);
    // Ends painting before the image is handed out, since a QImage must not be moved or copied
    // away under an active painter.
    painter.end();
    return image;
  }

  /// The colour on screen of the pixel below the screen point of the map
  /// point, by the given number of pixels.
  QColor below(const QImage &image, QPointF map, double pixels)
  {
    const QPointF s = myView->mapToScreen(map);
    return image.pixelColor(static_cast<int>(s.x()), static_cast<int>(s.y() + pixels));
  }

  RyQRecordingMap myMap;
  RyQMapViewUserPrefs myViewPrefs;
  RyQMapItemUserPrefs myItemPrefs;
  int myKeptDisplay;
  std::vector<std::unique_ptr<RyQCoordDataSubject>> mySubjects;
  std::unique_ptr<RyQMapView> myView;
};

} // namespace

TEST_F(RyQMapLineMeasureTest, LengthIsTheRoundedDistanceWhateverTheDirection)
{
  struct Case
  {
    QPoint start, end;
    int length;
  };
  // In the last case each axis differs by 2,000,000,000, which still fits an int, but the distance
  // is about 2,828,427,125 and exceeds 2,147,483,647. The length has to stop at the maximum and
  // not wrap around.
  const Case cases[] = {
      {{0, 0}, {3000, 4000}, 5000},
      {{0, 0}, {0, 0}, 0},
      {{0, 0}, {1, 1}, 1},          // 1.414
      {{0, 0}, {3, 3}, 4},          // 4.243
      {{10, 10}, {-2990, -3990}, 5000},
      {{0, 0}, {123456, 0}, 123456},
      {{0, 0}, {-300000, 400000}, 500000},
      // farther than a length can say: the longest length
      {{-1000000000, -1000000000}, {1000000000, 1000000000}, std::numeric_limits<int>::max()},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.start.x() << "," << c.start.y() << " to " << c.end.x()
                                    << "," << c.end.y());
    RyQMapLineMeasure measure(makeLine(c.start, c.end), &myItemPrefs);
    EXPECT_EQ(measure.length(), c.length);
    EXPECT_EQ(measure.lengthText(), RyQ::toCoordString(c.length));
  }
}

TEST_F(RyQMapLineMeasureTest, TextFollowsTheDisplayUnitsThroughTheWindowPreferences)
{
  RyQTestEnv env;
  RyQMainWindowUserPrefs windowPrefs(false);
  env.setMainWindowUserPrefs(&windowPrefs);
  windowPrefs.setCoordDisplay(RyQ::COORD_DISPLAY_M);

  // This item is given the map, because the test counts the repaints it asks the map for.
  RyQMapLineMeasure measure(makeLine({0, 0}, {3000, 4000}), &myItemPrefs, &myMap, 0);
  EXPECT_EQ(measure.lengthText(), "5.000 m");
  EXPECT_EQ(measure.toolTipText(), "5.000 m");
  EXPECT_TRUE(measure.hasToolTip());

  myMap.myUpdates.clear();
  windowPrefs.setCoordDisplay(RyQ::COORD_DISPLAY_FT_IN);
  EXPECT_EQ(measure.lengthText(), RyQ::toCoordString(5000));
  // The check above would pass even if the change of units had reached nobody, as both sides would
  // still be in metres. This one shows that the text really changed.
  EXPECT_NE(measure.lengthText(), "5.000 m");
  EXPECT_EQ(myMap.myUpdates.size(), 1u);

  // the mode already in use: nothing is redone or repainted
  myMap.myUpdates.clear();
  measure.handleCoordDisplayPrefsChanged();
  EXPECT_TRUE(myMap.myUpdates.empty());

  windowPrefs.setCoordDisplay(RyQ::COORD_DISPLAY_MM);
  // In millimetres the text is the bare number, without a unit.
  EXPECT_EQ(measure.lengthText(), "5000");
  // windowPrefs is destroyed before env, being declared later, so env must let go of the pointer
  // first.
  env.setMainWindowUserPrefs(nullptr);
}

// A line type's shape keeps a measuring line without a line of its own:
// a change of units leaves it without a length and reports nothing, and
// the lines cloned from it later measure theirs in the new units.
TEST_F(RyQMapLineMeasureTest, AShapeWithoutALineTakesAChangeOfUnitsQuietly)
{
  RyQTestEnv env;
  RyQMainWindowUserPrefs windowPrefs(false);
  env.setMainWindowUserPrefs(&windowPrefs);
  windowPrefs.setCoordDisplay(RyQ::COORD_DISPLAY_M);
  RyQTestWarnings warnings;
  RyQMapLineMeasure shape(nullptr, &myItemPrefs);
  windowPrefs.setCoordDisplay(RyQ::COORD_DISPLAY_FT_IN);
  windowPrefs.setCoordDisplay(RyQ::COORD_DISPLAY_MM);
  EXPECT_EQ(warnings.assertLines(), "");
  EXPECT_TRUE(shape.lengthText().isEmpty());
  // The shape has no line, so the clone's length can come only from the line given here: 3000 and
  // 4000 make 5000.
  std::unique_ptr<RyQMapCoordItem> line(shape.clone(makeLine({0, 0}, {3000, 4000})));
  auto *measure = qobject_cast<RyQMapLineMeasure *>(line.get());
  ASSERT_NE(measure, nullptr);
  EXPECT_EQ(measure->lengthText(), "5000");
  env.setMainWindowUserPrefs(nullptr);
}

TEST_F(RyQMapLineMeasureTest, TextFromTenPixelsWithAGapInTheLine)
{
  // a vertical line through the middle of the view; digits and "m" have no
  // descent, so the lower part of the text box is empty but for the line
  RyQMapLineMeasure measure(makeLine({0, -1800}, {0, 1800}), &myItemPrefs, &myMap, 0);
  struct Case
  {
    double zoom;
    bool isTextShown;
  };
  // 400 mm on screen: 8.8, 9.6, 10.4 and 20 pixels
  const Case cases[] = {{0.022, false}, {0.024, false}, {0.026, true}, {0.05, true}};
  // The text needs 400 mm to cover ten pixels, which happens at a zoom of 10 / 400 = 0.025. The
  // cases 0.024 and 0.026 lie just on either side.
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << "zoom " << c.zoom);
    myView->setZoom(QPointF(0, 0), c.zoom);
    const QImage image = paint(measure);
    EXPECT_EQ(measure.isTextShown(), c.isTextShown);
    const double h = QFontMetrics(myItemPrefs.getFont()).height();
    // The gap ends between 0.75 and 1.25 font heights below the middle. The nearer point is
    // background while the text is shown and line otherwise; the farther one is line in both
    // cases.
    EXPECT_EQ(below(image, QPointF(0, 0), 0.75 * h), c.isTextShown ? WHITE : MAIN);
    EXPECT_EQ(below(image, QPointF(0, 0), 1.25 * h), MAIN);
    EXPECT_EQ(below(image, QPointF(0, 1000), 0), MAIN);
    if (c.isTextShown) {
      // the text's bounds widen the line's, at this zoom
      EXPECT_TRUE(measure.isTextRectValid());
      // The line is vertical and the text runs across it, so the text sticks out at the sides.
      EXPECT_LT(measure.boundingRect().left(), measure.lineRect().left());
    } else {
      EXPECT_FALSE(measure.isTextRectValid());
      EXPECT_EQ(measure.boundingRect(), measure.lineRect());
    }
  }
}

TEST_F(RyQMapLineMeasureTest, BoundsShrinkBackAndTheOldAreaIsRepainted)
{
  RyQMapLineMeasure measure(makeLine({0, -1800}, {0, 1800}), &myItemPrefs, &myMap, 0);
  // Before any painting the bounds are the line's alone, with 50 mm added on each side: -1800 - 50
  // = -1850.
  EXPECT_EQ(measure.boundingRect(), RyQRect(-50, -1850, 50, 1850));
  myView->setZoom(QPointF(0, 0), 0.05);
  paint(measure);
  const RyQRect wide = measure.boundingRect();
  EXPECT_EQ(wide, measure.lineRect().unite(measure.textRect()));
  EXPECT_TRUE(std::isfinite(wide.left()) && std::isfinite(wide.right()));
  // the text box on the map grows as the zoom goes down
  myView->setZoom(QPointF(0, 0), 0.03);
  paint(measure);
  // The text keeps its size in pixels, so it covers more of the map at a lower zoom: 50 pixels are
  // 1000 mm at 0.05 but about 1667 mm at 0.03. There 400 mm are 12 pixels, enough for the text.
  EXPECT_LT(measure.boundingRect().left(), wide.left());
  const RyQRect wider = measure.boundingRect();
  myView->setZoom(QPointF(0, 0), 0.01);
  paint(measure);
  EXPECT_EQ(measure.boundingRect(), measure.lineRect());
  // The bounds have shrunk to the line, but the area to repaint must still reach as far left as
  // the last wide bounds, or remains of the old text would stay on screen.
  EXPECT_LE(measure.dirtyRect().left(), wider.left());

  RyQMapLineMeasure point(makeLine({0, 0}, {0, 0}), &myItemPrefs);
  EXPECT_EQ(point.boundingRect(), RyQRect(-50, -50, 50, 50));
}

TEST_F(RyQMapLineMeasureTest, PrintingAlwaysWritesTheText)
{
  RyQTestWarnings warnings;
  RyQMapLineMeasure measure(makeLine({0, -1800}, {0, 1800}), &myItemPrefs, &myMap, 0);
  myView->setZoom(QPointF(0, 0), 0.01);
  // At this zoom 400 mm are only 4 pixels, too few for the text on screen. Level 0 has it written
  // all the same.
  paint(measure, 0);
  EXPECT_TRUE(measure.isTextShown());
  EXPECT_TRUE(measure.isTextRectValid());
  EXPECT_GE(warnings.debugCount("Printing view"), 1);
}

TEST_F(RyQMapLineMeasureTest, LineIsWholeWhenTheGapReachesBothEnds)
{
  struct Case
  {
    QPoint gapStart, gapEnd;
    bool isMiddleDrawn;
  };
  // the line runs from (10, 20) to (90, 20)
  const Case cases[] = {
      {{40, 20}, {60, 20}, false},
      {{11, 20}, {89, 20}, true},   // both ends within a pixel
      {{10, 21}, {90, 20}, true},
      {{12, 20}, {89, 20}, false},  // the start is two pixels away
      {{10, 20}, {88, 20}, false},
  };
  RyQMapLineMeasure measure(makeLine({0, 0}, {1, 1}), &myItemPrefs);
  // The line is drawn whole only if both ends of the gap lie within one pixel of the line's ends,
  // in x and in y. One end that is two pixels away is enough to keep the gap.
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.gapStart.x() << " to " << c.gapEnd.x());
    QImage image(100, 40, QImage::Format_RGB32);
    image.fill(WHITE);
    QPainter painter(&image);
    painter.setPen(QPen(MAIN, 0));
    measure.drawLineAroundText(&painter, QPoint(10, 20), QPoint(90, 20), c.gapStart, c.gapEnd);
    painter.end();
    // x = 50 lies inside the gap in all the cases, so this pixel tells whether the gap was left
    // open.
    EXPECT_EQ(image.pixelColor(50, 20) == MAIN, c.isMiddleDrawn);
    EXPECT_EQ(image.pixelColor(10, 20), MAIN);
    // The end points are drawn even where the gap starts exactly on one of them, as in the last
    // case.
    EXPECT_EQ(image.pixelColor(90, 20), MAIN);
  }
}

TEST_F(RyQMapLineMeasureTest, FontPreferencesAndMissingPreferences)
{
  RyQTestWarnings warnings;
  RyQMapLineMeasure measure(makeLine({0, 0}, {3000, 4000}), &myItemPrefs);
  const int before = QFontMetrics(myItemPrefs.getFont()).horizontalAdvance("5.000 m");
  QFont big = myItemPrefs.getFont();
  big.setPointSize(big.pointSize() * 3);
  myItemPrefs.setFont(big, false, true);
  myView->setZoom(QPointF(1500, 2000), 0.05);
  paint(measure);
  // Dividing by the zoom turns pixels into map units. The font is three times as large; asking for
  // more than twice the old width leaves room for font metrics that don't scale evenly.
  EXPECT_GT(measure.textRect().right() - measure.textRect().left(), 2 * before / 0.05);

  RyQMapLineMeasure bare(makeLine({0, 0}, {3000, 4000}), nullptr);
  // Missing preferences are reported once, but the length text doesn't depend on them and is still
  // made.
  EXPECT_EQ(warnings.assertCount("userPrefs() != NULL"), 1);
  EXPECT_EQ(bare.lengthText(), "5.000 m");
}

TEST_F(RyQMapLineMeasureTest, ClonesTakeLineDataOnly)
{
  RyQTestWarnings warnings;
  RyQMapLineMeasure measure(makeLine({0, 0}, {3000, 4000}), &myItemPrefs, nullptr, -10);
  EXPECT_EQ(measure.shapeId(), "Measure");

  RyQLineData *other = makeLine({0, 0}, {0, 700});
  std::unique_ptr<RyQMapCoordItem> given(measure.clone(other));
  EXPECT_EQ(given->subject(), other);
  EXPECT_EQ(static_cast<RyQMapLineMeasure *>(given.get())->lengthText(), "0.700 m");
  EXPECT_EQ(given->layer(), -10);

  std::unique_ptr<RyQMapCoordItem> own(measure.clone(nullptr));
  ASSERT_NE(own->subject(), nullptr);
  // Cloning with nullptr copies the original's line data, so the clone measures the same 5.000 m
  // on a subject of its own.
  EXPECT_NE(own->subject(), measure.subject());
  // The copied data needs an owner, and the fixture takes it. The clone is destroyed at the end of
  // the test, before its data.
  mySubjects.emplace_back(own->subject());
  EXPECT_EQ(static_cast<RyQMapLineMeasure *>(own.get())->lengthText(), "5.000 m");

  RyQPoseData *pose = new RyQPoseData(0, 0, false);
  mySubjects.emplace_back(pose);
  std::unique_ptr<RyQMapCoordItem> none(measure.clone(pose));
  ASSERT_NE(none, nullptr);
  // Pose data can't be measured: the clone is still made, but left without a subject.
  EXPECT_EQ(none->subject(), nullptr);
}
