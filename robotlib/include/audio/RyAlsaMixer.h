#ifndef RYALSAMIXER_H
#define RYALSAMIXER_H

#include "RyAudioMixer.h"

struct _snd_mixer;
struct _snd_mixer_elem;

/// The mixer of the default ALSA sound card, through ALSA's simple mixer
/// controls: "Master" (or "PCM") for the output volume, "Capture" for the
/// record level, "Mic Boost" for the input gain, and the first control
/// whose capture switch is on as the current recording source.
class RyAlsaMixer : public RyAudioMixer
{
public:
  /// The mixer of the default card, or null (logged) when none opens.
  static RyAudioMixer *openDefault();
  /// Keeps ALSA's own error lines off standard error.
  static void silenceErrors();
  ~RyAlsaMixer() override;

  float getMasterVolume() override;
  void setMasterVolume(float volume) override;
  bool hasRecordLevel() override;
  float getRecordLevel() override;
  void setRecordLevel(float level) override;
  bool hasInputGain() override;
  float getInputGain() override;
  void setInputGain(float gain) override;
  float getInputVolume() override;
  void setInputVolume(float volume) override;

private:
  explicit RyAlsaMixer(_snd_mixer *handle);
  _snd_mixer_elem *find(const char *name);
  _snd_mixer_elem *recordingSource();
  static float getVolume(_snd_mixer_elem *elem, bool capture);
  static void setVolume(_snd_mixer_elem *elem, bool capture, float value);

  _snd_mixer *myHandle;
};

#endif
