#ifndef RYQROBOTUNIONSTARTUPSTATUSDATA_H
#define RYQROBOTUNIONSTARTUPSTATUSDATA_H

#include <QList>
#include <QPointer>
#include <map>

#include "RyQRobotStatusData.h"

/// The robot status data of the start-up union of several robots.  It
/// receives no packets: every state stays at its start value.  A status
/// item counts as available when any member robot's status data offers
/// it; each yes is recorded, and once the subject is initialised it
/// answers from the record alone, so that status boxes built from it stay
/// stable while members come and go.
///
/// Members are not owned; the same subject may be entered twice.  GUI
/// thread only.
class RyQRobotUnionStartupStatusData : public RyQRobotStatusData
{
  Q_OBJECT

public:
  explicit RyQRobotUnionStartupStatusData(int robotId);
  ~RyQRobotUnionStartupStatusData() override;

  /// Records what the current members offer, then marks the subject.
  void setInitialized(bool isInitialized) override;
  bool isItemAvailable(int item) override;

  /// Adds the robot's status subject as a member; its own id is refused
  /// (reported), a robot without a toolkit or status data silently.
  virtual void addRobot(int robotId);
  /// The first member of that robot leaves; what it answered stays.
  virtual void removeRobot(int robotId);

  /// The members, in the order added (a deleted one as null).
  QList<RyQRobotStatusData *> members() const;

private:
  QList<QPointer<RyQRobotStatusData>> myMembers;
  /// The items some member offered.
  std::map<int, bool> myItemRecord;
};

#endif // RYQROBOTUNIONSTARTUPSTATUSDATA_H
