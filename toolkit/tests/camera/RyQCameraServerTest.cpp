// A camera as a person meets it through our own robot server on
// 127.0.0.1: the server sends JPEG pictures (made here with Qt) and the
// camera's position; the video window shows the pictures, the status label
// follows their flow, and keys, a drag and the wheel on the window reach
// the server as camera requests with the right values.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "RyClientBase.h"
#include "RyFunctor.h"
#include "RyNetPacket.h"
#include "RyQCameraCollectionData.h"
#include "RyQCameraCollectionProducer.h"
#include "RyQCameraData.h"
#include "RyQCameraRobotToolkit.h"
#include "RyQCameraKeyPanTiltHandler.h"
#include "RyQCameraMousePanTiltHandler.h"
#include "RyQCameraTestInput.h"
#include "RyQClientCameraProducer.h"
#include "RyQClientRobotCommander.h"
#include "RyQClientVideoProducer.h"
#include "RyQKeys.h"
#include "RyQLogLines.h"
#include "RyQTestEnv.h"
#include "RyQVideoData.h"
#include "RyQVideoControls.h"
#include "RyQVideoStatusLabel.h"
#include "RyQCameraSliderBox.h"
#include "RyQFeedbackSlider.h"
#include "RyQVideoWindow.h"
#include "RyServerBase.h"
#include "RyTime.h"
#include "RyServerClient.h"

namespace {

using K = RyQKeys;

/// Our robot server with one camera, "front".
class CameraServer
{
public:
  // Hands the server the address of each functor, so the functors must live for as long as the
  // server can call them. The data names given here ("pictureFront", "relativeFront" and so on)
  // are the ones the tests map to camera commands with addCameraCommand; a name changed on one
  // side must change on the other.
  CameraServer()
    : myPictureCB(this, &CameraServer::sendPicture),
      myPositionCB(this, &CameraServer::sendPosition),
      myRelativeCB(this, &CameraServer::moveRelative),
      myPercentCB(this, &CameraServer::movePercent),
      myAbsoluteCB(this, &CameraServer::moveAbsolute),
      myResetCB(this, &CameraServer::reset),
      myInfoCB(this, &CameraServer::sendInfo)
  {
    // A picture is ready before the server opens, so a client's first request already gets one.
    // The strong red leaves room for JPEG loss: the tests ask for red above 180 and green below
    // 80, not for exact values.
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(QColor(220, 30, 30));
    setPicture(image, 64, 48);
    myServer.addData("pictureFront", "front camera picture", &myPictureCB, "uint8", "picture",
                     "Video");
    myServer.addData("positionFront", "front camera position", &myPositionCB, "none",
                     "pan, tilt, zoom", "Camera");
    myServer.addData("relativeFront", "move front camera", &myRelativeCB, "pan, tilt, zoom",
                     "none", "Camera");
    myServer.addData("percentFront", "point front camera", &myPercentCB, "pan, tilt, zoom",
                     "none", "Camera");
    myServer.addData("absoluteFront", "move front camera to", &myAbsoluteCB, "pan, tilt, zoom",
                     "none", "Camera");
    myServer.addData("resetFront", "reset front camera", &myResetCB, "none", "none", "Camera");
    myServer.addData("infoFront", "front camera limits", &myInfoCB, "none", "limits", "Camera");
  }
  // Closes the server while the functors, the mutex and the data its callbacks use still exist.
  // Members are destroyed in reverse order of declaration, so without this call myServer would
  // still be open while they go.
  ~CameraServer() { myServer.close(); }

  /// The picture sent from now on, as JPEG, with the size announced for
  /// it.
  void setPicture(const QImage &image, int announcedWidth, int announcedHeight)
  {
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG");
    // The encoding above runs outside the lock, which then covers just the exchange. JPEG and
    // announced size change together, so sendPicture cannot pair a new picture with an old size.
    std::lock_guard<std::mutex> guard(myMutex);
    myJpeg = jpeg;
    myAnnouncedWidth = announcedWidth;
    myAnnouncedHeight = announcedHeight;
  }
  int pictureBytes()
  {
    // The encoded length, not width times height; a test uses it to set a buffer bound just below
    // a real picture.
    std::lock_guard<std::mutex> guard(myMutex);
    return static_cast<int>(myJpeg.size());
  }
  void sendPicture(RyServerClient *client, RyNetPacket *)
  {
    // Sends no reply at all, not an empty one, so the request stays unanswered and the client sees
    // the flow stop.
    if (!myIsSendingPictures)
      return;
    RyNetPacket reply;
    {
      // The lock covers building the reply; the sending happens after it is released.
      std::lock_guard<std::mutex> guard(myMutex);
      // The reply is the announced width and height as two 16 bit numbers, then the raw JPEG bytes
      // with no length before them. The announced size may differ from the size inside the JPEG,
      // and a test depends on that.
      reply.writeUInt16(static_cast<uint16_t>(myAnnouncedWidth));
      reply.writeUInt16(static_cast<uint16_t>(myAnnouncedHeight));
      for (char byte : myJpeg)
        reply.writeUInt8(static_cast<uint8_t>(byte));
    }
    client->sendPacketTcp(&reply);
  }
  void sendPosition(RyServerClient *client, RyNetPacket *)
  {
    RyNetPacket reply;
    // Pan, tilt and zoom travel as hundredths: 1234 arrives as a pan of 12.34 and -250 as a tilt
    // of -2.5.
    reply.writeInt16(1234);
    reply.writeInt16(-250);
    reply.writeInt16(300);
    client->sendPacketTcp(&reply);
  }
  void record(const char *name, RyNetPacket *packet)
  {
    // A braced list is evaluated from left to right, so the three reads take pan, tilt and zoom in
    // packet order. As arguments of an ordinary function call their order would not be fixed.
    std::vector<int> values{packet->readInt16(), packet->readInt16(), packet->readInt16()};
    std::lock_guard<std::mutex> guard(myMutex);
    myCommands.push_back({name, values});
  }
  void sendInfo(RyServerClient *client, RyNetPacket *)
  {
    RyNetPacket reply;
    // Three pairs of a low and a high limit, in the same hundredths as the position: the first
    // pair is -90 to 90 degrees.
    for (int limit : {-9000, 9000, -3000, 3000, 0, 2000})
      reply.writeInt16(static_cast<int16_t>(limit));
    reply.writeInt8(0);
    client->sendPacketTcp(&reply);
  }
  void moveAbsolute(RyServerClient *, RyNetPacket *packet) { record("absolute", packet); }
  void reset(RyServerClient *, RyNetPacket *)
  {
    // A reset carries no values, so the packet is not read and the entry gets an empty list, which
    // keeps it apart from a move by 0, 0, 0.
    std::lock_guard<std::mutex> guard(myMutex);
    myCommands.push_back({"reset", {}});
  }
  void moveRelative(RyServerClient *, RyNetPacket *packet) { record("relative", packet); }
  void movePercent(RyServerClient *, RyNetPacket *packet) { record("percent", packet); }
  std::vector<std::pair<std::string, std::vector<int>>> commands()
  {
    // Returns a copy made under the lock, so a test can look through it while further requests are
    // being recorded.
    std::lock_guard<std::mutex> guard(myMutex);
    return myCommands;
  }

  // Declared before the functors, which makes it the last of these members to be destroyed; the
  // destructor therefore closes it explicitly.
  RyServerBase myServer{false, "Robot"};
  // Written by the test and read in the picture callback while the server runs on its own, hence
  // atomic.
  std::atomic<bool> myIsSendingPictures{true};

private:
  RyFunctor2C<CameraServer, RyServerClient *, RyNetPacket *> myPictureCB;
  RyFunctor2C<CameraServer, RyServerClient *, RyNetPacket *> myPositionCB;
  RyFunctor2C<CameraServer, RyServerClient *, RyNetPacket *> myRelativeCB;
  RyFunctor2C<CameraServer, RyServerClient *, RyNetPacket *> myPercentCB;
  RyFunctor2C<CameraServer, RyServerClient *, RyNetPacket *> myAbsoluteCB;
  RyFunctor2C<CameraServer, RyServerClient *, RyNetPacket *> myResetCB;
  RyFunctor2C<CameraServer, RyServerClient *, RyNetPacket *> myInfoCB;
  // Guards myCommands, myJpeg and the announced size, which the test and the server's callbacks
  // share.
  std::mutex myMutex;
  // Requests in order of arrival: a name, then pan, tilt and zoom as sent, or no values for a
  // reset.
  std::vector<std::pair<std::string, std::vector<int>>> myCommands;
  QByteArray myJpeg;
  int myAnnouncedWidth = 0;
  int myAnnouncedHeight = 0;
};

/// Makes the camera producers on our connection, as the robot's toolkit
/// would.
class ServerCameraProducers : public RyQCameraCollectionProducer
{
public:
  // Takes the connection alone. The collection needs the producers in its own constructor, so it
  // is handed over afterwards through setCameraCollectionData, before the first camera is asked
  // for.
  explicit ServerCameraProducers(RyClientBase *client) : myClient(client) {}
  void start() override {}
  void stopProduction() override {}
  void setCameraCollectionData(RyQCameraCollectionData *collection) override
  {
    // Both create methods pass this pointer on, so it must be set before either of them runs.
    myCameraCollectionData = collection;
  }
  RyQCameraProducer *createCameraProducer(const QString &camera) override
  {
    return new RyQClientCameraProducer(camera, myCameraCollectionData, myClient);
  }
  RyQVideoProducer *createVideoProducer(const QString &camera) override
  {
    return new RyQClientVideoProducer(camera, myCameraCollectionData, myClient);
  }
  // Borrowed from the fixture, which connects it, runs it and stops it; nothing here deletes it.
  RyClientBase *myClient;
};

// Joins one server and one client over a real loopback connection and wires the data of camera
// "front" by hand. Requests and replies arrive asynchronously, so the tests wait for a state with
// ryqWaitFor and do not expect it right after a call.
class CameraServerTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // Port 0 lets the system pick a free port, so parallel runs do not collide. The client can
    // learn the number from getTcpPort only once the server is open.
    ASSERT_TRUE(myRobot.myServer.open(0, "127.0.0.1"));
    // The server must be running before the client connects, because blockingConnect waits for its
    // answer.
    myRobot.myServer.runAsync();
    ASSERT_TRUE(myClient.blockingConnect("127.0.0.1", myRobot.myServer.getTcpPort(), false));
    myClient.runAsync();

    myToolkit = std::make_unique<RyQCameraRobotToolkit>(myEnv, "front");
    const int robotId = myToolkit->robotId();
    myCameras = new RyQCameraCollectionData(robotId);
    myCameras->addCamera("front", "ptz", "Front <b>camera</b>", "");
    // Ties a camera command to the name under which the server registered its data. Just the four
    // commands used with this collection are mapped; absolute moves, reset and limits are added by
    // the test that needs them.
    myCameras->addCameraCommand("front", "getPicture", "pictureFront", 0);
    myCameras->addCameraCommand("front", "getCameraData", "positionFront", 0);
    myCameras->addCameraCommand("front", "setCameraRel", "relativeFront", 0);
    myCameras->addCameraCommand("front", "setCameraPct", "percentFront", 0);
    myToolkit->myCameras = myCameras;
    myToolkit->setConnected(true);
    myCommander = new RyQClientRobotCommander(robotId, "127.0.0.1", &myClient);
    myToolkit->myCommander = myCommander;

    // Producer and data refer to each other: the producer is made first, the data takes it in its
    // constructor, and setVideoData closes the circle. The camera's pair below follows the same
    // order.
    myVideoProducer = new RyQClientVideoProducer("front", myCameras, &myClient);
    myVideo = new RyQVideoData(robotId, "front", myVideoProducer);
    myVideoProducer->setVideoData(myVideo);
    myCameraProducer = new RyQClientCameraProducer("front", myCameras, &myClient);
    myCamera = new RyQCameraData(robotId, "front", myCameraProducer);
    myCameraProducer->setCameraData(myCamera);
    // Watched, so that the subject does not pause the position requests
    // that the connection shares with the other cameras of a test.
    QObject::connect(myCamera, &RyQCameraData::dataChanged, &myListener, [] {});
  }
  void TearDown() override
  {
    // The window shows myVideo, so it goes before it. It is null in a test that never called
    // showWindow, and deleting null does nothing.
    delete myWindow;
    // The producers let go of the connection first; its thread ends with it.
    delete myVideoProducer;
    delete myCameraProducer;
    myVideo->destroy();
    myCamera->destroy();
    myCommander->destroy();
    // The toolkit holds plain pointers to the commander and the collection; it goes before the
    // collection is destroyed.
    myToolkit.reset();
    myCameras->destroy();
    myClient.disconnect();
    myClient.stopRunning();
    // Runs what the steps above may have left in the event queue while myEnv still exists.
    ryqDeliverPostedEvents();
  }

  RyQVideoWindow *showWindow()
  {
    // Medium is 320 by 240 pixels, which the pixel positions in the tests rely on. The window has
    // no parent; TearDown deletes it through myWindow, so call this once per test.
    myWindow = new RyQVideoWindow(myVideo, nullptr, RyQVideoWindow::Medium);
    myWindow->show();
    return myWindow;
  }

  // Declared first, so it is built before and destroyed after the other members.
  RyQTestEnv myEnv;
  CameraServer myRobot;
  RyClientBase myClient;
  RyQCameraCollectionData *myCameras = nullptr;
  std::unique_ptr<RyQCameraRobotToolkit> myToolkit;
  RyQClientRobotCommander *myCommander = nullptr;
  RyQClientVideoProducer *myVideoProducer = nullptr;
  RyQVideoData *myVideo = nullptr;
  RyQClientCameraProducer *myCameraProducer = nullptr;
  RyQCameraData *myCamera = nullptr;
  RyQVideoWindow *myWindow = nullptr;
  // The context object of the empty dataChanged connection: its one task is to make the camera's
  // data count as watched, and the connection ends with it.
  QObject myListener;
};

} // namespace

TEST_F(CameraServerTest, TheWindowShowsTheServersPicturesAndTheLabelFollowsTheirFlow)
{
  RyQVideoWindow *window = showWindow();
  EXPECT_FALSE(myVideo->isPaused()) << "a shown window resumes the pictures";
  ASSERT_TRUE(
    ryqWaitFor([&] { return myVideo->hasFrame() && !window->framePixmap().isNull(); }));
  EXPECT_EQ(window->framePixmap().size(), QSize(64, 48));
  // The middle of the 64 by 48 picture. The bounds are loose because JPEG does not keep 220, 30,
  // 30 exactly.
  const QColor centre = window->framePixmap().toImage().pixelColor(32, 24);
  EXPECT_GT(centre.red(), 180);
  EXPECT_LT(centre.green(), 80);
  const QImage shown = window->grab().toImage();
  EXPECT_GT(shown.pixelColor(160, 120).red(), 180) << "the picture fills the window";

  // The position the server reports reaches the camera's data.
  ASSERT_TRUE(ryqWaitFor([&] { return myCamera->getPan() != 0.0; }));
  // The server's 1234 and -250 hundredths.
  EXPECT_DOUBLE_EQ(myCamera->getPan(), 12.34);
  EXPECT_DOUBLE_EQ(myCamera->getTilt(), -2.5);

  // The server stops sending: after the alert time the label raises the
  // alert; when pictures come back it takes it back.
  RyQVideoStatusLabel label(myVideo, 300);
  // The label raises its alert on this window too, as a border, which is checked below.
  label.setVideoWindow(window);
  myRobot.myIsSendingPictures = false;
  // Waits for the same 300 ms that the label was given, so its limit has surely passed when it
  // looks.
  ASSERT_TRUE(ryqWaitFor([&] { return myVideo->msSinceLastFrame() >= 300; }));
  // Called directly, so the label judges the flow at this moment and the test depends on no timer.
  label.handleTimeout();
  EXPECT_EQ(label.getState(), RyQVideoStatusLabel::ALERT);
  EXPECT_TRUE(window->isBorderShown());
  ASSERT_NE(label.alertBox(), nullptr);
  EXPECT_TRUE(label.alertBox()->text().contains("Front &lt;b&gt;camera&lt;/b&gt;"))
    << "the server's camera name is shown as text";

  // Unanswered, the producer asks again only after five seconds: its clock
  // jumps them.
  myRobot.myIsSendingPictures = true;
  // Gives milliseconds, six seconds ahead of the real time: 10 s and 250 ms become 16250. That is
  // past the five seconds, so the request that was never answered no longer holds back a new one.
  myVideoProducer->setClock([] {
    RyTime now;
    return static_cast<long long>(now.getSec()) * 1000 + now.getMSec() + 6000;
  });
  myVideoProducer->requestImmediately();
  ASSERT_TRUE(ryqWaitFor([&] { return myVideo->msSinceLastFrame() < 300; }));
  label.handleTimeout();
  // The alert box stays after the recovery; its text changes and the border goes.
  EXPECT_EQ(label.getState(), RyQVideoStatusLabel::NORMAL);
  EXPECT_FALSE(window->isBorderShown());
  EXPECT_TRUE(label.alertBox()->text().contains("now being received"));

  // A hidden window pauses the pictures.
  window->hide();
  EXPECT_TRUE(myVideo->isPaused());
}

// A camera that changes its resolution: its pictures are shown at their
// own size, scaled to the window, whatever size the server announces.  A
// picture longer than the picture buffer is still dropped with its log
// line, and the last good one stays on screen.
TEST_F(CameraServerTest, APictureOfAnotherSizeThanAnnouncedIsShown)
{
  // Made before any picture is dropped, since the drop is recognized by its log line.
  RyLogLines log;
  RyQVideoWindow *window = showWindow();
  // Waits for the normal picture first, so the size seen next can only come from the change.
  ASSERT_TRUE(ryqWaitFor([&] { return window->framePixmap().size() == QSize(64, 48); }));

  // Twice the announced size: red on the left, blue on the right.
  QImage larger(128, 96, QImage::Format_RGB32);
  larger.fill(QColor(220, 30, 30));
  // The temporary painter ends with this statement, so the painting is finished before the image
  // is encoded.
  QPainter(&larger).fillRect(64, 0, 64, 96, QColor(30, 30, 220));
  myRobot.setPicture(larger, 64, 48);
  ASSERT_TRUE(ryqWaitFor([&] { return window->framePixmap().size() == QSize(128, 96); }));
  QImage shown = window->grab().toImage();
  // At 320 by 240 the 128 by 96 picture is enlarged 2.5 times. Window column 40 shows picture
  // column 16, in the red half, and column 280 shows column 112, in the blue half. Cutting the
  // picture to the announced 64 columns would leave no blue at all.
  ASSERT_EQ(shown.size(), QSize(320, 240));
  EXPECT_GT(shown.pixelColor(40, 120).red(), 180) << "the left half on the left";
  EXPECT_GT(shown.pixelColor(280, 120).blue(), 180) << "the right half on the right";
  EXPECT_LT(shown.pixelColor(280, 120).red(), 80);

  // Smaller than announced is shown as well.
  QImage smaller(32, 24, QImage::Format_RGB32);
  smaller.fill(QColor(30, 200, 30));
  myRobot.setPicture(smaller, 64, 48);
  ASSERT_TRUE(ryqWaitFor([&] { return window->framePixmap().size() == QSize(32, 24); }));
  // The 32 by 24 picture is enlarged ten times, so this point shows picture pixel 28, 20. Near the
  // lower right corner it would miss a picture drawn at its own size in the upper left.
  EXPECT_GT(window->grab().toImage().pixelColor(280, 200).green(), 160);

  // Over the buffer's byte bound: dropped, the last picture stays.
  myVideo->setMaxBufferLength(myRobot.pictureBytes() - 1);
  // The bound was set one byte below the green picture still being served, so that one is too long
  // already and this one, with 16 times the pixels, is longer still. The announced size is right
  // this time, which leaves the length as the reason for the drop.
  myRobot.setPicture(larger, 128, 96);
  // A dropped picture changes nothing on screen, so the log line is the sign to wait for.
  ASSERT_TRUE(ryqWaitFor([&] {
    return log.count("RyQClientVideoProducer: picture of front dropped") > 0;
  }));
  // Makes the window take the current data again, so a picture stored in spite of the drop would
  // show up in the checks.
  window->refreshVideoData();
  EXPECT_EQ(window->framePixmap().size(), QSize(32, 24));
  EXPECT_GT(window->grab().toImage().pixelColor(280, 200).green(), 160);
}

TEST_F(CameraServerTest, KeysAndDragsReachTheServerWithTheirValues)
{
  RyQVideoWindow *window = showWindow();
  // Each direction is a key followed by its modifier, in the order up, down, right, left; 0 means
  // no modifier.
  RyQCameraKeyPanTiltHandler keys(K::KEY_UP, 0, K::KEY_DOWN, 0, K::KEY_RIGHT, 0, K::KEY_LEFT, 0,
                                  K::KEY_BUTTON_MASK);
  QObject::connect(window, &RyQVideoWindow::keyPressed, &keys,
                   &RyQCameraKeyPanTiltHandler::handleKeyPressed);
  RyQCameraMousePanTiltHandler drag(window, K::RIGHT_BUTTON, 0);
  drag.connectToVideo();

  ryqKeyClick(window, Qt::Key_Up, Qt::NoModifier);
  ryqKeyClick(window, Qt::Key_Left, Qt::NoModifier);
  // Emits the window's signals directly, since those are what the drag handler listens to. The
  // drag goes 16 pixels to the right and keeps its height.
  emit window->mousePressed(QPoint(100, 100), 0, K::RIGHT_BUTTON);
  emit window->mouseReleased(QPoint(116, 100), K::RIGHT_BUTTON, K::RIGHT_BUTTON);

  // The requests cross the connection one after another, so the test waits for the third before
  // comparing their order and values.
  ASSERT_TRUE(ryqWaitFor([&] { return myRobot.commands().size() == 3; }));
  const auto commands = myRobot.commands();
  // One key press is a step of 100 hundredths, one degree: Up changes the tilt by +100, Left the
  // pan by -100.
  EXPECT_EQ(commands[0], (std::pair<std::string, std::vector<int>>{"relative", {0, 100, 0}}));
  EXPECT_EQ(commands[1], (std::pair<std::string, std::vector<int>>{"relative", {-100, 0, 0}}));
  // 16 pixels are a tenth of the window's half width of 160, so 10 percent, sent as 1000
  // hundredths. The sign is negative because the camera turns against the drag; the unchanged
  // height gives tilt 0.
  EXPECT_EQ(commands[2], (std::pair<std::string, std::vector<int>>{"percent", {-1000, 0, 0}}));
}

TEST_F(CameraServerTest, TheVideoControlsSteerTheCameraFromKeysWheelAndSliders)
{
  // The robot's collection makes the camera's subjects through producers
  // on our connection, as a connected robot does.
  ServerCameraProducers producers(&myClient);
  // A second toolkit and collection beside the fixture's, on the same connection and server. They
  // are local, so this test must take them down itself at its end.
  auto toolkit = std::make_unique<RyQCameraRobotToolkit>(myEnv, "front");
  const int robotId = toolkit->robotId();
  auto *cameras = new RyQCameraCollectionData(robotId, &producers);
  // Closes the circle between collection and producers before getCameraData needs a producer.
  producers.setCameraCollectionData(cameras);
  cameras->addCamera("front", "ptz", "Front", "");
  for (const auto &command : {std::make_pair("getPicture", "pictureFront"),
                              std::make_pair("getCameraData", "positionFront"),
                              std::make_pair("getCameraInfo", "infoFront"),
                              std::make_pair("setCameraRel", "relativeFront"),
                              std::make_pair("setCameraAbs", "absoluteFront"),
                              std::make_pair("resetCamera", "resetFront")})
    cameras->addCameraCommand("front", command.first, command.second, 0);
  toolkit->myCameras = cameras;
  toolkit->setConnected(true);
  auto *commander = new RyQClientRobotCommander(robotId, "127.0.0.1", &myClient);
  toolkit->myCommander = commander;

  // The limits come first, so the controls get sliders.
  RyQCameraData *camera = cameras->getCameraData("front");
  ASSERT_NE(camera, nullptr);
  QObject listener; // someone watches, so the subject keeps its data coming
  QObject::connect(camera, &RyQCameraData::dataChanged, &listener, [] {});
  // Both replies must be in before the controls are built: with limits known they get sliders,
  // without them a plain readout.
  ASSERT_TRUE(ryqWaitFor([&] { return camera->hasCameraInfo() && camera->isInitialized(); }));
  {
    // The inner block ends the controls and then the pane before the commander, toolkit and
    // collection they work with are destroyed below.
    QWidget pane;
    RyQVideoControls controls(robotId, "front", nullptr, &pane, 320);
    ASSERT_NE(controls.getVideoWindow(), nullptr);
    ASSERT_NE(controls.getSliderBox(), nullptr);
    EXPECT_EQ(controls.getTitleLabel()->text(), "Front: ");
    pane.show();
    RyQVideoWindow *window = controls.getVideoWindow();
    ASSERT_TRUE(ryqWaitFor([&] { return !window->framePixmap().isNull(); }));

    // One key for each kind of request: a plain arrow moves, Shift turns Up from tilt into zoom,
    // and Ctrl+R resets.
    ryqKeyClick(window, Qt::Key_Right, Qt::NoModifier);
    ryqKeyClick(window, Qt::Key_Up, Qt::ShiftModifier);
    ryqKeyClick(window, Qt::Key_R, Qt::ControlModifier);
    ASSERT_TRUE(ryqWaitFor([&] { return myRobot.commands().size() == 3; }));
    auto commands = myRobot.commands();
    EXPECT_EQ(commands[0], (std::pair<std::string, std::vector<int>>{"relative", {100, 0, 0}}));
    // The zoom step is 200, twice the 100 of a pan or tilt step.
    EXPECT_EQ(commands[1], (std::pair<std::string, std::vector<int>>{"relative", {0, 0, 200}}));
    EXPECT_EQ(commands[2], (std::pair<std::string, std::vector<int>>{"reset", {}}));

    // The pan slider to 20 degrees (quarter units).
    controls.getSliderBox()->getSlider(RyQCameraSliderBox::PAN_SLIDER)->setValue(80);
    ASSERT_TRUE(ryqWaitFor([&] { return myRobot.commands().size() == 4; }));
    commands = myRobot.commands();
    EXPECT_EQ(commands[3].first, "absolute");
    // 80 quarter units are 20 degrees, sent as 2000 hundredths. Just the pan is compared, since
    // the slider set nothing else.
    EXPECT_EQ(commands[3].second[0], 2000);
  }
  // Same order as in TearDown. The collection must go, and the posted events must run, before the
  // local producers object it was given leaves scope.
  commander->destroy();
  toolkit.reset();
  cameras->destroy();
  ryqDeliverPostedEvents();
}
