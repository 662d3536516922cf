#ifndef RYQSCHEDINFOSECTIONFACTORY_H
#define RYQSCHEDINFOSECTIONFACTORY_H

#include "RyQUmboMapSectionFactory.h"

class RyQArgTaskBuilder;
class RyArgumentBuilder;
class RyQTaskListData;

#include <list>

/// The "SchedInfo" section: saved, holiday and current schedules with
/// their items, read through the shared reading context and written with
/// each schedule's items in time order.
class RyQSchedInfoSectionFactory : public RyQUmboMapSectionFactory
{
public:
  RyQSchedInfoSectionFactory();
  ~RyQSchedInfoSectionFactory() override;

  void createParsers(RyQUmboMapProducer *producer, RyQMapData *mapData,
                     const QString &infoName) override;
  void processingComplete(RyQUmboMapProducer *producer, RyQMapData *mapData) override;
  bool writeSection(RyQUmboMapProducer *producer, RyQMapData *mapData) override;

  /// Writes every schedule of one schedule list: a sorted copy of each
  /// schedule's items, the schedule line first.
  static bool createSchedListInfo(RyQUmboMapProducer *producer, RyQMapData *mapData,
                                  int listIndex, RyQArgTaskBuilder *schedInfo,
                                  RyQArgTaskBuilder *itemWriter,
                                  std::list<RyArgumentBuilder *> *lines);
  /// Puts the items of the list in start time order, without signals.
  static void sortSchedItems(RyQTaskListData *taskList);
};

#endif // RYQSCHEDINFOSECTIONFACTORY_H
