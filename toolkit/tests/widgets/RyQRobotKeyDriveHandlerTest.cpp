// The arrow-key drive handlers: held directions drive the robot, the last
// release stops it, key repeats are paced by the preferences, and focus
// loss or another command forgets the held keys.

#include <gtest/gtest.h>

#include <QThread>
#include <QWidget>
#include <memory>

#include "RyQKeys.h"
#include "RyQRecordingCommander.h"
#include "RyQRobotCommanderUserPrefs.h"
#include "RyQRobotData.h"
#include "RyQRobotKeyRatioDriveHandler.h"
#include "RyQSystemEventFunctorImpl.h"
#include "RyQTestEnv.h"

namespace {

using C = RyQRobotCommander;
const int CTRL = RyQKeys::CONTROL_BUTTON;
const int UP = RyQKeys::KEY_UP;
const int DOWN = RyQKeys::KEY_DOWN;
const int LEFT = RyQKeys::KEY_LEFT;
const int RIGHT = RyQKeys::KEY_RIGHT;

/// A widget that reports whether its key event is an automatic repeat.
class RepeatingWidget : public QWidget, public RyQSystemEventFunctorImpl
{
public:
  RepeatingWidget() : RyQSystemEventFunctorImpl(this) {}
  // A handler sees just the widget and the key. Whether the event is an automatic repeat has to
  // come from the widget, and tests switch that by hand.
  bool isKeyAutoRepeat() override { return myIsRepeat; }
  bool myIsRepeat = false;
};

// Gives each test a fake robot 5 whose commander writes down what it is sent. take() returns the
// commands recorded since the last call and empties the record, so each check covers only the
// steps just before it.
class KeyDriveTest : public ::testing::Test
{
protected:
  KeyDriveTest()
  {
    myToolkit = new RyQFakeToolkit(5);
    RyQRobotToolkit::setIt(myToolkit);
    // Only DRIVE and STOP are offered at first; tests of ratio driving add RATIO_DRIVE themselves.
    myCommander = new RyQRecordingCommander(5, {C::DRIVE, C::STOP});
    myToolkit->myCommander = myCommander;
    // The preferences are reached through a static call and outlive a test, so every value the
    // tests rely on is set anew here.
    RyQRobotCommanderUserPrefs *prefs = C::getUserPrefs();
    prefs->setForwardKeyVelocity(400);
    // Differs from the forward speed, so that Up and Down held together leave 400 - 150 = 250 and
    // not zero.
    prefs->setReverseKeyVelocity(150);
    prefs->setTurnKeyVelocity(30);
    prefs->setKeyThrottleRatio(50);
    prefs->setKeyDriveSendInterval(0);
  }
  ~KeyDriveTest() override
  {
    // The toolkit is unregistered before it is deleted, so that no lookup can find a dead one. The
    // commander goes after the toolkit that points to it, and events still queued are delivered
    // last.
    myEnv.removeToolkit(5);
    delete myToolkit;
    delete myCommander;
    ryqDeliverPostedEvents();
  }
  /// Sets up the directions as the editor does: each needs Control.
  template <class Handler> std::unique_ptr<Handler> handler()
  {
    // Each direction keeps its default key; only the modifier is changed.
    auto result = std::make_unique<Handler>(5, false);
    for (int d = 0; d < 4; ++d)
      result->setDirectionKey(d, result->getDirectionKey(d), CTRL);
    return result;
  }
  void press(RyQRobotKeyDriveHandler &h, int key, int state = CTRL)
  {
    h.keyPressed(&myWidget, "", state, key);
  }
  void release(RyQRobotKeyDriveHandler &h, int key, int state = CTRL)
  {
    h.keyReleased(&myWidget, "", state, key);
  }

  RyQTestEnv myEnv;
  RyQFakeToolkit *myToolkit;
  RyQRecordingCommander *myCommander;
  RepeatingWidget myWidget;
};

TEST_F(KeyDriveTest, HeldDirectionsAddUpAndTheLastReleaseStops)
{
  auto h = handler<RyQRobotKeyDriveHandler>();
  press(*h, UP);
  // A drive command is recorded as 7(turn, forward speed).
  EXPECT_EQ(myCommander->take(), QStringList({"7(0, 400)"}));
  press(*h, LEFT);
  // Left adds a turn of 30 to the forward speed, since Up is still held. Right gives -30 further
  // down.
  EXPECT_EQ(myCommander->take(), QStringList({"7(30, 400)"}));
  // Letting Left go keeps driving forward instead of stopping.
  release(*h, LEFT);
  EXPECT_EQ(myCommander->take(), QStringList({"7(0, 400)"}));
  press(*h, DOWN);
  EXPECT_EQ(myCommander->take(), QStringList({"7(0, 250)"}));
  release(*h, DOWN);
  release(*h, UP);
  // While another direction is held, a release sends the remaining motion. Only the last one sends
  // zeros.
  EXPECT_EQ(myCommander->take(), QStringList({"7(0, 400)", "7(0, 0)"}));
  // A release of a key that is not held sends nothing.
  release(*h, RIGHT);
  EXPECT_TRUE(myCommander->take().isEmpty());
  press(*h, RIGHT);
  EXPECT_EQ(myCommander->take(), QStringList({"7(-30, 0)"}));
}

TEST_F(KeyDriveTest, TheKeyWithoutItsModifierLetsTheDirectionGo)
{
  auto h = handler<RyQRobotKeyDriveHandler>();
  press(*h, UP, 0);
  EXPECT_TRUE(myCommander->take().isEmpty());
  press(*h, UP);
  // Control was let go while Up stayed down. The key no longer matches its direction, which counts
  // as a release and stops the robot.
  press(*h, UP, 0);
  EXPECT_EQ(myCommander->take(), QStringList({"7(0, 400)", "7(0, 0)"}));
  EXPECT_FALSE(h->isDirectionPressed(RyQRobotKeyDriveHandler::FORWARD));
}

TEST_F(KeyDriveTest, KeyRepeatsArePacedAndRepeatedReleasesIgnored)
{
  auto h = handler<RyQRobotKeyDriveHandler>();
  press(*h, UP);
  myWidget.myIsRepeat = true;
  // With an interval of 0 no repeat is sent.
  press(*h, UP);
  // Some platforms, X11 among them, report a held key as pairs of release and press. If such a
  // release counted, the robot would stop and start for as long as the key is held.
  release(*h, UP);
  EXPECT_EQ(myCommander->take(), QStringList({"7(0, 400)"}));
  C::getUserPrefs()->setKeyDriveSendInterval(40);
  // Comes within 40 ms of the last command sent, so it is dropped.
  press(*h, UP);
  EXPECT_TRUE(myCommander->take().isEmpty());
  // Waits longer than the interval, so the next repeat is due.
  QThread::msleep(60);
  press(*h, UP);
  EXPECT_EQ(myCommander->take(), QStringList({"7(0, 400)"}));
  myWidget.myIsRepeat = false;
  release(*h, UP);
  EXPECT_EQ(myCommander->take(), QStringList({"7(0, 0)"}));
}

TEST_F(KeyDriveTest, FocusLossAndOtherCommandsForgetTheHeldKeys)
{
  auto h = handler<RyQRobotKeyDriveHandler>();
  h->handleFocusChanged(false);
  // With no key held there is nothing to stop, so losing the focus sends nothing.
  EXPECT_TRUE(myCommander->take().isEmpty());
  press(*h, UP);
  h->handleFocusChanged(false);
  EXPECT_EQ(myCommander->take(), QStringList({"7(0, 400)", "7(0, 0)"}));

  // STOP from another control: the held key is forgotten, so its release
  // is only logged.
  press(*h, UP);
  myCommander->sendCommand(C::STOP);
  // The handler learns of the other command through a posted event, so the key counts as held
  // until this delivery.
  ryqDeliverPostedEvents();
  EXPECT_FALSE(h->isDirectionPressed(RyQRobotKeyDriveHandler::FORWARD));
  // Throws away the drive command and the STOP, so that the next check sees only what the release
  // causes.
  myCommander->take();
  release(*h, UP);
  EXPECT_TRUE(myCommander->take().isEmpty());

  press(*h, LEFT);
  h->stopDriving();
  EXPECT_EQ(myCommander->take(), QStringList({"7(30, 0)", "7(0, 0)"}));
  // Stopping twice sends zeros just once, as the first call has already forgotten the key.
  h->stopDriving();
  EXPECT_TRUE(myCommander->take().isEmpty());
}

TEST_F(KeyDriveTest, EachHandlerDrivesOnlyTheRobotsThatSuitIt)
{
  auto plain = handler<RyQRobotKeyDriveHandler>();
  auto ratio = handler<RyQRobotKeyRatioDriveHandler>();
  EXPECT_TRUE(plain->isDriveAvailable());
  EXPECT_FALSE(ratio->isDriveAvailable());
  press(*ratio, UP);
  EXPECT_TRUE(myCommander->take().isEmpty());

  // Once the robot offers RATIO_DRIVE, the plain handler steps back and the ratio handler takes
  // over, so the two never drive the same robot with the same keys.
  myCommander->offer(C::RATIO_DRIVE);
  EXPECT_FALSE(plain->isDriveAvailable());
  press(*plain, UP);
  EXPECT_TRUE(myCommander->take().isEmpty());
  EXPECT_TRUE(ratio->isDriveAvailable());

  // A robot that also moves sideways is not driven with these keys.
  RyQRobotData robotData(5);
  // The last argument marks the robot as able to move sideways.
  robotData.setPhysicalInfo("p", "s", 400, 200, 200, true);
  struct Toolkit : RyQFakeToolkit
  {
    using RyQFakeToolkit::RyQFakeToolkit;
    RyQRobotData *getRobotData() override { return myData; }
    RyQRobotData *myData = nullptr;
  };
  myEnv.removeToolkit(5);
  Toolkit sideways(5);
  sideways.myCommander = myCommander;
  sideways.myData = &robotData;
  RyQRobotToolkit::setIt(&sideways);
  // The same handler gives a new answer without being rebuilt, so it looks at the registered
  // toolkit when asked.
  EXPECT_FALSE(ratio->isDriveAvailable());
  // The local toolkit is about to go out of scope and must not stay registered. The fixture's own
  // is put back for its destructor to remove.
  myEnv.removeToolkit(5);
  RyQRobotToolkit::setIt(myToolkit);
}

TEST_F(KeyDriveTest, RatioDrivingWithThrottleKeys)
{
  myCommander->offer(C::RATIO_DRIVE);
  auto h = handler<RyQRobotKeyRatioDriveHandler>();
  press(*h, UP);
  press(*h, DOWN);
  // The ratios are forward, turn and throttle in percent. Up and Down cancel out to 0 here, where
  // plain driving would leave 250.
  EXPECT_EQ(myCommander->take(), QStringList({"8(100, 0, 50, 0)", "8(0, 0, 50, 0)"}));
  release(*h, DOWN);
  press(*h, LEFT);
  myCommander->take();
  press(*h, 70, CTRL);
  // Key 70 raises the throttle by 5, from 50 to 55, stores it in the preferences and sends the
  // held directions again with the new value.
  EXPECT_EQ(myCommander->take(), QStringList({"8(100, 100, 55, 0)"}));
  EXPECT_EQ(C::getUserPrefs()->getKeyThrottleRatio(), 55);
  release(*h, LEFT);
  release(*h, UP);
  // The final stop sets the throttle to 0 as well; the stored preference is a separate value.
  EXPECT_EQ(myCommander->take(), QStringList({"8(100, 0, 55, 0)", "8(0, 0, 0, 0)"}));

  // The throttle stays within 5 and 100 percent; with nothing held the
  // command carries no motion.
  C::getUserPrefs()->setKeyThrottleRatio(100);
  press(*h, 70, CTRL);
  EXPECT_EQ(myCommander->take(), QStringList({"8(0, 0, 100, 0)"}));
  C::getUserPrefs()->setKeyThrottleRatio(5);
  press(*h, 66, CTRL);
  // Key 66 works at the lower end: at 5 the throttle goes no further down.
  EXPECT_EQ(C::getUserPrefs()->getKeyThrottleRatio(), 5);

  // Another command forgets the held keys without signals.
  myCommander->take();
  press(*h, UP);
  myCommander->sendCommand(C::STOP);
  ryqDeliverPostedEvents();
  EXPECT_FALSE(h->isDirectionPressed(RyQRobotKeyDriveHandler::FORWARD));
}

TEST_F(KeyDriveTest, FollowsTheCommanderOfItsRobot)
{
  auto h = handler<RyQRobotKeyDriveHandler>();
  // No toolkit is registered for robot 9, so the handler has no commander and ignores the keys.
  // Going back to 5 makes it work again without a new handler.
  h->setRobotId(9);
  EXPECT_FALSE(h->isDriveAvailable());
  press(*h, UP);
  EXPECT_TRUE(myCommander->take().isEmpty());
  h->setRobotId(5);
  press(*h, UP);
  EXPECT_EQ(myCommander->take(), QStringList({"7(0, 400)"}));
}

} // namespace
