/*
 * Tests the local sound engine without a network, mostly over a simulated sound card. Sound to be
 * played passes through an output queue, the main one or one per aux layer, to the output
 * callback; captured sound goes from the input callback through the input queue to the encoder.
 * Some tests let the card's thread drive the callbacks, others call them by hand to check single
 * samples. Methods ending in _NoLock are called with the matching frame lock held. In narrow band
 * a frame is 160 samples, 20 ms at 8000 Hz.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "FakeSoundCard.h"
#include "LogCapture.h"
#include "RyConfig.h"
#include "RyConfigArg.h"
#include "RyConfigSection.h"
#include "RyNetAudioIO.h"
#include "RySoundFile.h"
#include "RyUtil.h"
#include "ScratchDir.h"
#include "Speex.h"
#include "ToneHelpers.h"

namespace
{
// The sound callbacks take the device as their user pointer, and some tests open its stream
// directly. The result is null if the engine's audio object is of another type.
PortAudio *deviceOf(RyNetAudioIO &engine)
{
  return dynamic_cast<PortAudio *>(engine.getAudio());
}

// Without a queue argument the frame goes to the main output queue. 32768 is the full scale, so a
// sample of 16384 is played as 0.5. Fewer than 160 samples are allowed.
void pushFrame(RyNetAudioIO &engine, const std::vector<short> &samples,
               RyNetAudioIO::FrameQueue *queue = nullptr)
{
  engine.lockOutputFrames();
  engine.pushOutputFrame_NoLock(samples.data(), static_cast<unsigned>(samples.size()), 32768,
                                queue);
  engine.unlockOutputFrames();
}

// Runs the output callback once into a buffer of frames x channels.
std::vector<float> playOnce(RyNetAudioIO &engine, unsigned long frames, int channels)
{
  // 99 lies far outside the range of sound samples, so a place the callback leaves unwritten shows
  // up in the comparisons.
  std::vector<float> out(frames * channels, 99.0f);
  // In PortAudio a result of 0 means that the stream goes on. The input pointer and the time
  // information are null because this direction doesn't need them.
  EXPECT_EQ(audioOutputCB(nullptr, out.data(), frames, nullptr, 0, deviceOf(engine)), 0);
  return out;
}

}

// Both ways of having no sound, a library that starts but finds no device and one that fails to
// start, must make init() return false and log their own reason.
TEST(RyNetAudioIOTest, AMachineWithoutSoundDevicesSaysSoAndStaysUsable)
{
  LogCapture capture;
  struct Case
  {
    int devices;
    PaError error;
    const char *message;
  };
  for (const Case &c :
       {Case{0, paNoError, "RyNetAudioIO: PortAudio: error initializing: no audio devices could be "
                           "found!"},
        Case{1, paNotInitialized, "RyNetAudioIO: PortAudio: error initializing: \"simulated "
                                  "error\". (Is audio device accessible?)\n"}})
  {
    LogCapture::clearLines();
    FakeSoundCard card;
    card.devices = c.devices;
    card.initializeError = c.error;
    RyNetAudioIO engine(RyNetAudioIO::SPEEX_NB_FMT, 300);
    EXPECT_FALSE(engine.init());
    EXPECT_TRUE(LogCapture::has(c.message)) << c.message;
    // The network side still works without sound.
    unsigned char bytes[128];
    // With no captured frame waiting, the result is -1, the same as on an idle machine that has a
    // microphone.
    EXPECT_EQ(engine.encodeInputFrame(bytes, sizeof(bytes)), -1);
    EXPECT_TRUE(engine.stopInput());
  }
}

// No simulated card exists here, so the outcome depends on the machine. Either result passes, as
// long as the log says which one it was.
TEST(RyNetAudioIOTest, TheRealSoundLibraryEitherOpensOrReportsWhy)
{
  LogCapture capture;
  RyNetAudioIO engine(RyNetAudioIO::SPEEX_NB_FMT, 300);
  if (!engine.init())
    EXPECT_TRUE(LogCapture::contains("RyNetAudioIO: PortAudio: error initializing"));
  else
    EXPECT_TRUE(LogCapture::contains("full duplex audio I/O."));
  EXPECT_LE(engine.getRecordLevel(), 1.0f);
}

// The callback is called by hand, so one call takes one frame and the counters can be predicted
// exactly.
TEST(RyNetAudioIOTest, OutputMixesTheMainQueueWithTheFirstAuxLayerAndPadsShortFrames)
{
  FakeSoundCard card;
  RyNetAudioIO engine(RyNetAudioIO::SPEEX_NB_FMT, 300);
  ASSERT_TRUE(engine.init());
  // Set before the stream is opened, because the number of channels is settled at opening.
  engine.setPreferStereoOutput(true);
  ASSERT_TRUE(deviceOf(engine)->openStream(false, true, 8000, 160));
  ASSERT_EQ(engine.getOutputChannels(), 2);

  // Nothing queued: silence, counted.
  std::vector<float> out = playOnce(engine, 160, 2);
  // 160 frames of two channels are 320 values, and each must be overwritten with zero when nothing
  // is queued.
  EXPECT_EQ(out, std::vector<float>(320, 0.0f));
  EXPECT_EQ(engine.getCounter(RyNetAudioIO::EMPTY_OUTPUT_FRAMES), 1);

  // A full frame, played; then a short frame in the same slot: its end is
  // silence, not what the slot held before.
  pushFrame(engine, std::vector<short>(160, 16384));
  out = playOnce(engine, 160, 2);
  // Channels are interleaved, so sample i of channel 0 is at 2 * i and of channel 1 at 2 * i + 1.
  // This is the last sample of the frame: 16384 / 32768 = 0.5.
  EXPECT_FLOAT_EQ(out[2 * 159], 0.5f);
  pushFrame(engine, std::vector<short>(100, 8192));
  out = playOnce(engine, 160, 2);
  EXPECT_FLOAT_EQ(out[2 * 99], 0.25f);
  EXPECT_FLOAT_EQ(out[2 * 100], 0.0f);
  EXPECT_FLOAT_EQ(out[2 * 159 + 1], 0.0f);

  // Aux layers 3 and 1: layer 1 plays.  Alone, it fills every channel; with
  // a main frame, channel 0 carries aux and the others main.
  std::vector<RyNetAudioIO::FrameQueue *> &layers = *engine.getAuxLayers();
  // The index is the layer number. Layers 0 and 2 stay null and must be passed over when the
  // callback looks for the first layer.
  layers.resize(4, nullptr);
  layers[3] = new RyNetAudioIO::FrameQueue(500, RyNetAudioIO::Frame());
  layers[1] = new RyNetAudioIO::FrameQueue(500, RyNetAudioIO::Frame());
  pushFrame(engine, std::vector<short>(160, -8192), layers[3]);
  pushFrame(engine, std::vector<short>(160, 4096), layers[1]);
  pushFrame(engine, std::vector<short>(160, 4096), layers[1]);
  // The main queue is empty at this point, so layer 1 goes to both channels: 4096 / 32768 = 0.125.
  out = playOnce(engine, 160, 2);
  EXPECT_FLOAT_EQ(out[0], 0.125f);
  EXPECT_FLOAT_EQ(out[1], 0.125f);
  engine.setOutputSignalMultiplier(2.0f);
  pushFrame(engine, std::vector<short>(160, 8192));
  // The multiplier of 2 applies to both sources: aux gives 0.125 * 2 = 0.25 on channel 0, main
  // gives 8192 / 32768 * 2 = 0.5 on channel 1.
  out = playOnce(engine, 160, 2);
  EXPECT_FLOAT_EQ(out[0], 0.25f);
  EXPECT_FLOAT_EQ(out[1], 0.5f);
  // Layer 3 was not played, and its frame is still waiting rather than being thrown away.
  EXPECT_EQ(layers[3]->getSize(), 1);
  // Four calls had something to play. The mixed one counts once although it used two queues, and
  // the silent one isn't counted.
  EXPECT_EQ(engine.getCounter(RyNetAudioIO::FRAMES_PLAYED), 4);
}

TEST(RyNetAudioIOTest, CaptureClampsToSixteenBitsAndDropsTheOldestFrameWhenFull)
{
  FakeSoundCard card;
  // The second argument is the queue length, here two frames, so that the third capture overflows
  // it.
  RyNetAudioIO engine(RyNetAudioIO::SPEEX_NB_FMT, 2);
  ASSERT_TRUE(engine.init());
  ASSERT_TRUE(deviceOf(engine)->openStream(true, false, 8000, 160));
  // Doubling pushes the full-scale samples out of range: 1.0 becomes 65536 and must be held at
  // 32767, where a plain conversion could wrap or change sign. 0.125 becomes 8192.
  engine.setInputSignalMultiplier(2.0f);
  std::vector<float> in(160, 0.125f);
  in[0] = 1.0f;
  in[1] = -1.0f;
  for (int i = 0; i < 3; ++i)
  {
    // Marks each frame with its own value, so that the one at the head of the queue can be
    // recognized later.
    in[2] = 0.001f * i;
    EXPECT_EQ(audioInputCB(in.data(), nullptr, 160, nullptr, 0, deviceOf(engine)), 0);
  }
  EXPECT_EQ(engine.getInputQueueSize(), 2);
  EXPECT_EQ(engine.getCounter(RyNetAudioIO::INPUT_QUEUE_FULL), 1);
  // All three captures count as recorded, including the one dropped afterwards.
  EXPECT_EQ(engine.getCounter(RyNetAudioIO::FRAMES_RECORDED), 3);
  std::vector<short> frame(160);
  engine.lockInputFrames();
  // The size is given in bytes, the result is in samples: 320 bytes hold 160 samples.
  EXPECT_EQ(engine.popInputFrame_NoLock(frame.data(), 320), 160);
  engine.unlockInputFrames();
  EXPECT_EQ(frame[0], 32767);
  EXPECT_EQ(frame[1], -32768);
  // The second frame gives 0.001 * 2 * 32768 = 65.5, cut to 65. The dropped first one would give
  // 0, the third 131.
  EXPECT_EQ(frame[2], static_cast<short>(0.001f * 2 * 32768)); // the first frame went
  EXPECT_EQ(frame[3], 8192);
}

TEST(RyNetAudioIOTest, FramesCrossBetweenTheNetworkAndTheSoundThreadsInLoopback)
{
  FakeSoundCard card;
  RyNetAudioIO engine(RyNetAudioIO::SPEEX_NB_FMT, 300);
  ASSERT_TRUE(engine.init());
  ASSERT_TRUE(deviceOf(engine)->isFullDuplex());
  ASSERT_TRUE(engine.startOutput());
  ASSERT_TRUE(engine.startInput());
  // The full-duplex test, output alone, then both in one stream.
  EXPECT_EQ(card.opens.load(), 3);
  EXPECT_TRUE(engine.isInputActive());
  EXPECT_TRUE(engine.isOutputActive());

  engine.enableDenoise(false); // a steady tone is what a denoiser removes
  // 500 Hz makes exactly ten cycles in 160 samples, so one encoded frame can be repeated without a
  // jump in the wave.
  std::vector<short> tone = makeTone(500, 8000, 160, 8000);
  unsigned char encodedTone[128];
  const int toneBytes = engine.encodeFrame(tone.data(), encodedTone, sizeof(encodedTone));
  ASSERT_GT(toneBytes, 0);

  // The network side decodes received frames and encodes captured ones at
  // once, on two threads, while the card's thread plays and captures.
  std::atomic<bool> feeding{true};
  // 200 frames fit in the queue of 300 even if the card plays none in the meantime, so no frame
  // has to be dropped.
  std::thread receiver([&]() {
    for (int i = 0; i < 200; ++i)
    {
      engine.playEncodedFrame(encodedTone, toneBytes);
      // Reports are made from this thread while the others are counting, to exercise the counters
      // under concurrent use.
      if (i % 20 == 0)
        engine.logStatistics();
      RyUtil::sleep(1);
    }
    // Cleared after the last frame, which is what allows the sender's loop to end.
    feeding = false;
  });
  int encoded = 0, loud = 0;
  std::thread sender([&]() {
    unsigned char bytes[128];
    std::vector<short> decoded(160);
    // Goes on after the feeding has ended until the captured frames are used up.
    while (feeding || engine.getInputQueueSize() > 0)
    {
      int n = engine.encodeInputFrame(bytes, sizeof(bytes));
      // Nothing captured yet is the normal case between two callbacks, so the sender waits and
      // tries again.
      if (n < 0)
      {
        RyUtil::sleep(1);
        continue;
      }
      ++encoded;
      EXPECT_LE(n, 128);
    }
  });
  // The receiver ends by itself, and the sender waits for its flag. Both are joined before encoded
  // is read, since it is a plain int written by the sender.
  receiver.join();
  sender.join();
  EXPECT_GT(encoded, 0);
  EXPECT_EQ(engine.getCounter(RyNetAudioIO::FRAMES_DECODED), 200);
  // The tone was played.
  std::vector<short> played = card.playedSamples();
  short loudest = 0;
  for (short s : played)
  {
    loudest = std::max(loudest, s);
    // The tone peaks at 8000, so 2000 is reached even after coding losses but not by silence.
    if (s > 2000)
      ++loud;
  }
  EXPECT_GT(loud, 0) << loudest;
  EXPECT_TRUE(engine.stopInput());
  EXPECT_TRUE(engine.stopOutput());
  EXPECT_FALSE(engine.isOutputActive());
}

// Five frames are queued before output starts, and the stop must wait until the card has taken
// them all.
TEST(RyNetAudioIOTest, StoppingAfterPendingOutputPlaysWhatIsQueuedFirst)
{
  FakeSoundCard card;
  RyNetAudioIO engine(RyNetAudioIO::SPEEX_NB_FMT, 300);
  ASSERT_TRUE(engine.init());
  // Each frame has its own level, 1000 to 5000, so it can be told apart in what was played.
  for (int i = 0; i < 5; ++i)
    pushFrame(engine, std::vector<short>(160, 1000 * (i + 1)));
  ASSERT_TRUE(engine.startOutput());
  ASSERT_TRUE(engine.stopOutputAfterPending());
  EXPECT_FALSE(engine.isOutputActive());
  EXPECT_EQ(engine.getOutputQueueSize(), 0);
  std::vector<short> played = card.playedSamples();
  // Indexed by level in thousands; entry 0 stays unused.
  int frames[6] = {};
  for (short s : played)
    for (int i = 1; i <= 5; ++i)
      if (std::abs(s - 1000 * i) <= 1)
        ++frames[i];
  for (int i = 1; i <= 5; ++i)
    EXPECT_EQ(frames[i], 160) << i;
}

TEST(RyNetAudioIOTest, AHalfDuplexHostSwitchesItsOneStreamBetweenDirections)
{
  LogCapture capture;
  FakeSoundCard card;
  card.fullDuplex = false;
  card.refuseStereoInput = true;
  RyNetAudioIO engine(RyNetAudioIO::SPEEX_NB_FMT, 300);
  ASSERT_TRUE(engine.init());
  EXPECT_TRUE(LogCapture::has("RyNetAudioIO: Host does not support full duplex audio I/O."));
  engine.setPreferStereoInput(true);
  // init() has already tried streams to find out about full duplex; those attempts must not appear
  // in the list compared below.
  card.attempts.clear();
  LogCapture::clearLines();

  ASSERT_TRUE(engine.startInput());
  // Pairs are input and output channels. Stereo input is tried twice and refused by the card, then
  // mono is opened.
  EXPECT_EQ(card.attempts, (std::vector<std::pair<int, int>>{{2, 0}, {2, 0}, {1, 0}}));
  int opening = 0;
  for (const std::string &line : LogCapture::lines())
    if (line.find("opening stream for") != std::string::npos)
      ++opening;
  // Each attempt has its own log line, including the two that failed.
  EXPECT_EQ(opening, 3);
  EXPECT_TRUE(LogCapture::has("RyNetAudioIO: opening stream for mono input, no output at 8000 "
                              "hz..."));

  card.attempts.clear();
  ASSERT_TRUE(engine.startOutput());
  // The host can't run both directions, so the stream is reopened for output alone; stereo output
  // wasn't asked for, hence one channel.
  EXPECT_EQ(card.attempts.back(), std::make_pair(0, 1));
  EXPECT_EQ(engine.getInputChannels(), 0);
  EXPECT_TRUE(engine.isInputActive()); // wanted still
  ASSERT_TRUE(engine.stopOutput());
  // Stopping the output brings the input back by itself: startInput() isn't called again.
  EXPECT_EQ(card.attempts.back().second, 0);
  EXPECT_EQ(engine.getInputChannels(), 1);
  EXPECT_TRUE(engine.isInputActive());
  EXPECT_FALSE(engine.isOutputActive());
}

// Setting a level without a mixer is allowed and has no effect. The getters then give -1, which
// can't be mistaken for a real level such as 0.8 or 0.6.
TEST(RyNetAudioIOTest, TheMixerGivesLevelsAndItsAbsenceGivesMinusOne)
{
  LogCapture capture;
  for (bool haveMixer : {true, false})
  {
    FakeSoundCard card;
    card.haveMixer = haveMixer;
    RyNetAudioIO engine(RyNetAudioIO::SPEEX_NB_FMT, 300);
    ASSERT_TRUE(engine.init());
    EXPECT_EQ(engine.openMixer(), haveMixer);
    engine.setOutputVolume(0.8f);
    engine.setRecordLevel(0.6f);
    EXPECT_FLOAT_EQ(engine.getOutputVolume(), haveMixer ? 0.8f : -1.0f);
    EXPECT_FLOAT_EQ(engine.getRecordLevel(), haveMixer ? 0.6f : -1.0f);
  }
  EXPECT_TRUE(LogCapture::has("RyNetAudioIO: Warning: Error opening audio mixer."));
}

// These engines aren't initialized: the names depend on the format alone. Format 2 has no band
// suffix, and 3 stands for an invalid one, which gives null names and an error line.
TEST(RyNetAudioIOTest, RequestNamesFollowTheCodecFormat)
{
  LogCapture capture;
  struct Case
  {
    int format;
    const char *serve, *client, *list, *aux;
  };
  for (const Case &c : {Case{0, "serveAudioWB", "clientAudioWB", "listAuxAudioLayersWB",
                             "serveAudioWBAux65535"},
                        Case{1, "serveAudioNB", "clientAudioNB", "listAuxAudioLayersNB",
                             "serveAudioNBAux65535"},
                        Case{2, "serveAudio", "clientAudio", "listAuxAudioLayers",
                             "serveAudioAux65535"},
                        Case{3, nullptr, nullptr, nullptr, "??ERROR??"}})
  {
    RyNetAudioIO engine(c.format, 10);
    // strcmp() must not be given a null pointer, so null names are compared first.
    auto same = [](const char *a, const char *b) {
      return (a == nullptr && b == nullptr) || (a != nullptr && b != nullptr && !strcmp(a, b));
    };
    EXPECT_TRUE(same(engine.getServeAudioRequestName(), c.serve)) << c.format;
    EXPECT_TRUE(same(engine.getClientAudioRequestName(), c.client)) << c.format;
    EXPECT_TRUE(same(engine.getListAuxRequestName(), c.list)) << c.format;
    char buffer[24];
    // 65535 is the largest 16-bit layer number and gives the longest name: 20 characters and the
    // terminator, which fit in the 24 bytes. An invalid format still leaves a terminated string in
    // the buffer.
    engine.makeServeAuxRequestName(buffer, sizeof(buffer), 65535);
    EXPECT_STREQ(buffer, c.aux);
  }
  EXPECT_TRUE(LogCapture::has("** INTERNAL ERROR ** RyNetAudioIO::getServeAudioRequestName: have "
                              "invalid/no codec format. audio not initialized?"));
}

TEST(RyNetAudioIOTest, StatisticsAreWrittenOncePerPeriod)
{
  LogCapture capture(RyLog::Normal);
  FakeSoundCard card;
  RyNetAudioIO engine(RyNetAudioIO::SPEEX_NB_FMT, 300);
  ASSERT_TRUE(engine.init());
  engine.myStatsReportFreq = 0.5;
  // Removes what init() logged, so that the next check sees statistics lines alone.
  LogCapture::clearLines();
  engine.logStatistics(); // less than a whole second
  EXPECT_TRUE(LogCapture::lines().empty());
  RyTime past;
  // Moving the last report two seconds back avoids waiting: 100 frames over 2 s are reported as
  // 50.00 per second.
  past.addMsec(-2000);
  engine.setLastStatisticsTime(past);
  engine.count(RyNetAudioIO::FRAMES_PLAYED, 100);
  engine.count(RyNetAudioIO::OUTPUT_QUEUE_FULL, 3);
  engine.logStatistics();
  EXPECT_TRUE(LogCapture::has("RyNetAudioIO: | audio playback:  50.00 fps; decoding rate: 0.00 "
                              "fps; current queue size: 0"));
  EXPECT_TRUE(LogCapture::has("RyNetAudioIO: | input queue was full 0 times. output queue was "
                              "full 3 times."));
  // Counters used for rates start again after a report, while the number of times a queue was full
  // goes on adding up.
  EXPECT_EQ(engine.getCounter(RyNetAudioIO::FRAMES_PLAYED), 0);
  EXPECT_EQ(engine.getCounter(RyNetAudioIO::OUTPUT_QUEUE_FULL), 3);
  const size_t lines = LogCapture::lines().size();
  // The report above renewed the time of the last one, so a call right after it must write
  // nothing.
  engine.logStatistics();
  EXPECT_EQ(LogCapture::lines().size(), lines);
}

TEST(RyNetAudioIOTest, WholeRecordingsRoundTripAndCorruptBuffersAreRefused)
{
  LogCapture capture;
  FakeSoundCard card;
  RyNetAudioIO engine(RyNetAudioIO::SPEEX_NB_FMT, 300);
  ASSERT_TRUE(engine.init());
  // Three whole frames and 50 samples more. The rest doesn't fill a frame and isn't encoded, so
  // 530 samples come back as 480.
  std::vector<short> tone = makeTone(440, 8000, 3 * 160 + 50, 6000);
  std::vector<unsigned char> buffer(2048);
  const int used = engine.encodePCM16(tone.data(), static_cast<int>(tone.size()), buffer.data(),
                                      static_cast<int>(buffer.size()));
  ASSERT_GT(used, 4);
  uint32_t frames = 0;
  // The buffer begins with a 32-bit frame count, followed by a 32-bit length and the data for each
  // frame. Copying with memcpy() avoids reading through a misaligned pointer.
  std::memcpy(&frames, buffer.data(), 4);
  EXPECT_EQ(frames, 3u);
  std::vector<short> out(3 * 160);
  EXPECT_EQ(engine.decodePCM16(buffer.data(), used, out.data(), static_cast<int>(out.size())),
            480);

  // Too small for the second frame.
  uint32_t first = 0;
  std::memcpy(&first, buffer.data() + 4, 4);
  // Room for the count, the first length and the first frame, then 3 bytes, which can't hold even
  // the 4-byte length of the second frame.
  std::vector<unsigned char> small(4 + 4 + first + 3);
  EXPECT_EQ(engine.encodePCM16(tone.data(), 480, small.data(), static_cast<int>(small.size())), -2);

  // Cut short, or claiming more than it holds: decoding stops inside it.
  struct Case
  {
    const char *name;
    int size;
    uint32_t frames;
    int expected;
  };
  // A negative result is minus the number of samples decoded before the stop. Cut inside frame 3,
  // two frames are done: -320. With a count of 9 but three frames of data: -480. With room for 200
  // samples, one frame fits: -160.
  for (const Case &c : {Case{"cut inside frame 3", used - 5, 3, -320},
                        Case{"count beyond the data", used, 9, -480},
                        Case{"no room to decode", used, 3, -160}})
  {
    // The copy holds exactly c.size bytes, so the decoder gets no spare data behind the cut. The
    // frame count is then replaced with the one the case claims.
    std::vector<unsigned char> copy(buffer.begin(), buffer.begin() + c.size);
    std::memcpy(copy.data(), &c.frames, 4);
    const int room = std::string(c.name) == "no room to decode" ? 200 : 480;
    std::vector<short> target(room);
    EXPECT_EQ(engine.decodePCM16(copy.data(), c.size, target.data(), room), c.expected) << c.name;
  }
  // Three bytes can't hold the frame count. -2 differs from the results above, which are multiples
  // of 160.
  EXPECT_EQ(engine.decodePCM16(buffer.data(), 3, out.data(), 480), -2);
}

TEST(RyNetAudioIOTest, RawInputFramesArePaddedAveragedAndCutToTheCallersBuffer)
{
  FakeSoundCard card;
  RyNetAudioIO engine(RyNetAudioIO::SPEEX_NB_FMT, 300);
  ASSERT_TRUE(engine.init());
  // One lock is held across all the pushes and pops below, as the _NoLock methods require.
  engine.lockInputFrames();
  engine.pushInputFrame_NoLock(std::vector<short>(160, 5000).data(), 160, 1);
  std::vector<short> frame(160, -1);
  // 100 bytes are 50 samples. The result is still 160, the length of the queued frame, not the
  // amount copied.
  EXPECT_EQ(engine.popInputFrame_NoLock(frame.data(), 100), 160);
  EXPECT_EQ(frame[49], 5000);
  EXPECT_EQ(frame[50], -1); // only 100 bytes copied
  // A short stereo frame in the same slot: channels averaged, the rest silent.
  std::vector<short> stereo;
  for (int i = 0; i < 100; ++i)
  {
    stereo.push_back(1000);
    stereo.push_back(3000);
  }
  // The count is per channel: 100 pairs make 100 mono samples of (1000 + 3000) / 2 = 2000, and
  // samples 100 to 159 become silence.
  engine.pushInputFrame_NoLock(stereo.data(), 100, 2);
  EXPECT_EQ(engine.popInputFrame_NoLock(frame.data(), 320), 160);
  EXPECT_EQ(frame[99], 2000);
  EXPECT_EQ(frame[100], 0);
  // An empty queue gives -1, not 0.
  EXPECT_EQ(engine.popInputFrame_NoLock(frame.data(), 320), -1);
  engine.unlockInputFrames();
}

TEST(RyNetAudioIOTest, LocalSoundIsQueuedInWholeFramesAtTheDevicesRate)
{
  LogCapture capture;
  ScratchDir dir;
  FakeSoundCard card;
  RyNetAudioIO engine(RyNetAudioIO::SPEEX_NB_FMT, 300);
  ASSERT_TRUE(engine.init());
  std::vector<short> samples(500, 1234);
  // 500 samples are three frames of 160 and 20 left over; the remainder isn't queued.
  EXPECT_TRUE(engine.playSound_PCM16(samples.data(), 500));
  EXPECT_EQ(engine.getOutputQueueSize(), 3);
  engine.clearOutputQueue();

  // A raw file of 320 samples: two frames.
  const std::string raw = dir.file("voice.raw");
  FILE *f = fopen(raw.c_str(), "wb");
  // The file is plain 16-bit samples in the machine's byte order, without a header, so its rate
  // must already be that of the device.
  fwrite(std::vector<short>(320, 42).data(), 2, 320, f);
  fclose(f);
  EXPECT_TRUE(engine.playSound_PCM16File(raw.c_str()));
  EXPECT_EQ(engine.getOutputQueueSize(), 2);
  engine.clearOutputQueue();
  EXPECT_FALSE(engine.playSound_PCM16File(dir.file("missing.raw").c_str()));
  EXPECT_TRUE(LogCapture::contains("RyNetAudio: Could not open file \""));

  // A 16000 Hz stereo file on the 8000 Hz device: mono frames of the
  // channels' mean.
  const std::string wav = dir.file("stereo.wav");
  {
    // Scoped, so that the writer is gone before the file is opened for playing.
    RySoundFile out(wav.c_str());
    ASSERT_TRUE(out.openForWriting(16000, 2));
    std::vector<short> interleaved;
    // 640 pairs at 16000 Hz last 40 ms. At 8000 Hz that is 320 mono samples, the two frames
    // expected below.
    for (int i = 0; i < 640; ++i)
    {
      interleaved.push_back(1000);
      interleaved.push_back(3000);
    }
    ASSERT_TRUE(out.writeSamples(interleaved.data(), static_cast<int>(interleaved.size())));
  }
  EXPECT_TRUE(engine.playSoundFile(wav.c_str()));
  EXPECT_EQ(engine.getOutputQueueSize(), 2);
  // The last sample of the first frame shows that it was filled to its end with the mean of 1000
  // and 3000.
  EXPECT_EQ(engine.getOutputQueue()->front().data[159], 2000);

  // An 8000 Hz file on a 16000 Hz device is refused.
  const std::string low = dir.file("low.wav");
  {
    RySoundFile out(low.c_str());
    ASSERT_TRUE(out.openForWriting(8000, 1));
    ASSERT_TRUE(out.writeSamples(samples.data(), 500));
  }
  // The wide-band engine runs at 16000 Hz. Conversion works downwards only, so a file with a lower
  // rate has to be refused instead of being played too fast.
  RyNetAudioIO wide(RyNetAudioIO::SPEEX_WB_FMT, 300);
  ASSERT_TRUE(wide.init());
  EXPECT_FALSE(wide.playSoundFile(low.c_str()));
  EXPECT_TRUE(LogCapture::has("RyNetAudioIO::playSoundFile: error, I can only down-sample to "
                              "16000 Hz from a higher rate (your file is 8000 Hz)."));
}

TEST(RyNetAudioIOTest, TheAudioSectionTunesTheEncoderWhenTheConfigurationIsProcessed)
{
  // Declared outside the block, so that it outlives the engine and can be processed once more
  // after the engine is gone.
  RyConfig config;
  {
    RyNetAudioIO engine(RyNetAudioIO::SPEEX_NB_FMT, 10);
    engine.addToConfig(&config, "Audio");
    RyConfigSection *section = config.findSection("Audio");
    ASSERT_NE(section, nullptr);
    std::vector<std::string> names;
    for (const RyConfigArg &arg : *section->getParams())
      names.push_back(arg.getName());
    EXPECT_EQ(names, (std::vector<std::string>{"EncodingQuality", "EncoderFilterNoise",
                                               "EncoderFilterNoiseAGC", "StatsReportFreq", "VBR",
                                               "VAD", "EncodingComplexity"}));
    EXPECT_EQ(section->findParam("EncodingComplexity")->getMaxInt(), 8);
    EXPECT_EQ(section->findParam("StatsReportFreq")->getPriority(), 2);

    // Writing the fields stands in for loading a file. The encoder takes the new values when the
    // callbacks run, not when the fields change.
    engine.myEncodingQuality = 3;
    engine.myEncodingComplexity = 7;
    engine.myEncoderFilterNoise = false;
    EXPECT_TRUE(config.runProcessFileCallbacks(true));
    Speex *speex = dynamic_cast<Speex *>(engine.getCodec());
    ASSERT_NE(speex, nullptr);
    EXPECT_FLOAT_EQ(speex->getQuality(), 3.0f);
    EXPECT_EQ(speex->getComplexity(), 7);
    EXPECT_FALSE(speex->getDenoise());
  }
  // The engine took its callback away when it went.
  EXPECT_TRUE(config.runProcessFileCallbacks(true));
}

TEST(RyNetAudioIOTest, ClosingTheStreamWhileTheSoundThreadWaitsForTheLockEndsBoth)
{
  // The sound thread's callback takes the device lock, and closing a stream
  // waits for its callback: a close made under the lock hung both threads.
  FakeSoundCard card;
  // On the heap because a hang must leave the engine alive: the test then returns without deleting
  // it, where a local object would be destroyed under the running threads.
  auto *engine = new RyNetAudioIO(RyNetAudioIO::SPEEX_NB_FMT, 300);
  ASSERT_TRUE(engine->init());
  ASSERT_TRUE(engine->startOutput());
  ASSERT_TRUE(engine->startInput());
  PortAudio *device = deviceOf(*engine);
  std::atomic<bool> done{false};
  std::thread closer([&]() {
    device->lock();
    // The pause gives the card's thread time to enter its callback and block there; without it the
    // shutdown might meet no waiting callback and the test would prove nothing.
    RyUtil::sleep(30); // the card's thread now waits for the lock in its callback
    engine->shutdown();
    device->unlock();
    done = true;
  });
  // Waits about 10 s at most. Joining at once would block the whole test run if the shutdown hung.
  for (int waited = 0; !done && waited < 10000; waited += 10)
    RyUtil::sleep(10);
  if (!done)
  {
    // Both threads hang: nothing here can end them.
    ADD_FAILURE() << "the shutdown did not return";
    closer.detach();
    return;
  }
  closer.join();
  // The device belongs to the engine and is still reachable after shutdown(), so it is asked
  // before the engine is deleted.
  EXPECT_FALSE(device->isStreamOpen());
  delete engine;
}
