#ifndef RYAUDIOMIXER_H
#define RYAUDIOMIXER_H

/// The mixer of a sound card as the network audio uses it: the master
/// output volume, the record level, the input gain and the input volume of
/// the current recording source.  Values run from 0.0 to 1.0; a control the
/// card lacks reads -1.0 and ignores writes.
class RyAudioMixer
{
public:
  virtual ~RyAudioMixer() = default;
  virtual float getMasterVolume() = 0;
  virtual void setMasterVolume(float volume) = 0;
  virtual bool hasRecordLevel() = 0;
  virtual float getRecordLevel() = 0;
  virtual void setRecordLevel(float level) = 0;
  virtual bool hasInputGain() = 0;
  virtual float getInputGain() = 0;
  virtual void setInputGain(float gain) = 0;
  virtual float getInputVolume() = 0;
  virtual void setInputVolume(float volume) = 0;
};

#endif
