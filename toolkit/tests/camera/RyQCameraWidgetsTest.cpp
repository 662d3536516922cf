// The camera's readout and slider boxes, the centring container, the
// point-mode cursor filter and the axis key.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "RyQCameraBox.h"
#include "RyQCameraCollectionData.h"
#include "RyQCameraData.h"
#include "RyQCameraMousePanTiltHandler.h"
#include "RyQCameraMousePointHandler.h"
#include "RyQCameraWheelZoomHandler.h"
#include "RyQCameraSliderBox.h"
#include "RyQCameraTestCommander.h"
#include "RyQCameraTestInput.h"
#include "RyQCenterWidget.h"
#include "RyQFeedbackSlider.h"
#include "RyQKeys.h"
#include "RyQTestEnv.h"
#include "RyQTestWarnings.h"
#include "RyQVideoData.h"
#include "RyQVideoProducer.h"
#include "RyQVideoKeyToggleAxisHandler.h"
#include "RyQVideoWindow.h"
#include "RyQVideoWindowModeFilter.h"

namespace {

using C = RyQRobotCommander;

// Each test starts with robot 6, whose commander offers one command for "front", and a camera of
// that name at pan 10.5, tilt -3, zoom 4. The toolkit is registered through setIt(), so code that
// looks up robot 6 finds it. The expected numbers below all derive from these limits and this
// position.
class CameraWidgetsTest : public ::testing::Test
{
protected:
  CameraWidgetsTest()
  {
    myToolkit = new RyQFakeToolkit(6);
    RyQRobotToolkit::setIt(myToolkit);
    myCommander = new RyQCameraTestCommander(6);
    myCommander->offerCamera("front", {C::SET_CAMERA_ABSOLUTE});
    myToolkit->myCommander = myCommander;
    myCamera = new RyQCameraData(6, "front", nullptr);
    myCamera->setCameraInfo(-90, 90, -30, 30, 0, 20, false);
    myCamera->setPanTiltZoom(10.5, -3, 4);
    myCamera->setInitialized(true);
  }
  ~CameraWidgetsTest() override
  {
    // The camera goes first, while its robot is still registered. The toolkit is then taken out of
    // the registry before it is deleted, so that no lookup can return a freed object. Events
    // posted by this teardown are delivered last, while myEnv still exists.
    myCamera->destroy();
    myEnv.removeToolkit(6);
    delete myToolkit;
    delete myCommander;
    ryqDeliverPostedEvents();
  }

  // Declared first, so it is built before the destructor's raw pointers are set up and destroyed
  // after they are freed.
  RyQTestEnv myEnv;
  RyQFakeToolkit *myToolkit;
  RyQCameraTestCommander *myCommander;
  RyQCameraData *myCamera;
};

} // namespace

TEST_F(CameraWidgetsTest, TheReadoutFollowsTheCameraWhileShown)
{
  RyQCameraBox box(myCamera, nullptr, 1);
  EXPECT_TRUE(box.isEnabled());
  // Values appear with exactly one decimal, so a whole -3 reads "-3.0".
  EXPECT_EQ(box.panText(), "10.5");
  EXPECT_EQ(box.tiltText(), "-3.0");
  EXPECT_EQ(box.zoomText(), "4.0");

  box.show();
  myCamera->setPanTiltZoom(-45, 12.3, 0);
  // Posted events run before the texts are read, so the check holds whether the change reaches the
  // box directly or through the event loop.
  ryqDeliverPostedEvents();
  EXPECT_EQ(box.panText(), "-45.0");
  EXPECT_EQ(box.tiltText(), "12.3");

  box.hide();
  myCamera->setPanTiltZoom(1, 1, 1);
  ryqDeliverPostedEvents();
  EXPECT_EQ(box.panText(), "-45.0") << "a hidden readout does not follow";

  // Without a camera the box is disabled and its texts are emptied; the last values do not linger.
  box.setCameraData(nullptr);
  EXPECT_FALSE(box.isEnabled());
  EXPECT_EQ(box.panText(), "");
}

TEST_F(CameraWidgetsTest, SlidersMoveTheCameraAndEveryChangeArrives)
{
  RyQCameraSliderBox box(myCamera);
  RyQFeedbackSlider *pan = box.getSlider(RyQCameraSliderBox::PAN_SLIDER);
  RyQFeedbackSlider *tilt = box.getSlider(RyQCameraSliderBox::TILT_SLIDER);
  RyQFeedbackSlider *zoom = box.getSlider(RyQCameraSliderBox::ZOOM_SLIDER);
  ASSERT_NE(zoom, nullptr);
  // Sliders hold integers, so one camera unit is four steps: pan -90 to 90 becomes -360 to 360,
  // and tilt -30 to 30 becomes -120 to 120.
  EXPECT_EQ(pan->minimum(), -360);
  EXPECT_EQ(pan->maximum(), 360);
  EXPECT_EQ(tilt->minimum(), -120);
  EXPECT_EQ(tilt->maximum(), 120);
  // 10.5 * 4 = 42 for pan. Tilt changes sign as well: -3 * -4 = 12, while its text still shows the
  // camera's own -3.0.
  EXPECT_EQ(pan->value(), 42) << "quarter units";
  EXPECT_EQ(tilt->value(), 12) << "the tilt slider runs the other way";
  EXPECT_EQ(box.valueText(RyQCameraSliderBox::TILT_SLIDER), "-3.0");
  EXPECT_TRUE(myCommander->mySent.isEmpty()) << "following the camera sends nothing";

  // Two quick changes: both go out, and the knobs stay where the user put
  // them until both are announced.
  pan->setValue(100);
  // 120 / 4 = 30 degrees of pan. An absolute command carries all three axes, so tilt and zoom
  // repeat the reported -3 and 4.
  pan->setValue(120);
  ASSERT_EQ(myCommander->mySent.size(), 2);
  EXPECT_EQ(myCommander->mySent[0], (QVariantList{C::SET_CAMERA_ABSOLUTE, "front", 25.0, -3.0, 4.0}));
  EXPECT_EQ(myCommander->mySent[1], (QVariantList{C::SET_CAMERA_ABSOLUTE, "front", 30.0, -3.0, 4.0}));
  EXPECT_EQ(box.pendingCommands(), 2);
  // Each announcement of this box's own command takes one off the pending count. One is still open
  // here, so the data change that follows may move only the feedback mark (25 * 4 = 100) and not
  // the knob at 120.
  box.handleCameraCommandSent(C::SET_CAMERA_ABSOLUTE, "front");
  myCamera->setPanTiltZoom(25, -3, 4); // the first command's effect
  box.handleDataChanged();
  EXPECT_EQ(pan->value(), 120) << "the second change is not undone";
  EXPECT_EQ(pan->feedbackValue(), 100);
  box.handleCameraCommandSent(C::SET_CAMERA_ABSOLUTE, "front");
  EXPECT_EQ(box.pendingCommands(), 0);

  // A command from another control makes the knobs follow again.
  box.handleCameraCommandSent(C::DRIVE_CAMERA, "front");
  // Counted after the foreign command and before the data change, so a command provoked by moving
  // the knob from code would show up as a difference.
  const int sent = static_cast<int>(myCommander->mySent.size());
  myCamera->setPanTiltZoom(-10, -3, 4);
  box.handleDataChanged();
  EXPECT_EQ(pan->value(), -40);
  EXPECT_EQ(myCommander->mySent.size(), sent) << "following sends nothing";
}

TEST_F(CameraWidgetsTest, TheZoomSliderZoomsByTheChangeWhereTheCameraCanDrive)
{
  // Offered before the box is built, so that the box finds the drive command when it takes on the
  // camera.
  myCommander->offerCamera("front", {C::DRIVE_CAMERA});
  RyQCameraSliderBox box(myCamera);
  RyQFeedbackSlider *zoom = box.getSlider(RyQCameraSliderBox::ZOOM_SLIDER);
  // In quarter steps 24 is zoom 6. The change of 2 from the reported 4 is 10 percent of the range
  // of 20, which is the 10.0 expected below.
  zoom->setValue(24); // 6 from the reported 4, over a range of 20
  // 32 is zoom 8, again a change of 2 and again 10 percent. Measured from the reported 4, which
  // has not moved, it would be 20 percent and the camera would zoom too far.
  zoom->setValue(32); // 8 from the 6 sent
  ASSERT_EQ(myCommander->mySent.size(), 2);
  EXPECT_EQ(myCommander->mySent[0], (QVariantList{C::DRIVE_CAMERA, "front", 0.0, 0.0, 10.0}));
  EXPECT_EQ(myCommander->mySent[1], (QVariantList{C::DRIVE_CAMERA, "front", 0.0, 0.0, 10.0}));

  RyQCameraData unknown(6, "rear", nullptr);
  box.setCameraData(&unknown);
  EXPECT_FALSE(box.getSlider(RyQCameraSliderBox::PAN_SLIDER)->isEnabled())
    << "no limits known: cleared";
  // The box outlives the local camera, which is destroyed first because it was declared later, so
  // the box has to let go of it here.
  box.setCameraData(nullptr);
}

TEST(RyQCenterWidget, TheChildKeepsItsProportionsAndAGoneChildIsLetGo)
{
  struct Case
  {
    QSize container;
    QRect child;
  };
  // The child keeps 4:3. In 400 x 400 the width decides: 400 * 3 / 4 = 300 high, placed at the
  // top. In 400 x 200 the height decides: 200 * 4 / 3 = 266 wide after cutting, and (400 - 266) /
  // 2 = 67 from the left.
  const Case cases[] = {{QSize(400, 400), QRect(0, 0, 400, 300)},
                        {QSize(400, 200), QRect(67, 0, 266, 200)}};
  for (const Case &c : cases)
  {
    RyQCenterWidget centre;
    auto *child = new RyQVideoWindow(nullptr, &centre, RyQVideoWindow::Custom);
    new QWidget(&centre); // a second child is ignored
    EXPECT_EQ(centre.child(), child);
    centre.resize(c.container);
    // Called by hand because Qt holds back the resize event of a widget that is not visible until
    // it is shown.
    centre.placeChild(c.container.width(), c.container.height());
    EXPECT_EQ(child->geometry(), c.child);
  }

  RyQCenterWidget centre;
  auto *child = new QLabel(&centre);
  // Deleting a child widget takes it out of its parent, so the container must not keep a pointer
  // of its own to it.
  delete child;
  EXPECT_EQ(centre.child(), nullptr);
  centre.resize(100, 100); // lays out nothing that is gone (ASan)
  centre.placeChild(100, 100);
}

TEST(RyQVideoWindowModeFilter, ControlAloneShowsThePointCursor)
{
  RyQTestEnv env;
  RyQTestWarnings warnings;
  RyQVideoWindow window(nullptr);
  RyQVideoWindowModeFilter filter(&window);
  QWidget elsewhere;
  // Events go straight into the filter with an unrelated widget as their target. The window
  // therefore needs no focus, and a cursor change shows that the filter does not care which widget
  // received the key.
  auto send = [&](QEvent::Type type, Qt::Key key, Qt::KeyboardModifiers modifiers,
                  bool isAutoRepeat = false) {
    QKeyEvent event(type, key, modifiers, QString(), isAutoRepeat);
    filter.eventFilter(&elsewhere, &event);
  };
  auto isPoint = [&] { return window.cursor().shape() == filter.pointCursor().shape(); };

  send(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
  EXPECT_TRUE(isPoint()) << "Control pressed anywhere in the application";
  // Point mode needs Control and nothing else, so a further modifier ends it.
  send(QEvent::KeyPress, Qt::Key_Shift, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_FALSE(isPoint());
  // Control is still down here, yet only a fresh press of Control brings the cursor back.
  send(QEvent::KeyRelease, Qt::Key_Shift, Qt::ControlModifier);
  EXPECT_FALSE(isPoint()) << "releasing Shift does not bring it back";
  send(QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier);
  // Apart from the auto-repeat flag this is the same event that switched the cursor on at the
  // start of the test.
  send(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier, true);
  EXPECT_FALSE(isPoint()) << "auto-repeat changes nothing";

  filter.setPointCursorOn(true);
  EXPECT_TRUE(isPoint());
  // Without the forced state this release would end point mode.
  send(QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier);
  EXPECT_TRUE(isPoint()) << "forced on: keys are ignored";
  filter.setPointCursorOn(false);
  EXPECT_FALSE(isPoint());
}

TEST(RyQVideoKeyToggleAxisHandler, ControlAToggles)
{
  RyQTestEnv env;
  RyQTestWarnings warnings;
  auto *window = new RyQVideoWindow(nullptr);
  // The handler reacts to the letter together with an exact set of modifiers; the mask selects
  // which button bits are compared.
  auto *handler = new RyQVideoKeyToggleAxisHandler(window, 'A', RyQKeys::CONTROL_BUTTON,
                                                   RyQKeys::KEY_BUTTON_MASK);
  QObject::connect(window, &RyQVideoWindow::keyPressed, handler,
                   &RyQVideoKeyToggleAxisHandler::handleKeyPressed);
  ryqKeyClick(window, Qt::Key_A, Qt::ControlModifier);
  EXPECT_TRUE(window->areAxesShown());
  // Neither an added Shift nor a missing Control matches, so the axes stay as they are.
  ryqKeyClick(window, Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
  ryqKeyClick(window, Qt::Key_A, Qt::NoModifier);
  EXPECT_TRUE(window->areAxesShown());
  ryqKeyClick(window, Qt::Key_A, Qt::ControlModifier);
  EXPECT_FALSE(window->areAxesShown());
  // A QPointer turns null when its object is destroyed. The test never deletes the handler itself,
  // so only the window can have done it.
  QPointer<QObject> guard(handler);
  delete window;
  EXPECT_TRUE(guard.isNull()) << "the handler goes with its window";
}

namespace {
/// A picture source that never sends a picture.
class SilentVideo : public RyQVideoProducer
{
public:
  void setVideoData(RyQVideoData *) override {}
  void requestImmediately() override {}
  void setSlowVideo(bool) override {}
  void stopProduction() override {}
};
} // namespace

// Each control is used twice in each round: once with the robot present, to prove that it sends,
// and once with the robot vanishing between hold() and letGo(). The second release must end
// quietly, with no command and no failed assertion in the log.
TEST_F(CameraWidgetsTest, AControlHeldWhenTheRobotGoesAwayLogsNoAssertionAndSendsNothing)
{
  // Three kinds of command are offered so that every control in the table has one it can send.
  myCommander->offerCamera("front", {C::SET_CAMERA_ABSOLUTE, C::SET_CAMERA_PERCENT,
                                     C::DRIVE_CAMERA});
  SilentVideo source;
  RyQVideoData *video = new RyQVideoData(6, "front", &source);
  RyQVideoWindow window(video);
  window.resize(320, 240);
  window.show();
  QApplication::setActiveWindow(&window);
  window.setFocus();
  RyQCameraMousePanTiltHandler drag(&window, RyQKeys::RIGHT_BUTTON, 0);
  drag.connectToVideo();
  RyQCameraMousePointHandler point(&window, RyQKeys::LEFT_BUTTON, 0);
  point.connectToVideo();
  point.setActive(true);
  auto *wheel = new RyQCameraWheelZoomHandler(&window, 0);
  RyQCameraSliderBox sliders(myCamera);
  RyQFeedbackSlider *pan = sliders.getSlider(RyQCameraSliderBox::PAN_SLIDER);
  RyQFeedbackSlider *zoom = sliders.getSlider(RyQCameraSliderBox::ZOOM_SLIDER);
  ASSERT_TRUE(pan != nullptr && zoom != nullptr);

  // hold() begins a gesture and leaves it unfinished; letGo() completes it. The wheel has no
  // release, so its timeout is called by hand in that role instead of being waited for.
  struct Control
  {
    const char *name;
    std::function<void()> hold;
    std::function<void()> letGo;
  };
  const std::vector<Control> controls = {
      {"a drag on the picture",
       [&] { emit window.mousePressed(QPoint(100, 100), 0, RyQKeys::RIGHT_BUTTON); },
       [&] {
         emit window.mouseMoved(QPoint(140, 100), RyQKeys::RIGHT_BUTTON, 0);
         emit window.mouseReleased(QPoint(150, 100), RyQKeys::RIGHT_BUTTON,
                                   RyQKeys::RIGHT_BUTTON);
       }},
      {"a point on the picture",
       [&] { emit window.mousePressed(QPoint(60, 60), 0, RyQKeys::LEFT_BUTTON); },
       [&] {
         emit window.mouseReleased(QPoint(60, 60), RyQKeys::LEFT_BUTTON, RyQKeys::LEFT_BUTTON);
       }},
      {"the wheel", [&] { wheel->handleWheeled(QPoint(10, 10), 0, 120); },
       [&] { wheel->handleTimeout(); }},
      {"the pan slider", [&] { pan->setSliderDown(true); },
       [&] {
         // The step is relative to the present value because a Qt slider reports nothing when it
         // is set to the value it already has. A fixed target would be silent from the second
         // round on.
         pan->setValue(pan->value() + 8);
         pan->setSliderDown(false);
       }},
      {"the zoom slider", [&] { zoom->setSliderDown(true); },
       [&] {
         zoom->setValue(zoom->value() + 8);
         zoom->setSliderDown(false);
       }},
  };
  for (const Control &control : controls)
  {
    // The robot can be missing in two ways: its toolkit is registered but returns no commander, or
    // the toolkit itself cannot be found. Callers have to cope with a null at either step.
    for (const bool isToolkitGone : {false, true})
    {
      SCOPED_TRACE(std::string(control.name) + (isToolkitGone ? ", toolkit gone" : ""));
      // With the robot there, the control sends.
      int sent = static_cast<int>(myCommander->mySent.size());
      control.hold();
      control.letGo();
      // Without this a control that never sends would pass the check for silence below.
      ASSERT_GT(myCommander->mySent.size(), sent) << "the control sends nothing";

      // The robot goes away while it is held.
      RyQTestWarnings warnings;
      control.hold();
      if (isToolkitGone)
        myEnv.removeToolkit(6);
      else
        myToolkit->myCommander = nullptr;
      // Counted after hold(), so a command sent by the press itself, while the robot was there, is
      // not blamed on the release.
      sent = static_cast<int>(myCommander->mySent.size());
      control.letGo();
      // Anything the release has queued must run before the count, or a late command would go
      // unnoticed.
      ryqDeliverPostedEvents();
      EXPECT_EQ(myCommander->mySent.size(), sent);
      EXPECT_FALSE(warnings.hasWarningStartingWith("ASSERT"))
          << warnings.warnings().join("\n").toStdString();
      // Restores the robot for the next round. The toolkit object can be registered again because
      // removeToolkit() took it out of the registry without deleting it.
      myToolkit->myCommander = myCommander;
      if (isToolkitGone)
        RyQRobotToolkit::setIt(myToolkit);
    }
  }
  video->destroy();
}
