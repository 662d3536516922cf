#ifndef RYQROUTEDATA_H
#define RYQROUTEDATA_H

#include "RyQGoalListContainer.h"
#include "RyQMacroTaskData.h"

/// One route: an ordered sequence of steps (goals to drive to and tasks on
/// the way) that a robot patrols.  The steps are the tasks of the macro's
/// task list 0; a step is a goal when its task is a goal task.
///
/// A route also answers as a goal list, so that the map display and the
/// editor treat the goals of a route as they treat the goals of a map.
class RyQRouteData : public RyQMacroTaskData, public RyQGoalListContainer
{
  Q_OBJECT

public:
  RyQRouteData(const QString &name, RyQMapData *mapData, QObject *parent = nullptr,
               const char *objectName = nullptr);
  ~RyQRouteData() override;

  bool isInitialized() override;
  bool connectInitialized(QObject *receiver, const char *initializedSlot,
                          const char *destroyedSlot = nullptr) override;

  /// The number of goal steps.
  int goalCount() override;
  /// The goals of the goal steps, in step order (not owned).
  QList<RyQCoordDataSubject *> goals() override;
  /// The goal of the first goal step whose goal name equals the name.
  RyQCoordDataSubject *findGoal(const QString &name) override;
  bool isRouteGoalList() override;

  /// An initialized, independent route with the same name and steps.
  RyQTaskData *clone() override;
};

#endif // RYQROUTEDATA_H
