/*
 * Merges the availability of status items over a group of robots: an item is available if at least
 * one member has it. Answers come from the members until initialization and from myItemRecord
 * after it. The remaining status figures are those of the base class, not of the members.
 */
#include "RyQRobotUnionStartupStatusData.h"

#include "RyQGlobal.h"
#include "RyQRobotToolkit.h"

// The union has no producer of its own, hence the null pointer.
RyQRobotUnionStartupStatusData::RyQRobotUnionStartupStatusData(int robotId)
  : RyQRobotStatusData(robotId, nullptr)
{
}

RyQRobotUnionStartupStatusData::~RyQRobotUnionStartupStatusData()
{
  myMembers.clear();
  myItemRecord.clear();
}

QList<RyQRobotStatusData *> RyQRobotUnionStartupStatusData::members() const
{
  QList<RyQRobotStatusData *> result;
  for (const QPointer<RyQRobotStatusData> &member : myMembers)
    result.append(member.data());
  return result;
}

bool RyQRobotUnionStartupStatusData::isItemAvailable(int item)
{
  if (isInitialized())
  {
    auto it = myItemRecord.find(item);
    // Only a yes is ever recorded, so an item without an entry is unavailable.
    return it != myItemRecord.end() && it->second;
  }
  for (const QPointer<RyQRobotStatusData> &member : myMembers)
  {
    RyQRobotStatusData *data = member.data();
    if (!RYQ_ASSERT(data != NULL))
      continue;
    // Members return false for an item number out of range, so such a number never enters the
    // record.
    if (data->isItemAvailable(item))
    {
      myItemRecord[item] = true;
      return true;
    }
  }
  return false;
}

void RyQRobotUnionStartupStatusData::setInitialized(bool isInitialized)
{
  // Asks about each item while the members are still consulted; after the base call the record is
  // final.
  for (int item = 0; item < STATUS_ITEM_COUNT; ++item)
    isItemAvailable(item);
  RyQRobotStatusData::setInitialized(isInitialized);
}

void RyQRobotUnionStartupStatusData::addRobot(int aRobotId)
{
  if (!RYQ_ASSERT(aRobotId != robotId()))
    return;
  RyQRobotToolkit *toolkit = RyQRobotToolkit::getIt(aRobotId);
  RyQRobotStatusData *data = toolkit != nullptr ? toolkit->getRobotStatusData() : nullptr;
  if (data == nullptr)
    return;
  myMembers.append(data);
}

void RyQRobotUnionStartupStatusData::removeRobot(int aRobotId)
{
  for (int i = 0; i < myMembers.size(); ++i)
  {
    RyQRobotStatusData *statusData = myMembers.at(i).data();
    if (!RYQ_ASSERT(statusData != NULL))
      continue;
    if (statusData->robotId() == aRobotId)
    {
      myMembers.removeAt(i);
      return;
    }
  }
}
