#include <gtest/gtest.h>

#include <QCoreApplication>
#include <thread>

#include "../../../robotlib/tests/audio/FakeSoundCard.h"
#include "RyLog.h"
#include "RyNetAudioClient.h"
#include "RyNetAudioIO.h"
#include "RyQClientAudioData.h"
#include "RyQTestClient.h"
#include "RyQTestWarnings.h"

// The network audio subject over a scripted connection, with a simulated
// sound card (or none) behind it.

namespace
{
// Catches the library's log lines.
struct LibraryLog
{
  LibraryLog()
  {
    lines().clear();
    myType = RyLog::ourType;
    myLevel = RyLog::ourLevel;
    myHook = RyLog::quilletPrint;
    RyLog::ourType = RyLog::Quillet;
    RyLog::ourLevel = RyLog::Verbose;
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

void offerVoice(RyQTestClient &client)
{
  client.offer({"serveAudioNB", "clientAudioNB", "endClientAudio", "AudioVol", "setAudioVol",
                "AudioRecLev"});
}
}

TEST(RyQClientAudioDataTest, ListeningTalkingAndLevelsGoThroughTheAudioClient)
{
  LibraryLog log;
  RyQTestWarnings warnings;
  FakeSoundCard card;
  RyQTestClient client;
  offerVoice(client);
  RyQClientAudioData audio(1, &client, nullptr);
  EXPECT_TRUE(audio.isAudioSupported());
  EXPECT_FALSE(audio.hasTalkSwitch());
  EXPECT_FALSE(audio.canListen()); // no local audio yet
  EXPECT_TRUE(audio.canSetServerVolume());
  EXPECT_FALSE(audio.canSetServerRecordLevel());
  EXPECT_TRUE(audio.canAdjustLevels());

  int opened = 0, mixers = 0, changes = 0;
  QObject::connect(&audio, &RyQClientAudioData::initializedLocalAudioIO, [&]() { ++opened; });
  QObject::connect(&audio, &RyQClientAudioData::openedLocalMixer, [&]() { ++mixers; });
  QObject::connect(&audio, &RyQDataSubject::dataChanged, [&]() { ++changes; });
  EXPECT_TRUE(audio.initAudio());
  EXPECT_TRUE(audio.initAudio());
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(mixers, 1);
  EXPECT_TRUE(audio.canListen());
  EXPECT_TRUE(audio.canTalk());
  EXPECT_FLOAT_EQ(static_cast<float>(audio.getLocalVolume()), 0.5f);

  audio.setListening(true);
  audio.setListening(true);
  EXPECT_EQ(LibraryLog::count("Started receiving audio"), 1);
  EXPECT_EQ(warnings.debugCount(
              "RyQClientAudioData::setListening: already listening or not listening."),
            1);
  int interval = 0;
  EXPECT_EQ(client.requests("serveAudioNB", &interval), 1);
  EXPECT_EQ(interval, 50);
  audio.setTalking(true);
  EXPECT_EQ(LibraryLog::count("Started sending audio"), 1);
  audio.setTalking(false);
  EXPECT_EQ(client.sentOnce("endClientAudio").size(), 1u);
  QCoreApplication::processEvents();
  EXPECT_GE(changes, 1);

  // Levels: the periodic report starts once, at 4000 ms.
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(audio.getServerVolume(), -1);
  EXPECT_EQ(client.requests("AudioVol", &interval), 1);
  EXPECT_EQ(interval, 4000);
  changes = 0;
  // The new volume is read as reported from the moment it is announced,
  // although the audio client stores its own copy only after telling.
  struct Probe
  {
    RyQClientAudioData *audio;
    double seen;
    void check(float) { seen = audio->getServerVolume(); }
  } probe{&audio, -2};
  RyFunctor1C<Probe, float> probeCB(&probe, &Probe::check);
  audio.getNetAudioClient()->myVolumeCallbacks.push_back(&probeCB);
  RyNetPacket report;
  report.writeInt32(42);
  client.deliver("AudioVol", &report);
  audio.getNetAudioClient()->myVolumeCallbacks.remove(&probeCB);
  EXPECT_FLOAT_EQ(static_cast<float>(probe.seen), 0.42f);
  QCoreApplication::processEvents();
  EXPECT_EQ(changes, 1);
  EXPECT_FLOAT_EQ(static_cast<float>(audio.getServerVolume()), 0.42f);
  audio.setServerVolume(0.6);
  ASSERT_EQ(client.sentOnce("setAudioVol").size(), 1u);
  EXPECT_EQ(client.sentOnce("setAudioVol")[0]->readInt32(), 60);
  audio.setInputSignalMultiplier(3);
  EXPECT_FLOAT_EQ(audio.getNetAudioClient()->myAudioIO->getInputSignalMultiplier(), 3.0f);

  // After destroy everything answers no and the switches do nothing.
  audio.destroy();
  EXPECT_EQ(audio.getNetAudioClient(), nullptr);
  EXPECT_FALSE(audio.canTalk() || audio.isAudioSupported() || audio.canAdjustLevels());
  EXPECT_EQ(audio.getServerVolume(), -1);
  audio.setTalking(true);
  EXPECT_EQ(warnings.assertCount("myAudioClient"), 1);
  EXPECT_FALSE(audio.isTalking());
}

TEST(RyQClientAudioDataTest, TheTalkSwitchReachesTheGuiThreadAsTalkModeChanged)
{
  LibraryLog log;
  FakeSoundCard card;
  RyQTestClient client;
  offerVoice(client);
  RyQClientAudioData audio(1, &client, nullptr);
  ASSERT_TRUE(audio.initAudio());
  std::vector<bool> modes;
  QObject::connect(&audio, &RyQAudioData::talkModeChanged, [&](bool on) {
    EXPECT_EQ(QThread::currentThread(), QCoreApplication::instance()->thread());
    modes.push_back(on);
  });
  // The audio client calls from the network thread.
  std::thread network([&]() {
    audio.getNetAudioClient()->myTalkModeCallback->invoke(true);
    audio.getNetAudioClient()->myTalkModeCallback->invoke(false);
  });
  network.join();
  EXPECT_TRUE(modes.empty());
  QCoreApplication::processEvents();
  EXPECT_EQ(modes, (std::vector<bool>{true, false}));
  EXPECT_FALSE(audio.isTalking());
  EXPECT_EQ(LibraryLog::count("Started sending audio"), 1);
  EXPECT_EQ(LibraryLog::count("Stopped sending audio"), 1);
}

TEST(RyQClientAudioDataTest, WithoutSoundDevicesOrSerialPortItSaysSoAndCarriesOn)
{
  LibraryLog log;
  FakeSoundCard card;
  card.devices = 0;
  card.haveMixer = false;
  RyQTestClient client;
  offerVoice(client);
  RyQClientAudioData audio(1, &client, "/nonexistent/ttyS9");
  EXPECT_EQ(LibraryLog::count("RyQ Audio: Note: could not open serial connection on port "
                              "\"/nonexistent/ttyS9\" for microphone, ignoring."),
            1);
  EXPECT_FALSE(audio.hasTalkSwitch());
  EXPECT_TRUE(audio.isAudioSupported());
  EXPECT_FALSE(audio.initAudio());
  EXPECT_EQ(LibraryLog::count("RyNetAudioIO: PortAudio: error initializing: no audio devices could "
                              "be found!"),
            1);
  EXPECT_FALSE(audio.canTalk());
  EXPECT_FALSE(audio.canListen());
  EXPECT_EQ(audio.getLocalVolume(), -1);
  EXPECT_EQ(audio.getLocalRecordLevel(), -1);
}
