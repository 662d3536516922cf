/*
 * Stands in for a group of robots as one commander that answers questions but sends nothing.
 * addRobot gathers member commanders and merges their custom commands into its own list, and
 * anyMember answers a question with yes as soon as one member does. setInitialized then ends the
 * collecting phase by recording which command types are available, and isCommandAvailable answers
 * from that record from then on.
 */
#include "RyQRobotUnionStartupCommander.h"

#include "RyQGlobal.h"

RyQRobotUnionStartupCommander::RyQRobotUnionStartupCommander(int robotId)
  : RyQRobotCommander(robotId)
{
}

RyQRobotUnionStartupCommander::~RyQRobotUnionStartupCommander()
{
  myAvailability.clear();
  myMembers.clear();
}

QList<RyQRobotCommander *> RyQRobotUnionStartupCommander::members() const
{
  QList<RyQRobotCommander *> result;
  // The members are guarded pointers, so an entry is null when its commander has been deleted.
  for (const QPointer<RyQRobotCommander> &member : myMembers)
    result.append(member.data());
  return result;
}

// Asks the members in the order they were added and stops at the first yes; a deleted member is
// passed over, and no members means no.
template <typename Ask>
bool RyQRobotUnionStartupCommander::anyMember(Ask ask)
{
  for (const QPointer<RyQRobotCommander> &member : myMembers)
  {
    RyQRobotCommander *commander = member.data();
    if (!RYQ_ASSERT(commander != NULL))
      continue;
    if (ask(commander))
      return true;
  }
  return false;
}

bool RyQRobotUnionStartupCommander::isCommandAvailable(int commandType)
{
  if (myIsInitialized)
  {
    auto it = myAvailability.find(commandType);
    // After the record is made, a type that is not in it, such as one above LAST_RECORDED_TYPE, is
    // not available.
    return it != myAvailability.end() && it->second;
  }
  return anyMember(
      [commandType](RyQRobotCommander *c) { return c->isCommandAvailable(commandType); });
}

bool RyQRobotUnionStartupCommander::isCommandEnabled(int commandType)
{
  // Asked of the members each time, even after setInitialized, unlike availability.
  return anyMember(
      [commandType](RyQRobotCommander *c) { return c->isCommandEnabled(commandType); });
}

bool RyQRobotUnionStartupCommander::isCameraCommandAvailable(int commandType,
                                                            const QString &cameraName)
{
  return anyMember([commandType, &cameraName](RyQRobotCommander *c) {
    return c->isCameraCommandAvailable(commandType, cameraName);
  });
}

bool RyQRobotUnionStartupCommander::sendCommand(int) { return false; }

bool RyQRobotUnionStartupCommander::sendCommand(int, const QString &) { return false; }

bool RyQRobotUnionStartupCommander::sendCommand(int, bool) { return false; }

bool RyQRobotUnionStartupCommander::sendCommand(int, int, int) { return false; }

bool RyQRobotUnionStartupCommander::sendCommand(int, int, int, int) { return false; }

bool RyQRobotUnionStartupCommander::sendCommand(int, double, double, double, double)
{
  return false;
}

bool RyQRobotUnionStartupCommander::sendCommand(const QString &) { return false; }

bool RyQRobotUnionStartupCommander::sendCommand(const QString &, const QString &)
{
  return false;
}

bool RyQRobotUnionStartupCommander::sendCameraCommand(int, const QString &) { return false; }

bool RyQRobotUnionStartupCommander::sendCameraCommand(int, const QString &, const QString &,
                                                      const QVariant &, const QVariant &)
{
  return false;
}

bool RyQRobotUnionStartupCommander::sendCameraCommand(int, const QString &, double, double,
                                                      double)
{
  return false;
}

void RyQRobotUnionStartupCommander::addRobot(int aRobotId)
{
  // A group holding itself would ask itself without end in anyMember.
  if (!RYQ_ASSERT(aRobotId != robotId()))
    return;
  RyQRobotCommander *newCommander = RyQRobotCommander::getIt(aRobotId);
  if (!RYQ_ASSERT(newCommander != NULL))
    return;
  for (const QPointer<RyQRobotCommander> &member : myMembers)
  {
    RyQRobotCommander *commander = member.data();
    if (!RYQ_ASSERT((commander != NULL) && (commander->robotId() != aRobotId)))
      return;
  }
  myMembers.append(newCommander);
  for (const QString &name : newCommander->customCommands())
  {
    // The first member to bring a name decides its description and parameter rule. If two robots
    // both have "beep", the second one's version is skipped.
    if (isCommandValid(name))
      continue;
    addCustomCommand(name, newCommander->commandDescription(name),
                     newCommander->isParamRequired(name));
  }
}

void RyQRobotUnionStartupCommander::removeRobot(int aRobotId)
{
  for (int i = 0; i < myMembers.size(); ++i)
  {
    RyQRobotCommander *commander = myMembers.at(i).data();
    if (!RYQ_ASSERT(commander != NULL))
      continue;
    if (commander->robotId() == aRobotId)
    {
      myMembers.removeAt(i);
      // Returning at once means the loop does not go on over indexes that have just shifted.
      return;
    }
  }
}

void RyQRobotUnionStartupCommander::setInitialized(bool initialized)
{
  // The change is one way: once recorded, later calls are ignored, even with false.
  if (myIsInitialized)
    return;
  if (initialized)
  {
    // Asked while still collecting, so each answer comes from the members.
    for (int type = 0; type <= LAST_RECORDED_TYPE; ++type)
      myAvailability[type] = isCommandAvailable(type);
  }
  myIsInitialized = initialized;
}
