#ifndef RYQROBOTCOMMANDERUSERPREFS_H
#define RYQROBOTCOMMANDERUSERPREFS_H

#include <QString>

#include "RyQUserPrefs.h"

/// The preference group "/RobotCmdPrefs" that every robot shares: the
/// velocities the arrow keys command, the throttle ratio of ratio driving,
/// the interval at which key-drive commands repeat, and per robot command
/// whether the user confirms it before it is sent.
///
/// Command ids run from 0 to COMMAND_COUNT - 1.  Some commands are
/// confirmed by default; of those, all but SHUTDOWN (30) and
/// STOP_ALL_ROBOTS (36) may be switched off (the changeable ones), and only
/// the changeable ones are stored.
class RyQRobotCommanderUserPrefs : public RyQUserPrefs
{
  Q_OBJECT

public:
  static constexpr int COMMAND_COUNT = 45;

  explicit RyQRobotCommanderUserPrefs(bool isPersistent, QObject *parent = nullptr,
                                      const char *name = nullptr);
  ~RyQRobotCommanderUserPrefs() override;

  virtual int getForwardKeyVelocity() const { return myForwardKeyVelocity; }
  virtual int getReverseKeyVelocity() const { return myReverseKeyVelocity; }
  virtual int getTurnKeyVelocity() const { return myTurnKeyVelocity; }
  virtual int getKeyThrottleRatio() const { return myKeyThrottleRatio; }
  virtual int getKeyDriveSendInterval() const { return myKeyDriveSendInterval; }
  /// False for an id outside 0 .. COMMAND_COUNT - 1.
  virtual bool isConfirmCommand(int commandId) const;
  /// Refused (false) for a command that is not changeable; otherwise
  /// stores the flag, emits prefsChanged() when it changed, and answers
  /// true.
  virtual bool setConfirmCommand(int commandId, bool isConfirm);

  static bool isConfirmedByDefault(int commandId);
  static bool isChangeable(int commandId);
  /// The store key of a command ("/changeDeliveryCmd" ...); empty for an
  /// id without one.
  static QString getCommandKey(int commandId);

  /// Copies the five numbers and every flag, then emits prefsChanged().
  bool copyFrom(RyQUserPrefs *other) override;
  RyQUserPrefs *clone() override;
  RyQUserPrefs *createDefault() override;
  QString getGroup() override;

public slots:
  /// Every flag back to its default; one prefsChanged() when any changed.
  virtual void resetAllConfirmCommands();
  // These emit prefsChanged() on a change; a value out of range is
  // reported and changes nothing.
  virtual void setForwardKeyVelocity(int vel);
  virtual void setReverseKeyVelocity(int vel);
  virtual void setTurnKeyVelocity(int vel);
  virtual void setKeyThrottleRatio(int r);
  virtual void setKeyDriveSendInterval(int interval);

protected:
  void doSaveState(QSettings *settings) override;
  void doReadState(QSettings *settings) override;

  bool setVelocity(int *member, int vel);

  int myForwardKeyVelocity;
  int myReverseKeyVelocity;
  int myTurnKeyVelocity;
  int myKeyThrottleRatio;
  int myKeyDriveSendInterval;
  bool myConfirmCommands[COMMAND_COUNT];
};

#endif // RYQROBOTCOMMANDERUSERPREFS_H
