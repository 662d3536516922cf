#ifndef RY_SPEEX_WRAPPER_H
#define RY_SPEEX_WRAPPER_H

#include <speex/speex_bits.h>

#include "RyNetAudioIO.h"

struct SpeexPreprocessState_;

/// The voice codec of the network audio on the Speex library: narrow band
/// (160 samples at 8000 Hz) or wide band (320 samples at 16000 Hz), with the
/// Speex preprocessor for denoise and automatic gain control.
///
/// Settings made before init are kept and applied by init.
class Speex : public virtual RyNetAudioIO::Codec
{
public:
  explicit Speex(int codecFormat);
  ~Speex() override;

  bool isInitialized() override { return myInitialized; }
  int encodeFrame_NoLock(short *samples, unsigned char *out, int maxBytes) override;
  int encodeFrame_NoLock(const float *samples, unsigned char *out, int maxBytes) override;
  int decodeFrame_NoLock(const unsigned char *data, int length, short *samples) override;
  int decodeFrame_NoLock(const unsigned char *data, int length, float *samples) override;
  int inputFrameSize() override { return myInputFrameSize; }
  int outputFrameSize() override { return myOutputFrameSize; }
  int getSamplingRate() override { return mySamplingRate; }
  bool init() override;
  void shutdown() override;
  const char *getID() override;

  void setQuality(float quality);
  void setComplexity(int complexity);
  void setVBR(bool on);
  void setVAD(bool on);
  void setDenoise(bool on);
  void setAGC(bool on);
  float getQuality() const { return myQuality; }
  int getComplexity() const { return myComplexity; }
  bool getDenoise() const { return myDenoise != 0; }

private:
  void releaseStates();

  SpeexBits myBits = {};
  void *myDecoderState = nullptr;
  void *myEncoderState = nullptr;
  SpeexPreprocessState_ *myPreprocessState = nullptr;
  int myOutputFrameSize = 0;
  int myInputFrameSize = 0;
  int mySamplingRate = 0;
  float myQuality = 6.0f;
  int myEnhancement = 1;
  int myVBR = 1;
  int myComplexity = 4;
  int myVAD = 1;
  int myDenoise = 1;
  int myAGC = 0;
  bool myInitialized = false;
  bool myBitsSetUp = false;
};

#endif
