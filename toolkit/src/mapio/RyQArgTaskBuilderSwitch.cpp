/*
 * Offers one parameter to its builders in the order they were added and returns the first answer
 * other than NOT_HANDLED. The default builder is asked only when all the others decline. Neither
 * the listed builders nor the default one is owned here.
 */
#include "RyQArgTaskBuilderSwitch.h"

#include "RyQGlobal.h"

RyQArgTaskBuilderSwitch::RyQArgTaskBuilderSwitch(RyQArgTaskBuilder *defaultBuilder)
    : myMapData(defaultBuilder != nullptr ? defaultBuilder->mapData() : nullptr),
      myDefaultBuilder(defaultBuilder)
{
}

RyQArgTaskBuilderSwitch::~RyQArgTaskBuilderSwitch() = default;

int RyQArgTaskBuilderSwitch::addArgBuilder(std::list<RyArgumentBuilder *> *lines,
                                           RyQTaskListData *taskList, RyQTaskData *task,
                                           RyConfigArg *param)
{
  for (RyQArgTaskBuilder *tb : myBuilders)
  {
    if (!RYQ_ASSERT(tb))
      return FAILED;
    const int result = tb->addArgBuilder(lines, taskList, task, param);
    // FAILED also ends the search, so a later builder cannot make up for an earlier failure.
    if (result != NOT_HANDLED)
      return result;
  }
  if (myDefaultBuilder == nullptr)
    return NOT_HANDLED;
  return myDefaultBuilder->addArgBuilder(lines, taskList, task, param);
}

RyQMapData *RyQArgTaskBuilderSwitch::mapData() { return myMapData; }

void RyQArgTaskBuilderSwitch::setMapData(RyQMapData *mapData)
{
  myMapData = mapData;
  for (RyQArgTaskBuilder *tb : myBuilders)
    if (RYQ_ASSERT(tb))
      tb->setMapData(mapData);
  if (myDefaultBuilder != nullptr)
    myDefaultBuilder->setMapData(mapData);
}

void RyQArgTaskBuilderSwitch::addTaskBuilder(RyQArgTaskBuilder *builder)
{
  if (!RYQ_ASSERT(builder != NULL))
    return;
  // Map data known here, perhaps from the default builder, is passed on; otherwise the new
  // builder's is adopted.
  if (myMapData != nullptr)
    builder->setMapData(myMapData);
  else
    myMapData = builder->mapData();
  myBuilders.push_back(builder);
}
