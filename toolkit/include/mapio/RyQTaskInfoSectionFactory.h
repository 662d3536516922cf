#ifndef RYQTASKINFOSECTIONFACTORY_H
#define RYQTASKINFOSECTIONFACTORY_H

#include <string>

#include "RyQUmboMapSectionFactory.h"

class RyQArgInfo;

/// The "TaskInfo" and "SchedTaskInfo" sections: the parsers of the task
/// definitions of one task list (the master list, or the schedule task
/// list), and the rewrite of the section from that list.
class RyQTaskInfoSectionFactory : public RyQUmboMapSectionFactory
{
public:
  /// infoName "TaskInfo" with list 0, or "SchedTaskInfo" with list 5.
  RyQTaskInfoSectionFactory(const char *infoName, int taskListIndex);
  ~RyQTaskInfoSectionFactory() override;

  void createParsers(RyQUmboMapProducer *producer, RyQMapData *mapData,
                     const QString &infoName) override;
  /// "TaskInfo": every task of the master list through the "GoalTaskDesc"
  /// or "TaskDesc" writer, each followed by its "ArgDesc" lines.
  /// "SchedTaskInfo": the schedule task list, macros (route groups)
  /// skipped.  True without touching the section when no writer is
  /// registered; false when only some are, or when a line failed.
  bool writeSection(RyQUmboMapProducer *producer, RyQMapData *mapData) override;

  /// The parser filed under exactly that keyword (not the section's
  /// default), or null.
  static RyQArgInfo *exactBuilder(RyQUmboMapProducer *producer, const QString &infoName,
                                  const QString &keyword);

private:
  std::string myInfoName;
  int myTaskListIndex;
};

#endif // RYQTASKINFOSECTIONFACTORY_H
