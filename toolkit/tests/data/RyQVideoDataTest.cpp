// The picture subject of a camera: the bound on a frame, the new-frame and
// has-frame flags, and the requests it passes on to its producer.
#include <gtest/gtest.h>

#include <cstring>

#include "RyQTestEnv.h"
#include "RyQTestWarnings.h"
#include "RyQVideoData.h"
#include "RyQVideoProducer.h"

namespace {

// Checks how frames pass through RyQVideoData from a producer to a reader, with a producer that
// merely counts pause and resume. A write runs from lockWrite through setSize, setBufferLength and
// the copy to unlockWrite; a reader takes the frame between lockRead and unlockRead, which ends
// its state as new. Each test gets a fresh subject from the fixture.
class CountingVideoProducer : public RyQVideoProducer
{
public:
  void setVideoData(RyQVideoData *videoData) override { myVideoData = videoData; }
  void requestImmediately() override {}
  void setSlowVideo(bool) override {}
  void stopProduction() override {}
  void pause() override
  {
    ++myPauseCount;
    myIsPaused = true;
  }
  void resume() override
  {
    ++myResumeCount;
    myIsPaused = false;
  }
  bool isPaused() override { return myIsPaused; }

  int myPauseCount = 0;
  int myResumeCount = 0;
  bool myIsPaused = false;
};

/// One write as the producer makes it.
bool writeFrame(RyQVideoData *data, int width, int height, const char *bytes, int length)
{
  data->lockWrite();
  data->setSize(width, height);
  // Must come before the copy: a refused length means the write buffer may not be filled.
  const bool isAccepted = data->setBufferLength(length);
  if (isAccepted)
    std::memcpy(data->getWriteBuffer(), bytes, static_cast<size_t>(length));
  // False here means no picture, not a dropped write. An accepted length of 0 still counts as a
  // new frame; a refused length does not.
  data->unlockWrite(isAccepted && length > 0);
  return isAccepted;
}

class VideoDataTest : public ::testing::Test
{
protected:
  // This body runs before the members go, so the subject is destroyed while its producer still
  // exists.
  ~VideoDataTest() override
  {
    myData->destroy();
    ryqDeliverPostedEvents();
  }
  RyQTestEnv myEnv;
  CountingVideoProducer myProducer;
  // A raw pointer because destroy() ends the subject. It takes the producer's address, so it is
  // declared after it.
  RyQVideoData *myData = new RyQVideoData(3, "front", &myProducer);
};

} // namespace

TEST_F(VideoDataTest, AFrameIsWrittenAndReadOnce)
{
  EXPECT_STREQ(myData->getFormat(), "JPEG");
  EXPECT_EQ(myData->robotId(), 3);
  EXPECT_EQ(myData->cameraName(), "front");
  EXPECT_FALSE(myData->isNewFrame());

  ASSERT_TRUE(writeFrame(myData, 4, 3, "abcdef", 6));
  EXPECT_TRUE(myData->isNewFrame());
  EXPECT_TRUE(myData->hasFrame());
  EXPECT_LT(myData->msSinceLastFrame(), 60000);

  myData->lockRead();
  EXPECT_EQ(myData->getWidth(), 4);
  EXPECT_EQ(myData->getHeight(), 3);
  ASSERT_EQ(myData->getBufferLength(), 6);
  EXPECT_EQ(std::memcmp(myData->getReadBuffer(), "abcdef", 6), 0);
  myData->unlockRead();
  // Reading uses up the new-frame flag, while hasFrame() stays true.
  EXPECT_FALSE(myData->isNewFrame());
  EXPECT_TRUE(myData->hasFrame());

  // A write without image data is a new frame but no picture.
  ASSERT_TRUE(writeFrame(myData, 4, 3, "", 0));
  EXPECT_TRUE(myData->isNewFrame());
}

TEST_F(VideoDataTest, AFrameAboveTheBoundIsDroppedAndTheLastOneKept)
{
  RyQTestWarnings warnings;
  ASSERT_TRUE(writeFrame(myData, 4, 3, "good", 4));
  // Reads the frame so that the new-frame flag is down before the cases start.
  myData->lockRead();
  myData->unlockRead();

  struct Case
  {
    int bound;
    int length;
    bool isAccepted;
  };
  // The bound itself is allowed: 100 passes under a bound of 100 and 101 does not. A negative
  // length is refused too.
  const Case cases[] = {
    {RyQVideoData::MAX_BUFFER_LENGTH, RyQVideoData::MAX_BUFFER_LENGTH, true},
    {RyQVideoData::MAX_BUFFER_LENGTH, RyQVideoData::MAX_BUFFER_LENGTH + 1, false},
    {RyQVideoData::MAX_BUFFER_LENGTH, -1, false},
    {100, 100, true},
    {100, 101, false},
  };
  for (const Case &c : cases)
  {
    myData->setMaxBufferLength(c.bound);
    myData->lockWrite();
    // Set before the length is refused, so this size must not reach the reader, who still sees
    // width 4.
    myData->setSize(640, 480);
    EXPECT_EQ(myData->setBufferLength(c.length), c.isAccepted) << c.length;
    myData->unlockWrite(c.isAccepted);
    EXPECT_EQ(myData->isNewFrame(), c.isAccepted) << c.length;
    if (!c.isAccepted)
    {
      myData->lockRead();
      EXPECT_EQ(myData->getWidth(), 4) << "the dropped frame's size stays out";
      EXPECT_EQ(myData->getBufferLength(), 4);
      EXPECT_EQ(std::memcmp(myData->getReadBuffer(), "good", 4), 0);
      myData->unlockRead();
    }
    else
    {
      // Put the small good frame back for the next case.
      myData->lockRead();
      myData->unlockRead();
      ASSERT_TRUE(writeFrame(myData, 4, 3, "good", 4));
      myData->lockRead();
      myData->unlockRead();
    }
  }
  // 3686401 is the length of the second case, one above the maximum.
  EXPECT_TRUE(warnings.debugs().join("\n").contains("RyQVideoData::setBufferLength invalid "
                                                    "length 3686401"));
  // A negative bound falls back to the maximum.
  myData->setMaxBufferLength(-5);
  EXPECT_EQ(myData->getMaxBufferLength(), RyQVideoData::MAX_BUFFER_LENGTH);
}

TEST_F(VideoDataTest, PauseAndResumeGoToTheProducer)
{
  // Without a frame first, the later check that resuming drops it would prove nothing.
  ASSERT_TRUE(writeFrame(myData, 4, 3, "abcd", 4));
  myData->pause();
  EXPECT_TRUE(myData->isPaused());
  myData->resume();
  EXPECT_FALSE(myData->isPaused());
  EXPECT_EQ(myProducer.myPauseCount, 1);
  EXPECT_EQ(myProducer.myResumeCount, 1);
  EXPECT_FALSE(myData->hasFrame()) << "a resumed video shows nothing old";

  // A stopped producer is asked nothing more.
  myData->clearProducer();
  RyQTestWarnings warnings;
  myData->pause();
  myData->resume();
  EXPECT_FALSE(myData->isPaused());
  EXPECT_EQ(myProducer.myPauseCount, 1);
  // One failed assertion each for pause() and resume(); isPaused() answers false without adding
  // one.
  EXPECT_EQ(warnings.warnings().filter("getSource() != NULL").size(), 2);
}
