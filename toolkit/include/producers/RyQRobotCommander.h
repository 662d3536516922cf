#ifndef RYQROBOTCOMMANDER_H
#define RYQROBOTCOMMANDER_H

#include <QMutex>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <map>
#include <atomic>

#include "RyQDestroyable.h"
#include "RyQHasRobotId.h"
#include "RyQRobotCommands.h"

/// The object through which the program sends commands to one robot.
///
/// A robot's toolkit makes its commander on first use and hands it out
/// through getRobotCommander(); code that only has a robot id reaches it
/// through getIt().  The command types are integers shared by the whole
/// program (actions bind to them, preferences keep settings by them).
///
/// The class holds the lookup by robot id, whether a command is available
/// and enabled, the sending forms (no argument, a text, two texts, two
/// texts and one or two integers, a text and an integer, a flag, two or
/// three integers, four doubles), the custom commands, the last command
/// sent, and the signals that report a command sent, a command's enabled
/// state and a command's completion.  The networked subclass supplies the
/// sending; here every form sends nothing.  The command types are those of
/// RyQRobotCommands, its base.
///
/// Signals are emitted on the GUI thread only: every announcement is
/// posted to the commander as a signal event, so it may be made from any
/// thread and always reaches the receivers after the sending call returned.
class RyNetPacket;
class RyQRobotCommanderUserPrefs;

class RyQRobotCommander : public QObject,
                          public RyQRobotCommands,
                          public RyQDestroyable,
                          public RyQHasRobotId
{
  Q_OBJECT

public:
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

  /// The robot command preferences that every robot shares
  /// ("/RobotCmdPrefs"), made on the first request: with isReadNow it reads
  /// its stored values at once (and saves them when the application
  /// quits), without it it starts from the defaults.  Later requests give
  /// the same set whatever the flag.
  static RyQRobotCommanderUserPrefs *getUserPrefs(bool isReadNow = true);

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
  /// Sends the command with two texts (GO_TO_ROUTE_GOAL: route and goal;
  /// the delivery commands: from and to); true when it went out.  Here
  /// nothing is sent.
  virtual bool sendCommand(int commandType, const QString &first, const QString &second);
  /// GO_TO_INDEXED_ROUTE_GOAL: route, goal and the goal's index.
  virtual bool sendCommand(int commandType, const QString &first, const QString &second,
                           int index);
  /// PATROL_ROUTE_FROM_INDEX: route, goal, the goal's index and the count.
  virtual bool sendCommand(int commandType, const QString &first, const QString &second,
                           int index, int count);
  /// PATROL_ROUTE_WITH_COUNT: route and count.
  virtual bool sendCommand(int commandType, const QString &text, int count);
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

  /// The camera's request for the command type, looked up in the robot's
  /// camera collection by the generic names in order of preference; empty
  /// when none.  *isPlain (when given) tells the request's field format:
  /// true for hundredths in 16 bits, false for a whole-unit ("...Int")
  /// request.
  QString findCameraPacketName(int commandType, const QString &cameraName,
                               bool *isPlain = nullptr);
  /// Whether the robot's camera collection records a request of the camera
  /// for the command type (see findCameraPacketName).
  virtual bool isCameraCommandAvailable(int commandType, const QString &cameraName);
  /// Sends the camera's request for the type once, without arguments.  A
  /// reset without a reset request of its own moves the camera to 0, 0, 0.
  /// True when it went out; cameraCommandSent follows on the GUI thread.
  virtual bool sendCameraCommand(int commandType, const QString &cameraName);
  /// SET_CAMERA_MODE with the mode's name.  The mode "LookAtPoint" carries
  /// its point after the name, x and y as int32, which must both be given
  /// (an invalid QVariant is not given): without them nothing is sent, a
  /// debug line says so and the answer is true (the mode was asked for,
  /// only its point is missing).  Coordinates that do not convert to
  /// integers (QVariant::toInt) send nothing either, and answer false.
  /// Other modes ignore x and y.
  virtual bool sendCameraCommand(int commandType, const QString &cameraName,
                                 const QString &text, const QVariant &x = QVariant(),
                                 const QVariant &y = QVariant());
  /// DRIVE_CAMERA, SET_CAMERA_ABSOLUTE, SET_CAMERA_PERCENT (and a reset)
  /// with three values: in hundredths as 16-bit integers for the plain
  /// requests, in whole units as one signed byte each for the "...Int"
  /// requests (cut to -128..127, never wrapped).
  virtual bool sendCameraCommand(int commandType, const QString &cameraName, double pan,
                                 double tilt, double zoom);
  /// Announces cameraCommandSent(int,const QString&) on the GUI thread.
  virtual void postCameraCommandSent(int commandType, const QString &cameraName);

  /// True for the robot commands proper (0 to 36), false for camera and
  /// audio commands, custom commands and negative values.
  virtual bool isRobotCommandType(int commandType);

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
