/*
 * Installs a table of static functions as the PortAudio wrapper's library for as long as a
 * FakeSoundCard lives. Opening a stream is logged and may be refused according to the settings;
 * starting it launches a thread that fills the input, invokes the callback and records the output;
 * closing it joins that thread. The functions find the card through one static pointer, so one
 * card can exist at a time, and it must outlive its streams.
 */
#ifndef FAKESOUNDCARD_H
#define FAKESOUNDCARD_H

// A simulated sound card behind the PortAudio wrapper's library seam: its
// streams run the callbacks on a thread of their own, faster than real
// time, and feed the input either from a signal of the test's or from what
// the output played one buffer before (loopback).

#include <atomic>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "PortAudio.h"
#include "RyAudioMixer.h"

// Mixer controls that are plain members. A negative gain means there is no input gain control, as
// at the start; setting one of zero or more makes it appear.
class FakeMixer : public RyAudioMixer
{
public:
  float master = 0.5f, record = 0.25f, gain = -1.0f, input = 0.75f;
  bool withRecordLevel = true;
  float getMasterVolume() override { return master; }
  void setMasterVolume(float v) override { master = v; }
  bool hasRecordLevel() override { return withRecordLevel; }
  float getRecordLevel() override { return record; }
  void setRecordLevel(float v) override { record = v; }
  bool hasInputGain() override { return gain >= 0; }
  float getInputGain() override { return gain; }
  void setInputGain(float v) override { gain = v; }
  float getInputVolume() override { return input; }
  void setInputVolume(float v) override { input = v; }
};

class FakeSoundCard
{
public:
  struct Stream
  {
    PaStreamCallback *callback = nullptr;
    void *userData = nullptr;
    int inputs = 0, outputs = 0;
    unsigned long frames = 0;
    std::thread thread;
    // Tells the thread to go on; close clears it.
    std::atomic<bool> running{false};
    // What isActive reports. It turns false when the callback returns a nonzero result, even
    // though the stream is still open.
    std::atomic<bool> active{false};
  };

  // Settings, made before the engine uses the card.
  int devices = 1;
  PaError initializeError = paNoError;
  bool fullDuplex = true;
  bool refuseStereoInput = false;
  bool refuseEverything = false;
  bool haveMixer = true;
  std::vector<float> microphone; // empty: loopback

  // What happened.
  std::atomic<int> opens{0};
  // Atomic, like opens, because a test may read them while another thread counts.
  std::atomic<int> terminates{0};
  // Includes refused attempts, so a test can follow the order of fallbacks; opens counts the
  // accepted ones.
  std::vector<std::pair<int, int>> attempts; // channels of each open
  // Guards attempts and played, which other threads may append to.
  std::mutex mutex;
  std::vector<short> played; // first channel of every output buffer, as 16-bit

  FakeSoundCard()
  {
    // Set before the table is installed, because its functions dereference ourCard.
    ourCard = this;
    PortAudio::setLibrary(&ourLibrary);
  }
  ~FakeSoundCard()
  {
    PortAudio::setLibrary(nullptr);
    ourCard = nullptr;
  }

  // Returns a copy made under the lock, so it can be used while a stream is still playing.
  std::vector<short> playedSamples()
  {
    std::lock_guard<std::mutex> guard(mutex);
    return played;
  }

private:
  static PaError initialize() { return ourCard->initializeError; }
  static PaError terminate()
  {
    ++ourCard->terminates;
    return paNoError;
  }
  static PaDeviceIndex deviceCount() { return ourCard->devices; }
  static PaError open(PaStream **stream, int inputs, int outputs, PaSampleFormat, double,
                      unsigned long frames, PaStreamCallback *callback, void *userData)
  {
    FakeSoundCard *card = ourCard;
    {
      std::lock_guard<std::mutex> guard(card->mutex);
      card->attempts.push_back({inputs, outputs});
    }
    // With fullDuplex off, one input and one output together are refused, while either direction
    // alone is accepted.
    if (card->refuseEverything || (card->refuseStereoInput && inputs > 1) ||
        (!card->fullDuplex && inputs > 0 && outputs > 0))
      return paInvalidChannelCount;
    Stream *s = new Stream;
    s->callback = callback;
    s->userData = userData;
    s->inputs = inputs;
    s->outputs = outputs;
    s->frames = frames;
    *stream = s;
    ++card->opens;
    return paNoError;
  }
  // The thread uses the stream until it ends, so it is stopped and joined before the delete. A
  // stream that was never started has no thread to join.
  static PaError close(PaStream *stream)
  {
    Stream *s = static_cast<Stream *>(stream);
    s->running = false;
    if (s->thread.joinable())
      s->thread.join();
    delete s;
    return paNoError;
  }
  static PaError start(PaStream *stream)
  {
    Stream *s = static_cast<Stream *>(stream);
    // Both flags are set before the thread exists. Later, the loop could see running still false
    // and quit, or its final active = false could be overwritten.
    s->running = true;
    s->active = true;
    s->thread = std::thread(run, ourCard, s);
    return paNoError;
  }
  static PaError isActive(PaStream *stream) { return static_cast<Stream *>(stream)->active ? 1 : 0; }
  static const char *errorText(PaError) { return "simulated error"; }
  // Each call makes a new mixer, which the caller has to delete.
  static RyAudioMixer *mixer() { return ourCard->haveMixer ? new FakeMixer : nullptr; }

  static void run(FakeSoundCard *card, Stream *s)
  {
    // An unused direction still gets a buffer of one channel, though the callback is handed null
    // for it.
    std::vector<float> in(s->frames * (s->inputs > 0 ? s->inputs : 1), 0.0f);
    std::vector<float> out(s->frames * (s->outputs > 0 ? s->outputs : 1), 0.0f);
    size_t mic = 0;
    while (s->running)
    {
      if (!card->microphone.empty())
        for (unsigned long i = 0; i < s->frames; ++i)
          for (int c = 0; c < s->inputs; ++c)
            in[i * s->inputs + c] = card->microphone[(mic + i) % card->microphone.size()];
      mic += s->frames;
      int result = s->callback(s->inputs > 0 ? in.data() : nullptr,
                               s->outputs > 0 ? out.data() : nullptr, s->frames, nullptr, 0,
                               s->userData);
      // The buffer of the call that ends the stream is not recorded.
      if (s->outputs > 0 && result == 0)
      {
        std::lock_guard<std::mutex> guard(card->mutex);
        for (unsigned long i = 0; i < s->frames; ++i)
          card->played.push_back(static_cast<short>(out[i * s->outputs] * 32767.0f));
      }
      // The output becomes the input of the next callback, so the first one hears silence.
      if (card->microphone.empty() && s->inputs > 0 && s->outputs > 0)
        for (unsigned long i = 0; i < s->frames; ++i)
          for (int c = 0; c < s->inputs; ++c)
            in[i * s->inputs + c] = out[i * s->outputs];
      if (result != 0)
      {
        s->active = false;
        return;
      }
      // The pause is the same for any buffer size.
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

  // The table holds plain functions without a card argument, so they need this static pointer to
  // reach the card.
  static inline FakeSoundCard *ourCard = nullptr;
  static inline const PortAudio::Library ourLibrary = {initialize, terminate, deviceCount, open,
                                                       close,      start,     isActive,    errorText,
                                                       mixer};
};

#endif
