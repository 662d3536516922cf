#ifndef RYQROBOTUNIONSTARTUPCOMMANDER_H
#define RYQROBOTUNIONSTARTUPCOMMANDER_H

#include <QList>
#include <QPointer>
#include <map>

#include "RyQRobotCommander.h"

/// The commander of the start-up union of several robots.  It answers the
/// availability questions for all member robots together, so that command
/// menus, tool buttons and custom-command lists can be built for every
/// robot taking part in start-up: a command is available or enabled when
/// any member's commander says so, and the union's custom commands are
/// every member's (the first member to announce one decides its
/// description and parameter flag).
///
/// It sends nothing: every send operation returns false.
///
/// Once initialised it answers availability from what the members offered
/// at that moment, so that menus built from it stay stable while members
/// come and go; enabled states and camera commands still follow the
/// current members.
///
/// Members are not owned.  GUI thread only.
class RyQRobotUnionStartupCommander : public RyQRobotCommander
{
  Q_OBJECT

public:
  explicit RyQRobotUnionStartupCommander(int robotId);
  ~RyQRobotUnionStartupCommander() override;

  /// Initialised: what was recorded then; else any member's answer.
  bool isCommandAvailable(int commandType) override;
  /// Any current member's answer.
  bool isCommandEnabled(int commandType) override;
  bool isCameraCommandAvailable(int commandType, const QString &cameraName) override;

  /// The union sends nothing: all false.
  bool sendCommand(int commandType) override;
  bool sendCommand(int commandType, const QString &text) override;
  bool sendCommand(int commandType, bool isOn) override;
  bool sendCommand(int commandType, int first, int second) override;
  bool sendCommand(int commandType, int first, int second, int third) override;
  bool sendCommand(int commandType, double first, double second, double third,
                   double fourth) override;
  bool sendCommand(const QString &customName) override;
  bool sendCommand(const QString &customName, const QString &argument) override;
  bool sendCameraCommand(int commandType, const QString &cameraName) override;
  bool sendCameraCommand(int commandType, const QString &cameraName, const QString &text,
                         const QVariant &x = QVariant(), const QVariant &y = QVariant()) override;
  bool sendCameraCommand(int commandType, const QString &cameraName, double pan, double tilt,
                         double zoom) override;

  /// Adds the robot's commander as a member and copies the custom commands
  /// the union does not know yet.  Its own id, an unknown robot and a
  /// robot already a member are refused (reported).
  virtual void addRobot(int robotId);
  /// The robot's commander leaves the members; its custom commands stay.
  virtual void removeRobot(int robotId);
  /// With true, once: records which command types the members offer now
  /// and answers availability from that record from then on.  False, or
  /// a second call, changes nothing.
  virtual void setInitialized(bool initialized);
  virtual bool isInitialized() const { return myIsInitialized; }

  /// The member commanders, in the order added (a deleted one as null).
  QList<RyQRobotCommander *> members() const;

  /// The highest command type recorded at initialisation (0 up to it).
  static constexpr int LAST_RECORDED_TYPE = 44;

private:
  /// Whether any member answers yes; a null member is reported and
  /// skipped.
  template <typename Ask>
  bool anyMember(Ask ask);

  bool myIsInitialized = false;
  QList<QPointer<RyQRobotCommander>> myMembers;
  std::map<int, bool> myAvailability;
};

#endif // RYQROBOTUNIONSTARTUPCOMMANDER_H
