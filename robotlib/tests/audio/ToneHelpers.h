/*
 * Makes sine tones and measures their level and frequency, so that tests can compare sound that is
 * not sample-exact.
 */
#ifndef TONEHELPERS_H
#define TONEHELPERS_H

#include <cmath>
#include <vector>

// A sine tone of 16-bit samples.
inline std::vector<short> makeTone(double hz, int rate, int samples, double amplitude)
{
  std::vector<short> tone(samples);
  for (int i = 0; i < samples; ++i)
    tone[i] = static_cast<short>(amplitude * std::sin(2 * M_PI * hz * i / rate));
  return tone;
}

inline double rms(const short *samples, int n)
{
  // Summed as double, since two full-scale squares already overflow a 32-bit int.
  double sum = 0;
  for (int i = 0; i < n; ++i)
    sum += static_cast<double>(samples[i]) * samples[i];
  return n > 0 ? std::sqrt(sum / n) : 0;
}

// The frequency of a clean tone, from its rising zero crossings.
inline double frequencyOf(const short *samples, int n, int rate)
{
  int first = -1, last = -1, crossings = 0;
  for (int i = 1; i < n; ++i)
    if (samples[i - 1] < 0 && samples[i] >= 0)
    {
      if (first < 0)
        first = i;
      else
        ++crossings;
      last = i;
    }
  if (crossings == 0)
    return 0;
  // The first crossing just marks the start, so crossings counts whole periods: 10 periods over
  // 1000 samples at 8000 Hz give 80 Hz.
  return static_cast<double>(crossings) * rate / (last - first);
}

#endif
