// Sounds on the local sound device, over a simulated sound card: none where
// the computer has no device, files played one after the other where it
// has one, a file the device cannot take refused without stopping the
// next.

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <vector>

#include "../../../robotlib/tests/audio/FakeSoundCard.h"
#include "RyQSound.h"
#include "RySoundFile.h"

namespace
{
/// A mono WAV file of the rate holding count samples of one value.
bool writeWav(const QString &path, int rate, int count, short value)
{
  RySoundFile file(QFile::encodeName(path).constData());
  if (!file.openForWriting(static_cast<uint16_t>(rate), 1))
    return false;
  const std::vector<short> samples(count, value);
  return file.writeSamples(samples.data(), count);
}

/// Where the first run of about that value starts in what the card
/// played; -1 when it never played it.
int firstAt(const std::vector<short> &played, short value)
{
  for (size_t i = 0; i < played.size(); ++i)
    if (played[i] > value - 100 && played[i] < value + 100)
      return static_cast<int>(i);
  return -1;
}

int countOf(const std::vector<short> &played, short value)
{
  int count = 0;
  for (short sample : played)
    if (sample > value - 100 && sample < value + 100)
      ++count;
  return count;
}
} // namespace

TEST(RyQSoundTest, PlaysOnTheDeviceInTurnAndNothingWithoutOne)
{
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString first = dir.filePath("first.wav");
  const QString second = dir.filePath("second.wav");
  const QString low = dir.filePath("low.wav");
  ASSERT_TRUE(writeWav(first, 8000, 640, 1000));
  ASSERT_TRUE(writeWav(second, 8000, 640, -2000));
  ASSERT_TRUE(writeWav(low, 4000, 640, 3000));

  FakeSoundCard card;
  // The device goes before the simulated card does, even on a failure.
  struct DeviceCloser
  {
    ~DeviceCloser() { RyQSound::closeDevice(); }
  } closer;

  card.devices = 0;
  RyQSound::closeDevice();
  EXPECT_FALSE(RyQSound::isAvailable());
  EXPECT_FALSE(RyQSound::play(first));
  EXPECT_TRUE(RyQSound::waitUntilPlayed());
  EXPECT_TRUE(card.playedSamples().empty());

  card.devices = 1;
  RyQSound::closeDevice();
  EXPECT_TRUE(RyQSound::isAvailable());
  EXPECT_FALSE(RyQSound::play(QString()));
  EXPECT_TRUE(RyQSound::play(first));
  EXPECT_TRUE(RyQSound::play(low));
  EXPECT_TRUE(RyQSound::play(second));
  ASSERT_TRUE(RyQSound::waitUntilPlayed());
  const std::vector<short> played = card.playedSamples();
  EXPECT_GE(countOf(played, 1000), 600);
  EXPECT_GE(countOf(played, -2000), 600);
  EXPECT_EQ(countOf(played, 3000), 0) << "a rate below the device's is refused";
  EXPECT_LT(firstAt(played, 1000), firstAt(played, -2000)) << "played in turn";
}
