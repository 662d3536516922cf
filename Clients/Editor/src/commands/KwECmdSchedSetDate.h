#ifndef KWECMDSCHEDSETDATE_H
#define KWECMDSCHEDSETDATE_H

#include <QDate>

#include "KwECommand.h"

class RyQScheduleData;

/// Gives a (holiday) schedule another date.  It has no description of its
/// own: the schedule view pushes it inside a macro that names the change.
class KwECmdSchedSetDate : public KwECommand
{
  Q_OBJECT
public:
  KwECmdSchedSetDate(RyQScheduleData *scheduleData, const QDate &newDate);
  ~KwECmdSchedSetDate() override;

  void doRedo() override;
  void undo() override;

private:
  RyQScheduleData *myScheduleData;
  QDate myNewDate;
  QDate myOldDate;
};

#endif
