#ifndef RYQARGTASKBUILDERSWITCH_H
#define RYQARGTASKBUILDERSWITCH_H

#include <vector>

#include "RyQArgTaskBuilder.h"

/// A writer that picks, for each item, the first member that knows how to
/// write it (answers other than 0), falling back to a default builder.
///
/// Members and default are borrowed and must outlive the switch.
class RyQArgTaskBuilderSwitch : public RyQArgTaskBuilder
{
public:
  /// The switch starts with the default builder's map data (none without a
  /// default).
  explicit RyQArgTaskBuilderSwitch(RyQArgTaskBuilder *defaultBuilder = nullptr);
  ~RyQArgTaskBuilderSwitch() override;

  RyQArgTaskBuilderSwitch(const RyQArgTaskBuilderSwitch &) = delete;
  RyQArgTaskBuilderSwitch &operator=(const RyQArgTaskBuilderSwitch &) = delete;

  /// The first member's answer other than 0; else the default's; else 0.
  int addArgBuilder(std::list<RyArgumentBuilder *> *lines, RyQTaskListData *taskList,
                    RyQTaskData *task, RyConfigArg *param) override;
  RyQMapData *mapData() override;
  /// Stores the map data and hands it to every member and the default.
  void setMapData(RyQMapData *mapData) override;

  /// Appends a member; a null builder is reported and not added.
  virtual void addTaskBuilder(RyQArgTaskBuilder *builder);

private:
  RyQMapData *myMapData;
  RyQArgTaskBuilder *myDefaultBuilder;
  std::vector<RyQArgTaskBuilder *> myBuilders;
};

#endif // RYQARGTASKBUILDERSWITCH_H
