/*
 * Reads and sets volumes on the default sound card through ALSA's simple mixer elements, scaling
 * levels to 0 to 1, with -1 for a control that is absent or cannot be read. openDefault() builds
 * the object around a loaded handle, which the destructor closes. The other methods pick an
 * element by name or by its capture switch and leave the range arithmetic to getVolume() and
 * setVolume().
 */
#include "RyAlsaMixer.h"

#include <alsa/asoundlib.h>

#include "RyLog.h"

namespace
{
// ALSA reports what it cannot find on standard error; a machine without a
// sound card is an expected case here, reported once through our log.
void quietErrors(const char *, int, const char *, int, const char *, ...) {}
}

void RyAlsaMixer::silenceErrors()
{
  snd_lib_error_set_handler(quietErrors);
}

RyAudioMixer *RyAlsaMixer::openDefault()
{
  silenceErrors();
  snd_mixer_t *handle = nullptr;
  // Each step needs the one before it, so the first error skips the rest and is the one logged. On
  // success the handle passes to the new object, which the caller has to delete.
  int err = snd_mixer_open(&handle, 0);
  if (err == 0)
    err = snd_mixer_attach(handle, "default");
  if (err == 0)
    err = snd_mixer_selem_register(handle, nullptr, nullptr);
  if (err == 0)
    err = snd_mixer_load(handle);
  if (err != 0)
  {
    RyLog::log(RyLog::Verbose, "RyAlsaMixer: no mixer on the default sound card: %s",
               snd_strerror(err));
    if (handle != nullptr)
      snd_mixer_close(handle);
    return nullptr;
  }
  return new RyAlsaMixer(handle);
}

RyAlsaMixer::RyAlsaMixer(snd_mixer_t *handle) : myHandle(handle) {}

RyAlsaMixer::~RyAlsaMixer()
{
  snd_mixer_close(myHandle);
}

snd_mixer_elem_t *RyAlsaMixer::find(const char *name)
{
  snd_mixer_selem_id_t *id = nullptr;
  snd_mixer_selem_id_alloca(&id);
  snd_mixer_selem_id_set_index(id, 0);
  snd_mixer_selem_id_set_name(id, name);
  return snd_mixer_find_selem(myHandle, id);
}

snd_mixer_elem_t *RyAlsaMixer::recordingSource()
{
  // The first element switched on for the front left channel wins; one without a capture switch is
  // passed over.
  for (snd_mixer_elem_t *elem = snd_mixer_first_elem(myHandle); elem != nullptr;
       elem = snd_mixer_elem_next(elem))
  {
    int on = 0;
    if (snd_mixer_selem_has_capture_volume(elem) && snd_mixer_selem_has_capture_switch(elem) &&
        snd_mixer_selem_get_capture_switch(elem, SND_MIXER_SCHN_FRONT_LEFT, &on) == 0 && on)
      return elem;
  }
  return nullptr;
}

float RyAlsaMixer::getVolume(snd_mixer_elem_t *elem, bool capture)
{
  if (elem == nullptr)
    return -1.0f;
  long low = 0, high = 0, value = 0;
  int err;
  if (capture)
  {
    if (!snd_mixer_selem_has_capture_volume(elem))
      return -1.0f;
    snd_mixer_selem_get_capture_volume_range(elem, &low, &high);
    err = snd_mixer_selem_get_capture_volume(elem, SND_MIXER_SCHN_FRONT_LEFT, &value);
  }
  else
  {
    if (!snd_mixer_selem_has_playback_volume(elem))
      return -1.0f;
    snd_mixer_selem_get_playback_volume_range(elem, &low, &high);
    err = snd_mixer_selem_get_playback_volume(elem, SND_MIXER_SCHN_FRONT_LEFT, &value);
  }
  if (err != 0 || high <= low)
    return -1.0f;
  // On a range of 0 to 64 a value of 48 gives 0.75. The check above keeps an empty range from
  // dividing by zero.
  return static_cast<float>(value - low) / static_cast<float>(high - low);
}

// The fraction of a step is dropped: 0.5 on a range of 0 to 31 sets 15, which reads back as about
// 0.48. All channels are set, though getVolume() reads only the front left one.
void RyAlsaMixer::setVolume(snd_mixer_elem_t *elem, bool capture, float value)
{
  if (elem == nullptr)
    return;
  value = value < 0 ? 0 : (value > 1 ? 1 : value);
  long low = 0, high = 0;
  if (capture && snd_mixer_selem_has_capture_volume(elem))
  {
    snd_mixer_selem_get_capture_volume_range(elem, &low, &high);
    snd_mixer_selem_set_capture_volume_all(elem, low + static_cast<long>(value * (high - low)));
  }
  else if (!capture && snd_mixer_selem_has_playback_volume(elem))
  {
    snd_mixer_selem_get_playback_volume_range(elem, &low, &high);
    snd_mixer_selem_set_playback_volume_all(elem, low + static_cast<long>(value * (high - low)));
  }
}

float RyAlsaMixer::getMasterVolume()
{
  snd_mixer_elem_t *elem = find("Master");
  return getVolume(elem != nullptr ? elem : find("PCM"), false);
}

void RyAlsaMixer::setMasterVolume(float volume)
{
  snd_mixer_elem_t *elem = find("Master");
  setVolume(elem != nullptr ? elem : find("PCM"), false, volume);
}

bool RyAlsaMixer::hasRecordLevel()
{
  return getVolume(find("Capture"), true) >= 0;
}

float RyAlsaMixer::getRecordLevel()
{
  return getVolume(find("Capture"), true);
}

void RyAlsaMixer::setRecordLevel(float level)
{
  setVolume(find("Capture"), true, level);
}

bool RyAlsaMixer::hasInputGain()
{
  return find("Mic Boost") != nullptr;
}

float RyAlsaMixer::getInputGain()
{
  snd_mixer_elem_t *elem = find("Mic Boost");
  // The boost may have its volume on either side, so playback is read when capture gives -1.
  float gain = getVolume(elem, true);
  return gain >= 0 ? gain : getVolume(elem, false);
}

void RyAlsaMixer::setInputGain(float gain)
{
  snd_mixer_elem_t *elem = find("Mic Boost");
  if (elem != nullptr)
    setVolume(elem, snd_mixer_selem_has_capture_volume(elem) != 0, gain);
}

// The element is looked up on each call, so the result follows whichever source is switched on
// then.
float RyAlsaMixer::getInputVolume()
{
  return getVolume(recordingSource(), true);
}

void RyAlsaMixer::setInputVolume(float volume)
{
  setVolume(recordingSource(), true, volume);
}
