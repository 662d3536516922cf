// The map view: zoom limits and factors, fitting, panning and rotation
// transforms both ways, layer switches, input signals and drawing.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>

#include "RyQTestWarnings.h"
#include "RyQDisplayTestSupport.h"
#include "RyQKeys.h"
#include "RyQMapItemUserPrefs.h"
#include "RyQMapRobot.h"
#include "RyQRobotData.h"

namespace {

class RyQMapViewTest : public ::testing::Test
{
protected:
  RyQMapViewTest() : myPrefs(QString(), false)
  {
    // At zoom 0.5 one pixel is two map units: the view covers 800 x 600 units and map point (1000,
    // 2000) lies at screen (200, 150). The expected numbers in the tests follow from this.
    myView.reset(makeView(&myMap, &myPrefs, 400, 300, QPointF(1000, 2000), 0.5));
  }

  void expectPoint(const QPointF &actual, double x, double y)
  {
    EXPECT_NEAR(actual.x(), x, 1e-6);
    EXPECT_NEAR(actual.y(), y, 1e-6);
  }

  // Declared before the view, as the preferences are, so that the view is destroyed first.
  RyQRecordingMap myMap;
  RyQMapViewUserPrefs myPrefs;
  std::unique_ptr<RyQMapView> myView;
};

} // namespace

TEST_F(RyQMapViewTest, SetZoomAcceptsOnlyTheFixedRange)
{
  RyQTestWarnings warnings;
  int changes = 0;
  QObject::connect(myView.get(), &RyQMapView::viewChanged, [&] { ++changes; });
  // Just below the range, above it, and zero. A refused zoom must leave the centre alone too, and
  // zero is the one value of the three that also trips the assertion.
  const double refused[] = {0.00009, 10.5, 0};
  for (double z : refused) {
    myView->setZoom(QPointF(5, 5), z);
    EXPECT_DOUBLE_EQ(myView->zoom(), 0.5);
    expectPoint(myView->center(), 1000, 2000);
  }
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(warnings.assertCount("newZoom > 0"), 1);
  // Both ends of the range, 0.0001 and 10, are accepted, and these two calls make the two counted
  // changes.
  myView->setZoom(QPointF(5, 5), 10);
  EXPECT_DOUBLE_EQ(myView->zoom(), 10);
  myView->setZoom(QPointF(5, 5), 0.0001);
  EXPECT_DOUBLE_EQ(myView->zoom(), 0.0001);
  EXPECT_EQ(changes, 2);
}

TEST_F(RyQMapViewTest, ZoomLimitSettingsAreCheckedButNotApplied)
{
  RyQTestWarnings warnings;
  EXPECT_TRUE(myView->setMinZoom(1e-7));
  EXPECT_TRUE(myView->setMinZoom(0.1));
  // 0.1 is the largest minimum accepted and, further down, also a valid maximum; 1000 is still
  // accepted as a maximum and 1001 is not.
  EXPECT_FALSE(myView->setMinZoom(0.2));
  EXPECT_EQ(warnings.debugCount("RyQMapView::setMinZoom(0.200000) not valid"), 1);
  EXPECT_TRUE(myView->setMaxZoom(0.1));
  EXPECT_TRUE(myView->setMaxZoom(1000));
  EXPECT_FALSE(myView->setMaxZoom(1001));
  // The minimum setting is 0.1 at this point, yet 0.01 is taken, because setZoom() goes by its
  // fixed range and not by this setting.
  myView->setZoom(myView->center(), 0.01);
  EXPECT_DOUBLE_EQ(myView->zoom(), 0.01) << "below the minimum setting";
}

TEST_F(RyQMapViewTest, ResolutionZoomsChooseTheDetailLevel)
{
  RyQTestWarnings warnings;
  // A smaller zoom gives a higher level number. A zoom exactly on a threshold belongs to the more
  // detailed side: 0.008 is already level 3 and 0.06 already level 1.
  EXPECT_EQ(myView->detailLevel(0.007), 4);
  EXPECT_EQ(myView->detailLevel(0.008), 3);
  EXPECT_EQ(myView->detailLevel(0.059), 3);
  EXPECT_EQ(myView->detailLevel(0.06), 1);
  // The first threshold must be strictly greater than the second, so equal values are refused.
  EXPECT_FALSE(myView->setResolutionZooms(0.06, 0.06));
  EXPECT_EQ(warnings.assertCount("highResStartZoom > mediumResStartZoom"), 1);
  EXPECT_FALSE(myView->setResolutionZooms(0.06, 0));
  // Level 1 now starts at 0.1 and level 4 lies below 0.01, so 0.06, level 1 before, falls in
  // between.
  EXPECT_TRUE(myView->setResolutionZooms(0.1, 0.01));
  EXPECT_EQ(myView->detailLevel(0.06), 2);
  EXPECT_EQ(myView->detailLevel(0.099), 2);
  EXPECT_EQ(myView->detailLevel(0.1), 1);
  EXPECT_EQ(myView->detailLevel(0.009), 4);
}

TEST_F(RyQMapViewTest, MappingBothWaysWithAndWithoutRotation)
{
  expectPoint(myView->mapToScreen(QPointF(1000, 2000)), 200, 150);
  // The top left pixel is 200 pixels left of the centre and 150 above it, which is map point (600,
  // 2300). The y offset is added because map y grows upward while screen y grows downward.
  expectPoint(myView->mapFromScreen(QPointF(0, 0)), 1000 - 200 / 0.5, 2000 + 150 / 0.5);
  // y up on the map is up on the screen
  expectPoint(myView->mapToScreen(QPointF(1000, 2010)), 200, 145);
  // RyQRect takes the smaller y second, so on the map its top() is the lower edge and its bottom()
  // the upper one.
  EXPECT_EQ(myView->visibleMapRect(), RyQRect(600, 1700, 1400, 2300));

  int rotations = 0;
  QObject::connect(myView.get(), &RyQMapView::rotationChanged, [&](double) { ++rotations; });
  myView->setUserDegreesRotated(90);
  EXPECT_EQ(rotations, 1);
  EXPECT_DOUBLE_EQ(myView->rotation(), 90);
  // the screen offset is turned a quarter counter-clockwise into the map:
  // map +x points down the screen, map +y to the right
  expectPoint(myView->mapToScreen(QPointF(1010, 2000)), 200, 155);
  expectPoint(myView->mapToScreen(QPointF(1000, 2010)), 205, 150);
  // An off-centre pixel with unequal coordinates: mixed-up axes or a wrong sign would not survive
  // the round trip.
  const QPointF corner = myView->mapFromScreen(QPointF(13, 27));
  expectPoint(myView->mapToScreen(corner), 13, 27);

  RyQWMatrix shift;
  shift.translate(100, 0);
  // The world matrix comes on top of the view's own transform, so mapFromScreen() has to undo both
  // for the point to come back.
  myView->setWorldMatrix(shift);
  EXPECT_TRUE(myView->hasWorldMatrix());
  expectPoint(myView->mapFromScreen(myView->mapToScreen(QPointF(7, 8))), 7, 8);
  myView->resetWorldMatrix();
  EXPECT_FALSE(myView->hasWorldMatrix());
}

TEST_F(RyQMapViewTest, PanFollowsTheQuarterTurnOfTheRotation)
{
  const RyQRect v = myView->visibleMapRect();
  myView->pan(RyQMapView::PAN_RIGHT, 0.05);
  // The step is a fraction of the visible map width with both edges counted: 0.05 * 801 = 40.05,
  // so the centre's x becomes 1040.05.
  expectPoint(myView->center(), 1000 + 0.05 * (v.right() - v.left() + 1), 2000);
  // Back to the start, so that the next pan is measured alone and the steps don't add up.
  myView->centerOn(QPointF(1000, 2000));
  myView->pan(RyQMapView::PAN_DOWN, 0.1);
  expectPoint(myView->center(), 1000, 2000 - 0.1 * (v.bottom() - v.top() + 1));

  myView->centerOn(QPointF(1000, 2000));
  myView->setUserDegreesRotated(90);
  // Read again after the turn, because the visible rectangle has changed. Panning right on the
  // screen now moves along map +y, so the step comes from the rectangle's y span.
  const RyQRect r = myView->visibleMapRect();
  myView->pan(RyQMapView::PAN_RIGHT, 0.05);
  expectPoint(myView->center(), 1000, 2000 + 0.05 * (r.bottom() - r.top() + 1));
}

TEST_F(RyQMapViewTest, ScaleAndFitMoveTheCentre)
{
  // The scale multiplies the current zoom, 0.5 * 2 = 1, and the given point becomes the centre.
  myView->setScale(QPointF(1100, 2000), 2);
  EXPECT_DOUBLE_EQ(myView->zoom(), 1);
  expectPoint(myView->center(), 1100, 2000);

  RyQTestWarnings warnings;
  // This rectangle has no width, so there is no zoom that would fit it; the call leaves the zoom
  // as it was.
  myView->moveAround(RyQRect(0, 0, 0, 500), 1);
  EXPECT_EQ(warnings.debugCount("RyQMapView::moveAround() cannot move around an empty rect"), 1);
  EXPECT_DOUBLE_EQ(myView->zoom(), 1);

  myView->moveAround(RyQRect(0, 0, 799, 299), 1);
  // Edges count on both sides of the division: the view spans 401 x 301 pixels, the rectangle 800
  // x 300 units. The smaller of 401 / 800 and 301 / 300 wins, so the whole rectangle fits.
  EXPECT_DOUBLE_EQ(myView->zoom(), 401.0 / 800);
  // The centre counts the far edge as well: 800 / 2 and 300 / 2, not 399.5 and 149.5.
  expectPoint(myView->center(), 400, 150);
  myView->setUserDegreesRotated(90);
  myView->moveAround(RyQRect(0, 0, 799, 299), 0.5);
  // After a quarter turn the rectangle's sides swap against the view: 301 / 800 = 0.37625 is now
  // the smaller factor, and the ratio 0.5 halves it to 0.188125.
  EXPECT_DOUBLE_EQ(myView->zoom(), std::min(401.0 / 300, 301.0 / 800) * 0.5);
}

TEST_F(RyQMapViewTest, LayerSwitchesAssertAndSignalChangesOnly)
{
  RyQTestWarnings warnings;
  QList<int> changes;
  QObject::connect(myView.get(), &RyQMapView::layerVisibleChanged,
                   [&](int layer, bool) { changes.append(layer); });
  // The null layer is refused with an assertion and must not appear in `changes`.
  myView->setLayerVisible(RyQ::NULL_LAYER_ID, true);
  EXPECT_EQ(warnings.assertCount("layer > RyQ::NULL_LAYER_ID"), 1);
  myView->setLayerVisible(-99, false);
  // The same value again is no change, so -99 is signalled once although it is set twice.
  myView->setLayerVisible(-99, false);
  myView->setLayerVisible(-70, false);
  EXPECT_EQ(changes, QList<int>({-99, -70}));
  EXPECT_EQ(warnings.debugCount("RyQMapView::setLayerVisible(-70) = 0"), 1);
  // Layer -99 is switched without a debug message, while -70 gets one.
  EXPECT_EQ(warnings.debugs().filter("setLayerVisible(-99)").size(), 0);
  EXPECT_TRUE(myView->isLayerSelectable(12));
  myView->setLayerSelectable(12, false);
  EXPECT_FALSE(myView->isLayerSelectable(12));

  EXPECT_EQ(myView->lineTypeColor(5), QColor(Qt::gray));
  EXPECT_FALSE(myView->isLineTypeVisible(-1));
  // A grid size of 0 is refused and the size stays at 1000.
  EXPECT_FALSE(myView->setGridSize(0));
  EXPECT_EQ(myView->gridSize(), 1000);
}

TEST_F(RyQMapViewTest, ShownComesOnceTheViewIsLargerThanFiftyPixels)
{
  RyQMapViewUserPrefs prefs(QString(), false);
  RyQMapView view(&myMap, &prefs);
  int shown = 0;
  QObject::connect(&view, &RyQMapView::shown, [&] { ++shown; });
  view.resize(40, 40);
  view.show();
  // The events are run after each change of size, before counting, so that a signal that depends
  // on them has had its chance to come.
  QCoreApplication::processEvents();
  EXPECT_EQ(shown, 0);
  view.resize(60, 60);
  QCoreApplication::processEvents();
  EXPECT_EQ(shown, 1);
  view.resize(30, 30);
  QCoreApplication::processEvents();
  // Growing past the limit a second time must not signal again: it is once in the view's life, not
  // once per crossing.
  view.resize(90, 90);
  QCoreApplication::processEvents();
  EXPECT_EQ(shown, 1);
}

TEST_F(RyQMapViewTest, InputSignalsCarryTheStateBeforeTheEvent)
{
  QList<QList<int>> presses;
  QObject::connect(myView.get(), &RyQMapView::mousePressed, [&](QPoint p, int state, int button) {
    presses.append({p.x(), p.y(), state, button});
  });
  QList<QList<int>> keys;
  QObject::connect(myView.get(), &RyQMapView::keyPressed,
                   [&](const QString &, int state, int key) { keys.append({state, key}); });
  // Qt lists the left button as already held in its own press event. The signal's state must leave
  // it out: the test expects Shift alone as the state and the left button as a separate argument.
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(12, 34), QPointF(12, 34), Qt::LeftButton,
                    Qt::LeftButton, Qt::ShiftModifier);
  QCoreApplication::sendEvent(myView.get(), &press);
  ASSERT_EQ(presses.size(), 1);
  EXPECT_EQ(presses[0], QList<int>({12, 34, RyQKeys::SHIFT_BUTTON, RyQKeys::LEFT_BUTTON}));
  // The last argument marks the key as auto-repeated. The signal does not carry that, so the view
  // is asked for it afterwards.
  QKeyEvent key(QEvent::KeyPress, Qt::Key_Up, Qt::ControlModifier, QString(), true);
  QCoreApplication::sendEvent(myView.get(), &key);
  ASSERT_EQ(keys.size(), 1);
  EXPECT_EQ(keys[0], QList<int>({RyQKeys::CONTROL_BUTTON, RyQKeys::KEY_UP}));
  EXPECT_TRUE(myView->isKeyAutoRepeat());
}

// A modal dialog opened by a press or a double-click takes the release
// that follows; the view's handlers must still see the gesture end, or a
// drag stays under way and follows the bare mouse afterwards.
TEST_F(RyQMapViewTest, AReleaseLostToADialogComesBeforeTheNextMove)
{
  QStringList seen;
  QObject::connect(myView.get(), &RyQMapView::mousePressed, [&](QPoint p, int state, int button) {
    seen << QString("press %1,%2 %3 %4").arg(p.x()).arg(p.y()).arg(state).arg(button);
  });
  QObject::connect(myView.get(), &RyQMapView::mouseReleased, [&](QPoint p, int state, int button) {
    seen << QString("release %1,%2 %3 %4").arg(p.x()).arg(p.y()).arg(state).arg(button);
  });
  QObject::connect(myView.get(), &RyQMapView::mouseMoved, [&](QPoint p, int, int) {
    seen << QString("move %1,%2").arg(p.x()).arg(p.y());
  });
  // Each event is delivered before send() returns, so `seen` lists the signals in exactly the
  // order the view emitted them.
  auto send = [this](QEvent::Type type, QPoint at, Qt::MouseButton button,
                     Qt::MouseButtons buttons) {
    QMouseEvent event(type, QPointF(at), myView->mapToGlobal(QPointF(at)), button, buttons,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(myView.get(), &event);
  };
  const QString left = QString::number(RyQKeys::LEFT_BUTTON);

  // A drag with the button held, then its release: nothing added.
  send(QEvent::MouseButtonPress, {10, 10}, Qt::LeftButton, Qt::LeftButton);
  send(QEvent::MouseMove, {20, 10}, Qt::NoButton, Qt::LeftButton);
  send(QEvent::MouseButtonRelease, {30, 10}, Qt::LeftButton, Qt::NoButton);
  send(QEvent::MouseMove, {40, 10}, Qt::NoButton, Qt::NoButton);
  // A release reports the left button twice, once as the state before the event and once as the
  // button that changed; a press has state 0 for the same reason.
  EXPECT_EQ(seen, QStringList({"press 10,10 0 " + left, "move 20,10",
                                  "release 30,10 " + left + " " + left, "move 40,10"}));

  // A double-click whose release never comes: the next bare move ends it
  // first, where the view last saw the mouse, once.
  seen.clear();
  send(QEvent::MouseButtonPress, {50, 60}, Qt::LeftButton, Qt::LeftButton);
  send(QEvent::MouseButtonDblClick, {51, 60}, Qt::LeftButton, Qt::LeftButton);
  send(QEvent::MouseMove, {200, 100}, Qt::NoButton, Qt::NoButton);
  send(QEvent::MouseMove, {210, 100}, Qt::NoButton, Qt::NoButton);
  // The double-click arrives as a second press. The added release is at (51, 60), where that press
  // was, and not at (200, 100) where the bare move lands. The move to (210, 100) adds no further
  // release.
  EXPECT_EQ(seen, QStringList({"press 50,60 0 " + left, "press 51,60 0 " + left,
                                  "release 51,60 " + left + " " + left, "move 200,100",
                                  "move 210,100"}));

  // A move sent again (a modifier key changed) carries the buttons of the
  // last move, older than the press that followed it: that is no loss.
  seen.clear();
  send(QEvent::MouseButtonPress, {70, 70}, Qt::LeftButton, Qt::LeftButton);
  // The last real move was the bare one to (210, 100) in the step above, so the resent move shows
  // no button held. Taking that for a lost release would put an extra release before it and end
  // the drag too early.
  myView->resendLastMouseMove();
  send(QEvent::MouseButtonRelease, {70, 70}, Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(seen, QStringList({"press 70,70 0 " + left, "move 210,100",
                                  "release 70,70 " + left + " " + left}));
}

TEST_F(RyQMapViewTest, DrawsItemsWhereTheMatricesPutThem)
{
  RyQTestRectItem *item = new RyQTestRectItem(nullptr, &myMap, 1);
  item->setBounds(RyQRect(1000, 2000, 1100, 2040));
  item->setColor(Qt::red);
  item->setVisible(true);
  // The axis is switched on through the on-top type but takes its colour from the plain origin
  // type, set in the next line.
  myView->setLineTypeVisible(RyQMapView::LINE_TYPE_ORIGIN_ON_TOP, true);
  myView->setLineTypeColor(RyQMapView::LINE_TYPE_ORIGIN, Qt::blue);
  // At zoom 0.25 the view covers about 1600 x 1200 units, x from -200 to 1400 and y from 900 to
  // 2100, so the item and the axis at x = 0 are both in the picture.
  myView->setZoom(QPointF(600, 1500), 0.25);
  QImage image = renderView(myView.get());
  EXPECT_EQ(pixelAt(myView.get(), image, 1050, 2020), QColor(Qt::red));
  // 20 units above the item's upper edge, which is 5 pixels at this zoom and enough to be clear of
  // it.
  EXPECT_EQ(pixelAt(myView.get(), image, 1050, 2060), QColor(Qt::white));
  EXPECT_EQ(pixelAt(myView.get(), image, 0, 1500), QColor(Qt::blue)) << "origin axis on top";
  EXPECT_EQ(pixelAt(myView.get(), image, 100, 1500), QColor(Qt::white));

  myView->setUserDegreesRotated(90);
  image = renderView(myView.get());
  // rotated: the item's long side now runs down the screen
  const QPointF s = myView->mapToScreen(QPointF(1090, 2020));
  // The two points are 80 units apart along the item's long side, 20 pixels at zoom 0.25; 15
  // leaves room for rounding.
  EXPECT_GT(s.y(), myView->mapToScreen(QPointF(1010, 2020)).y() + 15);
  EXPECT_EQ(image.pixelColor(s.toPoint()), QColor(Qt::red));
  EXPECT_EQ(pixelAt(myView.get(), image, 1050, 2060), QColor(Qt::white));

  // a hidden layer is not drawn
  myView->setLayerVisible(1, false);
  // The image is a snapshot, so the view has to be rendered again after each change.
  image = renderView(myView.get());
  EXPECT_EQ(pixelAt(myView.get(), image, 1050, 2020), QColor(Qt::white));
}

TEST_F(RyQMapViewTest, ItemAtRemembersTheLastPointUntilTheViewChanges)
{
  RyQTestSubject subject;
  RyQTestRectItem *item = new RyQTestRectItem(&subject, &myMap, 1);
  // 20 units around the view's centre is about 10 pixels on the screen, from 195 to 205 across.
  item->setBounds(RyQRect(990, 1990, 1010, 2010));
  item->setVisible(true);
  EXPECT_EQ(myView->itemAt(QPoint(200, 150), 2, true), item);
  item->setVisible(false);
  // Hiding the item does not clear the remembered answer, so asking again for the same pixel still
  // returns it. A caller can get a hidden item this way.
  EXPECT_EQ(myView->itemAt(QPoint(200, 150), 2, true), item) << "remembered";
  // The centre does not really move here; the call alone is enough to drop the remembered answer.
  myView->centerOn(QPointF(1000, 2000));
  EXPECT_EQ(myView->itemAt(QPoint(200, 150), 2, true), nullptr) << "matrices changed";
  item->setVisible(true);
  EXPECT_EQ(myView->itemAt(QPoint(201, 150), 2, true), item);
  // 60 pixels right of the centre is map x 1120, well past the item's edge at 1010.
  EXPECT_EQ(myView->itemAt(QPoint(260, 150), 2, true), nullptr);
}

namespace {

/// Robot data at the pose, initialized as the robot's producer leaves it.
RyQRobotData *robotDataAt(int x, int y, double heading)
{
  RyQRobotData *data = new RyQRobotData(0);
  data->setPhysicalInfo("type", "", 500, 250, 250, false);
  data->setPose(x, y, heading);
  data->setInitialized(true);
  QCoreApplication::processEvents();
  return data;
}

void moveRobot(RyQRobotData *data, int x, int y, double heading)
{
  // The pose is set before the change is announced, so listeners find the new one, and the events
  // are run so that the view has followed by the time this returns.
  data->setPose(x, y, heading);
  data->emitDataChanged();
  QCoreApplication::processEvents();
}

} // namespace

TEST_F(RyQMapViewTest, TrackedRobotIsCentredAndFollowedHalfwayOrAtOnce)
{
  std::unique_ptr<RyQRobotData> data(robotDataAt(5000, 6000, 0));
  RyQMapItemUserPrefs itemPrefs(QString(), Qt::red, Qt::blue, Qt::red, 500, false);
  // A QPointer, because the test deletes the robot itself further down.
  QPointer<RyQMapRobot> robot = new RyQMapRobot(data.get(), &itemPrefs, &myMap, 50);
  robot->show();
  int changes = 0;
  QObject::connect(myView.get(), &RyQMapView::trackingRobotChanged, [&] { ++changes; });

  // 500 mm is 250 pixels at zoom 0.5: a fit ratio below that keeps the zoom
  myView->setTrackedRobot(robot, 100);
  EXPECT_EQ(myView->trackedRobot(), robot.data());
  EXPECT_EQ(changes, 1);
  // Starting to track centres on the pose itself; the half-unit offset shows up once the view
  // follows a move.
  expectPoint(myView->center(), 5000, 6000);
  EXPECT_DOUBLE_EQ(myView->zoom(), 0.5);
  myView->setTrackedRobot(robot, 100);
  EXPECT_EQ(changes, 1) << "the same robot again changes nothing";

  // the view follows the middle of the robot's bounds, (x + 0.5, y + 0.5)
  struct Step { int x; int y; double centerX; double centerY; };
  // The steps build on each other. First the middle is 5.5 off in x and y, about 7.8 mm, too
  // little to move. Then halfway from 5000 to 5100.5 is 5050.25. Last, the view ends near x =
  // 5450, so 9000 is outside it.
  const Step steps[] = {
    {5005, 6005, 5000, 6000},          // within 10 mm of the centre: stays
    {5100, 6000, 5050.25, 6000.25},    // inside the view: halfway toward it
    {9000, 9000, 9000.5, 9000.5}};     // outside the view: centred at once
  for (const Step &s : steps) {
    moveRobot(data.get(), s.x, s.y, 0);
    expectPoint(myView->center(), s.centerX, s.centerY);
  }

  // in directional mode every move recentres halfway and the robot's
  // heading points up: heading 90 needs no turn, heading 0 a turn of 270
  myView->setDirectional(true);
  moveRobot(data.get(), 9000, 9000, 90);
  expectPoint(myView->center(), 9000.5, 9000.5);
  EXPECT_DOUBLE_EQ(myView->rotation(), 0);
  // The move is just 4 mm, which would be ignored without directional mode. Here the centre goes
  // halfway from 9000.5 to 9004.5.
  moveRobot(data.get(), 9004, 9000, 0);
  expectPoint(myView->center(), 9002.5, 9000.5);
  EXPECT_DOUBLE_EQ(myView->rotation(), 270);
  // The extra turn is added to the directional one, 270 + 45, and takes effect without waiting for
  // the robot to move.
  myView->setDirectionalDegreesRotated(45);
  EXPECT_DOUBLE_EQ(myView->rotation(), 315);

  // a larger fit ratio zooms in so the robot's smaller side takes it
  myView->setDirectional(false);
  myView->setTrackedRobot(nullptr, 0);
  EXPECT_EQ(changes, 2);
  EXPECT_DOUBLE_EQ(myView->rotation(), 0) << "no robot: no directional turn";
  myView->setTrackedRobot(robot, 500);
  // The robot's 500 mm side is to take 500 pixels, so the zoom is 500 / 500 = 1.
  EXPECT_DOUBLE_EQ(myView->zoom(), 1.0);
  expectPoint(myView->center(), 9004, 9000);

  // a deleted robot leaves the view without a tracked robot, announced
  delete robot.data();
  EXPECT_EQ(myView->trackedRobot(), nullptr);
  // Start, clear, start again and the deletion make four changes; tracking the same robot twice
  // added none.
  EXPECT_EQ(changes, 4);
  // The data outlives the robot item. Changing it now must not move the view, which no longer
  // follows anything.
  moveRobot(data.get(), 100, 100, 0);
  expectPoint(myView->center(), 9004, 9000);
}
