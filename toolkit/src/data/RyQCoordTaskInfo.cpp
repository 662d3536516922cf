#include "RyQCoordTaskInfo.h"

#include "RyQTaskListData.h"

RyQCoordTaskInfo::RyQCoordTaskInfo()
  : myTaskListCount(0)
{
}

RyQCoordTaskInfo::~RyQCoordTaskInfo() = default;
