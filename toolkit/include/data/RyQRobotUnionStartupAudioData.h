#ifndef RYQROBOTUNIONSTARTUPAUDIODATA_H
#define RYQROBOTUNIONSTARTUPAUDIODATA_H

#include <QList>
#include <QPointer>

#include "RyQAudioData.h"

/// The audio data of the start-up union of several robots.  It carries no
/// voice: the switches and levels stay at their start values.  Each of its
/// capabilities (listening, talking, server volume and record level, the
/// local mixer, extra layers, level controls, a talk switch) counts as
/// offered when any member robot's audio data offers it; each yes is
/// recorded, and once the subject is initialised it answers from the
/// record alone, so that audio controls built from it stay stable.
///
/// Members are not owned; the same subject may be entered twice.  GUI
/// thread only.
class RyQRobotUnionStartupAudioData : public RyQAudioData
{
  Q_OBJECT

public:
  explicit RyQRobotUnionStartupAudioData(int robotId);
  ~RyQRobotUnionStartupAudioData() override;

  /// Records what the current members offer, then marks the subject.
  void setInitialized(bool isInitialized) override;
  bool canListen() override;
  bool canTalk() override;
  bool canSetServerVolume() override;
  bool canSetServerRecordLevel() override;
  bool hasLocalMixer() override;
  bool hasAuxLayers() override;
  bool canAdjustLevels() override;
  bool hasTalkSwitch() override;

  /// Adds the robot's audio subject as a member; its own id is refused
  /// (reported), a robot without a toolkit or audio data silently.
  virtual void addRobot(int robotId);
  /// The first member of that robot leaves; what it answered stays.
  virtual void removeRobot(int robotId);

  /// The members, in the order added (a deleted one as null).
  QList<RyQAudioData *> members() const;

private:
  /// The capabilities, in the order they are recorded at initialisation.
  enum Capability
  {
    CAN_LISTEN,
    CAN_TALK,
    CAN_SET_SERVER_VOLUME,
    CAN_SET_SERVER_RECORD_LEVEL,
    HAS_LOCAL_MIXER,
    HAS_AUX_LAYERS,
    CAN_ADJUST_LEVELS,
    HAS_TALK_SWITCH,
    CAPABILITY_COUNT
  };
  /// Initialised: the record; else the first member's yes, recorded.
  bool recorded(Capability capability);
  static bool ask(RyQAudioData *data, Capability capability);

  QList<QPointer<RyQAudioData>> myMembers;
  bool myRecord[CAPABILITY_COUNT] = {};
};

#endif // RYQROBOTUNIONSTARTUPAUDIODATA_H
