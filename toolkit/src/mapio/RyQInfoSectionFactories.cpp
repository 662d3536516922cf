/*
 * Gives RyQUmboMapProducer one factory for each of six named info sections, and later passes null
 * under the same names. The calls are made on the class, so neither step needs a producer object.
 */
#include "RyQInfoSectionFactories.h"

#include <memory>

#include "RyQMapData.h"
#include "RyQMetaInfoSectionFactory.h"
#include "RyQRedavUzovSectionFactory.h"
#include "RyQRouteInfoSectionFactory.h"
#include "RyQSchedInfoSectionFactory.h"
#include "RyQTaskInfoSectionFactory.h"
#include "RyQUmboMapProducer.h"

void RyQInfoSectionFactories::registerAll()
{
  RyQUmboMapProducer::setSectionFactory(
      "TaskInfo",
      std::make_shared<RyQTaskInfoSectionFactory>("TaskInfo", RyQMapData::MASTER_TASK_LIST));
  RyQUmboMapProducer::setSectionFactory("RouteInfo",
                                        std::make_shared<RyQRouteInfoSectionFactory>());
  // Scheduled tasks share the factory class of TaskInfo; only the section name and the list
  // constant given here tell the two instances apart.
  RyQUmboMapProducer::setSectionFactory(
      "SchedTaskInfo", std::make_shared<RyQTaskInfoSectionFactory>(
                           "SchedTaskInfo", RyQMapData::SCHEDULE_TASK_LIST));
  RyQUmboMapProducer::setSectionFactory("SchedInfo",
                                        std::make_shared<RyQSchedInfoSectionFactory>());
  RyQUmboMapProducer::setSectionFactory("MetaInfo", std::make_shared<RyQMetaInfoSectionFactory>());
  RyQUmboMapProducer::setSectionFactory("RedavUzov",
                                        std::make_shared<RyQRedavUzovSectionFactory>());
}

void RyQInfoSectionFactories::unregisterAll()
{
  // These names repeat by hand the ones registerAll uses; a section added there but not here would
  // get no null call and its factory would stay set.
  for (const char *name :
       {"TaskInfo", "RouteInfo", "SchedTaskInfo", "SchedInfo", "MetaInfo", "RedavUzov"})
    RyQUmboMapProducer::setSectionFactory(name, nullptr);
}
