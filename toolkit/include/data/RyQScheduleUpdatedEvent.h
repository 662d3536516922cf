#ifndef RYQSCHEDULEUPDATEDEVENT_H
#define RYQSCHEDULEUPDATEDEVENT_H

#include <QEvent>
#include <QString>

/// A robot's active schedule changed: the name of the schedule now
/// active, carried from the network thread to the robot's schedule.
class RyQScheduleUpdatedEvent : public QEvent
{
public:
  explicit RyQScheduleUpdatedEvent(const QString &scheduleName);

  QString scheduleName() const { return myScheduleName; }

  /// The registered type of these events.
  static QEvent::Type eventType();

private:
  QString myScheduleName;
};

#endif // RYQSCHEDULEUPDATEDEVENT_H
