// The show-initial handler fits its rectangle into the view once, and only
// when the view is big enough to be laid out.
#include <gtest/gtest.h>

#include <memory>

#include "RyQTestWarnings.h"
#include "RyQDisplayTestSupport.h"
#include "RyQMapItemUserPrefs.h"
#include "RyQMapRobot.h"
#include "RyQMapViewShowInitialHandler.h"
#include "RyQRobotData.h"

TEST(RyQMapViewShowInitialHandlerTest, FitsOnceTheViewIsLargeEnough)
{
  struct Case
  {
    int width;
    int height;
    bool isDone;
  };
  // The screen rectangle of a w x h view spans w + 1 by h + 1 pixels.
  const Case cases[] = {{100, 100, true}, {99, 200, false}, {200, 99, false}, {400, 300, true}};
  // The middle of this rectangle is (3000, 3000), the centre expected below.
  const RyQRect rect(1000, 2000, 5000, 4000);
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
    RyQMap map;
    RyQMapViewUserPrefs prefs(QString(), false);
    std::unique_ptr<RyQMapView> view(makeView(&map, &prefs, c.width, c.height, QPointF(0, 0), 1));
    RyQMapViewShowInitialHandler handler(view.get(), rect, 1.0);
    handler.handleShown();
    // Both sides must span more than 100 pixels: 100 gives 101 and is enough, 99 gives 100 and is
    // not, however long the other side is.
    EXPECT_EQ(handler.isDone(), c.isDone);
    if (c.isDone) {
      // The tolerance of 1 absorbs the half unit that comes from counting both edges of the
      // rectangle.
      EXPECT_NEAR(view->center().x(), 3000, 1);
      EXPECT_NEAR(view->center().y(), 3000, 1);
      // The rectangle is 4001 units wide, so a view 101 pixels wide needs a zoom of about 0.025.
      EXPECT_LT(view->zoom(), 1);
    } else {
      EXPECT_EQ(view->center(), QPointF(0, 0));
      EXPECT_EQ(view->zoom(), 1);
    }
  }
}

TEST(RyQMapViewShowInitialHandlerTest, WorksOnlyOnceAndChecksItsSource)
{
  RyQTestWarnings warnings;
  RyQMap map;
  RyQMapViewUserPrefs prefs(QString(), false);
  std::unique_ptr<RyQMapView> view(makeView(&map, &prefs, 300, 300, QPointF(0, 0), 1));
  std::unique_ptr<RyQMapView> other(makeView(&map, &prefs, 300, 300, QPointF(0, 0), 1));
  RyQMapViewShowInitialHandler handler(view.get(), RyQRect(-100, -100, 100, 100), 1.0);

  QObject notAView;
  // A plain object and null both count as a non-view, hence two messages; a different view gets
  // its own message. None of them uses up the single fit.
  handler.forwardShown(&notAView);
  handler.forwardShown(nullptr);
  handler.forwardShown(other.get());
  EXPECT_EQ(warnings.debugCount("RyQMapViewShowInitialHandler installed on non-view widget"), 2);
  EXPECT_EQ(warnings.debugCount("RyQMapViewShowInitialHandler view not set correctly"), 1);
  EXPECT_FALSE(handler.isDone());

  handler.forwardShown(view.get());
  EXPECT_TRUE(handler.isDone());
  const double zoom = view->zoom();
  // A second fit would bring the centre back to about (0, 0), the rectangle's middle, so a centre
  // still at (7, 7) proves that none happened.
  view->setZoom(QPointF(7, 7), zoom * 2);
  handler.handleShown();
  EXPECT_EQ(view->center(), QPointF(7, 7));

  // The assertion is counted, not fatal, so the test goes on after it.
  RyQMapViewShowInitialHandler zero(view.get(), RyQRect(0, 0, 10, 10), 0);
  EXPECT_EQ(warnings.assertCount("ratio > 0"), 1);
}

TEST(RyQMapViewShowInitialHandlerTest, WaitsWhileTheViewFollowsARobot)
{
  RyQMap map;
  RyQMapViewUserPrefs prefs(QString(), false);
  std::unique_ptr<RyQMapView> view(makeView(&map, &prefs, 300, 300, QPointF(0, 0), 1));
  RyQRobotData data(0);
  data.setPose(0, 0, 0);
  RyQMapItemUserPrefs itemPrefs(QString(), Qt::red, Qt::blue, Qt::red, 10, false);
  RyQMapRobot *robot = new RyQMapRobot(&data, &itemPrefs, &map, 50);
  robot->show();
  view->setTrackedRobot(robot, 0);
  RyQMapViewShowInitialHandler handler(view.get(), RyQRect(1000, 1000, 3000, 3000), 1.0);
  // Tracking postpones the fit without using it up: the same call succeeds once the tracked robot
  // is cleared.
  handler.handleShown();
  EXPECT_FALSE(handler.isDone());
  view->setTrackedRobot(nullptr, 0);
  handler.handleShown();
  EXPECT_TRUE(handler.isDone());
  // `itemPrefs` and `data` are destroyed before `map`, so the robot is taken out of the map while
  // both still exist.
  map.removeItem(robot);
}
