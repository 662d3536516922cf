// The go-to and localize handlers: placing their mark with the mouse on a
// real view, the robot command each sends through a fake commander, when
// the mark hides again, and the mark following the view's map.
#include <gtest/gtest.h>

#include <QMouseEvent>
#include <memory>
#include <tuple>
#include <vector>

#include "RyQTestEnv.h"
#include "RyQTestWarnings.h"
#include "RyQDisplayTestSupport.h"
#include "RyQKeys.h"
#include "RyQMapCoordItemUpdater.h"
#include "RyQMapItemUserPrefs.h"
#include "RyQMapPose.h"
#include "RyQMapPoseCircle.h"
#include "RyQMapPoseX.h"
#include "RyQMapViewMouseGoToHandler.h"
#include "RyQMapViewMouseLocalizeHandler.h"
#include "RyQPoseData.h"
#include "RyQRobotCommander.h"

namespace {

/// Records the commands given to it; a test announces them as sent.
class FakeCommander : public RyQRobotCommander
{
public:
  using RyQRobotCommander::RyQRobotCommander;
  using RyQRobotCommander::sendCommand;
  // With this and isCommandEnabled() saying yes to whatever type is asked, a refusal here can't be
  // the reason for an empty mySent.
  bool isCommandAvailable(int) override { return true; }
  bool isCommandEnabled(int) override { return true; }
  // The string form returns false and records nothing, so a handler that sent its pose this way
  // would fail the size checks on mySent.
  bool sendCommand(int, const QString &) override { return false; }
  bool sendCommand(int type, int first, int second) override
  {
    // The two-number form fills the last slot with NO_THIRD, so a test can tell a command without
    // a heading from one with heading 0.
    mySent.push_back({type, first, second, NO_THIRD});
    return true;
  }
  bool sendCommand(int type, int first, int second, int third) override
  {
    mySent.push_back({type, first, second, third});
    return true;
  }
  // sendCommand() above records but emits nothing, so the confirmation arrives exactly when a test
  // calls this, and the state before and after it can be checked.
  void announceSent(int type) { emit robotCommandSent(type); }

  // Lies far outside the headings these tests expect (45, 180, 270), so it can't be mistaken for
  // one.
  static constexpr int NO_THIRD = -99999;
  std::vector<std::tuple<int, int, int, int>> mySent;
};

// Stands for a command that is neither go-to nor localize. It must differ from GO_TO_POINT, or the
// mark would stay where the tests expect it to hide.
constexpr int STOP = 3;

// `button` is the button that changed and `buttons` the ones held after the event: a left press
// has left in both, a drag move has none and left, a release has left and none. sendEvent()
// delivers synchronously, so the handlers have run when this returns.
void sendMouse(RyQMapView *view, QEvent::Type type, QPoint pos, Qt::MouseButton button,
               Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
{
  QMouseEvent event(type, QPointF(pos), view->mapToGlobal(QPointF(pos)), button, buttons,
                    modifiers);
  QCoreApplication::sendEvent(view, &event);
}

class RobotHandlerTest : public ::testing::Test
{
protected:
  RobotHandlerTest() : myViewPrefs(QString(), false)
  {
    // 200 x 200 pixels around map point (0, 0) at zoom 1: one map unit is one pixel and points up
    // to about 100 units from the origin are on screen. Whole map coordinates therefore survive
    // the rounding to pixels in drag(), and the tests can compare sent poses exactly.
    myView.reset(makeView(&myMap, &myViewPrefs, 200, 200, QPointF(0, 0), 1));
    myRobotId = myEnv.getNextRobotId();
    auto *toolkit = new RyQFakeToolkit(myRobotId);
    myToolkit = toolkit;
    RyQRobotToolkit::setIt(myToolkit);
    myCommander.reset(new FakeCommander(myRobotId));
    // The fixture keeps ownership of the commander through its unique_ptr; the toolkit just gets
    // the address.
    toolkit->myCommander = myCommander.get();
  }
  ~RobotHandlerTest() override
  {
    myCommander.reset();
    myEnv.removeToolkit(myRobotId);
    // The QPointer reads null if the toolkit was already deleted by now, and deleting null does
    // nothing, so it is freed once either way.
    delete myToolkit.data();
  }

  /// Presses at the first map point, drags to and releases at the second.
  void drag(QPointF from, QPointF to, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
  {
    // Mouse positions are whole pixels. Equal map points give equal pixels, which is how the tests
    // make a click without a drag.
    const QPoint a = myView->mapToScreen(from).toPoint();
    const QPoint b = myView->mapToScreen(to).toPoint();
    sendMouse(myView.get(), QEvent::MouseButtonPress, a, Qt::LeftButton, Qt::LeftButton,
              modifiers);
    sendMouse(myView.get(), QEvent::MouseMove, b, Qt::NoButton, Qt::LeftButton, modifiers);
    sendMouse(myView.get(), QEvent::MouseButtonRelease, b, Qt::LeftButton, Qt::NoButton,
              modifiers);
  }

  // Handlers passed here append to the same myCompleted, in the order they finish. The lambda
  // captures the fixture, which outlives the handlers because they are locals of the test body.
  template <class H> std::vector<bool> *record(H &handler)
  {
    QObject::connect(&handler, &RyQMapViewMouseSetItemHandler::markCompleted,
                     [this](bool result) { myCompleted.push_back(result); });
    return &myCompleted;
  }

  // Members are destroyed in reverse order, so the view goes before the preferences and the map it
  // was made with, and the environment goes last.
  RyQTestEnv myEnv;
  RyQMap myMap;
  RyQMapViewUserPrefs myViewPrefs;
  std::unique_ptr<RyQMapView> myView;
  int myRobotId = 0;
  QPointer<RyQRobotToolkit> myToolkit;
  std::unique_ptr<FakeCommander> myCommander;
  std::vector<bool> myCompleted;
};

using Sent = std::tuple<int, int, int, int>;

} // namespace

TEST_F(RobotHandlerTest, GoToSendsTheMarkedPoseAndKeepsTheMarkUntilAnotherCommand)
{
  RyQMapViewMouseGoToHandler handler(myRobotId, myView.get(), RyQKeys::LEFT_BUTTON, 0, false);
  record(handler);
  handler.connectView(myView.get());
  // The lookup comes after connectView(), when the mark is an item of the view's map. It stays
  // hidden until a press places it.
  RyQMapCoordItem *mark = myMap.findItem("goToMark", QString(), 0);
  ASSERT_NE(mark, nullptr);
  EXPECT_NE(qobject_cast<RyQMapPoseX *>(mark), nullptr);
  EXPECT_EQ(mark->layer(), 25);
  EXPECT_FALSE(mark->isVisible());
  EXPECT_FALSE(mark->isSelectable());
  EXPECT_EQ(mark->userPrefs()->getColor(RyQMapItemUserPrefs::SECONDARY_COLOR), QColor(Qt::yellow));

  // Dragged: the heading points at the release point.
  drag(QPointF(50, 20), QPointF(80, 50));
  ASSERT_EQ(myCommander->mySent.size(), 1u);
  // The press point gives the position and the direction to the release point the heading: 30
  // right and 30 up on the map is 45 degrees.
  EXPECT_EQ(myCommander->mySent[0], Sent(RyQRobotCommander::GO_TO_POINT, 50, 20, 45));
  EXPECT_EQ(myCompleted, std::vector<bool>{true});
  EXPECT_TRUE(mark->isVisible());

  // Its own go-to confirmed: the mark stays.
  myCommander->announceSent(RyQRobotCommander::GO_TO_POINT);
  EXPECT_TRUE(mark->isVisible());
  // The confirmation has used up the handler's note of its own command. A go-to announced while
  // that note is not set counts as someone else's, which the next test relies on.
  EXPECT_FALSE(handler.isCommandSent());

  // A click without a drag sends no heading.
  drag(QPointF(-30, -40), QPointF(-30, -40));
  // mySent is not cleared between the steps, so the second command is at index 1.
  ASSERT_EQ(myCommander->mySent.size(), 2u);
  EXPECT_EQ(myCommander->mySent[1],
            Sent(RyQRobotCommander::GO_TO_POINT, -30, -40, FakeCommander::NO_THIRD));

  // Another command hides the mark.
  myCommander->announceSent(STOP);
  EXPECT_FALSE(mark->isVisible());
}

TEST_F(RobotHandlerTest, GoToMarkHidesForAGoToSentElsewhereWhilePlacing)
{
  RyQMapViewMouseGoToHandler handler(myRobotId, myView.get(), RyQKeys::LEFT_BUTTON, 0, false);
  handler.connectView(myView.get());
  RyQMapCoordItem *mark = myMap.findItem("goToMark", QString(), 0);
  ASSERT_NE(mark, nullptr);
  const QPoint at = myView->mapToScreen(QPointF(10, 10)).toPoint();
  // A press without a release shows the mark but sends nothing, so the go-to announced next can't
  // be the handler's own.
  sendMouse(myView.get(), QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton,
            Qt::NoModifier);
  EXPECT_TRUE(mark->isVisible());
  myCommander->announceSent(RyQRobotCommander::GO_TO_POINT);
  EXPECT_FALSE(mark->isVisible());
}

TEST_F(RobotHandlerTest, GoToWithoutCommanderSendsNothing)
{
  // Robot ID 0 gives the handler no commander here. The mark can still be placed and stays
  // visible, but markCompleted reports false.
  RyQMapViewMouseGoToHandler handler(0, myView.get(), RyQKeys::LEFT_BUTTON, 0, false);
  record(handler);
  handler.connectView(myView.get());
  drag(QPointF(10, 10), QPointF(40, 10));
  EXPECT_TRUE(myCommander->mySent.empty());
  EXPECT_EQ(myCompleted, std::vector<bool>{false});
  RyQMapCoordItem *mark = myMap.findItem("goToMark", QString(), 0);
  ASSERT_NE(mark, nullptr);
  EXPECT_TRUE(mark->isVisible());
}

TEST_F(RobotHandlerTest, GoToFollowsTheRobotAndTheMap)
{
  RyQMapViewMouseGoToHandler handler(myRobotId, myView.get(), RyQKeys::LEFT_BUTTON, 0, false);
  handler.connectView(myView.get());
  drag(QPointF(10, 10), QPointF(40, 10));
  RyQMapCoordItem *mark = myMap.findItem("goToMark", QString(), 0);
  ASSERT_NE(mark, nullptr);
  EXPECT_TRUE(mark->isVisible());

  // Another robot: the mark hides, and the old robot's commands no
  // longer reach the handler.
  handler.setRobotId(0);
  EXPECT_FALSE(mark->isVisible());
  drag(QPointF(10, 10), QPointF(40, 10));
  EXPECT_TRUE(mark->isVisible());
  // The mark placed for robot 0 must survive this. If the handler were still connected to the old
  // commander, STOP would hide it.
  myCommander->announceSent(STOP);
  EXPECT_TRUE(mark->isVisible());

  // The view shows another map: the mark moves with it.
  RyQMap other;
  myView->setMap(&other);
  EXPECT_EQ(myMap.findItem("goToMark", QString(), 0), nullptr);
  // Looked up afresh in the new map; the pointer taken from the old map is not used again.
  RyQMapCoordItem *moved = other.findItem("goToMark", QString(), 0);
  ASSERT_NE(moved, nullptr);
  EXPECT_EQ(handler.updater()->mapItem(), moved);
  // `other` is destroyed at the end of the test, before the handler and the view, so the view must
  // be back on a living map by then.
  myView->setMap(&myMap);
}

TEST_F(RobotHandlerTest, HandlersTakeTheirMarksAlongWhenTheyGo)
{
  {
    // The inner scope destroys both handlers before the lookups below. The two marks have
    // different names, so one map holds both at once.
    RyQMapViewMouseGoToHandler goTo(myRobotId, myView.get(), RyQKeys::LEFT_BUTTON, 0, false);
    RyQMapViewMouseLocalizeHandler localize(myRobotId, myView.get(), RyQKeys::RIGHT_BUTTON, 0,
                                            false);
    goTo.connectView(myView.get());
    localize.connectView(myView.get());
    EXPECT_NE(myMap.findItem("goToMark", QString(), 0), nullptr);
    EXPECT_NE(myMap.findItem("localizeMark", QString(), 0), nullptr);
  }
  EXPECT_EQ(myMap.findItem("goToMark", QString(), 0), nullptr);
  EXPECT_EQ(myMap.findItem("localizeMark", QString(), 0), nullptr);
  // Drawing the map touches no mark that is gone.
  renderView(myView.get());
}

TEST_F(RobotHandlerTest, LocalizeSendsPoseWithHeadingAndAcceptsExtraStates)
{
  RyQMapViewMouseLocalizeHandler handler(myRobotId, myView.get(), RyQKeys::LEFT_BUTTON, 0,
                                         false);
  record(handler);
  handler.connectView(myView.get());
  RyQMapCoordItem *mark = myMap.findItem("localizeMark", QString(), 0);
  ASSERT_NE(mark, nullptr);
  EXPECT_NE(qobject_cast<RyQMapPoseCircle *>(mark), nullptr);
  EXPECT_EQ(mark->userPrefs()->getColor(RyQMapItemUserPrefs::TERTIARY_COLOR),
            QColor(204, 153, 204));
  EXPECT_EQ(handler.updater()->snapDistance(), 0);

  // Shift is not yet an accepted state, so this drag sends nothing and completes nothing:
  // myCompleted ends with two entries, not three.
  drag(QPointF(20, 20), QPointF(20, 20), Qt::ShiftModifier);
  EXPECT_TRUE(myCommander->mySent.empty());
  handler.addTriggerState(RyQKeys::SHIFT_BUTTON);
  drag(QPointF(20, 20), QPointF(20, -10), Qt::ShiftModifier);
  // Adding Shift keeps the plain state accepted. The drag is one pixel long, which is already
  // enough for a heading: straight left is 180.
  drag(QPointF(-50, 0), QPointF(-51, 0));
  ASSERT_EQ(myCommander->mySent.size(), 2u);
  // From (20, 20) to (20, -10) is straight down on the map, given as 270 and not as -90.
  EXPECT_EQ(myCommander->mySent[0], Sent(RyQRobotCommander::LOCALIZE_TO_POINT, 20, 20, 270));
  EXPECT_EQ(myCommander->mySent[1], Sent(RyQRobotCommander::LOCALIZE_TO_POINT, -50, 0, 180));
  // Localizing reports false although both commands went out, unlike go-to, so a listener can't
  // read false as "not sent". The extra parentheses keep the comma in the braces from splitting
  // the macro's arguments.
  EXPECT_EQ(myCompleted, (std::vector<bool>{false, false}));
  EXPECT_TRUE(mark->isVisible());

  myCommander->announceSent(RyQRobotCommander::LOCALIZE_TO_POINT);
  EXPECT_TRUE(mark->isVisible());
  // A go-to is "another command" for the localize mark, just as STOP is for the go-to mark.
  myCommander->announceSent(RyQRobotCommander::GO_TO_POINT);
  EXPECT_FALSE(mark->isVisible());

  drag(QPointF(5, 5), QPointF(25, 5));
  EXPECT_TRUE(mark->isVisible());
  handler.disconnectView(myView.get());
  // Disconnecting hides the mark but does not delete it, so the pointer can still be read here.
  EXPECT_FALSE(mark->isVisible());
}

TEST_F(RobotHandlerTest, HandlersSharingAMarkKeepWorkingWhenOneGoes)
{
  // Plain and modifier go-to on one view use one mark on the map.
  auto first = std::make_unique<RyQMapViewMouseGoToHandler>(myRobotId, myView.get(),
                                                            RyQKeys::LEFT_BUTTON, 0, false);
  RyQMapViewMouseGoToHandler second(myRobotId, myView.get(), RyQKeys::LEFT_BUTTON,
                                    RyQKeys::CONTROL_BUTTON, false);
  first->connectView(myView.get());
  second.connectView(myView.get());
  EXPECT_EQ(first->updater()->mapItem(), second.updater()->mapItem());

  first.reset();
  // The shared mark went with the first handler. The second must see null here, not a dangling
  // pointer, and make a new mark at its next drag.
  EXPECT_EQ(second.updater()->mapItem(), nullptr);
  drag(QPointF(10, 20), QPointF(10, 20), Qt::ControlModifier);
  ASSERT_EQ(myCommander->mySent.size(), 1u);
  EXPECT_EQ(myCommander->mySent[0],
            Sent(RyQRobotCommander::GO_TO_POINT, 10, 20, FakeCommander::NO_THIRD));
  RyQMapCoordItem *mark = myMap.findItem("goToMark", QString(), 0);
  ASSERT_NE(mark, nullptr);
  EXPECT_EQ(second.updater()->mapItem(), mark);
  EXPECT_TRUE(mark->isVisible());
}
