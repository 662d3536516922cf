/*
 * Checks sound file reading, writing and frame delivery against files made on the spot in a
 * scratch directory. The tests mostly describe a file with Wav, turn it into bytes, write it out
 * and open it with RySoundFile, so one changed field gives one odd or broken header. For delivery,
 * processFile() hands the frames to a Collector, which keeps them for comparison. Refusals are
 * checked through the log as well as the return value, so the message texts here must match the
 * reader's wording.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "LogCapture.h"
#include "RySoundFile.h"
#include "ScratchDir.h"
#include "ToneHelpers.h"

namespace
{
// Writes the low byte first, as WAV requires, whatever the host's own order: 0x1234 is stored as
// 34 12.
void put16(std::string &s, uint16_t v)
{
  s += static_cast<char>(v & 0xff);
  s += static_cast<char>(v >> 8);
}
void put32(std::string &s, uint32_t v)
{
  for (int i = 0; i < 4; ++i)
    s += static_cast<char>((v >> (8 * i)) & 0xff);
}

// A WAV file built from parts, so that each case can break one of them.
struct Wav
{
  // The defaults describe mono 16-bit PCM at 8000 Hz. align is the byte count of one sample across
  // the channels and is not derived, so a test that changes channels or bits must set it too.
  uint16_t tag = 1, channels = 1, align = 2, bits = 16;
  uint32_t rate = 8000, fmtLength = 16;
  std::string before;    // chunks before "fmt "
  std::string data;      // sample bytes
  bool fmtFirst = true;
  std::string riff = "RIFF", wave = "WAVE";

  std::string bytes() const
  {
    std::string fmt = "fmt ";
    put32(fmt, fmtLength);
    std::string record;
    put16(record, tag);
    put16(record, channels);
    put32(record, rate);
    put32(record, rate * align);
    put16(record, align);
    put16(record, bits);
    // Pads the 16-byte record with zeros when fmtLength is larger: 18 gives the two extra bytes
    // that the reader has to skip.
    record.resize(fmtLength, '\0');
    fmt += record;
    std::string dataChunk = "data";
    put32(dataChunk, static_cast<uint32_t>(data.size()));
    dataChunk += data;
    // With fmtFirst false the fmt chunk is left out entirely rather than placed after the data.
    std::string body = wave + before + (fmtFirst ? fmt + dataChunk : dataChunk);
    std::string file = riff;
    // The RIFF length counts what follows it, including the WAVE tag, and so is the file size less
    // 8.
    put32(file, static_cast<uint32_t>(body.size()));
    return file + body;
  }
};

std::string samples16(const std::vector<short> &samples)
{
  std::string s;
  for (short v : samples)
    put16(s, static_cast<uint16_t>(v));
  return s;
}

struct Collector
{
  bool take(short *samples, int n)
  {
    // Copies the samples, so that a frame stays valid whatever becomes of the buffer after the
    // callback returns.
    frames.emplace_back(samples, samples + n);
    return true;
  }
  std::vector<std::vector<short>> frames;
};

std::vector<std::vector<short>> processFile(const std::string &path, int frameSize, int rate)
{
  RySoundFile file(path.c_str());
  // These are EXPECT checks because ASSERT returns without a value, which does not compile in a
  // function that returns the frames.
  EXPECT_TRUE(file.openForReading());
  Collector collector;
  RyRetFunctor2C<bool, Collector, short *, int> callback(&collector, &Collector::take);
  EXPECT_TRUE(file.process(&callback, frameSize, rate));
  return collector.frames;
}
}

TEST(RySoundFileTest, WrittenFilesReadBackWithTheirHeaderLengthsCurrent)
{
  ScratchDir dir;
  const std::string path = dir.file("tone.wav");
  std::vector<short> tone = makeTone(300, 8000, 1000, 20000);
  {
    // The inner scope destroys the writer before the file is read back.
    RySoundFile out(path.c_str());
    ASSERT_TRUE(out.openForWriting(8000, 1));
    ASSERT_TRUE(out.writeSamples(tone.data(), 400));
    ASSERT_TRUE(out.writeSamples(tone.data() + 400, 600));
  }
  std::ifstream in(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // 44 header bytes and 1000 samples of 2 bytes make 2044. The RIFF length at offset 4 leaves out
  // the first 8 bytes, giving 2036, and the data length at offset 40 counts the samples alone,
  // giving 2000.
  ASSERT_EQ(bytes.size(), 2044u);
  uint32_t riff = 0, data = 0;
  std::memcpy(&riff, bytes.data() + 4, 4);
  std::memcpy(&data, bytes.data() + 40, 4);
  EXPECT_EQ(riff, 2036u);
  EXPECT_EQ(data, 2000u);

  RySoundFile file(path.c_str());
  ASSERT_TRUE(file.openForReading());
  EXPECT_EQ(file.getSampleRate(), 8000u);
  EXPECT_EQ(file.getChannels(), 1);
  EXPECT_EQ(file.getNumSamples(), 1000u);
  // Asks for 200 samples more than the file has: the first read reports the 1000 it got, and the
  // next one reports 0 at the end.
  std::vector<short> back(1200);
  EXPECT_EQ(file.readSamples(back.data(), 1200), 1000);
  back.resize(1000);
  EXPECT_EQ(back, tone);
  EXPECT_EQ(file.readSamples(back.data(), 10), 0);
}

TEST(RySoundFileTest, EverySampleWidthComesOutAtTheFullSixteenBitRange)
{
  ScratchDir dir;
  struct Case
  {
    const char *name;
    uint16_t align;
    std::string data;
    std::vector<short> expected;
  };
  // Full scale up, full scale down and half scale. The upper 16 bits of these values are the
  // expected 32767, -32768 and 16384.
  std::string wide;
  put32(wide, 0x7fffffff);
  put32(wide, 0x80000000);
  put32(wide, 0x40000000);
  // 8-bit WAV samples are unsigned with silence at 128, so a byte comes out as (byte - 128) * 256:
  // 0xff gives 127 * 256 = 32512 and 0x00 gives -32768. The explicit length of 4 is needed because
  // the string holds a zero byte, which would otherwise end it.
  const std::vector<Case> cases = {
    {"8-bit", 1, std::string("\xff\x00\x80\xc0", 4), {32512, -32768, 0, 16384}},
    {"16-bit", 2, samples16({32767, -32768, 100}), {32767, -32768, 100}},
    {"32-bit", 4, wide, {32767, -32768, 16384}}};
  for (const Case &c : cases)
  {
    Wav wav;
    wav.align = c.align;
    wav.bits = c.align * 8;
    wav.data = c.data;
    const std::string path = dir.write(std::string(c.name) + ".wav", wav.bytes());
    RySoundFile file(path.c_str());
    ASSERT_TRUE(file.openForReading()) << c.name;
    std::vector<short> out(8);
    ASSERT_EQ(file.readSamples(out.data(), 8), static_cast<int>(c.expected.size())) << c.name;
    out.resize(c.expected.size());
    EXPECT_EQ(out, c.expected) << c.name;
  }
}

TEST(RySoundFileTest, HeadersAreReadAroundExtraChunksAndMalformedOnesRefusedWithAMessage)
{
  LogCapture capture;
  ScratchDir dir;
  std::string list = "LIST";
  put32(list, 6);
  list += "abcdef";
  // The chunk claims almost 2 GB, yet just the short fmt and data chunks follow it, so skipping it
  // must run into the end of the file.
  std::string hugeChunk = "JUNK";
  put32(hugeChunk, 0x7ffffff0);

  struct Case
  {
    const char *name;
    std::function<void(Wav &)> change;
    bool opens;
    const char *message; // a line that must appear
  };
  const std::vector<Case> cases = {
    {"LIST chunk first", [&](Wav &w) { w.before = list; }, true,
     "RySoundFile: Skipping unrecognized chunk while looking for 'fmt ' (6 bytes): 'LIST'."},
    {"data before fmt", [](Wav &w) { w.fmtFirst = false; }, true,
     "RySoundFile: Warning: file does not contain format parameters before data. Using default "
     "format parameters.."},
    {"18-byte fmt", [](Wav &w) { w.fmtLength = 18; }, true,
     "RySoundFile: Skipping extra 2 bytes of fmt chunk."},
    {"stereo 16-bit", [](Wav &w) { w.channels = 2, w.align = 4; }, true, ""},
    {"float samples", [](Wav &w) { w.tag = 3; }, false,
     "Unsupported format (Only uncompressed data is supported (Code 0 or 1))"},
    {"stereo 32-bit", [](Wav &w) { w.channels = 2, w.align = 8; }, false,
     "Incorrect format (only 8, 16, and 32-bit samples are supported)"},
    {"no channels", [](Wav &w) { w.channels = 0; }, false,
     "Incorrect format (only 8, 16, and 32-bit samples are supported)"},
    {"more channels than bytes", [](Wav &w) { w.channels = 4, w.align = 2; }, false,
     "Incorrect format (block alignment does not match the channel count)"},
    {"zero rate", [](Wav &w) { w.rate = 0; }, false, "Incorrect format (sample rate is 0)"},
    {"not RIFF", [](Wav &w) { w.riff = "RIFX"; }, false, "Incorrect format (no RIFF tag)"},
    {"not WAVE", [](Wav &w) { w.wave = "AVI "; }, false,
     "Incorrect format (file does not have WAVE type)"},
    {"chunk longer than the file", [&](Wav &w) { w.before = hugeChunk; }, false,
     "Unexpected end of file"}};
  for (const Case &c : cases)
  {
    LogCapture::clearLines();
    Wav wav;
    wav.data = samples16({1, 2, 3, 4});
    // The change is applied last, to an otherwise valid file, so a refusal can be put down to that
    // one change.
    c.change(wav);
    const std::string path = dir.write("case.wav", wav.bytes());
    RySoundFile file(path.c_str());
    EXPECT_EQ(file.openForReading(), c.opens) << c.name;
    // An empty message means that the case has no line to look for.
    if (*c.message)
    {
      EXPECT_TRUE(LogCapture::contains(c.message)) << c.name;
    }
    if (c.opens)
    {
      // Opening is not enough: samples must also come out, which shows that the reader ended up at
      // the data after the skipped chunks.
      short out[8];
      EXPECT_GT(file.readSamples(out, 8), 0) << c.name;
    }
  }

  // Truncated anywhere in the header: the end-of-file message, never a
  // read past the end.
  Wav wav;
  wav.data = samples16({1, 2});
  const std::string whole = wav.bytes();
  // The header takes 12 bytes for RIFF and WAVE, 24 for fmt and 8 for the data tag and length, 44
  // together. The cuts run from 0 to 42, so even the longest one leaves the header incomplete.
  for (size_t cut = 0; cut < 44; cut += 3)
  {
    LogCapture::clearLines();
    const std::string path = dir.write("cut.wav", whole.substr(0, cut));
    RySoundFile file(path.c_str());
    EXPECT_FALSE(file.openForReading()) << cut;
    EXPECT_TRUE(LogCapture::contains("RySoundFile: could not read file")) << cut;
  }
  RySoundFile missing(dir.file("missing.wav").c_str());
  EXPECT_FALSE(missing.openForReading());
  EXPECT_TRUE(LogCapture::contains("Could not open file for reading."));
}

TEST(RySoundFileTest, ProcessDeliversMonoFramesAtTheLowerRateWithoutDroppingSound)
{
  ScratchDir dir;
  // 16000 Hz to 8000 Hz: every second sample.
  {
    std::vector<short> ramp(1000);
    for (int i = 0; i < 1000; ++i)
      ramp[i] = static_cast<short>(i);
    Wav wav;
    wav.rate = 16000;
    wav.data = samples16(ramp);
    auto frames = processFile(dir.write("ramp.wav", wav.bytes()), 160, 8000);
    ASSERT_EQ(frames.size(), 4u); // 500 samples: 160, 160, 160, 20
    EXPECT_EQ(frames[0][0], 0);
    EXPECT_EQ(frames[0][1], 2);
    // Frame 1 starts at output sample 160, which is input sample 320. The ramp's values equal
    // their index, so a sample lost or repeated between frames would show here.
    EXPECT_EQ(frames[1][0], 320);
    EXPECT_EQ(frames[3].size(), 20u);
  }
  // Stereo: the channels' mean.
  {
    Wav wav;
    wav.channels = 2;
    wav.align = 4;
    wav.data = samples16({1000, 3000, -1000, -3001});
    auto frames = processFile(dir.write("stereo.wav", wav.bytes()), 160, 8000);
    ASSERT_EQ(frames.size(), 1u);
    // (1000 + 3000) / 2 is 2000. (-1000 - 3001) / 2 is -2000.5, which is expected to lose its
    // fraction toward zero, not to round down to -2001.
    EXPECT_EQ(frames[0], (std::vector<short>{2000, -2000}));
  }
  // 44100 Hz to 16000 Hz: a second of tone stays a second, at its pitch.
  {
    Wav wav;
    wav.rate = 44100;
    // 44100 / 16000 is 2.75625, not a whole step as in the ramp case, so an error in carrying the
    // fraction would change the length or the pitch.
    wav.data = samples16(makeTone(440, 44100, 44100, 10000));
    auto frames = processFile(dir.write("cd.wav", wav.bytes()), 320, 16000);
    std::vector<short> all;
    for (const auto &f : frames)
      all.insert(all.end(), f.begin(), f.end());
    EXPECT_NEAR(static_cast<double>(all.size()), 16000.0, 2.0);
    EXPECT_NEAR(frequencyOf(all.data(), static_cast<int>(all.size()), 16000), 440.0, 2.0);
  }
  // Up-sampling and several output channels are refused.
  Wav wav;
  wav.data = samples16({1, 2, 3});
  const std::string path = dir.write("low.wav", wav.bytes());
  RySoundFile file(path.c_str());
  ASSERT_TRUE(file.openForReading());
  Collector collector;
  RyRetFunctor2C<bool, Collector, short *, int> callback(&collector, &Collector::take);
  EXPECT_FALSE(file.process(&callback, 160, 16000));
  EXPECT_FALSE(file.process(&callback, 160, 8000, 2));
}
