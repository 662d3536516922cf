/*
 * Runs the server's side of one client connection, from the introduction queued at construction
 * through login to requests, commands and the final drop. processTcp is the regular turn: bytes
 * read there come back as packets through processPacket, which picks a handler by command number
 * and connection state. Functors answer through the send methods, which take a missing command
 * number from a stack of running commands; TCP packets are queued and written later. Replies count
 * against the client's own bound and a shared total, and reading pauses while there is no room.
 * Slow and idle commands wait in mutex-guarded queues for another thread, which has stacks of its
 * own.
 */
#include "RyServerClient.h"
#include <algorithm>

#include <arpa/inet.h>
#include <cmath>
#include <cstring>
#include <poll.h>
#include <linux/sockios.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <strings.h>

#include "RyLog.h"
#include "RyNetPacket.h"
#include "RyServerClientData.h"
#include "RyServerData.h"
#include "RyUtil.h"

namespace
{
// Reserved commands of the protocol, as the server sees them.
enum
{
  CMD_SHUTDOWN = 1,
  CMD_INTRODUCTION = 2,
  CMD_UDP_INTRODUCTION = 3,
  CMD_UDP_CONFIRMATION = 4,
  CMD_CONNECTED = 5,
  // Shares the number 5 with CMD_TCP_ONLY without clashing, because the direction decides: sent by
  // the server it accepts a login, received from the client it asks for TCP only.
  CMD_TCP_ONLY = 5,
  CMD_REJECTED = 6,
  CMD_USE_TCP_ONLY = 7,
  CMD_LIST = 129,
  // Also one number with two directions: 129 goes out as the list of command names and comes in as
  // a request for a command.
  CMD_REQUEST = 129,
  CMD_REQUEST_STOP = 130,
  CMD_LIST_ARGRET = 131,
  CMD_LIST_GROUP_AND_FLAGS = 133
};

// Longest user name a login may carry.
const int MAX_USER_LENGTH = 512;
// How long a refused connection is kept for its refusal to be written.
const int REFUSAL_WRITE_MS = 1000;
// Clients dropped for replies they did not read, of every server: logged
// once per interval.
RyLogLimiter ourStalledLog(10000);
}

// Leaves the client in STATE_SENT_INTRO with its introduction queued but not yet written. A
// udpPort of 0 means TCP only, and since the introduction itself carries that 0, the client counts
// as told already. Null strings are stored as empty ones.
RyServerClient::RyServerClient(RySocket *tcpSocket, unsigned int udpPort, uint32_t authKey,
                               uint32_t introKey, SendUdpFunctor *sendUdpCallback,
                               DataMap *dataMap, RyMutex *dataMutex, const char *passwordKey,
                               const char *serverKey,
                               std::shared_ptr<const RyServerUserInfo> userInfo, int rejecting,
                               const char *rejectingString, bool debugLogging,
                               const char *serverClientName, bool logPasswordFailureVerbosely,
                               bool allowSlowPackets, bool allowIdlePackets)
  : myState(STATE_SENT_INTRO), myProcessPacketCB(this, &RyServerClient::processPacket, nullptr, true),
    myDebugLogging(debugLogging),
    myVerboseLogLevel(debugLogging ? RyLog::Normal : RyLog::Verbose),
    myLogPasswordFailureVerbosely(logPasswordFailureVerbosely), myAuthKey(authKey),
    myIntroKey(introKey), mySendUdpCB(sendUdpCallback), myTcpOnly(udpPort == 0),
    myToldTcpOnly(udpPort == 0), myPasswordKey(passwordKey != nullptr ? passwordKey : ""),
    myServerKey(serverKey != nullptr ? serverKey : ""), myUserInfo(std::move(userInfo)),
    myRejecting(rejecting), myRejectingString(rejectingString != nullptr ? rejectingString : ""),
    myDataMap(dataMap), myDataMutex(dataMutex), myAllowSlowPackets(allowSlowPackets),
    myAllowIdlePackets(allowIdlePackets)
{
  // The bottom entry 0 stands for no command running. A packet without a command that is sent
  // outside a handler then finds 0 in setupPacket and is refused.
  myCommandStack.push_back(0);
  mySlowPacketsMutex.setLogName("RyServerClient::mySlowPacketsMutex");
  myIdlePacketsMutex.setLogName("RyServerClient::myIdlePacketsMutex");
  myLogPrefix = std::string(serverClientName != nullptr ? serverClientName : "") + ": ";

  if (tcpSocket != nullptr)
    myTcpSocket.transfer(tcpSocket);
  myTcpSocket.setNonBlocking();
  myIPString = myTcpSocket.getIPString();
  // The raw number in network byte order. It keys the log limiters and the login throttle, so it
  // has to be set before setPeerLogs builds its keys from it.
  myPeerAddress = myTcpSocket.getAddress()->sin_addr.s_addr;
  myTcpReceiver.setSocket(&myTcpSocket);
  myTcpReceiver.setPacketCallback(&myProcessPacketCB);
  myTcpReceiver.setLogPrefix(myLogPrefix.c_str());
  myOwnActivityLog.setKeyedBounds(8, 64);
  // Two nulls select the client's own limiters, so that lines can be limited before shared
  // limiters are handed in.
  setPeerLogs(nullptr, nullptr);
  myTcpSender.setSocket(&myTcpSocket);
  myTcpSender.setLogPrefix(myLogPrefix.c_str());
  myTcpSender.setDetailedLogging(myDebugLogging);
  // The login time limit checked in processTcp counts from here.
  myStateStart.setToNow();

  // Room for the version, the ports, the keys and a password key of up to
  // 99 characters.
  RyNetPacket packet(256);
  // The client reads these fields by position, so their order is part of the protocol. myAuthKey
  // is what the client must send back by UDP (processAuthPacket), while myIntroKey is what the
  // server puts into its own UDP introduction.
  packet.setCommand(CMD_INTRODUCTION);
  packet.writeString("alpha");
  packet.writeUInt16(static_cast<uint16_t>(udpPort));
  packet.writeUInt32(myAuthKey);
  packet.writeUInt32(myIntroKey);
  packet.writeString(myPasswordKey.c_str());
  // Written by the server once it has set the client up (writeQueuedNow).
  sendPacketTcp(&packet);
  // Comes after the introduction was queued and counted, so the traffic figures and their clock
  // start with what follows it.
  resetTracking();
}

// Writes without waiting for the next processTcp. The result is not looked at here; the state
// stays as it is, and a broken connection shows in a later pass.
void RyServerClient::writeQueuedNow()
{
  myTcpSender.sendData();
}

// Gives back what the client still holds in the shared total, detaches receiver and sender before
// the socket they point to is closed, then frees the requests and the packets still queued for the
// slow and idle thread.
RyServerClient::~RyServerClient()
{
  // Said while the line's limiter is still there.
  myTcpSender.dropQueued();
  // Whatever work of the client's still counts leaves the bound of all.
  if (mySharedQueued != nullptr && !myWorkLetGo.exchange(true))
    *mySharedQueued -= myWorkHeld.load();
  // Receiver and sender let go of the socket first, so that neither is left pointing at a closed
  // one.
  myTcpReceiver.setSocket(nullptr);
  myTcpSender.setSocket(nullptr);
  myTcpSocket.close();
  for (auto &entry : myRequests)
  {
    // Read before the delete, because the request is the way to its data. The functor is called
    // only after the request is gone, so it never runs beside a request about to be freed.
    RyServerData *data = entry.second->getServerData();
    delete entry.second;
    entry.second = nullptr;
    if (data != nullptr)
      data->callRequestChangedFunctor();
  }
  myRequests.clear();
  // The queues own their packets, which are copies made in queueSlowIdlePacket. Those that
  // processQueue did not reach are freed here.
  for (RyNetPacket *packet : mySlowPackets)
    delete packet;
  for (RyNetPacket *packet : myIdlePackets)
    delete packet;
  // Overwrites the keys in place before the strings give their memory back.
  std::fill(myPasswordKey.begin(), myPasswordKey.end(), '\0');
  std::fill(myServerKey.begin(), myServerKey.end(), '\0');
}

// Every change of state also restarts its clock. Both the login time limit and the time allowed
// for writing a refusal are measured from it, so the state should not be stored directly.
void RyServerClient::setState(ClientState state)
{
  myState.store(state);
  myStateStart.setToNow();
}

// Returns null for an unknown command or when there is no map. The mutex covers the lookup alone:
// callers use the pointer after it is released, so they rely on the entry outliving that use.
RyServerData *RyServerClient::findData(unsigned int command)
{
  if (myDataMap == nullptr)
    return nullptr;
  if (myDataMutex != nullptr)
    myDataMutex->lock();
  auto it = myDataMap->find(command);
  RyServerData *data = it != myDataMap->end() ? it->second : nullptr;
  if (myDataMutex != nullptr)
    myDataMutex->unlock();
  return data;
}

// Turns an unknown command into an empty string, because the result is passed straight to a %s in
// the log calls.
const char *RyServerClient::nameForLog(unsigned int command)
{
  const char *name = findCommandName(command);
  return name != nullptr ? name : "";
}

// Searches by name through the map, so its cost grows with the number of commands. If two entries
// share a name, the one with the lower position in the map's order wins. 0 means not found, the
// same value that setupPacket treats as no command.
unsigned int RyServerClient::findCommandFromName(const char *commandName)
{
  if (commandName == nullptr || commandName[0] == '\0' || myDataMap == nullptr)
    return 0;
  unsigned int command = 0;
  if (myDataMutex != nullptr)
    myDataMutex->lock();
  for (const auto &entry : *myDataMap)
    if (std::strcmp(entry.second->getName(), commandName) == 0)
    {
      command = entry.first;
      break;
    }
  if (myDataMutex != nullptr)
    myDataMutex->unlock();
  return command;
}

const char *RyServerClient::findCommandName(unsigned int command)
{
  RyServerData *data = findData(command);
  return data != nullptr ? data->getName() : nullptr;
}

// A null argument falls back to the client's own limiter, so myPeerLog and myActivityLog are never
// null after this. The receiver and the sender get the same peer limiter, keyed by the address.
void RyServerClient::setPeerLogs(RyLogLimiter *peerLog, RyLogLimiter *activityLog)
{
  myPeerLog = peerLog != nullptr ? peerLog : &myOwnPeerLog;
  myActivityLog = activityLog != nullptr ? activityLog : &myOwnActivityLog;
  myTcpReceiver.setLogLimiter(myPeerLog, std::to_string(myPeerAddress));
  myTcpSender.setLogLimiter(myPeerLog, std::to_string(myPeerAddress));
}

namespace
{
// Builds the limiter key from the kind of line and the address, so each kind from each address is
// limited apart. The kind "rogue" from an address whose raw number is 16777343 gives the key
// "rogue 16777343".
bool allowLine(RyLogLimiter *limiter, const char *kind, uint32_t address, std::string *leftOut)
{
  return RyLogLimiter::allowLine(limiter, std::string(kind) + " " + std::to_string(address),
                                 leftOut);
}
}

// For complaints about what the peer sent. They use another limiter than the lines about
// connecting and leaving, so that a burst of one does not use up the lines of the other.
bool RyServerClient::allowPeerLine(const char *kind, std::string *leftOut)
{
  return allowLine(myPeerLog, kind, myPeerAddress, leftOut);
}

// For connections made, refused and ended, as opposed to complaints about single packets.
bool RyServerClient::allowActivityLine(const char *kind, std::string *leftOut)
{
  return allowLine(myActivityLog, kind, myPeerAddress, leftOut);
}

// Access is open when the server has no user info or the command has no group. Otherwise the user
// needs that very group or the group "all". The groups are filled in at login, so before it a
// grouped command is denied whenever user info exists.
bool RyServerClient::hasGroupAccess(const char *group)
{
  if (!myUserInfo || group == nullptr || group[0] == '\0')
    return true;
  return myGroups.count(group) > 0 || myGroups.count("all") > 0;
}

// --- traffic ---------------------------------------------------------------

bool RyServerClient::processTcp(const Turn &turn, int readiness)
{
  // One pass over the connection: the state is checked, then requests are read, then replies
  // written, then the bounds judged. True keeps the client and false says it is finished. The
  // counters reset here hold this pass's figures only.
  myTurnNow = turn.now;
  myPacketsRead = 0;
  myBytesWritten = 0;
  myWantsRoom = false;
  ClientState state = myState.load();
  if (state == STATE_REJECTED)
  {
    // Set for a login that was not judged at all: nothing more is written to it, not even what is
    // queued.
    if (myCloseAtOnce)
      return false;
    // The refusal goes out as the socket takes it, without holding up the
    // loop: the connection ends once it is written (closing delivers what
    // was written), or after a short while for a peer that reads nothing.
    if (!myTcpSender.sendData())
      return false;
    // Kept while some of the refusal is unwritten and less than 1000 ms have passed since the
    // state changed: at 999 ms it stays, at 1000 ms it ends even with bytes left.
    return myTcpSender.getQueuedCount() > 0 &&
           myStateStart.msecTo(turn.started) < REFUSAL_WRITE_MS;
  }
  // A disconnected client must stay alive while slow or idle packets wait, because processQueue
  // runs their functors with a pointer to this object.
  if (state == STATE_DISCONNECTED)
    return myHaveSlowPackets.load() || myHaveIdlePackets.load();
  // Only a client that has not logged in is timed here. Once the state moves on, this limit no
  // longer applies.
  if (state == STATE_SENT_INTRO && myStateStart.msecTo(turn.started) >= myLoginTimeLimit)
  {
    RyLog::log(static_cast<RyLog::LogLevel>(myVerboseLogLevel), "%sTook too long for %s to connect",
               myLogPrefix.c_str(), myIPString.c_str());
    return false;
  }
  // Reached when the introduction offered a UDP port and TCP only was chosen afterwards. The flag
  // makes sure the client is told once.
  if (myTcpOnly.load() && !myToldTcpOnly)
  {
    RyNetPacket packet;
    packet.setCommand(CMD_USE_TCP_ONLY);
    sendPacketTcp(&packet);
    myToldTcpOnly = true;
  }
  // What the server's look at all connections found (a closed or failed
  // one reads as both, so that the read or the write finds out).
  const bool unknown = readiness == READINESS_UNKNOWN;
  // poll reports these three conditions without being asked for them, so a broken connection is
  // treated as both readable and writable.
  const bool broken = !unknown && (readiness & (POLLERR | POLLHUP | POLLNVAL)) != 0;
  // Input that the receiver has already taken from the socket no longer shows in poll, so it has
  // to be asked about separately. Without that, a packet left over from the last pass could wait
  // until new bytes arrive.
  const bool readable =
    unknown || broken || (readiness & POLLIN) != 0 || myTcpReceiver.hasBufferedInput();
  const bool writable = unknown || broken || (readiness & POLLOUT) != 0;
  // Replies of this client's that were refused room since its last pass
  // (and during this one's requests) wait for room as a request does.
  bool refused = myRoomRefused.load(std::memory_order_relaxed);
  // Cleared before reading, so that a refusal met by the requests of this pass sets it again and
  // is picked up after the reading.
  if (refused)
    myRoomRefused.store(false, std::memory_order_relaxed);

  // Back-pressure: while its replies wait, a client's requests wait in the
  // system's buffers, and its sending stops there. A request is read only
  // while the largest reply it could make has room, and only up to the
  // client's share of the server's pass.
  bool waitsForRoom = false;
  // With no packets allowed in this pass, or with an earlier request's work still pending, nothing
  // is read and the input stays where it is.
  if (readable && myPacketsPerPass > 0 && !myRequestsHeld)
  {
    // roomFor is used rather than hasRoomFor, because waitsForRoom already records the outcome and
    // the refusal flag is meant for replies that were turned away.
    if (!roomFor(LARGEST_REPLY))
      waitsForRoom = true;
    else
    {
      // The receiver asks this to learn whether it may go on. With myPacketsPerPass at 3 and room
      // throughout, the first two calls say yes and the third, reaching 3, says no. Stopping for
      // the count leaves waitsForRoom false, so it is not mistaken for a lack of room.
      const std::function<bool()> goOn = [this, &waitsForRoom]() {
        ++myPacketsRead;
        // What the last request began waits, and the rest of it with it.
        if (myPacketsRead >= myPacketsPerPass || myRequestsHeld)
          return false;
        waitsForRoom = !roomFor(LARGEST_REPLY);
        return !waitsForRoom;
      };
      if (!myTcpReceiver.receivePacket(&goOn))
      {
        RyLog::log(static_cast<RyLog::LogLevel>(myVerboseLogLevel),
                   "%sTrouble receiving tcp data from %s", myLogPrefix.c_str(),
                   myIPString.c_str());
        // The connection is over for traffic, but the object lives on while queued slow or idle
        // work still refers to it.
        setState(STATE_DISCONNECTED);
        return myHaveSlowPackets.load() || myHaveIdlePackets.load();
      }
    }
  }
  if (myRoomRefused.load(std::memory_order_relaxed))
  {
    // Joins refusals made during this pass to those from before it, and leaves the flag clear for
    // the next one.
    refused = true;
    myRoomRefused.store(false, std::memory_order_relaxed);
  }
  // Only a connection that would take bytes is written to; one that takes
  // nothing is only watched for its backlog time-out.
  if (myBytesPerPass != 0 && writable)
  {
    // Writes at most this pass's allowance and reports in myBytesWritten how much went out, which
    // feeds the figures below.
    if (!myTcpSender.sendData(myBytesPerPass, &myBytesWritten))
    {
      RyLog::log(static_cast<RyLog::LogLevel>(myVerboseLogLevel),
                 "%sTrouble sending tcp data to %s", myLogPrefix.c_str(), myIPString.c_str());
      setState(STATE_DISCONNECTED);
      return myHaveSlowPackets.load() || myHaveIdlePackets.load();
    }
  }
  else if (!writable && myTcpSender.backedUpAt(turn.started))
  {
    // Only a socket that takes nothing gets here. A writable one that was merely given no
    // allowance in this pass is not judged by the backlog time-out.
    setState(STATE_DISCONNECTED);
    return myHaveSlowPackets.load() || myHaveIdlePackets.load();
  }
  if (myBytesWritten > 0)
  {
    // The old figure is faded to the present before the new bytes are added, so this must come
    // before myGivenAt moves. If 1000 bytes were given one half-life ago and 200 went out now, the
    // result is 500 + 200 = 700.
    myGiven = getGivenLately() + static_cast<double>(myBytesWritten);
    myGivenAt = turn.now;
  }
  // A negative time means not set yet. The first pass to get here stamps it even if nothing was
  // written, so that later readers have a starting point.
  if (myBytesWritten > 0 || myLastWrittenAt < 0)
    myLastWrittenAt = turn.now;
  // Taken after the write, so that what has just left the queue no longer counts.
  const long held = getHeld();
  // Nothing of its own waits, and its connection would take an answer (one
  // that reads nothing has filled the system's buffers), yet the others'
  // replies left no room for what it asked: only the server can make room.
  myWantsRoom = myPacketsPerPass > 0 && held == 0 && writable && (waitsForRoom || refused);
  // Remembers the number of the turn in which the wait began, not a time. It stays put while the
  // wait lasts and goes back to -1 as soon as the client stops wanting room.
  if (!myWantsRoom)
    myRoomWaitBegan = -1;
  else if (myRoomWaitBegan < 0)
    myRoomWaitBegan = turn.number;
  // Over its bound: its own, or its share of all once a turn began with
  // no room in all; it stays over as long as it holds more than its share,
  // so that room others free for a while does not start its time again.
  const bool overOwn = held > mySendQueueBound;
  // With an own bound of 1000 and a share of 400, a client holding 600 starts the clock only in a
  // turn that began full in all, while one holding 1100 starts it at once. Either way it stops
  // only when the client is down to 400.
  if (!overOwn && held <= shareOfAll())
    myOverBoundSince = -1;
  else if (myOverBoundSince < 0)
  {
    if (overOwn || turn.fullInAll)
      myOverBoundSince = turn.now;
  }
  else
  {
    // A negative mySendStalledMs turns this drop off. The time must be exceeded, not just reached.
    if (mySendStalledMs >= 0 && turn.now - myOverBoundSince > mySendStalledMs)
    {
      long leftOut = 0;
      if (ourStalledLog.allow(&leftOut))
        RyLog::log(RyLog::Normal,
                   "%s%s read too little of its replies: %ld bytes of them waited for more than "
                   "%d ms; dropped (%ld more such clients dropped and not logged)",
                   myLogPrefix.c_str(), myIPString.c_str(), getTcpQueuedBytes(), mySendStalledMs,
                   leftOut);
      // Must happen while the socket is still open, since it sets how the later close behaves.
      resetOnClose();
      setState(STATE_DISCONNECTED);
      return myHaveSlowPackets.load() || myHaveIdlePackets.load();
    }
  }
  // A goodbye read in this pass ends the connection now.
  if (myState.load() == STATE_DISCONNECTED)
    return myHaveSlowPackets.load() || myHaveIdlePackets.load();
  return true;
}

// Sorts a packet by its command and by the state as it was on arrival. The reserved commands come
// first, and what remains goes to handleCommand once the client is logged in. The tcp argument
// says how the packet came, which decides its traffic counter and, for plain commands, how the
// answer travels.
void RyServerClient::processPacket(RyNetPacket *packet, bool tcp)
{
  if (packet == nullptr)
    return;
  // Handlers read the arguments from the start, whatever has read from the packet before.
  packet->resetRead();
  unsigned int command = packet->getCommand();
  ClientState state = myState.load();
  const char *prefix = myLogPrefix.c_str();
  RyLog::LogLevel verbose = static_cast<RyLog::LogLevel>(myVerboseLogLevel);
  // Every line a peer can repeat packet after packet is logged once per
  // interval, with the count of those left out.
  std::string more;

  // Accepted only while the introduction is unanswered. handleLogin always leaves that state, so a
  // connection gets a single login attempt and a second introduction ends in the branch below.
  if (command == CMD_INTRODUCTION && state == STATE_SENT_INTRO)
    handleLogin(packet);
  else if (command == CMD_INTRODUCTION)
  {
    if (allowPeerLine("introduction again", &more))
      RyLog::log(RyLog::Terse, "%sReceived introduction when not in intro mode%s", prefix,
                 more.c_str());
  }
  else if (command == CMD_UDP_INTRODUCTION)
  {
    if (!myTcpOnly.load())
    {
      if (allowPeerLine("udp introduction over tcp", &more))
        RyLog::log(RyLog::Normal,
                   "%sGot UDP introduction over tcp, assuming client only wants tcp data.%s",
                   prefix, more.c_str());
      // From here on sendPacketUdp goes over TCP, and the next processTcp pass tells the client
      // so.
      myTcpOnly = true;
    }
  }
  else if (command == CMD_UDP_CONFIRMATION &&
           (state == STATE_SENT_INTRO || state == STATE_CONNECTED))
  {
    // Covers the direction from server to client. The opposite direction has its own flag, set in
    // processAuthPacket when a datagram with the right key arrives.
    myUdpConfirmedTo = true;
    RyLog::log(verbose, "%s: udp connection to client confirmed.", prefix);
  }
  else if (command == CMD_UDP_CONFIRMATION)
  {
    if (allowPeerLine("udp confirmation", &more))
      RyLog::log(RyLog::Normal, "%sReceived udp confirmation when not connected.%s", prefix,
                 more.c_str());
  }
  else if (command == CMD_TCP_ONLY)
  {
    RyLog::log(verbose, "%sClient only wants tcp data.", prefix);
    // Taken in any state, so a client may ask for this even before its login.
    myTcpOnly = true;
  }
  else if (command == CMD_SHUTDOWN)
  {
    if (allowActivityLine("disconnected", &more))
      RyLog::log(RyLog::Normal, "%sClient from %s has disconnected.%s", prefix, myIPString.c_str(),
                 more.c_str());
    // Only marks the client. The rest of the pass still runs, and processTcp then reports the end.
    setState(STATE_DISCONNECTED);
  }
  else if (command == CMD_REQUEST && state == STATE_CONNECTED)
    handleRequest(packet, tcp);
  else if (command == CMD_REQUEST)
  {
    if (allowPeerLine("request before login", &more))
      RyLog::log(RyLog::Normal, "%sGot a request while not connected (from %s).%s", prefix,
                 myIPString.c_str(), more.c_str());
  }
  else if (command == CMD_REQUEST_STOP && state == STATE_CONNECTED)
    handleRequestStop(packet, tcp);
  else if (command == CMD_REQUEST_STOP)
  {
    if (allowPeerLine("request stop before login", &more))
      RyLog::log(RyLog::Normal, "%sGot a requeststop while not connected (from %s).%s", prefix,
                 myIPString.c_str(), more.c_str());
  }
  else if (state == STATE_CONNECTED)
    handleCommand(packet, tcp);
  else if (allowPeerLine("rogue", &more))
    RyLog::log(RyLog::Terse, "%sRogue packet command %s (%u) from %s in state %d%s", prefix,
               nameForLog(command), command, myIPString.c_str(), static_cast<int>(state),
               more.c_str());
}

// Judges the login in a fixed order: penalised address, server refusing connections, password,
// size of the command list, admission. The first check that fails settles it, and each refusal
// ends in STATE_REJECTED, from which processTcp closes the connection.
void RyServerClient::handleLogin(RyNetPacket *packet)
{
  const char *prefix = myLogPrefix.c_str();
  // A penalised address's login is not judged: its connection closes
  // before the password is looked at, so that the closing tells nothing.
  if (myLoginThrottle != nullptr && myLoginThrottle->isPenalised(myPeerAddress))
  {
    RyLog::log(static_cast<RyLog::LogLevel>(myVerboseLogLevel),
               "%sClosing a login from %s unchecked: too many failed logins from there",
               prefix, myIPString.c_str());
    setState(STATE_REJECTED);
    // Makes processTcp end the connection without the write that other refusals get.
    myCloseAtOnce = true;
    return;
  }
  char user[MAX_USER_LENGTH];
  unsigned char password[16];
  uint16_t udpPort = packet->readUInt16();
  packet->bufToStr(user, sizeof(user));
  packet->bufToData(password, sizeof(password));
  // A login that ends early has no digest to check: it is refused like a
  // wrong password rather than let through with a digest of zeros.
  bool complete = packet->isValid();

  // Comes before the password check, so the reply says nothing about the password and the attempt
  // does not count as a failed login.
  if (myRejecting != 0)
  {
    RyNetPacket reply;
    reply.setCommand(CMD_REJECTED);
    reply.writeInt16(static_cast<int16_t>(myRejecting));
    reply.writeString(myRejectingString.c_str());
    sendPacketTcp(&reply);
    std::string more;
    // Only code 2 is logged here, because the text then names the central server. The client gets
    // the code and the text in any case.
    if (myRejecting == 2 && allowActivityLine("rejected", &more))
      RyLog::log(RyLog::Normal,
                 "%sRejected connection from %s since we're using a central server at %s%s",
                 prefix, myIPString.c_str(), myRejectingString.c_str(), more.c_str());
    setState(STATE_REJECTED);
    return;
  }
  // Completeness is tested first, so a shortened packet never reaches the password check. Without
  // user info any complete login passes.
  if (!complete ||
      (myUserInfo && !myUserInfo->matchUserPassword(user, password, myPasswordKey.c_str(),
                                                    myServerKey.c_str(),
                                                    myLogPasswordFailureVerbosely)))
  {
    std::memset(password, 0, sizeof(password));
    refuseLogin(user);
    return;
  }
  std::memset(password, 0, sizeof(password));

  // Has to be done before the lists are built, because hasGroupAccess decides from these groups
  // which commands are listed.
  if (myUserInfo)
    myGroups = myUserInfo->getUsersGroups(user);
  // The list goes in one packet of each kind: a client that cannot be sent
  // it would wait for it until its own time-out, so it is told now.
  RyNetPacket lists[3];
  int entries = 0;
  if (!buildListPackets(lists, &entries))
  {
    RyLog::log(RyLog::Terse,
               "%sThe data list (%d entries) does not fit in one packet; refusing the connection "
               "from %s",
               prefix, entries, myIPString.c_str());
    RyNetPacket reply;
    reply.setCommand(CMD_REJECTED);
    reply.writeInt16(REJECT_DATA_LIST_TOO_LARGE);
    reply.writeString("The server's data list is too large to send in one packet");
    sendPacketTcp(&reply);
    setState(STATE_REJECTED);
    return;
  }
  // Judged right, but the user, its address or the server may hold all the
  // connections they may have: told so, in words the user is shown.
  if (myLoginAdmission)
  {
    // An empty answer admits the client; any other text is sent as the reason. The user is passed
    // as null when there is no user info, because the name was then never checked. This is the
    // last check, so nothing later refuses a client that was admitted.
    const std::string refusal = myLoginAdmission(this, myUserInfo ? user : nullptr);
    if (!refusal.empty())
    {
      RyNetPacket reply;
      reply.setCommand(CMD_REJECTED);
      reply.writeInt16(REJECT_TOO_MANY_CONNECTIONS);
      reply.writeString(refusal.c_str());
      sendPacketTcp(&reply);
      setState(STATE_REJECTED);
      return;
    }
  }
  // Combines the address of the TCP connection with the port the client named in its login. It is
  // provisional: processAuthPacket replaces both with the source of the client's first valid
  // datagram.
  myUdpSin.sin_family = AF_INET;
  myUdpSin.sin_addr = myTcpSocket.getAddress()->sin_addr;
  myUdpSin.sin_port = htons(udpPort);
  std::string more;
  if (allowActivityLine("connected", &more))
  {
    if (myUserInfo)
      RyLog::log(RyLog::Normal, "%sClient connected from %s with user %s%s", prefix,
                 myIPString.c_str(), RyLog::escaped(user).c_str(), more.c_str());
    else
      RyLog::log(RyLog::Normal, "%sClient connected from %s%s", prefix, myIPString.c_str(),
                 more.c_str());
  }

  // The acceptance is queued ahead of the lists, so that the client learns it is connected before
  // it receives them.
  RyNetPacket connected;
  connected.setCommand(CMD_CONNECTED);
  sendPacketTcp(&connected);
  setState(STATE_CONNECTED);
  sendListPacket(lists);
  // The key lets the client recognise this datagram as coming from the server it is logging in to.
  // A TCP-only client has no use for it.
  if (!myTcpOnly.load())
  {
    RyNetPacket udpIntro;
    udpIntro.setCommand(CMD_UDP_INTRODUCTION);
    udpIntro.writeInt32(static_cast<int32_t>(myIntroKey));
    sendPacketUdp(&udpIntro);
  }
}

// Answers first and counts the failure afterwards, so even the attempt that starts a pause gets
// its refusal. Later ones from that address are closed unanswered by handleLogin.
void RyServerClient::refuseLogin(const char *user)
{
  std::string more;
  if (allowActivityLine("login refused", &more))
    RyLog::log(RyLog::Normal, "%sRejected user '%s' or password from %s%s", myLogPrefix.c_str(),
               RyLog::escaped(user).c_str(), myIPString.c_str(), more.c_str());
  setState(STATE_REJECTED);
  sendRefusal();
  if (myLoginThrottle == nullptr)
    return;
  // Each failure raises the address's penalty: beyond a few, the address
  // is paused and nothing from it is judged until the pause is over.
  long long pause = myLoginThrottle->failed(myPeerAddress);
  // A result of 0 means the failure was counted but no pause applies yet. Otherwise it is the
  // length of the pause in milliseconds.
  if (pause > 0)
    RyLog::log(RyLog::Normal,
               "%sToo many failed logins from %s: its connections are closed unchecked for %lld ms",
               myLogPrefix.c_str(), myIPString.c_str(), pause);
}

// Sends one and the same reply, without a reason, for an unknown user, a wrong password or a
// shortened login, so the client cannot tell which it was.
void RyServerClient::sendRefusal()
{
  RyNetPacket reply;
  reply.setCommand(CMD_REJECTED);
  reply.writeInt16(REJECT_BAD_LOGIN);
  reply.writeString("");
  sendPacketTcp(&reply);
}

// The three packets have already passed the size check in buildListPackets, which is why the
// results of sending them are not examined.
void RyServerClient::sendListPacket(RyNetPacket lists[3])
{
  for (int i = 0; i < 3; ++i)
    sendPacketTcp(&lists[i]);
}

// Fills three packets in step, each a count followed by entries that begin with the command
// number: names with descriptions, arguments with returns, groups with flags. Returns false if any
// of them is too large, and still reports the number of entries so that the caller can log it.
bool RyServerClient::buildListPackets(RyNetPacket lists[3], int *entries)
{
  RyNetPacket &names = lists[0];
  RyNetPacket &argRet = lists[1];
  RyNetPacket &groupFlags = lists[2];
  names.setCommand(CMD_LIST);
  argRet.setCommand(CMD_LIST_ARGRET);
  groupFlags.setCommand(CMD_LIST_GROUP_AND_FLAGS);
  // Placeholders of two bytes, since the count is known only after the loop. The real number is
  // written over them at the end.
  names.writeUInt16(0);
  argRet.writeUInt16(0);
  groupFlags.writeUInt16(0);

  int count = 0;
  // Held for the whole loop, so the three packets describe the same set of commands and agree on
  // the count.
  if (myDataMutex != nullptr)
    myDataMutex->lock();
  if (myDataMap != nullptr)
    for (const auto &entry : *myDataMap)
    {
      RyServerData *data = entry.second;
      // Skipped in all three packets alike, so a client is not shown commands it has no access to.
      if (!hasGroupAccess(data->getCommandGroup()))
        continue;
      ++count;
      names.writeUInt16(static_cast<uint16_t>(entry.first));
      names.writeString(data->getName());
      names.writeString(data->getDescription());
      argRet.writeUInt16(static_cast<uint16_t>(entry.first));
      argRet.writeString(data->getArgumentDescription());
      argRet.writeString(data->getReturnDescription());
      groupFlags.writeUInt16(static_cast<uint16_t>(entry.first));
      groupFlags.writeString(data->getCommandGroup());
      groupFlags.writeString(data->getDataFlagsString().c_str());
    }
  if (myDataMutex != nullptr)
    myDataMutex->unlock();
  *entries = count;

  // The count travels in 16 bits, so 65535 entries are the most that can be stated.
  bool fits = count <= 0xffff;
  for (int i = 0; i < 3; ++i)
  {
    RyNetPacket &list = lists[i];
    // The footer is added only when the packet is sent, so its room must be counted here already.
    if (!list.isValid() || list.getLength() + RyNetPacket::FOOTER_LENGTH > RyNetPacket::MAX_LENGTH)
    {
      fits = false;
      continue;
    }
    // Writing happens at the current length. Setting the length back to the end of the header
    // makes the count land on the placeholder, and restoring it keeps the entries: with 12
    // commands the two zero bytes become 12 and the rest is untouched.
    uint16_t length = list.getLength();
    list.setLength(list.getHeaderLength());
    list.writeUInt16(static_cast<uint16_t>(count));
    list.setLength(length);
  }
  return fits;
}

// Handles a datagram that claims to belong to this client, where sin is the address it came from.
// The key in its first four bytes must equal the one sent in the introduction; otherwise nothing
// about the client changes.
void RyServerClient::processAuthPacket(RyNetPacket *packet, sockaddr_in *sin)
{
  if (packet == nullptr || sin == nullptr)
    return;
  packet->resetRead();
  uint32_t authKey = packet->readUInt32();
  if (!packet->isValid() || authKey != myAuthKey)
  {
    std::string more;
    if (allowPeerLine("udp key", &more))
      RyLog::log(RyLog::Terse,
                 "RyServerClient: authKey given does not match actual authKey, horrible error.%s",
                 more.c_str());
    return;
  }
  RyLog::LogLevel verbose = static_cast<RyLog::LogLevel>(myVerboseLogLevel);
  // The two can differ when address translation lies between the peers. That is only logged, since
  // the actual source port is what replies must go to. Both ports are in network byte order, hence
  // ntohs for the log.
  if (sin->sin_port != myUdpSin.sin_port)
    RyLog::log(verbose, "Client says it is using port %u but is using port %u\n",
               static_cast<unsigned int>(ntohs(myUdpSin.sin_port)),
               static_cast<unsigned int>(ntohs(sin->sin_port)));
  // Set, and the address learnt, before the check for room, so this much is kept even when the
  // answer has to be left out.
  myUdpConfirmedFrom = true;
  myUdpSin.sin_family = AF_INET;
  myUdpSin.sin_port = sin->sin_port;
  myUdpSin.sin_addr = sin->sin_addr;
  RyLog::log(verbose, "Client connected to server on udp port %u",
             static_cast<unsigned int>(ntohs(myUdpSin.sin_port)));
  RyNetPacket udpIntro;
  udpIntro.setCommand(CMD_UDP_INTRODUCTION);
  udpIntro.writeInt32(static_cast<int32_t>(myIntroKey));
  RyNetPacket confirm;
  confirm.setCommand(CMD_UDP_CONFIRMATION);
  // Every datagram is answered over TCP (the introduction too, to a client
  // that takes TCP only): only where both have room, so that a client
  // that sends introductions and reads nothing makes the server hold no
  // more than its replies' bounds. The client repeats its introduction
  // until it is confirmed.
  if (!roomFor(heldBy(&udpIntro) + heldBy(&confirm)))
    return;
  sendPacketUdp(&udpIntro);
  sendPacketTcp(&confirm);
}

// --- requests and commands -------------------------------------------------

void RyServerClient::handleRequest(RyNetPacket *packet, bool tcp)
{
  const char *prefix = myLogPrefix.c_str();
  RyLog::LogLevel verbose = static_cast<RyLog::LogLevel>(myVerboseLogLevel);
  // The packet starts with a 16-bit command number and a 32-bit interval in ms; what follows is
  // the argument for the functor. An interval of 0 asks for data on every round of handleRequests,
  // and -1 asks for none from there.
  unsigned int command = packet->readUInt16();
  long mSec = packet->readInt32();
  std::string more;
  if (!packet->isValid())
  {
    if (allowPeerLine("short request", &more))
      RyLog::log(RyLog::Terse, "%sGot a request too short to name a command%s", prefix,
                 more.c_str());
    return;
  }

  // There is at most one request per command. Asking again changes the interval and argument in
  // place, and the functor is not run now: handleRequests does that when the new interval is due.
  // Access was checked when the request was first taken.
  auto it = myRequests.find(command);
  if (it != myRequests.end())
  {
    trackPacket(myTrackingReceivedMap, packet, tcp);
    // A refused change leaves the existing request as it was, with its old interval and argument.
    if (refusePeriodic(it->second->getServerData(), mSec))
      return;
    it->second->setMSec(mSec);
    it->second->setPacket(packet);
    it->second->getServerData()->callRequestChangedFunctor();
    RyLog::log(verbose, "%sRevised request for command %s to %ld mSec with new argument", prefix,
               it->second->getServerData()->getName(), mSec);
    return;
  }
  RyServerData *data = findData(command);
  if (data == nullptr)
  {
    if (allowPeerLine("unknown request", &more))
      RyLog::log(RyLog::Terse, "%sGot request for command %u which doesn't exist%s", prefix,
                 command, more.c_str());
    return;
  }
  if (!hasGroupAccess(data->getCommandGroup()))
  {
    if (allowPeerLine("request without access", &more))
      RyLog::log(RyLog::Normal,
                 "%s%s tried to request command '%s' but it doesn't have access to that "
                 "command%s",
                 prefix, myIPString.c_str(), data->getName(), more.c_str());
    return;
  }
  // Packets for unknown or forbidden commands have returned by now, so they do not enter the
  // traffic counters.
  trackPacket(myTrackingReceivedMap, packet, tcp);
  if (refusePeriodic(data, mSec))
    return;
  RyServerClientData *request = new RyServerClientData(data, mSec, packet);
  RyLog::log(verbose, "%sadded request for command %s every %ld mSec", prefix, data->getName(), mSec);
  if (mSec == 0 && allowPeerLine("request every 0 ms", &more))
    RyLog::log(RyLog::Normal, "%sClient from %s requested command %s every at 0 msec%s", prefix,
               myIPString.c_str(), data->getName(), more.c_str());
  // Entered before the functor runs, because the broadcast methods look here: data that the
  // functor broadcasts then reaches this client too.
  myRequests[command] = request;
  data->callRequestChangedFunctor();
  // Lets the functor send a packet without a command number, as setupPacket takes it from the
  // stack. The false flag leaves sendPacketUdp free to use UDP. Both must be popped again after
  // the call.
  pushCommand(command);
  pushForceTcpFlag(false);
  // The first answer is given at once instead of after the first interval. The functor gets the
  // request's packet, the same one later rounds pass to it.
  if (data->getFunctor() != nullptr)
    data->getFunctor()->invoke(this, request->getPacket());
  popCommand();
  popForceTcpFlag();
}

// True means refused, and the reason has been logged if the limiter allowed it. For a one-shot
// command an interval of 0 or 100 is refused and -1 is accepted; other commands are accepted with
// any interval.
bool RyServerClient::refusePeriodic(RyServerData *data, long mSec)
{
  // A listing or a transfer asked for every turn of the loop would take the
  // server's time from every other client; such commands are sent once per
  // need. A request for broadcasts only (negative interval) runs once.
  if (data == nullptr || !data->isOneShot() || mSec < 0)
    return false;
  std::string more;
  if (allowPeerLine("periodic request", &more))
    RyLog::log(RyLog::Normal,
               "%s%s asked for command %s every %ld ms, which is not meant to repeat; refused%s",
               myLogPrefix.c_str(), myIPString.c_str(), data->getName(), mSec, more.c_str());
  return true;
}

void RyServerClient::handleRequestStop(RyNetPacket *packet, bool tcp)
{
  const char *prefix = myLogPrefix.c_str();
  unsigned int command = packet->readUInt16();
  std::string more;
  if (!packet->isValid())
  {
    if (allowPeerLine("short request stop", &more))
      RyLog::log(RyLog::Terse, "%sGot a requeststop too short to name a command%s", prefix,
                 more.c_str());
    return;
  }
  auto it = myRequests.find(command);
  if (it != myRequests.end())
  {
    trackPacket(myTrackingReceivedMap, packet, tcp);
    // Fetched before the delete, because the log line and the functor below still need it. The
    // entry is erased before the functor is told, so the functor sees the request gone.
    RyServerData *data = it->second->getServerData();
    delete it->second;
    myRequests.erase(it);
    RyLog::log(static_cast<RyLog::LogLevel>(myVerboseLogLevel), "%sStopped request for command %s",
               prefix, data->getName());
    data->callRequestChangedFunctor();
    return;
  }
  // The lookup only tells two mistakes apart for the log: a command that does not exist and one
  // that was not requested.
  RyServerData *data = findData(command);
  if (data == nullptr)
  {
    if (allowPeerLine("unknown request stop", &more))
      RyLog::log(RyLog::Terse, "%sGot a requeststop for command %u which doesn't exist%s", prefix,
                 command, more.c_str());
    return;
  }
  trackPacket(myTrackingReceivedMap, packet, tcp);
  if (allowPeerLine("request stop not requested", &more))
    RyLog::log(RyLog::Normal, "%s: Got a stop request for command %s that isn't requested%s",
               prefix, data->getName(), more.c_str());
}

void RyServerClient::handleCommand(RyNetPacket *packet, bool tcp)
{
  // Runs a command sent once, or stores it for the other thread. An idle command goes to the idle
  // queue if that is in use, else to the slow queue if that is, and else runs here like an
  // ordinary one.
  const char *prefix = myLogPrefix.c_str();
  RyLog::LogLevel verbose = static_cast<RyLog::LogLevel>(myVerboseLogLevel);
  unsigned int command = packet->getCommand();
  RyServerData *data = findData(command);
  std::string more;
  if (data == nullptr)
  {
    if (allowPeerLine("unknown command", &more))
      RyLog::log(RyLog::Terse,
                 "%sRyServerClient got request for command %u which doesn't exist%s", prefix,
                 command, more.c_str());
    return;
  }
  if (!hasGroupAccess(data->getCommandGroup()))
  {
    if (allowPeerLine("command without access", &more))
      RyLog::log(RyLog::Normal,
                 "%s%s tried to request command '%s' once but it doesn't have access to that "
                 "command%s",
                 prefix, myIPString.c_str(), data->getName(), more.c_str());
    return;
  }
  // Counted before the queues are tried, so a packet that a full queue drops still shows as
  // received.
  trackPacket(myTrackingReceivedMap, packet, tcp);
  if (myAllowIdlePackets && data->isIdlePacket())
  {
    if (command > 255)
      RyLog::log(verbose, "%sStoring idle command %s", prefix, data->getName());
    else
      RyLog::log(verbose, "%sStoring idle command %u", prefix, command);
    queueSlowIdlePacket(true, packet, data);
    return;
  }
  if (myAllowSlowPackets && (data->isSlowPacket() || data->isIdlePacket()))
  {
    if (command > 255)
      RyLog::log(verbose, "%sStoring slow command %s", prefix, data->getName());
    else
      RyLog::log(verbose, "%sStoring slow command %u", prefix, command);
    queueSlowIdlePacket(false, packet, data);
    return;
  }
  RyLog::log(command > 255 ? RyLog::Verbose : verbose, "%sGot command %s", prefix, data->getName());
  pushCommand(command);
  // A command that came over TCP has its answers sent over TCP too, even those sent with
  // sendPacketUdp. One that came over UDP leaves the choice open.
  pushForceTcpFlag(tcp);
  if (data->getFunctor() != nullptr)
    data->getFunctor()->invoke(this, packet);
  if (data->getRequestOnceFunctor() != nullptr)
  {
    // The first functor has moved the read position, so the second one would otherwise start in
    // the middle or at the end of the arguments.
    packet->resetRead();
    data->getRequestOnceFunctor()->invoke(this, packet);
  }
  popCommand();
  popForceTcpFlag();
}

// Sends periodic data whose interval has run out. If there is no room, hasRoomFor also notes the
// refusal, from which processTcp can conclude that the server has to make room for this client.
void RyServerClient::handleRequests()
{
  // A client whose replies wait is sent no more until they go out.
  if (myRequests.empty() || myState.load() != STATE_CONNECTED || !hasRoomFor(LARGEST_REPLY))
    return;
  for (auto &entry : myRequests)
  {
    RyServerClientData *request = entry.second;
    long mSec = request->getMSec();
    // Such a client gets this data from broadcasts only.
    if (mSec == -1)
      continue;
    // The interval must be exceeded: a request for every 100 ms is skipped at 100 ms and served at
    // 101. An interval of 0 is never skipped.
    if (mSec != 0 && mSec >= 0 && request->getLastSent().msecSince() <= mSec)
      continue;
    RyServerData *data = request->getServerData();
    pushCommand(data->getCommand());
    pushForceTcpFlag(false);
    if (data->getFunctor() != nullptr)
      data->getFunctor()->invoke(this, request->getPacket());
    popCommand();
    popForceTcpFlag();
    // Stamped after the functor has run, so the interval counts from the end of one answer. With
    // 100 ms and a functor that takes 20, answers start about 120 ms apart.
    request->setLastSentToNow();
  }
}

// Tells three cases apart in one number: -2 for not requested, -1 for requested without an
// interval, and otherwise the interval in ms, where 0 means as often as possible.
long RyServerClient::getFrequency(uint16_t command)
{
  auto it = myRequests.find(command);
  if (it == myRequests.end())
    return -2;
  if (it->second->getMSec() < 0)
    return -1;
  return it->second->getMSec();
}

// --- sending ---------------------------------------------------------------

bool RyServerClient::setupPacket(RyNetPacket *packet)
{
  // Makes a packet ready for sending, or refuses it without queuing or sending anything. Both send
  // methods go through here.
  if (packet == nullptr)
    return false;
  // Takes the number of the command being handled by the calling thread. It is stored in the
  // packet, which keeps it from then on.
  if (packet->getCommand() == 0)
  {
    unsigned int command = getCommand();
    if (command == 0)
    {
      RyLog::log(RyLog::Terse, "RyServerClient::sendPacket: packet to send has no command and we have no command in the stack");
      return false;
    }
    packet->setCommand(static_cast<uint16_t>(command));
  }
  unsigned int command = packet->getCommand();
  if (myState.load() == STATE_DISCONNECTED)
  {
    if (myDebugLogging && command < 256)
      RyLog::log(static_cast<RyLog::LogLevel>(myVerboseLogLevel),
                 "%s sendPacket: command %s trying to be sent while disconnected",
                 myLogPrefix.c_str(), nameForLog(command));
    return false;
  }
  // A footer that is already there is part of the length, as when one packet is sent to several
  // clients, and must not be counted twice. A packet that fills MAX_LENGTH exactly, footer
  // included, still passes.
  long wireLength =
    packet->getLength() + (packet->isFooterAdded() ? 0 : RyNetPacket::FOOTER_LENGTH);
  if (wireLength > RyNetPacket::MAX_LENGTH || !packet->isValid())
  {
    RyLog::log(RyLog::Terse, "%s send packet: Packet for command %s packet is bad at %ld",
               myLogPrefix.c_str(), nameForLog(command), wireLength);
    return false;
  }
  packet->finish();
  return packet->isValid();
}

// True means queued, not delivered: the bytes leave with the next write. The bounds are not
// checked here, so a caller that may send without limit has to ask hasRoomFor first.
bool RyServerClient::sendPacketTcp(RyNetPacket *packet)
{
  if (!setupPacket(packet))
  {
    if (packet != nullptr && myDebugLogging && packet->getCommand() < 256)
      RyLog::log(RyLog::Normal, "%s sendPacket: could not set up tcp command %u",
                 myLogPrefix.c_str(), static_cast<unsigned int>(packet->getCommand()));
    return false;
  }
  trackPacket(myTrackingSentMap, packet, true);
  if (myDebugLogging && packet->getCommand() < 256)
    RyLog::log(RyLog::Normal, "%sSending tcp command %u", myLogPrefix.c_str(),
               static_cast<unsigned int>(packet->getCommand()));
  myTcpSender.queuePacket(packet, myLogPrefix.c_str());
  return true;
}

// Falls back to TCP when the client takes nothing else or when the command being handled demands
// it, so callers need not know which transport is in use.
bool RyServerClient::sendPacketUdp(RyNetPacket *packet)
{
  if (myTcpOnly.load() || getForceTcpFlag())
    return sendPacketTcp(packet);
  bool debug = packet != nullptr && myDebugLogging && packet->getCommand() < 256;
  if (!setupPacket(packet))
  {
    if (debug)
      RyLog::log(RyLog::Normal, "%s sendPacket: could not set up udp command %u",
                 myLogPrefix.c_str(), static_cast<unsigned int>(packet->getCommand()));
    return false;
  }
  if (mySendUdpCB == nullptr)
  {
    if (debug)
      RyLog::log(RyLog::Normal, "%sCould not send udp command %u", myLogPrefix.c_str(),
                 static_cast<unsigned int>(packet->getCommand()));
    return false;
  }
  trackPacket(myTrackingSentMap, packet, false);
  if (debug)
    RyLog::log(RyLog::Normal, "%sSending udp command %u", myLogPrefix.c_str(),
               static_cast<unsigned int>(packet->getCommand()));
  // The callback gets a copy of the address, so it cannot change the stored one through the
  // pointer.
  sockaddr_in sin = myUdpSin;
  return mySendUdpCB->invokeWithResult(packet, &sin);
}

// Reaches only clients that have requested the command. The packet must already carry its number,
// because the lookup comes before setupPacket could fill it in. False can mean not requested, no
// room or not sendable.
bool RyServerClient::broadcastPacketTcp(RyNetPacket *packet)
{
  if (packet == nullptr || myRequests.count(packet->getCommand()) == 0)
    return false;
  // Broadcasts count against the bounds as every reply does: a client
  // whose replies wait gets none until they have gone out (and one that
  // holds nothing gets room made for the next, as for periodic data).
  if (!hasRoomFor(heldBy(packet)))
    return false;
  return sendPacketTcp(packet);
}

bool RyServerClient::broadcastPacketUdp(RyNetPacket *packet)
{
  if (packet == nullptr || myRequests.count(packet->getCommand()) == 0)
    return false;
  // Over TCP after all (the client takes TCP only, or the data is sent so):
  // bounded as a TCP broadcast is.
  if ((myTcpOnly.load() || getForceTcpFlag()) && !hasRoomFor(heldBy(packet)))
    return false;
  return sendPacketUdp(packet);
}

// Says goodbye and writes at once, without waiting for another processTcp pass. The state is left
// alone; this does not close the connection.
void RyServerClient::shutdown()
{
  RyNetPacket packet;
  packet.setCommand(CMD_SHUTDOWN);
  sendPacketTcp(&packet);
  myTcpSender.sendData();
}

// Only logs and marks the client. Its connection ends at the next processTcp, after any waiting
// slow or idle packets.
void RyServerClient::forceDisconnect(bool quiet)
{
  std::string more;
  if (!quiet && allowActivityLine("disconnected", &more))
    RyLog::log(RyLog::Normal, "Client from %s has been forcibly disconnected.%s",
               myIPString.c_str(), more.c_str());
  setState(STATE_DISCONNECTED);
}

void RyServerClient::resetOnClose()
{
  // Lingering switched on with a time of 0 makes close discard unsent data and reset the
  // connection. Otherwise the system would go on holding bytes for a peer that does not read them.
  linger hard = {1, 0};
  if (myTcpSocket.getFD() >= 0)
    ::setsockopt(myTcpSocket.getFD(), SOL_SOCKET, SO_LINGER, &hard, sizeof(hard));
}

void RyServerClient::closeWaitingConnection()
{
  // Nothing but the loop touches a connection before its login: no
  // handler and no queued packet of another thread can be using it.
  setState(STATE_DISCONNECTED);
  myTcpSocket.close();
}

// Asks the system for the bytes in its send queue, which for TCP includes those sent but not yet
// acknowledged. A closed socket or a failed call gives 0, the same as an empty queue.
long RyServerClient::getTcpUnsentInSystem() const
{
  const int fd = myTcpSocket.getFD();
  int unsent = 0;
  if (fd < 0 || ::ioctl(fd, SIOCOUTQ, &unsent) != 0)
    return 0;
  return unsent;
}

// What queuing the packet would add to the bounds: its length with footer plus a fixed cost for
// keeping it. A finished packet of 100 bytes counts as 100 + QUEUED_PACKET_COST. The sender's
// shared count is given the same cost, so forecast and count agree.
long RyServerClient::heldBy(RyNetPacket *packet)
{
  if (packet == nullptr)
    return 0;
  return static_cast<long>(packet->getLength()) +
         (packet->isFooterAdded() ? 0 : RyNetPacket::FOOTER_LENGTH) + QUEUED_PACKET_COST;
}

// Joins the client to totals owned by the caller. They are kept as pointers and read afresh at
// each check, so a changed bound or number of clients takes effect at once; they must outlive
// their use here.
void RyServerClient::setSharedSendQueueBound(std::atomic<long> *total,
                                             const std::atomic<long> *allBound,
                                             const std::atomic<int> *clients,
                                             const std::atomic<long> *kept)
{
  myTcpSender.setSharedCount(total, QUEUED_PACKET_COST);
  // What its work holds already moves from the old count to the new one.
  if (!myWorkLetGo.load())
  {
    // If the work was already let go, it was taken off the old total then, and moving it would
    // count it twice.
    if (mySharedQueued != nullptr)
      *mySharedQueued -= myWorkHeld.load();
    if (total != nullptr)
      *total += myWorkHeld.load();
  }
  mySharedQueued = total;
  myAllQueuesBound = allBound;
  mySharingClients = clients;
  myKeptRoom = kept;
}

// Splits the common bound evenly, so a bound of 8000 among 4 clients gives 2000 each. The max
// keeps a count of zero from dividing by zero. A client that shares nothing gets its own bound
// instead.
long RyServerClient::shareOfAll() const
{
  if (mySharedQueued == nullptr || myAllQueuesBound == nullptr || mySharingClients == nullptr)
    return mySendQueueBound;
  return myAllQueuesBound->load(std::memory_order_relaxed) /
         std::max(1, mySharingClients->load(std::memory_order_relaxed));
}

bool RyServerClient::fitsInAll(long bytes, long *share) const
{
  *share = 0;
  if (mySharedQueued == nullptr || myAllQueuesBound == nullptr || mySharingClients == nullptr)
    return true;
  const long all = myAllQueuesBound->load(std::memory_order_relaxed);
  // Room set aside for certain clients counts as taken for the others. One marked by myRoomKept
  // may use it and so sees no deduction.
  const long kept = myKeptRoom != nullptr && !myRoomKept ? myKeptRoom->load() : 0;
  *share = shareOfAll();
  // With a bound of 1000, 700 queued and 200 kept, a reply of 100 still fits and one of 101 does
  // not.
  return mySharedQueued->load() + bytes + kept <= all;
}

// Counts bytes for work in progress beside those already queued. myWorkHeld is kept up to date in
// any case, but once the work was let go the shared total is no longer touched, since its part has
// been given back.
void RyServerClient::holdForWork(long bytes)
{
  myWorkHeld += bytes;
  if (mySharedQueued != nullptr && !myWorkLetGo.load())
    *mySharedQueued += bytes;
}

void RyServerClient::dropQueuedReplies()
{
  myTcpSender.dropQueued();
  // exchange returns the old value, so of this method and the destructor only the first to come
  // takes the held bytes off the total.
  if (mySharedQueued != nullptr && !myWorkLetGo.exchange(true))
    *mySharedQueued -= myWorkHeld.load();
}

// Answers without side effects whether a reply of this size may be queued. The own bound is tested
// first, then the common one, and a client within its even share may still pass when the common
// one is full.
bool RyServerClient::roomFor(long bytes) const
{
  // A client being dropped is sent nothing more.
  if (myState.load() == STATE_DISCONNECTED)
    return false;
  const long held = getHeld();
  // Only what is already held counts here, so a client below its bound can still get one reply
  // that takes it above.
  if (held > mySendQueueBound)
    return false;
  // What would be held counts, not what is: a check of what is held alone
  // lets every client past its share by a reply, which many clients
  // together make without bound.
  long share = 0;
  if (fitsInAll(bytes, &share))
    return true;
  // Within its share, and within twice the bound of all in any case: a
  // share taken while fewer connections shared the bound stays held as
  // more connect, so the shares alone could add up to more than the bound.
  const long all = myAllQueuesBound != nullptr ? myAllQueuesBound->load() : 0;
  // With a common bound of 1000 and 4 clients the share is 250: a client holding 100 may add 150
  // but not 151, and only while the total with the new bytes stays within 2000.
  return held + bytes <= share &&
         (mySharedQueued == nullptr || mySharedQueued->load() + bytes <= 2 * all);
}

// As roomFor, but a refusal leaves a mark that processTcp turns into a wish for room. Use it where
// something to be sent is held back, and roomFor for a mere question.
bool RyServerClient::hasRoomFor(long bytes)
{
  if (roomFor(bytes))
    return true;
  myRoomRefused.store(true, std::memory_order_relaxed);
  return false;
}

// Bytes written to this client, fading with age: 800 bytes count as 400 after one half-life and
// 200 after two. The fading is worked out on demand from myGivenAt, so nothing has to be updated
// in between.
double RyServerClient::getGivenLately() const
{
  // With no time passed since the last write the figure stands as it is. A negative age would make
  // the power of two increase it.
  if (myGiven <= 0 || myTurnNow <= myGivenAt)
    return myGiven;
  return myGiven * std::exp2(-static_cast<double>(myTurnNow - myGivenAt) / GIVEN_HALF_LIFE_MS);
}

// False while the client is within its bounds, since the start time is then -1. Time is measured
// to the client's latest pass rather than to the moment of the call.
bool RyServerClient::overBoundFor(long long ms) const
{
  return myOverBoundSince >= 0 && myTurnNow - myOverBoundSince >= ms;
}

void RyServerClient::setSendQueueBound(long queueBytes, int stalledMs)
{
  mySendQueueBound = queueBytes;
  mySendStalledMs = stalledMs;
}

bool RyServerClient::readWhileWaiting()
{
  // Serves only connections that wait for their login. Others are reported as alive and not read,
  // because their input is subject to the limits in processTcp.
  if (myState.load() != STATE_SENT_INTRO)
    return true;
  if (myTcpReceiver.receivePacket())
    return true;
  // The peer has gone. A login read just now may have been let in: that
  // connection is left to the loop, which drops it at its next turn.
  if (myState.load() == STATE_SENT_INTRO)
    closeWaitingConnection();
  else
    setState(STATE_DISCONNECTED);
  return false;
}

void RyServerClient::setBackupTimeout(double timeoutInMins)
{
  myBackupTimeout = timeoutInMins;
  myTcpSender.setBacklogTimeout(timeoutInMins);
}

// --- command stacks --------------------------------------------------------

bool RyServerClient::inSlowIdleThread()
{
  // The flag is read before the thread id: the acquire pairs with the release in processQueue, so
  // an id seen as present has been fully written. Until that thread first runs, the answer is no.
  return myHaveSlowIdleThread.load(std::memory_order_acquire) &&
         pthread_equal(mySlowIdleThread, pthread_self());
}

unsigned int RyServerClient::getCommand()
{
  // Each thread reads its own stack, so a slow command and one handled in the loop can run for the
  // same client at once without mixing up their numbers.
  std::vector<unsigned int> &stack = inSlowIdleThread() ? mySlowIdleCommandStack : myCommandStack;
  return stack.empty() ? 0 : stack.back();
}

// For the loop's thread only. The stack has no lock, and the slow and idle thread must use the
// pair of methods made for it.
void RyServerClient::pushCommand(unsigned int command) { myCommandStack.push_back(command); }

void RyServerClient::popCommand()
{
  // An unmatched pop is logged and ignored, since pop_back on an empty vector is undefined.
  if (myCommandStack.empty())
  {
    RyLog::log(RyLog::Terse, "RyServerClient::popCommand: popCommand tried to be called when stack empty.");
    return;
  }
  myCommandStack.pop_back();
}

// Called from processQueue around the functors, so this stack belongs to the slow and idle thread
// alone.
void RyServerClient::pushSlowIdleCommand(unsigned int command)
{
  mySlowIdleCommandStack.push_back(command);
}

void RyServerClient::popSlowIdleCommand()
{
  if (mySlowIdleCommandStack.empty())
  {
    RyLog::log(RyLog::Terse, "RyServerClient::popCommand: popSlowIdleCommand tried to be called when stack empty.");
    return;
  }
  mySlowIdleCommandStack.pop_back();
}

// Tells sendPacketUdp whether the command being handled wants its answers over TCP. An empty stack
// means no, which is the normal case outside a handler.
bool RyServerClient::getForceTcpFlag()
{
  std::vector<bool> &stack = inSlowIdleThread() ? mySlowIdleForceTcpStack : myForceTcpStack;
  return stack.empty() ? false : static_cast<bool>(stack.back());
}

// Pushed and popped together with the command, so that nested calls each see their own setting.
void RyServerClient::pushForceTcpFlag(bool forceTcp) { myForceTcpStack.push_back(forceTcp); }

void RyServerClient::popForceTcpFlag()
{
  if (myForceTcpStack.empty())
  {
    RyLog::log(RyLog::Terse, "RyServerClient::popForceTcp: popForceTcpFlag tried to be called when stack empty.");
    return;
  }
  myForceTcpStack.pop_back();
}

void RyServerClient::pushSlowIdleForceTcpFlag(bool forceTcp)
{
  mySlowIdleForceTcpStack.push_back(forceTcp);
}

void RyServerClient::popSlowIdleForceTcpFlag()
{
  if (mySlowIdleForceTcpStack.empty())
  {
    RyLog::log(RyLog::Terse, "RyServerClient::popForceTcp: popSlowIdleForceTcpFlag tried to be called when stack empty.");
    return;
  }
  mySlowIdleForceTcpStack.pop_back();
}

// --- identity --------------------------------------------------------------

RyServerClientIdentifier RyServerClient::getIdentifier()
{
  // Returns a copy made under the mutex, so the caller can use it while setIdentifier replaces the
  // original.
  myIdentifierMutex.lock();
  RyServerClientIdentifier identifier = myIdentifier;
  myIdentifierMutex.unlock();
  return identifier;
}

// Also rebuilds the text that names the client in log lines. It starts again from the socket's
// address, so a second identifier replaces the first instead of being added to it.
void RyServerClient::setIdentifier(RyServerClientIdentifier identifier)
{
  myIdentifierMutex.lock();
  std::string oldText = myIPString;
  myIdentifier = identifier;
  std::string newText = myTcpSocket.getIPString();
  if (identifier.getIDString()[0] != '\0')
    // The identifier is the peer's own text, and this string goes into log
    // lines.
    newText += std::string(" ") + RyLog::escaped(identifier.getIDString());
  myIPString = newText;
  myIdentifierMutex.unlock();
  std::string more;
  // Logged after the mutex is released, and only when the text has really changed, so repeating
  // the same identifier writes nothing.
  if (!oldText.empty() && oldText != newText && allowPeerLine("identifier", &more))
    RyLog::log(RyLog::Normal, "%s%s changed to %s%s", myLogPrefix.c_str(), oldText.c_str(),
               newText.c_str(), more.c_str());
}

// --- slow and idle packets -------------------------------------------------

bool RyServerClient::queueSlowIdlePacket(bool idle, RyNetPacket *packet, RyServerData *data)
{
  // The idle and slow queues work alike. References pick the matching mutex, list and counters, so
  // the rest is written once.
  RyMutex &mutex = idle ? myIdlePacketsMutex : mySlowPacketsMutex;
  std::list<RyNetPacket *> &queue = idle ? myIdlePackets : mySlowPackets;
  long &bytes = idle ? myIdleBytes : mySlowBytes;
  long &dropped = idle ? myIdleDropped : mySlowDropped;
  mutex.lock();
  // Limits both the number of packets and their bytes, since either many tiny packets or a few
  // large ones could fill the memory. A packet that does not fit is dropped; those already waiting
  // stay.
  if (queue.size() >= static_cast<size_t>(MAX_QUEUED_PACKETS) ||
      bytes + packet->getLength() > MAX_QUEUED_BYTES)
  {
    // Figures for the log are copied while the mutex is held, so that it need not be held during
    // the logging.
    long droppedNow = ++dropped;
    long waiting = static_cast<long>(queue.size());
    long waitingBytes = bytes;
    mutex.unlock();
    // A peer that keeps the queue full is told about at 1, 10, 100, ...
    // drops, so that the log cannot be flooded either.
    long step = 1;
    // Finds the largest power of ten not above the count. At 250 drops the step is 100 and nothing
    // is logged; at 1000 the two are equal and a line is written.
    while (step * 10 <= droppedNow)
      step *= 10;
    if (droppedNow == step)
      RyLog::log(RyLog::Normal,
                 "%sDropped %s command %s from %s: %ld packets of %ld bytes wait already (%ld "
                 "dropped so far)",
                 myLogPrefix.c_str(), idle ? "idle" : "slow", data->getName(), myIPString.c_str(),
                 waiting, waitingBytes, droppedNow);
    return false;
  }
  (idle ? myHaveIdlePackets : myHaveSlowPackets) = true;
  // The queue needs a packet of its own, because the received one belongs to the caller.
  // processQueue or the destructor deletes the copy.
  queue.push_back(packet->newCompactCopy());
  // processQueue takes the copy's length off again, so the sum returns to zero only because copy
  // and original have the same length.
  bytes += packet->getLength();
  mutex.unlock();
  return true;
}

bool RyServerClient::processSlowPackets() { return processQueue(false); }

bool RyServerClient::processIdlePackets() { return processQueue(true); }

bool RyServerClient::processQueue(bool idle)
{
  if (!myHaveSlowIdleThread.load(std::memory_order_acquire))
  {
    // The id is stored before the flag that announces it. It is recorded once and never changed,
    // so slow and idle packets must be processed by one and the same thread.
    mySlowIdleThread = pthread_self();
    myHaveSlowIdleThread.store(true, std::memory_order_release);
  }
  RyMutex &mutex = idle ? myIdlePacketsMutex : mySlowPacketsMutex;
  std::list<RyNetPacket *> &queue = idle ? myIdlePackets : mySlowPackets;
  std::atomic<bool> &flag = idle ? myHaveIdlePackets : myHaveSlowPackets;
  long &bytes = idle ? myIdleBytes : mySlowBytes;
  while (true)
  {
    // Locked anew for each packet and released while its functor runs, so a long command does not
    // keep the loop from queuing more.
    mutex.lock();
    if (queue.empty())
    {
      // Under the mutex, as the queueing sets it: a packet queued meanwhile
      // never finds the flag cleared after it.
      flag = false;
      mutex.unlock();
      return true;
    }
    RyNetPacket *packet = queue.front();
    queue.pop_front();
    bytes -= packet->getLength();
    mutex.unlock();

    unsigned int command = packet->getCommand();
    RyServerData *data = findData(command);
    // The packet is dropped and the run ends with false. Packets behind it stay queued with the
    // flag still set, so they wait for the next call.
    if (data == nullptr)
    {
      if (idle)
        RyLog::log(RyLog::Terse, "%sRyServerClient got request for command %u which doesn't exist during idle... very odd",
                   myLogPrefix.c_str(), command);
      else
        RyLog::log(RyLog::Terse, "%sRyServerClient got request for command %u which doesn't exist during slow... very odd",
                   myLogPrefix.c_str(), command);
      delete packet;
      return false;
    }
    RyLog::log(static_cast<RyLog::LogLevel>(myVerboseLogLevel),
               idle ? "Processing idle command %s" : "Processing slow command %s", data->getName());
    pushSlowIdleCommand(command);
    // Answers from this thread always go over TCP: with this flag set, sendPacketUdp hands them to
    // sendPacketTcp.
    pushSlowIdleForceTcpFlag(true);
    packet->resetRead();
    if (data->getFunctor() != nullptr)
      data->getFunctor()->invoke(this, packet);
    if (data->getRequestOnceFunctor() != nullptr)
    {
      packet->resetRead();
      data->getRequestOnceFunctor()->invoke(this, packet);
    }
    popSlowIdleCommand();
    popSlowIdleForceTcpFlag();
    delete packet;
  }
}

// --- traffic counters ------------------------------------------------------

void RyServerClient::trackPacket(std::map<unsigned int, Tracker> &map, RyNetPacket *packet,
                                 bool tcp)
{
  // The loop and the slow and idle thread can both send for this client, so the maps are changed
  // only under this mutex. The first packet of a command creates its entry.
  myTrackingMutex.lock();
  Tracker &tracker = map[packet->getCommand()];
  if (tcp)
  {
    tracker.myPacketsTcp++;
    tracker.myBytesTcp += packet->getLength();
  }
  else
  {
    tracker.myPacketsUdp++;
    tracker.myBytesUdp += packet->getLength();
  }
  myTrackingMutex.unlock();
}

void RyServerClient::resetTracking()
{
  myTrackingMutex.lock();
  myTrackingStarted.setToNow();
  // The counters are reset but the entries stay, so commands seen before are still listed,
  // starting afresh.
  for (auto &entry : myTrackingSentMap)
    entry.second.reset();
  for (auto &entry : myTrackingReceivedMap)
    entry.second.reset();
  myTrackingMutex.unlock();
  myTcpSocket.resetTracking();
}

void RyServerClient::logTrackingMap(std::map<unsigned int, Tracker> &map, long seconds, bool terse,
                                    Tracker *total)
{
  // Called with myTrackingMutex held and seconds at least 1, as it divides by it. Looking up a
  // name takes the data mutex inside the tracking mutex, so no code may take the two in the
  // opposite order.
  for (auto &entry : map)
  {
    const char *name = findCommandName(entry.first);
    char label[64];
    // Reserved numbers without a name get no line of their own, yet the second loop adds them to
    // the total, which can therefore exceed the sum of the lines shown.
    if (name == nullptr && entry.first < 256)
      continue;
    // A command above 255 that has left the map is shown by number, for example as #300.
    if (name == nullptr)
      snprintf(label, sizeof(label), "#%u", entry.first);
    Tracker &t = entry.second;
    const char *shown = name != nullptr ? name : label;
    if (terse)
      RyLog::log(RyLog::Terse, "%35s %7ld pkts %10ld B %7ld B/sec", shown,
                 static_cast<long>(t.myPacketsTcp) + t.myPacketsUdp,
                 static_cast<long>(t.myBytesTcp) + t.myBytesUdp,
                 (static_cast<long>(t.myBytesTcp) + t.myBytesUdp) / seconds);
    else
      RyLog::log(RyLog::Terse,
                 "%35s %7ld tcp pkts %10ld tcp B %7ld tcp B/S %7ld udp pkts %10ld udp B %7ld udp B/s ",
                 shown, static_cast<long>(t.myPacketsTcp), static_cast<long>(t.myBytesTcp),
                 static_cast<long>(t.myBytesTcp) / seconds, static_cast<long>(t.myPacketsUdp),
                 static_cast<long>(t.myBytesUdp), static_cast<long>(t.myBytesUdp) / seconds);
  }
  for (auto &entry : map)
  {
    total->myPacketsTcp += entry.second.myPacketsTcp;
    total->myBytesTcp += entry.second.myBytesTcp;
    total->myPacketsUdp += entry.second.myPacketsUdp;
    total->myBytesUdp += entry.second.myBytesUdp;
  }
}

namespace
{
// Uses the column widths of logTrackingMap with the label set to the left, so totals line up below
// the lines they sum up. It divides by seconds, which must not be 0.
void logTotal(const char *label, const RyServerClient::Tracker &t, long seconds, bool terse)
{
  if (terse)
    RyLog::log(RyLog::Terse, "%-35s %7ld pkts %10ld B %7ld B/sec", label,
               static_cast<long>(t.myPacketsTcp) + t.myPacketsUdp,
               static_cast<long>(t.myBytesTcp) + t.myBytesUdp,
               (static_cast<long>(t.myBytesTcp) + t.myBytesUdp) / seconds);
  else
    RyLog::log(RyLog::Terse,
               "%-35s %7ld tcp pkts %10ld tcp B %7ld tcp B/S %7ld udp pkts %10ld udp B %7ld udp B/sec",
               label, static_cast<long>(t.myPacketsTcp), static_cast<long>(t.myBytesTcp),
               static_cast<long>(t.myBytesTcp) / seconds, static_cast<long>(t.myPacketsUdp),
               static_cast<long>(t.myBytesUdp), static_cast<long>(t.myBytesUdp) / seconds);
}
}

void RyServerClient::logTracking(bool terse)
{
  // Held to the end, so both tables and the totals describe the same moment. Sends from the other
  // thread wait in trackPacket meanwhile.
  myTrackingMutex.lock();
  long seconds = myTrackingStarted.secondsSince();
  // Keeps the rates defined right after a reset, when less than a whole second has passed.
  if (seconds < 1)
    seconds = 1;
  Tracker received;
  Tracker sent;
  const char *ip = myIPString.c_str();
  RyLog::log(RyLog::Terse, "%s", "");
  RyLog::log(RyLog::Terse, "Received tracking for %s (active %ld seconds):", ip, seconds);
  logTrackingMap(myTrackingReceivedMap, seconds, terse, &received);
  RyLog::log(RyLog::Terse, "%s", "");
  logTotal("Total Received", received, seconds, terse);
  // These figures come from the socket itself and count calls and bytes on the connection, so they
  // need not match the packet counts above.
  if (!terse)
    RyLog::log(RyLog::Terse, "%-35s %7ld tcp rcvs %10ld tcp B %7ld tcp B/S", "Low level TCP Received",
               static_cast<long>(myTcpSocket.getRecvs()),
               static_cast<long>(myTcpSocket.getBytesRecvd()),
               static_cast<long>(myTcpSocket.getBytesRecvd()) / seconds);
  RyLog::log(RyLog::Terse, "%s", "");
  RyLog::log(RyLog::Terse, "Sent tracking for %s (active %ld seconds):", ip, seconds);
  logTrackingMap(myTrackingSentMap, seconds, terse, &sent);
  RyLog::log(RyLog::Terse, "%s", "");
  logTotal("Total Sent", sent, seconds, terse);
  if (!terse)
    RyLog::log(RyLog::Terse, "%-35s %7ld tcp snds %10ld tcp B %7ld tcp B/S", "Low level TCP Sent",
               static_cast<long>(myTcpSocket.getSends()),
               static_cast<long>(myTcpSocket.getBytesSent()),
               static_cast<long>(myTcpSocket.getBytesSent()) / seconds);
  RyLog::log(RyLog::Terse, "%s", "");
  // Added up from the two totals rather than from the maps, so that it agrees with the lines
  // already written.
  Tracker both;
  both.myPacketsTcp = sent.myPacketsTcp + received.myPacketsTcp;
  both.myBytesTcp = sent.myBytesTcp + received.myBytesTcp;
  both.myPacketsUdp = sent.myPacketsUdp + received.myPacketsUdp;
  both.myBytesUdp = sent.myBytesUdp + received.myBytesUdp;
  logTotal("Total Sent and Received", both, seconds, terse);
  RyLog::log(RyLog::Terse, "%s", "");
  myTrackingMutex.unlock();
}
