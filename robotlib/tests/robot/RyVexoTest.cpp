// The colour-blob tracking client against a scripted tracking server on
// 127.0.0.1, and the colour follower on the blobs it reads.
#include "RyActionColorFollow.h"
#include "RyPanTiltCamera.h"
#include "RyRobot.h"
#include "RySyncTask.h"
#include "RyVexoBlob.h"
#include "RyVexo_1_2.h"

#include "LogCapture.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace
{
typedef std::vector<unsigned char> Bytes;

// A number as the server writes it: digits of 6 bits, each byte its
// digit plus 1, most significant first.
void put(Bytes *out, int value, int digits)
{
  for (int i = digits - 1; i >= 0; --i)
    out->push_back(static_cast<unsigned char>(((value >> (6 * i)) & 0x3f) + 1));
}

struct Blob
{
  int area, x, y, left, right, top, bottom;
};

struct ChannelEntry
{
  int first, count;
};

// One answer: statistics of the 32 channels, then the records.
Bytes answer(const std::vector<std::pair<int, ChannelEntry>> &channels,
             const std::vector<Blob> &records)
{
  Bytes out;
  for (int c = 1; c <= 32; ++c)
  {
    ChannelEntry entry{0, 0};
    for (const auto &ch : channels)
      if (ch.first == c)
        entry = ch.second;
    put(&out, entry.first, 2);
    put(&out, entry.count, 2);
  }
  for (const Blob &b : records)
  {
    put(&out, b.area, 4);
    put(&out, b.x, 2);
    put(&out, b.y, 2);
    put(&out, b.left, 2);
    put(&out, b.right, 2);
    put(&out, b.top, 2);
    put(&out, b.bottom, 2);
  }
  return out;
}

// A tracking server of our own: answers each "0" with the next scripted
// answer (nothing when none is left) and counts the requests.
class ScriptedTracker
{
public:
  ScriptedTracker()
  {
    myListen = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(myListen, reinterpret_cast<sockaddr *>(&address), sizeof(address));
    listen(myListen, 1);
    socklen_t length = sizeof(address);
    getsockname(myListen, reinterpret_cast<sockaddr *>(&address), &length);
    myPort = ntohs(address.sin_port);
    myThread = std::thread([this] { serve(); });
  }
  ~ScriptedTracker()
  {
    myRunning = false;
    myThread.join();
    close(myListen);
  }
  int port() const { return myPort; }
  void script(const Bytes &bytes)
  {
    std::lock_guard<std::mutex> guard(myMutex);
    myAnswers.push_back(bytes);
  }
  int requests() const { return myRequests; }
  int quits() const { return myQuits; }
  /// Waits (briefly) until the server has seen that many requests.
  bool waitForRequests(int count)
  {
    for (int i = 0; i < 1000 && myRequests < count; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return myRequests >= count;
  }

private:
  void serve()
  {
    int client = -1;
    while (myRunning)
    {
      pollfd p{client >= 0 ? client : myListen, POLLIN, 0};
      if (poll(&p, 1, 10) <= 0)
        continue;
      if (client < 0)
      {
        client = accept(myListen, nullptr, nullptr);
        continue;
      }
      char byte = 0;
      if (read(client, &byte, 1) != 1)
        break;
      if (byte == '1')
        ++myQuits;
      if (byte != '0')
        continue;
      Bytes reply;
      {
        std::lock_guard<std::mutex> guard(myMutex);
        if (!myAnswers.empty())
        {
          reply = myAnswers.front();
          myAnswers.pop_front();
        }
      }
      if (!reply.empty())
        (void)!write(client, reply.data(), reply.size());
      ++myRequests;
    }
    if (client >= 0)
      close(client);
  }

  int myListen = -1;
  int myPort = 0;
  std::atomic<bool> myRunning{true};
  std::atomic<int> myRequests{0};
  std::atomic<int> myQuits{0};
  std::mutex myMutex;
  std::deque<Bytes> myAnswers;
  std::thread myThread;
};

// A client connected to the tracker on a robot that is not run: the
// tests call the task themselves.
struct Connected
{
  Connected() : robot("vexo", false, true, false)
  {
    EXPECT_TRUE(vexo.openPort(&robot, "127.0.0.1", tracker.port()));
  }
  /// Asks and reads one answer, as two cycles of the task do.
  bool exchange(const Bytes &bytes)
  {
    tracker.script(bytes);
    const int before = tracker.requests();
    vexo.requestPacket();
    tracker.waitForRequests(before + 1);
    return vexo.receiveBlobInfo();
  }
  ScriptedTracker tracker;
  RyRobot robot;
  RyVexo_1_2 vexo;
};
} // namespace

TEST(RyVexoTest, BlobsOfAChannelAreReadFromTheAnswer)
{
  LogCapture log;
  Connected c;
  EXPECT_NE(c.robot.findTask("vexo Handler"), nullptr);
  // Nothing seen: true, but no blob data.
  ASSERT_TRUE(c.exchange(answer({}, {})));
  RyVexoBlob blob;
  EXPECT_FALSE(c.vexo.getBlob(1, 1, &blob));
  EXPECT_TRUE(LogCapture::contains("There is no valid blob data."));

  // Channel 5: first index 3, count 2 (the bytes 1, 4, 1, 3).
  const Bytes bytes = answer({{5, {3, 2}}, {1, {0, 3}}},
                             {{100, 1, 2, 0, 3, 0, 4},
                              {200, 5, 6, 4, 7, 3, 8},
                              {300, 9, 10, 8, 11, 7, 12},
                              {5000, 80, 60, 70, 90, 50, 70},
                              {262143, 63, 62, 61, 60, 59, 58}});
  EXPECT_EQ(Bytes(bytes.begin() + 16, bytes.begin() + 20), (Bytes{1, 4, 1, 3}));
  ASSERT_TRUE(c.exchange(bytes));
  EXPECT_EQ(c.vexo.getBlobCount(5), 2);
  EXPECT_EQ(c.vexo.getBlobCount(1), 3);
  EXPECT_EQ(c.vexo.getBlobCount(33), -1);
  EXPECT_EQ(c.vexo.getBlobCount(0), -1);
  ASSERT_TRUE(c.vexo.getBlob(5, 1, &blob));
  EXPECT_EQ(blob.getArea(), 5000);
  EXPECT_EQ(blob.getXCentre(), 80);
  EXPECT_EQ(blob.getYCentre(), 60);
  EXPECT_EQ(blob.getLeft(), 70);
  EXPECT_EQ(blob.getBottom(), 70);
  ASSERT_TRUE(c.vexo.getBlob(5, 2, &blob));
  EXPECT_EQ(blob.getArea(), 262143);
  EXPECT_EQ(blob.getRight(), 60);

  struct Bad
  {
    int channel, number;
    const char *message;
  };
  const Bad bad[] = {{0, 1, "Channel 0 out of range 1 to 32"},
                     {33, 1, "Channel 33 out of range 1 to 32"},
                     {5, 0, "Blob number 0 out of range 1 to 2"},
                     {5, 3, "Blob number 3 out of range 1 to 2"}};
  RyVexoBlob untouched;
  untouched.setArea(-7);
  for (const Bad &b : bad)
  {
    EXPECT_FALSE(c.vexo.getBlob(b.channel, b.number, &untouched)) << b.message;
    EXPECT_TRUE(LogCapture::contains(b.message)) << b.message;
  }
  EXPECT_EQ(untouched.getArea(), -7);
}

TEST(RyVexoTest, MirroringTakesCoordinatesFromTheImageSize)
{
  Connected c;
  c.vexo.mirrorImage(160, 120);
  ASSERT_TRUE(c.exchange(answer({{2, {0, 1}}}, {{50, 10, 20, 5, 15, 18, 22}})));
  RyVexoBlob blob;
  ASSERT_TRUE(c.vexo.getBlob(2, 1, &blob));
  EXPECT_EQ(blob.getXCentre(), 150);
  EXPECT_EQ(blob.getYCentre(), 100);
  // The edges are mirrored each with its own axis, not exchanged.
  EXPECT_EQ(blob.getLeft(), 155);
  EXPECT_EQ(blob.getRight(), 145);
  EXPECT_EQ(blob.getTop(), 102);
  EXPECT_EQ(blob.getBottom(), 98);
}

TEST(RyVexoTest, AnswersThatDoNotFitAreRefused)
{
  LogCapture log;
  Connected c;
  RyVexoBlob blob;
  // Counts adding up to more records than the client holds.
  ASSERT_FALSE(c.exchange(answer({{1, {0, 4000}}, {2, {0, 4000}}}, {})));
  EXPECT_EQ(c.vexo.getBlobCount(1), 0);
  EXPECT_FALSE(c.vexo.getBlob(1, 1, &blob));

  // A first index past the records that came.
  ASSERT_TRUE(c.exchange(answer({{1, {0, 1}}, {3, {4000, 1}}}, {{99, 1, 1, 1, 1, 1, 1}})));
  EXPECT_TRUE(c.vexo.getBlob(1, 1, &blob));
  EXPECT_FALSE(c.vexo.getBlob(3, 1, &blob));

  // Statistics that are not digits.
  Bytes garbage(128, 0xff);
  EXPECT_FALSE(c.exchange(garbage));
  EXPECT_FALSE(c.vexo.getBlob(1, 1, &blob));
}

TEST(RyVexoTest, TheTaskAsksInOneCycleAndReadsInTheNext)
{
  Connected c;
  c.tracker.script(answer({{1, {0, 1}}}, {{77, 1, 2, 3, 4, 5, 6}}));
  RyVexoBlob blob;
  EXPECT_TRUE(c.vexo.vexoHandler());
  ASSERT_TRUE(c.tracker.waitForRequests(1));
  EXPECT_FALSE(c.vexo.getBlob(1, 1, &blob));
  c.tracker.script(answer({}, {}));
  EXPECT_TRUE(c.vexo.vexoHandler());
  ASSERT_TRUE(c.vexo.getBlob(1, 1, &blob));
  EXPECT_EQ(blob.getArea(), 77);
  ASSERT_TRUE(c.tracker.waitForRequests(2));
  EXPECT_TRUE(c.vexo.requestQuit());
  for (int i = 0; i < 500 && c.tracker.quits() == 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  EXPECT_EQ(c.tracker.quits(), 1);
}

TEST(RyVexoTest, WithoutAServerTheClientSaysSo)
{
  LogCapture log;
  // A port nobody listens on: a listener closed again.
  int port;
  {
    ScriptedTracker gone;
    port = gone.port();
  }
  RyVexo_1_2 vexo;
  EXPECT_FALSE(vexo.openPort(nullptr, "127.0.0.1", port));
  EXPECT_TRUE(LogCapture::contains("RyVexo_1_2::openPort:  Open failed: "));
  EXPECT_FALSE(vexo.requestPacket());
  EXPECT_FALSE(vexo.receiveBlobInfo());
  EXPECT_TRUE(LogCapture::contains("RyVexo_1_2::receiveBlobInfo: No connection to Vexo."));
}

namespace
{
class RecordingCamera : public RyPanTiltCamera
{
public:
  bool tiltTo(double degrees) override
  {
    myTiltTo.push_back(degrees);
    return true;
  }
  bool tiltBy(double degrees) override
  {
    myTiltBy.push_back(degrees);
    return true;
  }
  std::vector<double> myTiltTo;
  std::vector<double> myTiltBy;
};

// A follower whose lost time a test chooses.
class Follower : public RyActionColorFollow
{
public:
  Follower(RyVexo_1_2 *vexo, RyPanTiltCamera *camera)
    : RyActionColorFollow("follow", vexo, camera, 200, 160, 120)
  {
  }
  void setLostTime(int msecs) { myLostTime = msecs; }
};
} // namespace

TEST(RyVexoTest, TheFollowerTurnsTowardTheLargestBlob)
{
  Connected c;
  RecordingCamera camera;
  Follower follow(&c.vexo, &camera);
  EXPECT_FALSE(follow.setChannel(0));
  EXPECT_FALSE(follow.setChannel(33));
  EXPECT_EQ(follow.getChannel(), 1);

  struct Case
  {
    int x;          // centre of the largest blob
    double vel, turn;
  };
  // Width 160: x = 88 is 0.05 off the middle, x = 128 is +0.3.
  const Case cases[] = {{88, 200, 0}, {128, 200, -3}, {32, 200, 3}};
  for (const Case &k : cases)
  {
    ASSERT_TRUE(c.exchange(answer({{1, {0, 2}}}, {{30, 10, 60, 0, 0, 0, 0},
                                                  {400, k.x, 60, 0, 0, 0, 0}})));
    // A new follower holds the robot still until told to move.
    RyActionDesired *desired = follow.fire(RyActionDesired());
    if (!follow.isMovementAllowed())
    {
      EXPECT_DOUBLE_EQ(desired->getVel(), 0);
      EXPECT_DOUBLE_EQ(desired->getVelStrength(), 1.0);
      follow.startMovement();
      desired = follow.fire(RyActionDesired());
    }
    EXPECT_TRUE(follow.hasTarget());
    EXPECT_DOUBLE_EQ(desired->getVel(), k.vel) << k.x;
    EXPECT_NEAR(desired->getDeltaHeading(), k.turn, 1e-9) << k.x;
  }
  EXPECT_TRUE(camera.myTiltBy.empty());

  // Only small blobs: none is kept, but the channel still counts as seen;
  // the follower turns the way the blob went.
  ASSERT_TRUE(c.exchange(answer({{1, {0, 1}}}, {{20, 140, 10, 0, 0, 0, 0}})));
  RyActionDesired *desired = follow.fire(RyActionDesired());
  EXPECT_TRUE(follow.hasTarget());
  EXPECT_DOUBLE_EQ(desired->getDeltaHeading(), 10);
  EXPECT_DOUBLE_EQ(desired->getVel(), 0);

  // A blob high in the picture tilts the camera up.
  ASSERT_TRUE(c.exchange(answer({{1, {0, 1}}}, {{300, 80, 10, 0, 0, 0, 0}})));
  follow.fire(RyActionDesired());
  ASSERT_EQ(camera.myTiltBy.size(), 1u);
  EXPECT_DOUBLE_EQ(camera.myTiltBy[0], 1);

  // Lost: searching turns and levels the camera; without acquiring it stops.
  follow.setLostTime(-1);
  desired = follow.fire(RyActionDesired());
  EXPECT_EQ(follow.getState(), RyActionColorFollow::SEARCHING);
  EXPECT_DOUBLE_EQ(desired->getDeltaHeading(), 8);
  ASSERT_EQ(camera.myTiltTo.size(), 1u);
  follow.setAcquire(false);
  desired = follow.fire(RyActionDesired());
  EXPECT_EQ(follow.getState(), RyActionColorFollow::STOPPED);
  EXPECT_DOUBLE_EQ(desired->getDeltaHeading(), 0);
  EXPECT_FALSE(follow.hasTarget());

  Follower blind(nullptr, nullptr);
  blind.startMovement();
  desired = blind.fire(RyActionDesired());
  EXPECT_EQ(blind.getState(), RyActionColorFollow::STOPPED);
  EXPECT_DOUBLE_EQ(desired->getVel(), 0);
}
