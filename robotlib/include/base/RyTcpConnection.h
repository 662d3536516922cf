#ifndef RYTCPCONNECTION_H
#define RYTCPCONNECTION_H

#include <map>
#include <string>

#include "RyDeviceConnection.h"

class RySocket;

/// A connection to a TCP port, through a socket of its own or one given to
/// it. Once open, the socket does not block and sends small packets at once.
class RyTcpConnection : public RyDeviceConnection
{
public:
  /// Results of open, besides 0 for success and -1 for a failure without a
  /// known cause (an unresolvable host name among them).
  enum Open
  {
    OPEN_NET_FAIL = 1,
    OPEN_BAD_HOST = 2,
    OPEN_NO_ROUTE = 3,
    OPEN_CON_REFUSED = 4
  };

  RyTcpConnection();
  /// Deletes the socket when it is this connection's own.
  ~RyTcpConnection() override;

  /// Connects to host (null: "localhost") and port; 0 or an Open code.
  int open(const char *host, int port);
  void setHostAndPort(const char *host, int port);
  const char *getHost() const { return myHostName.c_str(); }
  int getPort() const { return myPortNum; }

  /// Uses the given socket (not owned) instead of the own one, which is
  /// deleted.
  void setSocket(RySocket *socket);
  RySocket *getSocket() { return mySocket; }
  void setStatus(int status) { myStatus = status; }

  bool openWithSettings() override;
  bool close() override;
  /// Collects up to size bytes for at most msWait milliseconds. When the
  /// peer has closed the connection (or it failed), returns at once: what
  /// came before, or -1 when nothing did.
  int read(char *data, unsigned int size, unsigned int msWait = 0) override;
  /// A failed write closes the connection; 0 when the socket is backed up.
  int write(const char *data, unsigned int size) override;
  int getStatus() override { return myStatus; }
  const char *getOpenMessage(int messageNumber) override;
  /// Always now: a socket gives no arrival times.
  RyTime getReadTime(int index) override;
  bool isTimeStamping() override { return false; }

protected:
  int internalOpen();

  std::map<int, std::string> myStrMap;
  bool myOwnSocket;
  RySocket *mySocket;
  int myStatus;
  std::string myHostName;
  int myPortNum;
  bool myPeerGoneLogged;
};

#endif
