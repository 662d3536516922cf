/*
 * Connects the audio data of one robot to a network audio client. It answers what can be done by
 * combining the state of the local audio with what the server offers, and switches receiving and
 * sending on and off under the object's lock. Level reports and the talk switch arrive through
 * functors set up in the constructor; they store values or post events, and customEvent() turns
 * the talk switch event into a signal. release() takes the functors off the client and frees what
 * the constructor made.
 */
#include "RyQClientAudioData.h"

#include <QVariant>
#include <QtDebug>

#include "RyClientBase.h"
#include "RyLog.h"
#include "RyNetAudioClient.h"
#include "RyNetAudioIO.h"
#include "RyQEmitSignalEvent.h"
#include "RyQGlobal.h"
#include "RySerialConnection.h"

RyQClientAudioData::RyQClientAudioData(int robotId, RyClientBase *client, const char *serialPort)
  : RyQAudioData(robotId), myClient(client),
    myVolumeCB(this, &RyQClientAudioData::handleVolumeChanged),
    myRecordLevelCB(this, &RyQClientAudioData::handleRecordLevelChanged)
{
  RYQ_ASSERT(client != NULL);
  if (serialPort != nullptr)
  {
    mySerial = new RySerialConnection;
    // open() returns 0 on success. On failure the connection is dropped and myHasTalkSwitch is not
    // set, so the audio client below is given no serial connection.
    if (mySerial->open(serialPort) != 0)
    {
      RyLog::log(RyLog::Normal,
                 "RyQ Audio: Note: could not open serial connection on port \"%s\" for "
                 "microphone, ignoring.",
                 serialPort);
      delete mySerial;
      mySerial = nullptr;
    }
    else
    {
      RyLog::log(RyLog::Normal, "RyQ Audio: Using microphone button on first serial port.");
      myHasTalkSwitch = true;
    }
  }
  myAudioClient = new RyNetAudioClient(client, myHasTalkSwitch ? mySerial : nullptr);
  myAudioClient->init();
  myTalkSwitchCB = new RyFunctor1C<RyQClientAudioData, bool>(
    this, &RyQClientAudioData::handleTalkSwitch, false);
  myAudioClient->myTalkModeCallback = myTalkSwitchCB;
  myAudioClient->myVolumeCallbacks.push_back(&myVolumeCB);
  myAudioClient->myRecordLevelCallbacks.push_back(&myRecordLevelCB);
}

RyQClientAudioData::~RyQClientAudioData()
{
  release();
}

// Called by both destroy() and the destructor; the pointers set to null make a second call do
// nothing.
void RyQClientAudioData::release()
{
  if (myAudioClient != nullptr)
  {
    auto removeFirst = [](std::list<RyFunctor1<float> *> &list, RyFunctor1<float> *functor) {
      for (auto it = list.begin(); it != list.end(); ++it)
        if (*it == functor)
        {
          list.erase(it);
          return;
        }
    };
    // The level callbacks come off first, so that no report reaches this object while the client
    // is being stopped. The client goes before the talk functor and the serial connection, because
    // it was given pointers to both.
    removeFirst(myAudioClient->myVolumeCallbacks, &myVolumeCB);
    removeFirst(myAudioClient->myRecordLevelCallbacks, &myRecordLevelCB);
    myAudioClient->stopReceivingAudio();
    myAudioClient->stopSendingAudio();
    delete myAudioClient;
    myAudioClient = nullptr;
  }
  delete myTalkSwitchCB;
  myTalkSwitchCB = nullptr;
  delete mySerial;
  mySerial = nullptr;
}

void RyQClientAudioData::destroy()
{
  release();
  RyQDataSubject::destroy();
}

bool RyQClientAudioData::isLocalAudioOpen()
{
  return myAudioClient != nullptr && myAudioClient->myLocalAudioInitialized;
}

bool RyQClientAudioData::hasLocalMixer()
{
  return myAudioClient != nullptr && myAudioClient->myMixerAvailable;
}

// Talking needs both ends: local audio open here and a server that can play what is sent.
// canListen() asks instead for a server that can serve audio.
bool RyQClientAudioData::canTalk()
{
  return isLocalAudioOpen() && myAudioClient->serverCanPlayAudio();
}

bool RyQClientAudioData::canListen()
{
  return isLocalAudioOpen() && myAudioClient->serverCanServeAudio();
}

bool RyQClientAudioData::canSetServerRecordLevel()
{
  return myAudioClient != nullptr && myAudioClient->serverCanSetRecordLevel();
}

bool RyQClientAudioData::canSetServerVolume()
{
  return myAudioClient != nullptr && myAudioClient->serverCanSetVolume();
}

bool RyQClientAudioData::canSetLocalVolume() { return isLocalAudioOpen(); }

bool RyQClientAudioData::canSetLocalRecordLevel() { return isLocalAudioOpen(); }

bool RyQClientAudioData::canAdjustLevels()
{
  return canSetServerRecordLevel() || canSetServerVolume() || hasLocalMixer();
}

bool RyQClientAudioData::hasTalkSwitch() { return myHasTalkSwitch; }

bool RyQClientAudioData::hasAuxLayers()
{
  return myAudioClient != nullptr && myAudioClient->serverHasAuxLayers();
}

bool RyQClientAudioData::serverCanServeAudio()
{
  return myAudioClient != nullptr && myAudioClient->serverCanServeAudio();
}

bool RyQClientAudioData::serverCanPlayAudio()
{
  return myAudioClient != nullptr && myAudioClient->serverCanPlayAudio();
}

// Looks only at the server, so it can be true before initAudio() has opened local audio. Auxiliary
// layers alone are enough.
bool RyQClientAudioData::isAudioSupported()
{
  return myAudioClient != nullptr &&
         (myAudioClient->serverCanServeAudio() || myAudioClient->serverCanPlayAudio() ||
          myAudioClient->serverHasAuxLayers());
}

// Once audio is open, a further call returns true without signals. The mixer is looked at apart
// from the audio, so openedLocalMixer() can be emitted even when the result is false.
bool RyQClientAudioData::initAudio()
{
  if (myAudioClient == nullptr)
    return false;
  if (isLocalAudioOpen())
    return true;
  myAudioClient->initLocalAudio();
  if (isLocalAudioOpen())
    emit initializedLocalAudioIO();
  if (hasLocalMixer())
    emit openedLocalMixer();
  return isLocalAudioOpen();
}

// myWasListening takes the state before the call even if nothing changes: after two calls with
// true it is true, and the second call neither starts the client again nor posts a change.
void RyQClientAudioData::setListening(bool on)
{
  qDebug("RyQClientAudioData::setListening(%d) called.", on ? 1 : 0);
  if (myAudioClient == nullptr)
    return;
  lock("RyQClientAudioData::setListening()");
  myWasListening = myIsListening;
  if (on == myWasListening)
  {
    qDebug("RyQClientAudioData::setListening: already listening or not listening.");
    unlock("RyQClientAudioData::setListening()");
    return;
  }
  myIsListening = on;
  if (on)
  {
    myAudioClient->startReceivingAudio();
    RyLog::log(RyLog::Terse, "Started receiving audio");
  }
  else
  {
    myAudioClient->stopReceivingAudio();
    RyLog::log(RyLog::Terse, "Stopped receiving audio");
  }
  // The lock is given up before the change is posted, so it is not held while the news goes out.
  unlock("RyQClientAudioData::setListening()");
  postDataChanged();
}

// The talk switch comes through here too, so a press while already talking does not start the
// sending again.
void RyQClientAudioData::setTalking(bool on)
{
  if (!RYQ_ASSERT(myAudioClient))
    return;
  lock("RyQClientAudioData::setTalking()");
  myWasTalking = myIsTalking;
  if (on == myWasTalking)
  {
    qDebug("RyQClientAudioData::setTalking: nothing to do");
    unlock("RyQClientAudioData::setTalking()");
    return;
  }
  myIsTalking = on;
  if (on)
  {
    qDebug("RyQ: Audio: Starting to send audio");
    myAudioClient->beginSending();
    RyLog::log(RyLog::Terse, "Started sending audio");
  }
  else
  {
    qDebug("RyQ: Audio: stopping sending audio");
    myAudioClient->stopSendingAudio();
    RyLog::log(RyLog::Terse, "Stopped sending audio");
  }
  unlock("RyQClientAudioData::setTalking()");
  postDataChanged();
}

// Posts an event instead of emitting the signal here; customEvent() emits talkModeChanged() when
// the event arrives. setTalking() goes first, so that the state is already set by then.
void RyQClientAudioData::handleTalkSwitch(bool pressed)
{
  setTalking(pressed);
  postSignalEvent(new RyQEmitSignalEvent(TALK_MODE_SIGNAL_ID, new QVariant(pressed)));
}

RyNetAudioClient *RyQClientAudioData::getNetAudioClient() { return myAudioClient; }

void RyQClientAudioData::handleVolumeChanged(float volume)
{
  myReportedVolume = volume;
  postDataChanged();
}

void RyQClientAudioData::handleRecordLevelChanged(float level)
{
  myReportedRecordLevel = level;
  postDataChanged();
}

double RyQClientAudioData::getLocalVolume()
{
  return myAudioClient != nullptr ? myAudioClient->getOutputVolume() : -1;
}

double RyQClientAudioData::getLocalRecordLevel()
{
  return myAudioClient != nullptr ? myAudioClient->getRecordLevel() : -1;
}

double RyQClientAudioData::getServerVolume()
{
  if (myAudioClient == nullptr)
    return -1;
  // Asking also starts the periodic reports.  Announced changes are read
  // from our own copy: the client's may still hold the value before.
  const float stored = myAudioClient->getServerVolume(LEVEL_INTERVAL_MS);
  // Copied once, so that the test and the result use the same number even if a report arrives in
  // between. A negative value counts as no report: with 40 stored, a reported 55 gives 55 and a
  // reported -1 gives 40.
  const float reported = myReportedVolume;
  return reported >= 0 ? reported : stored;
}

double RyQClientAudioData::getServerRecordLevel()
{
  if (myAudioClient == nullptr)
    return -1;
  const float stored = myAudioClient->getServerRecordLevel(LEVEL_INTERVAL_MS);
  const float reported = myReportedRecordLevel;
  return reported >= 0 ? reported : stored;
}

void RyQClientAudioData::setLocalVolume(double volume)
{
  if (myAudioClient != nullptr)
    myAudioClient->setOutputVolume(static_cast<float>(volume));
}

void RyQClientAudioData::setLocalRecordLevel(double level)
{
  if (myAudioClient != nullptr)
    myAudioClient->setRecordLevel(static_cast<float>(level));
}

// Leaves myReportedVolume alone: once a volume has been reported, getServerVolume() returns it
// until the next report.
void RyQClientAudioData::setServerVolume(double volume)
{
  if (myAudioClient != nullptr)
    myAudioClient->setServerVolume(static_cast<float>(volume));
}

void RyQClientAudioData::setServerRecordLevel(double level)
{
  if (myAudioClient != nullptr)
    myAudioClient->setServerRecordLevel(static_cast<float>(level));
}

void RyQClientAudioData::setInputSignalMultiplier(double gain)
{
  if (myAudioClient != nullptr)
    myAudioClient->setInputSignalMultiplier(static_cast<float>(gain));
}

void RyQClientAudioData::setOutputSignalMultiplier(double gain)
{
  if (myAudioClient != nullptr)
    myAudioClient->setOutputSignalMultiplier(static_cast<float>(gain));
}

void RyQClientAudioData::customEvent(QEvent *event)
{
  if (!RYQ_ASSERT(event != NULL))
    return;
  RyQEmitSignalEvent *signalEvent = RyQEmitSignalEvent::fromEvent(event);
  if (signalEvent != nullptr && signalEvent->getSignalId() == TALK_MODE_SIGNAL_ID)
  {
    // An event without a parameter is used up without a signal; events of other kinds go on to the
    // base class.
    if (RYQ_ASSERT(signalEvent->getSignalParam() != NULL))
      emit talkModeChanged(signalEvent->getSignalParam()->toBool());
    return;
  }
  RyQDataSubject::customEvent(event);
}
