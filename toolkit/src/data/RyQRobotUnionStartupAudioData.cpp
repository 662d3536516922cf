/*
 * Answers audio capability questions for a group of robots as if they were one: a capability is
 * present if at least one member has it. Until the object is initialized, recorded() asks the
 * members and notes a yes in myRecord; from then on it answers from that record alone. Robots
 * therefore have to be added before setInitialized() to count.
 */
#include "RyQRobotUnionStartupAudioData.h"

#include "RyQGlobal.h"
#include "RyQRobotToolkit.h"

RyQRobotUnionStartupAudioData::RyQRobotUnionStartupAudioData(int robotId)
  : RyQAudioData(robotId)
{
}

RyQRobotUnionStartupAudioData::~RyQRobotUnionStartupAudioData() { myMembers.clear(); }

// Entries can be null, because a QPointer clears itself when its object is destroyed.
QList<RyQAudioData *> RyQRobotUnionStartupAudioData::members() const
{
  QList<RyQAudioData *> result;
  for (const QPointer<RyQAudioData> &member : myMembers)
    result.append(member.data());
  return result;
}

// A new capability needs a case here, or recorded() finds it absent in every member.
bool RyQRobotUnionStartupAudioData::ask(RyQAudioData *data, Capability capability)
{
  switch (capability)
  {
  case CAN_LISTEN:
    return data->canListen();
  case CAN_TALK:
    return data->canTalk();
  case CAN_SET_SERVER_VOLUME:
    return data->canSetServerVolume();
  case CAN_SET_SERVER_RECORD_LEVEL:
    return data->canSetServerRecordLevel();
  case HAS_LOCAL_MIXER:
    return data->hasLocalMixer();
  case HAS_AUX_LAYERS:
    return data->hasAuxLayers();
  case CAN_ADJUST_LEVELS:
    return data->canAdjustLevels();
  case HAS_TALK_SWITCH:
    return data->hasTalkSwitch();
  case CAPABILITY_COUNT:
    break;
  }
  return false;
}

bool RyQRobotUnionStartupAudioData::recorded(Capability capability)
{
  if (isInitialized())
    return myRecord[capability];
  for (const QPointer<RyQAudioData> &member : myMembers)
  {
    RyQAudioData *data = member.data();
    if (!RYQ_ASSERT(data != NULL))
      continue;
    if (ask(data, capability))
    {
      // The note outlasts the member: removeRobot() does not take it back.
      myRecord[capability] = true;
      return true;
    }
  }
  return false;
}

bool RyQRobotUnionStartupAudioData::canListen() { return recorded(CAN_LISTEN); }

bool RyQRobotUnionStartupAudioData::canTalk() { return recorded(CAN_TALK); }

bool RyQRobotUnionStartupAudioData::canSetServerVolume()
{
  return recorded(CAN_SET_SERVER_VOLUME);
}

bool RyQRobotUnionStartupAudioData::canSetServerRecordLevel()
{
  return recorded(CAN_SET_SERVER_RECORD_LEVEL);
}

bool RyQRobotUnionStartupAudioData::hasLocalMixer() { return recorded(HAS_LOCAL_MIXER); }

bool RyQRobotUnionStartupAudioData::hasAuxLayers() { return recorded(HAS_AUX_LAYERS); }

bool RyQRobotUnionStartupAudioData::canAdjustLevels() { return recorded(CAN_ADJUST_LEVELS); }

bool RyQRobotUnionStartupAudioData::hasTalkSwitch() { return recorded(HAS_TALK_SWITCH); }

void RyQRobotUnionStartupAudioData::setInitialized(bool isInitialized)
{
  // Polls even capabilities nobody has asked about. This must precede the base call, after which
  // recorded() asks no member.
  for (int capability = 0; capability < CAPABILITY_COUNT; ++capability)
    recorded(static_cast<Capability>(capability));
  RyQAudioData::setInitialized(isInitialized);
}

void RyQRobotUnionStartupAudioData::addRobot(int aRobotId)
{
  // If this object were its own member, recorded() would end up calling itself without end.
  if (!RYQ_ASSERT(aRobotId != robotId()))
    return;
  RyQRobotToolkit *toolkit = RyQRobotToolkit::getIt(aRobotId);
  RyQAudioData *data = toolkit != nullptr ? toolkit->getAudioData() : nullptr;
  if (data == nullptr)
    return;
  myMembers.append(data);
}

void RyQRobotUnionStartupAudioData::removeRobot(int aRobotId)
{
  for (int i = 0; i < myMembers.size(); ++i)
  {
    RyQAudioData *data = myMembers.at(i).data();
    // A destroyed member has no id left to compare, so its entry is passed over and stays in the
    // list.
    if (!RYQ_ASSERT(data != NULL))
      continue;
    if (data->robotId() == aRobotId)
    {
      myMembers.removeAt(i);
      return;
    }
  }
}
