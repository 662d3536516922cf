#ifndef RYQJOYSTICK_H
#define RYQJOYSTICK_H

#include <QList>
#include <QObject>
#include <QPointer>
#include <memory>

#include "RyQHasModifiableRobotId.h"

class QTimer;
class RyJoyHandler;
class RyQJoystickUserPrefs;
class RyQModalJoystick;
class RyQRobotCommander;

/// The process-wide joystick attached to this computer: it polls the
/// device on a timer ("JoystickTimer", every 100 ms while a joystick is
/// open, every 2000 ms while none is found), keeps an ordered list of modes
/// (robot driving, ratio driving, one per camera), lets the user step
/// through them with buttons 6 (previous) and 5 (next), and hands every
/// reading to the current mode while a button is held, and one release
/// when all are let go.  Commands go through the commander of the robot
/// the joystick works for, which follows the environment's current robot.
///
/// A missing joystick is reported once in the log and looked for again on
/// every slow poll; connectionChanged(bool) marks each change.  Nothing is
/// polled while the application has no active window.  GUI thread only.
class RyQJoystick : public QObject, public RyQHasModifiableRobotId
{
  Q_OBJECT

public:
  /// Poll intervals, in ms.
  static constexpr int CONNECTED_POLL_MS = 100;
  static constexpr int PROBE_POLL_MS = 2000;

  /// The singleton, made on first use on the GUI thread.
  static RyQJoystick *getIt();

  /// The joystick's preference group ("/JoystickPrefs"); the first call
  /// makes it, persistent as the argument says, with the joystick as its
  /// Qt parent.  Never null.
  virtual RyQJoystickUserPrefs *getUserPrefs(bool isPersistent);
  virtual bool isConnected();
  /// The current mode's id; 0 when none.
  virtual int getCurrentModeId();
  virtual QList<int> getModeIds();
  /// The first mode with the id; null for 0 and for an unknown id.
  virtual RyQModalJoystick *findMode(int modeId);
  /// Appends the mode, which the joystick then owns; a null mode and one
  /// with id 0 are refused.
  virtual void addMode(RyQModalJoystick *mode);
  /// Takes the mode out (deleting it when asked); false for an unknown id.
  virtual bool removeMode(int modeId, bool isDelete);
  /// Removes every mode; the current mode becomes none.
  virtual void clearModes(bool isDelete);
  int robotId() override;

  /// The device reader, for tests and diagnostics.
  RyJoyHandler *getJoyHandler() { return myJoyHandler.get(); }
  /// Replaces the device reader (tests feed events through it) and probes
  /// it at once.
  void setJoyHandler(std::unique_ptr<RyJoyHandler> joyHandler);
  /// Whether polls wait for an active window (true; tests turn it off).
  void setRequireActiveWindow(bool isRequired) { myIsActiveWindowRequired = isRequired; }
  QTimer *getTimer() { return myTimer; }

public slots:
  /// The poll: one reading handed to the current mode.
  virtual void handleJoystick();
  virtual void setCurrentMode(int modeId);
  void setRobotId(int robotId) override;

signals:
  void connectionChanged(bool isConnected);
  void modeChanged(int modeId);

protected:
  explicit RyQJoystick(bool isFollowingRobot);
  ~RyQJoystick() override;

  /// Probes the device; on success switches to the fast poll and
  /// announces the connection.
  void probe();

  RyQJoystickUserPrefs *myUserPrefs = nullptr;
  int myRobotId = 0;
  bool myIsConnected = false;
  QPointer<RyQRobotCommander> myCommander;
  int myCurrentIndex = -1;
  QList<RyQModalJoystick *> myModes;
  bool myIsHandled = false;
  bool myIsReleased = false;
  QTimer *myTimer = nullptr;
  std::unique_ptr<RyJoyHandler> myJoyHandler;
  bool myIsActiveWindowRequired = true;
};

#endif // RYQJOYSTICK_H
