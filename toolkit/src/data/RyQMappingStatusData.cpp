#include "RyQMappingStatusData.h"

RyQMappingStatusData::RyQMappingStatusData(int robotId, RyQDataProducer *producer)
  : myRobotId(robotId),
    myMappingProducer(producer),
    myIsMapping(false),
    myStartResult(NO_RESULT),
    myEndResult(NO_RESULT)
{
  setObjectName("Mapping Data");
}

RyQMappingStatusData::~RyQMappingStatusData() = default;

int RyQMappingStatusData::robotId() { return myRobotId; }

bool RyQMappingStatusData::isMapping()
{
  return lockedValue(myIsMapping, "RyQMappingStatusData::isMapping()");
}

QString RyQMappingStatusData::getMappingName()
{
  return lockedValue(myMappingName, "RyQMappingStatusData::getMappingName()");
}

int RyQMappingStatusData::getStartResult()
{
  return lockedValue(myStartResult, "RyQMappingStatusData::getStartResult()");
}

int RyQMappingStatusData::getEndResult()
{
  return lockedValue(myEndResult, "RyQMappingStatusData::getEndResult()");
}

void RyQMappingStatusData::setMapping(bool isMapping)
{
  setIfChanged(myIsMapping, isMapping, "RyQMappingStatusData::setMapping()");
}

void RyQMappingStatusData::setMappingName(const QString &name)
{
  setIfChanged(myMappingName, name, "RyQMappingStatusData::setMappingName()");
}

void RyQMappingStatusData::setStartResult(int result)
{
  setIfChanged(myStartResult, result, "RyQMappingStatusData::setStartResult()");
}

void RyQMappingStatusData::setEndResult(int result)
{
  setIfChanged(myEndResult, result, "RyQMappingStatusData::setEndResult()");
}

void RyQMappingStatusData::setMappingStatus(bool isMapping, const QString &name, int startResult,
                                            int endResult)
{
  lock("RyQMappingStatusData::setMappingStatus()");
  myIsMapping = isMapping;
  myMappingName = name;
  myStartResult = startResult;
  myEndResult = endResult;
  unlock("RyQMappingStatusData::setMappingStatus()");
  postDataChanged();
}
