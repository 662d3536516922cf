// Key pan, key zoom and wheel zoom handlers: steps and factors, state
// masks, one signal per held key, focus and forwarding checks.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <cmath>
#include <memory>

#include "RyQTestWarnings.h"
#include "RyQDisplayTestSupport.h"
#include "RyQMapItemUserPrefs.h"
#include "RyQMapRobot.h"
#include "RyQMapViewKeyPanHandler.h"
#include "RyQMapViewKeyZoomHandler.h"
#include "RyQMapViewWheelZoomHandler.h"
#include "RyQRobotData.h"

namespace {

// Key codes and states as stored in the preferences.
const int UP = 0x1013;
const int DOWN = 0x1015;
const int LEFT = 0x1012;
const int RIGHT = 0x1014;
// This bit lies inside MASK and so still counts when the state is compared, while LEFT_BUTTON lies
// outside it and drops out: (0x100 | 0x1) & 0xf00 is 0x100.
const int SHIFT = 0x100;
const int LEFT_BUTTON = 0x1;
const int MASK = 0xf00;

// The view is 400 by 200 pixels at zoom 0.1, so a pixel covers 10 map units and the view shows
// about 4000 by 2000 of them around (1000, 1000).
class RyQMapViewKeyHandlersTest : public ::testing::Test
{
protected:
  RyQMapViewKeyHandlersTest() : myPrefs(QString(), false)
  {
    myView.reset(makeView(&myMap, &myPrefs, 400, 200, QPointF(1000, 1000), 0.1));
  }

  // The map and the preferences are declared before the view that uses them, so the view is
  // destroyed first. Keep this order.
  RyQRecordingMap myMap;
  RyQMapViewUserPrefs myPrefs;
  std::unique_ptr<RyQMapView> myView;
};

} // namespace

// One press is expected to shift the centre by 0.05 of the visible width, which is about 200 map
// units at this size and zoom.
TEST_F(RyQMapViewKeyHandlersTest, PanMovesByAFifthOfTheViewPerPressAndMasksTheState)
{
  // Each key is followed by the state it needs, in the order up, down, right, left, and the mask
  // comes last. State 0 means no modifier may be left after masking.
  RyQMapViewKeyPanHandler pan(myView.get(), UP, 0, DOWN, 0, RIGHT, 0, LEFT, 0, MASK);
  pan.connectView(myView.get());
  std::vector<int> pressed;
  std::vector<int> released;
  QObject::connect(&pan, &RyQMapViewKeyPanHandler::panDirectionKeyPressed,
                   [&](int d) { pressed.push_back(d); });
  QObject::connect(&pan, &RyQMapViewKeyPanHandler::panDirectionKeyReleased,
                   [&](int d) { released.push_back(d); });
  const QPointF start = myView->center();
  const double width = myView->visibleMapRect().right() - myView->visibleMapRect().left() + 1;

  emit myView->keyPressed(QString(), SHIFT, UP);
  EXPECT_EQ(myView->center(), start) << "Shift+Up is not Up";
  emit myView->keyPressed(QString(), LEFT_BUTTON, RIGHT);
  EXPECT_NEAR(myView->center().x() - start.x(), 0.05 * width, 1e-6) << "buttons are masked out";
  // A single entry also shows that Shift+Up sent no signal. Direction 0 stands for the right key
  // here.
  ASSERT_EQ(pressed, std::vector<int>{0});

  // The release carries Shift although the key was pressed without it. It still counts, so a
  // modifier pressed in between does not leave the key held.
  emit myView->keyReleased(QString(), SHIFT, RIGHT);
  ASSERT_EQ(released, std::vector<int>{0});
  emit myView->keyReleased(QString(), 0, RIGHT);
  EXPECT_EQ(released.size(), 1u) << "a release without its press says nothing";

  // From here on the view's own key signals no longer reach the handler, so the centre must stay
  // where it is.
  pan.disconnectView(myView.get());
  const QPointF before = myView->center();
  emit myView->keyPressed(QString(), 0, LEFT);
  EXPECT_EQ(myView->center(), before);

  RyQTestWarnings warnings;
  // A null view is reported through the warnings, which must be collected from before this call,
  // and the test goes on with the handler usable.
  pan.connectView(nullptr);
  EXPECT_EQ(warnings.assertCount("mapView != NULL"), 1);
  pan.forwardKeyPressed(nullptr, QString(), 0, UP);
  EXPECT_EQ(warnings.debugCount("RyQMapViewKeyPanHandler installed on non-view widget"), 1);
  // A second real view on the same map: the handler takes forwarded keys from the view it was
  // built for and reports others.
  std::unique_ptr<RyQMapView> other(makeView(&myMap, &myPrefs));
  pan.forwardKeyPressed(other.get(), QString(), 0, UP);
  EXPECT_EQ(warnings.debugCount("RyQMapViewKeyPanHandler view not set correctly"), 1);
  // Forwarding needs no signal connection: the handler is still disconnected here and pans all the
  // same. Up raises the centre's y, as map y grows upwards.
  pan.forwardKeyPressed(myView.get(), QString(), 0, UP);
  EXPECT_GT(myView->center().y(), before.y());
}

// Zooming in multiplies by 1.1 and out by 0.9, so one step each way does not lead back to the
// start: 0.1 becomes 0.11 and then 0.099.
TEST_F(RyQMapViewKeyHandlersTest, KeyZoomUsesFixedFactorsAboutTheCentre)
{
  RyQMapViewKeyZoomHandler zoom(myView.get(), UP, SHIFT, DOWN, SHIFT, MASK);
  zoom.connectView(myView.get());
  const QPointF centre = myView->center();
  emit myView->keyPressed(QString(), SHIFT | LEFT_BUTTON, UP);
  EXPECT_NEAR(myView->zoom(), 0.11, 1e-9);
  emit myView->keyPressed(QString(), SHIFT, DOWN);
  EXPECT_NEAR(myView->zoom(), 0.099, 1e-9);
  // The bare key lacks the Shift it was configured with, so the zoom stays at 0.099.
  emit myView->keyPressed(QString(), 0, DOWN);
  EXPECT_NEAR(myView->zoom(), 0.099, 1e-9);
  EXPECT_NEAR(myView->center().x(), centre.x(), 1e-6);
  EXPECT_NEAR(myView->center().y(), centre.y(), 1e-6);
}

// The signal is emitted directly with position, state and delta, which tests the handler's own
// checks without the view's treatment of real wheel events.
TEST_F(RyQMapViewKeyHandlersTest, WheelZoomNeedsFocusAndTheExactState)
{
  RyQMapViewWheelZoomHandler wheel(myView.get(), false, 0);
  QObject::connect(myView.get(), &RyQMapView::wheeled, &wheel,
                   &RyQMapViewWheelZoomHandler::handleWheeled);
  emit myView->wheeled(QPoint(10, 10), 0, 120);
  EXPECT_DOUBLE_EQ(myView->zoom(), 0.1) << "the view has no keyboard focus";

  myView->show();
  myView->activateWindow();
  myView->setFocus();
  QCoreApplication::processEvents();
  // Offscreen or headless platforms may refuse focus, and the expectations below would then fail
  // for a reason outside the handler.
  if (!myView->hasFocus())
    GTEST_SKIP() << "the platform gives no keyboard focus";
  // The handler was built for state 0, so Shift held makes the wheel do nothing.
  emit myView->wheeled(QPoint(10, 10), SHIFT, 120);
  EXPECT_DOUBLE_EQ(myView->zoom(), 0.1);
  for (int i = 0; i < 10; ++i)
    emit myView->wheeled(QPoint(10, 10), 0, 120);
  // Steps multiply up: ten of them give 0.1 * 1.629, about 0.163.
  EXPECT_NEAR(myView->zoom(), 0.1 * std::pow(1.05, 10), 1e-9);
  emit myView->wheeled(QPoint(10, 10), 0, -120);
  // A step back multiplies by 0.95 and does not divide by 1.05, so the result is about 0.155 and
  // not the zoom after nine steps.
  EXPECT_NEAR(myView->zoom(), 0.1 * std::pow(1.05, 10) * 0.95, 1e-9);
}

// The wheel over a view zooms it without a click first: whether another
// widget of its window has the keys, or its window is not the active one.
TEST_F(RyQMapViewKeyHandlersTest, TheWheelOverTheViewZoomsWithoutAClickFirst)
{
  enum Where { OTHER_WIDGET_FOCUSED, WINDOW_NOT_ACTIVE };
  for (Where where : {OTHER_WIDGET_FOCUSED, WINDOW_NOT_ACTIVE})
  {
    SCOPED_TRACE(where == OTHER_WIDGET_FOCUSED ? "another widget has the keys"
                                                : "the window is not the active one");
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *edit = new QLineEdit(&window);
    layout->addWidget(edit);
    // Adding the view to the layout makes it a child of the window, which deletes it. The handler
    // is declared after the window and so is destroyed before the view.
    RyQMapView *view = makeView(&myMap, &myPrefs, 400, 200, QPointF(1000, 1000), 0.1);
    layout->addWidget(view);
    RyQMapViewWheelZoomHandler wheel(view, true, 0);
    QObject::connect(view, &RyQMapView::wheeled, &wheel, &RyQMapViewWheelZoomHandler::handleWheeled);
    window.resize(400, 300);
    window.show();
    window.activateWindow();
    edit->setFocus();
    // Declared outside the branch so that the other window still exists, and can stay active, when
    // the wheel event is sent.
    QWidget other;
    if (where == WINDOW_NOT_ACTIVE)
    {
      other.show();
      other.activateWindow();
    }
    QCoreApplication::processEvents();
    if (where == OTHER_WIDGET_FOCUSED && !edit->hasFocus())
      GTEST_SKIP() << "the platform gives no keyboard focus";
    if (where == WINDOW_NOT_ACTIVE && window.isActiveWindow())
      GTEST_SKIP() << "the platform does not switch the active window";
    ASSERT_FALSE(view->hasFocus());

    const double zoom = view->zoom();
    // A point well off the middle, so that zooming about the mouse can be told from zooming about
    // the centre.
    const QPoint corner(30, 20);
    const QPointF under = view->mapFromScreen(QPointF(corner));
    // The angle delta of 120 is one notch of a common mouse wheel; the pixel delta is left empty.
    QWheelEvent event(QPointF(corner), view->mapToGlobal(QPointF(corner)), QPoint(),
                      QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    // The event goes through the view's own event handling, unlike an emitted signal, so whatever
    // lets the view zoom without a click is tested too.
    QCoreApplication::sendEvent(view, &event);
    EXPECT_NEAR(view->zoom(), zoom * 1.05, 1e-9);
    // Zoomed about the mouse: the map point under it stays there.
    const QPointF after = view->mapToScreen(under);
    EXPECT_NEAR(after.x(), corner.x(), 1.0);
    EXPECT_NEAR(after.y(), corner.y(), 1.0);
    // The window's focus widget is asked because hasFocus() is false for a widget in a window that
    // is not active.
    EXPECT_EQ(window.focusWidget(), view);
  }
}

TEST_F(RyQMapViewKeyHandlersTest, WheelZoomAboutTheMouseKeepsTheCentreWhileTrackingARobot)
{
  RyQMapViewWheelZoomHandler wheel(myView.get(), true, 0);
  QObject::connect(myView.get(), &RyQMapView::wheeled, &wheel,
                   &RyQMapViewWheelZoomHandler::handleWheeled);
  myView->show();
  myView->activateWindow();
  myView->setFocus();
  QCoreApplication::processEvents();
  if (!myView->hasFocus())
    GTEST_SKIP() << "the platform gives no keyboard focus";

  // Away from the centre, untracked: the point under the mouse stays put, so
  // the centre moves towards it.
  const QPoint corner(10, 10);
  const QPointF start = myView->center();
  emit myView->wheeled(corner, 0, 120);
  EXPECT_GT(std::hypot(myView->center().x() - start.x(), myView->center().y() - start.y()),
            1e-3);

  RyQRobotData data(0);
  data.setPose(1200, 900, 0);
  RyQMapItemUserPrefs itemPrefs(QString(), Qt::red, Qt::blue, Qt::red, 10, false);
  RyQMapRobot *robot = new RyQMapRobot(&data, &itemPrefs, &myMap, 50);
  robot->show();
  myView->setTrackedRobot(robot, 0);
  // Read after tracking starts, since following the robot may itself move the centre.
  const QPointF tracked = myView->center();
  const double zoom = myView->zoom();
  // A delta of 0 must change nothing, so the three events together leave a factor of 1.05 * 0.95,
  // which is 0.9975.
  for (int delta : {120, -120, 0})
  {
    emit myView->wheeled(corner, 0, delta);
    EXPECT_NEAR(myView->center().x(), tracked.x(), 1e-6) << delta;
    EXPECT_NEAR(myView->center().y(), tracked.y(), 1e-6) << delta;
  }
  EXPECT_NEAR(myView->zoom(), zoom * 1.05 * 0.95, 1e-9);

  // Tracking ends before the robot leaves the map, so the view does not go on following an item
  // that is gone. The robot's data and preferences are locals and must outlive it.
  myView->setTrackedRobot(nullptr, 0);
  myMap.removeItem(robot);
}
