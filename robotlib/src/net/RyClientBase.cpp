/*
 * Runs the client side of a robot server connection: it finds the host, opens a TCP and a UDP
 * socket, logs in, learns the server's numbered commands and passes arriving packets to handlers
 * registered by name. beginConnect() starts an attempt and continueConnect() moves it through its
 * phases, while processPacket() advances myState as the server answers. runCycle() receives, sends
 * and runs callbacks, called by the owner or by runThread(). Requests turn names into numbers
 * through the tables buildList() fills. myDataMutex guards the login fields and myMapsMutex the
 * tables; both get locked again by a thread already holding them.
 */
#include "RyClientBase.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <arpa/inet.h>

#include "RyClientData.h"
#include "RyLog.h"
#include "RyNetPacket.h"
#include "RySocket.h"
#include "RyUtil.h"
#include "md5.h"

namespace
{
// The client's UDP socket takes the first free port from here up.
const int FIRST_UDP_PORT = 10000;

// Longest text of a data-list field, NUL included.
const int LIST_TEXT_SIZE = 512;
// Smallest list entry: a command number and two empty strings.
const int LIST_ENTRY_MIN_BYTES = 4;

// In these states setupPacket() refuses to send and runCycle() leaves the sockets alone. The login
// states are not among them, since the login itself has to send and receive.
bool isUnconnected(RyClientBase::ClientState state)
{
  return state == RyClientBase::STATE_NOT_CONNECTED ||
         state == RyClientBase::STATE_CONNECT_FAILED ||
         state == RyClientBase::STATE_CONNECTION_REJECTED ||
         state == RyClientBase::STATE_CONNECTION_LOST;
}

// How many list entries of at least minBytes each the rest of the packet
// can hold: the count a peer sends never drives a loop beyond that.
int boundedCount(RyNetPacket *packet, int count, int minBytes)
{
  // Bytes left before the footer, divided by the smallest entry. With 20 bytes left and 4 bytes an
  // entry at most 5 fit: a count of 60000 becomes 5, a count of 3 stays 3, and a packet read to
  // its end gives 0.
  int remaining = static_cast<int>(packet->getLength()) - packet->getFooterLength() -
                  packet->getReadLength();
  int most = remaining > 0 ? remaining / minBytes : 0;
  return count < most ? count : most;
}
}

// Sender and receiver work on the same member socket, and both receivers deliver through functors
// to this object. The TCP functor is given true for the tcp argument, while processPacketUdp()
// passes false itself, which keeps the packet counts of the two transports apart.
RyClientBase::RyClientBase()
  : myState(STATE_NOT_CONNECTED),
    myProcessPacketCB(this, &RyClientBase::processPacket, nullptr, true),
    myProcessPacketUdpCB(this, &RyClientBase::processPacketUdp),
    myLogLevel(RyLog::Verbose)
{
  myTcpSender.setSocket(&myTcpSocket);
  myTcpReceiver.setSocket(&myTcpSocket);
  myTcpReceiver.setPacketCallback(&myProcessPacketCB);
  myUdpReceiver.setSocket(&myUdpSocket);
  myUdpReceiver.setPacketCallback(&myProcessPacketUdpCB);
  myTcpSender.setDetailedLogging(false);
  // What the server sends is its to repeat: its odd packets are logged
  // once per interval and kind.
  myTcpSender.setLogLimiter(&myPeerLog, "server");
  myTcpReceiver.setLogLimiter(&myPeerLog, "server");
  myUdpReceiver.setLogLimiter(&myPeerLog);
  myDataMutex.setLogName("RyClientBase::myDataMutex");
  myMapsMutex.setLogName("RyClientBase::myMapsMutex");
  myCallbackMutex.setLogName("RyClientBase::myCallbackMutex");
  myCycleCallbackMutex.setLogName("RyClientBase::myCycleCallbackMutex");
  myPacketTrackingMutex.setLogName("RyClientBase::myPacketTrackingMutex");
  setThreadName("RyClientBase");
  setLogIdentity("RyClientBase", false, 0);
  resetConnectionState();
}

// The thread uses the members, so it is stopped and joined before they go. An object cycled by its
// owner never set myThreadCreated and has nothing to join.
RyClientBase::~RyClientBase()
{
  if (myThreadCreated)
  {
    stopRunning();
    join();
  }
  resetConnectionState();
}

// ---------------------------------------------------------------------------
// identity and state

void RyClientBase::setLogIdentity(const char *name, bool detailedLogging, int robotId)
{
  myDataMutex.lock();
  myLogName = name != nullptr ? name : "";
  myDetailedLogging = detailedLogging;
  // Level of the routine lines in this class: detailed logging lifts them from Verbose to Normal.
  myLogLevel = detailedLogging ? RyLog::Normal : RyLog::Verbose;
  if (myLogName.empty())
  {
    myLogPrefix.clear();
  }
  else if (robotId != 0)
  {
    // The name may be a robot's own (a central server lists it): it
    // starts every line of the connection, escaped once here.
    char prefix[512];
    // The name base with id 3 gives "base[3]: ". A longer text is cut at 511 characters to fit the
    // array.
    std::snprintf(prefix, sizeof(prefix), "%s[%i]: ", RyLog::escaped(myLogName).c_str(),
                  robotId);
    myLogPrefix = prefix;
  }
  else
  {
    myLogPrefix = RyLog::escaped(myLogName) + ": ";
  }
  // Sender and receiver are told the prefix here, so a change of myLogPrefix has to pass through
  // this method to reach them.
  myTcpSender.setLogPrefix(myLogPrefix.c_str());
  myTcpReceiver.setLogPrefix(myLogPrefix.c_str());
  myDataMutex.unlock();
}

// One limiter serves the lines a peer can cause. Lines of the same kind are held back together,
// and more receives text that the caller appends to the line it writes.
bool RyClientBase::allowPeerLine(const char *kind, std::string *more)
{
  return RyLogLimiter::allowLine(&myPeerLog, kind, more);
}

const char *RyClientBase::getLogName()
{
  return myLogName.c_str();
}

const char *RyClientBase::getLogPrefix()
{
  return myLogPrefix.c_str();
}

const char *RyClientBase::getHost()
{
  myDataMutex.lock();
  const char *host = myHost.c_str();
  myDataMutex.unlock();
  return host;
}

bool RyClientBase::getServerAddress(sockaddr_in *address)
{
  if (address == nullptr)
    return false;
  myDataMutex.lock();
  *address = *myTcpSocket.getAddress();
  myDataMutex.unlock();
  return address->sin_family == AF_INET && address->sin_addr.s_addr != 0;
}

int RyClientBase::getRejectionReason()
{
  myDataMutex.lock();
  int reason = myRejectionReason;
  myDataMutex.unlock();
  return reason;
}

const char *RyClientBase::getRejectionText()
{
  myDataMutex.lock();
  const char *text = myRejectionText.c_str();
  myDataMutex.unlock();
  return text;
}

RyTime RyClientBase::getLastPacketReceived()
{
  myDataMutex.lock();
  RyTime when = myLastPacketReceived;
  myDataMutex.unlock();
  return when;
}

// handleIntroduction() mixes the key into the login digest, so it has to be set before the
// server's introduction is handled.
void RyClientBase::setServerKey(const char *serverKey, bool log)
{
  myDataMutex.lock();
  myServerKey = serverKey != nullptr ? serverKey : "";
  myDataMutex.unlock();
  if (log)
    RyLog::log(RyLog::Normal, "%sNew server key set", myLogPrefix.c_str());
}

// A negative value becomes 0, which isConnectTimedOut() takes as no limit at all for the lookup
// and the login.
void RyClientBase::setConnectTimeout(int seconds)
{
  myDataMutex.lock();
  myConnectTimeout = seconds < 0 ? 0 : seconds;
  myDataMutex.unlock();
}

// Read when beginConnect() starts a lookup, so a change made later counts for the next attempt.
void RyClientBase::setLookupGroup(const std::string &group)
{
  myDataMutex.lock();
  myLookupGroup = group;
  myDataMutex.unlock();
}

int RyClientBase::getConnectTimeout()
{
  myDataMutex.lock();
  int seconds = myConnectTimeout;
  myDataMutex.unlock();
  return seconds;
}

// dest must have room for sizeof(myCommandKey) bytes, as no length is passed in.
// handleFirstDataList() makes the key, so a copy taken earlier does not belong to the present
// connection.
void RyClientBase::copyConnectionRecord(unsigned char *dest)
{
  if (dest == nullptr)
    return;
  myDataMutex.lock();
  std::memcpy(dest, myCommandKey, sizeof(myCommandKey));
  myDataMutex.unlock();
}

// Clears what belongs to one connection. Host, user, server key, timeouts, lookup group and
// registered callbacks stay for the next one. The data handlers do not: they hang on the table
// entries cleared below and must be added again after a reconnect.
void RyClientBase::resetConnectionState()
{
  myDataMutex.lock();
  myState.store(STATE_NOT_CONNECTED);
  myServerUdpPort = 0;
  myServerUdpAddr = sockaddr_in();
  myUdpFromServerConfirmed = false;
  myUdpToServerConfirmed = false;
  myTcpOnlyIncoming = false;
  myTcpOnlyOutgoing = false;
  myQuiet = false;
  // An attempt to connect clears this, so runAsync() has to come after the connect for runCycle()
  // to know that it has a thread of its own.
  myRunningInOwnThread = false;
  myDisconnectSoon = false;
  myByeSent = false;
  myStopRequested = false;
  // Counts from now, so that the silence of an earlier connection is not charged to the next one.
  myLastPacketReceived.setToNow();
  myRejectionReason = 0;
  myRejectionText.clear();
  myDataMutex.unlock();

  clearDataTables();

  myPacketTrackingMutex.lock();
  myTrackingSentMap.clear();
  myTrackingReceivedMap.clear();
  // Set together with the emptied counters, because the byte rates in logPacketCounts() divide by
  // the time since then.
  myTrackingStarted.setToNow();
  myPacketTrackingMutex.unlock();
}

// ---------------------------------------------------------------------------
// connecting

void RyClientBase::progress(const char *step)
{
  if (myDetailedLogging)
    RyLog::log(RyLog::Normal, "%s%s", myLogPrefix.c_str(), step);
}

void RyClientBase::setSendBacklogTimeout(double minutes)
{
  myDataMutex.lock();
  // Kept for the getter; the sender is the one that applies it.
  mySendBacklogTimeout = minutes;
  myTcpSender.setBacklogTimeout(minutes);
  myDataMutex.unlock();
}

double RyClientBase::getSendBacklogTimeout()
{
  myDataMutex.lock();
  double minutes = mySendBacklogTimeout;
  myDataMutex.unlock();
  return minutes;
}

bool RyClientBase::blockingConnect(const char *host, int port, bool log, const char *user,
                                   const char *password, const char *openOnIP)
{
  return blockingConnectOnSocket(host, port, log, user, password, nullptr, openOnIP);
}

// Drives the stepwise connect to its end. The loop has no limit of its own and relies on the
// timeout checks in continueConnect(), so with a timeout of 0 a server that connects but never
// answers can hold the caller without end.
bool RyClientBase::blockingConnectOnSocket(const char *host, int port, bool log,
                                           const char *user, const char *password,
                                           RySocket *tcpSocket, const char *openOnIP)
{
  if (beginConnect(host, port, log, user, password, tcpSocket, openOnIP) == CONNECT_FAILED)
    return false;
  while (true)
  {
    NonBlockingConnectReturn ret = continueConnect();
    if (ret == CONNECT_DONE)
      return true;
    if (ret == CONNECT_FAILED)
      return false;
    // During a lookup the pause is spent waiting for the answer, up to 10 ms. In the later phases
    // waitForLookup() returns false at once, and the short sleep keeps the loop from spinning.
    if (!waitForLookup(10))
      RyUtil::sleep(1);
  }
}

// Starts an attempt and returns without waiting for the server. CONNECT_PENDING means
// continueConnect() is to be called until it says otherwise. An open tcpSocket skips both lookup
// and connect, a given address just the lookup. started lets time already spent count against the
// timeout.
RyClientBase::NonBlockingConnectReturn
RyClientBase::beginConnect(const char *host, int port, bool log, const char *user,
                           const char *password, RySocket *tcpSocket, const char *openOnIP,
                           const in_addr *address, const RyTime *started)
{
  const char *prefix = myLogPrefix.c_str();
  myDataMutex.lock();
  if (myState.load() == STATE_CONNECTION_LOST)
  {
    RyLog::log(RyLog::Normal, "%sTrying a connection on a client that'd lost connection.", prefix);
    myDataMutex.unlock();
    resetConnectionState();
    myDataMutex.lock();
  }
  // Read after the reset above, which has turned a lost connection into STATE_NOT_CONNECTED, one
  // of the three states that may start an attempt.
  ClientState state = myState.load();
  if (state != STATE_NOT_CONNECTED && state != STATE_CONNECT_FAILED &&
      state != STATE_CONNECTION_REJECTED)
  {
    if (!myQuiet || myDetailedLogging)
      RyLog::log(RyLog::Terse, "%sConnection already established or being connected.", prefix);
    myDataMutex.unlock();
    return CONNECT_FAILED;
  }
  myDataMutex.unlock();

  progress("0");
  // An answer for an earlier host must not be taken for this one's.
  myLookup.cancel();
  // A failed or refused attempt leaves flags such as TCP only behind, and they must not shape this
  // one. It comes before the assignments below because it also clears myQuiet.
  resetConnectionState();
  myDataMutex.lock();
  if (started != nullptr)
    myConnectStarted = *started;
  else
    myConnectStarted.setToNow();
  myHost = host != nullptr ? host : "";
  myQuiet = !log;
  myTcpReceiver.setQuietFailures(myQuiet);
  // A new connection starts a new byte stream.
  myTcpReceiver.reset();
  myUser = user != nullptr ? user : "";
  myPassword = password != nullptr ? password : "";
  myDataMutex.unlock();

  if (tcpSocket != nullptr)
  {
    myDataMutex.lock();
    // Taken into the member socket, because the sender and the receiver were given that object's
    // address in the constructor.
    myTcpSocket.transfer(tcpSocket);
    // A cycle looks at the socket whether or not data has come, so a blocking one would hold up
    // the whole cycle.
    if (!myTcpSocket.isNonBlocking())
      myTcpSocket.setNonBlocking();
    openUdpSocket();
    setState(STATE_OPENED_SOCKET);
    myConnectPhase = PHASE_LOGIN;
    myDataMutex.unlock();
    return CONNECT_PENDING;
  }

  progress("1");
  // The state is STATE_NOT_CONNECTED here, so this runs the cycle callbacks and touches no socket.
  runCycle();
  progress("1.1");
  // Stored because openFoundAddress() may run in a later call, when these arguments are gone. The
  // separate flag keeps a null openOnIP apart from an empty text.
  myConnectPort = port;
  myIsOpenOnIP = openOnIP != nullptr;
  myOpenOnIP = openOnIP != nullptr ? openOnIP : "";
  if (address == nullptr)
  {
    // A dotted quad answers at once; a name is looked up without holding
    // this thread, and the next steps look for the answer.
    // It holds a place of its group no longer than the attempt waits.
    myDataMutex.lock();
    const std::string group = myLookupGroup;
    // Seconds to milliseconds: a timeout of 5 gives 5000, and no timeout gives -1.
    const int limitMs = myConnectTimeout > 0 ? myConnectTimeout * 1000 : -1;
    myDataMutex.unlock();
    myLookup.start(myHost.c_str(), group, limitMs);
    myConnectPhase = PHASE_LOOKUP;
    return continueLookup(log || myDetailedLogging);
  }
  return openFoundAddress(*address, log);
}

// True means the wait has been done here; false tells the caller that no lookup is under way and
// that it has to pause by itself.
bool RyClientBase::waitForLookup(int ms)
{
  if (myConnectPhase != PHASE_LOOKUP)
    return false;
  myLookup.wait(ms);
  return true;
}

// Looks once at the lookup and goes straight on to opening the sockets when the address is there.
// An unanswered lookup stays pending until the timeout ends the attempt.
RyClientBase::NonBlockingConnectReturn RyClientBase::continueLookup(bool loud)
{
  const RyNameLookup::State found = myLookup.state();
  if (found == RyNameLookup::PENDING)
    return isConnectTimedOut(loud) ? CONNECT_FAILED : CONNECT_PENDING;
  // Taken out before cancel(), which gives up the lookup that holds it.
  const in_addr address = myLookup.address();
  myLookup.cancel();
  if (found == RyNameLookup::FOUND)
    return openFoundAddress(address, loud);
  if (loud)
    RyLog::log(RyLog::Terse, "%sconnect: Failed to open TCP socket: host %s not found",
               myLogPrefix.c_str(), RyLog::escaped(myHost).c_str());
  return endConnectAsFailed();
}

RyClientBase::NonBlockingConnectReturn RyClientBase::openFoundAddress(const in_addr &address,
                                                                      bool log)
{
  myDataMutex.lock();
  progress("1.2");
  const bool opened = openSockets(myHost.c_str(), address, myConnectPort, log,
                                  myIsOpenOnIP ? myOpenOnIP.c_str() : nullptr);
  myDataMutex.unlock();
  if (!opened)
    return endConnectAsFailed();
  progress("2");
  // The TCP connect may still be under way at this point; continueConnect() waits for it at the
  // start of this phase.
  myConnectPhase = PHASE_LOGIN;
  return CONNECT_PENDING;
}

// Common way out for a lookup or an open that failed. With the phase back at PHASE_NONE a later
// continueConnect() does not resume the dead attempt.
RyClientBase::NonBlockingConnectReturn RyClientBase::endConnectAsFailed()
{
  closeSockets();
  setState(STATE_CONNECT_FAILED);
  myConnectPhase = PHASE_NONE;
  progress("3");
  return CONNECT_FAILED;
}

bool RyClientBase::openSockets(const char *host, const in_addr &address, int port, bool log,
                               const char *openOnIP)
{
  const char *prefix = myLogPrefix.c_str();
  bool loud = log || myDetailedLogging;
  progress("a");
  // Not waited for here: continueConnect sees the connection made, so a
  // server that never answers holds the caller no longer than a step.
  if (!myTcpSocket.beginConnectToAddress(address, port, openOnIP))
  {
    if (loud)
      RyLog::log(RyLog::Terse, "%sconnect: Failed to open TCP socket", prefix);
    setState(STATE_CONNECT_FAILED);
    return false;
  }
  progress("c");
  // Has to follow beginConnectToAddress(), because the server's UDP address is copied from the TCP
  // socket.
  openUdpSocket();
  progress("d");
  if (loud)
    RyLog::log(static_cast<RyLog::LogLevel>(myLogLevel),
               "%sOpened client connection to %s on tcp port %d with my udp port of %d", prefix,
               RyLog::escaped(host).c_str(), port, static_cast<int>(myClientUdpPort));
  setState(STATE_OPENED_SOCKET);
  progress("e");
  return true;
}

// Failing to get a UDP socket does not fail the connection: both directions are marked TCP only,
// and the login goes on.
void RyClientBase::openUdpSocket()
{
  myDataMutex.lock();
  if (!myUdpSocket.create(RySocket::UDP) ||
      !myUdpSocket.bindFirstFreePort(FIRST_UDP_PORT) || !myUdpSocket.setNonBlocking())
  {
    if (!myQuiet || myDetailedLogging)
      RyLog::log(RyLog::Terse, "%sconnect: Failed to open udp socket, forcing TCP",
                 myLogPrefix.c_str());
    myTcpOnlyIncoming = true;
    myTcpOnlyOutgoing = true;
  }
  // Just the host is known so far. handleIntroduction() adds the port the server announces, and
  // processPacketUdp() replaces that with the one the server really sends from.
  myServerUdpAddr = sockaddr_in();
  myServerUdpAddr.sin_family = AF_INET;
  myServerUdpAddr.sin_addr = myTcpSocket.getAddress()->sin_addr;
  // Goes to the server in the reply to its introduction; without a UDP socket it is 0.
  myClientUdpPort = static_cast<uint16_t>(myUdpSocket.getFD() >= 0 ? myUdpSocket.getPort() : 0);
  myDataMutex.unlock();
}

void RyClientBase::closeSockets()
{
  myTcpSocket.close();
  myUdpSocket.close();
}

// More than a question: on true the attempt has been ended here, with the lookup cancelled, the
// sockets closed and the state set. The time counts from the start of the attempt. With a timeout
// of 5, 5000 ms is still in time and 5001 is not.
bool RyClientBase::isConnectTimedOut(bool loud)
{
  myDataMutex.lock();
  int timeout = myConnectTimeout;
  int elapsed = myConnectStarted.msecSince();
  myDataMutex.unlock();
  if (timeout <= 0 || elapsed <= timeout * 1000)
    return false;
  progress("7");
  if (loud && myConnectPhase == PHASE_LOOKUP)
    RyLog::log(RyLog::Terse, "%sConnection timed out: no address for %s yet.",
               myLogPrefix.c_str(), RyLog::escaped(myHost).c_str());
  else if (loud)
    RyLog::log(RyLog::Terse, "%sConnection timed out.", myLogPrefix.c_str());
  // A lookup still under way answers nobody.
  myLookup.cancel();
  setState(STATE_CONNECT_FAILED);
  closeSockets();
  myConnectPhase = PHASE_NONE;
  return true;
}

// Takes the attempt as far as it gets without waiting: lookup, then login, then the UDP check,
// several of them in one call if the answers are there. The phase is read and set without a lock,
// so one attempt has to be driven from one thread.
RyClientBase::NonBlockingConnectReturn RyClientBase::continueConnect()
{
  const char *prefix = myLogPrefix.c_str();
  bool loud = !myQuiet || myDetailedLogging;
  if (myConnectPhase == PHASE_LOOKUP)
  {
    const NonBlockingConnectReturn looked = continueLookup(loud);
    // A lookup answered in this call has moved the phase to PHASE_LOGIN, and the code below
    // carries on with it. Anything else is the caller's answer for now.
    if (looked != CONNECT_PENDING || myConnectPhase == PHASE_LOOKUP)
      return looked;
  }
  if (myConnectPhase == PHASE_LOGIN && myTcpSocket.isConnecting())
  {
    // Below 0 the connect failed, 0 means it is still under way, and more than 0 lets the login
    // begin. Until then runCycle() is not called, so nothing is read from a half-made connection.
    const int made = myTcpSocket.finishConnect();
    if (made < 0)
    {
      if (loud)
        RyLog::log(RyLog::Terse, "%sconnect: Failed to open TCP socket", prefix);
      setState(STATE_CONNECT_FAILED);
      closeSockets();
      myConnectPhase = PHASE_NONE;
      return CONNECT_FAILED;
    }
    if (made == 0)
      return isConnectTimedOut(loud) ? CONNECT_FAILED : CONNECT_PENDING;
  }

  if (myConnectPhase == PHASE_LOGIN)
  {
    progress("5");
    runCycle();
    ClientState state = myState.load();
    // runCycle() handles the server's packets, so a refusal or a lost connection shows up here as
    // a changed state.
    if (state == STATE_CONNECTION_REJECTED || state == STATE_NOT_CONNECTED ||
        state == STATE_CONNECTION_LOST)
    {
      closeSockets();
      myConnectPhase = PHASE_NONE;
      return CONNECT_FAILED;
    }
    // This state is reached with the first data list. The wait for UDP has its own clock from
    // here, so a slow login does not use it up.
    if (state == STATE_CONNECTED)
    {
      myDataMutex.lock();
      myUdpWaitStarted.setToNow();
      myDataMutex.unlock();
      myConnectPhase = PHASE_UDP;
    }
    else
    {
      if (myDetailedLogging)
        RyLog::log(RyLog::Normal, "%s6 (%d)", prefix, static_cast<int>(state));
      return isConnectTimedOut(loud) ? CONNECT_FAILED : CONNECT_PENDING;
    }
  }

  if (myConnectPhase == PHASE_UDP)
  {
    progress("8");
    runCycle();
    // Catches a connection lost during this phase, and also the UDP timeout set further down,
    // which leaves the closing of the sockets to this place.
    if (myState.load() != STATE_CONNECTED)
    {
      progress("9");
      closeSockets();
      myConnectPhase = PHASE_NONE;
      return CONNECT_FAILED;
    }
    myDataMutex.lock();
    // A direction is settled once UDP has been seen to work in it or it has been given over to
    // TCP. Both have to be settled before the connect counts as done.
    bool incomingUnsettled = !myUdpFromServerConfirmed && !myTcpOnlyIncoming;
    bool outgoingUnsettled = !myUdpToServerConfirmed && !myTcpOnlyOutgoing;
    myDataMutex.unlock();
    if (incomingUnsettled || outgoingUnsettled)
    {
      progress("11");
      myDataMutex.lock();
      int timeout = myConnectTimeout;
      int waited = myUdpWaitStarted.msecSince();
      int sinceStart = myConnectStarted.msecSince();
      myDataMutex.unlock();
      // With a timeout of 10 seconds, UDP gets 6.6 seconds to prove itself. After that each open
      // direction changes to TCP, and the next call finds it settled.
      if (waited > timeout * 0.66 * 1000 && incomingUnsettled)
      {
        // The server chooses how it sends, so it has to be asked. For the outgoing direction below
        // the client's own flag is enough.
        RyNetPacket tcpOnly;
        tcpOnly.setCommand(CMD_TCP_ONLY);
        sendPacketTcp(&tcpOnly);
        myDataMutex.lock();
        myTcpOnlyIncoming = true;
        myDataMutex.unlock();
        if (loud)
          RyLog::log(RyLog::Normal, "%sDidn't get confirmation of UDP from server, switching to TCP.",
                     prefix);
      }
      if (waited > timeout * 0.66 * 1000 && outgoingUnsettled)
      {
        myDataMutex.lock();
        myTcpOnlyOutgoing = true;
        myDataMutex.unlock();
        if (loud)
          RyLog::log(RyLog::Normal, "%sDidn't get confirmation of UDP to server, switching to TCP.",
                     prefix);
      }
      if (timeout > 0 && waited > timeout * 1000)
      {
        if (loud)
          RyLog::log(RyLog::Terse, "%sConnection timed out (2).", prefix);
        myDataMutex.lock();
        RyLog::log(static_cast<RyLog::LogLevel>(myLogLevel),
                   "%sTimeout %d startedMSecSince %d startedUdpWaitMSecSince %d udpFrom %d "
                   "udpTo %d tcpOnlyFrom %d tcpOnlyTo %d",
                   prefix, timeout, sinceStart, waited, static_cast<int>(myUdpFromServerConfirmed),
                   static_cast<int>(myUdpToServerConfirmed), static_cast<int>(myTcpOnlyIncoming),
                   static_cast<int>(myTcpOnlyOutgoing));
        myDataMutex.unlock();
        // This call still returns CONNECT_PENDING; the next one sees that the state is no longer
        // STATE_CONNECTED, closes the sockets and reports the failure.
        setState(STATE_CONNECT_FAILED);
      }
      return CONNECT_PENDING;
    }
    progress("10");
    // The attempt is over, so one more call without a new beginConnect() is logged as not started
    // and fails.
    myConnectPhase = PHASE_NONE;
    return CONNECT_DONE;
  }

  if (myConnectPhase == PHASE_NONE)
    RyLog::log(RyLog::Normal, "%s", "Non blocking connect called when it wasn't started");
  else
    RyLog::log(RyLog::Normal, "%s", "Non blocking connect called when in unknown state");
  return CONNECT_FAILED;
}

// Both tables are emptied under one lock, so no lookup finds a name without its number. An entry
// whose handlers are just running lives on until handleData() lets go of its shared pointer.
void RyClientBase::clearDataTables()
{
  myMapsMutex.lock();
  myIntDataMap.clear();
  myNameIntMap.clear();
  myMapsMutex.unlock();
}

// ---------------------------------------------------------------------------
// data list

bool RyClientBase::hasData(const char *name)
{
  if (name == nullptr)
    return false;
  myMapsMutex.lock();
  bool found = myNameIntMap.find(name) != myNameIntMap.end();
  myMapsMutex.unlock();
  return found;
}

// Returns 0 for a name that is null or not listed, and logs it, so callers need no line of their
// own. They must test for 0 before they send.
unsigned int RyClientBase::findCommandFromName(const char *name)
{
  unsigned int command = 0;
  myMapsMutex.lock();
  auto it = name != nullptr ? myNameIntMap.find(name) : myNameIntMap.end();
  if (it != myNameIntMap.end())
    command = it->second;
  myMapsMutex.unlock();
  if (command == 0)
    RyLog::log(RyLog::Normal, "%sFinding command for \"%s\" but no data with that name exists",
               myLogPrefix.c_str(), RyLog::escaped(name).c_str());
  return command;
}

// Null for a number that is not listed. The text belongs to the table entry and goes with it, so
// hold myMapsMutex for as long as the pointer is in use, as logTrackingLines() does.
const char *RyClientBase::getDataName(unsigned int command)
{
  const char *name = nullptr;
  // Recursive underneath: the list reader calls this holding the mutex.
  myMapsMutex.lock();
  auto it = myIntDataMap.find(command);
  if (it != myIntDataMap.end())
    name = it->second->getName();
  myMapsMutex.unlock();
  return name;
}

std::string RyClientBase::dataNameForLog(unsigned int command)
{
  return RyLog::escaped(getDataName(command));
}

void RyClientBase::logServerData()
{
  myMapsMutex.lock();
  RyLog::log(RyLog::Terse, "%s", "");
  RyLog::log(RyLog::Terse, "%sAvailable data:", myLogPrefix.c_str());
  for (auto &entry : myIntDataMap)
  {
    RyClientData *data = entry.second.get();
    // Handlers come and go under the entry's own lock, not under myMapsMutex, so counting them
    // needs this one too.
    data->lockHandlers();
    size_t handlers = data->getHandlers()->size();
    data->unlockHandlers();
    RyLog::log(RyLog::Terse, "%s", "");
    RyLog::log(static_cast<RyLog::LogLevel>(myLogLevel), "Number %d, %d functors",
               static_cast<int>(data->getCommand()), static_cast<int>(handlers));
    RyLog::log(RyLog::Terse, "Data: %s", RyLog::escaped(data->getName()).c_str());
    RyLog::log(RyLog::Terse, "\tDescription: %s", RyLog::escaped(data->getDescription()).c_str());
    RyLog::log(RyLog::Terse, "\tArgument: %s",
               RyLog::escaped(data->getArgumentDescription()).c_str());
    RyLog::log(RyLog::Terse, "\tReturn: %s", RyLog::escaped(data->getReturnDescription()).c_str());
    RyLog::log(RyLog::Terse, "\tCommandGroup: %s", RyLog::escaped(data->getCommandGroup()).c_str());
    RyLog::log(RyLog::Terse, "\tDataFlags: %s", RyLog::escaped(data->getDataFlagsText()).c_str());
  }
  myMapsMutex.unlock();
}

// Reads two kinds of list. A name list creates entries; the lists of arguments or of groups and
// flags just add texts to entries already there, so the names have to come first. myMapsMutex is
// held throughout, which lets both tables change as one.
void RyClientBase::buildList(RyNetPacket *packet)
{
  const char *prefix = myLogPrefix.c_str();
  RyLog::LogLevel level = static_cast<RyLog::LogLevel>(myLogLevel);
  unsigned int listCommand = packet->getCommand();
  char first[LIST_TEXT_SIZE];
  char second[LIST_TEXT_SIZE];

  myMapsMutex.lock();
  if (listCommand == CMD_LIST || listCommand == CMD_LIST_SINGLE)
  {
    // A single-entry packet carries no count. In the other form the count is read as an argument,
    // before boundedCount() measures what is left, so its own two bytes are not taken for entry
    // data.
    int count = 1;
    if (listCommand == CMD_LIST)
      count = boundedCount(packet, packet->readUInt16(), LIST_ENTRY_MIN_BYTES);
    for (int i = 0; i < count; ++i)
    {
      unsigned int command = packet->readUInt16();
      packet->bufToStr(first, sizeof(first));
      packet->bufToStr(second, sizeof(second));
      // An entry cut short by the end of the packet is not an entry.
      if (!packet->isValid())
        break;
      auto data = std::make_shared<RyClientData>(first, second, command);
      RyLog::log(level, "%sNew entry number %d for data %s with description %s", prefix,
                 static_cast<int>(command), RyLog::escaped(first).c_str(),
                 RyLog::escaped(second).c_str());
      // A number may be listed again. With the same name the new entry takes over the handlers;
      // with another name it starts without them, since they were registered for different data.
      auto old = myIntDataMap.find(command);
      if (old != myIntDataMap.end())
      {
        RyClientData *oldData = old->second.get();
        bool sameName = std::strcmp(oldData->getName(), first) == 0;
        std::string more;
        // Repeating a whole list with unchanged names is ordinary and stays unlogged; a single
        // entry or a changed name gets a line.
        if ((!sameName || listCommand == CMD_LIST_SINGLE) &&
            allowPeerLine("list entry replaced", &more))
          RyLog::log(RyLog::Normal,
                     "%sbuildList: Entry number %d for data %s replaces data %s%s", prefix,
                     static_cast<int>(command), RyLog::escaped(first).c_str(),
                     RyLog::escaped(oldData->getName()).c_str(), more.c_str());
        if (sameName)
        {
          // The same data again: its handlers keep receiving it.
          oldData->lockHandlers();
          for (RyFunctor1<RyNetPacket *> *handler : *oldData->getHandlers())
            data->addHandlerFunctor(handler);
          oldData->unlockHandlers();
        }
        else
        {
          // The old name no longer leads to this number.
          auto name = myNameIntMap.find(oldData->getName());
          if (name != myNameIntMap.end() && name->second == command)
            myNameIntMap.erase(name);
        }
      }
      // Comes after the old name was dropped. A name that led to another number leads to this one
      // from now on.
      myNameIntMap[first] = command;
      // The old record goes once no one holds it any more.
      myIntDataMap[command] = std::move(data);
    }
  }
  else if (listCommand >= CMD_LIST_ARGRET && listCommand <= CMD_LIST_GROUP_AND_FLAGS_SINGLE)
  {
    // Both kinds have the same layout, a number and two texts. The flag decides whether these are
    // argument and return or group and flags.
    bool isArgRet = listCommand == CMD_LIST_ARGRET || listCommand == CMD_LIST_ARGRET_SINGLE;
    int count = 1;
    if (listCommand == CMD_LIST_ARGRET || listCommand == CMD_LIST_GROUP_AND_FLAGS)
      count = boundedCount(packet, packet->readUInt16(), LIST_ENTRY_MIN_BYTES);
    for (int i = 0; i < count; ++i)
    {
      unsigned int command = packet->readUInt16();
      packet->bufToStr(first, sizeof(first));
      packet->bufToStr(second, sizeof(second));
      if (!packet->isValid())
        break;
      auto it = myIntDataMap.find(command);
      if (it == myIntDataMap.end())
      {
        std::string more;
        if (allowPeerLine(("list of unknown command " + std::to_string(listCommand)).c_str(),
                          &more))
          RyLog::log(RyLog::Normal, "%sbuildList: Unknown command %s %d%s", prefix,
                     dataNameForLog(listCommand).c_str(), static_cast<int>(listCommand),
                     more.c_str());
        // A number without an entry ends the list here: the entries before it have been applied,
        // those behind it are not read.
        break;
      }
      if (isArgRet)
      {
        it->second->setArgumentAndReturn(first, second);
      }
      else
      {
        it->second->setCommandGroup(first);
        it->second->setDataFlags(second);
      }
    }
  }
  else
  {
    std::string more;
    if (allowPeerLine("list of unknown kind", &more))
      RyLog::log(RyLog::Terse, "%sbuildList: Unhandled packet type %s %d%s", prefix,
                 dataNameForLog(listCommand).c_str(), static_cast<int>(listCommand), more.c_str());
  }
  myMapsMutex.unlock();
}

// ---------------------------------------------------------------------------
// handlers

bool RyClientBase::addHandler(const char *name, RyFunctor1<RyNetPacket *> *functor)
{
  if (name == nullptr)
  {
    RyLog::log(RyLog::Normal, "%saddHandler: Cannot add NULL name", myLogPrefix.c_str());
    return false;
  }
  myMapsMutex.lock();
  auto it = myNameIntMap.find(name);
  if (it == myNameIntMap.end())
  {
    myMapsMutex.unlock();
    RyLog::log(RyLog::Normal, "%saddHandler: There is no data by the name \"%s\" to handle",
               myLogPrefix.c_str(), RyLog::escaped(name).c_str());
    return false;
  }
  auto dataIt = myIntDataMap.find(it->second);
  // The shared pointer keeps the entry alive once myMapsMutex is released. The handler is then
  // added under the entry's lock alone, so handlers running for this entry do not block the
  // tables.
  std::shared_ptr<RyClientData> data =
    dataIt != myIntDataMap.end() ? dataIt->second : nullptr;
  myMapsMutex.unlock();
  if (data == nullptr)
  {
    RyLog::log(RyLog::Normal, "%saddHandler: There was no clientData for data \"%s\"",
               myLogPrefix.c_str(), RyLog::escaped(name).c_str());
    return false;
  }
  if (functor == nullptr)
    return false;
  data->lockHandlers();
  // A second handler does not replace the first: each of them gets the packet.
  if (!data->getHandlers()->empty())
    RyLog::log(static_cast<RyLog::LogLevel>(myLogLevel),
               "%saddHandler: There is already a functor for data \"%s\", adding anyways",
               myLogPrefix.c_str(), RyLog::escaped(name).c_str());
  // Called later from handleData(), so the functor has to stay valid until remHandler() has taken
  // it out.
  data->addHandlerFunctor(functor);
  data->unlockHandlers();
  return true;
}

// handleData() holds the entry's lock while handlers run. Called from another thread, this
// therefore returns once the running round is over, and the functor may then be destroyed. True
// tells that the data was found, not that the functor was registered.
bool RyClientBase::remHandler(const char *name, RyFunctor1<RyNetPacket *> *functor)
{
  if (name == nullptr)
    return false;
  myMapsMutex.lock();
  auto it = myNameIntMap.find(name);
  if (it == myNameIntMap.end())
  {
    myMapsMutex.unlock();
    RyLog::log(RyLog::Normal, "%sremHandler: There is no data \"%s\"", myLogPrefix.c_str(),
               RyLog::escaped(name).c_str());
    return false;
  }
  auto dataIt = myIntDataMap.find(it->second);
  std::shared_ptr<RyClientData> data =
    dataIt != myIntDataMap.end() ? dataIt->second : nullptr;
  myMapsMutex.unlock();
  if (data == nullptr)
  {
    RyLog::log(RyLog::Normal, "%sremHandler: There was no client data for data \"%s\"",
               myLogPrefix.c_str(), RyLog::escaped(name).c_str());
    return false;
  }
  data->lockHandlers();
  data->removeHandlerFunctor(functor);
  data->unlockHandlers();
  return true;
}

// Gives the packet to each handler of its command, in the order the entry keeps them. A command
// that is not listed or has no handler is dropped with a limited log line.
void RyClientBase::handleData(RyNetPacket *packet, bool tcp)
{
  const char *prefix = myLogPrefix.c_str();
  unsigned int command = packet->getCommand();
  myMapsMutex.lock();
  auto it = myIntDataMap.find(command);
  // A handler may bring in a new list that replaces this very entry; the shared pointer keeps the
  // old one, and the lock held on it, alive until the end.
  std::shared_ptr<RyClientData> data = it != myIntDataMap.end() ? it->second : nullptr;
  myMapsMutex.unlock();

  std::string more;
  if (data == nullptr)
  {
    // A command the server never listed: one line, its first bytes in
    // hexadecimal, however many such packets come.
    if (allowPeerLine(("unlisted command " + std::to_string(command)).c_str(), &more))
    {
      // End of the data without the footer. The claimed length is capped by the buffer's size, so
      // the loop below never reads past the buffer.
      const int dataEnd =
        std::min(static_cast<int>(packet->getLength()), static_cast<int>(packet->getMaxLength())) -
        packet->getFooterLength();
      const int dataLength = std::max(0, dataEnd - RyNetPacket::HEADER_LENGTH);
      const int shown = std::min(16, dataLength);
      // Room for 16 bytes at three characters each, as in " 0a", and a NUL: 49 in all. Each
      // snprintf() overwrites the NUL of the one before, so the byte with index 2 starts at offset
      // 6.
      char start[3 * 16 + 1] = "";
      for (int i = 0; i < shown; ++i)
        std::snprintf(start + 3 * i, 4, " %02x",
                      static_cast<unsigned char>(packet->getBuf()[RyNetPacket::HEADER_LENGTH + i]));
      RyLog::log(RyLog::Terse,
                 "%sGot packet for %d which doesn't exist, packet was %d long (data:%s%s), "
                 "dropped%s",
                 prefix, static_cast<int>(command), static_cast<int>(packet->getLength()),
                 shown > 0 ? start : " none", shown < dataLength ? " ..." : "", more.c_str());
    }
    return;
  }

  data->lockHandlers();
  if (data->getHandlers()->empty())
  {
    data->unlockHandlers();
    if (allowPeerLine("unhandled command", &more))
      RyLog::log(static_cast<RyLog::LogLevel>(myLogLevel), "%sNo functor to handle command %d%s",
                 prefix, static_cast<int>(command), more.c_str());
    return;
  }
  // A handler may add or remove handlers while it runs: walk a copy, and
  // skip the ones that were removed in the meantime.
  std::vector<RyFunctor1<RyNetPacket *> *> handlers(data->getHandlers()->begin(),
                                                    data->getHandlers()->end());
  for (RyFunctor1<RyNetPacket *> *handler : handlers)
  {
    // Looked up again just before the call, since an earlier handler of this round may have
    // removed this one.
    if (!data->hasHandler(handler))
      continue;
    // Each handler reads from the start of the data, however far the one before it read.
    packet->resetRead();
    handler->invoke(packet);
  }
  data->unlockHandlers();
  // Reached only by packets that had a handler, so dropped ones do not show in the received
  // counts.
  countReceivedPacket(packet, tcp);
}

// ---------------------------------------------------------------------------
// requests

bool RyClientBase::request(const char *name, long mSec, RyNetPacket *packet)
{
  // Requests come often: the name is escaped only for a line that is
  // written.
  if (RyLog::isLogged(static_cast<RyLog::LogLevel>(myLogLevel)))
    RyLog::log(static_cast<RyLog::LogLevel>(myLogLevel), "%sRequesting data for \"%s\"",
               myLogPrefix.c_str(), RyLog::escaped(name).c_str());
  // A name the server does not list is a failure, not a request for
  // command 0 (findCommandFromName has said why).
  unsigned int command = findCommandFromName(name);
  if (command == 0)
    return false;
  return requestByNumber(command, mSec, packet);
}

// Asks the server to send a command repeatedly. The wanted number travels as data inside a
// CMD_REQUEST packet, followed by mSec and the optional argument, whereas requestOnceByNumber()
// makes it the number of the packet itself.
bool RyClientBase::requestByNumber(unsigned int command, long mSec, RyNetPacket *packet)
{
  RyNetPacket sending;
  sending.setCommand(CMD_REQUEST);
  sending.writeUInt16(static_cast<uint16_t>(command));
  sending.writeInt32(static_cast<int32_t>(mSec));
  if (packet != nullptr)
  {
    // An argument whose writes did not all fit would go out cut short.
    if (!packet->isValid())
    {
      // Without a connection the send would fail anyway, so the bad argument is not logged then.
      if (!isUnconnected(myState.load()))
        RyLog::log(RyLog::Terse, "%s: setupPacket packet for command %s packet is bad at %d",
                   myLogPrefix.c_str(), dataNameForLog(command).c_str(),
                   static_cast<int>(packet->getLength()));
      return false;
    }
    packet->resetRead();
    // A packet the caller already sent carries its checksum: not argument data.
    int end = packet->getLength();
    if (packet->isFooterAdded())
      end -= RyNetPacket::FOOTER_LENGTH;
    if (end > packet->getMaxLength())
      end = packet->getMaxLength();
    // After resetRead() the read position is at the start of the argument's data, so its header is
    // not copied into the request. An argument without data adds nothing.
    int n = end - packet->getReadLength();
    if (n > 0)
      sending.dataToBuf(packet->getBuf() + packet->getReadLength(), n);
  }
  return sendPacketTcp(&sending);
}

// A name that is not listed sends nothing; findCommandFromName() has logged it by then.
void RyClientBase::stopRequest(const char *name)
{
  if (RyLog::isLogged(static_cast<RyLog::LogLevel>(myLogLevel)))
    RyLog::log(static_cast<RyLog::LogLevel>(myLogLevel), "%sRequesting stop data for \"%s\"",
               myLogPrefix.c_str(), RyLog::escaped(name).c_str());
  unsigned int command = findCommandFromName(name);
  if (command != 0)
    stopRequestByCommand(command);
}

void RyClientBase::stopRequestByCommand(unsigned int command)
{
  RyNetPacket sending;
  sending.setCommand(CMD_REQUEST_STOP);
  sending.writeUInt16(static_cast<uint16_t>(command));
  sendPacketTcp(&sending);
}

// quiet leaves out the line about the request itself. An unknown name is still logged by
// findCommandFromName().
bool RyClientBase::requestOnce(const char *name, RyNetPacket *packet, bool quiet)
{
  if (!quiet && RyLog::isLogged(static_cast<RyLog::LogLevel>(myLogLevel)))
    RyLog::log(static_cast<RyLog::LogLevel>(myLogLevel), "%sRequesting data once for \"%s\"",
               myLogPrefix.c_str(), RyLog::escaped(name).c_str());
  unsigned int command = findCommandFromName(name);
  if (command == 0)
    return false;
  return requestOnceByNumber(command, packet);
}

bool RyClientBase::requestOnceUdp(const char *name, RyNetPacket *packet, bool quiet)
{
  if (!quiet && RyLog::isLogged(static_cast<RyLog::LogLevel>(myLogLevel)))
    RyLog::log(static_cast<RyLog::LogLevel>(myLogLevel),
               "%sRequesting data once (UDP) for \"%s\"", myLogPrefix.c_str(),
               RyLog::escaped(name).c_str());
  unsigned int command = findCommandFromName(name);
  if (command == 0)
    return false;
  return requestOnceByNumberUdp(command, packet);
}

// The caller's packet is itself numbered, finished and queued, so it comes back changed. Without
// one, an empty packet carrying the command is sent.
bool RyClientBase::requestOnceByNumber(unsigned int command, RyNetPacket *packet)
{
  if (packet != nullptr)
  {
    packet->setCommand(static_cast<uint16_t>(command));
    return sendPacketTcp(packet);
  }
  RyNetPacket sending;
  sending.setCommand(static_cast<uint16_t>(command));
  return sendPacketTcp(&sending);
}

// Once the outgoing direction is TCP only the packet goes that way, so callers need not ask first.
// As with TCP, the caller's packet is changed by the call.
bool RyClientBase::requestOnceByNumberUdp(unsigned int command, RyNetPacket *packet)
{
  RyNetPacket local;
  RyNetPacket *sending = packet != nullptr ? packet : &local;
  sending->setCommand(static_cast<uint16_t>(command));
  if (isTcpOnlyOutgoing())
    return sendPacketTcp(sending);
  return sendPacketUdp(sending);
}

// Looks the name up by itself and tests whether it was found rather than whether the number is 0,
// so data listed under number 0 can be requested here.
bool RyClientBase::requestOnceWithText(const char *name, const char *str)
{
  unsigned int command = 0;
  bool found = false;
  myMapsMutex.lock();
  auto it = name != nullptr ? myNameIntMap.find(name) : myNameIntMap.end();
  if (it != myNameIntMap.end())
  {
    command = it->second;
    found = true;
  }
  myMapsMutex.unlock();
  if (!found)
  {
    RyLog::log(RyLog::Normal, "%sRequesting data for \"%s\" but no data with that name exists",
               myLogPrefix.c_str(), RyLog::escaped(name).c_str());
    return false;
  }
  if (RyLog::isLogged(static_cast<RyLog::LogLevel>(myLogLevel)))
    RyLog::log(static_cast<RyLog::LogLevel>(myLogLevel), "%sRequesting data once for \"%s\"",
               myLogPrefix.c_str(), RyLog::escaped(name).c_str());
  RyNetPacket sending;
  sending.setCommand(static_cast<uint16_t>(command));
  sending.writeString(str);
  return sendPacketTcp(&sending);
}

// ---------------------------------------------------------------------------
// sending

bool RyClientBase::setupPacket(RyNetPacket *packet)
{
  // Stops a send without a connection before anything is counted or changed. It makes no log line,
  // since callers may keep sending after a loss.
  if (packet == nullptr || isUnconnected(myState.load()))
    return false;
  // The length on the wire counts the checksum, which finish() adds unless
  // it is already there; the peer refuses anything longer than the maximum.
  long wireLength = packet->getLength() + (packet->isFooterAdded() ? 0 : RyNetPacket::FOOTER_LENGTH);
  if (wireLength > RyNetPacket::MAX_LENGTH || !packet->isValid())
  {
    RyLog::log(RyLog::Terse, "%s: setupPacket packet for command %s packet is bad at %d",
               myLogPrefix.c_str(), dataNameForLog(packet->getCommand()).c_str(),
               static_cast<int>(packet->getLength()));
    return false;
  }
  // Comes after the length check, which has already allowed for the checksum this adds. The packet
  // is changed in place, so its length from here on is the length on the wire.
  packet->finish();
  return packet->isValid();
}

// Just queues the packet; the bytes leave when sendData() runs, in runCycle() or disconnect().
// True therefore means accepted, not delivered.
bool RyClientBase::sendPacketTcp(RyNetPacket *packet)
{
  if (!setupPacket(packet))
    return false;
  countSentPacket(packet, true);
  myTcpSender.queuePacket(packet, myLogPrefix.c_str());
  return true;
}

// Sends at once, without a queue. A datagram that went out only in part counts as failed. The
// packet has been counted by then, so the sent counts include failed sends.
bool RyClientBase::sendPacketUdp(RyNetPacket *packet)
{
  if (!setupPacket(packet))
    return false;
  countSentPacket(packet, false);
  myDataMutex.lock();
  // Copied so that myDataMutex is not held during the send; the port may change when the server's
  // UDP introduction arrives.
  sockaddr_in to = myServerUdpAddr;
  myDataMutex.unlock();
  int length = packet->getLength();
  return myUdpSocket.getFD() >= 0 && myUdpSocket.sendTo(packet->getBuf(), length, &to) == length;
}

// Asks the server to send over TCP and sets the flag that makes runCycle() stop reading the UDP
// socket. What the client itself sends is not affected.
void RyClientBase::setTcpOnly()
{
  RyNetPacket packet;
  packet.setCommand(CMD_TCP_ONLY);
  sendPacketTcp(&packet);
  myDataMutex.lock();
  myTcpOnlyIncoming = true;
  myDataMutex.unlock();
}

// Speaks of the incoming direction alone; for the other one see isTcpOnlyOutgoing().
bool RyClientBase::isTcpOnly()
{
  myDataMutex.lock();
  bool flag = myTcpOnlyIncoming;
  myDataMutex.unlock();
  return flag;
}

void RyClientBase::setTcpOnlyOutgoing()
{
  myDataMutex.lock();
  myTcpOnlyOutgoing = true;
  myDataMutex.unlock();
}

bool RyClientBase::isTcpOnlyOutgoing()
{
  myDataMutex.lock();
  bool flag = myTcpOnlyOutgoing;
  myDataMutex.unlock();
  return flag;
}

// Says goodbye but closes nothing and leaves the state as it is; that is up to the caller. It has
// to come before the sockets are closed or the state is changed, since setupPacket() refuses an
// unconnected client.
bool RyClientBase::disconnect()
{
  if (!myQuiet || myDetailedLogging)
    RyLog::log(RyLog::Normal, "%sDisconnected from server.", myLogPrefix.c_str());
  RyNetPacket packet;
  packet.setCommand(CMD_SHUTDOWN);
  bool accepted = sendPacketTcp(&packet);
  // The bye goes out now: the sockets may be closed right after.
  myTcpSender.sendData();
  return accepted;
}

// Just sets a flag that the next runCycle() acts on. A handler can call it without the sockets
// being closed under the receiver that is delivering its packet.
void RyClientBase::disconnectSoon()
{
  myDisconnectSoon = true;
}

// ---------------------------------------------------------------------------
// receiving

void RyClientBase::processPacket(RyNetPacket *packet, bool tcp)
{
  if (packet == nullptr)
    return;
  const char *prefix = myLogPrefix.c_str();
  bool loud = !myQuiet || myDetailedLogging;
  unsigned int command = packet->getCommand();

  myDataMutex.lock();
  // Set for every packet, before its command is looked at, so any packet counts as a sign of life.
  myLastPacketReceived.setToNow();
  myDataMutex.unlock();
  if (myDetailedLogging && command <= 255)
    RyLog::log(RyLog::Normal, "%sGot command %d", prefix, static_cast<int>(command));

  // Tested before the state, because the server may shut down during the login as well.
  if (command == CMD_SHUTDOWN)
  {
    handleServerShutdown();
    return;
  }

  // Each line below tells of a packet the server may send again and
  // again: it goes through the limiter.
  std::string more;
  ClientState state = myState.load();
  // On a finished connection the protocol's own numbers are sorted out first, and whatever is left
  // is data for the handlers. Login packets that come now are logged and change nothing.
  if (state == STATE_CONNECTED)
  {
    if (command == CMD_USE_TCP_ONLY)
    {
      if (loud && allowPeerLine("tcp only", &more))
        RyLog::log(RyLog::Normal, "%sClient told to only use tcp.%s", prefix, more.c_str());
      setTcpOnlyOutgoing();
    }
    else if (command == CMD_UDP_CONFIRMATION)
    {
      if (loud && allowPeerLine("udp confirmation", &more))
        RyLog::log(static_cast<RyLog::LogLevel>(myLogLevel),
                   "%sClients udp connection to server confirmed.%s", prefix, more.c_str());
      myDataMutex.lock();
      myUdpToServerConfirmed = true;
      myDataMutex.unlock();
    }
    else if (command >= CMD_LIST && command <= CMD_LIST_GROUP_AND_FLAGS_SINGLE)
    {
      buildList(packet);
    }
    else if (command == CMD_INTRODUCTION)
    {
      if (loud && allowPeerLine("introduction", &more))
        RyLog::log(RyLog::Terse, "%sIntroduction received when not in STATE_OPENED_SOCKET%s",
                   prefix, more.c_str());
    }
    else if (command == CMD_UDP_INTRODUCTION)
    {
      if (allowPeerLine("udp introduction", &more))
        RyLog::log(RyLog::Terse, "%sClient got udp introduction over tcp...%s", prefix,
                   more.c_str());
    }
    else if (command == CMD_CONNECTED)
    {
      if (allowPeerLine("connected", &more))
        RyLog::log(RyLog::Terse,
                   "%sConnected packet received not during STATE_EXCHANGED_INTROS%s", prefix,
                   more.c_str());
    }
    else if (command == CMD_REJECTED)
    {
      if (allowPeerLine("rejected", &more))
        RyLog::log(RyLog::Terse, "%sRejected packet received after connected%s", prefix,
                   more.c_str());
    }
    else
    {
      handleData(packet, tcp);
    }
    return;
  }

  // The login runs in a fixed order: introduction, acceptance, first data list, each taken only in
  // its own state. The order of these tests matters: as long as the socket is just open, anything
  // but the introduction is dropped, even if a later branch knows the command.
  if (command == CMD_INTRODUCTION && state == STATE_OPENED_SOCKET)
    handleIntroduction(packet);
  else if (command == CMD_INTRODUCTION)
  {
    if (loud && allowPeerLine("introduction", &more))
      RyLog::log(RyLog::Terse, "%sIntroduction received when not in STATE_OPENED_SOCKET%s",
                 prefix, more.c_str());
  }
  else if (state == STATE_OPENED_SOCKET)
  {
    if (loud && allowPeerLine("before introduction", &more))
      RyLog::log(RyLog::Terse,
                 "%sPacket other than introduction received when in STATE_OPENED_SOCKET%s",
                 prefix, more.c_str());
  }
  else if (command == CMD_CONNECTED && state == STATE_EXCHANGED_INTROS)
    handleAccepted();
  else if (command == CMD_CONNECTED)
  {
    if (allowPeerLine("connected", &more))
      RyLog::log(RyLog::Terse, "%sConnected packet received not during STATE_EXCHANGED_INTROS%s",
                 prefix, more.c_str());
  }
  else if (command == CMD_REJECTED)
    handleRejected(packet);
  else if (command == CMD_LIST && state == STATE_AWAITING_DATA_LIST)
    handleFirstDataList(packet);
  else if (command >= CMD_LIST && command <= CMD_LIST_GROUP_AND_FLAGS_SINGLE)
    buildList(packet);
  else if (state == STATE_EXCHANGED_INTROS)
  {
    if (allowPeerLine("before acceptance", &more))
      RyLog::log(RyLog::Terse,
                 "%sIn STATE_EXCHANGE_INTROS and received something other than connected or "
                 "rejected.%s",
                 prefix, more.c_str());
  }
  else if (command == CMD_UDP_CONFIRMATION)
  {
    if (allowPeerLine("udp confirmation", &more))
      RyLog::log(RyLog::Terse,
                 "RyClientBase: Udp Confirmation received when not in STATE_CONNECTED%s",
                 more.c_str());
  }
  else if (command == CMD_UDP_INTRODUCTION)
  {
    if (allowPeerLine("udp introduction", &more))
      RyLog::log(RyLog::Terse,
                 "RyClientBase: Udp Introduction received over tcp... when not in "
                 "STATE_CONNECTED%s",
                 more.c_str());
  }
  else if (allowPeerLine("out of turn", &more))
    RyLog::log(static_cast<RyLog::LogLevel>(myLogLevel),
               "%sBogus packet of %u command %d long (probably after close)%s", prefix, command,
               static_cast<int>(packet->getLength()), more.c_str());
}

// Takes the server's UDP introduction and passes other datagrams on to processPacket(), provided
// they come from the server's address and port.
void RyClientBase::processPacketUdp(RyNetPacket *packet, sockaddr_in *sin)
{
  if (packet == nullptr || sin == nullptr)
    return;
  const char *prefix = myLogPrefix.c_str();
  bool loud = !myQuiet || myDetailedLogging;
  unsigned int command = packet->getCommand();

  myDataMutex.lock();
  myLastPacketReceived.setToNow();
  myDataMutex.unlock();

  std::string more;
  ClientState state = myState.load();
  if (command == CMD_UDP_INTRODUCTION)
  {
    // The key to compare with came in the server's TCP introduction, so before that there is
    // nothing to check this packet against.
    if (state != STATE_EXCHANGED_INTROS && state != STATE_AWAITING_DATA_LIST &&
        state != STATE_CONNECTED)
    {
      if (allowPeerLine("udp introduction", &more))
        RyLog::log(RyLog::Terse, "%sUdp introduction packet received while not connected%s",
                   prefix, more.c_str());
      return;
    }
    myDataMutex.lock();
    // The first introduction with the right key settles the port; repeated ones must not change it
    // and are dropped unread.
    if (myUdpFromServerConfirmed)
    {
      myDataMutex.unlock();
      return;
    }
    uint32_t introKey = static_cast<uint32_t>(packet->readInt32());
    if (!packet->isValid() || introKey != myIntroKey)
    {
      myDataMutex.unlock();
      if (allowPeerLine("udp introduction key", &more))
        RyLog::log(RyLog::Terse, "%sUdp introduction packet received with wrong introKey%s",
                   prefix, more.c_str());
      return;
    }
    uint16_t actualPort = ntohs(sin->sin_port);
    if (actualPort != myServerUdpPort)
      RyLog::log(static_cast<RyLog::LogLevel>(myLogLevel),
                 "%sPorts don't match, said from server %d and given was %d", prefix,
                 static_cast<int>(myServerUdpPort), static_cast<int>(actualPort));
    // From now on the port the datagram came from is used, whatever was announced. If 8000 was
    // announced and 40000 seen, sends go to 40000 and the sender check below compares with 40000.
    // It stays in network byte order, as sockaddr_in needs it.
    myServerUdpAddr.sin_port = sin->sin_port;
    myUdpFromServerConfirmed = true;
    myDataMutex.unlock();
    if (loud)
      RyLog::log(RyLog::Normal, "%sServer connected to us on udp port %d", prefix,
                 static_cast<int>(actualPort));
    // Answered over TCP, because the way out over UDP is confirmed on its own, by the server's
    // CMD_UDP_CONFIRMATION.
    RyNetPacket confirm;
    confirm.setCommand(CMD_UDP_CONFIRMATION);
    sendPacketTcp(&confirm);
    return;
  }

  myDataMutex.lock();
  // Both sides are in network byte order, so they are compared as they are. Until the introduction
  // has settled the port, this is the one the server announced.
  bool fromServer = sin->sin_port == myServerUdpAddr.sin_port &&
                    sin->sin_addr.s_addr == myServerUdpAddr.sin_addr.s_addr;
  myDataMutex.unlock();
  if (fromServer)
  {
    processPacket(packet, false);
    return;
  }
  // Anyone may send datagrams to the port: a line per sender and
  // interval, and all senders together bounded.
  const unsigned char *ip = reinterpret_cast<const unsigned char *>(&sin->sin_addr.s_addr);
  if (allowPeerLine(("udp from " + std::to_string(sin->sin_addr.s_addr)).c_str(), &more))
    RyLog::log(RyLog::Normal, "%sBogus UDP packet from %d.%d.%d.%d %d%s", prefix, ip[0], ip[1],
               ip[2], ip[3], static_cast<int>(ntohs(sin->sin_port)), more.c_str());
}

// Reads the server's version, UDP port, two keys and a text for the digest, in that order, and
// answers with the client's UDP port, the user and an MD5 digest. The lock is held from the first
// read to the last wipe, so no other thread sees half of the login data.
void RyClientBase::handleIntroduction(RyNetPacket *packet)
{
  const char *prefix = myLogPrefix.c_str();
  bool loud = !myQuiet || myDetailedLogging;
  char serverVersion[512];
  char passwordKey[2048];

  myDataMutex.lock();
  packet->bufToStr(serverVersion, sizeof(serverVersion));
  uint16_t udpPort = packet->readUInt16();
  if (loud)
  {
    if (udpPort != 0)
      RyLog::log(static_cast<RyLog::LogLevel>(myLogLevel),
                 "%sConnection to version %s with udp port %u", prefix,
                 RyLog::escaped(serverVersion).c_str(),
                 static_cast<unsigned int>(udpPort));
    else
      RyLog::log(static_cast<RyLog::LogLevel>(myLogLevel), "%sConnection to version %s", prefix,
                 RyLog::escaped(serverVersion).c_str());
  }
  // A server that names port 0 has no UDP to offer, so neither direction waits for a confirmation
  // that cannot come.
  if (udpPort == 0)
  {
    myTcpOnlyIncoming = true;
    myTcpOnlyOutgoing = true;
  }
  myServerUdpPort = udpPort;
  myServerUdpAddr.sin_family = AF_INET;
  myServerUdpAddr.sin_port = htons(udpPort);
  myAuthKey = packet->readUInt32();
  myIntroKey = packet->readUInt32();
  packet->bufToStr(passwordKey, sizeof(passwordKey));

  RyNetPacket reply;
  reply.setCommand(CMD_INTRODUCTION);
  reply.writeUInt16(myClientUdpPort);
  reply.writeString(myUser.c_str());
  md5_state state;
  unsigned char digest[16];
  md5_init(&state);
  // The digest runs over the server key, the text just received and the password, in this order
  // and without separators or NULs. Another order would give another digest and a refused login.
  md5_append(&state, reinterpret_cast<const uint8_t *>(myServerKey.data()),
             static_cast<int32_t>(myServerKey.size()));
  md5_append(&state, reinterpret_cast<const uint8_t *>(passwordKey),
             static_cast<int32_t>(std::strlen(passwordKey)));
  md5_append(&state, reinterpret_cast<const uint8_t *>(myPassword.data()),
             static_cast<int32_t>(myPassword.size()));
  md5_finish(&state, digest);
  reply.dataToBuf(digest, sizeof(digest));
  // The reply's buffer is wiped a few lines below, so the sender has to keep its own copy of the
  // bytes it queues.
  sendPacketTcp(&reply);
  // Neither the password nor anything made from it is kept.
  std::fill(myPassword.begin(), myPassword.end(), '\0');
  // Each beginConnect() has to bring the password again, as nothing is left here for a second try.
  myPassword.clear();
  std::memset(digest, 0, sizeof(digest));
  std::memset(&state, 0, sizeof(state));
  std::memset(reply.getBuf(), 0, reply.getMaxLength());
  bool tcpOnlyIncoming = myTcpOnlyIncoming;
  myDataMutex.unlock();

  if (tcpOnlyIncoming)
  {
    // Queued behind the reply, so the server gets the introduction first. It is needed both when
    // the server has no UDP and when openUdpSocket() failed on this side.
    RyNetPacket tcpOnly;
    tcpOnly.setCommand(CMD_TCP_ONLY);
    sendPacketTcp(&tcpOnly);
  }
  // From here on processPacket() takes the acceptance or the refusal, and processPacketUdp() the
  // server's UDP introduction.
  setState(STATE_EXCHANGED_INTROS);
}

void RyClientBase::handleAccepted()
{
  bool loud = !myQuiet || myDetailedLogging;
  myDataMutex.lock();
  bool tcpOnly = myTcpOnlyIncoming && myTcpOnlyOutgoing;
  uint32_t authKey = myAuthKey;
  myDataMutex.unlock();
  if (loud)
  {
    if (tcpOnly)
      RyLog::log(RyLog::Terse, "%sClient now connected to server (tcp only).",
                 myLogPrefix.c_str());
    else
      RyLog::log(RyLog::Terse, "%sClient now connected to server.", myLogPrefix.c_str());
  }
  setState(STATE_AWAITING_DATA_LIST);
  // Carries the key that the server gave over TCP, so it can tell which client this datagram
  // belongs to. The result is not looked at: if the datagram gets lost no confirmation comes, and
  // continueConnect() changes to TCP.
  RyNetPacket udpIntro;
  udpIntro.setCommand(CMD_UDP_INTRODUCTION);
  udpIntro.writeUInt32(authKey);
  sendPacketUdp(&udpIntro);
}

void RyClientBase::handleRejected(RyNetPacket *packet)
{
  bool loud = !myQuiet || myDetailedLogging;
  // 32,000 bytes: too large for the stack of a cycle thread.
  std::vector<char> text(32000);
  myDataMutex.lock();
  // Number and text are stored under one lock, so that getRejectionReason() and getRejectionText()
  // speak of the same refusal once it is over.
  myRejectionReason = packet->readInt16();
  packet->bufToStr(text.data(), static_cast<int>(text.size()));
  myRejectionText = text.data();
  int reason = myRejectionReason;
  myDataMutex.unlock();
  if (loud)
  {
    if (reason == 1)
      RyLog::log(RyLog::Normal, "%sServer rejected connection because of bad user/password",
                 myLogPrefix.c_str());
    else if (reason == 2)
      RyLog::log(RyLog::Normal,
                 "%sServer rejected connection since it is using the centralserver at %s",
                 myLogPrefix.c_str(), RyLog::escaped(text.data()).c_str());
    else
      RyLog::log(RyLog::Normal, "%sServer rejected connection for unknown reason %d '%s'",
                 myLogPrefix.c_str(), reason, RyLog::escaped(text.data()).c_str());
  }
  // lostConnection() looks for this state, which is why it is set as soon as the refusal is read.
  // The sockets are closed later, by continueConnect() or when the server's close is noticed.
  setState(STATE_CONNECTION_REJECTED);
}

void RyClientBase::handleFirstDataList(RyNetPacket *packet)
{
  // The first list completes the login: continueConnect() takes this state as the sign to go on to
  // the UDP check. Later lists reach buildList() straight from processPacket().
  setState(STATE_CONNECTED);
  myDataMutex.lock();
  // Both keys of the server, a pseudo-random number and the time are hashed into myCommandKey, so
  // each connection gets a key of its own. copyConnectionRecord() hands it out.
  uint32_t parts[4] = {myAuthKey, myIntroKey, static_cast<uint32_t>(lrand48()),
                       RyUtil::getTime()};
  md5_state state;
  md5_init(&state);
  md5_append(&state, reinterpret_cast<const uint8_t *>(parts), sizeof(parts));
  md5_finish(&state, myCommandKey);
  myDataMutex.unlock();
  buildList(packet);
}

void RyClientBase::handleServerShutdown()
{
  if (!myQuiet || myDetailedLogging)
    RyLog::log(RyLog::Normal, "%sServer shutting down and closed connection.",
               myLogPrefix.c_str());
  stopRunning();
  // The bye needs the open socket and a state in which setupPacket() still sends, so it comes
  // before the sockets are closed and the state changes.
  disconnect();
  RyUtil::sleep(10);
  closeSockets();
  setState(STATE_NOT_CONNECTED);
  setState(STATE_CONNECTION_LOST);
  // Run last, so that a callback finds the sockets closed and the connection marked as lost.
  runCallbacks(myCallbackMutex, myServerShutdownCBList);
}

// ---------------------------------------------------------------------------
// running

void RyClientBase::lostConnection(const char *why)
{
  // A server that refuses a login closes the connection right after its
  // refusal, often within the same read: the refusal stays the reason
  // told (a wrong password must not read as a lost connection).
  if (myState.load() == STATE_CONNECTION_REJECTED)
  {
    // Sockets are closed, but the state stays STATE_CONNECTION_REJECTED and no error callback
    // runs.
    closeSockets();
    return;
  }
  if (!myQuiet || myDetailedLogging)
    RyLog::log(RyLog::Normal, "%sLost connection to server (%s).", myLogPrefix.c_str(), why);
  closeSockets();
  // Set before the callbacks run, so one that asks for the state sees the loss. Not resetting
  // anything here leaves the tables and counters readable until the next connect.
  setState(STATE_CONNECTION_LOST);
  stopRunning();
  runCallbacks(myCallbackMutex, myDisconnectOnErrorCBList);
}

// One round of work: receive over TCP, then UDP, send what is queued, run the cycle callbacks.
// Receiving comes first, so answers queued by the handlers go out in the same round. Without a
// connection just the callbacks run.
void RyClientBase::runCycle()
{
  ClientState state = myState.load();
  if (isUnconnected(state))
  {
    runCallbacks(myCycleCallbackMutex, myCycleCallbacks);
    return;
  }
  // A wanted goodbye takes the place of the usual round: nothing more is received, and the cycle
  // callbacks do not run until the sockets are closed.
  if (myDisconnectSoon)
  {
    // A thread of its own may sleep while the bye goes out. An owner who calls runCycle() must not
    // be held up, so there the same pause is spread over several calls.
    if (myRunningInOwnThread)
    {
      disconnect();
      RyUtil::sleep(100);
      closeSockets();
      setState(STATE_NOT_CONNECTED);
      return;
    }
    if (!myByeSent)
    {
      myDataMutex.lock();
      // Marks the first of these calls, which sends the bye and notes the time. The later ones
      // just look at the clock, so the bye is not sent twice.
      myByeSent = true;
      myByeSentTime.setToNow();
      myDataMutex.unlock();
      disconnect();
      return;
    }
    // At 100 ms the call still returns; from 101 ms on it closes the sockets and ends the
    // connection.
    if (myByeSentTime.msecSince() <= 100)
      return;
    closeSockets();
    setState(STATE_NOT_CONNECTED);
    return;
  }

  bool lost = false;
  // A failed TCP read means the connection is gone. A failed UDP read is just logged, since TCP
  // can still carry the connection.
  if (!myTcpReceiver.receivePacket())
  {
    lostConnection("couldn't recv");
    lost = true;
  }
  else if (!isTcpOnly() && !myUdpReceiver.receivePacket())
  {
    if (!myQuiet || myDetailedLogging)
      RyLog::log(RyLog::Normal, "%sUDP Troubles, continuing", myLogPrefix.c_str());
  }

  // After a loss the closed socket takes nothing; the loss is not told twice.
  if (!myTcpSender.sendData() && !lost)
    lostConnection("couldn't send");

  // Also runs after a loss found in this round, so a cycle callback can see the new state at once.
  runCallbacks(myCycleCallbackMutex, myCycleCallbacks);
}

void *RyClientBase::runThread(void *)
{
  threadStarted();
  // Ends after stopRunning(), which lostConnection() and handleServerShutdown() call too. The
  // thread therefore does not outlive its connection for long, and runAsync() is needed again
  // after a reconnect.
  while (getRunning())
  {
    runCycle();
    RyUtil::sleep(1);
  }
  threadFinished();
  return nullptr;
}

// Both flags are set before the thread starts: its first runCycle() may already read
// myRunningInOwnThread, and the destructor goes by myThreadCreated to know that there is a thread
// to join.
void RyClientBase::runAsync()
{
  myDataMutex.lock();
  myRunningInOwnThread = true;
  myThreadCreated = true;
  myDataMutex.unlock();
  RyASyncTask::runAsync();
}

void RyClientBase::stopRunning()
{
  RyASyncTask::stopRunning();
  // Remembers the wish after the thread has ended; resetConnectionState() clears it for the next
  // connection.
  myStopRequested = true;
}

bool RyClientBase::wasStopRequested()
{
  return myStopRequested.load();
}

// ---------------------------------------------------------------------------
// callbacks

bool RyClientBase::addCallback(std::list<RyFunctor *> &list, RyFunctor *functor, int position,
                               const char *operation)
{
  // 1 runs the functor before those already listed and 2 after them; any other number is logged
  // and refused. The caller must hold the list's mutex.
  if (position == 1)
    list.push_front(functor);
  else if (position == 2)
    list.push_back(functor);
  else
  {
    RyLog::log(RyLog::Terse, "%s%s: Invalid position", myLogPrefix.c_str(), operation);
    return false;
  }
  return true;
}

// The callback runs when lostConnection() reports a loss, not after a refusal or an orderly
// shutdown by the server. position works as in addCallback(), and a wrong one leaves the list as
// it was.
void RyClientBase::addDisconnectOnErrorCB(RyFunctor *functor, int position)
{
  myCallbackMutex.lock();
  addCallback(myDisconnectOnErrorCBList, functor, position, "addDisconnectOnErrorCB");
  myCallbackMutex.unlock();
}

// Drops each occurrence of the functor, so one that was added twice is gone after a single call. A
// functor that is not listed changes nothing.
void RyClientBase::removeErrorDisconnectCallback(RyFunctor *functor)
{
  myCallbackMutex.lock();
  myDisconnectOnErrorCBList.remove(functor);
  myCallbackMutex.unlock();
}

// Runs when the server announces its shutdown. A connection that simply breaks goes to the error
// callbacks instead, so an owner interested in both has to register with both lists.
void RyClientBase::addServerShutdownCB(RyFunctor *functor, int position)
{
  myCallbackMutex.lock();
  addCallback(myServerShutdownCBList, functor, position, "addServerShutdownCB");
  myCallbackMutex.unlock();
}

void RyClientBase::removeServerShutdownCallback(RyFunctor *functor)
{
  myCallbackMutex.lock();
  myServerShutdownCBList.remove(functor);
  myCallbackMutex.unlock();
}

// Put in front, so the callback added last runs first. It is called on the thread that runs
// runCycle(), and a slow one delays receiving and sending.
void RyClientBase::addCycleCallback(RyFunctor *functor)
{
  myCycleCallbackMutex.lock();
  myCycleCallbacks.push_front(functor);
  myCycleCallbackMutex.unlock();
}

void RyClientBase::removeCycleCallback(RyFunctor *functor)
{
  myCycleCallbackMutex.lock();
  myCycleCallbacks.remove(functor);
  myCycleCallbackMutex.unlock();
}

// Runs the callbacks with the list's mutex held. A removal from another thread thus waits until
// the round is over, while a callback removing itself locks the mutex a second time on the same
// thread and needs it to be recursive.
void RyClientBase::runCallbacks(RyMutex &mutex, std::list<RyFunctor *> &list)
{
  mutex.lock();
  // A callback may remove itself or another one while the list runs: walk a
  // copy and skip whatever has been removed meanwhile.
  std::vector<RyFunctor *> callbacks(list.begin(), list.end());
  // Callbacks added during the round are not in the copy and first run in the next one.
  for (size_t i = 0; i < callbacks.size(); ++i)
  {
    RyFunctor *functor = callbacks[i];
    if (functor == nullptr)
      continue;
    bool stillThere = false;
    for (RyFunctor *f : list)
      stillThere = stillThere || f == functor;
    if (stillThere)
      functor->invoke();
  }
  mutex.unlock();
}

// ---------------------------------------------------------------------------
// packet counters

void RyClientBase::countSentPacket(RyNetPacket *packet, bool tcp)
{
  countPacket(myTrackingSentMap, packet, tcp);
}

void RyClientBase::countReceivedPacket(RyNetPacket *packet, bool tcp)
{
  countPacket(myTrackingReceivedMap, packet, tcp);
}

void RyClientBase::countPacket(std::map<unsigned int, Tracker> &counters, RyNetPacket *packet,
                               bool tcp)
{
  if (packet == nullptr)
    return;
  myPacketTrackingMutex.lock();
  // The first packet of a command creates its record. Sent packets are counted after
  // setupPacket(), so their length includes the checksum.
  Tracker &tracker = counters[packet->getCommand()];
  if (tcp)
  {
    ++tracker.packetsTcp;
    tracker.bytesTcp += packet->getLength();
  }
  else
  {
    ++tracker.packetsUdp;
    tracker.bytesUdp += packet->getLength();
  }
  myPacketTrackingMutex.unlock();
}

void RyClientBase::resetPacketCounts()
{
  myPacketTrackingMutex.lock();
  // The start time, the packet counters and the sockets' own counters begin anew together;
  // otherwise the rates would divide by the wrong time.
  myTrackingStarted.setToNow();
  // Records are replaced, not erased, so commands seen before the reset keep their place in the
  // listing.
  for (auto &entry : myTrackingSentMap)
    entry.second = Tracker();
  for (auto &entry : myTrackingReceivedMap)
    entry.second = Tracker();
  myTcpSocket.resetTracking();
  myUdpSocket.resetTracking();
  myPacketTrackingMutex.unlock();
}

namespace
{
/// A total line of the packet counts: packets, bytes and bytes a second,
/// summed over both transports in the short form, apart in the long one.
void logTotalLine(const char *label, long packetsTcp, long bytesTcp, long packetsUdp,
                  long bytesUdp, long seconds, bool shortForm)
{
  // seconds must be at least 1, which logPacketCounts() sees to. Rates are whole numbers: 1500
  // bytes in 60 seconds show as 25, and 50 bytes as 0.
  if (shortForm)
  {
    const long packets = packetsTcp + packetsUdp;
    const long bytes = bytesTcp + bytesUdp;
    RyLog::log(RyLog::Terse, "%-35s %7ld pkts %10ld B %7ld B/sec", label, packets, bytes,
               bytes / seconds);
  }
  else
  {
    RyLog::log(RyLog::Terse,
               "%-35s %7ld tcp pkts %10ld tcp B %7ld tcp B/S %7ld udp pkts %10ld udp B %7ld udp "
               "B/sec",
               label, packetsTcp, bytesTcp, bytesTcp / seconds, packetsUdp, bytesUdp,
               bytesUdp / seconds);
  }
}
}

// Writes a line a command and adds each counter to total, which the caller needs for its sum
// lines. total is added to, not cleared, so it has to come in fresh.
void RyClientBase::logTrackingLines(std::map<unsigned int, Tracker> &counters, Tracker *total,
                                    long seconds, bool shortForm)
{
  // The names are the entries' own texts: the list must not replace an
  // entry while its name is being logged.
  myMapsMutex.lock();
  for (auto &entry : counters)
  {
    const Tracker &t = entry.second;
    // Added before the test that may skip the line, so the total can be larger than the sum of the
    // lines shown.
    total->packetsTcp += t.packetsTcp;
    total->bytesTcp += t.bytesTcp;
    total->packetsUdp += t.packetsUdp;
    total->bytesUdp += t.bytesUdp;
    char label[64];
    const char *dataName = getDataName(entry.first);
    // Numbers below 256 without a listed name get no line. From 256 up the number takes the name's
    // place: 300 shows as "#300".
    if (dataName == nullptr && entry.first < 256)
      continue;
    std::snprintf(label, sizeof(label), "#%u", entry.first);
    const std::string shown = dataName != nullptr ? RyLog::escaped(dataName) : label;
    const char *name = shown.c_str();
    if (shortForm)
      RyLog::log(RyLog::Terse, "%35s %7ld pkts %10ld B %7ld B/sec", name,
                 static_cast<long>(t.packetsTcp) + t.packetsUdp,
                 static_cast<long>(t.bytesTcp) + t.bytesUdp,
                 (static_cast<long>(t.bytesTcp) + t.bytesUdp) / seconds);
    else
      RyLog::log(RyLog::Terse,
                 "%35s %7ld tcp pkts %10ld tcp B %7ld tcp B/S %7ld udp pkts %10ld udp B %7ld "
                 "udp B/s ",
                 name, static_cast<long>(t.packetsTcp), static_cast<long>(t.bytesTcp),
                 static_cast<long>(t.bytesTcp) / seconds, static_cast<long>(t.packetsUdp),
                 static_cast<long>(t.bytesUdp), static_cast<long>(t.bytesUdp) / seconds);
  }
  myMapsMutex.unlock();
}

void RyClientBase::logPacketCounts(bool shortForm)
{
  const char *prefix = myLogPrefix.c_str();
  // Locks are taken in the order myDataMutex, myPacketTrackingMutex and, inside
  // logTrackingLines(), myMapsMutex. Code holding a later one must not wait for an earlier one, or
  // two threads can block each other for good.
  myDataMutex.lock();
  myPacketTrackingMutex.lock();
  long seconds = myTrackingStarted.secondsSince();
  // Right after a reset less than a second has passed, and the rates would divide by 0.
  if (seconds < 1)
    seconds = 1;

  // The sockets count for themselves, and their received numbers also cover packets that the
  // counters above them leave out, such as login packets and those without a handler.
  const long tcpRecvs = myTcpSocket.getRecvs();
  const long tcpBytesRecvd = myTcpSocket.getBytesRecvd();
  const long udpRecvs = myUdpSocket.getRecvs();
  const long udpBytesRecvd = myUdpSocket.getBytesRecvd();
  const long tcpSends = myTcpSocket.getSends();
  const long tcpBytesSent = myTcpSocket.getBytesSent();
  const long udpSends = myUdpSocket.getSends();
  const long udpBytesSent = myUdpSocket.getBytesSent();

  // The counters of one direction, one line a command, then their total.
  auto logDirection = [&](const char *direction, std::map<unsigned int, Tracker> &counters,
                          Tracker *total) {
    RyLog::log(RyLog::Terse, "%s", "");
    RyLog::log(RyLog::Terse, "%s%s tracking (active %d seconds):", prefix, direction,
               static_cast<int>(seconds));
    // Fills total as it goes, so the sum line has to come after it.
    logTrackingLines(counters, total, seconds, shortForm);
    RyLog::log(RyLog::Terse, "%s", "");
    std::string label = std::string("Total ") + direction;
    logTotalLine(label.c_str(), total->packetsTcp, total->bytesTcp, total->packetsUdp,
                 total->bytesUdp, seconds, shortForm);
  };

  // Outlives the listing of its direction, because the last line adds it to the sent total.
  Tracker received;
  logDirection("Received", myTrackingReceivedMap, &received);
  if (!shortForm)
    RyLog::log(RyLog::Terse,
               "%-35s %7ld tcp rcvs %10ld tcp B %7ld tcp B/S %7ld udp rcvs %10ld udp B %7ld udp "
               "B/sec",
               "Low level Sockets Received", tcpRecvs, tcpBytesRecvd, tcpBytesRecvd / seconds,
               udpRecvs, udpBytesRecvd, udpBytesRecvd / seconds);

  Tracker sent;
  logDirection("Sent", myTrackingSentMap, &sent);
  if (!shortForm)
    RyLog::log(RyLog::Terse,
               "%-35s %7ld tcp snds %10ld tcp B %7ld tcp B/S %7ld udp pkts %10ld udp B %7ld udp "
               "B/sec",
               "Low level Sockets Sent", tcpSends, tcpBytesSent, tcpBytesSent / seconds, udpSends,
               udpBytesSent, udpBytesSent / seconds);

  RyLog::log(RyLog::Terse, "%s", "");
  // Each sum starts from a long, so the two directions are added in that type. In the short form
  // the two transports are then put together as well.
  logTotalLine("Total Sent and Received", static_cast<long>(received.packetsTcp) + sent.packetsTcp,
               static_cast<long>(received.bytesTcp) + sent.bytesTcp,
               static_cast<long>(received.packetsUdp) + sent.packetsUdp,
               static_cast<long>(received.bytesUdp) + sent.bytesUdp, seconds, shortForm);
  RyLog::log(RyLog::Terse, "%s", "");
  myPacketTrackingMutex.unlock();
  myDataMutex.unlock();
}
