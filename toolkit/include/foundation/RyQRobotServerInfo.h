#ifndef RYQROBOTSERVERINFO_H
#define RYQROBOTSERVERINFO_H

#include <QString>
#include <QStringList>
#include <string>

/// The address of one robot server: host name, port and the robot's name
/// as the user knows it, with a cached "host:port" text.
///
/// The getters hand out 8-bit texts that stay valid until the record
/// changes.
class RyQRobotServerInfo
{
public:
  /// The port of a robot server unless one is given.
  static constexpr int DEFAULT_PORT = 7272;

  /// Empty host and robot name, the default port.
  RyQRobotServerInfo();
  /// A null text gives an empty field.
  RyQRobotServerInfo(const QString &hostName, int port, const QString &robotName);
  /// "host" or "host:port" (see RyQ::parseHostName and RyQ::parsePort);
  /// the robot name stays empty.
  explicit RyQRobotServerInfo(const QString &hostAndPort);
  RyQRobotServerInfo(const RyQRobotServerInfo &other);
  virtual ~RyQRobotServerInfo();

  RyQRobotServerInfo &operator=(const RyQRobotServerInfo &other);

  const char *getHostName() const { return myHostName.c_str(); }
  int getPort() const { return myPort; }
  const char *getRobotName() const { return myRobotName.c_str(); }
  /// The robot name when it has one, else getHostAndPort().
  const char *getDisplayName() const;
  /// The host name alone for the default port, else "host:port".
  const char *getHostAndPort() const;

  virtual void setInfo(const QString &hostName, int port, const QString &robotName);
  virtual void setHostName(const QString &hostName);
  virtual void setPort(int port);
  virtual void setRobotName(const QString &robotName);

  /// Empty host name, port 0, empty robot name: handed out (as a copy)
  /// where there is no server to name.
  static const RyQRobotServerInfo ourNullInfo;

protected:
  std::string myHostName;
  int myPort;
  std::string myRobotName;
  /// Built on first use; emptied whenever host or port change.
  mutable std::string myHostAndPort;
};

namespace RyQ {

/// The comma-separated parts of the text, each stripped of white space at
/// both ends; empty parts are dropped (a part of blanks only still gives an
/// empty entry).
QStringList splitCommaList(const QString &text);
/// The text before the first ":", or the whole text; never null.
QString parseHostName(const QString &text);
/// The decimal number after the first ":"; the default robot-server port
/// when there is no ":" or no valid number follows it.
int parsePort(const QString &text);

} // namespace RyQ

#endif // RYQROBOTSERVERINFO_H
