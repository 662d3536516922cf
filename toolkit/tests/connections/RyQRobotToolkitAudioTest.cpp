// Voice reached from a robot's toolkit: the networked toolkit makes the
// client audio data once, opens the sound device when the server offers
// voice, slows every camera's video while voice runs, and lets go of the
// audio before its connection; other toolkits have no voice.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

#include "../../../robotlib/tests/audio/FakeSoundCard.h"
#include "RyLog.h"
#include "RyNetAudioClient.h"
#include "RyQCameraCollectionData.h"
#include "RyQCameraCollectionProducer.h"
#include "RyQCameraProducer.h"
#include "RyQClientAudioData.h"
#include "RyQClientRobotUserPrefs.h"
#include "RyQNullRobotToolkit.h"
#include "RyQTestNetToolkit.h"
#include "RyQTestWarnings.h"
#include "RyQVideoData.h"
#include "RyQVideoProducer.h"

namespace
{
// The collection asks for a producer for cameras as well as for video. The camera side plays no
// part in these tests, so this one does nothing.
class QuietCameraProducer : public RyQCameraProducer
{
public:
  void setCameraData(RyQCameraData *) override {}
  void stopProduction() override {}
};

/// Records whether it was asked for slow pictures.
class SlowVideoProducer : public RyQVideoProducer
{
public:
  // Enters itself in its maker's list, so the tests can reach producers that are created deep
  // inside the toolkit. The list does not own them, and its pointers hold just as long as the
  // producers live.
  explicit SlowVideoProducer(std::vector<SlowVideoProducer *> *made) { made->push_back(this); }
  void setVideoData(RyQVideoData *videoData) override { myVideoData = videoData; }
  void requestImmediately() override {}
  // Keeps the latest request, which is what the tests compare, and counts the calls.
  void setSlowVideo(bool isSlow) override
  {
    myIsSlow = isSlow;
    ++myCalls;
  }
  void stopProduction() override
  {
    // Makes the video data forget this producer when it stops. The check covers a producer that
    // was given no video data.
    if (myVideoData != nullptr)
      myVideoData->clearProducer();
  }
  bool myIsSlow = false;
  int myCalls = 0;
};

// Hands out the producers for the cameras of VoiceToolkit and remembers the video ones.
class CameraProducers : public RyQCameraCollectionProducer
{
public:
  void start() override {}
  void stopProduction() override {}
  void setCameraCollectionData(RyQCameraCollectionData *collection) override
  {
    myCameraCollectionData = collection;
  }
  RyQCameraProducer *createCameraProducer(const QString &) override
  {
    return new QuietCameraProducer;
  }
  RyQVideoProducer *createVideoProducer(const QString &) override
  {
    // Makes a new producer at each call, so the size of myMade is the number of video producers
    // requested, not the number of cameras.
    return new SlowVideoProducer(&myMade);
  }
  std::vector<SlowVideoProducer *> myMade;
};

/// A networked toolkit on a test connection whose robot has two cameras.
class VoiceToolkit : public RyQTestNetToolkit
{
public:
  explicit VoiceToolkit(RyQTestEnv &env) : RyQTestNetToolkit(env)
  {
    // The collection keeps working with myProducers, a member of this toolkit, which is why the
    // destructor below has to finish the collection off itself.
    myCameras = new RyQCameraCollectionData(robotId(), &myProducers);
    myCameras->addCamera("front", "ptz", "Front", "");
    myCameras->addCamera("rear", "ptz", "Rear", "");
  }
  ~VoiceToolkit() override
  {
    // The collection's deferred deletion uses the producers: it runs now.
    myCameras->destroy();
    // Members are destroyed after the destructor's body, so this is the last point at which the
    // producers still exist.
    ryqDeliverPostedEvents();
  }
  // Leads the toolkit to these two cameras when it slows the video.
  RyQCameraCollectionData *getCameraCollectionData() override { return myCameras; }
  // Sets the port directly, without touching the user's preferences. It has to be called before
  // the first getAudioData(), which opens the port.
  void setTalkSwitchPort(const char *port) { myTalkSwitchPort = port; }

  CameraProducers myProducers;
  RyQCameraCollectionData *myCameras;
};

// Redirects the library's log into a list for as long as it lives. The log's settings are global,
// so the destructor must put back all three, or later tests would log into this list.
struct LibraryLog
{
  LibraryLog()
  {
    // The list is static and outlives each LibraryLog, so lines left by an earlier test are
    // dropped first.
    lines().clear();
    myType = RyLog::ourType;
    myLevel = RyLog::ourLevel;
    myHook = RyLog::quilletPrint;
    RyLog::ourType = RyLog::Quillet;
    RyLog::ourLevel = RyLog::Verbose;
    // The hook is a plain function pointer, to which a lambda converts only without captures. That
    // is why lines() is static.
    RyLog::quilletPrint = [](int, const char *line) { lines().push_back(line); };
  }
  ~LibraryLog()
  {
    RyLog::ourType = myType;
    RyLog::ourLevel = myLevel;
    RyLog::quilletPrint = myHook;
  }
  static std::vector<std::string> &lines()
  {
    static std::vector<std::string> all;
    return all;
  }
  // Counts lines equal to the whole text, not lines containing it. The comparison binds tighter
  // than the addition, so each match adds one.
  static int count(const std::string &text)
  {
    int n = 0;
    for (const std::string &line : lines())
      n += line == text;
    return n;
  }
  RyLog::LogType myType;
  RyLog::LogLevel myLevel;
  void (*myHook)(int, const char *);
};

// The three requests a server offers when it has voice. Leaving them all out, as one test below
// does, gives a server without it.
const std::initializer_list<const char *> VOICE = {"serveAudioNB", "clientAudioNB",
                                                   "endClientAudio"};
} // namespace

TEST(RyQRobotToolkitAudio, TheNetworkedToolkitMakesVoiceOnceAndSlowsVideoWhileItRuns)
{
  // Log and card are declared before the toolkit and so destroyed after it; the toolkit can still
  // log and close its device while it goes.
  LibraryLog log;
  FakeSoundCard card;
  RyQTestEnv env;
  VoiceToolkit toolkit(env);
  // Must come before the first getAudioData(), because the offer decides at that moment whether
  // the sound device is opened.
  toolkit.offer(VOICE);

  RyQAudioData *audio = toolkit.getAudioData();
  ASSERT_NE(audio, nullptr);
  // A second request returns the same object, and the single log line below confirms that nothing
  // was made twice.
  EXPECT_EQ(toolkit.getAudioData(), audio);
  auto *clientAudio = qobject_cast<RyQClientAudioData *>(audio);
  ASSERT_NE(clientAudio, nullptr);
  EXPECT_EQ(LibraryLog::count("RyQClientRobotToolkit: creating client audio data..."), 1);
  // The server offers voice: the sound device was opened at once.
  EXPECT_EQ(card.opens.load(), 1);
  EXPECT_TRUE(audio->isLocalAudioOpen());
  EXPECT_TRUE(audio->canListen());
  EXPECT_EQ(LibraryLog::count("Warning: unable to initialize local audio IO."), 0);
  EXPECT_FALSE(audio->hasTalkSwitch());

  // Listening slows both cameras' video; stopping every voice restores it.
  audio->setListening(true);
  // The video is slowed from the event loop, so the change shows after the events are delivered.
  ryqDeliverPostedEvents();
  ASSERT_EQ(toolkit.myProducers.myMade.size(), 2u);
  for (SlowVideoProducer *video : toolkit.myProducers.myMade)
    EXPECT_TRUE(video->myIsSlow);
  // Talking begins before listening ends, so at least one voice runs throughout and the video must
  // stay slow.
  audio->setTalking(true);
  audio->setListening(false);
  ryqDeliverPostedEvents();
  for (SlowVideoProducer *video : toolkit.myProducers.myMade)
    EXPECT_TRUE(video->myIsSlow);
  audio->setTalking(false);
  ryqDeliverPostedEvents();
  // Restoring the speed reuses the two existing producers and creates no more.
  EXPECT_EQ(toolkit.myProducers.myMade.size(), 2u);
  for (SlowVideoProducer *video : toolkit.myProducers.myMade)
    EXPECT_FALSE(video->myIsSlow);
}

TEST(RyQRobotToolkitAudio, WithoutSoundDeviceOrVoiceOnTheServerTheAudioDataStillAnswers)
{
  LibraryLog log;
  FakeSoundCard card;
  // Without a device or a mixer the opening of the local sound fails although the server offers
  // voice.
  card.devices = 0;
  card.haveMixer = false;
  {
    RyQTestEnv env;
    VoiceToolkit toolkit(env);
    toolkit.offer(VOICE);
    // A port that cannot be opened costs the switch and a note in the log, not the audio data.
    toolkit.setTalkSwitchPort("/nonexistent/ttyS9");
    RyQAudioData *audio = toolkit.getAudioData();
    ASSERT_NE(audio, nullptr);
    EXPECT_EQ(LibraryLog::count("Warning: unable to initialize local audio IO."), 1);
    EXPECT_EQ(LibraryLog::count("RyQ Audio: Note: could not open serial connection on port "
                                "\"/nonexistent/ttyS9\" for microphone, ignoring."),
              1);
    // What this machine can do and what the server offers are separate answers: local listening
    // and talking fail, while the server could still serve audio.
    EXPECT_FALSE(audio->canListen());
    EXPECT_FALSE(audio->canTalk());
    EXPECT_TRUE(audio->serverCanServeAudio());
  }
  // The log object spans both blocks, so the first block's lines must go before the counts of the
  // second.
  LibraryLog::lines().clear();
  {
    // A server without voice: the device is not even tried.
    RyQTestEnv env;
    VoiceToolkit toolkit(env);
    toolkit.offer({"gotoGoal"});
    RyQAudioData *audio = toolkit.getAudioData();
    ASSERT_NE(audio, nullptr);
    // The card is shared by both blocks, so zero covers the first one too: its failed attempt did
    // not count as an opening.
    EXPECT_EQ(card.opens.load(), 0);
    EXPECT_EQ(LibraryLog::count("Warning: unable to initialize local audio IO."), 0);
    EXPECT_FALSE(audio->serverCanServeAudio() || audio->serverCanPlayAudio());
  }
}

TEST(RyQRobotToolkitAudio, ThePushToTalkSwitchOfThePreferencesIsOpenedForTheRobotsVoice)
{
  // A pseudo-terminal stands in for the switch's serial port.
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  // The other end of a pseudo-terminal can be opened by name once access is granted and the lock
  // is removed.
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  // ptsname returns a buffer that a later call may overwrite, so the name is copied at once.
  const QString port = QString::fromLocal8Bit(ptsname(master));
  FakeSoundCard card;
  RyQTestEnv env;
  {
    VoiceToolkit toolkit(env);
    RyQClientRobotUserPrefs *prefs = toolkit.getClientRobotUserPrefs();
    ASSERT_NE(prefs, nullptr);
    // The old port is kept so that the test leaves the preferences as it found them.
    const QString old = prefs->getTalkSwitchPort();
    prefs->setTalkSwitchPort(port);
    toolkit.offer(VOICE);
    RyQAudioData *audio = toolkit.getAudioData();
    // Put back before the next assertion, which could leave the test early. The second block below
    // relies on an empty port.
    prefs->setTalkSwitchPort(old);
    ASSERT_NE(audio, nullptr);
    // The preference is already restored here, so the switch comes from the port that was set when
    // the audio data was made.
    EXPECT_TRUE(audio->hasTalkSwitch());
  }
  {
    // Without one named, no switch.
    VoiceToolkit toolkit(env);
    ASSERT_TRUE(toolkit.getClientRobotUserPrefs()->getTalkSwitchPort().isEmpty());
    toolkit.offer(VOICE);
    ASSERT_NE(toolkit.getAudioData(), nullptr);
    EXPECT_FALSE(toolkit.getAudioData()->hasTalkSwitch());
  }
  ::close(master);
}

TEST(RyQRobotToolkitAudio, ToolkitsWithoutAConnectionHaveNoVoiceAndShutdownMakesNone)
{
  RyQTestEnv env;
  RyQNullRobotToolkit nullToolkit;
  EXPECT_EQ(nullToolkit.getAudioData(), nullptr);
  RyQFakeToolkit fake(env.getNextRobotId());
  EXPECT_EQ(fake.getAudioData(), nullptr);

  FakeSoundCard card;
  VoiceToolkit toolkit(env);
  toolkit.offer(VOICE);
  // Voice is offered but not yet requested. Once the shutdown has started, a first request must
  // not create audio on a connection that is about to go.
  toolkit.startNonBlockingShutdown();
  EXPECT_EQ(toolkit.getAudioData(), nullptr);
}

TEST(RyQRobotToolkitAudio, TheAudioLetsGoOfTheConnectionBeforeTheToolkitDeletesIt)
{
  FakeSoundCard card;
  RyQTestEnv env;
  // Made with new, so that the test decides when it is deleted.
  auto *toolkit = new VoiceToolkit(env);
  toolkit->offer(VOICE);
  QPointer<RyQAudioData> audio = toolkit->getAudioData();
  ASSERT_FALSE(audio.isNull());
  audio->setListening(true);
  // Listening has reached the server, so the deletion below happens while audio is in use, not
  // while it is idle.
  EXPECT_EQ(toolkit->client()->requests("serveAudioNB"), 1);
  // Deleting the toolkit stops the audio and takes its handlers off the
  // connection first (ASan reports a use after free otherwise).
  delete toolkit;
  // The audio data may end through the event loop, so the check waits for a few rounds of events.
  for (int i = 0; i < 3; ++i)
    ryqDeliverPostedEvents();
  EXPECT_TRUE(audio.isNull());
}
