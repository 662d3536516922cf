#ifndef RYQHASTASKDEPTH_H
#define RYQHASTASKDEPTH_H

/// A row of a task list view that knows how deep it stands in the task
/// tree: 0 for the tasks of the shown list, one more for each task list
/// between a row and the top.
class RyQHasTaskDepth
{
public:
  virtual ~RyQHasTaskDepth() = default;
  virtual int taskDepth() const = 0;
};

#endif // RYQHASTASKDEPTH_H
