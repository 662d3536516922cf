#ifndef KWETASKMONITORROBOT_H
#define KWETASKMONITORROBOT_H

#include <QPointer>
#include <memory>

#include "KwETaskMonitor.h"
#include "RyQHasRobotId.h"

class RyQGoalTaskData;
class RyQRobotData;

/// The task monitor of the robot's motion: after a go-to-goal it shows
/// its copy of the robot task "goto" with that goal, while the robot
/// turns on the spot its copy of "setHeading" with the robot's heading,
/// and nothing after any other command.  A map whose robot tasks lack
/// either (the robot has none of that name) shows nothing for it.
class KwETaskMonitorRobot : public KwETaskMonitor, public RyQHasRobotId
{
  Q_OBJECT

public:
  KwETaskMonitorRobot(int robotId, KwEEditMapWindow *mapWindow, QWidget *parent = nullptr,
                      const char *name = nullptr);
  ~KwETaskMonitorRobot() override;

  int robotId() override;
  RyQGoalTaskData *goToGoalTask() const { return myGoToGoalTask.get(); }
  RyQTaskData *setHeadingTask() const { return mySetHeadingTask.get(); }

public slots:
  virtual void setGoToGoalTask(const QString &goalName);
  virtual void handleGoToLocalOnlyGoalSent(const QString &goalName);
  virtual void handleRobotCommandSent(int commandType);
  virtual void handleGoToGoalSent(const QString &goalName);
  virtual void handleTurnSent();
  virtual void handleMoveSent();
  virtual void handleRobotDataChanged();
  virtual void handleMapObjectRemoved(const QString &type, int objectId);

protected:
  int myRobotId;
  QPointer<RyQRobotData> myRobotDataPtr;
  std::unique_ptr<RyQGoalTaskData> myGoToGoalTask;
  std::unique_ptr<RyQTaskData> mySetHeadingTask;
  bool myIsTurning = false;
  bool myIsLocalOnlyGoal = false;
  int myGoalObjectId = -1;
};

#endif // KWETASKMONITORROBOT_H
