#ifndef RYQSOUND_H
#define RYQSOUND_H

#include <QString>

/// Short sound files (WAV) played on this computer's sound device, through
/// the robot library's audio engine, the one a robot's voice uses.
///
/// The device is opened the first time it is asked for and then shared by
/// every sound until the application ends.  play() returns at once: the
/// samples go out on a thread of their own, one sound after the other.
/// Files are played at the device's rate of 8000 Hz; a file of a lower
/// rate is refused (the engine logs why).  Called from the GUI thread.
class RyQSound
{
public:
  /// Whether this computer has a sound device to play on.
  static bool isAvailable();
  /// Queues the file for playing; false where there is no sound device.
  static bool play(const QString &fileName);

  /// Lets go of the sound device after the sounds queued have been played;
  /// the next use opens it again.  Tests call it after they change the
  /// sound library behind the device.
  static void closeDevice();
  /// Waits (at most the time-out) until every sound queued has been
  /// handed to the device; false when the time ran out.
  static bool waitUntilPlayed(int timeoutMsecs = 5000);

private:
  RyQSound() = delete;
};

#endif // RYQSOUND_H
