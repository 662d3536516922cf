#include "RyNetAudioIO.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "PortAudio.h"
#include "RyConfig.h"
#include "RyConfigArg.h"
#include "RyLog.h"
#include "RyScopedLock.h"
#include "RySoundFile.h"
#include "RyUtil.h"
#include "Speex.h"

namespace
{
short clampToShort(float value)
{
  if (value >= 32767.0f)
    return 32767;
  if (value <= -32768.0f)
    return -32768;
  return static_cast<short>(value);
}

// Gives a frame slot a buffer of at least n samples.
void ensureCapacity(RyNetAudioIO::Frame *frame, unsigned int n)
{
  if (frame->data != nullptr && frame->size >= n)
    return;
  delete[] frame->data;
  frame->data = new short[n];
  frame->size = n;
}
}

// ---------------------------------------------------------------- Audio

RyNetAudioIO::Audio::Audio()
{
  myMutex.setLogName("RyNetAudioIO::Audio");
}

RyNetAudioIO::Audio::~Audio() = default;

void RyNetAudioIO::Audio::lock()
{
  myMutex.lock();
  ++myLockDepth;
}

void RyNetAudioIO::Audio::unlock()
{
  --myLockDepth;
  myMutex.unlock();
}

int RyNetAudioIO::Audio::releaseLock()
{
  int holds = myLockDepth;
  for (int i = 0; i < holds; ++i)
    unlock();
  return holds;
}

void RyNetAudioIO::Audio::retakeLock(int holds)
{
  for (int i = 0; i < holds; ++i)
    lock();
}

// ---------------------------------------------------------------- Codec

RyNetAudioIO::Codec::Codec(int codecFormat) : myCodecFormat(codecFormat)
{
  myMutex.setLogName("Audio Codec Mutex");
}

RyNetAudioIO::Codec::~Codec() = default;

int RyNetAudioIO::Codec::encodeFrame(short *samples, unsigned char *out, int maxBytes)
{
  RyScopedLock<RyMutex> locker(myMutex);
  return encodeFrame_NoLock(samples, out, maxBytes);
}

int RyNetAudioIO::Codec::encodeFrame(const float *samples, unsigned char *out, int maxBytes)
{
  RyScopedLock<RyMutex> locker(myMutex);
  return encodeFrame_NoLock(samples, out, maxBytes);
}

int RyNetAudioIO::Codec::decodeFrame(const unsigned char *data, int length, short *samples)
{
  RyScopedLock<RyMutex> locker(myMutex);
  return decodeFrame_NoLock(data, length, samples);
}

int RyNetAudioIO::Codec::decodeFrame(const unsigned char *data, int length, float *samples)
{
  RyScopedLock<RyMutex> locker(myMutex);
  return decodeFrame_NoLock(data, length, samples);
}

// ---------------------------------------------------------------- engine

RyNetAudioIO::RyNetAudioIO(int codecFormat, int queueCapacity)
  : myInputQueue(queueCapacity, Frame()), myOutputQueue(queueCapacity, Frame()),
    myCodecFormat(codecFormat), myProcessConfigCB(this, &RyNetAudioIO::processConfig)
{
  for (std::atomic<int> &counter : myCounters)
    counter = 0;
  myCodec = new Speex(codecFormat);
  myAudio = new PortAudio(this);
  myProcessConfigCB.setName("RyNetAudioIO");
}

RyNetAudioIO::~RyNetAudioIO()
{
  shutdown();
  if (myConfig != nullptr)
    myConfig->removeProcessFileCB(&myProcessConfigCB);
  delete myCodec;
  myCodec = nullptr;
  delete myAudio;
  myAudio = nullptr;
  RyScopedLock<RyMutex> output(myOutputFramesMutex);
  RyScopedLock<RyMutex> input(myInputFramesMutex);
  releaseFrames(&myInputQueue);
  releaseFrames(&myOutputQueue);
  for (FrameQueue *queue : myAuxLayers)
  {
    if (queue != nullptr)
      releaseFrames(queue);
    delete queue;
  }
  myAuxLayers.clear();
}

void RyNetAudioIO::releaseFrames(FrameQueue *queue)
{
  for (Frame &frame : queue->allSlots())
  {
    delete[] frame.data;
    frame = Frame();
  }
  queue->clear();
}

bool RyNetAudioIO::init()
{
  myInputFramesMutex.setLogName("RyNetAudioIO::myInputFramesMutex");
  myOutputFramesMutex.setLogName("RyNetAudioIO::myOutputFramesMutex");
  myAuxLayersMutex.setLogName("RyNetAudioIO::myAuxLayersMutex");
  if (!initAudio() || !initCodec())
    return false;
  myAudio->setFramesPerBuffer(myCodec->inputFrameSize());
  myAudio->setSampleRate(myCodec->getSamplingRate());
  resetStatistics();
  return true;
}

bool RyNetAudioIO::initAudio()
{
  if (myAudio == nullptr || !myAudio->initialize())
    return false;
  resetStatistics();
  return true;
}

bool RyNetAudioIO::initCodec()
{
  if (myCodec == nullptr)
    return false;
  if (myCodec->isInitialized())
    return true;
  if (!myCodec->init())
    return false;
  RyLog::log(RyLog::Verbose, "RyNetAudioIO: decoder (output) frame size is %d.",
             myCodec->outputFrameSize());
  RyLog::log(RyLog::Verbose, "RyNetAudioIO: encoder (input) frame size is %d.",
             myCodec->inputFrameSize());
  RyLog::log(RyLog::Verbose, "RyNetAudioIO: codec sampling rate is %d.",
             myCodec->getSamplingRate());
  if (myAudio != nullptr)
  {
    myAudio->setFramesPerBuffer(myCodec->inputFrameSize());
    myAudio->setSampleRate(myCodec->getSamplingRate());
  }
  resetStatistics();
  return true;
}

void RyNetAudioIO::shutdown()
{
  if (myAudio != nullptr)
    myAudio->shutdown();
  if (myCodec != nullptr)
    myCodec->shutdown();
}

void RyNetAudioIO::addToConfig(RyConfig *config, const char *section)
{
  if (config == nullptr)
    return;
  config->addParam(RyConfigArg("EncodingQuality", &myEncodingQuality,
                               "Determines general level of quality for audio (Lower levels "
                               "reduce bandwidth usage).",
                               0, 10),
                   section, 1);
  config->addParam(RyConfigArg("EncoderFilterNoise", &myEncoderFilterNoise,
                               "Enable adaptive noise filter.  Will reduce consistent background "
                               "noise if detected, though may introduce slight artifacts and "
                               "increase CPU usage slightly. Recommended true."),
                   section, 1);
  config->addParam(
    RyConfigArg("EncoderFilterNoiseAGC", &myEncoderFilterNoiseAGC,
                "Use automatic gain control with noise filter.  Will adjust volume of input audio "
                "after processing with denoise filter to maxize volume of voice or other signal, "
                "but may cause poor quality. Recommended false unless denoise filter is making "
                "audio too quiet."),
    section, 1);
  config->addParam(RyConfigArg("StatsReportFreq", &myStatsReportFreq,
                               "Frequency (sec) at which to write "
                               "recording/encoding/sending/receiving/decoding statistics to log "
                               "file; 0 to disable."),
                   section, 2);
  config->addParam(RyConfigArg("VBR", &myVBR,
                               "Whether audio is encoded with a variable bit rate; bandwidth "
                               "usage is related to amount of voice or other signal recorded "
                               "(recommended true)"),
                   section, 2);
  config->addParam(RyConfigArg("VAD", &myVAD,
                               "Whether audio is encoded with a voice activation detection, so "
                               "minimal bandwidth is used if voice or other signal is not "
                               "detected for some time. Only meaningful if VBR is false."),
                   section, 2);
  config->addParam(
    RyConfigArg("EncodingComplexity", &myEncodingComplexity,
                "Determines complexity or \"detail\" of voice encoding. Higher values may improve "
                "quality but also may impact CPU performance and bandwidth use. It is recommended "
                "that this parameter only be modified if maximum EncodingQuality does not provide "
                "adequate quality.",
                1, 8),
    section, 2);
  config->addProcessFileCB(&myProcessConfigCB, 0);
  myConfig = config;
}

bool RyNetAudioIO::processConfig()
{
  RyLog::log(RyLog::Verbose, "RyNetAudioIO: processing new configuration.");
  Speex *speex = dynamic_cast<Speex *>(myCodec);
  if (speex == nullptr)
    return false;
  speex->setQuality(static_cast<float>(myEncodingQuality));
  speex->setVBR(myVBR);
  speex->setVAD(myVAD);
  speex->setComplexity(myEncodingComplexity);
  speex->setDenoise(myEncoderFilterNoise);
  speex->setAGC(myEncoderFilterNoiseAGC);
  return true;
}

bool RyNetAudioIO::setPreferStereoInput(bool prefer)
{
  PortAudio *device = dynamic_cast<PortAudio *>(myAudio);
  return device != nullptr && device->setPreferStereoInput(prefer);
}

bool RyNetAudioIO::setPreferStereoOutput(bool prefer)
{
  PortAudio *device = dynamic_cast<PortAudio *>(myAudio);
  return device != nullptr && device->setPreferStereoOutput(prefer);
}

void RyNetAudioIO::enableDenoise(bool on)
{
  if (Speex *speex = dynamic_cast<Speex *>(myCodec))
    speex->setDenoise(on);
}

void RyNetAudioIO::restoreDenoise()
{
  enableDenoise(myEncoderFilterNoise);
}

// ---------------------------------------------------------------- device

bool RyNetAudioIO::startInput()
{
  if (myAudio == nullptr)
    return false;
  if (myAudio->isInputActive())
    return true;
  RyLog::log(RyLog::Normal, "RyNetAudioIO: starting audio input.");
  if (myAudio->startInput())
    return true;
  RyLog::log(RyLog::Terse, "RyNetAudioIO: error starting input!");
  return false;
}

bool RyNetAudioIO::startOutput()
{
  if (myAudio == nullptr)
    return false;
  if (myAudio->isOutputActive())
    return true;
  RyLog::log(RyLog::Normal, "RyNetAudioIO: starting audio output.");
  if (myAudio->startOutput())
    return true;
  RyLog::log(RyLog::Terse, "RyNetAudioIO: error starting output!");
  return false;
}

bool RyNetAudioIO::stopInput()
{
  RyLog::log(RyLog::Normal, "RyNetAudioIO: stopping audio input.");
  return myAudio == nullptr || myAudio->stopInput();
}

bool RyNetAudioIO::stopOutput()
{
  RyLog::log(RyLog::Normal, "RyNetAudioIO: stopping audio playback.");
  return myAudio == nullptr || myAudio->stopOutput(false);
}

bool RyNetAudioIO::stopOutputAfterPending()
{
  RyLog::log(RyLog::Normal,
             "RyNetAudioIO: stopping audio playback after pending output is finished.");
  return myAudio == nullptr || myAudio->stopOutput(true);
}

bool RyNetAudioIO::openMixer()
{
  return myAudio != nullptr && myAudio->openMixer();
}

bool RyNetAudioIO::isInputActive()
{
  return myAudio != nullptr && myAudio->isInputActive();
}

bool RyNetAudioIO::isOutputActive()
{
  return myAudio != nullptr && myAudio->isOutputActive();
}

int RyNetAudioIO::getInputChannels()
{
  return myAudio != nullptr ? myAudio->getInputChannels() : 0;
}

int RyNetAudioIO::getOutputChannels()
{
  return myAudio != nullptr ? myAudio->getOutputChannels() : 0;
}

float RyNetAudioIO::getOutputVolume()
{
  return myAudio != nullptr ? myAudio->getOutputVolume() : -1.0f;
}

void RyNetAudioIO::setOutputVolume(float volume)
{
  if (myAudio != nullptr)
    myAudio->setOutputVolume(volume);
}

float RyNetAudioIO::getRecordLevel()
{
  return myAudio != nullptr ? myAudio->getRecordLevel() : -1.0f;
}

void RyNetAudioIO::setRecordLevel(float level)
{
  if (myAudio != nullptr)
    myAudio->setRecordLevel(level);
}

void RyNetAudioIO::lockAudio()
{
  if (myAudio != nullptr)
    myAudio->lock();
}

void RyNetAudioIO::unlockAudio()
{
  if (myAudio != nullptr)
    myAudio->unlock();
}

// ---------------------------------------------------------------- callbacks

int audioOutputCB(const void *, void *output, unsigned long framesPerBuffer,
                  const PaStreamCallbackTimeInfo *, unsigned long, void *userData)
{
  PortAudio *device = static_cast<PortAudio *>(userData);
  RyNetAudioIO *engine = device->getEngine();
  device->lock();
  if (device->getStopRequest() == PortAudio::STOP_NOW)
  {
    device->clearStopRequest();
    device->unlock();
    return 1;
  }
  if (output == nullptr)
  {
    RyLog::log(RyLog::Normal, "RyNetAudioIO: internal warning: PA output callback with NULL "
                              "output destination buffer! Ignoring.");
    device->unlock();
    return 0;
  }
  const int channels = device->getOutputChannels();
  float *out = static_cast<float *>(output);
  engine->lockOutputFrames();
  engine->lockAuxLayers();
  RyNetAudioIO::FrameQueue *mainQueue = engine->getOutputQueue();
  RyNetAudioIO::FrameQueue *auxQueue = nullptr;
  for (RyNetAudioIO::FrameQueue *queue : *engine->getAuxLayers())
    if (queue != nullptr)
    {
      auxQueue = queue;
      break;
    }
  const bool haveMain = !mainQueue->isEmpty();
  const bool haveAux = auxQueue != nullptr && !auxQueue->isEmpty();
  if (!haveMain && !haveAux)
  {
    if (device->getStopRequest() == PortAudio::STOP_AFTER_PENDING)
    {
      device->clearStopRequest();
      engine->unlockAuxLayers();
      engine->unlockOutputFrames();
      device->unlock();
      return 1;
    }
    memset(out, 0, sizeof(float) * framesPerBuffer * (channels > 0 ? channels : 1));
    engine->count(RyNetAudioIO::EMPTY_OUTPUT_FRAMES);
    engine->unlockAuxLayers();
    engine->unlockOutputFrames();
    device->unlock();
    return 0;
  }
  const RyNetAudioIO::Frame mainFrame = haveMain ? mainQueue->front() : RyNetAudioIO::Frame();
  const RyNetAudioIO::Frame auxFrame = haveAux ? auxQueue->front() : RyNetAudioIO::Frame();
  const float gain = engine->getOutputSignalMultiplier();
  for (unsigned long i = 0; i < framesPerBuffer; ++i)
  {
    bool mainPresent = mainFrame.data != nullptr && i < mainFrame.size;
    float m = mainPresent ? mainFrame.data[i] * gain / 32768.0f : 0.0f;
    bool auxPresent = auxFrame.data != nullptr && i < auxFrame.size;
    float a = auxPresent ? auxFrame.data[i] * gain / 32768.0f : 0.0f;
    if (auxPresent && !mainPresent)
      m = a;
    for (int c = 0; c < channels; ++c)
      *out++ = (c == 0 && auxPresent) ? a : m;
  }
  if (haveMain)
    mainQueue->pop();
  if (haveAux)
    auxQueue->pop();
  engine->unlockAuxLayers();
  engine->count(RyNetAudioIO::FRAMES_PLAYED);
  engine->unlockOutputFrames();
  device->unlock();
  return 0;
}

int audioInputCB(const void *input, void *, unsigned long framesPerBuffer,
                 const PaStreamCallbackTimeInfo *, unsigned long, void *userData)
{
  PortAudio *device = static_cast<PortAudio *>(userData);
  RyNetAudioIO *engine = device->getEngine();
  device->lock();
  if (device->getStopRequest() != PortAudio::NO_STOP)
  {
    device->clearStopRequest();
    device->unlock();
    return 1;
  }
  if (input == nullptr)
  {
    RyLog::log(RyLog::Normal, "RyNetAudioIO: internal warning: PA input callback with NULL input "
                              "buffer! Ignoring, but something might be broken.");
    device->unlock();
    return 0;
  }
  const int channels = device->getInputChannels() > 0 ? device->getInputChannels() : 1;
  const float *in = static_cast<const float *>(input);
  engine->lockInputFrames();
  RyNetAudioIO::FrameQueue *queue = engine->getInputQueue();
  if (queue->isFull())
  {
    RyLog::log(RyLog::Verbose, "RyNetAudioIO: input queue is full, removing oldest frame...");
    engine->count(RyNetAudioIO::INPUT_QUEUE_FULL);
    queue->pop();
  }
  RyNetAudioIO::Frame *slot = queue->backSlot();
  const unsigned int n = static_cast<unsigned int>(framesPerBuffer);
  if (slot->data == nullptr || slot->size < n)
  {
    delete[] slot->data;
    slot->data = new short[n];
    slot->size = n;
    engine->count(RyNetAudioIO::INPUT_FRAMES_ALLOCATED);
  }
  const float gain = engine->getInputSignalMultiplier();
  for (unsigned int i = 0; i < n; ++i)
    slot->data[i] = clampToShort(in[i * channels] * gain * 32768.0f);
  // A larger slot left from earlier holds silence after the new samples.
  for (unsigned int i = n; i < slot->size; ++i)
    slot->data[i] = 0;
  queue->advance();
  engine->count(RyNetAudioIO::FRAMES_RECORDED);
  engine->unlockInputFrames();
  device->unlock();
  return 0;
}

int audioInputAndOutputCB(const void *input, void *output, unsigned long framesPerBuffer,
                          const PaStreamCallbackTimeInfo *timeInfo, unsigned long statusFlags,
                          void *userData)
{
  PortAudio *device = static_cast<PortAudio *>(userData);
  device->lock();
  int request = device->getStopRequest();
  if (request == PortAudio::STOP_NOW)
  {
    device->clearStopRequest();
    device->unlock();
    return 1;
  }
  device->unlock();
  if (request == PortAudio::STOP_AFTER_PENDING)
    return audioOutputCB(input, output, framesPerBuffer, timeInfo, statusFlags, userData);
  audioInputCB(input, output, framesPerBuffer, timeInfo, statusFlags, userData);
  audioOutputCB(input, output, framesPerBuffer, timeInfo, statusFlags, userData);
  return 0;
}

// ---------------------------------------------------------------- frames

int RyNetAudioIO::encodeInputFrame(unsigned char *buffer, int maxBytes)
{
  RyScopedLock<RyMutex> locker(myInputFramesMutex);
  if (myInputQueue.isEmpty())
    return -1;
  Frame &frame = myInputQueue.front();
  int bytes;
  const int frameSize = inputFrameSize();
  if (frame.data != nullptr && static_cast<int>(frame.size) >= frameSize)
    bytes = encodeFrame(frame.data, buffer, maxBytes);
  else
  {
    // The encoder takes a whole frame: a shorter capture ends in silence.
    std::vector<short> padded(frameSize > 0 ? frameSize : 1, 0);
    if (frame.data != nullptr)
      memcpy(padded.data(), frame.data, sizeof(short) * std::min<size_t>(frame.size, padded.size()));
    bytes = encodeFrame(padded.data(), buffer, maxBytes);
  }
  myInputQueue.pop();
  count(FRAMES_ENCODED);
  if (bytes > 0)
    count(BYTES_ENCODED, bytes);
  return bytes;
}

void RyNetAudioIO::playEncodedFrame(const unsigned char *data, int length)
{
  RyScopedLock<RyMutex> locker(myOutputFramesMutex);
  const int frameSize = outputFrameSize();
  reserveOutputFrame_NoLock(frameSize > 0 ? frameSize : 0);
  Frame *slot = myOutputQueue.backSlot();
  if (slot == nullptr || slot->data == nullptr)
    return;
  if (data != nullptr && length != 0)
  {
    if (decodeFrame(data, length, slot->data) < 0)
      RyLog::log(RyLog::Normal, "RyNetAudioIO: Warning: error decoding audio frame.");
    count(FRAMES_DECODED);
    count(BYTES_RECEIVED, length);
  }
  else
    decodeFrame(nullptr, 0, slot->data);
  myOutputQueue.advance();
}

void RyNetAudioIO::reserveOutputFrame_NoLock(unsigned int numSamples, FrameQueue *queue)
{
  if (queue == nullptr)
    queue = &myOutputQueue;
  if (queue->isFull())
  {
    RyLog::log(RyLog::Verbose, "RyNetAudioIO: Warning: output queue is full, discarding the oldest "
                               "item to prevent it from growing.\n");
    count(OUTPUT_QUEUE_FULL);
    queue->pop();
  }
  Frame *slot = queue->backSlot();
  if (slot->data != nullptr && slot->size < numSamples)
    RyLog::log(RyLog::Verbose,
               "RyNetAudioIO: back frame on output queue was too small, reallocating...");
  if (slot->data == nullptr)
  {
    unsigned int size = inputFrameSize() > 0 ? static_cast<unsigned int>(inputFrameSize()) : 0;
    ensureCapacity(slot, std::max(size, std::max(numSamples, 1u)));
  }
  else
    ensureCapacity(slot, numSamples);
  // Whatever the writer does not fill plays as silence, never as the
  // samples of an earlier frame.
  memset(slot->data, 0, sizeof(short) * slot->size);
}

void RyNetAudioIO::playEncodedAuxSoundFrame(const unsigned char *data, int length, int layer)
{
  if (data == nullptr || length == 0 || myCodec == nullptr || !myCodec->isInitialized() ||
      layer < 0)
    return;
  {
    RyScopedLock<RyMutex> locker(myAuxLayersMutex);
    if (static_cast<int>(myAuxLayers.size()) < layer + 1)
      myAuxLayers.resize(layer + 1, nullptr);
    if (myAuxLayers[layer] == nullptr)
      myAuxLayers[layer] = new FrameQueue(500, Frame());
    FrameQueue *queue = myAuxLayers[layer];
    reserveOutputFrame_NoLock(outputFrameSize(), queue);
    if (decodeFrame(data, length, queue->backSlot()->data) < 0)
      RyLog::log(RyLog::Normal,
                 "RyNetAudioIO: Warning: error decoding auxilliray sound frame or layer %d.", layer);
    queue->advance();
  }
  startOutput();
}

void RyNetAudioIO::clearOutputQueue()
{
  RyScopedLock<RyMutex> locker(myOutputFramesMutex);
  myOutputQueue.clear();
}

void RyNetAudioIO::clearInputQueue()
{
  RyScopedLock<RyMutex> locker(myInputFramesMutex);
  myInputQueue.clear();
}

int RyNetAudioIO::getInputQueueSize()
{
  RyScopedLock<RyMutex> locker(myInputFramesMutex);
  return myInputQueue.getSize();
}

int RyNetAudioIO::getOutputQueueSize()
{
  RyScopedLock<RyMutex> locker(myOutputFramesMutex);
  return myOutputQueue.getSize();
}

int RyNetAudioIO::encodeFrame(short *samples, unsigned char *out, int maxBytes)
{
  return myCodec != nullptr ? myCodec->encodeFrame(samples, out, maxBytes) : -1;
}

int RyNetAudioIO::decodeFrame(const unsigned char *data, int length, short *samples)
{
  return myCodec != nullptr ? myCodec->decodeFrame(data, length, samples) : -1;
}

int RyNetAudioIO::inputFrameSize()
{
  return myCodec != nullptr ? myCodec->inputFrameSize() : 0;
}

int RyNetAudioIO::outputFrameSize()
{
  return myCodec != nullptr ? myCodec->outputFrameSize() : 0;
}

int RyNetAudioIO::getSamplingRate()
{
  return myCodec != nullptr ? myCodec->getSamplingRate() : 0;
}

// ---------------------------------------------------------------- names

const char *RyNetAudioIO::getServeAudioRequestName()
{
  switch (myCodecFormat)
  {
  case SPEEX_WB_FMT:
    return "serveAudioWB";
  case SPEEX_NB_FMT:
    return "serveAudioNB";
  case OLD_COMPAT_FMT:
    return "serveAudio";
  case NO_FMT:
    RyLog::log(RyLog::Terse, "** INTERNAL ERROR ** RyNetAudioIO::getServeAudioRequestName: have "
                             "invalid/no codec format. audio not initialized?");
    return nullptr;
  default:
    RyLog::log(RyLog::Terse,
               "** INTERNAL ERROR ** RyNetAudioIO::getServeAudioRequestName: have unsupported "
               "codec format %d.",
               myCodecFormat);
    return nullptr;
  }
}

const char *RyNetAudioIO::getClientAudioRequestName()
{
  switch (myCodecFormat)
  {
  case SPEEX_WB_FMT:
    return "clientAudioWB";
  case SPEEX_NB_FMT:
    return "clientAudioNB";
  case OLD_COMPAT_FMT:
    return "clientAudio";
  default:
    RyLog::log(RyLog::Terse, "** INTERNAL ERROR ** RyNetAudioIO::ClientAudioRequestName: have "
                             "invalid/no codec format. audio not initialized?");
    return nullptr;
  }
}

const char *RyNetAudioIO::getListAuxRequestName()
{
  switch (myCodecFormat)
  {
  case SPEEX_WB_FMT:
    return "listAuxAudioLayersWB";
  case SPEEX_NB_FMT:
    return "listAuxAudioLayersNB";
  case OLD_COMPAT_FMT:
    return "listAuxAudioLayers";
  case NO_FMT:
    RyLog::log(RyLog::Terse, "** INTERNAL ERROR ** RyNetAudioIO::getListAuxRequestName: have "
                             "invalid/no codec format. audio not initialized?");
    return nullptr;
  default:
    RyLog::log(RyLog::Terse,
               "** INTERNAL ERROR ** RyNetAudioIO::getListAuxRequestName: have unsupported codec "
               "format %d.",
               myCodecFormat);
    return nullptr;
  }
}

const char *RyNetAudioIO::makeServeAuxRequestName(char *buffer, int size, unsigned short layer)
{
  if (buffer == nullptr || size <= 0)
    return nullptr;
  const char *format = nullptr;
  switch (myCodecFormat)
  {
  case SPEEX_WB_FMT:
    format = "serveAudioWBAux%hu";
    break;
  case SPEEX_NB_FMT:
    format = "serveAudioNBAux%hu";
    break;
  case OLD_COMPAT_FMT:
    format = "serveAudioAux%hu";
    break;
  case NO_FMT:
    RyLog::log(RyLog::Terse, "** INTERNAL ERROR ** RyNetAudioIO::getListAuxRequestName: have "
                             "invalid/no codec format. audio not initialized?");
    snprintf(buffer, size, "??ERROR??");
    return buffer;
  default:
    RyLog::log(RyLog::Terse,
               "** INTERNAL ERROR ** RyNetAudioIO::makeServeAuxRequestName: have unsupported "
               "codec format %d.",
               myCodecFormat);
    snprintf(buffer, size, "??ERROR??");
    return nullptr;
  }
  snprintf(buffer, size, format, layer);
  return buffer;
}

// ---------------------------------------------------------------- statistics

void RyNetAudioIO::resetStatistics()
{
  myLastStatsTime.setToNow();
  for (Counter c : {FRAMES_PLAYED, FRAMES_RECORDED, FRAMES_DECODED, FRAMES_ENCODED, BYTES_ENCODED,
                    BYTES_RECEIVED})
    myCounters[c] = 0;
}

void RyNetAudioIO::logStatistics()
{
  if (myStatsReportFreq <= 0)
    return;
  const int s = myLastStatsTime.secondsSince();
  if (s < myStatsReportFreq || s <= 0)
    return;
  const float seconds = static_cast<float>(s);
  RyLog::log(RyLog::Normal,
             "RyNetAudioIO: +---------------------- Statistics -----------------------------------");
  RyLog::log(RyLog::Normal, "RyNetAudioIO: | outputActive=%d; inputActive=%d", isOutputActive(),
             isInputActive());
  RyLog::log(RyLog::Normal,
             "RyNetAudioIO: | audio playback:  %0.2f fps; decoding rate: %0.2f fps; current queue "
             "size: %d",
             getCounter(FRAMES_PLAYED) / seconds, getCounter(FRAMES_DECODED) / seconds,
             getOutputQueueSize());
  RyLog::log(RyLog::Normal, "RyNetAudioIO: |                  %.3f KB/sec received and decoded",
             getCounter(BYTES_RECEIVED) / 1024.0f / seconds);
  RyLog::log(RyLog::Normal,
             "RyNetAudioIO: | audio recording: %0.2f fps; encoding rate: %0.2f fps; current queue "
             "size: %d",
             getCounter(FRAMES_RECORDED) / seconds, getCounter(FRAMES_ENCODED) / seconds,
             getInputQueueSize());
  RyLog::log(RyLog::Normal, "RyNetAudioIO: |                  %.3f KB/sec sent",
             getCounter(BYTES_ENCODED) / 1024.0f / seconds);
  RyLog::log(RyLog::Normal,
             "RyNetAudioIO: | input queue was full %d times. output queue was full %d times.",
             getCounter(INPUT_QUEUE_FULL), getCounter(OUTPUT_QUEUE_FULL));
  RyLog::log(RyLog::Normal,
             "RyNetAudioIO: | playback encountered %d empty output frames.  %d input frames have "
             "been newly allocated during recording.",
             getCounter(EMPTY_OUTPUT_FRAMES), getCounter(INPUT_FRAMES_ALLOCATED));
  RyLog::log(RyLog::Normal,
             "RyNetAudioIO: +---------------------------------------------------------------------");
  resetStatistics();
}

// ---------------------------------------------------------------- local sound

void RyNetAudioIO::pushOutputFrame_NoLock(const short *samples, unsigned int numSamples,
                                          int maxSampleValue, FrameQueue *queue)
{
  if (queue == nullptr)
    queue = &myOutputQueue;
  if (samples == nullptr || maxSampleValue <= 0)
    return;
  reserveOutputFrame_NoLock(numSamples, queue);
  Frame *slot = queue->backSlot();
  const float scale = 32768.0f / maxSampleValue;
  for (unsigned int i = 0; i < numSamples; ++i)
    slot->data[i] = clampToShort(samples[i] * scale);
  queue->advance();
}

namespace
{
// Sleeps what is left of a frame's duration after the time already spent.
void pace(const RyTime &started, float frameMs, int marginMs)
{
  int rest = static_cast<int>(frameMs - started.msecSince() - marginMs);
  if (rest > 0)
    RyUtil::sleep(rest);
}
}

bool RyNetAudioIO::playSound_PCM16(const short *samples, int numSamples)
{
  const int frameSize = inputFrameSize();
  if (samples == nullptr || frameSize <= 0 || getSamplingRate() <= 0)
    return false;
  const float frameMs = static_cast<float>(outputFrameSize()) / getSamplingRate() * 1000.0f;
  for (int start = 0; start + frameSize <= numSamples; start += frameSize)
  {
    RyTime started;
    lockOutputFrames();
    pushOutputFrame_NoLock(samples + start, frameSize, 32768);
    unlockOutputFrames();
    pace(started, frameMs, 6);
  }
  return true;
}

bool RyNetAudioIO::playSound_PCM16File(const char *path)
{
  FILE *file = RyUtil::openFile(path, "rb", true);
  if (file == nullptr)
  {
    RyLog::log(RyLog::Terse, "RyNetAudio: Could not open file \"%s\": %s",
               RyLog::escaped(path).c_str(), strerror(errno));
    return false;
  }
  long size = -1;
  if (fseek(file, 0, SEEK_END) == 0)
    size = ftell(file);
  fseek(file, 0, SEEK_SET);
  std::vector<short> samples(size > 0 ? (size + 1) / 2 : 0);
  size_t got = size > 0 ? fread(samples.data(), 1, size, file) : 0;
  fclose(file);
  if (size < 0 || static_cast<long>(got) < size)
  {
    RyLog::log(RyLog::Terse, "RyNetAudio: Error reading data from file \"%s\" (got %d bytes, "
                             "expected %d).",
               RyLog::escaped(path).c_str(), static_cast<int>(got), static_cast<int>(size));
    return false;
  }
  playSound_PCM16(samples.data(), static_cast<int>(size / 2));
  return true;
}

namespace
{
// Pushes each frame of a sound file into the engine's output queue and
// waits for about its duration, so the queue stays about a frame ahead.
class PacedFrames
{
public:
  PacedFrames(RyNetAudioIO *engine, int rate) : myEngine(engine), myRate(rate) {}
  bool push(short *samples, int n)
  {
    myEngine->lockOutputFrames();
    myEngine->pushOutputFrame_NoLock(samples, n, RySoundFile::getSampleScale());
    myEngine->unlockOutputFrames();
    pace(myStarted, static_cast<float>(static_cast<int>(static_cast<float>(n) / myRate * 1000.0f)),
         3);
    myStarted.setToNow();
    return true;
  }

private:
  RyNetAudioIO *myEngine;
  int myRate;
  RyTime myStarted;
};
}

bool RyNetAudioIO::playSoundFile(const char *path)
{
  RySoundFile file(path);
  if (!file.openForReading())
  {
    RyLog::log(RyLog::Terse, "RyNetAudioIO: Error opening sound file \"%s\".",
               RyLog::escaped(path).c_str());
    return false;
  }
  RyLog::log(RyLog::Verbose,
             "RyNetAudioIO: Playing sound file %s (%d Hz, %d channels, %d sample frames/groups)",
             RyLog::escaped(path).c_str(), static_cast<int>(file.getSampleRate()),
             file.getChannels(),
             static_cast<int>(file.getNumSamples()));
  const int deviceRate = myAudio != nullptr ? myAudio->getSampleRate() : 0;
  if (deviceRate <= 0 || deviceRate > static_cast<int>(file.getSampleRate()))
  {
    RyLog::log(RyLog::Terse,
               "RyNetAudioIO::playSoundFile: error, I can only down-sample to %d Hz from a higher "
               "rate (your file is %d Hz).",
               deviceRate, static_cast<int>(file.getSampleRate()));
    return false;
  }
  return playSoundFileFrames(file, deviceRate);
}

bool RyNetAudioIO::playSoundFileFrames(RySoundFile &file, int deviceRate)
{
  const int frameSize = inputFrameSize();
  if (frameSize <= 0)
    return false;
  PacedFrames frames(this, deviceRate);
  RyRetFunctor2C<bool, PacedFrames, short *, int> callback(&frames, &PacedFrames::push);
  return file.process(&callback, frameSize, deviceRate, 1);
}

void RyNetAudioIO::pushInputFrame_NoLock(const short *samples, unsigned int numSamples,
                                         int channels)
{
  if (samples == nullptr || channels <= 0)
    return;
  if (myInputQueue.isFull())
  {
    RyLog::log(RyLog::Verbose, "RyNetAudioIO: input queue is full, removing oldest frame...");
    count(INPUT_QUEUE_FULL);
    myInputQueue.pop();
  }
  Frame *slot = myInputQueue.backSlot();
  // The encoder always takes a whole frame: the slot holds at least one,
  // and what the samples do not fill is silence.
  const unsigned int frameSize = inputFrameSize() > 0 ? inputFrameSize() : 0;
  const unsigned int needed = std::max(std::max(numSamples, frameSize), 1u);
  if (slot->data == nullptr || slot->size < needed)
  {
    ensureCapacity(slot, needed);
    count(INPUT_FRAMES_ALLOCATED);
  }
  memset(slot->data, 0, sizeof(short) * slot->size);
  const float gain = myInputMultiplier;
  for (unsigned int i = 0; i < numSamples; ++i)
  {
    int sum = 0;
    for (int c = 0; c < channels; ++c)
      sum += clampToShort(samples[i * channels + c] * gain);
    slot->data[i] = static_cast<short>(sum / channels);
  }
  myInputQueue.advance();
  count(FRAMES_RECORDED);
}

int RyNetAudioIO::popInputFrame_NoLock(void *out, int maxBytes)
{
  if (myInputQueue.isEmpty() || out == nullptr)
    return -1;
  Frame &frame = myInputQueue.front();
  const int size = static_cast<int>(frame.size);
  int bytes = std::min(size * 2, std::max(maxBytes, 0));
  if (frame.data != nullptr && bytes > 0)
    memcpy(out, frame.data, bytes);
  myInputQueue.pop();
  return size;
}

int RyNetAudioIO::encodePCM16(short *samples, int numSamples, unsigned char *out, int outSize)
{
  const int frameSize = inputFrameSize();
  if (outSize < 4 || samples == nullptr || out == nullptr || frameSize <= 0)
    return -2;
  const int frames = numSamples / frameSize;
  int position = 4;
  for (int f = 0; f < frames; ++f)
  {
    if (outSize - position < 4)
      return -2;
    int length = encodeFrame(samples + f * frameSize, out + position + 4, outSize - position - 4);
    if (length < 0)
      return -2;
    RyLog::log(RyLog::Verbose, "encodePCM16: encoded frame #%d, %d bytes.", f, length);
    const uint32_t stored = static_cast<uint32_t>(length);
    memcpy(out + position, &stored, 4);
    position += length + 4;
  }
  RyLog::log(RyLog::Verbose, "RyNetAudioIO::encodePCM16: successfully encoded %d frames.", frames);
  const uint32_t frameCount = static_cast<uint32_t>(frames);
  memcpy(out, &frameCount, 4);
  return position;
}

int RyNetAudioIO::decodePCM16(const unsigned char *in, int inSize, short *out, int outSamples)
{
  if (inSize < 4 || in == nullptr || out == nullptr)
    return -2;
  const int frameSize = outputFrameSize();
  uint32_t frames = 0;
  memcpy(&frames, in, 4);
  int position = 4;
  int decoded = 0;
  for (uint32_t f = 0; f < frames; ++f)
  {
    // Every length and frame must lie inside the buffer, and every decoded
    // frame inside the output.
    uint32_t length = 0;
    if (inSize - position < 4)
    {
      RyLog::log(RyLog::Normal, "RyNetAudioIO: decodePCM16: frame %d is past the end of the "
                                "data! Aborting!",
                 static_cast<int>(f));
      return -decoded;
    }
    memcpy(&length, in + position, 4);
    position += 4;
    if (length >= 256)
      RyLog::log(RyLog::Normal, "RyNetAudioIO: internal warning: %d bytes seems too big for an "
                                "encoded audio frame. Is your sound data corrupted?",
                 static_cast<int>(length));
    if (length > static_cast<uint32_t>(inSize - position) || frameSize <= 0 ||
        decoded + frameSize > outSamples ||
        decodeFrame(in + position, static_cast<int>(length), out + decoded) < 0)
    {
      RyLog::log(RyLog::Normal, "RyNetAudioIO: decodePCM16: error decoding frame %d! Aborting!",
                 static_cast<int>(f));
      return -decoded;
    }
    position += static_cast<int>(length);
    decoded += frameSize;
  }
  return decoded;
}

void RyNetAudioIO::encodeSilence(int frames)
{
  const int frameSize = inputFrameSize();
  if (myCodec == nullptr || frameSize <= 0)
    return;
  std::vector<short> silence(frameSize, 0);
  unsigned char scratch[1024];
  for (int i = 0; i < frames; ++i)
    encodeFrame(silence.data(), scratch, sizeof(scratch));
}
