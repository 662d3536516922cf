#include "RyNetAudioClient.h"

#include <cstring>

#include "RyClientBase.h"
#include "RyLog.h"
#include "RyNetAudioIO.h"
#include "RyNetPacket.h"
#include "RyScopedLock.h"
#include "RySerialConnection.h"
#include "RyUtil.h"

namespace
{
// Bytes of the packet not read yet.
int remaining(RyNetPacket *packet)
{
  return static_cast<int>(packet->getDataLength()) - static_cast<int>(packet->getDataReadLength());
}
}

RyNetAudioClient::RyNetAudioClient(RyClientBase *client, RySerialConnection *micSwitch)
  : myMicSwitch(micSwitch), myClient(client), myCycleCB(this, &RyNetAudioClient::cycleCallback),
    myServerDisconnectedCB(this, &RyNetAudioClient::serverDisconnected),
    myServeAudioCB(this, &RyNetAudioClient::handleServeAudio),
    myAudioRecLevCB(this, &RyNetAudioClient::handleAudioRecLevUpdate),
    myAudioVolCB(this, &RyNetAudioClient::handleAudioVolUpdate),
    myListAuxLayersCB(this, &RyNetAudioClient::handleListAuxLayers),
    myAuxSoundCB(this, &RyNetAudioClient::handleAuxSound)
{
  myModeMutex.setLogName("RyNetAudioClient::myModeMutex");
}

RyNetAudioClient::~RyNetAudioClient()
{
  if (myClient != nullptr && myInitialized)
  {
    myClient->removeServerShutdownCallback(&myServerDisconnectedCB);
    myClient->removeErrorDisconnectCallback(&myServerDisconnectedCB);
    if (myAudioIO != nullptr && serverCanServeAudio())
      myClient->remHandler(myAudioIO->getServeAudioRequestName(), &myServeAudioCB);
    if (myClient->hasData("AudioRecLev"))
      myClient->remHandler("AudioRecLev", &myAudioRecLevCB);
    if (myClient->hasData("AudioVol"))
      myClient->remHandler("AudioVol", &myAudioVolCB);
    if (myAudioIO != nullptr && serverHasAuxLayers())
    {
      myClient->remHandler(myAudioIO->getListAuxRequestName(), &myListAuxLayersCB);
      for (unsigned short layer : myRequestedAuxLayers)
      {
        char name[24];
        myAudioIO->makeServeAuxRequestName(name, sizeof(name), layer);
        myClient->remHandler(name, &myAuxSoundCB);
      }
    }
    myClient->removeCycleCallback(&myCycleCB);
  }
  delete myAudioIO;
  myAudioIO = nullptr;
}

void RyNetAudioClient::init()
{
  if (myClient == nullptr || myClient->getState() != RyClientBase::STATE_CONNECTED)
  {
    RyLog::log(RyLog::Normal,
               "RyNetAudioClient: Error: Cannot initialize until connected to server.");
    return;
  }
  myClient->addServerShutdownCB(&myServerDisconnectedCB, 2);
  myClient->addDisconnectOnErrorCB(&myServerDisconnectedCB, 2);
  myInitialized = true;

  int format;
  if (myClient->hasData("serveAudioWB") || myClient->hasData("listAuxAudioLayersWB") ||
      myClient->hasData("clientAudioWB"))
  {
    RyLog::log(RyLog::Normal,
               "RyNetAudioClient: Using Speex Wideband (WB) Codec since server supports it.");
    format = RyNetAudioIO::SPEEX_WB_FMT;
  }
  else if (myClient->hasData("serveAudioNB") || myClient->hasData("listAuxAudioLayersNB") ||
           myClient->hasData("clientAudioNB"))
  {
    RyLog::log(RyLog::Normal, "RyNetAudioClient: Using Speex Narrowband (NB) Codec.");
    format = RyNetAudioIO::SPEEX_NB_FMT;
  }
  else if (!myClient->hasData("serveAudio") && !myClient->hasData("clientAudio") &&
           !myClient->hasData("listAuxAudioLayers"))
  {
    format = RyNetAudioIO::NO_FMT;
    if (!myClient->hasData("AudioRecLev") && !myClient->hasData("AudioVol"))
    {
      RyLog::log(RyLog::Normal, "RyNetAudioClient: Warning: Server does not seem to support "
                                "NetAudio. Aborting initialization.");
      return;
    }
  }
  else
  {
    RyLog::log(RyLog::Normal, "RyNetAudioClient: Using Speex codec with unspecified format. This "
                              "is deprecated, please consider upgrading the server.");
    format = RyNetAudioIO::OLD_COMPAT_FMT;
  }

  if (format != RyNetAudioIO::NO_FMT)
    myAudioIO = new RyNetAudioIO(format, 300);
  if (myAudioIO != nullptr && serverCanServeAudio())
    myClient->addHandler(myAudioIO->getServeAudioRequestName(), &myServeAudioCB);
  if (myClient->hasData("AudioRecLev"))
    myClient->addHandler("AudioRecLev", &myAudioRecLevCB);
  if (myClient->hasData("AudioVol"))
    myClient->addHandler("AudioVol", &myAudioVolCB);
  if (myAudioIO != nullptr && serverHasAuxLayers())
  {
    const char *name = myAudioIO->getListAuxRequestName();
    RyLog::log(RyLog::Normal, "RyNetAudioClient: getting list of auxilliary layers (%s)", name);
    myClient->addHandler(name, &myListAuxLayersCB);
    myClient->request(name, -1);
  }
  if (myAudioIO != nullptr)
    myClient->addCycleCallback(&myCycleCB);
}

bool RyNetAudioClient::initLocalAudio()
{
  if (myClient == nullptr || myAudioIO == nullptr)
    return myMixerAvailable;
  RyLog::log(RyLog::Verbose, "RyNetAudioClient: initializing local audio");
  myLocalAudioInitialized = myAudioIO->init();
  myMixerAvailable = myAudioIO->openMixer();
  return myMixerAvailable;
}

bool RyNetAudioClient::serverCanServeAudio()
{
  const char *name = myAudioIO != nullptr ? myAudioIO->getServeAudioRequestName() : nullptr;
  return myClient != nullptr && name != nullptr && myClient->hasData(name);
}

bool RyNetAudioClient::serverCanPlayAudio()
{
  const char *name = myAudioIO != nullptr ? myAudioIO->getClientAudioRequestName() : nullptr;
  return myClient != nullptr && name != nullptr && myClient->hasData(name);
}

bool RyNetAudioClient::serverCanSetRecordLevel()
{
  return myClient != nullptr && myClient->hasData("setAudioRecLev");
}

bool RyNetAudioClient::serverCanSetVolume()
{
  return myClient != nullptr && myClient->hasData("setAudioVol");
}

bool RyNetAudioClient::serverHasAuxLayers()
{
  const char *name = myAudioIO != nullptr ? myAudioIO->getListAuxRequestName() : nullptr;
  return myClient != nullptr && name != nullptr && myClient->hasData(name);
}

// ---------------------------------------------------------------- modes

int RyNetAudioClient::getMode()
{
  RyScopedLock<RyMutex> locker(myModeMutex);
  return myMode;
}

int RyNetAudioClient::getRequestedMode()
{
  RyScopedLock<RyMutex> locker(myModeMutex);
  return myRequestedMode;
}

bool RyNetAudioClient::isMode(int mode)
{
  RyScopedLock<RyMutex> locker(myModeMutex);
  return (myMode & mode) != 0;
}

void RyNetAudioClient::addMode(int mode)
{
  RyScopedLock<RyMutex> locker(myModeMutex);
  if (((myRequestedMode & RECEIVE_MODE) && mode == SEND_MODE) ||
      ((myRequestedMode & SEND_MODE) && mode == RECEIVE_MODE))
    myRequestedMode = SEND_MODE | RECEIVE_MODE;
  else
    myRequestedMode = mode;
  if (!myInTalkMode)
    myMode = myRequestedMode;
}

void RyNetAudioClient::removeMode(int mode)
{
  RyScopedLock<RyMutex> locker(myModeMutex);
  if ((myRequestedMode & RECEIVE_MODE) && mode == RECEIVE_MODE)
    myRequestedMode = (myRequestedMode & SEND_MODE) ? SEND_MODE : 0;
  else if ((myRequestedMode & SEND_MODE) && mode == SEND_MODE)
    myRequestedMode = (myRequestedMode & RECEIVE_MODE) ? RECEIVE_MODE : 0;
  if (!myInTalkMode)
    myMode = myRequestedMode;
}

void RyNetAudioClient::enterTalkMode()
{
  if (myInTalkMode)
    return;
  const int mode = getMode();
  if (mode & RECEIVE_MODE)
    stopReceivingAudio();
  if (!(mode & SEND_MODE))
    beginSending();
  {
    RyScopedLock<RyMutex> locker(myModeMutex);
    myInTalkMode = true;
    myRequestedMode = mode;
  }
  if (myTalkModeCallback != nullptr)
    myTalkModeCallback->invoke(true);
}

void RyNetAudioClient::leaveTalkMode()
{
  if (!myInTalkMode)
    return;
  const int mode = getRequestedMode();
  if (!(mode & SEND_MODE))
    stopSendingAudio();
  if (mode & RECEIVE_MODE)
    startReceivingAudio();
  {
    RyScopedLock<RyMutex> locker(myModeMutex);
    myInTalkMode = false;
    myRequestedMode = mode;
    myMode = mode;
  }
  if (myTalkModeCallback != nullptr)
    myTalkModeCallback->invoke(false);
}

// ---------------------------------------------------------------- cycle

bool RyNetAudioClient::readTalkSwitch(bool *on)
{
  if (myMicSwitch == nullptr)
    return false;
  *on = myMicSwitch->getCarrierDetect();
  return true;
}

void RyNetAudioClient::cycleCallback()
{
  bool on = false;
  if (readTalkSwitch(&on))
  {
    if (on && !myTalkSwitchPressed)
    {
      RyLog::log(RyLog::Normal, "Mic switch pressed, entering talk mode...");
      myTalkSwitchPressed = true;
      enterTalkMode();
      return;
    }
    if (!on && myTalkSwitchPressed)
    {
      RyLog::log(RyLog::Normal, "Mic switch released, leaving talk mode...");
      myTalkSwitchPressed = false;
      // Lets the end of the last word reach the queue before talking stops.
      RyUtil::sleep(myTalkReleaseDelayMs);
      leaveTalkMode();
      return;
    }
  }
  if (myAudioIO == nullptr)
    return;
  if (isMode(SEND_MODE))
  {
    unsigned char frames[MAX_FRAMES_PER_PACKET][MAX_FRAME_BYTES];
    int lengths[MAX_FRAMES_PER_PACKET];
    int count = 0;
    while (count < MAX_FRAMES_PER_PACKET)
    {
      int length = myAudioIO->encodeInputFrame(frames[count], MAX_FRAME_BYTES);
      if (length < 0)
        break;
      lengths[count++] = length;
    }
    if (count == 0)
      return;
    RyNetPacket packet;
    packet.writeUInt8(static_cast<uint8_t>(count));
    for (int i = 0; i < count; ++i)
    {
      packet.writeInt32(lengths[i]);
      packet.writeBytes(reinterpret_cast<const char *>(frames[i]), lengths[i]);
    }
    myClient->requestOnce(myAudioIO->getClientAudioRequestName(), &packet, false);
  }
  myAudioIO->logStatistics();
}

// ---------------------------------------------------------------- talking

bool RyNetAudioClient::startSendingAudio()
{
  if (myAudioIO == nullptr)
    return false;
  if (isMode(SEND_MODE))
    return true;
  addMode(SEND_MODE);
  return myAudioIO->startInput();
}

bool RyNetAudioClient::beginSending()
{
  return startSendingAudio();
}

void RyNetAudioClient::stopSendingAudio()
{
  if (myAudioIO == nullptr || !isMode(SEND_MODE))
    return;
  removeMode(SEND_MODE);
  myAudioIO->stopInput();
  if (serverCanPlayAudio())
    myClient->requestOnce("endClientAudio");
  else
    RyLog::log(RyLog::Terse, "RyNetAudioClient: Warning, cannot stop sending audio, since the "
                             "server cannot play audio anyway.");
}

// ---------------------------------------------------------------- listening

void RyNetAudioClient::startPlayback()
{
  if (myAudioIO == nullptr || isMode(RECEIVE_MODE))
    return;
  addMode(RECEIVE_MODE);
  myAudioIO->startOutput();
}

void RyNetAudioClient::startReceivingAudio()
{
  if (!serverCanServeAudio())
  {
    RyLog::log(RyLog::Terse, "RyNetAudioClient: Warning, cannot start receiving audio, since the "
                             "server cannot serve audio.");
    return;
  }
  startPlayback();
  myClient->request(myAudioIO->getServeAudioRequestName(), 50);
}

void RyNetAudioClient::stopReceivingAudio()
{
  if (serverCanServeAudio())
    myClient->stopRequest(myAudioIO->getServeAudioRequestName());
  else
    RyLog::log(RyLog::Terse, "RyNetAudioClient: Warning, cannot stop receiving audio, since the "
                             "server cannot serve audio anyway.");
  if (myAudioIO != nullptr && isMode(RECEIVE_MODE))
  {
    if (!myAudioIO->stopOutput())
      RyLog::log(RyLog::Terse,
                 "RyNetAudioClient: Warning: error stopping and closing audio playback.");
    myAudioIO->clearOutputQueue();
    removeMode(RECEIVE_MODE);
  }
}

bool RyNetAudioClient::allowPeerLine(const std::string &kind, std::string *more)
{
  return RyLogLimiter::allowLine(&myPeerLog, kind, more);
}

// ---------------------------------------------------------------- received sound

bool RyNetAudioClient::playFrames(RyNetPacket *packet, int frames, int layer)
{
  unsigned char buffer[MAX_FRAME_BYTES];
  for (int i = 0; i < frames; ++i)
  {
    std::string more;
    if (remaining(packet) < 4)
    {
      if (allowPeerLine("packet cut", &more))
        RyLog::log(RyLog::Normal,
                   "RyNetAudioClient: Warning: audio packet from server ends before its frame %d "
                   "of %d; ignoring the rest.%s",
                   i + 1, frames, more.c_str());
      return false;
    }
    int length = packet->readInt32();
    if (length < 0)
      length = 0;
    if (length > remaining(packet))
    {
      if (allowPeerLine("frame cut", &more))
        RyLog::log(RyLog::Normal,
                   "RyNetAudioClient: Warning: audio frame from server (%d bytes) is longer than "
                   "the rest of its packet; ignoring the rest.%s",
                   length, more.c_str());
      return false;
    }
    if (length > MAX_FRAME_BYTES)
    {
      // A frame that does not fit our buffer is refused whole: its bytes
      // are skipped, so the fields after it are still read where they are.
      if (allowPeerLine("frame too large", &more))
      {
        if (layer < 0)
          RyLog::log(RyLog::Normal,
                     "RyNetAudioClient: Internal Warning: frame length from serveAudio packet too "
                     "large! (%d), maximum is (%d); skipping the frame.%s",
                     length, static_cast<int>(MAX_FRAME_BYTES), more.c_str());
        else
          RyLog::log(RyLog::Normal,
                     "RyNetAudioClient: Internal Warning: frame from serveAudioAux%d packet is "
                     "too large! (%d), maximum is (%d); skipping the frame.%s",
                     layer, length, static_cast<int>(MAX_FRAME_BYTES), more.c_str());
      }
      packet->setReadLength(static_cast<uint16_t>(packet->getReadLength() + length));
      continue;
    }
    packet->bufToData(buffer, length);
    if (layer < 0)
      myAudioIO->playEncodedFrame(buffer, length);
    else
      myAudioIO->playEncodedAuxSoundFrame(buffer, length, layer);
  }
  return true;
}

void RyNetAudioClient::checkPacketNumber(RyNetPacket *packet, bool aux)
{
  if (remaining(packet) <= 0)
    return;
  unsigned char number = packet->readUInt8();
  unsigned char &last = aux ? myLastAuxPacketNumber : myLastServePacketNumber;
  bool &have = aux ? myHaveAuxPacketNumber : myHaveServePacketNumber;
  std::string more;
  if (have && number != static_cast<unsigned char>(last + 1) &&
      allowPeerLine(aux ? "aux out of order" : "out of order", &more))
  {
    if (aux)
      RyLog::log(RyLog::Terse,
                 "RyNetAudioClient: Warning: recieved out of order aux. sound packet from server "
                 "(last packet was #%d, but recieved packet #%d)%s",
                 last, number, more.c_str());
    else
      RyLog::log(RyLog::Terse,
                 "RyNetAudioClient: Warning: recieved out-of order audio packet from server (last "
                 "packet was #%d, but recieved packet #%d)%s",
                 last, number, more.c_str());
  }
  last = number;
  have = true;
}

void RyNetAudioClient::handleServeAudio(RyNetPacket *packet)
{
  if (!isMode(RECEIVE_MODE))
  {
    // A server may go on sending after the client stopped listening.
    std::string more;
    if (allowPeerLine("not receiving", &more))
      RyLog::log(RyLog::Normal,
                 "RyNetAudioClient: Internal Warning: not in receive mode, ignoring a server "
                 "audio packet.%s",
                 more.c_str());
    return;
  }
  if (myAudioIO == nullptr || packet == nullptr || remaining(packet) < 1)
    return;
  const int frames = packet->readUInt8();
  if (playFrames(packet, frames, -1))
    checkPacketNumber(packet, false);
}

void RyNetAudioClient::handleListAuxLayers(RyNetPacket *packet)
{
  if (myAudioIO == nullptr || packet == nullptr || remaining(packet) < 2)
    return;
  int count = packet->readUInt16();
  // A server may send its list again and again: each line, and each
  // layer's, once per interval.
  std::string more;
  if (allowPeerLine("layer list", &more))
    RyLog::log(RyLog::Normal, "RyNetAudioClient: Server has %d auxilliary sound layers.%s", count,
               more.c_str());
  // Each entry takes at least three bytes: a count beyond the packet is
  // the peer's error, not a reason to loop.
  if (count > remaining(packet) / 3)
  {
    if (allowPeerLine("layer list cut", &more))
      RyLog::log(RyLog::Normal,
                 "RyNetAudioClient: Warning: the layer list holds only %d bytes for %d layers; "
                 "reading what it holds.%s",
                 remaining(packet), count, more.c_str());
    count = remaining(packet) / 3;
  }
  for (int i = 0; i < count && remaining(packet) >= 3; ++i)
  {
    unsigned short layer = packet->readUInt16();
    char layerName[64] = {};
    packet->bufToStr(layerName, sizeof(layerName));
    if (allowPeerLine("layer " + std::to_string(layer), &more))
      RyLog::log(RyLog::Normal, "RyNetAudioClient:\tLayer %d: \"%s\".%s", layer,
                 RyLog::escaped(layerName).c_str(), more.c_str());
    char name[24];
    myAudioIO->makeServeAuxRequestName(name, sizeof(name), layer);
    if (myRequestedAuxLayers.count(layer) == 0)
    {
      RyLog::log(RyLog::Normal, "RyNetAudioClient:\t\t->Requesting layer %d.", layer);
      myRequestedAuxLayers.insert(layer);
      myClient->addHandler(name, &myAuxSoundCB);
      myClient->request(name, -1);
    }
  }
}

void RyNetAudioClient::handleAuxSound(RyNetPacket *packet)
{
  if (myAudioIO == nullptr || packet == nullptr || remaining(packet) < 3)
    return;
  unsigned short layer = packet->readUInt16();
  char layerName[64] = {};
  packet->bufToStr(layerName, sizeof(layerName));
  if (remaining(packet) < 1)
    return;
  const int frames = packet->readUInt8();
  if (frames == 0 && !isMode(RECEIVE_MODE))
  {
    myActiveAuxLayers.erase(layer);
    if (!myActiveAuxLayers.empty())
      return;
    std::string more;
    if (allowPeerLine("aux idle", &more))
      RyLog::log(RyLog::Normal,
                 "RyNetAudioClient: not listening, and all aux channels are now idle. Stopping "
                 "playback.%s",
                 more.c_str());
    myAudioIO->stopOutputAfterPending();
    return;
  }
  myActiveAuxLayers.insert(layer);
  myAudioIO->startOutput();
  if (playFrames(packet, frames, layer))
    checkPacketNumber(packet, true);
}

// ---------------------------------------------------------------- levels

float RyNetAudioClient::getServerVolume(int intervalMs)
{
  if (!myVolumeRequested && myClient != nullptr && myClient->hasData("AudioVol"))
  {
    RyLog::log(RyLog::Verbose, "RyNetAudioClient: requesting AudioVol every %d seconds.",
               intervalMs / 1000);
    myClient->request("AudioVol", intervalMs);
    myVolumeRequested = true;
  }
  return myServerVolume;
}

float RyNetAudioClient::getServerRecordLevel(int intervalMs)
{
  if (!myRecordLevelRequested && myClient != nullptr && myClient->hasData("AudioRecLev"))
  {
    myClient->request("AudioRecLev", intervalMs);
    myRecordLevelRequested = true;
  }
  return myServerRecordLevel;
}

void RyNetAudioClient::setServerVolume(float volume)
{
  if (!serverCanSetVolume())
  {
    RyLog::log(RyLog::Terse, "RynetAudioClient: Warning: cannot set volume , since the server "
                             "does not support it.");
    return;
  }
  RyNetPacket packet;
  packet.writeInt32(static_cast<int32_t>(volume * 100));
  myClient->requestOnce("setAudioVol", &packet);
  myClient->requestOnce("AudioVol");
}

void RyNetAudioClient::setServerRecordLevel(float level)
{
  if (!serverCanSetRecordLevel())
  {
    RyLog::log(RyLog::Terse, "RynetAudioClient: Warning: cannot set record level, since the "
                             "server does not support it.");
    return;
  }
  RyNetPacket packet;
  packet.writeInt32(static_cast<int32_t>(level * 100));
  myClient->requestOnce("setAudioRecLev", &packet);
  myClient->requestOnce("AudioRecLev");
}

void RyNetAudioClient::levelUpdate(RyNetPacket *packet, std::atomic<float> &stored,
                                   std::list<RyFunctor1<float> *> &callbacks)
{
  if (packet == nullptr || remaining(packet) < 4)
    return;
  const float value = packet->readInt32() / 100.0f;
  if (value == stored)
    return;
  // Callbacks see the old value through the getters; it changes after them.
  for (RyFunctor1<float> *callback : callbacks)
    callback->invoke(value);
  stored = value;
}

void RyNetAudioClient::handleAudioVolUpdate(RyNetPacket *packet)
{
  levelUpdate(packet, myServerVolume, myVolumeCallbacks);
}

void RyNetAudioClient::handleAudioRecLevUpdate(RyNetPacket *packet)
{
  levelUpdate(packet, myServerRecordLevel, myRecordLevelCallbacks);
}

float RyNetAudioClient::getRecordLevel()
{
  return myAudioIO != nullptr ? myAudioIO->getRecordLevel() : -1.0f;
}

void RyNetAudioClient::setRecordLevel(float level)
{
  if (myAudioIO != nullptr)
    myAudioIO->setRecordLevel(level);
}

float RyNetAudioClient::getOutputVolume()
{
  return myAudioIO != nullptr ? myAudioIO->getOutputVolume() : -1.0f;
}

void RyNetAudioClient::setOutputVolume(float volume)
{
  if (myAudioIO != nullptr)
    myAudioIO->setOutputVolume(volume);
}

void RyNetAudioClient::setInputSignalMultiplier(float gain)
{
  if (myAudioIO == nullptr)
    return;
  RyLog::log(RyLog::Verbose, "RyNetAudioClient: Setting input signal multiplier to %f.", gain);
  myAudioIO->setInputSignalMultiplier(gain);
}

void RyNetAudioClient::setOutputSignalMultiplier(float gain)
{
  if (myAudioIO == nullptr)
    return;
  RyLog::log(RyLog::Verbose, "RyNetAudioClient: Setting output signal multiplier to %f.", gain);
  myAudioIO->setOutputSignalMultiplier(gain);
}

void RyNetAudioClient::addToConfig(RyConfig *config)
{
  if (myAudioIO != nullptr)
    myAudioIO->addToConfig(config, "Audio");
}

// ---------------------------------------------------------------- disconnect

void RyNetAudioClient::serverDisconnected()
{
  RyLog::log(RyLog::Terse, "RyNetAudioClient: Server disconnected! Stopping audio I/O...");
  if (myAudioIO != nullptr)
  {
    myAudioIO->stopOutputAfterPending();
    myAudioIO->stopInput();
  }
  RyScopedLock<RyMutex> locker(myModeMutex);
  myMode = 0;
}
