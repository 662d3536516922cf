#include "KwEClientRobotCommander.h"

KwEClientRobotCommander::KwEClientRobotCommander(int robotId, const QString &robotName,
                                                 RyClientBase *client)
  : RyQClientRobotCommander(robotId, robotName, client)
{
}

KwEClientRobotCommander::~KwEClientRobotCommander() = default;

bool KwEClientRobotCommander::sendCommand(int commandType, const QString &text)
{
  const bool isSent = RyQClientRobotCommander::sendCommand(commandType, text);
  if (commandType == GO_TO_GOAL)
    emit goToGoalSent(text);
  return isSent;
}

bool KwEClientRobotCommander::sendCommand(int commandType, int first, int second)
{
  const bool isSent = RyQClientRobotCommander::sendCommand(commandType, first, second);
  // DRIVE takes the rotation first and the translation second: a drive
  // that goes forward or back is a move, one that only rotates a turn.
  if (commandType == DRIVE)
  {
    if (second != 0)
      emit moveSent();
    else if (first != 0)
      emit turnSent();
  }
  return isSent;
}

bool KwEClientRobotCommander::sendCommand(int commandType, double first, double second,
                                          double third, double fourth)
{
  const bool isSent =
      RyQClientRobotCommander::sendCommand(commandType, first, second, third, fourth);
  if (commandType == RATIO_DRIVE)
  {
    // A NaN compares unequal to 0.0, so it counts as a value.
    if (first != 0.0)
      emit moveSent();
    else if (second != 0.0)
      emit turnSent();
  }
  return isSent;
}
