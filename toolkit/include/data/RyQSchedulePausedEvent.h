#ifndef RYQSCHEDULEPAUSEDEVENT_H
#define RYQSCHEDULEPAUSEDEVENT_H

#include <QEvent>

/// A robot's scheduler was paused or resumed: its three state flags,
/// carried from the network thread to the robot's schedule.
class RyQSchedulePausedEvent : public QEvent
{
public:
  RyQSchedulePausedEvent(bool isPaused, bool state2, bool state3);

  bool isPaused() const { return myIsPaused; }
  bool state2() const { return myState2; }
  bool state3() const { return myState3; }

  /// The registered type of these events.
  static QEvent::Type eventType();

private:
  bool myIsPaused;
  bool myState2;
  bool myState3;
};

#endif // RYQSCHEDULEPAUSEDEVENT_H
