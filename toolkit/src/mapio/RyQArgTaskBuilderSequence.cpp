/*
 * Offers one parameter to a list of builders in the order they were added, stopping once one of
 * them fails. The list does not own its builders.
 */
#include "RyQArgTaskBuilderSequence.h"

#include "RyQGlobal.h"

RyQArgTaskBuilderSequence::RyQArgTaskBuilderSequence() : myMapData(nullptr) {}

RyQArgTaskBuilderSequence::~RyQArgTaskBuilderSequence() = default;

int RyQArgTaskBuilderSequence::addArgBuilder(std::list<RyArgumentBuilder *> *lines,
                                             RyQTaskListData *taskList, RyQTaskData *task,
                                             RyConfigArg *param)
{
  // An empty list leaves this value as the result; otherwise the last builder that ran decides it.
  int result = NOT_HANDLED;
  for (RyQArgTaskBuilder *tb : myBuilders)
  {
    if (result == FAILED)
      break;
    if (!RYQ_ASSERT(tb))
      return FAILED;
    result = tb->addArgBuilder(lines, taskList, task, param);
  }
  return result;
}

RyQMapData *RyQArgTaskBuilderSequence::mapData() { return myMapData; }

void RyQArgTaskBuilderSequence::setMapData(RyQMapData *mapData)
{
  myMapData = mapData;
  for (RyQArgTaskBuilder *tb : myBuilders)
    if (RYQ_ASSERT(tb))
      tb->setMapData(mapData);
}

void RyQArgTaskBuilderSequence::addTaskBuilder(RyQArgTaskBuilder *builder)
{
  if (!RYQ_ASSERT(builder != NULL))
    return;
  // Map data already set here wins over the builder's own; without any, the builder's is adopted.
  if (myMapData != nullptr)
    builder->setMapData(myMapData);
  else
    myMapData = builder->mapData();
  myBuilders.push_back(builder);
}
