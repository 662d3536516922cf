#ifndef RYQROBOTUNIONSTARTUPROBOTDATA_H
#define RYQROBOTUNIONSTARTUPROBOTDATA_H

#include <QList>
#include <QPointer>

#include "RyQRobotData.h"

/// The robot data of the start-up union of several robots.  It receives no
/// packets: its position, texts and figures stay at their start values.
/// It answers the capability questions (whether the robot reports a
/// temperature, whether it drives sideways) yes when any member robot's
/// data says so; each yes is recorded, and once the subject is initialised
/// it answers from the record alone, so that windows built from it stay
/// stable while members come and go.
///
/// Members are not owned; the same subject may be entered twice.  GUI
/// thread only.
class RyQRobotUnionStartupRobotData : public RyQRobotData
{
  Q_OBJECT

public:
  explicit RyQRobotUnionStartupRobotData(int robotId);
  ~RyQRobotUnionStartupRobotData() override;

  /// Records what the current members offer, then marks the subject.
  void setInitialized(bool isInitialized) override;
  bool hasTemperature() override;
  bool hasLateralVelocity() override;

  /// Adds the robot's data subject as a member; its own id is refused
  /// (reported), a robot without a toolkit or data silently.
  virtual void addRobot(int robotId);
  /// The first member of that robot leaves; what it answered stays.
  virtual void removeRobot(int robotId);

  /// The members, in the order added (a deleted one as null).
  QList<RyQRobotData *> members() const;

private:
  /// Initialised: the record; else the first member's yes, recorded.
  template <typename Ask>
  bool recorded(bool *record, const char *who, Ask ask);

  QList<QPointer<RyQRobotData>> myMembers;
};

#endif // RYQROBOTUNIONSTARTUPROBOTDATA_H
