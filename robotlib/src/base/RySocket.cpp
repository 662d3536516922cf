/*
 * Wraps one IPv4 descriptor for TCP and UDP: it connects, listens, accepts, moves bytes and counts
 * them, and exchanges text lines. A negative myFD means there is no socket, and the methods that
 * bring in a new one close the old one first. myAddress holds the peer after a connect and the
 * local address after a bind, and serves as the default target of sendTo. Connecting without
 * waiting takes two steps: beginConnect starts it, then finishConnect is called until it no longer
 * gives 0.
 */
#include "RySocket.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "RyFunctor.h"
#include "RyLog.h"
#include "RyUtil.h"

namespace
{
// Highest port bindFirstFreePort tries, exclusive.
const int LAST_FREE_PORT = 65000;
// The formatted text of writeString: 1197 characters, the line end, NUL.
const int WRITE_STRING_BUFFER = 1200;
const int WRITE_STRING_TEXT = 1197;

// Waits at most ms milliseconds for the events; the events that came, or 0.
short waitFor(int fd, short events, int ms)
{
  pollfd entry = {};
  entry.fd = fd;
  entry.events = events;
  int ret;
  do
  {
    ret = ::poll(&entry, 1, ms);
  } while (ret < 0 && errno == EINTR);
  // A failed poll gives 0 just like a timeout. POLLERR and POLLHUP can be in the result without
  // having been asked for, which is why callers test for them as well.
  return ret > 0 ? entry.revents : 0;
}
}

RySocket::RySocket()
{
  myReadStringMutex.setLogName("RyMutex::myReadStringMutex");
  myWriteStringMutex.setLogName("RyMutex::myWriteStringMutex");
  myLastStringReadTime.setToNow();
}

RySocket::RySocket(const char *host, int port, Type type) : RySocket()
{
  // A constructor cannot return the result, so the caller has to look at the socket's state or
  // error afterwards.
  connect(host, port, type);
}

RySocket::RySocket(int port, bool closeDescriptor, Type type) : RySocket()
{
  myCloseDescriptor = closeDescriptor;
  open(port, type);
}

RySocket::~RySocket()
{
  // Runs the close functor if a descriptor is still held, so that functor has to outlive the
  // socket.
  close();
}

// ---------------------------------------------------------------------------
// errors

void RySocket::clearError()
{
  myError = NO_ERROR;
  myErrorText.clear();
}

void RySocket::setError(Error error, const char *text)
{
  myError = error;
  myErrorText = text != nullptr ? text : "";
}

// Takes the error number as an argument because errno may have changed by now: callers save it
// right after the failed call, before they build the error text.
void RySocket::printSystemError(int err)
{
  std::fprintf(stderr, "RySocket: %s\n", std::strerror(err));
}

// ---------------------------------------------------------------------------
// connections

bool RySocket::makeSocket(Type type)
{
  // Close-on-exec in the same call, so a fork in another thread never
  // inherits the descriptor in between.
  if (type == TCP)
  {
    myFD = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (myFD < 0)
    {
      int err = errno;
      setError(NETWORK_FAILED, "Failure to make TCP socket");
      printSystemError(err);
      return false;
    }
  }
  else if (type == UDP)
  {
    myFD = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (myFD < 0)
    {
      int err = errno;
      setError(NETWORK_FAILED, "Failure to make UDP socket");
      printSystemError(err);
      return false;
    }
  }
  else
  {
    // Another type makes no socket and sets no error text.
    return false;
  }
  RyUtil::setFileCloseOnExec(myFD);
  return true;
}

// Turns the optional local address into binary form; null means all interfaces. logFormat is used
// as a printf format and needs exactly one %s, for the escaped name.
bool RySocket::localAddress(const char *openOnIP, in_addr &addr, const char *logFormat)
{
  if (openOnIP == nullptr)
  {
    addr.s_addr = htonl(INADDR_ANY);
    return true;
  }
  if (lookupHostAddress(openOnIP, addr))
    return true;
  RyLog::log(RyLog::Normal, logFormat, RyLog::escaped(openOnIP).c_str());
  return false;
}

bool RySocket::connect(const char *host, int port, Type type, const char *openOnIP)
{
  return startConnect(host, port, type, openOnIP, false);
}

bool RySocket::beginConnect(const char *host, int port, const char *openOnIP)
{
  return startConnect(host, port, TCP, openOnIP, true);
}

// Takes an address that is already resolved, so no name lookup can hold up the caller before the
// connect starts.
bool RySocket::beginConnectToAddress(const in_addr &address, int port, const char *openOnIP)
{
  clearError();
  myIsConnecting = false;
  if (myFD >= 0)
    close();
  return connectToResolved(address, port, TCP, openOnIP, true);
}

int RySocket::finishConnect()
{
  // Results are 1 for connected, 0 for still pending and -1 for failed. With no connect pending, a
  // held descriptor counts as connected, which covers a connect that succeeded at once.
  if (!myIsConnecting)
    return myFD >= 0 ? 1 : -1;
  if (myFD < 0)
  {
    myIsConnecting = false;
    return -1;
  }
  // A timeout of 0 only looks. The socket becomes writable when the attempt ends, whether it
  // worked or not, so the outcome has to be read from SO_ERROR next.
  if (waitFor(myFD, POLLOUT, 0) == 0)
    return 0;
  int err = 0;
  socklen_t length = sizeof(err);
  if (::getsockopt(myFD, SOL_SOCKET, SO_ERROR, &err, &length) != 0)
    err = errno;
  myIsConnecting = false;
  if (err == 0)
    return 1;
  failConnect(err);
  return -1;
}

// Translates the system error and drops the socket. ECONNREFUSED, for instance, gives
// CONNECTION_REFUSED and "Failure to connect socket; Connection refused". It uses the system close
// directly, so the close functor is not invoked for a connection that never came about.
void RySocket::failConnect(int err)
{
  std::string text = "Failure to connect socket";
  if (err == ENETUNREACH)
  {
    myError = NO_ROUTE;
    text += "; No route to host";
  }
  else if (err == ECONNREFUSED)
  {
    myError = CONNECTION_REFUSED;
    text += "; Connection refused";
  }
  else
  {
    myError = NETWORK_FAILED;
  }
  myErrorText = text;
  if (myFD >= 0)
    ::close(myFD);
  myFD = -1;
}

// Common path of connect and beginConnect. The name is resolved before a socket is made, so a
// failed lookup leaves no descriptor behind; the previous connection is already closed by then.
bool RySocket::startConnect(const char *host, int port, Type type, const char *openOnIP,
                            bool isWaitless)
{
  clearError();
  myIsConnecting = false;
  if (myFD >= 0)
    close();

  // Declared outside the block because host points into it until the lookup below is done.
  std::string hostName;
  if (host == nullptr)
  {
    hostName = getOwnHostName();
    if (hostName.empty())
    {
      int err = errno;
      setError(HOST_NOT_FOUND, "Failure to locate host ''");
      printSystemError(err);
      return false;
    }
    host = hostName.c_str();
  }

  std::memset(&myAddress, 0, sizeof(myAddress));
  in_addr address = {};
  if (!lookupHostAddress(host, address))
    return false;
  return connectToResolved(address, port, type, openOnIP, isWaitless);
}

bool RySocket::connectToResolved(const in_addr &address, int port, Type type,
                                 const char *openOnIP, bool isWaitless)
{
  std::memset(&myAddress, 0, sizeof(myAddress));
  myAddress.sin_addr = address;
  refreshIPString();
  myAddress.sin_family = AF_INET;
  myAddress.sin_port = portToNetworkOrder(static_cast<unsigned short>(port));

  // A type other than these two gets no socket. The connect below is then skipped, and the preset
  // EBADF ends in failConnect as NETWORK_FAILED.
  if (type == TCP || type == UDP)
  {
    if (!makeSocket(type))
      return false;
  }

  if (openOnIP != nullptr && myFD >= 0)
  {
    sockaddr_in local = {};
    if (!lookupHostAddress(openOnIP, local.sin_addr))
    {
      setError(NAME_LOOKUP_FAILED, "Name lookup failed");
      RyLog::log(RyLog::Normal, "Couldn't find ip of %s to open on",
                 RyLog::escaped(openOnIP).c_str());
      return false;
    }
    local.sin_family = AF_INET;
    // Only the local address is fixed; port 0 leaves the choice of the local port to the system.
    local.sin_port = 0;
    if (::bind(myFD, reinterpret_cast<sockaddr *>(&local), sizeof(local)) != 0)
    {
      int err = errno;
      RyLog::log(RyLog::Normal, "Failure to bind socket to port %d", 0);
      printSystemError(err);
      return false;
    }
  }

  myType = type;
  int ret = -1;
  int err = EBADF;
  // Without waiting, the socket is non-blocking before the connect starts,
  // so a peer that never answers holds no thread.
  if (myFD >= 0 && (!isWaitless || setNonBlocking()))
  {
    ret = ::connect(myFD, reinterpret_cast<sockaddr *>(&myAddress), sizeof(myAddress));
    err = errno;
  }
  if (ret == 0)
    return true;
  // EINPROGRESS is the normal answer of a non-blocking connect. True then means started, not
  // connected, and finishConnect delivers the outcome.
  if (isWaitless && myFD >= 0 && err == EINPROGRESS)
  {
    myIsConnecting = true;
    return true;
  }
  failConnect(err);
  return false;
}

bool RySocket::open(int port, Type type, const char *openOnIP)
{
  clearError();
  if (myFD >= 0)
    close();
  if (!makeSocket(type))
    return false;
  // Both options are set before the bind. Without address reuse, a restarted server could be
  // refused its port while old connections are still in TIME_WAIT.
  setLinger(0);
  setReuseAddress();
  myType = type;

  std::memset(&myAddress, 0, sizeof(myAddress));
  if (openOnIP != nullptr && !lookupHostAddress(openOnIP, myAddress.sin_addr))
  {
    RyLog::log(RyLog::Normal, "Couldn't find ip of %s to open on",
    RyLog::escaped(openOnIP).c_str());
    setError(NAME_LOOKUP_FAILED, "Name lookup failed");
    return false;
  }
  if (openOnIP == nullptr)
    myAddress.sin_addr.s_addr = htonl(INADDR_ANY);
  refreshIPString();
  myAddress.sin_family = AF_INET;
  myAddress.sin_port = portToNetworkOrder(static_cast<unsigned short>(port));
  if (::bind(myFD, reinterpret_cast<sockaddr *>(&myAddress), sizeof(myAddress)) != 0)
  {
    int err = errno;
    setError(NETWORK_FAILED, ("Failure to bind socket to port " + std::to_string(port)).c_str());
    printSystemError(err);
    return false;
  }
  // Port 0 asks the system for one: note which.
  if (port == 0)
  {
    sockaddr_in bound = {};
    socklen_t len = sizeof(bound);
    if (::getsockname(myFD, reinterpret_cast<sockaddr *>(&bound), &len) == 0)
      myAddress.sin_port = bound.sin_port;
  }
  // A short queue loses clients that connect together: once it is full the
  // system answers with SYN cookies, and a client whose last handshake
  // packet is then dropped believes it is connected while the server never
  // hears of it; our protocol waits for the server to speak first, so
  // neither side ever does. The system caps the length at its own limit.
  if (type == TCP && ::listen(myFD, SOMAXCONN) != 0)
  {
    int err = errno;
    setError(NETWORK_FAILED, "Failure to listen on socket");
    printSystemError(err);
    return false;
  }
  return true;
}

// Makes a socket without connecting it or binding it to a chosen port; bindFirstFreePort or
// connectToHost can follow, as both need an existing descriptor.
bool RySocket::create(Type type)
{
  clearError();
  if (myFD >= 0)
    close();
  if (!makeSocket(type))
    return false;
  myType = type;
  return readLocalAddress();
}

bool RySocket::bindFirstFreePort(int startPort, const char *openOnIP)
{
  if (myFD < 0)
    return false;
  in_addr local = {};
  if (!localAddress(openOnIP, local, "Couldn't find ip of %s to open udp on"))
    return false;
  // Tries ports upwards and stops below 65000. Starting at 8000 with 8000 and 8001 taken, it binds
  // 8002 and leaves that port in myAddress. A start below 1 begins at 1, and a start of 65000 or
  // more fails without a try.
  for (int port = startPort < 1 ? 1 : startPort; port < LAST_FREE_PORT; ++port)
  {
    std::memset(&myAddress, 0, sizeof(myAddress));
    myAddress.sin_addr = local;
    myAddress.sin_family = AF_INET;
    myAddress.sin_port = portToNetworkOrder(static_cast<unsigned short>(port));
    if (::bind(myFD, reinterpret_cast<sockaddr *>(&myAddress), sizeof(myAddress)) == 0)
    {
      refreshIPString();
      return true;
    }
    // Only a taken port is worth trying the next one; a socket that cannot
    // be bound at all would fail the same way on every port.
    if (errno != EADDRINUSE && errno != EACCES)
      return false;
  }
  return false;
}

// Connects the descriptor already held, where connect() would close it and make a new one. This
// keeps options and a local port set earlier. A null host means this machine's own name.
bool RySocket::connectToHost(const char *host, int port)
{
  clearError();
  if (myFD < 0)
    return false;
  std::string hostName;
  if (host == nullptr)
  {
    hostName = getOwnHostName();
    if (hostName.empty())
    {
      int err = errno;
      myErrorText = "Failure to locate host ''";
      printSystemError(err);
      return false;
    }
    host = hostName.c_str();
  }
  sockaddr_in address = {};
  if (!lookupHostAddress(host, address.sin_addr))
    return false;
  address.sin_family = AF_INET;
  address.sin_port = portToNetworkOrder(static_cast<unsigned short>(port));
  myAddress = address;
  refreshIPString();
  return connectToAddress(&address);
}

bool RySocket::connectToAddress(const sockaddr_in *address)
{
  clearError();
  if (address == nullptr || myFD < 0)
  {
    setError(CONNECTION_REFUSED, "Failure to connect socket");
    return false;
  }
  // On a UDP socket this exchanges no packets; it only fixes the peer for later sends and
  // receives.
  sockaddr_in target = *address;
  if (::connect(myFD, reinterpret_cast<sockaddr *>(&target), sizeof(target)) != 0)
  {
    int err = errno;
    setError(CONNECTION_REFUSED, "Failure to connect socket");
    printSystemError(err);
    return false;
  }
  myAddress = target;
  refreshIPString();
  return true;
}

// Puts the new connection into sock, closing whatever sock held before. The listening socket
// itself stays open for further calls.
bool RySocket::accept(RySocket *sock)
{
  clearError();
  if (sock == nullptr || myFD < 0)
  {
    setError(CONNECTION_REFUSED, "Failed to accept on socket");
    return false;
  }
  if (sock->myFD >= 0)
    sock->close();
  sockaddr_in peer = {};
  socklen_t len = sizeof(peer);
  int fd;
  do
  {
    fd = ::accept4(myFD, reinterpret_cast<sockaddr *>(&peer), &len, SOCK_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  // Saved before refreshIPString and the other steps can change errno. It is looked at only when
  // no descriptor came back.
  int err = errno;
  sock->myFD = fd;
  sock->myAddress = peer;
  sock->myType = myType;
  sock->refreshIPString();
  // accept4 has set close-on-exec already: under a flood of connections
  // every call saved here is one more connection taken from the queue.
  if (fd >= 0)
    return true;
  // On a non-blocking socket an empty queue is not an error. True is returned although no client
  // came, so the caller has to check whether sock holds a descriptor; here it is -1.
  if (myNonBlocking && (err == EAGAIN || err == EWOULDBLOCK))
    return true;
  setError(CONNECTION_REFUSED, "Failed to accept on socket");
  // Kept so that a caller can tell the causes apart, as the error code is the same for all of
  // them.
  myAcceptErrno = err;
  if (!myQuietAccept)
    printSystemError(err);
  return false;
}

bool RySocket::adoptDescriptor(int fd, bool closeDescriptor)
{
  clearError();
  // Adopting the descriptor already held must not close it, or the object would go on with a dead
  // number.
  if (myFD >= 0 && myFD != fd)
    close();
  myFD = fd;
  // With false, close() later only forgets the descriptor and leaves it open for its owner.
  myCloseDescriptor = closeDescriptor;
  myType = UNKNOWN_TYPE;
  socklen_t len = sizeof(myAddress);
  // Fails for a descriptor that is not a socket, such as a pipe. The descriptor stays adopted even
  // so, and read() and write() fall back to the plain system calls for it.
  if (::getsockname(myFD, reinterpret_cast<sockaddr *>(&myAddress), &len) != 0)
  {
    int err = errno;
    setError(NETWORK_FAILED, ("Failed to getsockname on fd " + std::to_string(fd)).c_str());
    printSystemError(err);
    return false;
  }
  refreshIPString();
  return true;
}

bool RySocket::transfer(RySocket *sock)
{
  clearError();
  // Moving a socket onto itself would close the very descriptor it is meant to keep.
  if (sock == nullptr || sock == this)
    return false;
  if (myFD >= 0)
    close();
  myFD = sock->myFD;
  myType = sock->myType;
  myAddress = sock->myAddress;
  myNonBlocking = sock->myNonBlocking;
  myIsConnecting = sock->myIsConnecting;
  myCloseDescriptor = sock->myCloseDescriptor;
  refreshIPString();
  // Ownership has moved, so the source must forget the descriptor; otherwise its destructor would
  // close the connection now held here. Counters and a half-read text line are not moved.
  sock->myFD = -1;
  sock->myIsConnecting = false;
  return myFD >= 0;
}

bool RySocket::close()
{
  myIsConnecting = false;
  if (myFD == -1)
    return true;
  RyLog::log(RyLog::Verbose, "Closing socket");
  // Invoked before the descriptor goes away, so the functor still sees the socket open.
  if (myCloseFunctor != nullptr)
    myCloseFunctor->invoke();
  bool ok = true;
  // A descriptor that is not owned is left open and counts as closed successfully.
  if (myCloseDescriptor)
    ok = ::close(myFD) == 0;
  myFD = -1;
  return ok;
}

// ---------------------------------------------------------------------------
// data

int RySocket::read(void *buff, unsigned int len, unsigned int msWait)
{
  // A result of 0 covers three cases: no descriptor, nothing within msWait, and the end of the
  // stream. Errors give a negative value with errno set.
  if (myFD < 0)
  {
    RyLog::log(RyLog::Terse, "RySocket::read: called after socket closed");
    return 0;
  }
  // With msWait 0 there is no poll, and a blocking socket waits in recv for as long as it takes.
  if (msWait != 0)
  {
    // poll takes a signed int, and a negative one means waiting for ever. A wait of 3000000000 is
    // therefore cut to 2147483647 ms, about 24 days.
    int ms = msWait > 0x7fffffffU ? 0x7fffffff : static_cast<int>(msWait);
    if ((waitFor(myFD, POLLIN, ms) & (POLLIN | POLLHUP | POLLERR)) == 0)
      return 0;
  }
  ssize_t ret = ::recv(myFD, buff, len, 0);
  // An adopted descriptor may be a pipe or a terminal, which recv refuses.
  if (ret < 0 && errno == ENOTSOCK)
    ret = ::read(myFD, buff, len);
  if (ret > 0)
  {
    ++myRecvs;
    myBytesRecvd += static_cast<int>(ret);
  }
  // On a non-blocking socket, having nothing to read is normal and does not mark the connection as
  // bad.
  if (myErrorTracking && ret < 0 && (!myNonBlocking || (errno != EAGAIN && errno != EWOULDBLOCK)))
    myBadRead = true;
  return static_cast<int>(ret);
}

int RySocket::write(const void *buff, unsigned int len)
{
  if (myFD < 0)
  {
    RyLog::log(RyLog::Terse, "RySocket::write: called after socket closed");
    return 0;
  }
  // A socket that cannot take anything now is backed up: the caller tries
  // again later. An error or a hang-up is left for the write to report.
  if ((waitFor(myFD, POLLOUT, 0) & (POLLOUT | POLLERR | POLLHUP)) == 0)
    return 0;
  // MSG_NOSIGNAL: a peer that went away gives EPIPE, never SIGPIPE;
  // MSG_DONTWAIT: even a blocking socket takes only what fits now.
  ssize_t ret = ::send(myFD, buff, len, MSG_NOSIGNAL | MSG_DONTWAIT);
  if (ret < 0 && errno == ENOTSOCK)
    ret = ::write(myFD, buff, len);
  // The count may be smaller than len, since only what fits now is taken; sending the rest is up
  // to the caller.
  if (ret > 0)
  {
    ++mySends;
    myBytesSent += static_cast<int>(ret);
  }
  if (myErrorTracking && ret < 0 && (!myNonBlocking || (errno != EAGAIN && errno != EWOULDBLOCK)))
    myBadWrite = true;
  return static_cast<int>(ret);
}

int RySocket::sendTo(const void *msg, int len)
{
  // Goes to the address last stored: the peer after a connect, but the socket's own address after
  // open or bindFirstFreePort.
  return sendTo(msg, len, &myAddress);
}

int RySocket::sendTo(const void *msg, int len, const sockaddr_in *sin)
{
  if (myFD < 0 || sin == nullptr || len < 0)
    return -1;
  ssize_t ret = ::sendto(myFD, msg, static_cast<size_t>(len), MSG_NOSIGNAL,
                         reinterpret_cast<const sockaddr *>(sin), sizeof(sockaddr_in));
  if (ret > 0)
  {
    ++mySends;
    myBytesSent += static_cast<int>(ret);
  }
  return static_cast<int>(ret);
}

int RySocket::recvFrom(void *msg, int len, sockaddr_in *sin)
{
  if (myFD < 0 || len < 0)
    return -1;
  sockaddr_in from = {};
  socklen_t fromLen = sizeof(from);
  ssize_t ret = ::recvfrom(myFD, msg, static_cast<size_t>(len), 0,
                           reinterpret_cast<sockaddr *>(&from), &fromLen);
  // Filled in even when the receive failed; the address is then not that of a sender, so the
  // result has to be checked first.
  if (sin != nullptr)
    *sin = from;
  if (ret > 0)
  {
    ++myRecvs;
    myBytesRecvd += static_cast<int>(ret);
  }
  return static_cast<int>(ret);
}

// ---------------------------------------------------------------------------
// text mode

int RySocket::writeString(const char *format, ...)
{
  char buf[WRITE_STRING_BUFFER];
  // Held through the write and the logging, so lines sent by several threads through this method
  // go out one after the other.
  myWriteStringMutex.lock();
  va_list args;
  va_start(args, format);
  // The size includes the NUL, so at most 1197 characters are kept. The line end then takes places
  // 1197 and 1198 and the final NUL place 1199, the last of the buffer.
  int n = std::vsnprintf(buf, WRITE_STRING_TEXT + 1, format != nullptr ? format : "", args);
  va_end(args);
  // vsnprintf returns the length the full text would have had, which for a long text lies beyond
  // the buffer; strlen gives what is really there.
  size_t len = n < 0 ? 0 : std::strlen(buf);
  if (myStringWrongEndChars)
  {
    buf[len] = '\n';
    buf[len + 1] = '\r';
  }
  else
  {
    buf[len] = '\r';
    buf[len + 1] = '\n';
  }
  buf[len + 2] = '\0';
  int ret = write(buf, static_cast<unsigned int>(len + 2));
  // Taken before the logging, which may change errno.
  int err = errno;
  // The text may carry a peer's words: logged escaped, without its line end.
  if (ret < 0)
    RyLog::log(RyLog::Normal, "Problem sending (ret %d errno %d) to %s: %s", ret, err,
               getIPString(), RyLog::escaped(buf, len).c_str());
  else if (ret == 0)
    RyLog::log(RyLog::Normal, "Problem sending (backed up) to %s: %s", getIPString(),
               RyLog::escaped(buf, len).c_str());
  else if (myLogWriteStrings)
    RyLog::log(RyLog::Normal, "Sent to %s: %s", getIPString(), RyLog::escaped(buf, len).c_str());
  myWriteStringMutex.unlock();
  return ret;
}

char *RySocket::readString(unsigned int msWait)
{
  // Collects one line across calls: if "ab" arrives now and "c" with a line end later, the later
  // call returns "abc". Null means nothing came, the peer closed, an error occurred or the line
  // was too long. An empty string means either that a non-blocking socket has no more input yet or
  // that the line was blank.
  myReadStringMutex.lock();
  myStringBufEmpty[0] = '\0';
  for (;;)
  {
    char c;
    // The wait applies to each character, so a slow sender can keep one call going much longer
    // than msWait.
    int n = read(&c, 1, msWait);
    if (n == 0)
    {
      myStringBuf[myStringPos] = '\0';
      myReadStringMutex.unlock();
      return nullptr;
    }
    if (n < 0)
    {
      // The characters so far stay in myStringBuf and are echoed now; the next call goes on after
      // them.
      if (errno == EAGAIN || errno == EWOULDBLOCK)
      {
        myStringBuf[myStringPos] = '\0';
        echoInput();
        myReadStringMutex.unlock();
        return myStringBufEmpty;
      }
      int err = errno;
      std::fprintf(stderr, "Error in reading from network: %s\n", std::strerror(err));
      myReadStringMutex.unlock();
      return nullptr;
    }
    // The rest of a line that did not fit is dropped up to its end; the
    // next line is read as usual.
    if (myStringDiscarding)
    {
      if (c == '\n' || c == '\r')
        myStringDiscarding = false;
      continue;
    }
    unsigned char byte = static_cast<unsigned char>(c);
    if (myStringPos == 0 && byte >= 128)
      myStringGotEscapeChars = true;
    // Both characters end a line. For "ls" followed by CR and LF, the CR completes "ls" and the LF
    // gives an extra empty line on the next call; with this flag the CR is skipped and only the LF
    // counts.
    if (myStringIgnoreReturn && c == '\r')
      continue;
    if (c == '\n' || c == '\r')
    {
      if (myStringPos > 0)
        myStringGotComplete = true;
      myStringBuf[myStringPos] = '\0';
      // Only the position is reset. The returned pointer leads into myStringBuf, so the text has
      // to be used or copied before the next call overwrites it.
      myStringPos = 0;
      myStringPosLast = 0;
      // A telnet client starts with command bytes (each 128 or more, with
      // the option byte after it): the text begins after them.
      unsigned int start = 0;
      if (static_cast<unsigned char>(myStringBuf[0]) >= 128)
      {
        myStringGotEscapeChars = true;
        // Stops at the first byte below 128 whose predecessor is below 128 too. For 255, 251, 1,
        // 'l', 's' the 1 is passed over as it follows 251, and start becomes 3, giving "ls". If
        // nothing follows the commands, the result is an empty string.
        for (start = 0; myStringBuf[start] != '\0'; ++start)
        {
          bool here = static_cast<unsigned char>(myStringBuf[start]) < 128;
          bool before = start == 0 || static_cast<unsigned char>(myStringBuf[start - 1]) < 128;
          if (here && before)
            break;
        }
      }
      echoInput();
      myLastStringReadTime.setToNow();
      myReadStringMutex.unlock();
      return myStringBuf + start;
    }
    // One place is kept for the NUL that ends the line.
    if (myStringPos >= LINE_BUFFER_SIZE - 1)
    {
      // Told once per line; the line is dropped, not kept to fail again.
      RyLog::log(RyLog::Normal,
                 "Some trouble in RySocket::readString to %s (cannot fit string into buffer?)",
                 getIPString());
      // Locks the write mutex, a different one from the read mutex held here, so the call does not
      // block on itself.
      writeString("String too long");
      myStringDiscarding = true;
      myStringBuf[0] = '\0';
      myStringPos = 0;
      myStringPosLast = 0;
      myReadStringMutex.unlock();
      return nullptr;
    }
    myStringBuf[myStringPos] = c;
    ++myStringPos;
  }
}

void RySocket::echoInput()
{
  if (!myStringAutoEcho && !myStringEcho)
    return;
  // After a completed line the cursor of the remote terminal is moved to a new line, but only if
  // something was echoed before.
  if (myStringHaveEchoed && myStringGotComplete)
  {
    write("\n\r", 2);
    myStringGotComplete = false;
  }
  // Sends just the characters added since the last echo: with position 5 and last position 3, two
  // go out. Automatic echo stops once command bytes were seen.
  if (static_cast<int>(myStringPos) != myStringPosLast &&
      (!myStringAutoEcho || !myStringGotEscapeChars))
  {
    myStringHaveEchoed = true;
    if (static_cast<int>(myStringPos) > myStringPosLast)
      write(myStringBuf + myStringPosLast,
            static_cast<unsigned int>(static_cast<int>(myStringPos) - myStringPosLast));
    myStringPosLast = static_cast<int>(myStringPos);
  }
}

// Forgets the unfinished line, so the next character read starts a new one.
void RySocket::clearPartialString()
{
  myReadStringMutex.lock();
  myStringBuf[0] = '\0';
  myStringPos = 0;
  myStringPosLast = 0;
  myReadStringMutex.unlock();
}

int RySocket::comparePartialString(const char *partial)
{
  if (partial == nullptr)
    partial = "";
  myReadStringMutex.lock();
  // The line so far, terminated, so the comparison never runs past it.
  char line[LINE_BUFFER_SIZE];
  std::memcpy(line, myStringBuf, myStringPos);
  line[myStringPos] = '\0';
  // Compares only as many characters as partial has, so 0 means that the line so far begins with
  // it: "qu" matches "quit". A null or empty partial matches whatever is there.
  int ret = std::strncmp(partial, line, std::strlen(partial));
  myReadStringMutex.unlock();
  return ret;
}

// ---------------------------------------------------------------------------
// options

bool RySocket::setLinger(int time)
{
  clearError();
  linger lin = {};
  // Time 0 switches lingering off. Switched on with 0 seconds, it would make closing a TCP
  // connection discard unsent data and reset the peer.
  lin.l_onoff = time != 0 ? 1 : 0;
  lin.l_linger = time;
  if (myFD < 0 || ::setsockopt(myFD, SOL_SOCKET, SO_LINGER, &lin, sizeof(lin)) != 0)
  {
    // Without a descriptor no system call was made, so errno would hold some older error.
    int err = myFD < 0 ? EBADF : errno;
    setError(NETWORK_FAILED, "Failure to setsockopt LINGER");
    printSystemError(err);
    return false;
  }
  return true;
}

// The system refuses to send datagrams to a broadcast address until this option is set.
bool RySocket::setBroadcast()
{
  clearError();
  int on = 1;
  if (myFD < 0 || ::setsockopt(myFD, SOL_SOCKET, SO_BROADCAST, &on, sizeof(on)) != 0)
  {
    int err = myFD < 0 ? EBADF : errno;
    setError(NETWORK_FAILED, "Failure to setsockopt BROADCAST");
    printSystemError(err);
    return false;
  }
  return true;
}

bool RySocket::setReuseAddress()
{
  clearError();
  int on = 1;
  if (myFD < 0 || ::setsockopt(myFD, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on)) != 0)
  {
    int err = myFD < 0 ? EBADF : errno;
    setError(NETWORK_FAILED, "Failure to setsockopt REUSEADDR");
    printSystemError(err);
    return false;
  }
  return true;
}

bool RySocket::setNonBlocking()
{
  clearError();
  // The present flags are read first and written back with the new one, so the other flags
  // survive.
  int flags = myFD < 0 ? -1 : ::fcntl(myFD, F_GETFL);
  if (flags < 0 || ::fcntl(myFD, F_SETFL, flags | O_NONBLOCK) != 0)
  {
    int err = myFD < 0 ? EBADF : errno;
    setError(NETWORK_FAILED, "Failure to fcntl O_NONBLOCK");
    printSystemError(err);
    return false;
  }
  // read(), write() and accept() look at this to tell "nothing possible now" from a real error.
  myNonBlocking = true;
  return true;
}

bool RySocket::setNoDelay(bool flag)
{
  clearError();
  // The option exists only for TCP. An adopted descriptor has the type UNKNOWN_TYPE and is refused
  // here even if it is a TCP socket.
  if (myType != TCP || myFD < 0)
    return false;
  int on = flag ? 1 : 0;
  return ::setsockopt(myFD, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on)) != -1;
}

// ---------------------------------------------------------------------------
// addresses and names

namespace
{
// Shared by all sockets of the process, and atomic so that one thread can replace a resolver while
// others look up names.
std::atomic<RySocket::NameResolver> ourNameResolver{nullptr};
std::atomic<RySocket::ReadyNameResolver> ourReadyNameResolver{nullptr};
}

void RySocket::setNameResolver(NameResolver resolver, ReadyNameResolver ready)
{
  // A ready resolver counts only together with a main one, so a null resolver clears both and
  // brings the system lookup back.
  ourReadyNameResolver.store(resolver != nullptr ? ready : nullptr);
  ourNameResolver.store(resolver);
}

int RySocket::resolveNameAtOnce(const char *host, in_addr *address)
{
  if (address == nullptr)
    return 0;
  std::memset(address, 0, sizeof(*address));
  if (host == nullptr || host[0] == '\0')
    return 0;
  if (::inet_pton(AF_INET, host, address) == 1)
    return 1;
  const ReadyNameResolver ready = ourReadyNameResolver.load();
  const int answer = ready != nullptr && ourNameResolver.load() != nullptr ? ready(host, address) : -1;
  // A resolver may have written something before giving up; the caller gets a zero address unless
  // the name was found.
  if (answer != 1)
    std::memset(address, 0, sizeof(*address));
  return answer < 0 ? -1 : answer;
}

bool RySocket::systemResolve(const char *host, in_addr *address, int *gaiError)
{
  if (gaiError != nullptr)
    *gaiError = 0;
  if (address == nullptr)
    return false;
  std::memset(address, 0, sizeof(*address));
  if (host == nullptr)
    return false;
  // getaddrinfo, unlike gethostbyname, is safe from several threads.
  addrinfo hints = {};
  // Restricts the answers to IPv4, as an in_addr can hold nothing else. The loop below takes the
  // first usable entry.
  hints.ai_family = AF_INET;
  addrinfo *result = nullptr;
  int ret = ::getaddrinfo(host, nullptr, &hints, &result);
  if (ret != 0 || result == nullptr)
  {
    if (gaiError != nullptr)
      *gaiError = ret == 0 ? EAI_NONAME : ret;
    if (result != nullptr)
      ::freeaddrinfo(result);
    return false;
  }
  bool isFound = false;
  for (addrinfo *info = result; info != nullptr && !isFound; info = info->ai_next)
  {
    if (info->ai_family == AF_INET && info->ai_addr != nullptr &&
        info->ai_addrlen >= sizeof(sockaddr_in))
    {
      *address = reinterpret_cast<sockaddr_in *>(info->ai_addr)->sin_addr;
      isFound = true;
    }
  }
  ::freeaddrinfo(result);
  if (!isFound && gaiError != nullptr)
    *gaiError = EAI_NONAME;
  return isFound;
}

bool RySocket::resolveName(const char *host, in_addr *address, int *gaiError)
{
  if (address == nullptr)
    return false;
  std::memset(address, 0, sizeof(*address));
  if (host != nullptr && host[0] != '\0')
  {
    if (::inet_pton(AF_INET, host, address) == 1)
      return true;
    const NameResolver standIn = ourNameResolver.load();
    // An installed resolver replaces the system lookup entirely: when it finds nothing, the system
    // is not asked afterwards.
    if (standIn == nullptr)
      return systemResolve(host, address, gaiError);
    if (standIn(host, address))
      return true;
    std::memset(address, 0, sizeof(*address));
  }
  if (gaiError != nullptr)
    *gaiError = EAI_NONAME;
  return false;
}

bool RySocket::lookupHostAddress(const char *host, in_addr &addr)
{
  if (host == nullptr)
  {
    std::memset(&addr, 0, sizeof(addr));
    return false;
  }
  int gaiError = 0;
  if (resolveName(host, &addr, &gaiError))
    return true;
  // Saved because printing may change it. It is meaningful only for EAI_SYSTEM; other codes have
  // their own texts.
  const int err = errno;
  std::fprintf(stderr, "RySocket: %s\n",
               gaiError == EAI_SYSTEM ? std::strerror(err) : ::gai_strerror(gaiError));
  return false;
}

bool RySocket::lookupAddressName(const in_addr &addr, char *buff, size_t size)
{
  if (buff == nullptr || size == 0)
    return true;
  sockaddr_in sin = {};
  sin.sin_family = AF_INET;
  sin.sin_addr = addr;
  char host[NI_MAXHOST];
  // NI_NAMEREQD makes an address without a name fail here, and the dotted text is used instead.
  // The caller thus gets a printable result, cut to size if need be, and the return value is true
  // in either case.
  if (::getnameinfo(reinterpret_cast<sockaddr *>(&sin), sizeof(sin), host, sizeof(host),
                    nullptr, 0, NI_NAMEREQD) != 0)
    addressToText(addr, host);
  std::snprintf(buff, size, "%s", host);
  return true;
}

std::string RySocket::getOwnHostName()
{
  char name[maxHostNameLength + 1] = {};
  if (::gethostname(name, maxHostNameLength) != 0)
    return std::string();
  // gethostname need not terminate a name it had to cut, so the end is set here.
  name[maxHostNameLength] = '\0';
  return name;
}

void RySocket::addressToText(const in_addr &addr, char *buff)
{
  if (buff == nullptr)
    return;
  const unsigned char *bytes = reinterpret_cast<const unsigned char *>(&addr.s_addr);
  std::snprintf(buff, 16, "%d.%d.%d.%d", bytes[0], bytes[1], bytes[2], bytes[3]);
}

unsigned short RySocket::portToNetworkOrder(unsigned short port)
{
  return htons(port);
}

unsigned short RySocket::portToHostOrder(unsigned short port)
{
  return ntohs(port);
}

bool RySocket::readLocalAddress()
{
  if (myFD < 0)
  {
    setError(NETWORK_FAILED, "Trying to get socket name on an unopened socket");
    std::printf("%s\n", myErrorText.c_str());
    return false;
  }
  // Replaces myAddress with the local address, so a peer stored there before is lost.
  socklen_t len = sizeof(myAddress);
  if (::getsockname(myFD, reinterpret_cast<sockaddr *>(&myAddress), &len) != 0)
  {
    int err = errno;
    setError(NETWORK_FAILED, "Error getting socket name");
    std::fprintf(stderr, "Error getting socket name: %s\n", std::strerror(err));
    return false;
  }
  refreshIPString();
  return true;
}

// Both text forms are copies of myAddress, so this has to run after each change of its IP part or
// they would show the old one.
void RySocket::refreshIPString()
{
  const unsigned char *bytes = reinterpret_cast<const unsigned char *>(&myAddress.sin_addr.s_addr);
  std::snprintf(myRawIPString, sizeof(myRawIPString), "%d.%d.%d.%d", bytes[0], bytes[1],
                bytes[2], bytes[3]);
  myIPString = myRawIPString;
}

// Clears the traffic counters only; the error state and the connection are left alone.
void RySocket::resetTracking()
{
  mySends = 0;
  myBytesSent = 0;
  myRecvs = 0;
  myBytesRecvd = 0;
}
