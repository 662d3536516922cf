/*
 * Runs a TCP client connection on top of a socket object that it may or may not own. Opening
 * connects, records the outcome in myStatus and switches the socket to non-blocking; reading and
 * writing are refused unless that status is OPEN. Because the socket does not block, read does its
 * own waiting with poll against a deadline. A failed write closes the connection, while a read
 * that finds the peer gone only reports it and leaves the status alone.
 */
#include "RyTcpConnection.h"

#include <cerrno>
#include <poll.h>

#include "RyLog.h"
#include "RySocket.h"

RyTcpConnection::RyTcpConnection()
    : myOwnSocket(true), mySocket(new RySocket()), myStatus(NEVER_OPENED), myPortNum(0),
      myPeerGoneLogged(false)
{
  // Texts for the codes internalOpen returns; its -1 for other errors has no entry here.
  myStrMap[OPEN_NET_FAIL] = "Network failed.";
  myStrMap[OPEN_BAD_HOST] = "Could not find host.";
  myStrMap[OPEN_NO_ROUTE] = "No route to host.";
  myStrMap[OPEN_CON_REFUSED] = "Connection refused.";
}

RyTcpConnection::~RyTcpConnection()
{
  if (myOwnSocket)
    delete mySocket;
}

void RyTcpConnection::setSocket(RySocket *socket)
{
  // An owned socket is freed before it is replaced. The new one stays the caller's and must
  // outlive its use here.
  if (myOwnSocket)
    delete mySocket;
  mySocket = socket;
  myOwnSocket = false;
}

void RyTcpConnection::setHostAndPort(const char *host, int port)
{
  myHostName = host == nullptr ? "localhost" : host;
  myPortNum = port;
}

int RyTcpConnection::open(const char *host, int port)
{
  setHostAndPort(host, port);
  return internalOpen();
}

bool RyTcpConnection::openWithSettings()
{
  return internalOpen() == 0;
}

int RyTcpConnection::internalOpen()
{
  // Each open attempt re-arms the log message that read writes once per connection.
  myPeerGoneLogged = false;
  if (mySocket == nullptr)
  {
    myStatus = OPEN_FAILED;
    return OPEN_NET_FAIL;
  }
  RySocket::initSocketLayer();
  if (mySocket->connect(myHostName.c_str(), myPortNum, RySocket::TCP))
  {
    myStatus = OPEN;
    // read relies on this: a readable report from poll may prove empty, and the socket's read must
    // then return instead of blocking.
    mySocket->setNonBlocking();
    mySocket->setNoDelay(true);
    return 0;
  }

  // The socket's error is mapped to this class's own codes, so callers can pass the result to
  // getOpenMessage.
  myStatus = OPEN_FAILED;
  switch (mySocket->getError())
  {
  case RySocket::NETWORK_FAILED:
    return OPEN_NET_FAIL;
  case RySocket::HOST_NOT_FOUND:
    return OPEN_BAD_HOST;
  case RySocket::NO_ROUTE:
    return OPEN_NO_ROUTE;
  case RySocket::CONNECTION_REFUSED:
    return OPEN_CON_REFUSED;
  case RySocket::NO_ERROR:
    RyLog::log(RyLog::Terse, "RyTcpConnection::open: No error!\n");
    return -1;
  default:
    return -1;
  }
}

bool RyTcpConnection::close()
{
  // The status changes first, so later reads and writes are refused even if closing the socket
  // fails.
  myStatus = CLOSED;
  return mySocket == nullptr || mySocket->close();
}

const char *RyTcpConnection::getOpenMessage(int messageNumber)
{
  const char *text = findText(myStrMap, messageNumber);
  return text == nullptr ? "" : text;
}

int RyTcpConnection::read(char *data, unsigned int size, unsigned int msWait)
{
  if (myStatus != OPEN || mySocket == nullptr)
  {
    RyLog::log(RyLog::Terse, "RyTcpConnection::read: Attempt to use port that is not open.");
    return -1;
  }
  if (size == 0)
    return 0;

  // One deadline covers the whole call, so data arriving in pieces does not restart the wait. With
  // msWait 100 and a first piece after 70 ms, the next poll waits about 30 ms.
  RyTime deadline;
  deadline.setToNow();
  deadline.addMsec(msWait);
  unsigned int got = 0;
  bool peerGone = mySocket->getFD() < 0;
  while (!peerGone)
  {
    // Clamped because poll takes a negative timeout as waiting forever.
    int left = deadline.msecUntil();
    if (left < 0)
      left = 0;
    // The wait is done here rather than by the socket's read, whose answer
    // of 0 cannot tell a time-out from a peer that has gone: a closed peer
    // is readable at once and forever, and must not be waited on.
    pollfd entry = {};
    entry.fd = mySocket->getFD();
    entry.events = POLLIN;
    int ready = ::poll(&entry, 1, left);
    // A signal (EINTR) is no failure: the loop polls again with the time that is left.
    if (ready < 0 && errno != EINTR)
      peerGone = true;
    if (ready <= 0)
    {
      if (deadline.msecUntil() <= 0)
        break;
      continue;
    }
    int count = mySocket->read(data + got, size - got, 0);
    // errno counts only for a negative result. A count of 0 after poll reported the socket
    // readable means the peer closed it, while EAGAIN, EWOULDBLOCK and EINTR just mean trying
    // again.
    if (count > 0)
      got += static_cast<unsigned int>(count);
    else if (count == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR))
      peerGone = true;
    if (got >= size || deadline.msecUntil() <= 0)
      break;
  }

  // Bytes received before the peer went are delivered first: if 10 arrive and then the end, this
  // call returns 10 and the next returns -1. A plain time-out returns 0.
  if (peerGone && got == 0)
  {
    if (!myPeerGoneLogged)
      RyLog::log(RyLog::Terse, "RyTcpConnection::read: The other end closed the connection.");
    myPeerGoneLogged = true;
    return -1;
  }
  return static_cast<int>(got);
}

int RyTcpConnection::write(const char *data, unsigned int size)
{
  if (myStatus != OPEN || mySocket == nullptr)
  {
    RyLog::log(RyLog::Terse, "RyTcpConnection::write: Attempt to use port that is not open.");
    return -1;
  }
  int written = mySocket->write(data, size);
  if (written == -1)
  {
    RyLog::log(RyLog::Terse, "RyTcpConnection::write: Write failed, closing connection.");
    close();
    return -1;
  }
  return written;
}

RyTime RyTcpConnection::getReadTime(int)
{
  // The argument is ignored; the result is the time of this call, not of the data's arrival.
  RyTime now;
  now.setToNow();
  return now;
}
