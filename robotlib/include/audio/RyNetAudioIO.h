#ifndef RYNETAUDIOIO_H
#define RYNETAUDIOIO_H

#include <atomic>
#include <vector>

#include "RyFunctor.h"
#include "RyMutex.h"
#include "RyRingQueue.h"
#include "RyTime.h"

class RyConfig;
struct PaStreamCallbackTimeInfo;

/// The local half of network voice: one voice codec and one sound device
/// (both behind the interfaces below), the queues of 16-bit frames between
/// the sound library's callback thread and the network side, local sound
/// playback, and statistics.
///
/// Locks, always taken in this order: the sound device's lock, then the
/// output-frames or the input-frames lock, then the aux-layers lock, then
/// the codec lock.  The callback thread takes only the first three.
class RyNetAudioIO
{
public:
  /// Voice codec formats.
  enum CodecFormat
  {
    SPEEX_WB_FMT = 0,   ///< Speex wide band
    SPEEX_NB_FMT = 1,   ///< Speex narrow band
    OLD_COMPAT_FMT = 2, ///< Speex narrow band under the older request names
    NO_FMT = 3          ///< no voice codec
  };

  /// One queued frame: a buffer of 16-bit samples and its capacity.
  struct Frame
  {
    short *data = nullptr;
    unsigned int size = 0;
  };
  typedef RyRingQueue<Frame> FrameQueue;

  /// A full-duplex sound device with a mixer.
  class Audio
  {
  public:
    Audio();
    virtual ~Audio();
    Audio(const Audio &) = delete;
    Audio &operator=(const Audio &) = delete;
    virtual void lock();
    virtual void unlock();
    virtual bool initialize() = 0;
    virtual void setSampleRate(int rate) { mySampleRate = rate; }
    virtual int getSampleRate() { return mySampleRate; }
    virtual void setFramesPerBuffer(int frames) { myFramesPerBuffer = frames; }
    virtual int getFramesPerBuffer() { return myFramesPerBuffer; }
    virtual void shutdown() = 0;
    virtual bool startInput() = 0;
    virtual bool startOutput() = 0;
    virtual bool stopInput() = 0;
    virtual bool stopOutput(bool afterPending) = 0;
    virtual bool openMixer() = 0;
    virtual bool closeMixer() = 0;
    virtual float getOutputVolume() = 0;
    virtual void setOutputVolume(float volume) = 0;
    virtual float getRecordLevel() = 0;
    virtual void setRecordLevel(float level) = 0;
    virtual int getOutputChannels() = 0;
    virtual int getInputChannels() = 0;
    virtual bool isInputActive() = 0;
    virtual bool isOutputActive() = 0;

  protected:
    /// Lets go of every hold this thread has on the lock (so that a stream
    /// callback can take it while we wait); returns how many to take back.
    int releaseLock();
    void retakeLock(int holds);

    RyMutex myMutex;
    int myLockDepth = 0; // holds of the owning thread; changed only under the lock
    int mySampleRate = 8000;
    int myFramesPerBuffer = 160;
  };

  /// A frame codec.  Encoding returns the bytes written (at most maxBytes)
  /// or a negative number; decoding a non-negative number on success; a null
  /// data pointer asks the decoder for a frame without data (concealment).
  class Codec
  {
  public:
    explicit Codec(int codecFormat);
    virtual ~Codec();
    Codec(const Codec &) = delete;
    Codec &operator=(const Codec &) = delete;
    virtual bool init() = 0;
    virtual bool isInitialized() { return false; }
    virtual void shutdown() {}
    virtual int encodeFrame(short *samples, unsigned char *out, int maxBytes);
    virtual int encodeFrame_NoLock(short *samples, unsigned char *out, int maxBytes) = 0;
    virtual int encodeFrame(const float *samples, unsigned char *out, int maxBytes);
    virtual int encodeFrame_NoLock(const float *samples, unsigned char *out, int maxBytes) = 0;
    virtual int decodeFrame(const unsigned char *data, int length, short *samples);
    virtual int decodeFrame_NoLock(const unsigned char *data, int length, short *samples) = 0;
    virtual int decodeFrame(const unsigned char *data, int length, float *samples);
    virtual int decodeFrame_NoLock(const unsigned char *data, int length, float *samples) = 0;
    virtual int inputFrameSize() = 0;
    virtual int outputFrameSize() = 0;
    virtual int getSamplingRate() = 0;
    virtual const char *getID() = 0;
    void lock() { myMutex.lock(); }
    void unlock() { myMutex.unlock(); }
    int getCodecFormat() const { return myCodecFormat; }

  protected:
    RyMutex myMutex;
    int myCodecFormat;
  };

  RyNetAudioIO(int codecFormat, int queueCapacity);
  virtual ~RyNetAudioIO();
  RyNetAudioIO(const RyNetAudioIO &) = delete;
  RyNetAudioIO &operator=(const RyNetAudioIO &) = delete;

  // Set-up.
  bool init();
  bool initAudio();
  bool initCodec();
  void shutdown();
  void addToConfig(RyConfig *config, const char *section);
  bool processConfig();
  void setInputSignalMultiplier(float gain) { myInputMultiplier = gain; }
  float getInputSignalMultiplier() const { return myInputMultiplier; }
  void setOutputSignalMultiplier(float gain) { myOutputMultiplier = gain; }
  float getOutputSignalMultiplier() const { return myOutputMultiplier; }
  bool setPreferStereoInput(bool prefer);
  bool setPreferStereoOutput(bool prefer);
  void enableDenoise(bool on);
  void restoreDenoise();

  // Device control.
  bool startInput();
  bool startOutput();
  bool stopInput();
  bool stopOutput();
  bool stopOutputAfterPending();
  bool openMixer();
  bool isInputActive();
  bool isOutputActive();
  int getInputChannels();
  int getOutputChannels();
  float getOutputVolume();
  void setOutputVolume(float volume);
  float getRecordLevel();
  void setRecordLevel(float level);
  void lockAudio();
  void unlockAudio();

  // Frame traffic with the network.
  int encodeInputFrame(unsigned char *buffer, int maxBytes);
  void playEncodedFrame(const unsigned char *data, int length);
  void playEncodedAuxSoundFrame(const unsigned char *data, int length, int layer);
  void reserveOutputFrame_NoLock(unsigned int numSamples, FrameQueue *queue = nullptr);
  void clearOutputQueue();
  void clearInputQueue();
  int getInputQueueSize();
  int getOutputQueueSize();
  int encodeFrame(short *samples, unsigned char *out, int maxBytes);
  int decodeFrame(const unsigned char *data, int length, short *samples);
  int inputFrameSize();
  int outputFrameSize();
  int getSamplingRate();

  // Request names by codec format.
  const char *getServeAudioRequestName();
  const char *getClientAudioRequestName();
  const char *getListAuxRequestName();
  const char *makeServeAuxRequestName(char *buffer, int size, unsigned short layer);

  void logStatistics();

  // For the stream callbacks.
  FrameQueue *getInputQueue() { return &myInputQueue; }
  FrameQueue *getOutputQueue() { return &myOutputQueue; }
  std::vector<FrameQueue *> *getAuxLayers() { return &myAuxLayers; }
  void lockInputFrames() { myInputFramesMutex.lock(); }
  void unlockInputFrames() { myInputFramesMutex.unlock(); }
  void lockOutputFrames() { myOutputFramesMutex.lock(); }
  void unlockOutputFrames() { myOutputFramesMutex.unlock(); }
  void lockAuxLayers() { myAuxLayersMutex.lock(); }
  void unlockAuxLayers() { myAuxLayersMutex.unlock(); }

  // Local sound and raw frames.
  void pushOutputFrame_NoLock(const short *samples, unsigned int numSamples, int maxSampleValue,
                              FrameQueue *queue = nullptr);
  bool playSound_PCM16(const short *samples, int numSamples);
  bool playSound_PCM16File(const char *path);
  bool playSoundFile(const char *path);
  void pushInputFrame_NoLock(const short *samples, unsigned int numSamples, int channels);
  int popInputFrame_NoLock(void *out, int maxBytes);
  int encodePCM16(short *samples, int numSamples, unsigned char *out, int outSize);
  int decodePCM16(const unsigned char *in, int inSize, short *out, int outSamples);
  void encodeSilence(int frames);

  /// The codec and the device (null without); tests reach them here.
  Codec *getCodec() { return myCodec; }
  Audio *getAudio() { return myAudio; }
  int getCodecFormat() const { return myCodecFormat; }

  /// Statistics counters, in the order they are reported.
  enum Counter
  {
    FRAMES_PLAYED,
    FRAMES_RECORDED,
    FRAMES_DECODED,
    FRAMES_ENCODED,
    OUTPUT_QUEUE_FULL,
    INPUT_QUEUE_FULL,
    EMPTY_OUTPUT_FRAMES,
    INPUT_FRAMES_ALLOCATED,
    BYTES_ENCODED,
    BYTES_RECEIVED,
    COUNTER_COUNT
  };
  int getCounter(Counter counter) const { return myCounters[counter].load(); }
  void count(Counter counter, int amount = 1) { myCounters[counter] += amount; }
  /// Starts a new statistics period at the given time.
  void setLastStatisticsTime(const RyTime &time) { myLastStatsTime = time; }

  /// The configuration values.
  double myEncodingQuality = 6.0;
  bool myVBR = true;
  bool myVAD = true;
  int myEncodingComplexity = 4;
  bool myEncoderFilterNoise = true;
  bool myEncoderFilterNoiseAGC = false;
  double myStatsReportFreq = 0;

protected:
  void resetStatistics();
  void releaseFrames(FrameQueue *queue);
  /// Pushes mono frames of a sound file, resampled to the device's rate.
  bool playSoundFileFrames(class RySoundFile &file, int deviceRate);

  FrameQueue myInputQueue;
  RyMutex myInputFramesMutex;
  FrameQueue myOutputQueue;
  RyMutex myOutputFramesMutex;
  std::vector<FrameQueue *> myAuxLayers;
  RyMutex myAuxLayersMutex;
  Audio *myAudio = nullptr;
  Codec *myCodec = nullptr;
  int myCodecFormat;
  RyConfig *myConfig = nullptr;
  RyRetFunctorC<bool, RyNetAudioIO> myProcessConfigCB;
  std::atomic<float> myInputMultiplier{1.0f};
  std::atomic<float> myOutputMultiplier{1.0f};
  RyTime myLastStatsTime;
  std::atomic<int> myCounters[COUNTER_COUNT];
};

/// Stream callbacks of the sound library (its callback signature; the user
/// data is the PortAudio device).  0 continues the stream, 1 stops it.
int audioOutputCB(const void *input, void *output, unsigned long framesPerBuffer,
                  const PaStreamCallbackTimeInfo *timeInfo, unsigned long statusFlags,
                  void *userData);
int audioInputCB(const void *input, void *output, unsigned long framesPerBuffer,
                 const PaStreamCallbackTimeInfo *timeInfo, unsigned long statusFlags,
                 void *userData);
int audioInputAndOutputCB(const void *input, void *output, unsigned long framesPerBuffer,
                          const PaStreamCallbackTimeInfo *timeInfo, unsigned long statusFlags,
                          void *userData);

#endif
