#ifndef RYQCLIENTROBOTCOMMANDER_H
#define RYQCLIENTROBOTCOMMANDER_H

#include <QString>
#include <map>
#include <string>

#include "RyQRobotCommander.h"

class RyClientBase;

/// The commander of a robot reached over a robot-server connection: it
/// turns each command type into a request on that connection, with the
/// request's fields packed in a network packet, and announces every robot
/// command it sent with robotCommandSent(int) on the GUI thread.
///
/// Which commands are available is learned once, at construction, from
/// the server's data list.  With tracing on, every command sent is written
/// to the debug log.
///
/// So far the commander knows the commands that the map views and the
/// editor send: driving (DRIVE, RATIO_DRIVE), going to a point or a goal,
/// localising to a point, and starting and ending mapping.  The server's
/// operating modes (which disable commands), camera commands, custom
/// commands and the commands of routes, deliveries and the scheduler are
/// not here yet; a command the commander does not know is not available
/// and sends nothing.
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

  /// Lets go of the connection, then destroys the commander.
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
  /// SET_SAFE_DRIVE and SET_AUTO_DOCK: the flag as one byte, then the
  /// request that reads the state back.
  bool sendCommand(int commandType, bool isOn) override;
  /// GO_TO_GOAL (goal name), START_MAPPING (map name).
  bool sendCommand(int commandType, const QString &text) override;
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
  /// The lowest command type whose request is that name, or -1.
  virtual int findCommandId(const char *packetName);

protected:
  /// Sends the camera request once over the connection, traced when
  /// tracing is on.
  bool sendCameraRequest(const QString &requestName, RyNetPacket *packet) override;
  /// The request name as 8-bit text, under the lock.
  std::string packetName(int commandType);
  /// Writes the text to the log at the normal level, as plain text.
  void logCommand(const QString &text);
  /// Fills the request names (once) and reads from the connection's data
  /// list which commands are available.
  void readCommands();

  RyClientBase *myClient;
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
};

#endif // RYQCLIENTROBOTCOMMANDER_H
