// Rotatable rectangles: corners from the local frame, dragging corners and
// sides, turning about the centre, moving with the map, the corners in the
// frame that map files use, and a geometry taken and given back.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "RyQTestWarnings.h"
#include "RyQLineData.h"
#include "RyQMapKindsFixture.h"
#include "RyQRectData.h"
#include "RyQTaskTestUtil.h"
#include "RyQWMatrix.h"

using RyQTaskTest::pump;

namespace {

std::vector<QPoint> corners(RyQRectData &rect) { return ryqCornersOf(rect); }

struct Counter
{
  QObject myContext;
  int myDataChanged = 0;
  QList<double> myRotations;

  void watch(RyQRectData *rect)
  {
    QObject::connect(rect, &RyQDataSubject::dataChanged, &myContext,
                     [this]() { ++myDataChanged; });
    QObject::connect(rect, &RyQCoordDataSubject::rotationChanged, &myContext,
                     [this](double r) { myRotations.append(r); });
  }
};

} // namespace

TEST(RyQRectData, SetRectBuildsTheCornersFromTheLocalFrameWithoutANotice)
{
  RyQRectData rect;
  Counter counter;
  counter.watch(&rect);
  rect.setRect(QPoint(0, 0), QPoint(100, 50), 90);
  EXPECT_EQ(RyQRect(0, 0, 100, 50), rect.getLocalRect());
  EXPECT_EQ(std::vector<QPoint>({QPoint(0, 0), QPoint(0, 100), QPoint(-50, 100), QPoint(-50, 0)}),
            corners(rect));
  EXPECT_EQ(90.0, rect.getRotation());
  pump();
  EXPECT_EQ(0, counter.myDataChanged);
}

TEST(RyQRectData, CornersFromTheFrameRoundHalvesUpward)
{
  RyQRectData rect;
  rect.setRect(QPoint(-5, 0), QPoint(5, 1), 0);
  rect.transform(RyQWMatrix(1, 0, 0, 1, 0.5, 0), false);
  // -4.5 becomes -4 and 5.5 becomes 6, not -5 and 6 as Qt rounds.
  EXPECT_EQ(std::vector<QPoint>({QPoint(-4, 0), QPoint(6, 0), QPoint(6, 1), QPoint(-4, 1)}),
            corners(rect));
}

TEST(RyQRectData, DraggingWorksForEveryFormOfAQuarterTurn)
{
  RyQRectData reference;
  reference.setRect(QPoint(0, 0), QPoint(10, 10), 90);
  reference.setGlobalCorners(QPoint(-40, 5), QPoint(-10, 60));
  reference.setCorner(2, QPoint(-90, 80));
  const std::vector<QPoint> expected = corners(reference);

  for (double rotation : {450.0, -270.0, 810.0})
  {
    RyQRectData rect;
    rect.setRect(QPoint(0, 0), QPoint(10, 10), rotation);
    rect.setGlobalCorners(QPoint(-40, 5), QPoint(-10, 60));
    rect.setCorner(2, QPoint(-90, 80));
    EXPECT_EQ(expected, corners(rect)) << rotation;
    EXPECT_EQ(90.0, rect.getRotation()) << rotation;
  }

  RyQRectData southward;
  southward.setRect(QPoint(0, 0), QPoint(10, 10), -90);
  southward.setGlobalCorners(QPoint(0, 0), QPoint(30, -20));
  EXPECT_EQ(270.0, southward.getRotation());
  EXPECT_EQ(RyQRect(0, 0, 20, 30), southward.getLocalRect());
}

TEST(RyQRectData, GlobalCornersNeedAQuarterTurn)
{
  RyQTestWarnings warnings;
  RyQRectData rect;
  rect.setRect(QPoint(0, 0), QPoint(10, 10), 45);
  const std::vector<QPoint> before = corners(rect);
  rect.setGlobalCorners(QPoint(0, 0), QPoint(100, 100));
  EXPECT_EQ(before, corners(rect));
  EXPECT_EQ(1, warnings.assertCount("((int) myRotation % 90) == 0"));

  rect.setRect(QPoint(0, 0), QPoint(10, 10), 90.5);
  rect.setGlobalCorners(QPoint(0, 0), QPoint(100, 100));
  EXPECT_EQ(1, warnings.assertCount("((int) myRotation % 90) == 0"));
  EXPECT_EQ(RyQRect(0, 0, 10, 10), rect.getLocalRect());
}

TEST(RyQRectData, DraggedCornerCannotPassItsNeighbours)
{
  RyQRectData rect;
  rect.setRect(QPoint(0, 0), QPoint(100, 50), 0);
  rect.setCorner(0, QPoint(200, 300));
  EXPECT_EQ(RyQRect(100, 50, 100, 50), rect.getLocalRect());
  for (const QPoint &corner : corners(rect))
    EXPECT_EQ(QPoint(100, 50), corner);

  rect.setRect(QPoint(0, 0), QPoint(100, 50), 0);
  rect.setCorner(1, QPoint(150, -20));
  EXPECT_EQ(RyQRect(0, -20, 150, 50), rect.getLocalRect());
  rect.setCorner(3, QPoint(20, 10));
  EXPECT_EQ(RyQRect(20, -20, 150, 10), rect.getLocalRect());
}

TEST(RyQRectData, TurningGoesAboutTheCentre)
{
  RyQRectData rect;
  rect.setRect(QPoint(0, 0), QPoint(100, 50), 0);
  Counter counter;
  counter.watch(&rect);
  const QPoint center = rect.getCenter();
  for (int i = 0; i < 12; ++i)
    rect.rotate(30);
  EXPECT_EQ(0.0, rect.getRotation());
  EXPECT_NEAR(center.x(), rect.getCenter().x(), 2);
  EXPECT_NEAR(center.y(), rect.getCenter().y(), 2);
  EXPECT_TRUE(counter.myRotations.isEmpty()) << "announced from the event queue";
  pump();
  EXPECT_EQ(12, counter.myRotations.size());

  counter.myRotations.clear();
  const std::vector<QPoint> before = corners(rect);
  rect.rotate(360);
  rect.rotate(0);
  pump();
  EXPECT_TRUE(counter.myRotations.isEmpty());
  EXPECT_EQ(before, corners(rect));
}

TEST(RyQRectData, SetRotationTurnsForward)
{
  RyQRectData rect;
  rect.setRect(QPoint(0, 0), QPoint(100, 50), 350);
  RyQRectData byTwenty;
  byTwenty.setRect(QPoint(0, 0), QPoint(100, 50), 350);
  byTwenty.rotate(20);

  rect.setRotation(10);
  EXPECT_DOUBLE_EQ(10.0, rect.getRotation());
  EXPECT_EQ(corners(byTwenty), corners(rect));
  pump();
  Counter counter;
  counter.watch(&rect);
  rect.setRotation(10);
  pump();
  EXPECT_TRUE(counter.myRotations.isEmpty());
}

TEST(RyQRectData, TransformMovesTheRectangleAsItsCornersMove)
{
  const RyQWMatrix quarterTurnAndShift(0, 1, -1, 0, 10, 20);
  RyQRectData rect;
  rect.setRect(QPoint(0, 0), QPoint(100, 50), 0);
  rect.translate(1000, 0);
  rect.rotate(90);
  std::vector<QPoint> expected;
  for (const QPoint &corner : corners(rect))
  {
    const double p[2] = {static_cast<double>(corner.x()), static_cast<double>(corner.y())};
    const QPointF mapped = quarterTurnAndShift.map(p);
    expected.emplace_back(qRound(mapped.x()), qRound(mapped.y()));
  }
  rect.transform(quarterTurnAndShift, true);
  EXPECT_NEAR(180.0, rect.getRotation(), 1e-8);
  const std::vector<QPoint> after = corners(rect);
  for (std::size_t i = 0; i < after.size(); ++i)
  {
    EXPECT_NEAR(expected[i].x(), after[i].x(), 1) << i;
    EXPECT_NEAR(expected[i].y(), after[i].y(), 1) << i;
  }
}

TEST(RyQRectData, CloneKeepsTheFrame)
{
  RyQRectData rect(3, true);
  rect.setRect(QPoint(-20, 0), QPoint(80, 40), 30);
  rect.translate(7, -9);
  rect.setMapObjectName("zone");
  std::unique_ptr<RyQCoordDataSubject> copy(rect.clone());
  auto *copyRect = dynamic_cast<RyQRectData *>(copy.get());
  ASSERT_NE(nullptr, copyRect);
  EXPECT_EQ(corners(rect), corners(*copyRect));
  EXPECT_EQ(rect.getLocalRect(), copyRect->getLocalRect());
  EXPECT_EQ(rect.getRotation(), copyRect->getRotation());
  EXPECT_EQ(rect.getCenter(), copyRect->getCenter());
  EXPECT_EQ(QString("zone"), copyRect->getMapObjectName());
  copyRect->rotate(60);
  EXPECT_NE(corners(rect), corners(*copyRect));

  RyQTestWarnings warnings;
  RyQLineData line;
  rect.copyDataTo(&line);
  EXPECT_EQ(1, warnings.assertCount("targetRect != NULL"));
  EXPECT_TRUE(line.getMapObjectName().isEmpty());
}

TEST(RyQRectData, TheOriginFrameRectRebuildsTheRectangleWhereItIsShown)
{
  // A map file gives a turned region's corners in the frame turned about
  // the origin; a rectangle built from them with setRect must land where
  // the edited one was shown, whatever moved or turned its own frame.
  struct Case
  {
    const char *text;
    double rotation;
    std::function<void(RyQRectData &)> edit;
    bool isExact;
  };
  const std::vector<Case> cases = {
    {"as read, not turned", 0, [](RyQRectData &) {}, true},
    {"as read, turned 30", 30, [](RyQRectData &) {}, true},
    {"as read, turned -150", -150, [](RyQRectData &) {}, true},
    {"moved", 0, [](RyQRectData &r) { r.translate(2000, -700); }, true},
    {"turned 30 about its centre", 0, [](RyQRectData &r) { r.rotate(30); }, false},
    {"turned 30 more and moved", 30,
     [](RyQRectData &r) {
       r.rotate(30);
       r.translate(-333, 999);
     },
     false},
    {"moved, turned 45, a corner dragged", 0,
     [](RyQRectData &r) {
       r.translate(2000, 0);
       r.rotate(45);
       r.setCorner(2, r.getCorner(2) + QPoint(700, 300));
     },
     false},
    {"a quarter turn and moved", 0,
     [](RyQRectData &r) {
       r.rotate(90);
       r.translate(15, 25);
     },
     true},
    {"half a turn", 0, [](RyQRectData &r) { r.rotate(180); }, true},
    {"three quarters drawn", 270,
     [](RyQRectData &r) { r.setGlobalCorners(QPoint(-4000, 1000), QPoint(-1000, 3000)); }, true},
    {"turned in eleven steps of 30", 0,
     [](RyQRectData &r) {
       for (int i = 0; i < 11; ++i)
         r.rotate(30);
     },
     false},
    {"carried by a turn and shift of the map", 10,
     [](RyQRectData &r) {
       RyQWMatrix matrix;
       matrix.translate(3000, -2000);
       matrix.rotate(25);
       r.transform(matrix, true);
     },
     false},
  };
  for (const Case &c : cases)
  {
    SCOPED_TRACE(c.text);
    RyQRectData rect;
    rect.setRect(QPoint(2000, 3500), QPoint(6000, 5500), c.rotation);
    c.edit(rect);
    const RyQRect local = rect.getLocalRect();
    const RyQRect frame = rect.getOriginFrameRect();
    EXPECT_EQ(frame.right() - frame.left(), local.right() - local.left());
    EXPECT_EQ(frame.bottom() - frame.top(), local.bottom() - local.top());
    EXPECT_EQ(frame.left(), std::floor(frame.left()));
    EXPECT_EQ(frame.top(), std::floor(frame.top()));

    RyQRectData rebuilt;
    rebuilt.setRect(QPoint(int(frame.left()), int(frame.top())),
                    QPoint(int(frame.right()), int(frame.bottom())), rect.getRotation());
    const std::vector<QPoint> shown = corners(rect);
    const std::vector<QPoint> back = corners(rebuilt);
    for (std::size_t i = 0; i < shown.size(); ++i)
    {
      const int tolerance = c.isExact ? 0 : 1;
      EXPECT_LE(std::abs(back[i].x() - shown[i].x()), tolerance) << "corner " << i;
      EXPECT_LE(std::abs(back[i].y() - shown[i].y()), tolerance) << "corner " << i;
    }
  }

  // A rectangle as it was read gives back the corners it was read with.
  RyQRectData read;
  read.setRect(QPoint(7, -3), QPoint(-5, 11), 30);
  EXPECT_EQ(RyQRect(-5, -3, 7, 11), read.getOriginFrameRect());
}

TEST(RyQRectData, AGeometryGivenBackGivesExactlyTheCornersItHad)
{
  RyQRectData rect;
  rect.setRect(QPoint(2000, 2500), QPoint(6000, 5500), 0);
  rect.setCorner(2, QPoint(7200, 5500));
  const RyQRectData::Geometry resized = rect.getGeometry();
  const std::vector<QPoint> resizedCorners = corners(rect);

  // Turning back does not come back exactly: each turn about the centre
  // rounds the centre's shift.
  rect.rotate(45);
  const RyQRectData::Geometry turned = rect.getGeometry();
  const std::vector<QPoint> turnedCorners = corners(rect);
  EXPECT_NE(turned, resized);
  pump();

  Counter counter;
  counter.watch(&rect);
  rect.setGeometry(resized);
  EXPECT_EQ(resizedCorners, corners(rect));
  EXPECT_EQ(resized, rect.getGeometry());
  EXPECT_EQ(RyQRect(2000, 2500, 7200, 5500), rect.getLocalRect());
  pump();
  EXPECT_EQ(1, counter.myDataChanged);
  EXPECT_EQ(QList<double>({0.0}), counter.myRotations);

  rect.setGeometry(turned);
  EXPECT_EQ(turnedCorners, corners(rect));
  EXPECT_EQ(45.0, rect.getRotation());

  // The geometry is the rectangle's own: a clone takes the same.
  std::unique_ptr<RyQCoordDataSubject> copy(rect.clone());
  EXPECT_EQ(turned, dynamic_cast<RyQRectData *>(copy.get())->getGeometry());
}

namespace {

/// The ways a file may run an area's two corners, for a 2 m by 1.5 m area
/// with its low corner at (1000, -500) in its frame.
struct CornerOrder
{
  const char *text;
  QPoint first;
  QPoint second;
};

const std::vector<CornerOrder> &cornerOrders()
{
  static const std::vector<CornerOrder> orders = {
    {"low-high", QPoint(1000, -500), QPoint(3000, 1000)},
    {"high-low", QPoint(3000, 1000), QPoint(1000, -500)},
    {"reversed in x", QPoint(3000, -500), QPoint(1000, 1000)},
    {"reversed in y", QPoint(1000, 1000), QPoint(3000, -500)},
  };
  return orders;
}

/// Headings an area may have in its file: plain, turned, a quarter turn
/// and a quarter turn with a fraction, beyond half a turn, negative.
const std::vector<double> &cornerHeadings()
{
  static const std::vector<double> headings = {0, 30, 60, 90, 90.25, 200, -30};
  return headings;
}

/// A point on the way from one point to another, at the fraction of it.
QPoint along(const QPoint &from, const QPoint &to, double fraction)
{
  return QPoint(int(std::lround(from.x() + (to.x() - from.x()) * fraction)),
                int(std::lround(from.y() + (to.y() - from.y()) * fraction)));
}

} // namespace

TEST(RyQRectData, ADraggedCornerMovesAndTheOppositeStaysWhicheverWayTheCornersRun)
{
  // Each corner of an area whose file runs its corners either way, plain
  // or turned, dragged outward, inward and past the opposite corner: the
  // dragged corner goes to the mouse (within the millimetre a turned frame
  // cuts), the opposite one stays exactly where it was, and a corner taken
  // past the opposite corner stops at its sides instead of turning the
  // area inside out.  Placed (as typed), a corner goes wherever it is put.
  for (const CornerOrder &order : cornerOrders())
  {
    for (double heading : cornerHeadings())
    {
      for (int index = 0; index < RyQRectData::CORNER_COUNT; ++index)
      {
        SCOPED_TRACE(std::string(order.text) + ", heading " + std::to_string(heading) +
                     ", corner " + std::to_string(index));
        const int opposite = (index + 2) % RyQRectData::CORNER_COUNT;
        const bool isExact = std::fmod(heading, 90.0) == 0.0;
        const int tolerance = isExact ? 0 : 2;
        RyQRectData read;
        read.setRect(order.first, order.second, heading);
        const std::vector<QPoint> was = corners(read);
        const QPoint from = was[static_cast<std::size_t>(index)];
        const QPoint fixed = was[static_cast<std::size_t>(opposite)];

        for (const double fraction : {-0.15, 0.5})
        {
          RyQRectData rect;
          rect.setRect(order.first, order.second, heading);
          const QPoint to = along(from, fixed, fraction);
          rect.setCorner(index, to);
          EXPECT_TRUE(ryqIsWithin(rect.getCorner(index), to, tolerance)) << fraction;
          EXPECT_EQ(rect.getCorner(opposite), fixed) << fraction;
          const RyQRect local = rect.getLocalRect();
          const double scale = fraction < 0 ? 1.15 : 0.5;
          EXPECT_NEAR(local.right() - local.left(), 2000 * scale, 2) << fraction;
          EXPECT_NEAR(local.bottom() - local.top(), 1500 * scale, 2) << fraction;
        }

        // Past the opposite corner in both of the frame's axes: held there,
        // the area is the opposite corner alone, not turned inside out.
        RyQRectData past;
        past.setRect(order.first, order.second, heading);
        past.setCorner(index, along(from, fixed, 1.5));
        EXPECT_EQ(past.getCorner(opposite), fixed);
        for (const QPoint &corner : corners(past))
          EXPECT_EQ(corner, fixed);

        // Placed past it, the corner lies where it was put.
        RyQRectData placed;
        placed.setRect(order.first, order.second, heading);
        const QPoint beyond = along(from, fixed, 1.5);
        placed.placeCorner(index, beyond);
        EXPECT_TRUE(ryqIsWithin(placed.getCorner(index), beyond, tolerance));
        EXPECT_EQ(placed.getCorner(opposite), fixed);

        // Where the corner is, it stays, a turned one too.
        RyQRectData still;
        still.setRect(order.first, order.second, heading);
        const RyQRectData::Geometry before = still.getGeometry();
        still.setCorner(index, from);
        still.placeCorner(index, from);
        EXPECT_EQ(still.getGeometry(), before);
      }
    }
  }
}

TEST(RyQRectData, ADraggedCornerStopsAtTheOppositeSideItCameFrom)
{
  // Only the axis the corner crosses is held: a corner of a high-low area
  // taken past the opposite corner's x, but not its y, stops at that x.
  RyQRectData rect;
  rect.setRect(QPoint(10000, 10000), QPoint(8000, 8000), 0);
  rect.setCorner(0, QPoint(7000, 10300));
  EXPECT_EQ(rect.getCorner(0), QPoint(8000, 10300));
  EXPECT_EQ(rect.getCorner(2), QPoint(8000, 8000));
}

namespace {

/// An area with a tie between a corner and its opposite one, as its frame
/// gives it: its two corners, or a corner taken past the opposite one
/// first (by a drag that stopped there), in one axis or both.
struct Tie
{
  const char *text;
  QPoint first;
  QPoint second;
  /// Whether the dragged corner is first taken past the opposite one, by
  /// this share of the way there beyond it, in x and in y.
  double passedX = 0;
  double passedY = 0;
};

const std::vector<Tie> &ties()
{
  static const std::vector<Tie> all = {
    {"zero width", QPoint(8000, 2000), QPoint(8000, 4000)},
    {"zero width, high-low", QPoint(8000, 4000), QPoint(8000, 2000)},
    {"zero height", QPoint(1000, 3000), QPoint(3000, 3000)},
    {"zero height, reversed", QPoint(3000, 3000), QPoint(1000, 3000)},
    {"a point", QPoint(2000, 2000), QPoint(2000, 2000)},
    {"passed in both axes", QPoint(1000, -500), QPoint(3000, 1000), 1.5, 1.5},
    {"passed in x", QPoint(3000, 1000), QPoint(1000, -500), 1.5, 0},
    {"passed in y", QPoint(1000, 1000), QPoint(3000, -500), 0, 1.5},
  };
  return all;
}

} // namespace

TEST(RyQRectData, ACornerLevelWithTheOppositeOneGoesWithTheMouseEveryWay)
{
  // Each corner of an area with a tie, plain, turned and a quarter turn
  // back, dragged 500 mm in each of eight directions of its frame: the
  // corner goes with the mouse (within the millimetre a turned frame
  // cuts) and the opposite corner stays, so the area grows on the side it
  // is dragged to.  An axis that is not level still keeps its side (500 mm
  // does not reach the opposite corner there).
  for (const Tie &tie : ties())
  {
    for (double heading : {0.0, 30.0, -90.0})
    {
      const double radians = heading * 3.14159265358979323846 / 180;
      const int tolerance = std::fmod(heading, 90.0) == 0.0 ? 0 : 2;
      for (int index = 0; index < RyQRectData::CORNER_COUNT; ++index)
      {
        for (int direction = 0; direction < 8; ++direction)
        {
          SCOPED_TRACE(std::string(tie.text) + ", heading " + std::to_string(heading) +
                       ", corner " + std::to_string(index) + ", direction " +
                       std::to_string(direction * 45));
          const int opposite = (index + 2) % RyQRectData::CORNER_COUNT;
          RyQRectData rect;
          rect.setRect(tie.first, tie.second, heading);
          if (tie.passedX != 0 || tie.passedY != 0)
          {
            const QPoint from = rect.getCorner(index);
            const QPoint fixed = rect.getCorner(opposite);
            const QPointF way = QPointF(fixed - from);
            // Along the frame's axes: the share of the way in x and y of
            // the frame, carried back to the map.
            const double c = std::cos(radians);
            const double s = std::sin(radians);
            const double localX = way.x() * c + way.y() * s;
            const double localY = -way.x() * s + way.y() * c;
            const double mx = localX * (tie.passedX != 0 ? tie.passedX : 1.0);
            const double my = localY * (tie.passedY != 0 ? tie.passedY : 0.5);
            rect.setCorner(index, QPoint(int(std::lround(from.x() + mx * c - my * s)),
                                         int(std::lround(from.y() + mx * s + my * c))));
            EXPECT_EQ(rect.getCorner(opposite), fixed) << "passed";
          }
          const RyQRect sides = rect.getLocalRect();
          const QPoint from = rect.getCorner(index);
          const QPoint fixed = rect.getCorner(opposite);
          const double angle = direction * 45 * 3.14159265358979323846 / 180;
          const double dx = std::lround(500 * std::cos(angle));
          const double dy = std::lround(500 * std::sin(angle));
          const QPoint to(int(std::lround(from.x() + dx * std::cos(radians) -
                                          dy * std::sin(radians))),
                          int(std::lround(from.y() + dx * std::sin(radians) +
                                          dy * std::cos(radians))));
          rect.setCorner(index, to);
          EXPECT_TRUE(ryqIsWithin(rect.getCorner(index), to, tolerance));
          EXPECT_EQ(rect.getCorner(opposite), fixed);
          // A level side takes the drag's length in its axis.
          const RyQRect after = rect.getLocalRect();
          if (sides.right() == sides.left())
          {
            EXPECT_NEAR(after.right() - after.left(), std::abs(dx), tolerance);
          }
          if (sides.bottom() == sides.top())
          {
            EXPECT_NEAR(after.bottom() - after.top(), std::abs(dy), tolerance);
          }
        }
      }
    }
  }
}
