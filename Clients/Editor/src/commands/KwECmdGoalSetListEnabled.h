#ifndef KWECMDGOALSETLISTENABLED_H
#define KWECMDGOALSETLISTENABLED_H

#include "KwECmdTask.h"

class RyQGoalTaskData;

/// Switches one of a goal task's lists on or off; undo switches it back.
class KwECmdGoalSetListEnabled : public KwECmdTask
{
  Q_OBJECT

public:
  KwECmdGoalSetListEnabled(RyQGoalTaskData *task, int listIndex, bool isEnabled);
  ~KwECmdGoalSetListEnabled() override;

  void doRedo() override;
  void undo() override;

private:
  void apply(bool isEnabled);
  int myListIndex;
  bool myIsEnabled;
  bool myWasEnabled = false;
};

#endif // KWECMDGOALSETLISTENABLED_H
