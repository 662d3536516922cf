// The camera handlers on a video window: keys, drag, click and wheel turn
// into the camera commands of the window's robot and camera.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>

#include "RyQCameraKeyPanTiltHandler.h"
#include "RyQCameraKeyResetHandler.h"
#include "RyQCameraKeyZoomHandler.h"
#include "RyQCameraMousePanTiltHandler.h"
#include "RyQCameraMousePointHandler.h"
#include "RyQCameraTestCommander.h"
#include "RyQCameraTestInput.h"
#include "RyQCameraWheelZoomHandler.h"
#include "RyQKeys.h"
#include "RyQTestEnv.h"
#include "RyQTestWarnings.h"
#include "RyQVideoData.h"
#include "RyQVideoWindow.h"

namespace {

using C = RyQRobotCommander;
using K = RyQKeys;

// Builds a video window for camera "front" of robot 9 on top of a fake toolkit and a recording
// commander. Input on the window reaches a handler, the handler sends a command, and the tests
// compare the commander's mySent with the expected lists. The handlers are made in each test,
// since their keys, buttons and modifiers are what varies.
class HandlersTest : public ::testing::Test
{
protected:
  HandlersTest()
  {
    myToolkit = new RyQFakeToolkit(9);
    RyQRobotToolkit::setIt(myToolkit);
    myCommander = new RyQCameraTestCommander(9);
    // The camera offers just the three commands that the tests expect to see sent.
    myCommander->offerCamera("front", {C::DRIVE_CAMERA, C::SET_CAMERA_PERCENT, C::RESET_CAMERA});
    myToolkit->myCommander = myCommander;
    myData = new RyQVideoData(9, "front", nullptr);
    myWindow = new RyQVideoWindow(myData, nullptr, RyQVideoWindow::Medium);
  }
  ~HandlersTest() override
  {
    // The window goes before the data it shows, and the toolkit is taken out of the environment
    // before it is deleted. Posted events are delivered last, so that none is left over for the
    // next test.
    delete myWindow;
    myData->destroy();
    myEnv.removeToolkit(9);
    delete myToolkit;
    delete myCommander;
    ryqDeliverPostedEvents();
  }

  // The expected record of one drive command, in the order in which the commander stores it:
  // command, camera, pan, tilt, zoom.
  QVariantList drive(double pan, double tilt, double zoom)
  {
    return {C::DRIVE_CAMERA, "front", pan, tilt, zoom};
  }

  RyQTestEnv myEnv;
  RyQTestWarnings myWarnings; // the data without source reports itself
  RyQFakeToolkit *myToolkit;
  RyQCameraTestCommander *myCommander;
  RyQVideoData *myData;
  RyQVideoWindow *myWindow;
};

} // namespace

TEST_F(HandlersTest, ArrowKeysPanTiltZoomAndReset)
{
  // Each key is followed by the modifiers it needs, and the last argument masks which modifiers
  // are compared. Up with 0 here and Up with Shift in the zoom handler therefore never answer the
  // same key press.
  RyQCameraKeyPanTiltHandler panTilt(K::KEY_UP, 0, K::KEY_DOWN, 0, K::KEY_RIGHT, 0, K::KEY_LEFT,
                                     0, K::KEY_BUTTON_MASK);
  RyQCameraKeyZoomHandler zoom(K::KEY_UP, K::SHIFT_BUTTON, K::KEY_DOWN, K::SHIFT_BUTTON,
                               K::KEY_BUTTON_MASK);
  RyQCameraKeyResetHandler reset('R', K::CONTROL_BUTTON, K::KEY_BUTTON_MASK);
  // The loop sees the handlers only as QObject pointers, so the connection names signal and slot
  // as strings and finds the slot at run time.
  for (QObject *handler : {static_cast<QObject *>(&panTilt), static_cast<QObject *>(&zoom),
                           static_cast<QObject *>(&reset)})
    QObject::connect(myWindow, SIGNAL(keyPressed(const QString &, int, int)), handler,
                     SLOT(handleKeyPressed(const QString &, int, int)));

  struct Case
  {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    QVariantList sent; // empty: nothing
  };
  // All three handlers hear every key. Comparing the whole list shows that exactly one of them
  // answered, and the last two rows show that a missing or an extra modifier matches none.
  const Case cases[] = {
    {Qt::Key_Up, Qt::NoModifier, drive(0, 1, 0)},
    {Qt::Key_Down, Qt::NoModifier, drive(0, -1, 0)},
    {Qt::Key_Left, Qt::NoModifier, drive(-1, 0, 0)},
    {Qt::Key_Right, Qt::NoModifier, drive(1, 0, 0)},
    {Qt::Key_Up, Qt::ShiftModifier, drive(0, 0, 2)},
    {Qt::Key_Down, Qt::ShiftModifier, drive(0, 0, -2)},
    {Qt::Key_R, Qt::ControlModifier, {C::RESET_CAMERA, "front"}},
    {Qt::Key_R, Qt::NoModifier, {}},
    {Qt::Key_Up, Qt::ControlModifier | Qt::ShiftModifier, {}},
  };
  for (const Case &c : cases)
  {
    myCommander->mySent.clear();
    ryqKeyClick(myWindow, c.key, c.modifiers);
    if (c.sent.isEmpty())
      EXPECT_TRUE(myCommander->mySent.isEmpty()) << c.key;
    else
      EXPECT_EQ(myCommander->mySent, QList<QVariantList>{c.sent}) << c.key;
  }

  // Called by no camera widget: logged, nothing sent.
  myCommander->mySent.clear();
  // Invoked outside a signal the slot has no sender, and this handler was given no window when it
  // was made, so it cannot tell which robot and camera to command.
  QMetaObject::invokeMethod(&panTilt, "handleKeyPressed", Q_ARG(QString, ""), Q_ARG(int, 0),
                            Q_ARG(int, K::KEY_UP));
  EXPECT_TRUE(myCommander->mySent.isEmpty());
  EXPECT_EQ(myWarnings.debugs().filter("RyQCameraKeyPanTiltHandler installed on non-robot "
                                       "camera widget").size(),
            1);
}

TEST_F(HandlersTest, DraggingPansAgainstTheDragAndKeepsTheOtherAxis)
{
  RyQCameraMousePanTiltHandler handler(myWindow, K::RIGHT_BUTTON, 0);
  handler.connectToVideo();
  // The expected percentages rest on this size: a drag is measured against half the window, 160
  // pixels across and 120 down.
  ASSERT_EQ(myWindow->size(), QSize(320, 240));

  // A small drag sends only at the release.
  emit myWindow->mousePressed(QPoint(100, 100), 0, K::RIGHT_BUTTON);
  emit myWindow->mouseMoved(QPoint(103, 100), K::RIGHT_BUTTON, 0);
  EXPECT_TRUE(myCommander->mySent.isEmpty());
  emit myWindow->mouseReleased(QPoint(103, 100), K::RIGHT_BUTTON, K::RIGHT_BUTTON);
  ASSERT_EQ(myCommander->mySent.size(), 1);
  // 3 of 160 pixels is 1.875 percent, negative because the camera turns against the drag. The move
  // alone was too small to send, so the release delivers what was left over.
  EXPECT_EQ(myCommander->mySent[0],
            (QVariantList{C::SET_CAMERA_PERCENT, "front", -3 / 160.0 * 100, 0.0, 0.0}));

  // A drag along one axis leaves the other where it is.
  myCommander->mySent.clear();
  emit myWindow->mousePressed(QPoint(100, 100), 0, K::RIGHT_BUTTON);
  emit myWindow->mouseMoved(QPoint(116, 100), K::RIGHT_BUTTON, 0);
  emit myWindow->mouseMoved(QPoint(116, 112), K::RIGHT_BUTTON, 0);
  emit myWindow->mouseReleased(QPoint(116, 112), K::RIGHT_BUTTON, K::RIGHT_BUTTON);
  ASSERT_EQ(myCommander->mySent.size(), 2) << "nothing left to send at the release";
  // 16 of 160 pixels to the right gives -10 percent pan, enough to be sent during the drag.
  EXPECT_EQ(myCommander->mySent[0],
            (QVariantList{C::SET_CAMERA_PERCENT, "front", -10.0, 0.0, 0.0}));
  // After a send the handler measures from the point reached. The second move counts only its 12
  // of 120 pixels down, which is -10 tilt, and the pan already sent is not repeated.
  EXPECT_EQ(myCommander->mySent[1],
            (QVariantList{C::SET_CAMERA_PERCENT, "front", 0.0, -10.0, 0.0}));

  // Another button, or a modifier, starts no drag.
  myCommander->mySent.clear();
  emit myWindow->mousePressed(QPoint(100, 100), K::SHIFT_BUTTON, K::RIGHT_BUTTON);
  // The move reports the right button as held, yet nothing is sent, because a drag begins only
  // with a press that matches both button and modifiers.
  emit myWindow->mouseMoved(QPoint(150, 150), K::RIGHT_BUTTON, 0);
  emit myWindow->mousePressed(QPoint(100, 100), 0, K::LEFT_BUTTON);
  emit myWindow->mouseMoved(QPoint(150, 150), K::LEFT_BUTTON, 0);
  EXPECT_TRUE(myCommander->mySent.isEmpty());
}

TEST_F(HandlersTest, AClickPointsTheCamera)
{
  RyQCameraMousePointHandler withControl(myWindow, K::LEFT_BUTTON, K::CONTROL_BUTTON);
  // Both handlers share the left button and differ only in the modifier, so each click below must
  // be answered by one of them at most.
  RyQCameraMousePointHandler plain(myWindow, K::LEFT_BUTTON, 0);
  plain.setActive(false);
  withControl.connectToVideo();
  plain.connectToVideo();

  ryqMouseClick(myWindow, Qt::LeftButton, Qt::ControlModifier, QPoint(240, 60));
  ASSERT_EQ(myCommander->mySent.size(), 1);
  // Measured from the center (160, 120), the click lies 80 of 160 pixels right and 60 of 120 up,
  // hence 50 and -50. Unlike a drag, the sign follows the pointer.
  EXPECT_EQ(myCommander->mySent[0],
            (QVariantList{C::SET_CAMERA_PERCENT, "front", 50.0, -50.0, 0.0}));

  myCommander->mySent.clear();
  ryqMouseClick(myWindow, Qt::LeftButton, Qt::NoModifier, QPoint(240, 60));
  EXPECT_TRUE(myCommander->mySent.isEmpty()) << "the point mode is off";
  plain.setActive(true);
  ryqMouseClick(myWindow, Qt::LeftButton, Qt::NoModifier, QPoint(80, 180));
  ASSERT_EQ(myCommander->mySent.size(), 1);
  EXPECT_EQ(myCommander->mySent[0],
            (QVariantList{C::SET_CAMERA_PERCENT, "front", -50.0, 50.0, 0.0}));

  // Without video data (the robot went away) a click points at nothing,
  // and no handler takes that for a fault.
  myWindow->setVideoData(nullptr);
  myCommander->mySent.clear();
  ryqMouseClick(myWindow, Qt::LeftButton, Qt::ControlModifier, QPoint(240, 60));
  EXPECT_TRUE(myCommander->mySent.isEmpty());
  // Only warnings naming the mouse handlers count, since the video data adds reports of its own.
  EXPECT_TRUE(myWarnings.warnings().filter("RyQCameraMouse").isEmpty())
      << myWarnings.warnings().join("\n").toStdString();
}

TEST_F(HandlersTest, WheelTurnsAreMergedAndWaitForTheFocus)
{
  auto *handler = new RyQCameraWheelZoomHandler(myWindow, 0);
  QObject::connect(myWindow, &RyQVideoWindow::wheeled, handler,
                   &RyQCameraWheelZoomHandler::handleWheeled);
  myWindow->show();
  QApplication::setActiveWindow(myWindow);
  myWindow->setFocus();
  // Focus arrives through the event loop, and without it the handler would hold the turns back and
  // the sends below would not happen.
  ASSERT_TRUE(ryqWaitFor([this] { return myWindow->hasFocus(); }, 1000));

  handler->handleWheeled(QPoint(), 0, 120);
  EXPECT_TRUE(myCommander->mySent.isEmpty()) << "waits for the wheel to rest";
  ASSERT_TRUE(ryqWaitFor([this] { return !myCommander->mySent.isEmpty(); }, 1000));
  // The zoom is the summed wheel delta divided by 100, so one notch of 120 gives 1.2.
  EXPECT_EQ(myCommander->mySent[0], drive(0, 0, 1.2));

  // Four quick notches pass 400 and go at once; with Shift nothing.
  myCommander->mySent.clear();
  for (int i = 0; i < 4; ++i)
    handler->handleWheeled(QPoint(), 0, 120);
  // Three notches make 360 and still wait; the fourth makes 480, which is sent as a single 4.8.
  ASSERT_EQ(myCommander->mySent.size(), 1);
  EXPECT_EQ(myCommander->mySent[0], drive(0, 0, 4.8));
  handler->handleWheeled(QPoint(), K::SHIFT_BUTTON, 120);
  // Zero shows two things: the send emptied the total, and the turn with Shift was not added to
  // it.
  EXPECT_EQ(handler->totalDelta(), 0);
  // Two notches in one event count four, and so go at once.
  handler->handleWheeled(QPoint(), 0, -240);
  ASSERT_EQ(myCommander->mySent.size(), 2);
  // The -240 is doubled to -480, which passes the limit in size and gives -4.8; undoubled it would
  // have waited for the timer.
  EXPECT_EQ(myCommander->mySent[1], drive(0, 0, -4.8));

  // Without focus the turns are kept for later.
  myCommander->mySent.clear();
  myWindow->clearFocus();
  handler->handleWheeled(QPoint(), 0, 120);
  // Calling the timeout by hand replaces the wait for the timer and shows that its expiry neither
  // sends nor drops the 120 while the focus is away.
  handler->handleTimeout();
  EXPECT_TRUE(myCommander->mySent.isEmpty());
  EXPECT_EQ(handler->totalDelta(), 120);
}
