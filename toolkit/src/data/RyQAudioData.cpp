/*
 * Keeps whether a robot's audio is being listened to and talked to, and gives the plain answers
 * for everything else: no abilities, levels of -1 and setters that do nothing. Each switch
 * remembers its previous state, so that a restore call can go back to it. The state is changed
 * under the object's recursive mutex, and the change notice is posted after the lock is released.
 */
#include "RyQAudioData.h"

RyQAudioData::RyQAudioData(int robotId) : RyQDataSubject(nullptr, nullptr, nullptr, false), myRobotId(robotId)
{
  setObjectName(QStringLiteral("Audio Data"));
}

RyQAudioData::~RyQAudioData() = default;

int RyQAudioData::robotId() { return myRobotId; }

QRecursiveMutex *RyQAudioData::getMutex() { return &myMutex; }

bool RyQAudioData::isListening() { return lockedValue(myIsListening, "RyQAudioData::isListening()"); }

bool RyQAudioData::isTalking() { return lockedValue(myIsTalking, "RyQAudioData::isTalking()"); }

// Here every ability is denied, which matches the empty setters and the -1 levels further down.
bool RyQAudioData::canListen() { return false; }
bool RyQAudioData::canTalk() { return false; }
bool RyQAudioData::canSetServerVolume() { return false; }
bool RyQAudioData::canSetServerRecordLevel() { return false; }
bool RyQAudioData::hasLocalMixer() { return false; }
bool RyQAudioData::hasAuxLayers() { return false; }
bool RyQAudioData::canSetLocalVolume() { return false; }
bool RyQAudioData::canSetLocalRecordLevel() { return false; }
bool RyQAudioData::serverCanServeAudio() { return false; }
bool RyQAudioData::serverCanPlayAudio() { return false; }
bool RyQAudioData::isLocalAudioOpen() { return false; }
bool RyQAudioData::hasTalkSwitch() { return false; }

// One of the three abilities is enough. It is worked out from them at each call, so it holds no
// state that could go stale.
bool RyQAudioData::canAdjustLevels()
{
  return canSetServerVolume() || canSetServerRecordLevel() || hasLocalMixer();
}

// Saves the old state before it is overwritten, even if the value doesn't change: after two calls
// with true, the remembered state is true as well.
void RyQAudioData::setListening(bool on)
{
  lock("RyQAudioData::setListening()");
  myWasListening = myIsListening;
  myIsListening = on;
  unlock("RyQAudioData::setListening()");
  postDataChanged();
}

void RyQAudioData::setTalking(bool on)
{
  lock("RyQAudioData::setTalking()");
  myWasTalking = myIsTalking;
  myIsTalking = on;
  unlock("RyQAudioData::setTalking()");
  postDataChanged();
}

// -1 stands for a level that isn't available.
double RyQAudioData::getLocalVolume() { return -1; }
double RyQAudioData::getLocalRecordLevel() { return -1; }
double RyQAudioData::getServerVolume() { return -1; }
double RyQAudioData::getServerRecordLevel() { return -1; }
void RyQAudioData::setLocalVolume(double) {}
void RyQAudioData::setLocalRecordLevel(double) {}
void RyQAudioData::setServerVolume(double) {}
void RyQAudioData::setServerRecordLevel(double) {}
void RyQAudioData::setInputSignalMultiplier(double) {}
void RyQAudioData::setOutputSignalMultiplier(double) {}

// Goes through setListening(), which swaps the two states. After on and then off, one restore
// gives on again and a second one gives off. The argument is read before the remembered state is
// overwritten.
void RyQAudioData::restoreListening()
{
  setListening(lockedValue(myWasListening, "RyQAudioData::restoreListening()"));
}

void RyQAudioData::restoreTalking()
{
  setTalking(lockedValue(myWasTalking, "RyQAudioData::restoreTalking()"));
}
