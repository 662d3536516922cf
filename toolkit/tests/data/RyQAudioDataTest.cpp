/*
 * Checks the plain audio subject without a connection: capabilities answer no, levels answer -1,
 * and the talk and listen switches can be set and put back, with changes made close together
 * sharing one dataChanged().
 */
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "RyQAudioData.h"
#include "RyQSignalSpy.h"

TEST(RyQAudioDataTest, ThePlainSubjectKeepsItsSwitchesAndAnswersNoToEverything)
{
  RyQAudioData audio(3);
  EXPECT_EQ(audio.robotId(), 3);
  EXPECT_EQ(audio.objectName(), QString("Audio Data"));
  EXPECT_EQ(audio.getMutex(), audio.getMutex());
  EXPECT_FALSE(audio.canListen() || audio.canTalk() || audio.canSetServerVolume() ||
               audio.canSetServerRecordLevel() || audio.hasLocalMixer() || audio.hasAuxLayers() ||
               audio.canSetLocalVolume() || audio.canSetLocalRecordLevel() ||
               audio.serverCanServeAudio() || audio.serverCanPlayAudio() ||
               audio.isLocalAudioOpen() || audio.canAdjustLevels() || audio.hasTalkSwitch());
  // The value -1 lies outside any real level and marks one that is not supported.
  for (double level : {audio.getLocalVolume(), audio.getLocalRecordLevel(), audio.getServerVolume(),
                       audio.getServerRecordLevel()})
    EXPECT_EQ(level, -1);

  int changes = 0;
  QObject::connect(&audio, &RyQDataSubject::dataChanged, [&]() { ++changes; });
  audio.setTalking(true);
  audio.setTalking(true);
  EXPECT_TRUE(audio.isTalking());
  QCoreApplication::processEvents();
  EXPECT_EQ(changes, 1); // two requests while one was pending
  audio.setTalking(false);
  // Restoring brings back the value from before the last set call: talking was true before false,
  // listening was false before true.
  audio.restoreTalking();
  EXPECT_TRUE(audio.isTalking());
  audio.setListening(true);
  audio.restoreListening();
  EXPECT_FALSE(audio.isListening());
}
