#ifndef KWECMDSCHEDSETTIME_H
#define KWECMDSCHEDSETTIME_H

#include <QDateTime>

#include "KwECmdSched.h"

/// Moves a schedule item to another time of day.  The new start carries
/// no date (schedules repeat daily); undo restores the old start exactly,
/// date included.
class KwECmdSchedSetTime : public KwECmdSched
{
  Q_OBJECT
public:
  KwECmdSchedSetTime(RyQHasSchedTime *schedInfo, const QTime &newTime);
  ~KwECmdSchedSetTime() override;

  void doRedo() override;
  void undo() override;

private:
  QDateTime myNewTime;
  QDateTime myOldTime;
};

#endif
