/*
 * Runs the network audio client against an in-process robot server and checks codec choice,
 * two-way voice, packet parsing, log limiting, push-to-talk and volume reports. The server is
 * built from a list of request names; the client connects over TCP, and init() picks an engine
 * from those names. Replies take effect while the test pumps client.runCycle(), mostly through
 * cycleUntil(). Handlers run on the server's thread, so what the tests read from them is atomic or
 * copied under a mutex. Where exact lengths and packet numbers matter, packets are built by hand
 * and passed straight to the client's handlers.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "FakeSoundCard.h"
#include "LogCapture.h"
#include "RyClientBase.h"
#include "RyNetAudioClient.h"
#include "RyNetAudioIO.h"
#include "RyNetPacket.h"
#include "RyServerBase.h"
#include "RyServerClient.h"
#include "RyUtil.h"
#include "Speex.h"
#include "ToneHelpers.h"

// The audio client against our own server on 127.0.0.1: the server's loop
// in its own thread, the client's cycles in the test's, a simulated sound
// card behind the client.

namespace
{
// A robot server that serves a narrow-band tone, takes the client's voice,
// and keeps a volume and a record level.
struct AudioServer
{
  // Names without a branch below, such as listAuxAudioLayersNB and AudioRecLev, are registered
  // with a null handler: a client sees them offered, but no function here answers them.
  // Registration is finished before the server opens, so a connecting client finds the complete
  // list.
  explicit AudioServer(const std::vector<std::string> &offers)
  {
    codec.setDenoise(false);
    codec.init();
    for (const std::string &name : offers)
    {
      RyServerBase::Handler *handler = nullptr;
      if (name == "serveAudioNB")
        handler = &serveCB;
      else if (name == "clientAudioNB")
        handler = &clientAudioCB;
      else if (name == "endClientAudio")
        handler = &endCB;
      else if (name == "AudioVol")
        handler = &volumeCB;
      else if (name == "setAudioVol")
        handler = &setVolumeCB;
      server.addData(name.c_str(), "", handler, "", "");
    }
    // Port 0 lets the system choose a free port, which the tests read back with getTcpPort(); a
    // fixed number could collide with another process.
    server.open(0, "127.0.0.1");
    server.runAsync();
  }

  // Two frames of tone and a packet number per request.
  void serve(RyServerClient *client, RyNetPacket *)
  {
    RyNetPacket reply;
    reply.writeUInt8(2);
    for (int i = 0; i < 2; ++i)
    {
      // One frame is 160 samples, 20 ms at 8000 Hz. 440 Hz makes 8.8 cycles in that time, so
      // repeated frames don't join smoothly; the listening test therefore counts decoded frames
      // and doesn't measure their pitch.
      std::vector<short> tone = makeTone(440, 8000, 160, 8000);
      unsigned char bytes[128];
      int n = codec.encodeFrame(tone.data(), bytes, sizeof(bytes));
      reply.writeInt32(n);
      reply.writeBytes(reinterpret_cast<const char *>(bytes), n);
    }
    // The counter is one byte wide and wraps from 255 to 0, so a long run still gives a
    // consecutive sequence on the wire.
    reply.writeUInt8(packetNumber++);
    client->sendPacketTcp(&reply);
  }
  void clientAudio(RyServerClient *, RyNetPacket *packet)
  {
    // heard grows here on the server's thread while the test polls it through heardSamples(), so
    // both take this lock.
    std::lock_guard<std::mutex> guard(mutex);
    int frames = packet->readUInt8();
    EXPECT_GE(frames, 1);
    EXPECT_LE(frames, 10);
    ++talkPackets;
    for (int i = 0; i < frames; ++i)
    {
      int n = packet->readInt32();
      EXPECT_LE(n, 128);
      unsigned char bytes[128];
      packet->bufToData(bytes, n);
      std::vector<short> out(160);
      EXPECT_GE(codec.decodeFrame(bytes, n, out.data()), 0);
      heard.insert(heard.end(), out.begin(), out.end());
    }
  }
  void endClient(RyServerClient *, RyNetPacket *) { ++ends; }
  void volume(RyServerClient *client, RyNetPacket *)
  {
    RyNetPacket reply;
    reply.writeInt32(volumeHundredths);
    client->sendPacketTcp(&reply);
  }
  void setVolume(RyServerClient *, RyNetPacket *packet) { volumeHundredths = packet->readInt32(); }

  // Returns a copy, so the caller can measure the samples without holding the lock while more
  // voice arrives.
  std::vector<short> heardSamples()
  {
    std::lock_guard<std::mutex> guard(mutex);
    return heard;
  }

  Speex codec{RyNetAudioIO::SPEEX_NB_FMT};
  RyFunctor2C<AudioServer, RyServerClient *, RyNetPacket *> serveCB{this, &AudioServer::serve};
  RyFunctor2C<AudioServer, RyServerClient *, RyNetPacket *> clientAudioCB{
    this, &AudioServer::clientAudio};
  RyFunctor2C<AudioServer, RyServerClient *, RyNetPacket *> endCB{this, &AudioServer::endClient};
  RyFunctor2C<AudioServer, RyServerClient *, RyNetPacket *> volumeCB{this, &AudioServer::volume};
  RyFunctor2C<AudioServer, RyServerClient *, RyNetPacket *> setVolumeCB{this,
                                                                        &AudioServer::setVolume};
  std::mutex mutex;
  std::vector<short> heard;
  std::atomic<int> talkPackets{0};
  std::atomic<int> ends{0};
  std::atomic<int> volumeHundredths{50};
  // Plain rather than atomic, because serve() alone touches it, on the server's thread.
  unsigned char packetNumber = 0;
  // Last, so that it goes first: its loop ends before the handlers go.
  RyServerBase server{false, "Robot"};
};

// Narrow band is the one codec offered here. AudioRecLev lets a client read the record level, but
// no request for setting it is listed, which the volume test depends on.
const std::vector<std::string> ourFullServer = {"serveAudioNB", "clientAudioNB", "endClientAudio",
                                                "listAuxAudioLayersNB", "AudioVol", "setAudioVol",
                                                "AudioRecLev"};

// Gives up after 5000 ms, so a lost reply becomes a failed assertion instead of a hang. The
// condition is evaluated once more after the loop, so it must tolerate repeated calls; the
// callers' conditions that ask for the server volume do.
bool cycleUntil(RyClientBase &client, const std::function<bool()> &done)
{
  RyTime start;
  while (!done() && start.msecSince() < 5000)
  {
    client.runCycle();
    RyUtil::sleep(1);
  }
  return done();
}

// A talk switch the test presses.
class SwitchedClient : public RyNetAudioClient
{
public:
  using RyNetAudioClient::RyNetAudioClient;
  // Written by the test on the same thread that runs the client's cycles, so it needs no lock.
  bool pressed = false;

protected:
  // The state goes out through the pointer and the result is true on each call, so setting pressed
  // before a cycle is all a test needs to do.
  bool readTalkSwitch(bool *on) override
  {
    *on = pressed;
    return true;
  }
};

struct TalkModeLog
{
  // Keeping the sequence, not just the last value, lets a test detect repeated or missing calls.
  void changed(bool on) { changes.push_back(on); }
  std::vector<bool> changes;
};

struct LevelLog
{
  void changed(float value) { values.push_back(value); }
  std::vector<float> values;
};

// An incoming serve packet, as the connection hands it to a handler.
RyNetPacket servePacket(const std::vector<int> &lengths, int packetNumber)
{
  // Layout: a byte with the number of frames, then for each frame a 32-bit length and its bytes,
  // then one byte of packet number. Lengths {20, 200, 20} with number 7 give 3, the three frames,
  // then 7.
  RyNetPacket packet;
  packet.writeUInt8(static_cast<uint8_t>(lengths.size()));
  for (int length : lengths)
  {
    packet.writeInt32(length);
    // A zero or negative length is written as it stands, with no bytes after it.
    std::string bytes(length > 0 ? length : 0, '\x5a');
    packet.writeBytes(bytes.data(), static_cast<int>(bytes.size()));
  }
  // A negative number leaves the last byte out, for packets that carry no packet number.
  if (packetNumber >= 0)
    packet.writeUInt8(static_cast<uint8_t>(packetNumber));
  packet.finish();
  // Building leaves the position at the end; a handler has to start reading at the first field.
  packet.resetRead();
  return packet;
}
}

// Each case starts a fresh server with just the listed names. Wide band wins when both bands are
// offered, a narrow-band layer list alone is enough to choose narrow band, and names without a
// band suffix choose the old format. A server that offers volume alone gets no engine, yet its
// volume can still be read.
TEST(RyNetAudioClientTest, TheCodecFollowsWhatTheServerOffers)
{
  LogCapture capture;
  struct Case
  {
    std::vector<std::string> offers;
    int format; // -1: no engine
    const char *message;
  };
  const std::vector<Case> cases = {
    {{"serveAudioWB", "serveAudioNB", "clientAudioNB"}, RyNetAudioIO::SPEEX_WB_FMT,
     "RyNetAudioClient: Using Speex Wideband (WB) Codec since server supports it."},
    {{"listAuxAudioLayersNB"}, RyNetAudioIO::SPEEX_NB_FMT,
     "RyNetAudioClient: Using Speex Narrowband (NB) Codec."},
    {{"serveAudio"}, RyNetAudioIO::OLD_COMPAT_FMT,
     "RyNetAudioClient: Using Speex codec with unspecified format. This is deprecated, please "
     "consider upgrading the server."},
    {{"AudioVol"}, -1, ""},
    {{"somethingElse"}, -1,
     "RyNetAudioClient: Warning: Server does not seem to support NetAudio. Aborting "
     "initialization."}};
  for (const Case &c : cases)
  {
    // Lines left by the case before could otherwise satisfy this case's check.
    LogCapture::clearLines();
    AudioServer robot(c.offers);
    RyClientBase client;
    ASSERT_TRUE(client.blockingConnect("127.0.0.1", robot.server.getTcpPort(), false));
    RyNetAudioClient audio(&client);
    audio.init();
    if (c.format < 0)
      EXPECT_EQ(audio.myAudioIO, nullptr);
    else
    {
      ASSERT_NE(audio.myAudioIO, nullptr);
      EXPECT_EQ(audio.myAudioIO->getCodecFormat(), c.format);
    }
    if (*c.message)
    {
      EXPECT_TRUE(LogCapture::has(c.message)) << c.message;
    }
    if (c.offers[0] == "AudioVol")
    {
      // Volume alone works; listening says why it cannot.
      EXPECT_FLOAT_EQ(audio.getServerVolume(10), -1.0f);
      // The server reports hundredths, so 50 becomes 0.5. Both 0.5 and the 0.75 used further down
      // are exact in binary, which makes == usable here.
      ASSERT_TRUE(cycleUntil(client, [&]() { return audio.getServerVolume(10) == 0.5f; }));
      audio.startReceivingAudio();
      EXPECT_TRUE(LogCapture::has("RyNetAudioClient: Warning, cannot start receiving audio, since "
                                  "the server cannot serve audio."));
    }
    // Ends the connection while the audio client still exists. The locals then go in reverse
    // order: the audio client before the connection it points to, and that before the server.
    client.disconnect();
  }

  RyClientBase unconnected;
  RyNetAudioClient audio(&unconnected);
  audio.init();
  EXPECT_TRUE(LogCapture::has("RyNetAudioClient: Error: Cannot initialize until connected to "
                              "server."));
  // A failed init() must show in the return value here, since the caller has no engine to look at.
  EXPECT_FALSE(audio.beginSending());
}

TEST(RyNetAudioClientTest, VoiceTravelsBothWaysBetweenClientAndServer)
{
  // Declared first, so it outlives the audio client whose engine opens streams on it.
  FakeSoundCard card;
  card.microphone = std::vector<float>();
  // One second of tone. Dividing by 32768 turns 16-bit samples into the card's float range: a peak
  // of 8000 becomes about 0.24.
  for (short s : makeTone(440, 8000, 8000, 8000))
    card.microphone.push_back(s / 32768.0f);
  AudioServer robot(ourFullServer);
  RyClientBase client;
  ASSERT_TRUE(client.blockingConnect("127.0.0.1", robot.server.getTcpPort(), false));
  RyNetAudioClient audio(&client);
  audio.init();
  ASSERT_NE(audio.myAudioIO, nullptr);
  // The order is connect, init(), initLocalAudio(): the engine is chosen from the server's
  // requests, and the local sound device is set up for that engine.
  audio.initLocalAudio();
  EXPECT_TRUE(audio.myLocalAudioInitialized);
  EXPECT_TRUE(audio.myMixerAvailable);
  EXPECT_TRUE(audio.serverCanServeAudio());
  EXPECT_TRUE(audio.serverCanPlayAudio());
  EXPECT_TRUE(audio.serverHasAuxLayers());
  audio.myAudioIO->enableDenoise(false); // a steady tone is what a denoiser removes

  // Listening: the server's frames are decoded into the output queue and
  // played.
  audio.startReceivingAudio();
  EXPECT_EQ(audio.getMode(), RyNetAudioClient::RECEIVE_MODE);
  // The server puts two frames in a reply, so ten decoded frames take at least five replies.
  ASSERT_TRUE(cycleUntil(client, [&]() {
    return audio.myAudioIO->getCounter(RyNetAudioIO::FRAMES_DECODED) >= 10;
  }));

  // Talking while listening: the microphone's tone reaches the server.
  LogCapture capture;
  ASSERT_TRUE(audio.beginSending());
  // The modes are bit flags. beginSending() adds sending and leaves listening on, unlike the
  // push-to-talk switch, which suspends it.
  EXPECT_EQ(audio.getMode(), RyNetAudioClient::SEND_MODE | RyNetAudioClient::RECEIVE_MODE);
  // 50 frames of 160 samples are 8000 samples, one second of voice.
  ASSERT_TRUE(cycleUntil(client, [&]() { return robot.heardSamples().size() >= 160 * 50; }));
  audio.stopSendingAudio();
  ASSERT_TRUE(cycleUntil(client, [&]() { return robot.ends.load() == 1; }));
  std::vector<short> heard = robot.heardSamples();
  // The first 1600 samples, 0.2 s, are left out because the codec needs some frames to settle; at
  // least 6400 remain to be measured.
  const int skip = 160 * 10;
  EXPECT_NEAR(frequencyOf(heard.data() + skip, static_cast<int>(heard.size()) - skip, 8000), 440.0,
              10.0);
  // A sine with a peak of 8000 has an RMS of about 5657. The limit of 2000 leaves room for coding
  // loss and still rejects near silence.
  EXPECT_GT(rms(heard.data() + skip, static_cast<int>(heard.size()) - skip), 2000.0);
  EXPECT_FALSE(LogCapture::contains("out-of order"));

  audio.stopReceivingAudio();
  EXPECT_EQ(audio.getMode(), 0);
  EXPECT_FALSE(audio.myAudioIO->isOutputActive());
}

// No client cycle runs after connecting, so packets from the robot can't disturb the counters or
// the packet-number sequence; what reaches handleServeAudio() is what the test passes in.
TEST(RyNetAudioClientTest, FramesLongerThanTheBufferAreRefusedAndTheRestStillRead)
{
  LogCapture capture;
  FakeSoundCard card;
  AudioServer robot(ourFullServer);
  RyClientBase client;
  ASSERT_TRUE(client.blockingConnect("127.0.0.1", robot.server.getTcpPort(), false));
  RyNetAudioClient audio(&client);
  audio.init();
  audio.initLocalAudio();
  audio.startPlayback();
  RyNetAudioIO *engine = audio.myAudioIO;

  struct Case
  {
    const char *name;
    std::vector<int> lengths;
    int packetNumber;
    int decoded; // frames that reach the decoder with data
    const char *message;
  };
  // In the first case the 200 bytes must be skipped exactly, or the third length and the number 7
  // would be read from the wrong place. The second packet has no number, so 8 in the third case
  // directly follows 7.
  const std::vector<Case> cases = {
    {"one oversized between two", {20, 200, 20}, 7, 2,
     "RyNetAudioClient: Internal Warning: frame length from serveAudio packet too large! (200), "
     "maximum is (128); skipping the frame."},
    {"length beyond the packet", {20, 5000}, -1, 1, "is longer than the rest of its packet"},
    {"negative length: concealment", {-4}, 8, 0, ""}};
  for (const Case &c : cases)
  {
    LogCapture::clearLines();
    // The counter runs on across cases, so each case compares the difference.
    const int before = engine->getCounter(RyNetAudioIO::FRAMES_DECODED);
    RyNetPacket packet = servePacket(c.lengths, c.packetNumber);
    // servePacket() writes as many bytes as it announces, so a packet whose length is untrue has
    // to be put together by hand.
    if (std::string(c.name) == "length beyond the packet")
    {
      // Claims 5000 bytes, holds 10.
      packet = RyNetPacket();
      packet.writeUInt8(2);
      packet.writeInt32(20);
      packet.writeBytes(std::string(20, 'x').data(), 20);
      packet.writeInt32(5000);
      packet.writeBytes("0123456789", 10);
      packet.finish();
      packet.resetRead();
    }
    audio.handleServeAudio(&packet);
    EXPECT_EQ(engine->getCounter(RyNetAudioIO::FRAMES_DECODED) - before, c.decoded) << c.name;
    engine->clearOutputQueue();
    if (*c.message)
    {
      EXPECT_TRUE(LogCapture::contains(c.message)) << c.name;
    }
  }
  // Packet numbers were read where they are: 7 then 8 is in order.
  EXPECT_FALSE(LogCapture::contains("out-of order"));
  // The last number accepted was 8, so 3 must be reported as late, with both numbers in the
  // message.
  RyNetPacket late = servePacket({20}, 3);
  audio.handleServeAudio(&late);
  EXPECT_TRUE(LogCapture::has("RyNetAudioClient: Warning: recieved out-of order audio packet from "
                              "server (last packet was #8, but recieved packet #3)"));

  // A layer list that claims more layers than it holds.
  RyNetPacket list;
  // The list is a 16-bit count, then a 16-bit number and a name per layer. It announces 60000
  // layers and holds one: that one must be used, and reading must stop where the packet ends.
  list.writeUInt16(60000);
  list.writeUInt16(2);
  list.writeString("music");
  list.finish();
  list.resetRead();
  audio.handleListAuxLayers(&list);
  EXPECT_TRUE(LogCapture::has("RyNetAudioClient:\tLayer 2: \"music\"."));
  EXPECT_TRUE(LogCapture::has("RyNetAudioClient:\t\t->Requesting layer 2."));
}

// A server that goes on sending what the client logs a line for (sound
// while the client does not listen, packets out of order, frames too large
// for it, its list of layers again and again) leaves a line of each kind
// in the log, not one per packet.
TEST(RyNetAudioClientTest, WhatAServerRepeatsIsLoggedOncePerInterval)
{
  LogCapture capture;
  FakeSoundCard card;
  AudioServer robot(ourFullServer);
  RyClientBase client;
  ASSERT_TRUE(client.blockingConnect("127.0.0.1", robot.server.getTcpPort(), false));
  RyNetAudioClient audio(&client);
  audio.init();
  audio.initLocalAudio();
  struct Case
  {
    const char *what;
    std::function<void(int i)> send;
    const char *line;
  };
  const std::vector<Case> cases = {
    {"sound while not listening",
     [&](int i) {
       // Numbers rise by one and wrap after 255, so nothing but the missing receive mode is wrong
       // with these packets.
       RyNetPacket packet = servePacket({20}, i % 256);
       audio.handleServeAudio(&packet);
     },
     "not in receive mode, ignoring a server audio packet."},
    {"sound out of order",
     [&](int i) {
       // Numbers advance by 7 (0, 7, 14 and so on), so every packet after the first breaks the
       // sequence.
       RyNetPacket packet = servePacket({20}, (i * 7) % 256);
       audio.handleServeAudio(&packet);
     },
     "recieved out-of order audio packet"},
    {"frames too large",
     [&](int i) {
       RyNetPacket packet = servePacket({200}, (i + 1) % 256);
       audio.handleServeAudio(&packet);
     },
     "frame length from serveAudio packet too large!"},
    {"the layer list",
     [&](int) {
       RyNetPacket list;
       list.writeUInt16(1);
       list.writeUInt16(2);
       // Logged as it is, the line break would make the rest of the name look like a log line of
       // its own; the expected text shows it escaped as \x0a.
       list.writeString("music\nfake line");
       list.finish();
       list.resetRead();
       audio.handleListAuxLayers(&list);
     },
     "Layer 2: \"music\\x0afake line\"."},
  };
  for (const Case &c : cases)
  {
    SCOPED_TRACE(c.what);
    // Listening starts with the second case and stays on for those after it, while the first needs
    // it off. The order of the table therefore matters.
    if (std::string(c.what) == "sound out of order")
      audio.startReceivingAudio();
    LogCapture::clearLines();
    for (int i = 0; i < 1000; ++i)
      c.send(i);
    int lines = 0;
    // Adds 1 for each log line that contains the text, whatever else the packets caused to be
    // logged.
    for (const std::string &line : LogCapture::lines())
      lines += line.find(c.line) != std::string::npos;
    EXPECT_EQ(lines, 1);
  }
  audio.stopReceivingAudio();
}

TEST(RyNetAudioClientTest, ThePushToTalkSwitchTalksOnlyWhileHeldThenListensAgain)
{
  LogCapture capture;
  FakeSoundCard card;
  AudioServer robot(ourFullServer);
  RyClientBase client;
  ASSERT_TRUE(client.blockingConnect("127.0.0.1", robot.server.getTcpPort(), false));
  SwitchedClient audio(&client);
  // With no delay, a single cycle after the release is enough to leave talk mode.
  audio.setTalkReleaseDelay(0);
  TalkModeLog talk;
  RyFunctor1C<TalkModeLog, bool> talkCB(&talk, &TalkModeLog::changed);
  audio.myTalkModeCallback = &talkCB;
  audio.init();
  audio.initLocalAudio();
  audio.startReceivingAudio();

  audio.pressed = true;
  client.runCycle();
  EXPECT_TRUE(audio.isInTalkMode());
  // Holding the switch replaces listening with sending, so the output is stopped while the input
  // runs.
  EXPECT_EQ(audio.getMode(), RyNetAudioClient::SEND_MODE);
  EXPECT_TRUE(audio.myAudioIO->isInputActive());
  EXPECT_FALSE(audio.myAudioIO->isOutputActive());
  EXPECT_TRUE(LogCapture::has("Mic switch pressed, entering talk mode..."));

  audio.pressed = false;
  client.runCycle();
  EXPECT_FALSE(audio.isInTalkMode());
  // Listening was on before the press, so it is resumed without another startReceivingAudio().
  EXPECT_EQ(audio.getMode(), RyNetAudioClient::RECEIVE_MODE);
  EXPECT_FALSE(audio.myAudioIO->isInputActive());
  EXPECT_TRUE(audio.myAudioIO->isOutputActive());
  // Exactly one call per change: a callback repeated on every cycle would add entries.
  EXPECT_EQ(talk.changes, (std::vector<bool>{true, false}));
  ASSERT_TRUE(cycleUntil(client, [&]() { return robot.ends.load() == 1; }));
}

TEST(RyNetAudioClientTest, VolumeReportsReachTheCallbacksOnlyWhenTheyChange)
{
  AudioServer robot(ourFullServer);
  RyClientBase client;
  ASSERT_TRUE(client.blockingConnect("127.0.0.1", robot.server.getTcpPort(), false));
  RyNetAudioClient audio(&client);
  LevelLog levels;
  RyFunctor1C<LevelLog, float> levelCB(&levels, &LevelLog::changed);
  audio.myVolumeCallbacks.push_back(&levelCB);
  audio.init();
  EXPECT_TRUE(audio.serverCanSetVolume());
  EXPECT_FALSE(audio.serverCanSetRecordLevel());

  // The first call has no value to give yet, so its result is ignored; it starts the requests
  // whose replies the next line waits for.
  audio.getServerVolume(20);
  ASSERT_TRUE(cycleUntil(client, [&]() { return audio.getServerVolume(20) == 0.5f; }));
  // More reports of the same value change nothing.
  RyTime start;
  while (start.msecSince() < 100)
  {
    client.runCycle();
    RyUtil::sleep(1);
  }
  EXPECT_EQ(levels.values, (std::vector<float>{0.5f}));

  // 0.759 is cut to 75 hundredths, where rounding would give 76. The client then shows the 0.75
  // that the server reports, not the value that was asked for.
  audio.setServerVolume(0.759f);
  ASSERT_TRUE(cycleUntil(client, [&]() { return audio.getServerVolume(20) == 0.75f; }));
  EXPECT_EQ(robot.volumeHundredths.load(), 75);
  // The callback is not called with 0.759 either: it sees what the server reported.
  EXPECT_EQ(levels.values, (std::vector<float>{0.5f, 0.75f}));

  LogCapture capture;
  audio.setServerRecordLevel(0.3f);
  EXPECT_TRUE(LogCapture::has("RynetAudioClient: Warning: cannot set record level, since the "
                              "server does not support it."));
}
