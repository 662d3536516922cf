// Which view handlers each mode connects, in which order, and that the
// handlers made so far really move the view.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <map>
#include <memory>
#include <vector>

#include "KwEEditMapWindow.h"
#include "KwEMainWindow.h"
#include "KwEMapEditSupport.h"
#include "KwEMapViewModeManager.h"
#include "RyQEnv.h"
#include "RyQKeys.h"
#include "RyQMapCoordItemSnapUpdater.h"
#include "RyQMapView.h"
#include "RyQRobotCommander.h"
#include "RyQRobotToolkit.h"
#include <QMouseEvent>
#include <tuple>

namespace {

using M = KwEMapViewModeManager;

// Stands in a role and logs its connections to the view.
class LogHandler : public QObject
{
public:
  // The log is borrowed, not owned, so the vector must live at least as long as the handler.
  LogHandler(M::HandlerRole role, std::vector<int> *log) : myRole(role), myLog(log) {}
  void connectView(RyQMapView *) { myLog->push_back(myRole); ++connects; }
  // Minus one is taken off so that role 0 can be told apart too: it logs 0 when connected and -1
  // when disconnected, and role 3 logs 3 and -4.
  void disconnectView(RyQMapView *) { myLog->push_back(-1 - myRole); }
  M::HandlerRole myRole;
  std::vector<int> *myLog;
  int connects = 0;
};

// A robot whose server offers going to and localising to a point; the
// commands sent are recorded.
class FakeToolkit : public RyQRobotToolkit
{
public:
  using RyQRobotToolkit::RyQRobotToolkit;
  void init() override {}
  RyQRobotCommander *getRobotCommander() override { return myCommander.data(); }
  // Does not own the commander: the pointer turns null by itself when the test destroys it.
  QPointer<RyQRobotCommander> myCommander;
};

// Overriding some sendCommand overloads would hide the others, so the using line keeps the
// inherited ones callable. The test reads the recorded commands straight from the public vector.
class FakeCommander : public RyQRobotCommander
{
public:
  using RyQRobotCommander::RyQRobotCommander;
  using RyQRobotCommander::sendCommand;
  // Exactly two commands are on offer, which decides the modes the manager may enable: going to a
  // point is possible, going to a goal is not.
  bool isCommandAvailable(int type) override
  {
    return type == GO_TO_POINT || type == LOCALIZE_TO_POINT;
  }
  bool isCommandEnabled(int type) override { return isCommandAvailable(type); }
  // Commands with a text argument are refused and leave no entry in the record.
  bool sendCommand(int, const QString &) override { return false; }
  // Just the type is kept and the coordinates are dropped, so a test can check which commands went
  // out, how many and in which order, but not their target.
  bool sendCommand(int type, int, int) override
  {
    sent.push_back(type);
    return true;
  }
  bool sendCommand(int type, int, int, int) override
  {
    sent.push_back(type);
    return true;
  }
  std::vector<int> sent;
};

// Qt wants both the button that caused the event and the buttons held after it: a move has no
// causing button, a release no longer lists its own. sendEvent delivers at once, so the effects
// can be checked on return, and the event may live on the stack.
void sendMouse(RyQMapView *view, QEvent::Type type, QPoint pos, Qt::MouseButton button,
               Qt::MouseButtons buttons)
{
  QMouseEvent event(type, QPointF(pos), view->mapToGlobal(QPointF(pos)), button, buttons,
                    Qt::NoModifier);
  QCoreApplication::sendEvent(view, &event);
}

// One single move jumps from the press to the end point, where the release follows; no points in
// between are reported.
void drag(RyQMapView *view, QPoint from, QPoint to, Qt::MouseButton button)
{
  sendMouse(view, QEvent::MouseButtonPress, from, button, button);
  sendMouse(view, QEvent::MouseMove, to, Qt::NoButton, button);
  sendMouse(view, QEvent::MouseButtonRelease, to, button, Qt::NoButton);
}

// Each test gets its own edit window, read from a small map in a temporary directory, and works
// through that window's mode manager.
class KwEMapViewModeHandlersTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // As in the program: a map's data goes when its last window lets go,
    // and the handlers are those of a window whose map was read.
    wasAutoDelete = RyQEnv::getIt()->isAutoDeleteMapData();
    // This setting is shared by the whole program, hence the saved value that TearDown puts back.
    RyQEnv::getIt()->setAutoDeleteMapData(true);
    ASSERT_TRUE(dir.isValid());
    window = kweReadMapWindow(dir.filePath("handlers.map"), kweSmallMapText());
    // A fatal failure here skips the test body but not TearDown, which then deletes a null window
    // without harm.
    ASSERT_NE(window, nullptr);
    manager = window->modeManager();
  }
  void TearDown() override
  {
    // The order matters: deleting the window may post events, the first call delivers the ordinary
    // ones, and the second carries out the deferred deletions, which Qt leaves waiting outside an
    // event loop unless asked for by type. The shared setting is restored last, so that all this
    // still runs with automatic deletion on.
    delete window;
    QCoreApplication::sendPostedEvents(nullptr, 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    RyQEnv::getIt()->setAutoDeleteMapData(wasAutoDelete);
  }
  bool wasAutoDelete = false;
  // Asks about each role in turn, from 0 up, so the result is in ascending order and free of
  // duplicates. It tells what the active modes want, whether or not a handler stands in the role.
  std::vector<M::HandlerRole> wanted()
  {
    std::vector<M::HandlerRole> roles;
    for (int role = 0; role < M::HANDLER_ROLE_COUNT; ++role)
      if (manager->isHandlerWanted(static_cast<M::HandlerRole>(role)))
        roles.push_back(static_cast<M::HandlerRole>(role));
    return roles;
  }

  QTemporaryDir dir;
  // Built with the fixture, before SetUp reads the map, and destroyed after TearDown has deleted
  // the edit window.
  std::unique_ptr<KwEMainWindow> main = std::make_unique<KwEMainWindow>();
  std::vector<int> log; // outlives the window, whose handlers write to it when they go
  KwEEditMapWindow *window = nullptr;
  M *manager = nullptr;
};

TEST_F(KwEMapViewModeHandlersTest, ModesWantTheirHandlers)
{
  ASSERT_NE(manager, nullptr);
  struct Case {
    const char *name;
    // True activates the mode, false deactivates it.
    bool on;
    M::ModeType mode;
    std::vector<M::HandlerRole> expected;
  };
  const std::vector<M::HandlerRole> normal = {M::MOUSE_PAN_HANDLER, M::KEY_PAN_HANDLER,
                                              M::POPUP_HANDLER, M::KEY_ITEM_DELETE_HANDLER,
                                              M::KEY_ITEM_DESELECT_HANDLER};
  // Both lists are taken by value, so the shared ones stay as they are. Duplicates are not
  // removed: a role given twice would make the comparison fail.
  auto with = [](std::vector<M::HandlerRole> roles, std::vector<M::HandlerRole> more) {
    roles.insert(roles.end(), more.begin(), more.end());
    std::sort(roles.begin(), roles.end());
    return roles;
  };
  const std::vector<M::HandlerRole> select = {M::ITEM_EDIT_HANDLER, M::ITEM_FOCUS_HANDLER,
                                              M::SELECT_HANDLER, M::GOAL_DRAG_HANDLER};
  // The rows are steps on one manager, each starting from the state the row before left, so their
  // order cannot be changed freely. Zoom adds its two handlers to those of select mode, whereas
  // adding, erasing, inserting and goal picking replace select mode's handlers until the last row
  // brings them back.
  const std::vector<Case> cases = {
      {"new manager", true, M::NORMAL_MODE, with(normal, select)},
      {"zoom", true, M::ZOOM_MODE, with(with(normal, select), {M::MOUSE_ZOOM_HANDLER, M::KEY_ZOOM_HANDLER})},
      {"zoom off", false, M::ZOOM_MODE, with(normal, select)},
      {"tracking keeps no panning", true, M::TRACKING_ROBOT_MODE,
       with({M::POPUP_HANDLER, M::KEY_ITEM_DELETE_HANDLER, M::KEY_ITEM_DESELECT_HANDLER}, select)},
      {"normal again", true, M::NORMAL_MODE, with(normal, select)},
      {"add item", true, M::ADD_ITEM_MODE,
       with(normal, {M::SECOND_ITEM_EDIT_HANDLER, M::SECOND_ITEM_FOCUS_HANDLER})},
      {"eraser", true, M::ERASE_POINTS_MODE, with(normal, {M::ERASE_HANDLER})},
      {"map insert", true, M::MAP_INSERT_MODE,
       with({M::MOUSE_PAN_HANDLER, M::KEY_PAN_HANDLER, M::KEY_ITEM_DELETE_HANDLER},
            {M::SECOND_SELECT_HANDLER, M::SECOND_ITEM_FOCUS_HANDLER})},
      {"goal pick", true, M::GOAL_PICK_MODE,
       with({M::MOUSE_PAN_HANDLER, M::KEY_PAN_HANDLER, M::KEY_ITEM_DELETE_HANDLER,
             M::KEY_ITEM_DESELECT_HANDLER},
            {M::GOAL_DRAG_HANDLER, M::GOAL_PICK_HANDLER})},
      {"select back", false, M::GOAL_PICK_MODE, with(normal, select)},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // Adding needs to know the kind of item; the other modes get an empty string.
    c.on ? manager->activate(c.mode, c.mode == M::ADD_ITEM_MODE ? "Goal" : QString())
         : manager->deactivate(c.mode);
    std::vector<M::HandlerRole> expected = c.expected;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(wanted(), expected);
  }
}

TEST_F(KwEMapViewModeHandlersTest, HandlersConnectInTheModesOrderAndCanComeLater)
{
  // The goal pick handler is handed over as well but must not show up in the log yet, because its
  // mode is off.
  for (M::HandlerRole role : {M::ITEM_FOCUS_HANDLER, M::SELECT_HANDLER, M::GOAL_DRAG_HANDLER,
                              M::ITEM_EDIT_HANDLER, M::GOAL_PICK_HANDLER})
    manager->setHandler(role, std::make_unique<LogHandler>(role, &log));
  // Select mode is on: its four handlers were connected as they came.
  EXPECT_EQ(log, (std::vector<int>{M::ITEM_FOCUS_HANDLER, M::SELECT_HANDLER,
                                   M::GOAL_DRAG_HANDLER, M::ITEM_EDIT_HANDLER}));
  log.clear();
  manager->activate(M::GOAL_PICK_MODE);
  // Disconnecting comes before connecting, since both modes use the goal drag handler: the other
  // way round it would end up disconnected. The focus handler is disconnected twice in a row, so
  // disconnectView must bear a call on a handler that is not connected.
  EXPECT_EQ(log, (std::vector<int>{-1 - M::ITEM_EDIT_HANDLER, -1 - M::ITEM_FOCUS_HANDLER,
                                   -1 - M::SELECT_HANDLER, -1 - M::GOAL_DRAG_HANDLER,
                                   -1 - M::ITEM_FOCUS_HANDLER, M::GOAL_DRAG_HANDLER,
                                   M::GOAL_PICK_HANDLER}));
  log.clear();
  manager->deactivate(M::GOAL_PICK_MODE);
  // The way back mirrors this: the focus handler is connected once ahead of everything and again
  // with select mode's four, so connectView must bear a repeated call as well.
  EXPECT_EQ(log, (std::vector<int>{M::ITEM_FOCUS_HANDLER, -1 - M::GOAL_PICK_HANDLER,
                                   -1 - M::GOAL_DRAG_HANDLER, M::ITEM_FOCUS_HANDLER,
                                   M::SELECT_HANDLER, M::GOAL_DRAG_HANDLER, M::ITEM_EDIT_HANDLER}));

  // A replaced handler is disconnected and the new one connected.
  log.clear();
  manager->setHandler(M::SELECT_HANDLER, std::make_unique<LogHandler>(M::SELECT_HANDLER, &log));
  EXPECT_EQ(log, (std::vector<int>{-1 - M::SELECT_HANDLER, M::SELECT_HANDLER}));
  // A handler whose modes are off waits for them.
  log.clear();
  manager->setHandler(M::ERASE_HANDLER, std::make_unique<LogHandler>(M::ERASE_HANDLER, &log));
  EXPECT_TRUE(log.empty());
}

TEST_F(KwEMapViewModeHandlersTest, KeyHandlersMoveTheView)
{
  RyQMapView *view = window->mapView();
  ASSERT_NE(view, nullptr);
  RyQHasMapView *holder = window;
  EXPECT_EQ(holder->getMapView(), view);
  ASSERT_NE(manager->handler(M::KEY_PAN_HANDLER), nullptr);
  ASSERT_NE(manager->handler(M::KEY_ZOOM_HANDLER), nullptr);
  ASSERT_NE(manager->wheelZoomHandler(), nullptr);
  view->resize(200, 200);
  // Qt holds back the resize event of a widget that is not visible, so the view is told its screen
  // size directly.
  view->updateScreenRect(QSize(200, 200));
  // The zoom is in pixels per millimetre: at 0.01 a pixel is 100 mm, and the 200 pixels of the
  // view span 20 m.
  view->setZoom(QPointF(0, 0), 0.01);

  const QPointF start = view->center();
  // Emitting the signal directly needs neither keyboard focus nor a real key event. The second
  // argument holds the modifiers, here none.
  emit view->keyPressed(QString(), 0, RyQKeys::KEY_RIGHT);
  EXPECT_NE(view->center(), start);

  // Tracking a robot: the arrow keys no longer pan.
  manager->activate(M::TRACKING_ROBOT_MODE);
  // Read after the mode change, so that a move made by the activation itself would not count as
  // panning.
  const QPointF tracked = view->center();
  emit view->keyPressed(QString(), 0, RyQKeys::KEY_RIGHT);
  EXPECT_EQ(view->center(), tracked);

  // Zoom mode: the arrow keys with the zoom modifier (Shift) zoom.
  const double zoom = view->zoom();
  emit view->keyPressed(QString(), RyQKeys::SHIFT_BUTTON, RyQKeys::KEY_UP);
  // The counter-check: the same key press has no effect until zoom mode is on. An untouched zoom
  // keeps its exact value, so comparing doubles for equality is fine.
  EXPECT_EQ(view->zoom(), zoom);
  manager->activate(M::ZOOM_MODE);
  emit view->keyPressed(QString(), RyQKeys::SHIFT_BUTTON, RyQKeys::KEY_UP);
  EXPECT_GT(view->zoom(), zoom);
  manager->deactivate(M::ZOOM_MODE);
  const double zoomed = view->zoom();
  emit view->keyPressed(QString(), RyQKeys::SHIFT_BUTTON, RyQKeys::KEY_UP);
  EXPECT_EQ(view->zoom(), zoomed);
}

TEST_F(KwEMapViewModeHandlersTest, SnapSwitchesTheMapsSnapUpdaters)
{
  std::vector<bool> changes;
  QObject::connect(manager, &M::snapChanged, [&](bool on) { changes.push_back(on); });
  // Setting true twice shows that the signal reports changes, not calls: three calls give two
  // entries. This relies on snapping being off at the start, and the loop leaves the static switch
  // off for later tests.
  for (bool on : {true, true, false}) {
    manager->setSnap(on);
    EXPECT_EQ(manager->isSnap(), on);
    EXPECT_EQ(RyQMapCoordItemSnapUpdater::isSnapOn(), on);
  }
  EXPECT_EQ(changes, (std::vector<bool>{true, false}));
}

TEST_F(KwEMapViewModeHandlersTest, RightDragPansOnlyInNormalMode)
{
  RyQMapView *view = window->mapView();
  ASSERT_NE(manager->handler(M::MOUSE_PAN_HANDLER), nullptr);
  ASSERT_NE(manager->handler(M::MOUSE_ZOOM_HANDLER), nullptr);
  view->resize(200, 200);
  view->updateScreenRect(QSize(200, 200));
  view->setZoom(QPointF(0, 0), 0.01);
  const QPointF start = view->center();
  // 50 by 20 pixels are 5000 by 2000 mm at this zoom, far more than rounding could explain. The
  // direction is not checked.
  drag(view, QPoint(100, 100), QPoint(150, 120), Qt::RightButton);
  EXPECT_NE(view->center(), start);

  manager->activate(M::TRACKING_ROBOT_MODE);
  const QPointF tracked = view->center();
  drag(view, QPoint(100, 100), QPoint(150, 120), Qt::RightButton);
  EXPECT_EQ(view->center(), tracked);
}

// With a robot that can go to and localise to a point, the robot modes
// come on, and a click in go-to mode sends the robot there.
TEST_F(KwEMapViewModeHandlersTest, RobotModesUseTheRobotsCommands)
{
  RyQMapView *view = window->mapView();
  view->resize(200, 200);
  view->updateScreenRect(QSize(200, 200));
  view->setZoom(QPointF(0, 0), 0.01);
  const int robotId = RyQEnv::getIt()->getNextRobotId();
  auto *fakeToolkit = new FakeToolkit(robotId);
  // Turns null if the toolkit is deleted elsewhere, which makes the delete at the end of the test
  // harmless in either case.
  QPointer<RyQRobotToolkit> toolkit = fakeToolkit;
  RyQRobotToolkit::setIt(toolkit);
  auto commander = std::make_unique<FakeCommander>(robotId);
  // Toolkit and commander must be in place before the manager gets the robot's id, because the
  // modes are checked right after that.
  fakeToolkit->myCommander = commander.get();

  manager->setRobotId(robotId);
  EXPECT_FALSE(manager->isEnabled(M::GO_TO_GOAL_MODE));
  EXPECT_TRUE(manager->isEnabled(M::GO_TO_POINT_MODE));
  EXPECT_TRUE(manager->isEnabled(M::LOC_TO_POINT_EXTENDED_MODE));
  EXPECT_TRUE(manager->isEnabled(M::ROBOT_CONTROL_MODE));
  ASSERT_NE(manager->handler(M::GO_TO_HANDLER), nullptr);
  ASSERT_NE(manager->handler(M::LOCALIZE_HANDLER), nullptr);

  manager->activate(M::GO_TO_POINT_MODE);
  EXPECT_FALSE(manager->isActive(M::SELECT_MODE));
  EXPECT_TRUE(manager->isHandlerWanted(M::GO_TO_HANDLER));
  drag(view, QPoint(100, 100), QPoint(130, 100), Qt::LeftButton);
  // Comparing the whole vector also proves that press, move and release together send one command,
  // not one each.
  EXPECT_EQ(commander->sent, (std::vector<int>{RyQRobotCommander::GO_TO_POINT}));

  manager->activate(M::LOC_TO_POINT_EXTENDED_MODE);
  EXPECT_FALSE(manager->isActive(M::GO_TO_POINT_MODE));
  drag(view, QPoint(60, 60), QPoint(60, 90), Qt::LeftButton);
  // The record is not cleared between the drags, so the first command is still in front.
  EXPECT_EQ(commander->sent,
            (std::vector<int>{RyQRobotCommander::GO_TO_POINT, RyQRobotCommander::LOCALIZE_TO_POINT}));

  // Back in select mode a click sends nothing.
  manager->deactivate(M::LOC_TO_POINT_EXTENDED_MODE);
  EXPECT_TRUE(manager->isActive(M::SELECT_MODE));
  drag(view, QPoint(100, 100), QPoint(130, 100), Qt::LeftButton);
  EXPECT_EQ(commander->sent.size(), 2u);

  // Without a robot the modes and their handlers go.
  manager->setRobotId(0);
  EXPECT_FALSE(manager->isEnabled(M::GO_TO_POINT_MODE));
  EXPECT_EQ(manager->handler(M::GO_TO_HANDLER), nullptr);
  // Taken down after the manager has let go of the robot: first the commander, which clears the
  // toolkit's pointer to it, then the registration, then the toolkit itself.
  commander.reset();
  RyQEnv::getIt()->removeToolkit(robotId);
  delete toolkit.data();
}

} // namespace
