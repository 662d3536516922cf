/*
 * Tells whether at least one robot of a group has a temperature or a lateral velocity. Until
 * initialization recorded() asks the members; a yes is written to the base class's own flag, which
 * alone gives the answer afterwards. setInitialized() asks both questions once more before the
 * switch.
 */
#include "RyQRobotUnionStartupRobotData.h"

#include "RyQGlobal.h"
#include "RyQRobotToolkit.h"

RyQRobotUnionStartupRobotData::RyQRobotUnionStartupRobotData(int robotId)
  : RyQRobotData(robotId, nullptr)
{
}

RyQRobotUnionStartupRobotData::~RyQRobotUnionStartupRobotData() { myMembers.clear(); }

QList<RyQRobotData *> RyQRobotUnionStartupRobotData::members() const
{
  QList<RyQRobotData *> result;
  for (const QPointer<RyQRobotData> &member : myMembers)
    result.append(member.data());
  return result;
}

// Takes the flag to fill, the name to lock under and the question to put to a member. The first
// yes ends the search, and a no leaves the flag untouched.
template <typename Ask>
bool RyQRobotUnionStartupRobotData::recorded(bool *record, const char *who, Ask ask)
{
  if (isInitialized())
    return lockedValue(*record, who);
  for (const QPointer<RyQRobotData> &member : myMembers)
  {
    RyQRobotData *data = member.data();
    if (!RYQ_ASSERT(data != NULL))
      continue;
    if (ask(data))
    {
      // The base's own flag, so that its other figures (the temperature
      // limits) follow it.
      lock(who);
      *record = true;
      unlock(who);
      return true;
    }
  }
  return false;
}

bool RyQRobotUnionStartupRobotData::hasTemperature()
{
  return recorded(&myHasTemperature, "RyQRobotUnionStartupRobotData::hasTemperature()",
                  [](RyQRobotData *data) { return data->hasTemperature(); });
}

bool RyQRobotUnionStartupRobotData::hasLateralVelocity()
{
  return recorded(&myHasLateralVelocity, "RyQRobotUnionStartupRobotData::hasLateralVelocity()",
                  [](RyQRobotData *data) { return data->hasLateralVelocity(); });
}

void RyQRobotUnionStartupRobotData::setInitialized(bool isInitialized)
{
  // Called for their effect on the flags, not for their results. Another figure kept through
  // recorded() must be asked here too, or its flag may miss a member's yes.
  hasTemperature();
  hasLateralVelocity();
  RyQRobotData::setInitialized(isInitialized);
}

void RyQRobotUnionStartupRobotData::addRobot(int aRobotId)
{
  if (!RYQ_ASSERT(aRobotId != robotId()))
    return;
  RyQRobotToolkit *toolkit = RyQRobotToolkit::getIt(aRobotId);
  RyQRobotData *data = toolkit != nullptr ? toolkit->getRobotData() : nullptr;
  // A robot whose toolkit or data does not exist is skipped without a message.
  if (data == nullptr)
    return;
  myMembers.append(data);
}

void RyQRobotUnionStartupRobotData::removeRobot(int aRobotId)
{
  for (int i = 0; i < myMembers.size(); ++i)
  {
    RyQRobotData *robotData = myMembers.at(i).data();
    if (!RYQ_ASSERT(robotData != NULL))
      continue;
    if (robotData->robotId() == aRobotId)
    {
      myMembers.removeAt(i);
      return;
    }
  }
}
