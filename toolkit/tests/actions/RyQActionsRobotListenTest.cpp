// The robot action set's Listen toggle: it turns the robot's sound on and
// off through the robot's audio data, shows whether sound comes in, says
// so when there is no sound to listen to (no audio data, or no sound
// device on this computer), and carries listening from robot to robot.

#include <gtest/gtest.h>

#include <memory>

#include "RyQAction.h"
#include "RyQActionsRobot.h"
#include "RyQAudioData.h"
#include "RyQStatusToolkit.h"

namespace {

/// Audio data of a robot whose server serves sound, on a computer with or
/// without a sound device.
class FakeAudio : public RyQAudioData
{
public:
  FakeAudio(int robotId, bool hasDevice) : RyQAudioData(robotId), myHasDevice(hasDevice) {}
  bool serverCanServeAudio() override { return true; }
  bool canListen() override { return myHasDevice; }
  void setListening(bool on) override
  {
    myCalls << on;
    RyQAudioData::setListening(on);
  }

  bool myHasDevice;
  QList<bool> myCalls;
};

class AudioToolkit : public RyQStatusToolkit
{
public:
  AudioToolkit(int robotId, const QString &name, bool hasDevice)
    : RyQStatusToolkit(robotId, name), myAudio(new FakeAudio(robotId, hasDevice))
  {
  }
  RyQAudioData *getAudioData() override { return myAudio.get(); }

  std::unique_ptr<FakeAudio> myAudio;
};

class RobotListenTest : public ::testing::Test
{
protected:
  ~RobotListenTest() override { ryqDeliverPostedEvents(); }
  RyQTestEnv myEnv;
};

TEST_F(RobotListenTest, ListenTurnsTheRobotsSoundOnAndOffAndShowsIt)
{
  AudioToolkit robot(4, "Ann", true);
  RyQRobotToolkit::setIt(&robot);
  QObject owner;
  RyQActionsRobot set(4, nullptr, &owner, false);
  RyQAction *listen = set.getListenAction();
  set.setRobotId(4);
  EXPECT_TRUE(set.isListenAvailable());
  EXPECT_TRUE(listen->isEnabled());
  EXPECT_FALSE(listen->isOn());
  EXPECT_EQ(listen->toolTip(), "Listen");

  listen->trigger();
  EXPECT_TRUE(robot.myAudio->isListening());
  EXPECT_EQ(listen->toolTip(), "Stop listening");
  listen->trigger();
  EXPECT_FALSE(robot.myAudio->isListening());

  // Sound switched on elsewhere shows on the toggle.
  robot.myAudio->setListening(true);
  robot.myAudio->postDataChanged();
  ryqDeliverPostedEvents();
  EXPECT_TRUE(listen->isOn());
  EXPECT_EQ(listen->toolTip(), "Stop listening");

  // Listening goes with the user to the next robot; the first stops.
  AudioToolkit other(6, "Bob", true);
  RyQRobotToolkit::setIt(&other);
  set.setRobotId(6);
  EXPECT_FALSE(robot.myAudio->isListening());
  EXPECT_TRUE(other.myAudio->isListening());
  EXPECT_TRUE(listen->isOn());
}

TEST_F(RobotListenTest, WithoutSoundTheToggleSaysSoAndStaysOff)
{
  struct Case
  {
    const char *what;
    bool hasAudioData;
    const char *toolTip;
  };
  for (const Case &c : {Case{"no audio data", false, "No sound connected"},
                        Case{"no sound device", true, "No sound device to listen with"}})
  {
    SCOPED_TRACE(c.what);
    AudioToolkit withAudio(4, "Ann", false);
    RyQStatusToolkit without(4, "Ann");
    RyQRobotToolkit *robot = c.hasAudioData ? static_cast<RyQRobotToolkit *>(&withAudio)
                                            : static_cast<RyQRobotToolkit *>(&without);
    RyQRobotToolkit::setIt(robot);
    QObject owner;
    RyQActionsRobot set(4, nullptr, &owner, false);
    RyQAction *listen = set.getListenAction();
    set.setRobotId(4);
    EXPECT_FALSE(listen->isEnabled());
    EXPECT_FALSE(listen->isOn());
    EXPECT_EQ(listen->toolTip(), c.toolTip);
    // Asked to listen all the same, it carries on without sound.
    set.handleListen(true);
    EXPECT_FALSE(listen->isOn());
    EXPECT_TRUE(withAudio.myAudio->myCalls.isEmpty());
    EXPECT_FALSE(withAudio.myAudio->isListening());
    RyQEnv::getIt()->removeToolkit(4);
  }
}

} // namespace
