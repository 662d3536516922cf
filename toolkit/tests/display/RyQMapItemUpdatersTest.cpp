// Item updaters: the line updater's snap distance and angle snapping, the
// pose updater's headings, the rectangle updater's rotation choice, the
// free-hand point list, and the reports when the item is missing or of
// another kind.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <memory>

#include "RyQTestWarnings.h"
#include "RyQLineData.h"
#include "RyQMapLine.h"
#include "RyQMapLineUpdater.h"
#include "RyQMapPolyItemUpdater.h"
#include "RyQMapPolyLine.h"
#include "RyQMapPoseCircle.h"
#include "RyQMapPoseUpdater.h"
#include "RyQMapRect.h"
#include "RyQMapRectUpdater.h"
#include "RyQPolyData.h"
#include "RyQPoseData.h"
#include "RyQRectData.h"

namespace {

/// Switches the process-wide snapping for one test and back.
class SnapSwitch
{
public:
  explicit SnapSwitch(bool isOn) : myWasOn(RyQMapCoordItemSnapUpdater::isSnapOn())
  {
    RyQMapCoordItemSnapUpdater::setSnapOn(isOn);
  }
  ~SnapSwitch() { RyQMapCoordItemSnapUpdater::setSnapOn(myWasOn); }

private:
  bool myWasOn;
};

struct LineFixture
{
  LineFixture() : data(new RyQLineData()), item(data.get(), nullptr) { updater.setMapItem(&item); }
  std::unique_ptr<RyQLineData> data;
  RyQMapLine item;
  RyQMapLineUpdater updater;
};

} // namespace

TEST(RyQMapItemUpdaterTest, BaseKeepsItemPrefsAndGuardsTheItem)
{
  RyQMapLineUpdater updater;
  EXPECT_EQ(updater.snapDistance(), 3);
  EXPECT_EQ(updater.mapItem(), nullptr);
  EXPECT_EQ(updater.realMapItem(), nullptr);
  {
    RyQLineData data;
    RyQMapLine item(&data, nullptr);
    updater.setMapItem(&item);
    EXPECT_EQ(updater.realMapItem(), &item);
  }
  // The item is gone: the updater answers null and only reports.
  EXPECT_EQ(updater.mapItem(), nullptr);
  RyQTestWarnings warnings;
  updater.startEdit(QPointF(1, 1), 1);
  updater.moveTo(QPointF(100, 1), 1);
  // The first point, then the move's anchor and moved point.
  EXPECT_EQ(warnings.assertCount("line != NULL"), 3);

  updater.setSnapDistance(-5);
  EXPECT_EQ(warnings.assertCount("d >= 0"), 1);
  EXPECT_EQ(updater.snapDistance(), 0);
}

TEST(RyQMapItemUpdaterTest, LineMoveWithinSnapDistanceCollapsesOntoStart)
{
  SnapSwitch snap(false);
  LineFixture f;
  // 3 pixels at 0.1 pixel per millimetre are 30 mm.
  f.updater.startEdit(QPointF(10.7, -20.9), 0.1);
  EXPECT_TRUE(f.data->isInitialized());
  EXPECT_EQ(f.data->getStartPoint(), QPoint(10, -20));
  EXPECT_EQ(f.data->getEndPoint(), QPoint(10, -20));
  f.updater.moveTo(QPointF(35, -20), 0.1); // 25 mm from the start
  EXPECT_EQ(f.data->getEndPoint(), QPoint(10, -20));
  f.updater.moveTo(QPointF(41, -20), 0.1); // 31 mm
  EXPECT_EQ(f.data->getEndPoint(), QPoint(41, -20));
  EXPECT_EQ(f.data->getStartPoint(), QPoint(10, -20));
}

TEST(RyQMapItemUpdaterTest, LineSnapsToAxesAndDiagonals)
{
  struct Case
  {
    QPointF to;
    bool isSnapOn;
    QPoint end;
  };
  const Case cases[] = {
      {{100, 40}, true, {100, 0}},    // slope 0.4: horizontal
      {{100, 250}, true, {0, 250}},   // slope 2.5: vertical
      {{100, 80}, true, {90, 90}},    // slope 0.8: diagonal, keeps the distance 128.06
      {{-100, 80}, true, {-90, 90}},  // slope -0.8, to the left
      {{100, -80}, true, {90, -90}},  // slope -0.8, to the right
      {{-100, -80}, true, {-90, -90}},
      {{-100, 30}, true, {-100, 0}},  // slope -0.3: horizontal
      {{40, -300}, true, {0, -300}},  // slope -7.5: vertical
      {{0, 200}, true, {0, 200}},     // straight up: slope taken as 0, unchanged
      {{100, 0}, true, {100, 0}},
      {{100, 80}, false, {100, 80}},  // switch off: the pointer itself
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << "to " << c.to.x() << ", " << c.to.y() << " snap "
                                    << c.isSnapOn);
    SnapSwitch snap(c.isSnapOn);
    LineFixture f;
    f.updater.startEdit(QPointF(0, 0), 1);
    f.updater.moveTo(c.to, 1);
    EXPECT_EQ(f.data->getEndPoint(), c.end);
  }
}

TEST(RyQMapItemUpdaterTest, UpdatersReportAnItemOfAnotherKind)
{
  RyQTestWarnings warnings;
  RyQLineData data;
  RyQMapLine line(&data, nullptr);
  RyQMapPoseUpdater pose;
  RyQMapRectUpdater rect;
  RyQMapPolyItemUpdater poly;
  for (RyQMapCoordItemUpdater *u :
       std::initializer_list<RyQMapCoordItemUpdater *>{&pose, &rect, &poly}) {
    u->setMapItem(&line);
    u->startEdit(QPointF(5, 5), 1);
    u->moveTo(QPointF(500, 500), 1);
  }
  EXPECT_EQ(warnings.assertCount("pose != NULL"), 2);
  EXPECT_EQ(warnings.assertCount("rect != NULL"), 2);
  EXPECT_EQ(warnings.assertCount("poly != NULL"), 2);
  EXPECT_EQ(line.subject()->getPoints().size(), 2);
  EXPECT_EQ(static_cast<RyQLineData *>(line.subject())->getEndPoint(), QPoint(0, 0));
}

TEST(RyQMapItemUpdaterTest, PoseHeadingFollowsTheDrag)
{
  struct Case
  {
    int headingMode;
    int snapDistance;
    QPointF to;
    double heading;
    bool hasHeading;
  };
  const Case cases[] = {
      // Released near the press point: heading 0, and none when optional.
      {RyQPoseData::HEADING_OPTIONAL, 3, {1002, 2001}, 0, false},
      {RyQPoseData::HEADING_REQUIRED, 3, {1002, 2001}, 0, true},
      {RyQPoseData::HEADING_OPTIONAL, 3, {1100, 1900}, -45, true}, // lower right
      {RyQPoseData::HEADING_OPTIONAL, 3, {900, 2100}, 135, true},  // upper left
      {RyQPoseData::HEADING_OPTIONAL, 3, {900, 1900}, 225, true},  // lower left
      {RyQPoseData::HEADING_OPTIONAL, 3, {1000, 2100}, 90, true},  // straight up
      {RyQPoseData::HEADING_OPTIONAL, 3, {1000, 1900}, 270, true}, // straight down
      // Snap distance 0: any move sets a heading.
      {RyQPoseData::HEADING_REQUIRED, 0, {1001, 2001}, 45, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << "to " << c.to.x() << ", " << c.to.y() << " mode "
                                    << c.headingMode);
    std::unique_ptr<RyQPoseData> owner(new RyQPoseData(0, c.headingMode, false));
    RyQPoseData *data = owner.get();
    RyQMapPoseCircle item(data, nullptr);
    RyQMapPoseUpdater updater;
    updater.setSnapDistance(c.snapDistance);
    updater.setMapItem(&item);
    updater.startEdit(QPointF(1000.9, 2000.5), 1);
    EXPECT_TRUE(data->isInitialized());
    EXPECT_EQ(data->x(), 1000);
    EXPECT_EQ(data->y(), 2000);
    updater.moveTo(c.to, 1);
    EXPECT_NEAR(data->heading(), c.heading, 1e-6);
    EXPECT_EQ(data->hasHeading(), c.hasHeading);
  }
}

TEST(RyQMapItemUpdaterTest, RectRotationIsChosenByTheFirstPartOfTheDrag)
{
  std::unique_ptr<RyQRectData> owner(new RyQRectData());
  RyQRectData *data = owner.get();
  RyQMapRect item(data, nullptr);
  RyQMapRectUpdater updater;
  updater.setMapItem(&item);
  // 1 pixel per millimetre: the rotation is fixed after 50 mm.
  updater.startEdit(QPointF(0, 0), 1);
  EXPECT_TRUE(data->isInitialized());
  updater.moveTo(QPointF(-1, -1), 1); // within the snap distance
  EXPECT_EQ(data->getLocalRect().left(), data->getLocalRect().right());
  updater.moveTo(QPointF(-40, -5), 1); // mostly left
  EXPECT_DOUBLE_EQ(data->getRotation(), 180);
  updater.moveTo(QPointF(-60, -5), 1); // beyond 50: fixed
  updater.moveTo(QPointF(-70, -400), 1); // now mostly down
  EXPECT_DOUBLE_EQ(data->getRotation(), 180);
  const RyQRect box = RyQRect(-70, -400, 0, 0);
  QPolygon corners = data->getPoints();
  const QRect bounds = corners.boundingRect();
  EXPECT_EQ(bounds.left(), box.left());
  EXPECT_EQ(bounds.top(), box.top());
  EXPECT_EQ(bounds.right(), box.right());
  EXPECT_EQ(bounds.bottom(), box.bottom());

  // A new gesture frees the rotation again.
  updater.startEdit(QPointF(0, 0), 1);
  updater.moveTo(QPointF(3, 30), 1);
  EXPECT_DOUBLE_EQ(data->getRotation(), 90);
  updater.moveTo(QPointF(3, -30), 1);
  EXPECT_DOUBLE_EQ(data->getRotation(), 270);
  QCoreApplication::processEvents();
}

TEST(RyQMapItemUpdaterTest, PolyGestureKeepsEveryPoint)
{
  std::unique_ptr<RyQPolyData> owner(new RyQPolyData());
  RyQPolyData *data = owner.get();
  RyQMapPolyLine item(data, nullptr);
  RyQMapPolyItemUpdater updater;
  updater.setMapItem(&item);
  updater.startEdit(QPointF(0.5, 0.5), 1);
  EXPECT_TRUE(data->isInitialized());
  for (int i = 0; i < 40; ++i)
    updater.moveTo(QPointF(i / 2, 7), 1); // repeated points stay
  const QPolygon points = data->getPoints();
  ASSERT_EQ(points.size(), 41);
  EXPECT_EQ(points.first(), QPoint(0, 0));
  EXPECT_EQ(points.at(1), points.at(2));
  EXPECT_EQ(points.last(), QPoint(19, 7));

  // A new gesture starts a new list.
  updater.startEdit(QPointF(100, 100), 1);
  EXPECT_EQ(data->getPoints(), QPolygon({QPoint(100, 100)}));
}
