#ifndef RYQHASREFERENCINGTASKS_H
#define RYQHASREFERENCINGTASKS_H

#include <QList>

class RyQTaskData;

/// An object that tasks elsewhere can refer to (a map object that
/// coordinate tasks stand for, a macro that macro references stand for).
class RyQHasReferencingTasks
{
public:
  virtual ~RyQHasReferencingTasks();

  /// The tasks that refer to the object, in the order they began to; the
  /// tasks are not owned by the object.
  virtual QList<RyQTaskData *> getReferencingTasks() = 0;
};

#endif // RYQHASREFERENCINGTASKS_H
