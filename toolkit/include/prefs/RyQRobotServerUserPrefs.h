#ifndef RYQROBOTSERVERUSERPREFS_H
#define RYQROBOTSERVERUSERPREFS_H

#include <atomic>

#include "RyQStringHistoryUserPrefs.h"

/// The robot servers the user connected to, most recent first, with the
/// connection settings of the group "/Robots": automatic connection, the
/// normal and the long connection time-outs, whether a rejected login is
/// logged with the user name, and whether sub-robot changes are delayed.
///
/// A server is kept as its address text: the host name alone for the
/// standard port 7272, otherwise the host name, ":" and the port.
///
/// No password is ever part of this group: the login dialog keeps the
/// password to itself, and nothing here writes or logs one.
///
/// Settings of older versions, kept in the group "/Robot" as host names
/// and ports, are read when "/Robots" holds no state yet.
class RyQRobotServerUserPrefs : public RyQStringHistoryUserPrefs
{
  Q_OBJECT

public:
  /// The standard port of a robot server.
  static constexpr int DEFAULT_PORT = 7272;

  RyQRobotServerUserPrefs(bool isPersistent, QObject *parent = nullptr,
                          const char *name = nullptr);
  ~RyQRobotServerUserPrefs() override;

  /// True when automatic connection is on, for good or for this session.
  virtual bool isAutoConnect();
  virtual int getConnectTimeout();
  virtual int getLongConnectTimeout();
  /// Read by the connect threads as well.
  virtual bool isShowAndLogUserDetails();
  virtual bool isDelaySubRobotChanges();

  /// The server text of a host and a port.
  static QString toServerText(const QString &hostName, int port);

  /// Takes the connection settings of another robot-server set; the
  /// current server, the history and its bound stay.  Emits nothing.
  bool copyFrom(RyQUserPrefs *other) override;
  RyQUserPrefs *clone() override;
  RyQUserPrefs *createDefault() override;
  QString getGroup() override;

public slots:
  /// Emits prefsChanged() when the value changes.
  virtual void setAutoConnect(bool isAutoConnect);
  /// Automatic connection for this session only; never stored.
  virtual void setAutoConnectThisSession(bool isAutoConnect);
  virtual void setShowAndLogUserDetails(bool isShow);

protected:
  void doSaveState(QSettings *settings) override;
  void doReadState(QSettings *settings) override;
  /// True when "/Robots" holds "/isAutoConnect".
  bool hasSavedState(QSettings *settings) override;
  /// "/Robot", the layout of older versions.
  QString getLegacyGroup() override;
  void doReadLegacyState(QSettings *settings) override;

  bool myIsAutoConnect;
  bool myIsAutoConnectThisSession;
  int myConnectTimeout;
  int myLongConnectTimeout;
  /// Set on the GUI thread, read by connect threads.
  std::atomic<bool> myIsShowAndLogUserDetails;
  bool myIsDelaySubRobotChanges;
};

#endif // RYQROBOTSERVERUSERPREFS_H
