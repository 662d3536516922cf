#ifndef RYQGOALLISTCONTAINER_H
#define RYQGOALLISTCONTAINER_H

#include <QList>
#include <QString>

class QObject;
class RyQCoordDataSubject;

/// Everything that holds a list of goals: the map data (its goal objects)
/// and a route (the goals its goal tasks drive to), so that goal pickers
/// offer either.  A class that is also a data subject answers the first
/// two operations with its data subject's own.
class RyQGoalListContainer
{
public:
  virtual ~RyQGoalListContainer();

  /// Whether the container's data is complete.
  virtual bool isInitialized() = 0;
  /// Connects the receiver to the container's initialized() and
  /// destroyed(); answers whether it is initialized already.
  virtual bool connectInitialized(QObject *receiver, const char *initializedSlot,
                                  const char *destroyedSlot = nullptr) = 0;
  virtual int goalCount() = 0;
  /// The goals in the container's order.
  virtual QList<RyQCoordDataSubject *> goals() = 0;
  /// The goal of that name, null when there is none.
  virtual RyQCoordDataSubject *findGoal(const QString &name) = 0;
  /// False for the map data, true for a route.
  virtual bool isRouteGoalList() = 0;
};

#endif // RYQGOALLISTCONTAINER_H
