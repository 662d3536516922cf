#ifndef RYQROBOTCOMMANDER_H
#define RYQROBOTCOMMANDER_H

#include <QMutex>
#include <QObject>
#include <QString>
#include <QStringList>
#include <map>
#include <atomic>

#include "RyQDestroyable.h"
#include "RyQHasRobotId.h"

/// The object through which the program sends commands to one robot.
///
/// A robot's toolkit makes its commander on first use and hands it out
/// through getRobotCommander(); code that only has a robot id reaches it
/// through getIt().  The command types are integers shared by the whole
/// program (actions bind to them, preferences keep settings by them).
///
/// So far the class holds what the program's command senders need: the
/// lookup by robot id, whether a command is available and enabled, the
/// sending forms that carry no argument, a text, two or three integers or
/// four doubles, the last command sent, and the signals that report a
/// command sent, a command's enabled state and a command's completion.
/// The networked subclass supplies the sending.
///
/// Signals are emitted on the GUI thread only: every announcement is
/// posted to the commander as a signal event, so it may be made from any
/// thread and always reaches the receivers after the sending call returned.
class RyNetPacket;
class RyQRobotCommanderUserPrefs;

class RyQRobotCommander : public QObject, public RyQDestroyable, public RyQHasRobotId
{
  Q_OBJECT

public:
  /// Command types used so far.
  /// Everyday commands without arguments: stop, home, follow someone,
  /// wander, tour the goals, go to the dock, leave it.
  static constexpr int STOP = 0;
  static constexpr int HOME = 1;
  static constexpr int FOLLOW = 2;
  static constexpr int WANDER = 3;
  static constexpr int TOUR_GOALS = 4;
  static constexpr int DOCK = 5;
  static constexpr int UNDOCK = 6;
  /// Drive by two integers: rotational, then translational ("driveJoystick").
  static constexpr int DRIVE = 7;
  /// Drive by four ratios ("ratioDrive").
  static constexpr int RATIO_DRIVE = 8;
  /// Send the robot to a point: x, y[, heading] ("gotoPose").
  static constexpr int GO_TO_POINT = 9;
  /// Send the robot to a named goal ("gotoGoal").
  static constexpr int GO_TO_GOAL = 10;
  /// Maintenance: safe driving on or off (a flag), reset to the home
  /// position, reload the configuration file.
  static constexpr int SET_SAFE_DRIVE = 22;
  static constexpr int RESET_TO_HOME = 23;
  static constexpr int RELOAD_CONFIG = 24;
  /// Tell the robot where it is: x, y, heading ("localizeToPose").
  static constexpr int LOCALIZE_TO_POINT = 25;
  /// Go on after a wait or a pause; automatic docking on or off (a flag);
  /// shut the robot down.
  static constexpr int CANCEL_WAIT = 26;
  static constexpr int CANCEL_PAUSE = 27;
  static constexpr int SET_AUTO_DOCK = 29;
  static constexpr int SHUTDOWN = 30;
  /// Start making a map of the given name ("mappingStart").
  static constexpr int START_MAPPING = 31;
  /// End making the map ("mappingEnd").
  static constexpr int STOP_MAPPING = 32;
  /// Set the message of the day ("setMOTD").
  static constexpr int SET_MOTD = 33;
  /// The name this computer goes by on the robot ("identSetSelfIdentifier").
  static constexpr int SET_SELF_IDENTIFIER = 34;
  /// The goal nearest to this computer's user ("identSetHereGoal").
  static constexpr int SET_HERE_GOAL = 35;
  /// Stop every robot; no request of its own on a robot server.
  static constexpr int STOP_ALL_ROBOTS = 36;
  /// Camera commands, each for one named camera: back to pan, tilt and
  /// zoom 0; move by a relative pan, tilt and zoom (0 leaves an axis);
  /// move to an absolute pan, tilt and zoom; point at a spot of the picture
  /// given in signed percent of half its width and height from the centre;
  /// switch the camera's mode (a text).
  static constexpr int RESET_CAMERA = 37;
  static constexpr int DRIVE_CAMERA = 38;
  static constexpr int SET_CAMERA_ABSOLUTE = 39;
  static constexpr int SET_CAMERA_PERCENT = 40;
  static constexpr int SET_CAMERA_MODE = 41;
  /// The type reported after a custom command (sent by name) went out.
  static constexpr int CUSTOM_COMMAND = 100;

  /// Signal ids of the events the commander posts to itself.
  enum SignalId
  {
    COMMAND_ENABLED_SIGNAL_ID = 79518,
    ROBOT_COMMAND_SENT_SIGNAL_ID = 79519,
    CAMERA_COMMAND_SENT_SIGNAL_ID = 79520,
    COMMAND_COMPLETE_SIGNAL_ID = 79521,
    DESTROY_SIGNAL_ID = 79522
  };

  explicit RyQRobotCommander(int robotId);
  ~RyQRobotCommander() override;

  /// The commander of the robot's toolkit (its getRobotCommander()); null
  /// when the environment has no toolkit for the id (the toolkit lookup
  /// warns about an id it never knew) or the toolkit has no commander.
  static RyQRobotCommander *getIt(int robotId);

  /// The robot command preferences that every robot shares ("/RobotCmdPrefs"),
  /// made and read on the first request with isCreate; null before that
  /// when isCreate is false.
  static RyQRobotCommanderUserPrefs *getUserPrefs(bool isCreate = true);

  int robotId() override;
  /// Announces destroyed() and cuts every connection on the GUI thread,
  /// then deletes the commander later.  Subclasses first let go of their
  /// connection.
  void destroy() override;

  /// The server offers the command's request.
  virtual bool isCommandAvailable(int commandType) = 0;
  /// The command is available and currently enabled by the server.
  virtual bool isCommandEnabled(int commandType) = 0;
  /// Sends a command without arguments; true when it went out.  Here
  /// nothing is sent.
  virtual bool sendCommand(int commandType);
  /// Sends the command with the text as its argument; true when it went
  /// out.
  virtual bool sendCommand(int commandType, const QString &text) = 0;
  /// Sends the command with a flag (SET_SAFE_DRIVE, SET_AUTO_DOCK); true
  /// when it went out.  Here nothing is sent.
  virtual bool sendCommand(int commandType, bool isOn);
  /// Sends the command with two or three integer arguments (millimetres,
  /// degrees); true when it went out.  Here nothing is sent.
  virtual bool sendCommand(int commandType, int first, int second);
  virtual bool sendCommand(int commandType, int first, int second, int third);
  /// Sends the command with four double arguments; true when it went out.
  /// Here nothing is sent.
  virtual bool sendCommand(int commandType, double first, double second, double third,
                           double fourth);

  /// Sends the server's custom command of that name, without or with its
  /// one text argument; true when it went out.  Here nothing is sent.
  virtual bool sendCommand(const QString &customName);
  virtual bool sendCommand(const QString &customName, const QString &argument);

  /// The custom commands the server announced, in the order they were
  /// added.
  virtual QStringList customCommands();
  virtual int customCommandCount();
  /// The name is a custom command of the robot.
  virtual bool isCommandValid(const QString &customName);
  /// The custom command takes a text argument.
  virtual bool isParamRequired(const QString &customName);
  /// The server's description of the custom command; empty (never null)
  /// when there is none.
  virtual QString commandDescription(const QString &customName);
  /// Records a custom command the server announced; false for an empty
  /// name or a name added before (the first description and flag stay).
  virtual bool addCustomCommand(const QString &customName, const QString &description,
                                bool isParamRequired);

  /// Whether the robot's camera collection records a request of the camera
  /// for the command type (see cameraRequest).
  virtual bool isCameraCommandAvailable(int commandType, const QString &cameraName);
  /// Sends the camera's request for the type once, without arguments.  A
  /// reset without a reset request of its own moves the camera to 0, 0, 0.
  /// True when it went out; cameraCommandSent follows on the GUI thread.
  virtual bool sendCameraCommand(int commandType, const QString &cameraName);
  /// SET_CAMERA_MODE with the mode's name.
  virtual bool sendCameraCommand(int commandType, const QString &cameraName,
                                 const QString &text);
  /// DRIVE_CAMERA, SET_CAMERA_ABSOLUTE, SET_CAMERA_PERCENT (and a reset)
  /// with three values: in hundredths as 16-bit integers for the plain
  /// requests, in whole units as one signed byte each for the "...Int"
  /// requests (cut to -128..127, never wrapped).
  virtual bool sendCameraCommand(int commandType, const QString &cameraName, double pan,
                                 double tilt, double zoom);
  /// Announces cameraCommandSent(int,const QString&) on the GUI thread.
  virtual void postCameraCommandSent(int commandType, const QString &cameraName);

  /// The type of the last command sent; -1 before the first.
  virtual int getLastCommandSent();
  /// Records the type as the last command sent and announces it with
  /// robotCommandSent(int) later, on the GUI thread.  Any thread.
  virtual void setLastCommandSent(int commandType);
  /// Announce robotCommandSent(int), commandEnabledChanged(int,int,bool)
  /// and commandComplete(int,bool) on the GUI thread.  Any thread.
  virtual void postRobotCommandSent(int commandType);
  virtual void postCommandEnabledChanged(int commandType, bool isEnabled);
  virtual void postCommandComplete(int commandType, bool isSuccess);

  /// The commander's recursive lock; who names the caller for diagnostics.
  virtual void lock(const char *who = nullptr);
  virtual void unlock(const char *who = nullptr);

signals:
  /// One of the robot's commands became enabled or disabled.
  void commandEnabledChanged(int robotId, int commandType, bool isEnabled);
  /// The server answered a sent command.
  void commandComplete(int commandType, bool isSuccess);
  /// A command went out to the robot (emitted on the GUI thread).
  void robotCommandSent(int commandType);
  /// A camera command went out for the camera (emitted on the GUI thread).
  void cameraCommandSent(int commandType, const QString &cameraName);
  /// A list of the server's custom commands was read (on the GUI thread);
  /// customCommands() may hold more names than before.
  void customCommandsChanged();

protected:
  void customEvent(QEvent *event) override;
  /// The camera's request for the command type, looked up in the robot's
  /// camera collection by the generic names in order of preference; *isInt
  /// tells whether it is a whole-unit ("...Int") request.  Empty when none.
  QString cameraRequest(int commandType, const QString &cameraName, bool *isInt);
  /// Sends one request with the packet's data; here nothing is sent.
  virtual bool sendCameraRequest(const QString &requestName, RyNetPacket *packet);

  /// One custom command the server announced.
  struct CustomCommandInfo
  {
    QString myDescription;
    bool myIsParamRequired = false;
  };

  int myRobotId;
  std::atomic<int> myLastCommandSent;
  /// The custom commands by name, and their names in the order added;
  /// under the commander's lock.
  std::map<QString, CustomCommandInfo> myCustomCommands;
  QStringList myCustomCommandOrder;
  QRecursiveMutex myMutex;
};

#endif // RYQROBOTCOMMANDER_H
