/*
 * Runs input, output or both through one PortAudio stream and reaches the system mixer for
 * volumes. Starting or stopping a direction asks the running callback to end, waits for it, closes
 * the stream and opens another for the directions still wanted. Stream, flags and mixer are shared
 * under a lock that one thread can hold several times, so methods call one another while holding
 * it and release every hold where the callback must get in.
 */
#include "PortAudio.h"

#include <cstdlib>

#include "RyAlsaMixer.h"
#include "RyLog.h"
#include "RyScopedLock.h"
#include "RyUtil.h"

namespace
{
// The library probes every ALSA device it knows of at start; on a machine
// without a sound card each probe would print its failure.  What matters is
// reported once, through our log.
PaError realInitialize()
{
  RyAlsaMixer::silenceErrors();
  return Pa_Initialize();
}

PaError realOpenDefaultStream(PaStream **stream, int inputChannels, int outputChannels,
                              PaSampleFormat format, double sampleRate,
                              unsigned long framesPerBuffer, PaStreamCallback *callback,
                              void *userData)
{
  return Pa_OpenDefaultStream(stream, inputChannels, outputChannels, format, sampleRate,
                              framesPerBuffer, callback, userData);
}

// The entries are matched to the members of Library by position, so a change of order there must
// be made here too.
const PortAudio::Library ourRealLibrary = {
  realInitialize, Pa_Terminate,    Pa_GetDeviceCount, realOpenDefaultStream,
  Pa_CloseStream, Pa_StartStream,  Pa_IsStreamActive, Pa_GetErrorText,
  RyAlsaMixer::openDefault};

const PortAudio::Library *ourLibrary = &ourRealLibrary;


// The full-duplex test needs a callback; it never runs, as the stream is
// not started.
int silentCB(const void *, void *, unsigned long, const PaStreamCallbackTimeInfo *,
             PaStreamCallbackFlags, void *)
{
  return paComplete;
}
}

int PortAudio::ourStopWaitLimitMs = 5000;

// Null brings back the real library. Only the pointer is kept, so the table must live as long as
// it is in use.
void PortAudio::setLibrary(const Library *library)
{
  ourLibrary = library != nullptr ? library : &ourRealLibrary;
}

const PortAudio::Library &PortAudio::library()
{
  return *ourLibrary;
}

PortAudio::PortAudio(RyNetAudioIO *engine) : myEngine(engine)
{
  myMutex.setLogName("RyNetAudioIO::Audio");
}

PortAudio::~PortAudio()
{
  if (myInitialized)
    shutdown();
}

bool PortAudio::initialize()
{
  RyScopedLock<RyNetAudioIO::Audio> locker(this);
  PaError err = library().initialize();
  if (err != paNoError)
  {
    RyLog::log(RyLog::Terse,
               "RyNetAudioIO: PortAudio: error initializing: \"%s\". (Is audio device "
               "accessible?)\n",
               library().getErrorText(err));
    return false;
  }
  // Set before the devices are counted, so that shutdown() still terminates the library when this
  // method goes on to return false.
  myInitialized = true;
  int devices = library().getDeviceCount();
  RyLog::log(RyLog::Verbose, "RyNetAudioIO: PortAudio: detected %d audio devices. Initializing...",
             devices);
  // Pa_GetDeviceCount gives a negative code on error, which is treated here like a count of zero.
  if (devices <= 0)
  {
    RyLog::log(RyLog::Terse,
               "RyNetAudioIO: PortAudio: error initializing: no audio devices could be found!");
    return false;
  }
  myFullDuplex = testFullDuplex();
  RyLog::log(RyLog::Normal, myFullDuplex ? "RyNetAudioIO: Host supports full duplex audio I/O."
                                         : "RyNetAudioIO: Host does not support full duplex "
                                           "audio I/O.");
  return true;
}

// A host runs both directions in one stream when such a stream opens.
bool PortAudio::testFullDuplex()
{
  for (int channels = 1; channels <= 2; ++channels)
  {
    PaStream *stream = nullptr;
    PaError err = library().openDefaultStream(&stream, channels, channels, paFloat32, 44100, 64,
                                              silentCB, nullptr);
    if (err == paNoError && stream != nullptr)
    {
      library().closeStream(stream);
      return true;
    }
  }
  return false;
}

// The stream has to be closed before the library is terminated. There is no waitForStop() here,
// since closing the stream waits for the callback. A second call finds nothing open and does not
// terminate again.
void PortAudio::shutdown()
{
  RyScopedLock<RyNetAudioIO::Audio> locker(this);
  requestStop(false);
  // Closed even when streams are to be kept open: its callbacks reach the
  // engine, which goes after this.
  if (myStream != nullptr)
  {
    // The member is cleared before the lock is let go, so another thread that gets in meanwhile
    // sees no stream and cannot close this one too.
    PaStream *stream = myStream;
    myStream = nullptr;
    // Closing waits for a running callback, which takes this lock: the lock
    // is let go of entirely meanwhile, or the two wait for each other.
    int holds = releaseLock();
    library().closeStream(stream);
    retakeLock(holds);
  }
  myInputActive = false;
  myOutputActive = false;
  closeMixer();
  if (myInitialized)
    library().terminate();
  myInitialized = false;
}

// Returns true also when no stream is open or the environment variable keeps it open. In the
// latter case myStream stays set, which is why openStream() checks myStream afterwards and not
// this result.
bool PortAudio::closeStream()
{
  RyScopedLock<RyNetAudioIO::Audio> locker(this);
  if (myStream == nullptr)
    return true;
  if (getenv("RYNETAUDIO_DONT_CLOSE") != nullptr)
  {
    RyLog::log(RyLog::Terse,
               "RyNetAudioIO: Note: NOT closing audio I/O stream because environment variable "
               "RYNETAUDIO_DONT_CLOSE is defined...");
    return true;
  }
  PaStream *stream = myStream;
  myStream = nullptr;
  // As in shutdown(): the callback may wait for this lock while the close
  // waits for the callback.
  int holds = releaseLock();
  PaError err = library().closeStream(stream);
  retakeLock(holds);
  if (err != paNoError)
  {
    RyLog::log(RyLog::Terse, "RyNetAudioIO: warning: could not close audio stream (%d): %s", err,
               library().getErrorText(err));
    // A stream that failed to close is kept for a later try, unless another thread opened a new
    // one while the lock was free.
    if (myStream == nullptr)
      myStream = stream;
    return false;
  }
  return true;
}

std::string PortAudio::channelDescription(int inputChannels, int outputChannels) const
{
  static const char *inputs[] = {"no input, ", "mono input, ", "stereo input, ",
                                 "multichannels input, "};
  static const char *outputs[] = {"no output", "mono output", "stereo output",
                                  "multichannels output"};
  auto index = [](int channels) { return channels <= 0 ? 0 : (channels > 3 ? 3 : channels); };
  return std::string(inputs[index(inputChannels)]) + outputs[index(outputChannels)];
}

bool PortAudio::openStream(bool input, bool output, int sampleRate, int framesPerBuffer)
{
  RyScopedLock<RyNetAudioIO::Audio> locker(this);
  RyTime started;
  PaStreamCallback *callback =
    input && output ? audioInputAndOutputCB : (input ? audioInputCB : audioOutputCB);
  bool reopen = false;
  if (myStream != nullptr)
  {
    requestStop(true);
    closeStream();
    reopen = true;
    if (myStream != nullptr)
      return false;
  }
  const int firstIn = myPreferStereoInput ? 2 : 1, otherIn = myPreferStereoInput ? 1 : 2;
  const int firstOut = myPreferStereoOutput ? 2 : 1, otherOut = myPreferStereoOutput ? 1 : 2;
  // With stereo input and mono output preferred, the pairs tried are 2/1, 2/2 and 1/2. A direction
  // that is not wanted is set to 0 below, so input alone with mono preferred asks for 1, 1 and
  // then 2 channels.
  const int attempts[3][2] = {{firstIn, firstOut}, {firstIn, otherOut}, {otherIn, otherOut}};
  PaError err = paNoError;
  for (int i = 0; i < 3; ++i)
  {
    if (i > 0)
      RyLog::log(RyLog::Normal,
                 "RyNetAudioIO: Failed to open stream, trying with different number of "
                 "channels...");
    myInputChannels = input ? attempts[i][0] : 0;
    myOutputChannels = output ? attempts[i][1] : 0;
    RyLog::log(RyLog::Normal, "RyNetAudioIO: %sopening stream for %s at %d hz...",
               reopen ? "re" : "",
               channelDescription(myInputChannels, myOutputChannels).c_str(), sampleRate);
    myStream = nullptr;
    err = library().openDefaultStream(&myStream, myInputChannels, myOutputChannels, paFloat32,
                                      sampleRate, framesPerBuffer, callback, this);
    if (err == paNoError && myStream != nullptr)
    {
      RyLog::log(RyLog::Normal, "RyNetAudioIO: opened stream.");
      RyLog::log(RyLog::Verbose, "RyNetAudioIO: it took %d msec to open audio.",
                 started.msecSince());
      return true;
    }
    myStream = nullptr;
  }
  RyLog::log(RyLog::Terse, "RyNetAudioIO: error opening stream for %s: (%d) %s",
             channelDescription(myInputChannels, myOutputChannels).c_str(), err,
             err == paInvalidDevice ? "audio device not available (\"invalid device id\")"
                                    : library().getErrorText(err));
  return false;
}

bool PortAudio::startStream()
{
  RyScopedLock<RyNetAudioIO::Audio> locker(this);
  return myStream != nullptr && library().startStream(myStream) == paNoError;
}

bool PortAudio::isStreamOpen()
{
  RyScopedLock<RyNetAudioIO::Audio> locker(this);
  return myStream != nullptr;
}

// Only leaves a request and returns at once; waitForStop() does the waiting. The result tells
// whether a stream exists, not whether it was running.
bool PortAudio::requestStop(bool afterPending)
{
  RyScopedLock<RyNetAudioIO::Audio> locker(this);
  if (myStream == nullptr)
  {
    myStopRequest = NO_STOP;
    return false;
  }
  // Pa_IsStreamActive gives 1 for a running stream, 0 for an idle one and a negative code on
  // error. An idle stream has no callback to answer a request, so none is left and waitForStop()
  // returns without sleeping.
  if (library().isStreamActive(myStream) == 1)
    myStopRequest = afterPending ? STOP_AFTER_PENDING : STOP_NOW;
  else
    myStopRequest = NO_STOP;
  return true;
}

// Checks the request every 50 ms, so the default limit of 5000 allows 100 rounds. Only the sleeps
// are counted; time spent getting the lock back comes on top.
void PortAudio::waitForStop()
{
  RyScopedLock<RyNetAudioIO::Audio> locker(this);
  int waited = 0;
  // The lock is held here and possibly by the caller too: let go of it
  // entirely so that the callback can take it.
  while (myStopRequest != NO_STOP && waited < ourStopWaitLimitMs)
  {
    int holds = releaseLock();
    RyUtil::sleep(50);
    waited += 50;
    retakeLock(holds);
  }
  if (myStopRequest != NO_STOP)
  {
    RyLog::log(RyLog::Terse,
               "RyNetAudioIO: the audio stream did not stop within %d ms; closing it anyway.",
               ourStopWaitLimitMs);
    // Dropped so that a request meant for the old stream does not carry over to the next one.
    myStopRequest = NO_STOP;
  }
}

// Stops the current stream and opens one for the wanted directions (none:
// leaves no stream).
bool PortAudio::restartStream(bool input, bool output)
{
  // Takes no lock itself; the callers here hold it. openStream() looks again for a stream that is
  // still there.
  closeStream();
  if (!input && !output)
    return true;
  if (!openStream(input, output, mySampleRate, myFramesPerBuffer))
    return false;
  return startStream();
}

// A running output is interrupted because the directions of a stream are fixed when it opens. On a
// full-duplex host the new stream carries both. Otherwise input takes the place of output, while
// myOutputActive stays set so that stopInput() can bring output back.
bool PortAudio::startInput()
{
  RyScopedLock<RyNetAudioIO::Audio> locker(this);
  if (myInputActive)
    return true;
  requestStop(false);
  waitForStop();
  bool output = myFullDuplex && myOutputActive;
  // Without full duplex the output stream has already been closed when this fails, so output is
  // opened again before false is returned.
  if (!restartStream(true, output))
  {
    if (!myFullDuplex && myOutputActive)
      restartStream(false, true);
    return false;
  }
  myInputActive = true;
  return true;
}

bool PortAudio::startOutput()
{
  RyScopedLock<RyNetAudioIO::Audio> locker(this);
  if (myOutputActive)
    return true;
  requestStop(false);
  waitForStop();
  bool input = myFullDuplex && myInputActive;
  if (!restartStream(input, true))
  {
    if (!myFullDuplex && myInputActive)
      restartStream(true, false);
    return false;
  }
  myOutputActive = true;
  return true;
}

// The stream is closed whole even if it also carries output. When output is still wanted, the
// result is that of reopening it alone; input counts as stopped either way.
bool PortAudio::stopInput()
{
  RyScopedLock<RyNetAudioIO::Audio> locker(this);
  if (!myInputActive)
    return true;
  requestStop(false);
  waitForStop();
  closeStream();
  myInputActive = false;
  if (myOutputActive)
    return restartStream(false, true);
  return true;
}

// Both kinds of request are subject to the limit in waitForStop(), so pending output can hold up
// the close only that long.
bool PortAudio::stopOutput(bool afterPending)
{
  RyScopedLock<RyNetAudioIO::Audio> locker(this);
  if (!myOutputActive)
    return true;
  requestStop(afterPending);
  waitForStop();
  closeStream();
  myOutputActive = false;
  if (myInputActive)
    return restartStream(true, false);
  return true;
}

bool PortAudio::openMixer()
{
  RyScopedLock<RyNetAudioIO::Audio> locker(this);
  if (myMixer != nullptr)
    return true;
  // Our mixer layer needs no open stream.
  myMixer = library().openMixer != nullptr ? library().openMixer() : nullptr;
  if (myMixer == nullptr)
  {
    RyLog::log(RyLog::Terse, "RyNetAudioIO: Warning: Error opening audio mixer.");
    return false;
  }
  RyLog::log(RyLog::Normal, "RyNetAudioIO: openMixer: successfully opened.");
  return true;
}

bool PortAudio::closeMixer()
{
  RyScopedLock<RyNetAudioIO::Audio> locker(this);
  if (myMixer != nullptr)
  {
    RyLog::log(RyLog::Normal, "RyNetAudioIO: closing mixer...");
    delete myMixer;
    myMixer = nullptr;
  }
  return true;
}

// Opens the mixer on first use and returns null on failure; the next call then tries again. The
// volume methods take the lock before calling it.
RyAudioMixer *PortAudio::mixer()
{
  if (myMixer == nullptr)
    openMixer();
  return myMixer;
}

float PortAudio::getOutputVolume()
{
  RyScopedLock<RyNetAudioIO::Audio> locker(this);
  return mixer() != nullptr ? myMixer->getMasterVolume() : -1.0f;
}

void PortAudio::setOutputVolume(float volume)
{
  RyScopedLock<RyNetAudioIO::Audio> locker(this);
  if (mixer() != nullptr)
    myMixer->setMasterVolume(volume);
}

// Takes the first control the mixer offers: record level, then input gain, then input volume.
float PortAudio::getRecordLevel()
{
  RyScopedLock<RyNetAudioIO::Audio> locker(this);
  if (mixer() == nullptr)
    return -1.0f;
  if (myMixer->hasRecordLevel())
    return myMixer->getRecordLevel();
  if (myMixer->hasInputGain())
    return myMixer->getInputGain();
  return myMixer->getInputVolume();
}

// Keeps to the order of getRecordLevel(), so that a level is set on the same control it is read
// from.
void PortAudio::setRecordLevel(float level)
{
  RyScopedLock<RyNetAudioIO::Audio> locker(this);
  if (mixer() == nullptr)
    return;
  if (myMixer->hasRecordLevel())
    myMixer->setRecordLevel(level);
  else if (myMixer->hasInputGain())
    myMixer->setInputGain(level);
  else
    myMixer->setInputVolume(level);
}

int PortAudio::getOutputChannels()
{
  RyScopedLock<RyNetAudioIO::Audio> locker(this);
  return myOutputChannels;
}

int PortAudio::getInputChannels()
{
  RyScopedLock<RyNetAudioIO::Audio> locker(this);
  return myInputChannels;
}

// Stays true on a host without full duplex while an output stream has taken the place of the input
// stream.
bool PortAudio::isInputActive()
{
  RyScopedLock<RyNetAudioIO::Audio> locker(this);
  return myInputActive;
}

bool PortAudio::isOutputActive()
{
  RyScopedLock<RyNetAudioIO::Audio> locker(this);
  return myOutputActive;
}

// Takes effect at the next openStream(); a stream already open keeps its channel count.
bool PortAudio::setPreferStereoInput(bool prefer)
{
  RyScopedLock<RyNetAudioIO::Audio> locker(this);
  myPreferStereoInput = prefer;
  return prefer;
}

bool PortAudio::setPreferStereoOutput(bool prefer)
{
  RyScopedLock<RyNetAudioIO::Audio> locker(this);
  myPreferStereoOutput = prefer;
  return prefer;
}
