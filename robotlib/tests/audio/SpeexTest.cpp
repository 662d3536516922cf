/*
 * Runs the Speex codec on made-up tones and checks what survives: frequency, level, frame sizes
 * and settings. The usual order is to construct the codec with a format, make the settings, call
 * init() and then encode and decode frame by frame, which roundTrip() does for a whole tone. Since
 * the codec is lossy, the sound is judged by frequencyOf() and rms() within tolerances, never
 * sample by sample.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "LogCapture.h"
#include "Speex.h"
#include "ToneHelpers.h"

namespace
{
// Encodes and decodes a tone frame by frame; returns the decoded sound.
std::vector<short> roundTrip(Speex &codec, const std::vector<short> &tone, int *maxBytes)
{
  const int frame = codec.inputFrameSize();
  std::vector<short> decoded;
  std::vector<short> in(frame), out(codec.outputFrameSize());
  unsigned char bytes[128];
  // A remainder shorter than one frame is left out, so the decoded sound is as long as the input
  // only when that is a whole number of frames.
  for (size_t start = 0; start + frame <= tone.size(); start += frame)
  {
    std::memcpy(in.data(), tone.data() + start, frame * sizeof(short));
    int n = codec.encodeFrame(in.data(), bytes, sizeof(bytes));
    EXPECT_GT(n, 0);
    *maxBytes = std::max(*maxBytes, n);
    EXPECT_GE(codec.decodeFrame(bytes, n, out.data()), 0);
    decoded.insert(decoded.end(), out.begin(), out.end());
  }
  return decoded;
}
}

TEST(SpeexTest, AToneKeepsItsFrequencyAndLevelThroughBothBands)
{
  struct Case
  {
    int format;
    int frame, rate;
    const char *id;
  };
  // Both bands use 20 ms frames, 160 / 8000 and 320 / 16000, so one second of tone is exactly 50
  // frames and the decoded size can be compared with the input's.
  for (const Case &c : {Case{RyNetAudioIO::SPEEX_NB_FMT, 160, 8000, "NB"},
                        Case{RyNetAudioIO::SPEEX_WB_FMT, 320, 16000, "WB"}})
  {
    Speex codec(c.format);
    // Turned off so that noise suppression cannot alter the tone being measured.
    codec.setDenoise(false);
    ASSERT_TRUE(codec.init()) << c.id;
    EXPECT_EQ(codec.inputFrameSize(), c.frame);
    EXPECT_EQ(codec.outputFrameSize(), c.frame);
    EXPECT_EQ(codec.getSamplingRate(), c.rate);
    EXPECT_STREQ(codec.getID(), c.id);

    const std::vector<short> tone = makeTone(440, c.rate, c.rate, 8000); // one second
    int maxBytes = 0;
    std::vector<short> decoded = roundTrip(codec, tone, &maxBytes);
    ASSERT_EQ(decoded.size(), tone.size());
    EXPECT_LE(maxBytes, 128);
    // Past the codec's start-up, the decoded tone is the same tone.
    const int skip = c.rate / 5;
    // At 8000 Hz the first 1600 samples are passed over and 6400 are compared, with the same
    // stretch of the input as the reference level.
    const int n = static_cast<int>(decoded.size()) - skip;
    EXPECT_NEAR(frequencyOf(decoded.data() + skip, n, c.rate), 440.0, 5.0) << c.id;
    EXPECT_NEAR(rms(decoded.data() + skip, n), rms(tone.data() + skip, n),
                0.25 * rms(tone.data() + skip, n))
      << c.id;
  }
}

TEST(SpeexTest, SettingsMadeBeforeInitAreAppliedByIt)
{
  // Without variable bit rate the frame size follows the quality alone.
  auto frameBytes = [](float quality) {
    Speex codec(RyNetAudioIO::SPEEX_NB_FMT);
    codec.setVBR(false);
    codec.setDenoise(false);
    codec.setQuality(quality);
    EXPECT_TRUE(codec.init());
    EXPECT_FLOAT_EQ(codec.getQuality(), quality > 10 ? 10 : quality);
    int maxBytes = 0;
    // 1600 samples make 10 frames, and the largest one stands for the setting.
    roundTrip(codec, makeTone(440, 8000, 1600, 8000), &maxBytes);
    return maxBytes;
  };
  // 12 is above the top quality and is held to 10, so its frames must be as large as those made
  // with 10 itself.
  const int low = frameBytes(1), high = frameBytes(12);
  EXPECT_LT(low, high);
  EXPECT_EQ(high, frameBytes(10));

  Speex codec(RyNetAudioIO::SPEEX_NB_FMT);
  codec.setComplexity(0);
  EXPECT_EQ(codec.getComplexity(), 1);
  codec.setComplexity(20);
  EXPECT_EQ(codec.getComplexity(), 8);
}

TEST(SpeexTest, FloatSamplesBeyondFullScaleAreClippedWithAWarning)
{
  LogCapture capture(RyLog::Normal);
  Speex codec(RyNetAudioIO::SPEEX_NB_FMT);
  codec.setDenoise(false);
  ASSERT_TRUE(codec.init());
  std::vector<float> frame(160, 0.0f);
  // One sample beyond each end of the range, because the two limits have separate messages.
  frame[10] = 1.5f;
  frame[20] = -1.5f;
  unsigned char bytes[128];
  EXPECT_GT(codec.encodeFrame(frame.data(), bytes, sizeof(bytes)), 0);
  EXPECT_TRUE(LogCapture::contains("sample 1.500000 is more than 1.0; clipping."));
  EXPECT_TRUE(LogCapture::contains("sample -1.500000 is less than -1.0; clipping."));
}

TEST(SpeexTest, BadInputAndUnknownFormatsFailCleanly)
{
  struct Case
  {
    int format;
    const char *id;
    bool initialises;
  };
  for (const Case &c : {Case{RyNetAudioIO::OLD_COMPAT_FMT, "", true},
                        Case{RyNetAudioIO::NO_FMT, "???", false}, Case{7, "???", false}})
  {
    Speex codec(c.format);
    // getID() is asked before init(), so it has to answer even for a format that init() then
    // refuses.
    EXPECT_STREQ(codec.getID(), c.id);
    EXPECT_EQ(codec.init(), c.initialises) << c.format;
  }

  Speex codec(RyNetAudioIO::SPEEX_NB_FMT);
  short samples[160] = {};
  unsigned char bytes[128];
  // Not initialised yet.
  EXPECT_LT(codec.encodeFrame(samples, bytes, sizeof(bytes)), 0);
  EXPECT_LT(codec.decodeFrame(bytes, 10, samples), 0);
  ASSERT_TRUE(codec.init());
  // No data: a concealment frame.
  EXPECT_GE(codec.decodeFrame(nullptr, 0, samples), 0);
  // After shutdown, init builds the codec again.
  codec.shutdown();
  EXPECT_FALSE(codec.isInitialized());
  EXPECT_TRUE(codec.init());
  EXPECT_GT(codec.encodeFrame(samples, bytes, sizeof(bytes)), 0);
}
