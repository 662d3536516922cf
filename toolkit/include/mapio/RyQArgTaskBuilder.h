#ifndef RYQARGTASKBUILDER_H
#define RYQARGTASKBUILDER_H

#include <list>

class RyArgumentBuilder;
class RyConfigArg;
class RyQMapData;
class RyQTaskData;
class RyQTaskListData;

/// The writing side of every info-line parser: something that turns an
/// item of the map data (a task list, a task, one of a task's parameters)
/// into info lines.  The composite writers that pick a writer per task
/// implement it too.
class RyQArgTaskBuilder
{
public:
  /// Results of addArgBuilder.
  enum Status
  {
    NOT_HANDLED = 0, ///< the item is not this builder's business
    ADDED = 1,       ///< one or more lines were appended
    FAILED = 2       ///< an error; nothing was appended
  };

  RyQArgTaskBuilder();
  virtual ~RyQArgTaskBuilder();

  /// Appends the lines of the item to lines; the caller owns what is
  /// appended.  Returns a Status value.
  virtual int addArgBuilder(std::list<RyArgumentBuilder *> *lines, RyQTaskListData *taskList,
                            RyQTaskData *task, RyConfigArg *param) = 0;
  /// The map data the builder reads into and writes from.
  virtual RyQMapData *mapData() = 0;
  virtual void setMapData(RyQMapData *mapData) = 0;
};

#endif // RYQARGTASKBUILDER_H
