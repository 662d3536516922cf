#ifndef RYSOCKET_H
#define RYSOCKET_H

#include <atomic>
#include <string>

#include <netdb.h>
#include <netinet/in.h>
// The resolver's h_errno code of the same name would turn our error code
// into a number wherever both are seen; nothing here reads h_errno.
#undef HOST_NOT_FOUND

#include "RyMutex.h"
#include "RyTime.h"

class RyFunctor;

/// One IPv4 socket of the robot library: a TCP client connection (with host
/// name lookup), a listening TCP socket and the connections it accepts, or a
/// UDP socket bound to a given or to the first free port. Reads wait at most
/// a given time, writes never block, datagrams go out and come in with
/// counters, and a line mode serves terminal-style peers (read a line, write
/// a formatted line, optional echo).
///
/// Failures answer false or a count of 0 or -1 and leave an error code and
/// text in the object; nothing throws. Every descriptor is close-on-exec,
/// and writing to a peer that went away never raises SIGPIPE.
///
/// read/write/sendTo/recvFrom take no lock: each direction of a socket is
/// used by one thread at a time. The line reader and the line writer each
/// have their own mutex.
class RySocket
{
public:
  enum Type
  {
    UDP = 0,
    TCP = 1,
    UNKNOWN_TYPE = 2
  };

  enum Error
  {
    NO_ERROR = 0,
    NETWORK_FAILED = 1,     ///< making, binding, listening, options, or connect for other reasons
    HOST_NOT_FOUND = 2,     ///< the machine's own host name could not be read
    NO_ROUTE = 3,           ///< connect: network unreachable
    CONNECTION_REFUSED = 4, ///< connect refused; also connectToAddress and accept failures
    NAME_LOOKUP_FAILED = 5  ///< the local address to bind to could not be looked up
  };

  /// Longest host name read from the system.
  static const int maxHostNameLength = 64;
  /// Size of the line buffer of the text mode.
  static const int LINE_BUFFER_SIZE = 1100;

  RySocket();
  /// A socket connected to host:port (see connect).
  RySocket(const char *host, int port, Type type);
  /// A listening TCP or bound UDP socket (see open).
  RySocket(int port, bool closeDescriptor, Type type);
  ~RySocket();
  RySocket(const RySocket &) = delete;
  RySocket &operator=(const RySocket &) = delete;

  /// Hooks for library start-up and shutdown; nothing to do on POSIX.
  static bool initSocketLayer() { return true; }
  static void shutdownSocketLayer() {}

  // --- connections --------------------------------------------------------
  /// Connects to host:port (null host: this machine). A local address name
  /// binds the socket to that address first. A failed connect closes the
  /// socket it made.
  bool connect(const char *host, int port, Type type = TCP, const char *openOnIP = nullptr);
  /// The same for TCP without waiting for the peer: the socket is
  /// non-blocking from the start, and true means the connection is made or
  /// under way (finishConnect tells which); false, as connect, that it
  /// failed at once. The host name is still looked up on the caller's
  /// thread (RyNameLookup looks one up without holding any).
  bool beginConnect(const char *host, int port, const char *openOnIP = nullptr);
  /// beginConnect to an address already looked up (network byte order).
  bool beginConnectToAddress(const in_addr &address, int port, const char *openOnIP = nullptr);
  /// Whether the connection begun is made, without waiting: 1 made (or
  /// none was under way on an open socket), 0 still under way, -1 failed
  /// (the error set as connect sets it, the socket closed).
  int finishConnect();
  /// A connection begun and not made yet.
  bool isConnecting() const { return myIsConnecting; }
  /// A listening TCP socket (backlog 5) or a bound UDP socket on port, on
  /// every local address or on the named one.
  bool open(int port, Type type, const char *openOnIP = nullptr);
  /// An unbound socket of the type, its local address read.
  bool create(Type type);
  /// Binds to the first free port from startPort up (below 65000).
  bool bindFirstFreePort(int startPort, const char *openOnIP = nullptr);
  /// Connects a socket made by create().
  bool connectToHost(const char *host, int port);
  bool connectToAddress(const sockaddr_in *address);
  /// Accepts one pending connection into the given socket. On a
  /// non-blocking socket with nothing pending it answers true and leaves
  /// the other socket closed.
  bool accept(RySocket *sock);
  /// Uses an existing descriptor; with closeDescriptor false it is borrowed
  /// and close() leaves it open.
  bool adoptDescriptor(int fd, bool closeDescriptor);
  /// Takes over the other socket's connection: its descriptor, type,
  /// address and flags move here, and the other socket is left closed
  /// (without closing the descriptor). Whatever this socket held is closed.
  bool transfer(RySocket *sock);
  /// Calls the close callback and closes the descriptor; true at once for a
  /// closed socket.
  bool close();

  // --- data ---------------------------------------------------------------
  /// Up to len bytes; with msWait above 0 waits at most that long for data
  /// first (0 when nothing came). Answers the count, 0 when the peer closed,
  /// -1 on error (errno tells, EAGAIN on a non-blocking socket without data).
  int read(void *buff, unsigned int len, unsigned int msWait = 0);
  /// Writes what the socket takes now, in one call: 0 when it takes nothing
  /// (backed up), -1 on error. Never blocks, never raises SIGPIPE.
  int write(const void *buff, unsigned int len);
  /// One datagram to the socket's own address, or to the given one.
  int sendTo(const void *msg, int len);
  int sendTo(const void *msg, int len, const sockaddr_in *sin);
  /// One datagram and its sender.
  int recvFrom(void *msg, int len, sockaddr_in *sin);

  // --- text mode ----------------------------------------------------------
  /// Formats a line (at most 1197 characters), adds the line end and writes
  /// it. Outside text belongs in a "%s" argument, never in the format.
  int writeString(const char *format, ...) __attribute__((format(printf, 2, 3)));
  /// The next complete line; "" when a non-blocking socket has only part of
  /// one; null when nothing came within the wait or the peer closed. A line
  /// that does not fit the buffer (1099 characters) gives null once, with
  /// "String too long" sent to the peer; the rest of that line is dropped up
  /// to its end and later calls read the lines after it. The text stays
  /// valid until the next call.
  char *readString(unsigned int msWait = 0);
  void clearPartialString();
  /// strncmp of the text with the start of the line being read.
  int comparePartialString(const char *partial);
  void setStringAutoEcho(bool autoEcho) { myStringAutoEcho = autoEcho; }
  bool getStringAutoEcho() const { return myStringAutoEcho; }
  void setStringEcho(bool echo) { myStringEcho = echo; }
  bool getStringEcho() const { return myStringEcho; }
  void setStringIgnoreReturn(bool ignore) { myStringIgnoreReturn = ignore; }
  bool getStringIgnoreReturn() const { return myStringIgnoreReturn; }
  /// Lines end "\n\r" instead of "\r\n".
  void setStringUseWrongEndChars(bool wrong) { myStringWrongEndChars = wrong; }
  bool getStringUseWrongEndChars() const { return myStringWrongEndChars; }
  void setLogWriteStrings(bool log) { myLogWriteStrings = log; }
  bool getLogWriteStrings() const { return myLogWriteStrings; }
  RyTime getLastStringReadTime() const { return myLastStringReadTime; }
  bool getStringGotTelnetBytes() const { return myStringGotEscapeChars; }

  // --- options ------------------------------------------------------------
  bool setLinger(int time);
  bool setBroadcast();
  bool setReuseAddress();
  bool setNonBlocking();
  bool setNoDelay(bool flag);

  // --- addresses and names -----------------------------------------------
  /// The first IPv4 address of the host; false (address zeroed, a line on
  /// stderr) when the name cannot be resolved. Blocks for as long as the
  /// name service takes.
  static bool lookupHostAddress(const char *host, in_addr &addr);
  /// What every lookup of a host name in the library asks: a dotted quad is
  /// read as it stands, any other name goes to the system's resolver, or
  /// to the stand-in name service a test set (setNameResolver). Quiet;
  /// false (address zeroed) when the name does not resolve, the
  /// resolver's error code then going to gaiError when given. Blocks.
  static bool resolveName(const char *host, in_addr *address, int *gaiError = nullptr);
  /// The system's resolver (getaddrinfo, its first IPv4 answer); the
  /// resolver's error code goes to gaiError when given.
  static bool systemResolve(const char *host, in_addr *address, int *gaiError = nullptr);
  /// A stand-in for the system's resolver, asked with every name that is
  /// not a dotted quad; null puts the system's back. Only tests set one:
  /// the program leaves the system's resolver as it is. A stand-in runs on
  /// lookup threads that nobody waits for and that may outlive every
  /// object of the program, so it touches only state it never frees.
  using NameResolver = bool (*)(const char *host, in_addr *address);
  /// A stand-in may also tell an answer it knows without waiting: 1 the
  /// name resolves (address set), 0 it does not, -1 the answer takes time
  /// (the name goes to the resolver on a lookup thread).
  using ReadyNameResolver = int (*)(const char *host, in_addr *address);
  static void setNameResolver(NameResolver resolver, ReadyNameResolver ready = nullptr);
  /// An answer ready without waiting, as ReadyNameResolver gives it: a
  /// dotted quad, or what a stand-in knows at once; -1 for every other
  /// name (the system's resolver may always take time).
  static int resolveNameAtOnce(const char *host, in_addr *address);
  /// The host name of the address, or its dotted quad, cut to the buffer.
  static bool lookupAddressName(const in_addr &addr, char *buff, size_t size);
  /// This machine's host name, empty when it cannot be read.
  static std::string getOwnHostName();
  /// The dotted quad; buff holds at least 16 characters.
  static void addressToText(const in_addr &addr, char *buff);
  static unsigned short portToNetworkOrder(unsigned short port);
  static unsigned short portToHostOrder(unsigned short port);
  bool readLocalAddress();
  const char *getIPString() const { return myIPString.c_str(); }
  void refreshIPString();

  // --- accessors ----------------------------------------------------------
  Type getType() const { return myType; }
  Error getError() const { return myError; }
  const char *getErrorText() const { return myErrorText.c_str(); }
  int getFD() const { return myFD; }
  bool isNonBlocking() const { return myNonBlocking; }
  bool getCloseDescriptor() const { return myCloseDescriptor; }
  void setCloseDescriptor(bool closeDescriptor) { myCloseDescriptor = closeDescriptor; }
  /// The peer after connect and accept, the local address after open,
  /// create and bind (network byte order inside).
  sockaddr_in *getAddress() { return &myAddress; }
  /// The address's port in host order.
  int getPort() const { return portToHostOrder(myAddress.sin_port); }

  int getSends() const { return mySends; }
  int getBytesSent() const { return myBytesSent; }
  int getRecvs() const { return myRecvs; }
  int getBytesRecvd() const { return myBytesRecvd; }
  void resetTracking();
  bool getBadWrite() const { return myBadWrite; }
  bool getBadRead() const { return myBadRead; }
  void setErrorTracking(bool track) { myErrorTracking = track; }
  /// Whether accept() leaves its failures unprinted, for a caller that
  /// reports them itself (a server that runs out of descriptors would
  /// otherwise print one line per turn of its loop).
  void setQuietAccept(bool quiet) { myQuietAccept = quiet; }
  /// The system's error number of the last failed accept().
  int getAcceptErrno() const { return myAcceptErrno; }
  bool getErrorTracking() const { return myErrorTracking; }

  /// Called by close() before the descriptor is closed; not owned.
  void setCloseCallback(RyFunctor *functor) { myCloseFunctor = functor; }
  RyFunctor *getCloseCallback() const { return myCloseFunctor; }

protected:
  void clearError();
  void setError(Error error, const char *text);
  // connect and beginConnect; isWaitless: see beginConnect.
  bool startConnect(const char *host, int port, Type type, const char *openOnIP, bool isWaitless);
  // The connection itself, to an address looked up (or given).
  bool connectToResolved(const in_addr &address, int port, Type type, const char *openOnIP,
                         bool isWaitless);
  // Sets the error of a failed connect from the system's error number and
  // closes the socket.
  void failConnect(int err);
  // Makes a socket of the type, close-on-exec; false (with the error set)
  // when the system refuses or the type is neither TCP nor UDP.
  bool makeSocket(Type type);
  // Looks up the local address to open on; false, logged, when it fails.
  bool localAddress(const char *openOnIP, in_addr &addr, const char *logFormat);
  void echoInput();
  static void printSystemError(int err);

  Type myType = UNKNOWN_TYPE;
  Error myError = NO_ERROR;
  std::string myErrorText;
  bool myCloseDescriptor = true;
  int myFD = -1;
  bool myNonBlocking = false;
  bool myIsConnecting = false;
  sockaddr_in myAddress = {};

  bool myLogWriteStrings = false;
  RyMutex myReadStringMutex;
  RyMutex myWriteStringMutex;
  bool myStringAutoEcho = true;
  bool myStringEcho = false;
  bool myStringIgnoreReturn = false;
  bool myStringWrongEndChars = false;
  char myStringBuf[LINE_BUFFER_SIZE] = {};
  unsigned int myStringPos = 0;
  char myStringBufEmpty[1] = {};
  int myStringPosLast = 0;
  std::string myIPString;
  char myRawIPString[128] = "none";
  RyTime myLastStringReadTime;
  bool myStringGotEscapeChars = false;
  bool myStringGotComplete = false;
  bool myStringHaveEchoed = false;
  /// Dropping the rest of a line that did not fit, up to its end.
  bool myStringDiscarding = false;

  // Datagrams may go out from a requesting thread while the network thread
  // writes, so the counters are atomic.
  std::atomic<int> mySends{0};
  std::atomic<int> myBytesSent{0};
  std::atomic<int> myRecvs{0};
  std::atomic<int> myBytesRecvd{0};
  bool myBadWrite = false;
  bool myBadRead = false;
  bool myErrorTracking = false;
  bool myQuietAccept = false;
  int myAcceptErrno = 0;

  RyFunctor *myCloseFunctor = nullptr;
};

#endif
