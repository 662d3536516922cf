#ifndef RYQGOALDATA_H
#define RYQGOALDATA_H

#include "RyQPoseData.h"

/// The pose subject of a goal, with the two task lists every goal has: the
/// tasks before this goal ("GoalBefore") and after it ("GoalAfter").  A
/// goal's lists accept tasks of every class.
class RyQGoalData : public RyQPoseData
{
  Q_OBJECT

public:
  enum
  {
    TASK_LIST_COUNT = 2
  };

  /// A goal to be filled by its maker; names are required.
  explicit RyQGoalData(int headingMode);
  /// A goal with its name and pose, initialized at once.
  RyQGoalData(const QString &goalName, int x, int y, bool hasHeading, double heading,
              int headingMode);

  RyQCoordDataSubject *clone() override;
  QString labelText() override;
  /// The target must be a goal.
  void copyTo(RyQCoordDataSubject *target) override;

  virtual QString goalName();
  virtual void setGoalName(const QString &goalName);

private:
  void defineTaskLists();
};

#endif // RYQGOALDATA_H
