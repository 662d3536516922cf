#ifndef RY_PORTAUDIO_WRAPPER_H
#define RY_PORTAUDIO_WRAPPER_H

#include <portaudio.h>

#include <string>

#include "RyNetAudioIO.h"

class RyAudioMixer;

/// The sound device of the network audio on the PortAudio library: at most
/// one stream, full duplex when both directions are wanted and the host
/// allows it, and a mixer for output volume and record level.
///
/// Every public operation holds the device's lock for its whole run, except
/// while it waits for a stream callback to acknowledge a stop request.
class PortAudio : public virtual RyNetAudioIO::Audio
{
public:
  /// The library calls the device makes.  The real library is the default;
  /// tests put a simulated sound card in its place.
  struct Library
  {
    PaError (*initialize)();
    PaError (*terminate)();
    PaDeviceIndex (*getDeviceCount)();
    PaError (*openDefaultStream)(PaStream **stream, int inputChannels, int outputChannels,
                                 PaSampleFormat format, double sampleRate,
                                 unsigned long framesPerBuffer, PaStreamCallback *callback,
                                 void *userData);
    PaError (*closeStream)(PaStream *stream);
    PaError (*startStream)(PaStream *stream);
    PaError (*isStreamActive)(PaStream *stream);
    const char *(*getErrorText)(PaError error);
    /// Opens the mixer of the default sound card, or null.
    RyAudioMixer *(*openMixer)();
  };
  /// The library in use (null restores the real one).
  static void setLibrary(const Library *library);
  static const Library &library();

  /// Stop requests of the stream callbacks.
  enum StopRequest
  {
    NO_STOP = 0,
    STOP_NOW = 1,
    STOP_AFTER_PENDING = 2
  };

  explicit PortAudio(RyNetAudioIO *engine);
  ~PortAudio() override;
  bool initialize() override;
  void shutdown() override;
  virtual bool closeStream();
  bool startInput() override;
  bool startOutput() override;
  bool stopInput() override;
  bool stopOutput(bool afterPending) override;
  bool closeMixer() override;
  bool openMixer() override;
  float getOutputVolume() override;
  void setOutputVolume(float volume) override;
  float getRecordLevel() override;
  void setRecordLevel(float level) override;
  int getOutputChannels() override;
  int getInputChannels() override;
  virtual bool isStreamOpen();
  bool isInputActive() override;
  bool isOutputActive() override;

  bool openStream(bool input, bool output, int sampleRate, int framesPerBuffer);
  bool startStream();
  bool requestStop(bool afterPending);
  void waitForStop();
  bool setPreferStereoInput(bool prefer);
  bool setPreferStereoOutput(bool prefer);
  bool isFullDuplex() const { return myFullDuplex; }
  /// "mono input, stereo output" and the like.
  std::string channelDescription(int inputChannels, int outputChannels) const;

  // For the stream callbacks, which hold the device's lock.
  RyNetAudioIO *getEngine() { return myEngine; }
  int getStopRequest() const { return myStopRequest; }
  void clearStopRequest() { myStopRequest = NO_STOP; }

  /// How long a stop waits for a callback before it closes the stream
  /// anyway (a stream whose callbacks have ceased would hang it).
  static int ourStopWaitLimitMs;

protected:
  bool testFullDuplex();
  bool restartStream(bool input, bool output);
  RyAudioMixer *mixer();

  PaStream *myStream = nullptr;
  RyAudioMixer *myMixer = nullptr;
  int myInputChannels = 0;
  int myOutputChannels = 0;
  RyNetAudioIO *myEngine;
  int myStopRequest = NO_STOP;
  bool myInputActive = false;
  bool myOutputActive = false;
  bool myFullDuplex = false;
  bool myPreferStereoInput = false;
  bool myPreferStereoOutput = false;
  bool myInitialized = false;
};

#endif
