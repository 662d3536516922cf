/*
 * Wraps the Speex encoder, decoder and preprocessor behind one codec object. init picks wideband
 * or narrowband mode from the codec format, creates the three states and applies the stored
 * settings. The setters store their value and also pass it to a live state, so they work before or
 * after init. Encoding and decoding share the bit buffer myBits, so the two must not overlap.
 * init, shutdown and the setters lock the codec, while the _NoLock methods take no lock and leave
 * that to their caller.
 */
#include "Speex.h"

#include <speex/speex.h>
#include <speex/speex_preprocess.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "RyLog.h"
#include "RyScopedLock.h"

namespace
{
// Scales a float sample to 16 bits, truncating toward zero.
short floatToShort(float sample)
{
  // For example 0.5 becomes 16384, while 1.0 becomes 32768, one more than a short can hold, and is
  // capped below.
  float scaled = sample * 32768.0f;
  // The limits are tested before the cast because converting an out-of-range float to short is
  // undefined.
  if (scaled >= 32767.0f)
    return 32767;
  if (scaled <= -32768.0f)
    return -32768;
  return static_cast<short>(scaled);
}
}

Speex::Speex(int codecFormat) : RyNetAudioIO::Codec(codecFormat) {}

Speex::~Speex()
{
  // shutdown clears this flag when it frees the buffer, so the buffer is not destroyed twice.
  if (myBitsSetUp)
    speex_bits_destroy(&myBits);
  releaseStates();
}

// Leaves all three pointers null, so it can be called again at any time: init uses it before
// creating new states and the destructor uses it last.
void Speex::releaseStates()
{
  if (myEncoderState != nullptr)
    speex_encoder_destroy(myEncoderState);
  if (myDecoderState != nullptr)
    speex_decoder_destroy(myDecoderState);
  if (myPreprocessState != nullptr)
    speex_preprocess_state_destroy(myPreprocessState);
  myEncoderState = nullptr;
  myDecoderState = nullptr;
  myPreprocessState = nullptr;
}

// Returns true at once if already initialized, and false for a format it doesn't know, before any
// state has been touched.
bool Speex::init()
{
  RyScopedLock<RyNetAudioIO::Codec> locker(this);
  if (myInitialized)
    return true;
  const SpeexMode *mode;
  if (myCodecFormat == RyNetAudioIO::SPEEX_WB_FMT)
  {
    RyLog::log(RyLog::Normal, "RyNetAudio: Initializing wideband Speex codec");
    mode = &speex_wb_mode;
  }
  else if (myCodecFormat == RyNetAudioIO::SPEEX_NB_FMT ||
           myCodecFormat == RyNetAudioIO::OLD_COMPAT_FMT)
  {
    RyLog::log(RyLog::Normal, "RyNetAudio: Initializing narrowband Speex codec");
    mode = &speex_nb_mode;
  }
  else
    return false;

  if (myBitsSetUp)
    speex_bits_destroy(&myBits);
  speex_bits_init(&myBits);
  myBitsSetUp = true;
  myInitialized = true;
  // shutdown keeps the old states alive, so they have to be freed here before the pointers are
  // overwritten, or they would leak.
  releaseStates();

  myEncoderState = speex_encoder_init(mode);
  // The frame size is counted in samples. It is read back from the encoder because the
  // preprocessor and the callers' buffers must match it.
  speex_encoder_ctl(myEncoderState, SPEEX_GET_FRAME_SIZE, &myInputFrameSize);
  speex_encoder_ctl(myEncoderState, SPEEX_GET_SAMPLING_RATE, &mySamplingRate);
  RyLog::log(RyLog::Normal, "RyNetAudio: Codec sampling rate is %d (framesize=%d)",
             mySamplingRate, myInputFrameSize);
  // A negative quality means none was set and leaves the library's default. Otherwise both rate
  // modes get it: 7.5 gives 7 for constant bit rate, which takes an integer, and 7.5 for variable
  // bit rate.
  if (myQuality >= 0)
  {
    int quality = static_cast<int>(myQuality);
    speex_encoder_ctl(myEncoderState, SPEEX_SET_QUALITY, &quality);
    float vbrQuality = myQuality;
    speex_encoder_ctl(myEncoderState, SPEEX_SET_VBR_QUALITY, &vbrQuality);
  }
  if (myVBR >= 0)
    speex_encoder_ctl(myEncoderState, SPEEX_SET_VBR, &myVBR);
  if (myComplexity > 0)
    speex_encoder_ctl(myEncoderState, SPEEX_SET_COMPLEXITY, &myComplexity);
  speex_encoder_ctl(myEncoderState, SPEEX_SET_VAD, &myVAD);

  myPreprocessState = speex_preprocess_state_init(myInputFrameSize, mySamplingRate);
  speex_preprocess_ctl(myPreprocessState, SPEEX_PREPROCESS_SET_DENOISE, &myDenoise);
  // Gain control runs inside the preprocessor, which encodeFrame_NoLock skips when denoising is
  // off.
  if (myDenoise)
    speex_preprocess_ctl(myPreprocessState, SPEEX_PREPROCESS_SET_AGC, &myAGC);

  myDecoderState = speex_decoder_init(mode);
  // Gives the decoder the rate read from the encoder, so both directions agree.
  speex_decoder_ctl(myDecoderState, SPEEX_SET_SAMPLING_RATE, &mySamplingRate);
  if (myEnhancement >= 0)
    speex_decoder_ctl(myDecoderState, SPEEX_SET_ENH, &myEnhancement);
  // The float version of decodeFrame_NoLock sizes its buffer from this value.
  speex_decoder_ctl(myDecoderState, SPEEX_GET_FRAME_SIZE, &myOutputFrameSize);
  return true;
}

// Frees only the bit buffer. The three states stay until the next init or the destructor, but
// encoding and decoding return -1 because myInitialized is false. The stored settings survive and
// are applied by the next init.
void Speex::shutdown()
{
  RyScopedLock<RyNetAudioIO::Codec> locker(this);
  if (!myInitialized)
    return;
  speex_bits_destroy(&myBits);
  myBitsSetUp = false;
  myInitialized = false;
}

const char *Speex::getID()
{
  switch (myCodecFormat)
  {
  case RyNetAudioIO::SPEEX_WB_FMT:
    return "WB";
  case RyNetAudioIO::SPEEX_NB_FMT:
    return "NB";
  case RyNetAudioIO::OLD_COMPAT_FMT:
    return "";
  default:
    return "???";
  }
}

// Returns the number of bytes written, or -1. samples must hold myInputFrameSize values.
int Speex::encodeFrame_NoLock(short *samples, unsigned char *out, int maxBytes)
{
  if (!myInitialized || myEncoderState == nullptr || samples == nullptr || out == nullptr ||
      maxBytes <= 0)
    return -1;
  // The preprocessor works in place, so the caller's samples are changed when denoising is on.
  if (myDenoise && myPreprocessState != nullptr)
    speex_preprocess_run(myPreprocessState, samples);
  // Drops bits left by the previous frame or by a decode, since both directions use this buffer.
  speex_bits_reset(&myBits);
  if (speex_encode_int(myEncoderState, samples, &myBits) < 0)
  {
    RyLog::log(RyLog::Normal, "RyNetAudioIO: speex codec: Error encoding frame!");
    return -1;
  }
  // Clears the whole buffer, so bytes beyond the returned count read as zero.
  memset(out, 0, maxBytes);
  return speex_bits_write(&myBits, reinterpret_cast<char *>(out), maxBytes);
}

// Converts one frame to 16 bits in a temporary buffer and encodes that, so denoising never alters
// the caller's floats.
int Speex::encodeFrame_NoLock(const float *samples, unsigned char *out, int maxBytes)
{
  if (samples == nullptr || myInputFrameSize <= 0)
    return -1;
  std::vector<short> frame(myInputFrameSize);
  for (int i = 0; i < myInputFrameSize; ++i)
  {
    if (samples[i] > 1.0f)
    {
      RyLog::log(RyLog::Normal,
                 "RyNetAudioIO: Speex: encodeFrame: Warning: sample %f is more than 1.0; clipping.",
                 samples[i]);
      frame[i] = 32767;
    }
    else if (samples[i] < -1.0f)
    {
      RyLog::log(RyLog::Normal,
                 "RyNetAudioIO: Speex: encodeFrame: Warning: sample %f is less than -1.0; clipping.",
                 samples[i]);
      frame[i] = -32768;
    }
    else
      frame[i] = floatToShort(samples[i]);
  }
  return encodeFrame_NoLock(frame.data(), out, maxBytes);
}

// Returns 0 or more on success. samples must have room for a whole output frame.
int Speex::decodeFrame_NoLock(const unsigned char *data, int length, short *samples)
{
  if (!myInitialized || myDecoderState == nullptr || samples == nullptr)
    return -1;
  speex_bits_reset(&myBits);
  // Null data stands for a lost packet: given no bits, the Speex decoder makes up a frame from
  // what it decoded before.
  if (data == nullptr)
    return speex_decode_int(myDecoderState, nullptr, samples);
  if (length < 0)
    length = 0;
  speex_bits_read_from(&myBits, reinterpret_cast<const char *>(data), length);
  int result = speex_decode_int(myDecoderState, &myBits, samples);
  if (result >= 0)
    return result;
  if (result == -1)
  {
    RyLog::log(RyLog::Normal,
               "RyNetAudioIO: speex codec: Error decoding frame (%d bytes)! (unexpected end of "
               "stream)",
               length);
    return -1;
  }
  // Results below -1 mean a damaged stream. At most 200 bytes are dumped, and the caller sees -1
  // as for any other decoding error.
  RyLog::log(RyLog::Normal, "RyNetAudioIO: speex codec: Error decoding frame (%d). %d bytes: ",
             result, length);
  printf("\t\n");
  for (int i = 0; i < length && i < 200; ++i)
    printf("0x%x ", static_cast<int>(static_cast<signed char>(data[i])));
  printf("...\n\n");
  fflush(stdout);
  return -1;
}

int Speex::decodeFrame_NoLock(const unsigned char *data, int length, float *samples)
{
  if (samples == nullptr || myOutputFrameSize <= 0)
    return -1;
  std::vector<short> frame(myOutputFrameSize);
  int result = decodeFrame_NoLock(data, length, frame.data());
  // Dividing by 32768 keeps the result in [-1, 1): -32768 gives -1.0 and 16384 gives 0.5. After a
  // failure the caller's samples stay untouched.
  if (result >= 0)
    for (int i = 0; i < myOutputFrameSize; ++i)
      samples[i] = frame[i] / 32768.0f;
  return result;
}

// Clamps to 0 through 10, so 12 is stored as 10. This also keeps the stored value out of the
// negative range that init reads as not set.
void Speex::setQuality(float quality)
{
  if (quality < 0)
    quality = 0;
  if (quality > 10)
    quality = 10;
  RyScopedLock<RyNetAudioIO::Codec> locker(this);
  // Kept without an encoder too, so that init applies it.
  myQuality = quality;
  if (myEncoderState == nullptr)
    return;
  speex_encoder_ctl(myEncoderState, SPEEX_SET_VBR_QUALITY, &quality);
  int whole = static_cast<int>(quality);
  speex_encoder_ctl(myEncoderState, SPEEX_SET_QUALITY, &whole);
}

void Speex::setComplexity(int complexity)
{
  if (complexity < 1)
    complexity = 1;
  if (complexity > 8)
    complexity = 8;
  RyScopedLock<RyNetAudioIO::Codec> locker(this);
  myComplexity = complexity;
  if (myEncoderState != nullptr)
    speex_encoder_ctl(myEncoderState, SPEEX_SET_COMPLEXITY, &myComplexity);
}

void Speex::setVBR(bool on)
{
  RyScopedLock<RyNetAudioIO::Codec> locker(this);
  myVBR = on ? 1 : 0;
  if (myEncoderState != nullptr)
    speex_encoder_ctl(myEncoderState, SPEEX_SET_VBR, &myVBR);
}

void Speex::setVAD(bool on)
{
  RyScopedLock<RyNetAudioIO::Codec> locker(this);
  myVAD = on ? 1 : 0;
  if (myEncoderState != nullptr)
    speex_encoder_ctl(myEncoderState, SPEEX_SET_VAD, &myVAD);
}

// Besides configuring the preprocessor, the flag decides whether encodeFrame_NoLock runs it at
// all.
void Speex::setDenoise(bool on)
{
  RyScopedLock<RyNetAudioIO::Codec> locker(this);
  myDenoise = on ? 1 : 0;
  if (myPreprocessState != nullptr)
    speex_preprocess_ctl(myPreprocessState, SPEEX_PREPROCESS_SET_DENOISE, &myDenoise);
}

void Speex::setAGC(bool on)
{
  RyScopedLock<RyNetAudioIO::Codec> locker(this);
  myAGC = on ? 1 : 0;
  if (myPreprocessState != nullptr)
    speex_preprocess_ctl(myPreprocessState, SPEEX_PREPROCESS_SET_AGC, &myAGC);
}
