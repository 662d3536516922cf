#ifndef KWECMDSCHED_H
#define KWECMDSCHED_H

#include "KwECommand.h"

class RyQHasSchedTime;

/// Base of the commands that change one item of a schedule (its start or
/// its length).  The item is held by a plain pointer: the schedule views
/// keep items alive while commands refer to them (a removed item is owned
/// by the command that removed it).  Making one marks the map's schedule
/// section changed when the item belongs to a map.
class KwECmdSched : public KwECommand
{
  Q_OBJECT
public:
  explicit KwECmdSched(RyQHasSchedTime *schedInfo);
  ~KwECmdSched() override;

  RyQHasSchedTime *schedInfo() const { return mySchedInfo; }

protected:
  /// The item's task name for the descriptions, or a null text when the
  /// item is no task.
  QString itemName() const;

  RyQHasSchedTime *mySchedInfo;
};

#endif
