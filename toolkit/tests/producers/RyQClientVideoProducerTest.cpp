// The video producer: which picture request it uses, when it asks for a
// picture, how it copies a picture into the subject, pausing, and its end.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "RyQCameraRobotToolkit.h"
#include "RyQCameraTestSupport.h"
#include "RyQClientVideoProducer.h"
#include "RyQLogLines.h"
#include "RyQTestEnv.h"
#include "RyQTestWarnings.h"
#include "RyQVideoData.h"

namespace {

// Runs the video producer of one camera by hand: a test names the robot's picture commands,
// attaches a video subject, then calls the producer's cycle callback and delivers pictures itself.
// Time is a number in the fixture that the producer reads as its clock, so waits pass without
// sleeping. make() has to come before attach(), which ties subject and producer to each other and
// brings the first request. Requests are counted on the test connection under the name in
// myPacket, so the counting tests give their command that same name.
class VideoProducerTest : public ::testing::Test
{
protected:
  // The producer goes first, while the subject, collection and connection it was given still
  // exist. A test may have deleted it already and set the pointer to null, which delete accepts.
  // The collection is destroyed without a check, so every test has to call make(). Posted events
  // are delivered before the members go.
  ~VideoProducerTest() override
  {
    delete myProducer;
    if (myData != nullptr)
      myData->destroy();
    myCollection->destroy();
    ryqDeliverPostedEvents();
  }

  // Each pair is a command and the packet name the robot gives for it. The clock reads myNow at
  // every call, so a test moves time by adding to it.
  void make(std::initializer_list<std::pair<const char *, const char *>> commands)
  {
    myCollection = makeCameraCollection(&myClient, "front", commands, myRobot.robotId());
    myProducer = new RyQClientVideoProducer("front", myCollection, &myClient);
    myProducer->setClock([this]() { return myNow; });
  }
  void attach()
  {
    myData = new RyQVideoData(myRobot.robotId(), "front", myProducer);
    myProducer->setVideoData(myData);
  }
  /// Picture requests sent so far (the first one at attach included).
  int pictureRequests() { return static_cast<int>(myClient.sentOnce(myPacket).size()); }
  // Width and height take two bytes each, and the picture is whatever follows, with no length of
  // its own. The bytes are written singly because writeString() would add a NUL: "first" must
  // arrive as 5 bytes.
  void deliverPicture(int width, int height, const std::string &bytes)
  {
    RyNetPacket packet;
    packet.writeUInt16(static_cast<uint16_t>(width));
    packet.writeUInt16(static_cast<uint16_t>(height));
    for (char byte : bytes)
      packet.writeUInt8(static_cast<uint8_t>(byte));
    myClient.deliver(myPacket, &packet);
  }

  RyQTestEnv myEnv;
  // Built from myEnv, so it must stay declared after it.
  RyQCameraRobotToolkit myRobot{myEnv, "front"};
  RyQTestClient myClient;
  RyQCameraCollectionData *myCollection = nullptr;
  RyQClientVideoProducer *myProducer = nullptr;
  RyQVideoData *myData = nullptr;
  const char *myPacket = "pictureFront";
  long long myNow = 100000;
};

} // namespace

TEST_F(VideoProducerTest, TheOptimisedPictureRequestIsPreferred)
{
  // The plain command is listed first, so the choice cannot come from the order.
  make({{"getPicture", "plainFront"}, {"getPictureOptim", "pictureFront"}});
  EXPECT_EQ(myProducer->getPacketName(), "pictureFront");
  EXPECT_EQ(myProducer->getRequestInterval(), 1000) << "the robot's interval for the pictures";
}

TEST_F(VideoProducerTest, APictureIsAskedForHalfAnIntervalAfterTheLast)
{
  make({{"getPicture", "pictureFront"}});
  attach();
  EXPECT_EQ(pictureRequests(), 1) << "the first request at attach";
  int interval = 0;
  EXPECT_EQ(myClient.requests(myPacket, &interval), 1);
  EXPECT_EQ(interval, -1);
  ASSERT_EQ(myClient.sentOnce(myPacket)[0]->readUInt8(), 90);

  // The first cycle asks anyway (a request is needed from the start).
  myProducer->requestVideoPacket();
  EXPECT_EQ(pictureRequests(), 2);
  deliverPicture(4, 3, "jpeg");
  myNow += 500;
  // Half of the 1000 interval is 500, and exactly 500 is not enough: the request goes out at 501.
  myProducer->requestVideoPacket();
  EXPECT_EQ(pictureRequests(), 2);
  myNow += 1;
  myProducer->requestVideoPacket();
  EXPECT_EQ(pictureRequests(), 3);
}

TEST_F(VideoProducerTest, UnansweredRequestsAreRetriedAfterFiveSeconds)
{
  make({{"getPictureOptim", "pictureFront"}});
  attach();
  RyQTestWarnings warnings;
  myProducer->requestVideoPacket();
  deliverPicture(4, 3, "jpeg"); // optimised: the next one is asked at once
  auto cycles = [this](int count) {
    for (int cycle = 0; cycle < count; ++cycle)
    {
      myNow += 1000;
      myProducer->requestVideoPacket();
    }
  };
  // Attach, the first cycle, then two that stay unanswered; nothing more
  // until five seconds after the last request.
  cycles(7);
  // Counted from the start, the unanswered requests go out at 1000 and 2000. The seventh cycle is
  // at 7000, exactly 5000 after the last one, and does not retry yet; the eighth, at 8000, does.
  EXPECT_EQ(pictureRequests(), 4);
  EXPECT_TRUE(warnings.debugs().filter("response not received; retrying").isEmpty());
  cycles(1);
  EXPECT_EQ(pictureRequests(), 5);
  EXPECT_EQ(warnings.debugs().filter("response not received; retrying").size(), 1);
}

TEST_F(VideoProducerTest, OnlyACommandForThisCameraAsksAtOnce)
{
  make({{"getPicture", "pictureFront"}});
  attach();
  myProducer->requestVideoPacket();
  deliverPicture(4, 3, "jpeg");
  const int before = pictureRequests();
  // The clock stands still in this test, so no interval can run out and a new request can only
  // come from the command.
  myProducer->handleCameraCommandSent(38, "rear");
  myProducer->requestVideoPacket();
  EXPECT_EQ(pictureRequests(), before);
  myProducer->handleCameraCommandSent(38, "front");
  myProducer->requestVideoPacket();
  EXPECT_EQ(pictureRequests(), before + 1);
}

TEST_F(VideoProducerTest, PicturesAreCopiedAndOversizedOnesDropped)
{
  make({{"getPicture", "pictureFront"}});
  attach();
  deliverPicture(320, 240, "first");
  ASSERT_TRUE(myData->isNewFrame());
  myData->lockRead();
  EXPECT_EQ(myData->getWidth(), 320);
  EXPECT_EQ(myData->getHeight(), 240);
  ASSERT_EQ(myData->getBufferLength(), 5);
  EXPECT_EQ(std::memcmp(myData->getReadBuffer(), "first", 5), 0);
  myData->unlockRead();

  RyLogLines log;
  myData->setMaxBufferLength(8);
  deliverPicture(320, 240, "far too long");
  // Six bytes are within the limit of 8, so it is the zero width that drops this one.
  deliverPicture(0, 240, "nosize");
  // Reading the first picture used up its new-frame mark, so a mark here would mean that a dropped
  // picture had reached the subject.
  EXPECT_FALSE(myData->isNewFrame());
  myData->lockRead();
  EXPECT_EQ(myData->getBufferLength(), 5);
  EXPECT_EQ(std::memcmp(myData->getReadBuffer(), "first", 5), 0);
  myData->unlockRead();
  EXPECT_TRUE(log.contains("dropped: 12 bytes, more than 8"));
  EXPECT_TRUE(log.contains("without a size dropped"));
}

TEST_F(VideoProducerTest, NothingHappensBeforeAttachOrWhilePaused)
{
  make({{"getPicture", "pictureFront"}});
  {
    RyLogLines log;
    myProducer->requestVideoPacket();
    // Before a subject is attached the call must return without touching the packet, which is null
    // here.
    myProducer->handleVideoPacket(nullptr);
    EXPECT_TRUE(log.contains("requestVideoPacket() net cycle callback called before "
                             "initialized"));
    EXPECT_TRUE(log.contains("handleVideoPacket called before initialized"));
  }
  attach();
  myProducer->pause();
  myProducer->pause();
  EXPECT_TRUE(myProducer->isPaused());
  const int before = pictureRequests();
  myProducer->requestImmediately();
  myProducer->requestVideoPacket();
  EXPECT_EQ(pictureRequests(), before);
  // Pauses are not counted: one resume() ends both.
  myProducer->resume();
  myProducer->requestVideoPacket();
  EXPECT_EQ(pictureRequests(), before + 1);

  myProducer->setSlowVideo(true);
  EXPECT_EQ(myProducer->getRequestInterval(), 1000);
}

TEST_F(VideoProducerTest, ADeletedProducerLeavesNoHandlerBehind)
{
  make({{"getPicture", "pictureFront"}});
  attach();
  delete myProducer;
  // Keeps the fixture's destructor from deleting it a second time.
  myProducer = nullptr;
  // The connection must not call the deleted producer (ASan would see it).
  deliverPicture(4, 3, "late");
  EXPECT_FALSE(myData->isNewFrame());
  // The subject outlives its producer, so the deletion must also clear the subject's link back to
  // it.
  EXPECT_EQ(myData->getSource(), nullptr);
}
