// Rotatable rectangles: corners from the local frame, dragging corners and
// sides, turning about the centre, and moving with the map.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "RyQTestWarnings.h"
#include "RyQLineData.h"
#include "RyQRectData.h"
#include "RyQTaskTestUtil.h"

using RyQTaskTest::pump;

namespace {

std::vector<QPoint> corners(RyQRectData &rect)
{
  std::vector<QPoint> result;
  for (int i = 0; i < RyQRectData::CORNER_COUNT; ++i)
    result.push_back(rect.getCorner(i));
  return result;
}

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
