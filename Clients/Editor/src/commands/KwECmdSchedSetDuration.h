#ifndef KWECMDSCHEDSETDURATION_H
#define KWECMDSCHEDSETDURATION_H

#include "KwECmdSched.h"

/// Gives a schedule item another length in whole minutes.
class KwECmdSchedSetDuration : public KwECmdSched
{
  Q_OBJECT
public:
  KwECmdSchedSetDuration(RyQHasSchedTime *schedInfo, int newDuration);
  ~KwECmdSchedSetDuration() override;

  void doRedo() override;
  void undo() override;

private:
  int myNewDuration;
  int myOldDuration = 0;
};

#endif
