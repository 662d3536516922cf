// Mouse handlers driven by Qt mouse events sent to a real map view: item
// focus, dragging the view, zooming by clicks, and the placing of a mark
// (press, drag, leaving and re-entering the view, release).  The events
// carry Qt 6 buttons and modifiers; the view hands the handlers the
// stored button and modifier numbers, which is what the handlers compare.
#include <gtest/gtest.h>

#include <QMouseEvent>
#include <cmath>
#include <memory>

#include "RyQTestEnv.h"
#include "RyQTestWarnings.h"
#include "RyQDisplayTestSupport.h"
#include "RyQKeyboardUserPrefs.h"
#include "RyQKeys.h"
#include "RyQLineData.h"
#include "RyQMapItemEditorUserPrefs.h"
#include "RyQMapItemUserPrefs.h"
#include "RyQMapLine.h"
#include "RyQMapLineUpdater.h"
#include "RyQMapRobot.h"
#include "RyQMapViewMouseItemFocusHandler.h"
#include "RyQMapViewMousePanHandler.h"
#include "RyQMapViewMouseSetItemHandler.h"
#include "RyQMapViewMouseZoomHandler.h"
#include "RyQRobotData.h"

namespace {

// Sends the event straight to the view, so its handlers have run when the call returns. As in Qt,
// button is the one that caused the event and buttons are those held after it.
void sendMouse(RyQMapView *view, QEvent::Type type, QPoint pos, Qt::MouseButton button,
               Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
  QMouseEvent event(type, QPointF(pos), view->mapToGlobal(QPointF(pos)), button, buttons,
                    modifiers);
  QCoreApplication::sendEvent(view, &event);
}

// The pressed button is also given as the only one held, so presses with a second button down
// can't be made with this helper.
void press(RyQMapView *view, QPoint pos, Qt::MouseButton button,
           Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
  sendMouse(view, QEvent::MouseButtonPress, pos, button, button, modifiers);
}

// Moves have no causing button. The held ones must be passed in, since nothing here remembers an
// earlier press.
void move(RyQMapView *view, QPoint pos, Qt::MouseButtons buttons,
          Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
  sendMouse(view, QEvent::MouseMove, pos, Qt::NoButton, buttons, modifiers);
}

// After a release no button is held, so the held set is empty even if the test never sent a press
// for that button.
void release(RyQMapView *view, QPoint pos, Qt::MouseButton button,
             Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
  sendMouse(view, QEvent::MouseButtonRelease, pos, button, Qt::NoButton, modifiers);
}

// Pixel y grows downwards and map y upwards: pixel (100, 100) is map (0, 0), and pixel (150, 60)
// is map (50, 40). The tests rely on these round numbers.
class MouseHandlerTest : public ::testing::Test
{
protected:
  MouseHandlerTest() : myViewPrefs(QString(), false)
  {
    // 200 x 200 pixels, 1 pixel per millimetre, map origin in the middle.
    myView.reset(makeView(&myMap, &myViewPrefs, 200, 200, QPointF(0, 0), 1));
  }

  // Declared first, so it is set up before the map, the preferences and the view, and torn down
  // after them.
  RyQTestEnv myEnv;
  RyQRecordingMap myMap;
  RyQMapViewUserPrefs myViewPrefs;
  std::unique_ptr<RyQMapView> myView;
};

} // namespace

// The handler gives focus to the item under the pointer and takes it away over empty map, but acts
// on moves without buttons or modifiers alone.
TEST_F(MouseHandlerTest, ItemFocusFollowsTheBarePointerOnly)
{
  RyQTestSubject subject;
  RyQTestRectItem *item = new RyQTestRectItem(&subject);
  ASSERT_TRUE(myMap.addItem(item, 0));
  item->setBounds(RyQRect(40, 40, 60, 60));
  item->setVisible(true);
  RyQMapViewMouseItemFocusHandler handler(myView.get());
  handler.connectView(myView.get());
  const QPoint over = myView->mapToScreen(QPointF(50, 50)).toPoint();
  const QPoint empty = myView->mapToScreen(QPointF(-50, -50)).toPoint();

  move(myView.get(), over, Qt::NoButton);
  EXPECT_EQ(myView->focusItem(), item);
  // Clears the focus, so that the moves below start from none and would show it if they set it.
  move(myView.get(), empty, Qt::NoButton);
  EXPECT_EQ(myView->focusItem(), nullptr);

  // Any held button or modifier leaves the focus as it is.
  move(myView.get(), over + QPoint(1, 0), Qt::LeftButton);
  EXPECT_EQ(myView->focusItem(), nullptr);
  move(myView.get(), over + QPoint(0, 1), Qt::NoButton, Qt::ShiftModifier);
  EXPECT_EQ(myView->focusItem(), nullptr);
  // The item is taken out of the map before it is deleted, so the map is not left with a dangling
  // pointer. Its subject is a local and outlives it.
  myMap.takeItem(item);
  delete item;
}

// The pointer goes 50 pixels right and 40 up. The map follows it, so the centre moves the other
// way, to (-50, -40).
TEST_F(MouseHandlerTest, PanKeepsTheGrabbedPointUnderThePointer)
{
  RyQMapViewMousePanHandler handler(myView.get(), RyQKeys::RIGHT_BUTTON, 0);
  handler.connectView(myView.get());
  const QPoint start(100, 100);
  const QPointF grabbed = myView->mapFromScreen(QPointF(start));

  press(myView.get(), start, Qt::RightButton);
  EXPECT_TRUE(handler.isDragging());
  // Two moves in one drag: the grabbed point must be under the pointer after the second as well,
  // not just after a single jump.
  move(myView.get(), QPoint(130, 80), Qt::RightButton);
  move(myView.get(), QPoint(150, 60), Qt::RightButton);
  const QPointF under = myView->mapFromScreen(QPointF(150, 60));
  EXPECT_NEAR(under.x(), grabbed.x(), 1e-6);
  EXPECT_NEAR(under.y(), grabbed.y(), 1e-6);
  EXPECT_NEAR(myView->center().x(), -50, 1e-6);
  EXPECT_NEAR(myView->center().y(), -40, 1e-6);

  // Releasing any button ends the drag.
  release(myView.get(), QPoint(150, 60), Qt::LeftButton);
  EXPECT_FALSE(handler.isDragging());
  const QPointF centre = myView->center();
  move(myView.get(), QPoint(10, 10), Qt::NoButton);
  // With the drag ended, a further move must leave the centre alone.
  EXPECT_EQ(myView->center(), centre);
}

TEST_F(MouseHandlerTest, PanStartsOnlyWithItsButtonAndState)
{
  struct Case
  {
    Qt::MouseButton button;
    Qt::KeyboardModifiers modifiers;
    bool isDragging;
  };
  const Case cases[] = {
      {Qt::RightButton, Qt::NoModifier, true},
      {Qt::RightButton, Qt::ShiftModifier, false}, // state 0 configured
      {Qt::LeftButton, Qt::NoModifier, false},
      {Qt::MiddleButton, Qt::NoModifier, false},
  };
  for (const Case &c : cases) {
    // A new handler for each case, so that a drag started in one can't be seen in the next.
    RyQMapViewMousePanHandler handler(myView.get(), RyQKeys::RIGHT_BUTTON, 0);
    handler.connectView(myView.get());
    press(myView.get(), QPoint(50, 50), c.button, c.modifiers);
    // Checked before the release, which would end the drag and make every case read false.
    EXPECT_EQ(handler.isDragging(), c.isDragging) << c.button << " " << c.modifiers;
    release(myView.get(), QPoint(50, 50), c.button, c.modifiers);
  }

  // The forwarding entry checks where the press came from.
  RyQTestWarnings warnings;
  RyQMapViewMousePanHandler handler(myView.get(), RyQKeys::RIGHT_BUTTON, 0);
  QObject other;
  // A press from an object that is not the handler's view is reported and starts no drag, even
  // though button and state match.
  handler.forwardMousePressed(&other, QPoint(5, 5), 0, RyQKeys::RIGHT_BUTTON);
  EXPECT_EQ(warnings.assertCount("src == myView"), 1);
  EXPECT_FALSE(handler.isDragging());
  // The same press from the right view starts a drag although this handler was never connected:
  // the forwarding call is enough.
  handler.forwardMousePressed(myView.get(), QPoint(5, 5), 0, RyQKeys::RIGHT_BUTTON);
  EXPECT_TRUE(handler.isDragging());
}

// A 10 pixel drag to the right must move the centre by exactly -10 map units, however often the
// view was connected.
TEST_F(MouseHandlerTest, ConnectingTwiceDeliversOnce)
{
  RyQMapViewMousePanHandler handler(myView.get(), RyQKeys::LEFT_BUTTON, 0);
  handler.connectView(myView.get());
  handler.connectView(myView.get());
  press(myView.get(), QPoint(100, 100), Qt::LeftButton);
  move(myView.get(), QPoint(110, 100), Qt::LeftButton);
  EXPECT_NEAR(myView->center().x(), -10, 1e-6);
  // One disconnect must undo both connects. It comes in the middle of a drag, so a handler still
  // connected would move the centre on the next move.
  handler.disconnectView(myView.get());
  move(myView.get(), QPoint(120, 100), Qt::LeftButton);
  EXPECT_NEAR(myView->center().x(), -10, 1e-6);
}

// A click zooms by eight steps of 1.1 in or 0.9 out, a factor of about 2.144 or 0.430. It takes
// effect on release, if the modifier is still held and the pointer is inside the view.
TEST_F(MouseHandlerTest, ZoomClickNeedsTheModifierFromPressToReleaseInside)
{
  const double in8 = std::pow(1.1, 8);
  const double out8 = std::pow(0.9, 8);
  struct Case
  {
    const char *what;
    Qt::MouseButton button;
    Qt::KeyboardModifiers pressModifiers;
    Qt::KeyboardModifiers releaseModifiers;
    QPoint releaseAt;
    double factor;
  };
  // A factor of 1 means the click is ignored. The release at x 250 lies outside the view, which is
  // 200 pixels wide.
  const Case cases[] = {
      {"zoom in", Qt::LeftButton, Qt::ShiftModifier, Qt::ShiftModifier, {100, 100}, in8},
      {"zoom out", Qt::RightButton, Qt::ShiftModifier, Qt::ShiftModifier, {100, 100}, out8},
      {"no modifier", Qt::LeftButton, Qt::NoModifier, Qt::NoModifier, {100, 100}, 1},
      {"modifier let go", Qt::LeftButton, Qt::ShiftModifier, Qt::NoModifier, {100, 100}, 1},
      {"other modifier", Qt::LeftButton, Qt::ControlModifier, Qt::ControlModifier, {100, 100}, 1},
      {"released outside", Qt::LeftButton, Qt::ShiftModifier, Qt::ShiftModifier, {250, 100}, 1},
      {"other button", Qt::MiddleButton, Qt::ShiftModifier, Qt::ShiftModifier, {100, 100}, 1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // Resets the zoom, as the view is shared by the cases and each expects to start at 0.01.
    // Zooming in then ends near 0.0214 and out near 0.0043.
    myView->setZoom(QPointF(0, 0), 0.01);
    // With false the handler takes Shift as its modifier, as the cases show. The next test passes
    // true to take it from the keyboard preferences.
    RyQMapViewMouseZoomHandler handler(myView.get(), false, RyQKeys::LEFT_BUTTON,
                                       RyQKeys::RIGHT_BUTTON);
    handler.connectView(myView.get());
    press(myView.get(), QPoint(100, 100), c.button, c.pressModifiers);
    release(myView.get(), c.releaseAt, c.button, c.releaseModifiers);
    EXPECT_NEAR(myView->zoom(), 0.01 * c.factor, 1e-9);
  }
}

TEST_F(MouseHandlerTest, ZoomClickUsesTheKeyboardPreferencesAndTheMouse)
{
  // Set before the handler is built, so that the handler finds Control whenever it reads the
  // preference.
  myEnv.getKeyboardUserPrefs()->setZoomState(RyQKeyboardUserPrefs::CONTROL_STATE);
  RyQMapViewMouseZoomHandler handler(myView.get(), true, RyQKeys::LEFT_BUTTON,
                                     RyQKeys::LEFT_BUTTON);
  EXPECT_EQ(handler.zoomState(), RyQKeys::CONTROL_BUTTON);
  handler.connectView(myView.get());
  // 50 pixels right of and 40 above the middle of the view.
  const QPoint at(150, 60);
  // The same button for both: it zooms in.
  press(myView.get(), at, Qt::LeftButton, Qt::ControlModifier);
  release(myView.get(), at, Qt::LeftButton, Qt::ControlModifier);
  EXPECT_NEAR(myView->zoom(), std::pow(1.1, 8), 1e-9);
  // Each step scales about the map point under the mouse at that step.
  QPointF centre(0, 0);
  double zoom = 1;
  // The first step takes the centre to (5, 4) and the zoom to 1.1; the second looks at (50.45,
  // 40.36) and takes the centre to about (9.55, 7.64). The point under the mouse drifts a little,
  // so one jump by the whole factor would give another centre.
  for (int i = 0; i < 8; ++i) {
    const QPointF under = centre + QPointF(50, 40) / zoom;
    centre += 0.1 * (under - centre);
    zoom *= 1.1;
  }
  EXPECT_NEAR(myView->center().x(), centre.x(), 1e-6);
  EXPECT_NEAR(myView->center().y(), centre.y(), 1e-6);

  // While the view follows a robot it zooms about its centre.
  RyQRobotData data(0);
  // The pose holds whole numbers, so the robot stands slightly off the computed centre. That is
  // why the centre is read again once tracking has begun.
  data.setPose(static_cast<int>(centre.x()), static_cast<int>(centre.y()), 0);
  RyQMapItemUserPrefs itemPrefs(QString(), Qt::red, Qt::blue, Qt::red, 10, false);
  RyQMapRobot *robot = new RyQMapRobot(&data, &itemPrefs, &myMap, 50);
  robot->show();
  myView->setTrackedRobot(robot, 0);
  const QPointF tracked = myView->center();
  press(myView.get(), at, Qt::LeftButton, Qt::ControlModifier);
  release(myView.get(), at, Qt::LeftButton, Qt::ControlModifier);
  // The second click adds eight more steps to the zoom of the first, sixteen in all, or about
  // 4.59.
  EXPECT_NEAR(myView->zoom(), std::pow(1.1, 16), 1e-9);
  EXPECT_NEAR(myView->center().x(), tracked.x(), 1e-6);
  EXPECT_NEAR(myView->center().y(), tracked.y(), 1e-6);
  // The view lets go of the robot before the map does, and both happen while the robot's data and
  // preferences still exist.
  myView->setTrackedRobot(nullptr, 0);
  myMap.removeItem(robot);
}

namespace {

/// A set-item handler whose finish answers what the test says.
class TestSetItemHandler : public RyQMapViewMouseSetItemHandler
{
public:
  using RyQMapViewMouseSetItemHandler::RyQMapViewMouseSetItemHandler;
  // Called when a mark is released inside the view. The answer given here comes back as the
  // argument of markCompleted, which lets a test play a refused mark.
  bool handleMarkFinished(RyQMapCoordItem *item) override
  {
    ++myFinishCount;
    myFinishedItem = item;
    return myResult;
  }
  bool myResult = true;
  int myFinishCount = 0;
  RyQMapCoordItem *myFinishedItem = nullptr;
};

// Places a line with Control and the left button. The base class is built first, so the view
// exists when the handler takes it. The item preferences are declared before the editor
// preferences that point to them.
class SetItemTest : public MouseHandlerTest
{
protected:
  SetItemTest()
    : myItemPrefs(QString(), Qt::red, Qt::blue, Qt::green, 2, false),
      myEditorPrefs(&myItemPrefs, false),
      myHandler(myView.get(), RyQKeys::LEFT_BUTTON, RyQKeys::CONTROL_BUTTON)
  {
    // Entry 1 is the style while placing and entry 2 the style while the pointer is outside the
    // view. The three colours differ, so the current colour tells which style is in force.
    myEditorPrefs.getItemPrefs(1)->setColor(RyQMapItemUserPrefs::PRIMARY_COLOR, Qt::darkRed);
    myEditorPrefs.getItemPrefs(2)->setColor(RyQMapItemUserPrefs::PRIMARY_COLOR, Qt::gray);
    myItem = new RyQMapLine(&myLine, &myItemPrefs);
    // Hidden at first, so that a test can see the press make it visible.
    myItem->setVisible(false);
    myMap.addItem(myItem, 0);
    RyQMapLineUpdater *updater = new RyQMapLineUpdater();
    updater->setMapItem(myItem);
    updater->setEditorPrefs(&myEditorPrefs);
    // The handler reaches the item through the updater, which therefore needs its item and
    // preferences before a press arrives.
    myHandler.setUpdater(updater);
    myHandler.connectView(myView.get());
    QObject::connect(&myHandler, &RyQMapViewMouseSetItemHandler::markCompleted,
                     [this](bool result) { myCompleted.push_back(result); });
  }
  // Runs before the members and the base class are destroyed, so the map, the line data and the
  // preferences still exist while the item is taken out and deleted.
  ~SetItemTest() override
  {
    myMap.takeItem(myItem);
    delete myItem;
  }

  // Reads the shared item preferences, not the item: the handler restyles the mark by changing
  // these, so a style that isn't put back would show here.
  QColor colour() { return myItemPrefs.getColor(RyQMapItemUserPrefs::PRIMARY_COLOR); }
  // At zoom 1 whole map points fall on whole pixels, so the rounding loses nothing: (-20, 10) is
  // pixel (80, 90), and the handler gets (-20, 10) back.
  QPoint screen(double x, double y) { return myView->mapToScreen(QPointF(x, y)).toPoint(); }

  RyQLineData myLine;
  RyQMapItemUserPrefs myItemPrefs;
  RyQMapItemEditorUserPrefs myEditorPrefs;
  RyQMapLine *myItem = nullptr;
  TestSetItemHandler myHandler;
  std::vector<bool> myCompleted;
};

} // namespace

// The press sets the start point, shows the item and restyles it. Moves inside the view set the
// end point, and the release sets it once more, asks for the finish and puts the first colour
// back.
TEST_F(SetItemTest, PlacingGoesFromPressThroughDragToRelease)
{
  // Without the trigger state nothing starts.
  press(myView.get(), screen(-20, 10), Qt::LeftButton);
  EXPECT_FALSE(myHandler.isStarted());
  release(myView.get(), screen(-20, 10), Qt::LeftButton);
  EXPECT_TRUE(myCompleted.empty());

  press(myView.get(), screen(-20, 10), Qt::LeftButton, Qt::ControlModifier);
  EXPECT_TRUE(myHandler.isStarted());
  EXPECT_TRUE(myItem->isVisible());
  EXPECT_EQ(colour(), QColor(Qt::darkRed));
  EXPECT_EQ(myLine.getStartPoint(), QPoint(-20, 10));

  move(myView.get(), screen(30, 10), Qt::LeftButton, Qt::ControlModifier);
  EXPECT_EQ(myLine.getEndPoint(), QPoint(30, 10));
  EXPECT_EQ(myHandler.myFinishCount, 0);

  // Out of the view: greyed, and back in: the placing style again.
  move(myView.get(), QPoint(260, 100), Qt::LeftButton, Qt::ControlModifier);
  EXPECT_TRUE(myHandler.isOutside());
  EXPECT_EQ(colour(), QColor(Qt::gray));
  // The end point keeps its last position from inside the view, since moves outside it are not
  // taken over.
  EXPECT_EQ(myLine.getEndPoint(), QPoint(30, 10));
  move(myView.get(), screen(40, 20), Qt::LeftButton, Qt::ControlModifier);
  EXPECT_FALSE(myHandler.isOutside());
  EXPECT_EQ(colour(), QColor(Qt::darkRed));

  release(myView.get(), screen(50, 10), Qt::LeftButton, Qt::ControlModifier);
  EXPECT_EQ(myHandler.myFinishCount, 1);
  EXPECT_EQ(myHandler.myFinishedItem, myItem);
  // The release point counts, not the last move at (40, 20).
  EXPECT_EQ(myLine.getEndPoint(), QPoint(50, 10));
  EXPECT_FALSE(myHandler.isStarted());
  EXPECT_TRUE(myItem->isVisible());
  EXPECT_EQ(colour(), QColor(Qt::red));
  EXPECT_EQ(myCompleted, std::vector<bool>{true});

  // After the release, moves change nothing.
  move(myView.get(), screen(70, 70), Qt::NoButton);
  EXPECT_EQ(myLine.getEndPoint(), QPoint(50, 10));
}

// A release outside gives the mark up: the finish is not called, the item is hidden and completion
// is signalled with false. Both flags must be reset, or the next mark would start out as being
// outside.
TEST_F(SetItemTest, ReleasedOutsideTheViewHidesTheMark)
{
  press(myView.get(), screen(0, 0), Qt::LeftButton, Qt::ControlModifier);
  move(myView.get(), QPoint(-5, 100), Qt::LeftButton, Qt::ControlModifier);
  release(myView.get(), QPoint(-5, 100), Qt::LeftButton, Qt::ControlModifier);
  EXPECT_EQ(myHandler.myFinishCount, 0);
  EXPECT_FALSE(myItem->isVisible());
  EXPECT_FALSE(myHandler.isStarted());
  EXPECT_FALSE(myHandler.isOutside());
  EXPECT_EQ(colour(), QColor(Qt::red));
  EXPECT_EQ(myCompleted, std::vector<bool>{false});
}

TEST_F(SetItemTest, LeavingTheViewWhilePlacingOnlyRestyles)
{
  // Leaving while idle changes nothing.
  QEvent leave(QEvent::Leave);
  QCoreApplication::sendEvent(myView.get(), &leave);
  EXPECT_FALSE(myHandler.isOutside());
  EXPECT_EQ(colour(), QColor(Qt::red));

  // The same leave event now meets a started mark and turns it grey without ending it.
  press(myView.get(), screen(0, 0), Qt::LeftButton, Qt::ControlModifier);
  QCoreApplication::sendEvent(myView.get(), &leave);
  EXPECT_TRUE(myHandler.isStarted());
  EXPECT_TRUE(myHandler.isOutside());
  EXPECT_EQ(colour(), QColor(Qt::gray));
  myHandler.myResult = false;
  // No move back into the view comes first. The release position itself is inside, and that
  // decides, so the finish is still called although the mark was flagged as outside.
  release(myView.get(), screen(10, 0), Qt::LeftButton, Qt::ControlModifier);
  EXPECT_EQ(myHandler.myFinishCount, 1);
  // The refusal from the finish is passed on, and the normal colour comes back all the same.
  EXPECT_EQ(myCompleted, std::vector<bool>{false});
  EXPECT_EQ(colour(), QColor(Qt::red));
}

// Two different gaps are covered: an updater that has no item, and a handler that has no updater.
// Each is reported by its own check, and the press is dropped.
TEST_F(SetItemTest, PressWithoutItemIsReportedAndIgnored)
{
  RyQTestWarnings warnings;
  myHandler.updater()->setMapItem(nullptr);
  press(myView.get(), screen(0, 0), Qt::LeftButton, Qt::ControlModifier);
  EXPECT_EQ(warnings.assertCount("mapItem != NULL"), 1);
  EXPECT_FALSE(myHandler.isStarted());

  TestSetItemHandler bare(myView.get(), RyQKeys::LEFT_BUTTON, 0);
  // Called directly, as this handler was never connected to the view. State and button match, so
  // the missing updater is what stops it.
  bare.handleMousePressed(QPoint(5, 5), 0, RyQKeys::LEFT_BUTTON);
  EXPECT_EQ(warnings.assertCount("(myMapViewPtr) && (myUpdater != NULL)"), 1);
}

// The button must be the trigger button for anything to happen. The last argument says whether the
// view's focus item is cleared along with the selection.
TEST_F(SetItemTest, ClearMapSelectionOnlyForTheTriggerButton)
{
  RyQTestSubject subject({QPoint(0, 0), QPoint(5, 5)});
  RyQTestRectItem *other = new RyQTestRectItem(&subject);
  myMap.addItem(other, 1);
  myMap.selectItem(other);
  myView->setFocusItem(other);
  myHandler.clearMapSelection(QPoint(0, 0), RyQKeys::RIGHT_BUTTON, true);
  EXPECT_EQ(myMap.selectedCount(), 1);
  myHandler.clearMapSelection(QPoint(0, 0), RyQKeys::LEFT_BUTTON, false);
  EXPECT_EQ(myMap.selectedCount(), 0);
  // With false the selection is gone but the focus stays, so the next call can show the focus
  // being cleared by itself.
  EXPECT_EQ(myView->focusItem(), other);
  myHandler.clearMapSelection(QPoint(0, 0), RyQKeys::LEFT_BUTTON, true);
  EXPECT_EQ(myView->focusItem(), nullptr);
  // The item leaves the map before it is deleted, and by now the view holds no focus on it either.
  myMap.takeItem(other);
  delete other;
}
