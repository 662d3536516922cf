#ifndef RYQARGTASKBUILDERSEQUENCE_H
#define RYQARGTASKBUILDERSEQUENCE_H

#include <vector>

#include "RyQArgTaskBuilder.h"

/// A writer that lets several builders each add their lines for the same
/// item, in a fixed order: every member is asked until one fails.
///
/// The members are borrowed: they belong to whoever registered them and
/// must outlive the sequence.  A composite and its members share one map
/// data (the first member's that had one, or the one given to setMapData).
class RyQArgTaskBuilderSequence : public RyQArgTaskBuilder
{
public:
  RyQArgTaskBuilderSequence();
  ~RyQArgTaskBuilderSequence() override;

  RyQArgTaskBuilderSequence(const RyQArgTaskBuilderSequence &) = delete;
  RyQArgTaskBuilderSequence &operator=(const RyQArgTaskBuilderSequence &) = delete;

  /// The result of the last member asked; 2 ends the pass at once (the
  /// lines added by earlier members stay); an empty sequence gives 0.
  int addArgBuilder(std::list<RyArgumentBuilder *> *lines, RyQTaskListData *taskList,
                    RyQTaskData *task, RyConfigArg *param) override;
  RyQMapData *mapData() override;
  /// Stores the map data and hands it to every member.
  void setMapData(RyQMapData *mapData) override;

  /// Appends a member; a null builder is reported and not added.
  virtual void addTaskBuilder(RyQArgTaskBuilder *builder);

private:
  RyQMapData *myMapData;
  std::vector<RyQArgTaskBuilder *> myBuilders;
};

#endif // RYQARGTASKBUILDERSEQUENCE_H
