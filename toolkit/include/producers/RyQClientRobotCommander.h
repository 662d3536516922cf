#ifndef RYQCLIENTROBOTCOMMANDER_H
#define RYQCLIENTROBOTCOMMANDER_H

#include <QString>
#include <map>
#include <memory>
#include <string>

#include "RyFunctor.h"
#include "RyQRobotCommander.h"

class RyClientBase;
class RyNetPacket;
class RyQPacketEvent;

/// The commander of a robot reached over a robot-server connection: it
/// turns each command type into a request on that connection, with the
/// request's fields packed in a network packet, and announces the robot
/// commands it sent with robotCommandSent(int) on the GUI thread (all but
/// the message of the day and speech).
///
/// Which commands are available is learned once, at construction, from
/// the server's data list.  With tracing on, every command sent is written
/// to the debug log.
///
/// The commander knows every command type of RyQRobotCommands that has a
/// request on a robot server; a command is available when the server
/// offers its request (and its second request, where it has one).
///
/// When the server offers its operating modes ("getModeDataList" and
/// "getModeInfo"), the commander learns once which mode carries which
/// command and follows the active mode: while a mode is active, locked and
/// will not unlock when asked, every available command of another mode is
/// disabled (commandEnabledChanged tells of each change).  Mode packets
/// arrive on the connection's thread and are handed to the GUI thread;
/// at most five mode-information packets wait there at a time, and while
/// the GUI lags only the newest one is held back.
///
/// Setting the message of the day (SET_MOTD) is the one command whose
/// completion is reported: commandComplete(SET_MOTD, success) follows the
/// server's reply.
///
/// The connection belongs to the robot's toolkit; destroy() lets go of it,
/// and every send afterwards answers false.  Sends run on the GUI thread.
class RyQClientRobotCommander : public RyQRobotCommander
{
  Q_OBJECT

public:
  /// serverName names the server in trace lines.  Without a connection
  /// (reported) no command is available.
  RyQClientRobotCommander(int robotId, const QString &serverName, RyClientBase *client);
  ~RyQClientRobotCommander() override;

  /// Removes its handlers from the connection and ends the periodic mode
  /// request, lets go of the connection, then destroys the commander.
  void destroy() override;

  /// Gives the commander its robot's connection once that is up, and reads
  /// again which commands the server offers.  A commander asked for before
  /// the connection was up (or while the login was under way) knew no
  /// command and would have dropped every one for good; actions bound to a
  /// command now available hear of it through commandEnabledChanged.
  virtual void setClient(RyClientBase *client);

  /// Whether the server's data list held the command's request when the
  /// commander was made.
  bool isCommandAvailable(int commandType) override;
  /// Available and not disabled by the server.
  bool isCommandEnabled(int commandType) override;

  /// Each form sends the command's request once, with the form's fields,
  /// when the form carries that command type; true when it went out to the
  /// connection (whether or not the server holds the request).  Without a
  /// connection (reported), for a type the form does not carry, or for a
  /// command without a request name: false, nothing sent.
  bool sendCommand(int commandType) override;
  /// RESUME_SCHEDULER, SET_SAFE_DRIVE and SET_AUTO_DOCK: the flag as one
  /// byte, then (for the last two) the request that reads the state back.
  bool sendCommand(int commandType, bool isOn) override;
  /// GO_TO_GOAL (goal name), PATROL_ROUTE (route name: switches to the
  /// route, then patrols it), RESUME_PATROL_ROUTE (route name),
  /// START_MAPPING (map name), SET_MOTD (the message; not announced as
  /// sent, its completion is), SET_SELF_IDENTIFIER, SET_HERE_GOAL, and
  /// AUDIO_SAY (the text to say; not announced as sent).
  bool sendCommand(int commandType, const QString &text) override;
  /// GO_TO_ROUTE_GOAL (route, goal) and the delivery commands (from, to;
  /// followed by the connection's key and a request of the delivery
  /// state).
  bool sendCommand(int commandType, const QString &first, const QString &second) override;
  /// GO_TO_INDEXED_ROUTE_GOAL (route, goal, index).
  bool sendCommand(int commandType, const QString &first, const QString &second,
                   int index) override;
  /// PATROL_ROUTE_FROM_INDEX (route, goal, index, count).
  bool sendCommand(int commandType, const QString &first, const QString &second, int index,
                   int count) override;
  /// PATROL_ROUTE_WITH_COUNT (route, count).
  bool sendCommand(int commandType, const QString &text, int count) override;
  /// DRIVE (rotational, translational: sent translational first) and
  /// GO_TO_POINT (x, y).
  bool sendCommand(int commandType, int first, int second) override;
  /// GO_TO_POINT and LOCALIZE_TO_POINT (x, y, heading).
  bool sendCommand(int commandType, int first, int second, int third) override;
  /// RATIO_DRIVE.  The same four values again (within 1e-8) are sent
  /// quietly and traced once as a repeat.
  bool sendCommand(int commandType, double first, double second, double third,
                   double fourth) override;
  /// A custom command: the request of that name, without fields or with
  /// the argument as its one text field; robotCommandSent reports
  /// CUSTOM_COMMAND.  False, and nothing reported, when the server does
  /// not offer the name or the connection could not send it.
  bool sendCommand(const QString &customName) override;
  bool sendCommand(const QString &customName, const QString &argument) override;

  virtual bool isTraceCommands();
  virtual void setTraceCommands(bool isTrace);

  /// The request name of the command type; an empty text when it has none.
  virtual QString getPacketName(int commandType);
  /// Sets the request name of the command type (null taken as empty).
  virtual void setPacketName(int commandType, const char *packetName);
  /// The second request of the command type (sent after the first);
  /// an empty text when it has none.
  virtual QString getSecondPacketName(int commandType);
  virtual void setSecondPacketName(int commandType, const char *packetName);
  /// The lowest command type whose request is that name, else the lowest
  /// whose second request is, else -1.
  virtual int findCommandId(const char *packetName);

  /// Network thread: the server's list of the commands of each mode, and
  /// its mode information, handed to the GUI thread; the reply to setting
  /// the message of the day.
  virtual void handleModeDataListPacket(RyNetPacket *packet);
  virtual void handleModeInfoPacket(RyNetPacket *packet);
  virtual void handleSetMOTDPacket(RyNetPacket *packet);
  /// Reports the command's completion: a success when the reply's first
  /// byte is 0.
  virtual void handleCommandReply(int commandType, RyNetPacket *packet);
  /// GUI thread: records which mode carries which command; applies the
  /// active mode to the commands' enabled states.
  virtual void unpackModeDataListPacket(RyNetPacket *packet);
  virtual void unpackModeInfoPacket(RyNetPacket *packet);

  /// How many mode-information packets may wait for the GUI thread.
  static constexpr int MAX_PENDING_MODE_INFO = 5;
  /// The interval of the periodic mode-information request.
  static constexpr int MODE_INFO_INTERVAL_MS = 100;

public slots:
  /// The mode information is polled while this robot is the current one
  /// (always for a central server's connection).
  virtual void handleCurrentRobotIdChanged(int robotId);

protected:
  void customEvent(QEvent *event) override;
  /// Registers the mode handlers and asks for the mode data, once, when
  /// the server offers both mode requests.
  void startModeRequests();
  /// The handlers' registrations let go of, for a new or no connection.
  void removeHandlers();
  /// Sends the request with the packet (none without fields) and writes
  /// the trace line; true.
  bool sendTextRequest(const std::string &name, const std::string &text);
  /// Sends the camera request once over the connection, traced when
  /// tracing is on.
  bool sendCameraRequest(const QString &requestName, RyNetPacket *packet) override;
  /// The request name as 8-bit text, under the lock.
  std::string packetName(int commandType);
  std::string secondPacketName(int commandType);
  /// Writes the text to the log at the normal level, as plain text.
  void logCommand(const QString &text);
  /// Fills the request names (once) and reads from the connection's data
  /// list which commands are available.
  void readCommands();

  RyClientBase *myClient;
  /// The server's name as the log lines show it (escaped).
  std::string myServerName;
  std::map<int, std::string> myPacketNameMap;
  /// The request sent after the first, for the commands that have one.
  std::map<int, std::string> mySecondPacketNameMap;
  std::map<int, bool> myAvailableMap;
  std::map<int, bool> myEnabledMap;
  bool myIsTraceCommands;
  bool myHasLastRatioDrive;
  double myLastRatioDrive[4];
  bool myIsRatioDriveRepeatReported;

  /// The connection's command key, sent with the delivery commands.
  unsigned char myCommandKey[16];
  /// The server's modes: the mode of each command, the active mode and
  /// its lock as last received.
  std::map<int, std::string> myCommandModeMap;
  std::string myActiveModeName;
  bool myIsActiveModeLocked;
  bool myWillUnlockIfRequested;
  bool myIsRequestingModeInfo;
  bool myIsAlwaysRequestingModeInfo;
  /// Mode-information packets posted and not yet handled, and the newest
  /// one held back while that many wait.
  int myPendingModeInfoCount;
  std::unique_ptr<RyQPacketEvent> myHeldModeInfoEvent;
  char myStringBuffer[512];
  std::unique_ptr<RyFunctor1C<RyQClientRobotCommander, RyNetPacket *>> myModeDataListCB;
  std::unique_ptr<RyFunctor1C<RyQClientRobotCommander, RyNetPacket *>> myModeInfoCB;
  std::unique_ptr<RyFunctor1C<RyQClientRobotCommander, RyNetPacket *>> mySetMOTDCB;
  /// The connection the handlers are registered with.
  RyClientBase *myHandlersClient;
  bool myIsEnvConnected;
};

#endif // RYQCLIENTROBOTCOMMANDER_H
