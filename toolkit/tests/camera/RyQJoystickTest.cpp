// The joystick: a missing device, the commands of the robot, ratio and
// camera modes from stick and buttons, and stepping through the modes.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <memory>

#include "RyJoyHandler.h"
#include "RyQCameraCollectionData.h"
#include "RyQCameraJoystick.h"
#include "RyQCameraTestCommander.h"
#include "RyQJoystick.h"
#include "RyQLogLines.h"
#include "RyQRobotData.h"
#include "RyQRobotJoystick.h"
#include "RyQRobotRatioJoystick.h"
#include "RyQSignalSpy.h"
#include "RyQTestEnv.h"

namespace {

using C = RyQRobotCommander;

/// A toolkit with robot data, so that the ratio mode can see the robot.
class JoystickToolkit : public RyQFakeToolkit
{
public:
  // The robot data lives as long as the toolkit and is released through destroy(), so callers of
  // getRobotData() borrow the pointer.
  explicit JoystickToolkit(int robotId) : RyQFakeToolkit(robotId), myRobot(new RyQRobotData(robotId)) {}
  ~JoystickToolkit() override { myRobot->destroy(); }
  RyQRobotData *getRobotData() override { return myRobot; }
  RyQRobotData *myRobot;
};

// The joystick is one shared object that outlives each test, so the destructor must undo all that
// a test did to it. Stick and button input is written as device events to a file in a temporary
// directory, and time comes from myNow, so no test depends on hardware or on waiting.
class JoystickTest : public ::testing::Test
{
protected:
  JoystickTest()
  {
    myToolkit = new JoystickToolkit(7);
    RyQRobotToolkit::setIt(myToolkit);
    myCommander = new RyQCameraTestCommander(7);
    myToolkit->myCommander = myCommander;
    myJoystick = RyQJoystick::getIt();
    // These tests open no window, so input must count without an active one.
    myJoystick->setRequireActiveWindow(false);
    myJoystick->setRobotId(7);
  }
  ~JoystickTest() override
  {
    // The modes go while the commander is still alive, since leaving a mode can send a last
    // command, as the robot mode does with its stop.
    myJoystick->clearModes(true);
    // The reader set by a test holds a clock that captures this fixture. It has to be replaced
    // before the fixture is gone, because the shared joystick lives on.
    myJoystick->setJoyHandler(std::make_unique<RyJoyHandler>());
    // Both paths name files that do not exist, so the new reader cannot pick up a real device of
    // the machine between tests.
    myJoystick->getJoyHandler()->setDevicePaths(myDir.filePath("none").toStdString(), myDir.filePath("none").toStdString());
    myEnv.removeToolkit(7);
    delete myToolkit;
    delete myCommander;
    ryqDeliverPostedEvents();
  }

  /// Gives the joystick a reader on the fake devices of this test.
  void plugIn()
  {
    // An empty file is enough to count as a device. It must exist before the reader looks, and its
    // name is the prefix "js" given below with the number 0 appended.
    QFile(devicePath()).open(QIODevice::WriteOnly);
    auto reader = std::make_unique<RyJoyHandler>();
    reader->setDevicePaths(myDir.filePath("js").toStdString(), myDir.filePath("old").toStdString());
    reader->setClock([this]() { return myNow; });
    myJoystick->setJoyHandler(std::move(reader));
  }
  QString devicePath() const { return myDir.filePath("js0"); }
  // Writes one event in the layout of the Linux joystick interface: four bytes of time, left at
  // zero, a signed 16-bit value with the low byte first, then type and number. Full deflection,
  // 32767, becomes ff 7f and -32767 becomes 01 80.
  void event(int type, int number, int value)
  {
    const char bytes[8] = {0, 0, 0, 0, static_cast<char>(value & 0xff),
                           static_cast<char>((value >> 8) & 0xff), static_cast<char>(type),
                           static_cast<char>(number)};
    QFile file(devicePath());
    // Appending keeps earlier events in place, so a reader that holds the file open continues with
    // the new ones. The file closes at the end of this method, which puts the bytes on disk before
    // the next poll.
    file.open(QIODevice::Append);
    file.write(bytes, sizeof(bytes));
  }
  // Buttons count from 1 in the tests and from 0 on the device, so button 1, the trigger, is
  // number 0.
  void button(int button, bool held) { event(1, button - 1, held ? 1 : 0); }
  /// x to the right, y forward and the throttle, each from -1 to 1.
  void stick(double x, double y, double throttle)
  {
    event(2, 0, static_cast<int>(x * 32767));
    // The device reports forward as negative, hence the sign change here and for the throttle: y =
    // 1.0 is written as -32767.
    event(2, 1, static_cast<int>(-y * 32767));
    event(2, 2, static_cast<int>(-throttle * 32767));
  }
  // Moves the clock on by 100 ms and runs the handler directly, so a test decides exactly how many
  // polls take place.
  void poll()
  {
    myNow += 100;
    myJoystick->handleJoystick();
  }
  // Gives an empty list when nothing was sent, so a comparison fails cleanly where last() on an
  // empty list would be undefined.
  QVariantList lastSent() const
  {
    return myCommander->mySent.isEmpty() ? QVariantList() : myCommander->mySent.last();
  }

  RyQTestEnv myEnv;
  QTemporaryDir myDir;
  JoystickToolkit *myToolkit;
  RyQCameraTestCommander *myCommander;
  RyQJoystick *myJoystick;
  long long myNow = 1000;
};

} // namespace

TEST_F(JoystickTest, AMissingJoystickIsReportedAndFoundWhenPluggedIn)
{
  RyLogLines log;
  auto reader = std::make_unique<RyJoyHandler>();
  // The same paths as in plugIn(), but js0 is not created, so the first look for a device fails.
  reader->setDevicePaths(myDir.filePath("js").toStdString(), myDir.filePath("old").toStdString());
  reader->setClock([this]() { return myNow; });
  myJoystick->setJoyHandler(std::move(reader));
  EXPECT_FALSE(myJoystick->isConnected());
  EXPECT_EQ(myJoystick->getTimer()->interval(), RyQJoystick::PROBE_POLL_MS);
  EXPECT_EQ(RyLogLines::count("No joystick at"), 1);

  // Attached after the reader was set, so it records only what later polls announce.
  RyQSignalSpy spy(myJoystick, &RyQJoystick::connectionChanged);
  poll();
  EXPECT_TRUE(spy.myCalls.isEmpty());
  EXPECT_EQ(RyLogLines::count("No joystick at"), 1) << "said once, not on every probe";

  // The device appears while the joystick is running. One further poll has to find it, announce it
  // once and change the timer to the connected interval.
  QFile(devicePath()).open(QIODevice::WriteOnly);
  poll();
  EXPECT_TRUE(myJoystick->isConnected());
  ASSERT_EQ(spy.size(), 1);
  EXPECT_TRUE(spy[0].at(0).toBool());
  EXPECT_EQ(myJoystick->getTimer()->interval(), RyQJoystick::CONNECTED_POLL_MS);
}

TEST_F(JoystickTest, TheRobotModeDrivesWhileTheTriggerIsHeldAndStopsOnRelease)
{
  myCommander->myCommands = {C::DRIVE};
  plugIn();
  myJoystick->addMode(new RyQRobotJoystick);
  myJoystick->setCurrentMode(RyQRobotJoystick::MODE_ID);

  struct Case
  {
    double y, throttle;
    int trans;
  };
  // The result is y times the top speed, 500 forward or 100 backward, scaled by the throttle from
  // 0 at -1 to 1 at +1. For y = 0.5 and throttle 0 that is 0.5 * 500 * 0.5 = 125.
  const Case cases[] = {{1.0, 1.0, 500}, {-1.0, 1.0, -100}, {1.0, -1.0, 0}, {0.5, 0.0, 125}};
  button(1, true);
  for (const Case &c : cases)
  {
    stick(0.0, c.y, c.throttle);
    poll();
    EXPECT_EQ(lastSent(), (QVariantList{C::DRIVE, 0, c.trans})) << c.y << " " << c.throttle;
  }
  // Turning left is positive. The stick has no forward part here, so the last value, the speed, is
  // 0.
  stick(-1.0, 0.0, 1.0);
  poll();
  EXPECT_EQ(lastSent(), (QVariantList{C::DRIVE, 20, 0})) << "full left turns at 20 deg/s";

  // The stick stays hard left while the trigger is let go, so the stop comes from the trigger
  // alone. The second poll shows that it is not repeated.
  const int sent = static_cast<int>(myCommander->mySent.size());
  button(1, false);
  poll();
  poll();
  EXPECT_EQ(myCommander->mySent.size(), sent + 1) << "one stop on release";
  EXPECT_EQ(lastSent(), (QVariantList{C::DRIVE, 0, 0}));
}

TEST_F(JoystickTest, TheCameraModePansTiltsAndZooms)
{
  myCommander->offerCamera("front", {C::DRIVE_CAMERA, C::RESET_CAMERA});
  plugIn();
  auto *camera = new RyQCameraJoystick("front", false);
  myJoystick->addMode(camera);
  myJoystick->setCurrentMode(camera->modeId());
  EXPECT_GE(camera->modeId(), 20);

  struct Case
  {
    bool trigger, zoomIn, zoomOut, flipped;
    double x, y;
    double pan, tilt, zoom;
  };
  // In these rows tilt is three times the stick (0.9 gives 2.7) and pan twice (-0.5 gives -1.0),
  // and the much smaller axis is dropped. Zoom is a fixed 2 either way, needs no trigger, and
  // zooming in wins when both buttons are down.
  const Case cases[] = {
    {true, false, false, false, 0.15, 0.9, 0.0, 2.7, 0.0},  // mostly tilt: no pan
    {true, false, false, true, 0.15, 0.9, 0.0, -2.7, 0.0},  // flipped
    {true, false, false, false, 0.05, 0.0, 0.0, 0.0, 0.0},  // too small, still sent
    {true, false, false, false, -0.5, 0.05, -1.0, 0.0, 0.0}, // mostly pan
    {false, true, false, false, 0.9, 0.9, 0.0, 0.0, 2.0},   // zoom without trigger
    {false, true, true, false, 0.0, 0.0, 0.0, 0.0, 2.0},    // both zoom buttons
    {false, false, true, false, 0.0, 0.0, 0.0, 0.0, -2.0},
  };
  for (const Case &c : cases)
  {
    // The flip and all three buttons are set in every row, pressed or not, because their state
    // would otherwise carry over from the row before.
    camera->setFlipCameraJoystick(c.flipped);
    button(1, c.trigger);
    button(2, c.zoomIn);
    button(3, c.zoomOut);
    stick(c.x, c.y, 0.0);
    // Cleared so that the count covers this poll alone. Exactly one command is due in each row,
    // even where all its movements are zero.
    myCommander->mySent.clear();
    poll();
    ASSERT_EQ(myCommander->mySent.size(), 1) << c.x << " " << c.y;
    const QVariantList sent = lastSent();
    EXPECT_EQ(sent.at(0).toInt(), C::DRIVE_CAMERA);
    EXPECT_EQ(sent.at(1).toString(), "front");
    // The stick is cut to whole device steps (0.9 * 32767 = 29490.3 becomes 29490), so pan and
    // tilt are compared with a tolerance. Zoom comes from buttons and is exact.
    EXPECT_NEAR(sent.at(2).toDouble(), c.pan, 0.02) << c.x << " " << c.y;
    EXPECT_NEAR(sent.at(3).toDouble(), c.tilt, 0.02) << c.x << " " << c.y;
    EXPECT_DOUBLE_EQ(sent.at(4).toDouble(), c.zoom);
  }

  // Button 4 alone resets the camera and moves nothing.
  button(1, false);
  button(2, false);
  button(3, false);
  button(4, true);
  myCommander->mySent.clear();
  poll();
  ASSERT_EQ(myCommander->mySent.size(), 1);
  EXPECT_EQ(lastSent(), (QVariantList{C::RESET_CAMERA, "front"}));
}

TEST_F(JoystickTest, TheRatioModeSendsOnlyChangesAndOneStop)
{
  myCommander->myCommands = {C::RATIO_DRIVE};
  plugIn();
  myJoystick->addMode(new RyQRobotRatioJoystick);
  myJoystick->setCurrentMode(RyQRobotRatioJoystick::MODE_ID);
  button(1, true);
  // Half left gives 50, with left positive as in the robot mode; full forward and full throttle
  // give 100 each.
  stick(-0.5, 1.0, 1.0);
  poll();
  poll();
  ASSERT_EQ(myCommander->mySent.size(), 1) << "a still stick sends once";
  EXPECT_EQ(lastSent(), (QVariantList{C::RATIO_DRIVE, 100.0, 50.0, 100.0, 0.0}));
  button(1, false);
  // The first poll after the release sends the zeros. The second finds nothing new, so the total
  // stays at two.
  poll();
  poll();
  ASSERT_EQ(myCommander->mySent.size(), 2);
  EXPECT_EQ(lastSent(), (QVariantList{C::RATIO_DRIVE, 0.0, 0.0, 0.0, 0.0}));

  // A robot that moves sideways is not for this mode.
  myToolkit->myRobot->setPhysicalInfo("t", "s", 400, 200, 200, true);
  // A mode that was never added can be asked directly. It finds the robot through the toolkit
  // registered for id 7.
  EXPECT_FALSE(RyQRobotRatioJoystick().isActive(7));
}

TEST_F(JoystickTest, ButtonsFiveAndSixStepThroughTheModesWithoutWrapping)
{
  myCommander->myCommands = {C::DRIVE};
  myCommander->offerCamera("front", {C::DRIVE_CAMERA});
  myCommander->offerCamera("rear", {C::DRIVE_CAMERA});
  plugIn();
  myJoystick->addMode(new RyQRobotJoystick);
  auto *front = new RyQCameraJoystick("front", false);
  auto *rear = new RyQCameraJoystick("rear", false);
  myJoystick->addMode(front);
  myJoystick->addMode(rear);
  EXPECT_EQ(myJoystick->getCurrentModeId(), 0) << "adding selects nothing";

  RyQSignalSpy spy(myJoystick, &RyQJoystick::modeChanged);
  // Button 5 goes forward and 6 back in the order the modes were added: robot, front, rear. The
  // fourth press is already at the end and the seventh at the start, so only five of the seven
  // presses change the mode.
  const struct
  {
    int button;
    int modeId;
  } steps[] = {{5, 1}, {5, front->modeId()}, {5, rear->modeId()}, {5, rear->modeId()},
               {6, front->modeId()}, {6, 1}, {6, 1}};
  for (const auto &step : steps)
  {
    button(step.button, true);
    poll();
    // The release is polled too, so that the next round's press is seen as a new one, even of the
    // same button.
    button(step.button, false);
    poll();
    EXPECT_EQ(myJoystick->getCurrentModeId(), step.modeId) << step.button;
  }
  EXPECT_EQ(spy.size(), 5) << "each change announced once";

  // Leaving the robot mode stopped the robot.
  EXPECT_TRUE(myCommander->mySent.contains(QVariantList{C::DRIVE, 0, 0}));

  const int announced = spy.size();
  // Selecting the mode that is already current must not be announced.
  myJoystick->setCurrentMode(1);
  EXPECT_EQ(spy.size(), announced);
  // Removing a mode that is not current leaves the selection and the order of the others alone; an
  // unknown id gives false.
  EXPECT_TRUE(myJoystick->removeMode(front->modeId(), true));
  EXPECT_EQ(myJoystick->getModeIds(), (QList<int>{1, rear->modeId()}));
  EXPECT_EQ(myJoystick->getCurrentModeId(), 1);
  EXPECT_FALSE(myJoystick->removeMode(999, true));
}
