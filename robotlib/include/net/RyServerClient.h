#ifndef RYSERVERCLIENT_H
#define RYSERVERCLIENT_H

#include <atomic>
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <netinet/in.h>
#include <pthread.h>

#include "RyFunctor.h"
#include "RyLogLimiter.h"
#include "RyLoginThrottle.h"
#include "RyMutex.h"
#include "RyNetPacketReceiverTcp.h"
#include "RyNetPacketSenderTcp.h"
#include "RyServerClientIdentifier.h"
#include "RyServerUserInfo.h"
#include "RySocket.h"
#include "RyTime.h"

class RyNetPacket;
class RyServerClientData;
class RyServerData;

/// One connected client inside a server: it owns the TCP connection with its
/// receiver and sender, sends the introduction at once, checks the login,
/// confirms the UDP path, keeps the client's periodic requests, hands every
/// packet to the handler registered for its command, and sends replies and
/// broadcasts over TCP or UDP.
///
/// Everything from the client is bounded: strings are read into fixed
/// buffers, unknown commands and requests for unknown data are logged and
/// ignored, and a packet a handler cannot fit is refused, not sent cut.
/// All of it runs in the server's network thread, except the handlers of
/// queued slow and idle packets, which run in the server's slow-and-idle
/// thread.
class RyServerClient
{
public:
  enum ClientState
  {
    STATE_SENT_INTRO = 0,   ///< introduction sent; waiting for the login
    STATE_REJECTED = 1,     ///< rejection queued; the connection ends next pass
    STATE_CONNECTED = 2,    ///< logged in; requests and commands are served
    STATE_DISCONNECTED = 3  ///< gone; kept only while queued packets are run
  };

  /// Reasons of a refused login, sent with command 6.
  enum RejectReason
  {
    REJECT_BAD_LOGIN = 1,          ///< unknown user or wrong password
    REJECT_CENTRAL_SERVER = 2,      ///< the robot is managed by a central server
    REJECT_DATA_LIST_TOO_LARGE = 3, ///< the data list does not fit in one packet
    REJECT_TOO_MANY_CONNECTIONS = 4 ///< the user, its address or the server holds as many
                                    ///< connections as the server lets it (the text says which)
  };

  /// The server's UDP sender: packet and address.
  typedef RyRetFunctor2<bool, RyNetPacket *, sockaddr_in *> SendUdpFunctor;
  /// The server's registry, by command number.
  typedef std::map<unsigned int, RyServerData *> DataMap;
  /// Asked once a login has been judged right: the user's name (null when
  /// the server checks no users) and the client; answers the text of a
  /// refusal, or an empty text to let the client in.
  typedef std::function<std::string(RyServerClient *client, const char *user)> LoginAdmission;

  /// Takes over the accepted socket's connection and sends the introduction.
  /// The registry is read under dataMutex, which the server also holds while
  /// it registers data. userInfo null: no login needed.
  RyServerClient(RySocket *tcpSocket, unsigned int udpPort, uint32_t authKey, uint32_t introKey,
                 SendUdpFunctor *sendUdpCallback, DataMap *dataMap, RyMutex *dataMutex,
                 const char *passwordKey, const char *serverKey,
                 std::shared_ptr<const RyServerUserInfo> userInfo, int rejecting = 0,
                 const char *rejectingString = "", bool debugLogging = false,
                 const char *serverClientName = "RyServerBase_unknown",
                 bool logPasswordFailureVerbosely = false, bool allowSlowPackets = false,
                 bool allowIdlePackets = false);
  virtual ~RyServerClient();
  RyServerClient(const RyServerClient &) = delete;
  RyServerClient &operator=(const RyServerClient &) = delete;

  /// What the server knows of one turn of its loop, the same for every
  /// client in it: read once per turn, so that a client with nothing to do
  /// costs no look at a clock.
  struct Turn
  {
    /// The turn's time on the server's clock (milliseconds, any origin;
    /// tests replace it) and on the real one.
    long long now = 0;
    RyTime started;
    /// The turn's number (they count up from 1).
    long long number = 0;
    /// Whether, as the turn began, the replies of all clients left no room
    /// for the largest reply: then a client holding more than its share is
    /// over its bound from then on (see overBoundFor).
    bool fullInAll = false;
  };
  /// Whatever a connection's readiness, to processTcp: read and write as
  /// far as the connection takes.
  static constexpr int READINESS_UNKNOWN = -1;
  /// One pass of the TCP traffic; false means the server must drop it.
  /// readiness: the poll() events of the connection in this turn (POLLIN,
  /// POLLOUT, ...) or READINESS_UNKNOWN. A connection with nothing to
  /// read and nothing to write costs no system call, no lock and no look
  /// at a clock.
  bool processTcp(const Turn &turn, int readiness = READINESS_UNKNOWN);
  /// The descriptor of the connection (-1 once closed), for the server's
  /// look at the readiness of all connections at once.
  int getTcpFD() const { return myTcpSocket.getFD(); }
  /// Bytes of the replies written to the connection that the system still
  /// holds, unsent or not yet acknowledged by the peer (one system call;
  /// 0 once closed): small for a peer that reads, growing for one that
  /// reads nothing.
  long getTcpUnsentInSystem() const;
  /// The most requests processTcp reads in one call (0: none in this one;
  /// the server shares its pass among its clients with it).
  void setPacketsPerPass(int packets) { myPacketsPerPass = packets < 0 ? 0 : packets; }
  /// About the most bytes processTcp writes in one call (the packet under
  /// way is finished); 0: nothing in this one; -1: as much as the
  /// connection takes.
  void setBytesPerPass(long bytes) { myBytesPerPass = bytes; }
  /// The requests the last processTcp read and the bytes it wrote.
  int getPacketsReadLastPass() const { return myPacketsRead; }
  long getBytesWrittenLastPass() const { return myBytesWritten; }
  /// Whether, in the last processTcp, the client held no reply, its
  /// connection would take one, and it had a request waiting, or a reply
  /// under way (a download, a listing, periodic data), that the replies of
  /// all clients left no room for: then the server makes room (see
  /// RyServerBase::setSendQueueBounds).
  bool wantsRoom() const { return myWantsRoom; }
  /// Whether the queue has been over its bound for at least ms, as the
  /// last processTcp saw it (at its turn's time): over its own bound, or
  /// over its share of all since a turn began with no room in all (see
  /// setSharedSendQueueBound).
  bool overBoundFor(long long ms) const;
  /// How long before the last processTcp's turn its connection last took
  /// any of its replies, or the server first served it.
  long long msSinceWritten() const { return myTurnNow - myLastWrittenAt; }
  /// What its connection took lately, as the last processTcp's turn saw
  /// it: the bytes written to it, each counting half as much every
  /// GIVEN_HALF_LIFE_MS after it was written (whom the server serves first
  /// of those waiting for room: the one given least lately).
  double getGivenLately() const;
  static constexpr long long GIVEN_HALF_LIFE_MS = 2000;
  /// The turn in which the client began to wait for room without being
  /// given it (see wantsRoom; -1: it does not wait), and the last turn in
  /// which the server gave it room (-1: never): whom the server serves
  /// first of those waiting.
  long long getRoomWaitBegan() const { return myRoomWaitBegan; }
  long long getRoomGiven() const { return myRoomGiven; }
  /// The server gave the client room in that turn: its wait has ended.
  void setRoomGiven(long long turn)
  {
    myRoomGiven = turn;
    myRoomWaitBegan = -1;
  }
  /// Room the server keeps for this client: the room of all that is kept
  /// for the clients it is kept for (setSharedSendQueueBound) is this
  /// client's to use while the mark lasts.
  void setRoomKept(bool kept) { myRoomKept = kept; }
  /// One packet from the client.
  void processPacket(RyNetPacket *packet, bool tcp = true);
  /// The client's UDP introduction, routed here by its auth key.
  void processAuthPacket(RyNetPacket *packet, sockaddr_in *sin);
  /// Sends the requested data that are due.
  void handleRequests();

  virtual bool sendPacketTcp(RyNetPacket *packet);
  virtual bool sendPacketUdp(RyNetPacket *packet);
  /// Sent only when the client holds a request for the packet's command,
  /// and only where the packet has room (hasRoomFor): a client whose
  /// replies wait gets no more of the broadcasts until they have gone out,
  /// as it gets no periodic data, and is dropped as they are (see
  /// setSendQueueBound). False when it was not sent.
  bool broadcastPacketTcp(RyNetPacket *packet);
  /// TCP packets queued for this client and not yet written.
  int getTcpQueuedCount() const { return myTcpSender.getQueuedCount(); }
  /// Bytes of the TCP packets queued for this client and not yet written.
  long getTcpQueuedBytes() const { return myTcpSender.getQueuedBytes(); }
  /// What the TCP packets queued for this client hold: their bytes and
  /// QUEUED_PACKET_COST for each (no lock taken).
  long getTcpQueuedHeld() const { return myTcpSender.getQueuedHeld(QUEUED_PACKET_COST); }
  /// Bytes the client's work keeps in the server while it goes on besides
  /// the replies queued (a listing's entries gathered for its packet):
  /// they count as queued replies do, against the client's own bound, its
  /// share and the bound of all (setSharedSendQueueBound). Negative: given
  /// back. The worker gives back all it held before the client goes.
  void holdForWork(long bytes);
  long getWorkHeld() const { return myWorkHeld.load(std::memory_order_relaxed); }
  /// What the client holds in all, as the bounds count it: its queued
  /// replies and its work.
  long getHeld() const { return getTcpQueuedHeld() + getWorkHeld(); }
  /// What a packet queued now would hold, as getTcpQueuedHeld counts it.
  static long heldBy(RyNetPacket *packet);
  /// Bounds every reply: while the client's queue holds more than
  /// queueBytes, its requests are not read and its periodic data not sent,
  /// so that a client that reads nothing makes the server hold no more;
  /// once the queue has stayed over it for stalledMs (negative: never), the
  /// server drops the client. Defaults: 2 MB, 60 s.
  void setSendQueueBound(long queueBytes, int stalledMs);
  /// The bound of what the queues of all clients hold together: total
  /// counts what they hold (each client's queue adds its own to it). A
  /// reply is queued only where it fits (hasRoomFor): within allBound in
  /// all, or within the client's share (allBound divided among the
  /// clients, counted in clients); so all of them together never hold
  /// much more than twice allBound, however many clients there are. Once a
  /// turn of the server begins with no room in all, a client whose own
  /// queue holds more than its share is over its bound too, as long as it
  /// holds more than its share: the clients that hold the most stop being
  /// read until they drain, and are dropped when they stay over for the
  /// time-out. Not owned (what is
  /// queued already is counted in from then on); null for none.
  /// kept is the room of all kept for some clients (see setRoomKept),
  /// which the others leave free.
  void setSharedSendQueueBound(std::atomic<long> *total, const std::atomic<long> *allBound,
                               const std::atomic<int> *clients,
                               const std::atomic<long> *kept = nullptr);
  /// Whether a reply that holds bytes (its length and QUEUED_PACKET_COST)
  /// may be queued now: the queue is within its own bound, and the reply
  /// fits within the bound of all or within the client's share of it.
  /// A refusal tells the server at the client's next processTcp that work
  /// of the client waits for room (see wantsRoom).
  bool hasRoomFor(long bytes);
  /// Whether the queue holds more than its own bound now.
  bool isSendQueueOverOwnBound() const { return getHeld() > mySendQueueBound; }
  /// Gives up what waits to be sent to a client that is being dropped, at
  /// once, so that the room it held is free in this turn of the server
  /// (what its work holds too, as far as the bound of all counts it).
  void dropQueuedReplies();
  /// While held, none of the client's requests are read (they wait in the
  /// system's buffers, and its sending stops there), as when its replies
  /// have no room: a handler holds them while what a request began waits
  /// for what the server must find first (an upload for a descriptor), so
  /// that the rest of it is not read before it can be taken. Loop thread.
  void holdRequests(bool held) { myRequestsHeld = held; }
  bool areRequestsHeld() const { return myRequestsHeld; }
  /// Sent only when the client holds a request for the packet's command;
  /// one that goes over TCP after all (a client that takes TCP only) only
  /// where it has room, as broadcastPacketTcp. False when it was not sent.
  bool broadcastPacketUdp(RyNetPacket *packet);
  /// Sends the shutdown packet (command 1) and writes it out at once.
  void shutdown();
  void forceDisconnect(bool quiet);
  /// Ends the connection, when it is closed, with a reset rather than a
  /// goodbye: what waits to go to a peer that reads nothing is given up at
  /// once, in the system's buffers too.
  void resetOnClose();
  /// Ends a connection that has not logged in at once: its descriptor is
  /// closed now, and the server drops the client in its next pass.
  void closeWaitingConnection();
  /// Writes what is queued (the introduction) as far as the connection
  /// takes it now, rather than at the loop's next turn, so that the peer
  /// can answer while the server is still accepting others. A failure
  /// shows at the loop's next turn.
  void writeQueuedNow();
  /// Reads what a connection that has not logged in yet has sent (a login
  /// is handled at once); false when the peer has gone, whose connection is
  /// then closed as by closeWaitingConnection. Loop thread only.
  bool readWhileWaiting();
  void setBackupTimeout(double timeoutInMins);
  /// Minutes a backed-up connection is kept (-1: no limit).
  double getBackupTimeout() const { return myBackupTimeout; }
  /// How long the client may take to log in (60 s by default); past it
  /// the server drops the connection.
  void setLoginTimeLimit(int msecs) { myLoginTimeLimit = msecs; }
  /// The server's penalties per address (not owned): a refused login
  /// raises its address's penalty, and the login of a penalised address is
  /// not judged, its connection is closed at once.
  void setLoginThrottle(RyLoginThrottle *throttle) { myLoginThrottle = throttle; }
  /// Whether a right login may go in (none: every one may); a refused one
  /// is answered with REJECT_TOO_MANY_CONNECTIONS and the refusal's text.
  void setLoginAdmission(LoginAdmission admission) { myLoginAdmission = std::move(admission); }
  /// The server's limiters (not owned) of the lines this peer can repeat:
  /// failures, refusals and stray packets (peerLog), and connections and
  /// transfers (activityLog). Each counts per peer address and in all, so
  /// that neither one peer nor many can flood the log. Null: the client's
  /// own, for this connection alone.
  void setPeerLogs(RyLogLimiter *peerLog, RyLogLimiter *activityLog);
  /// Whether a line of that kind (a failure, a refusal, a stray packet)
  /// about this peer is logged now; leftOut (when not null) gets the text
  /// that tells how many of the kind were left out before it (see
  /// RyLogLimiter::leftOutText). For handlers, too.
  bool allowPeerLine(const char *kind, std::string *leftOut = nullptr);
  /// The same for lines of the peer's connections and transfers.
  bool allowActivityLine(const char *kind, std::string *leftOut = nullptr);

  unsigned int getCommand();
  void pushCommand(unsigned int command);
  void popCommand();
  void pushSlowIdleCommand(unsigned int command);
  void popSlowIdleCommand();
  bool getForceTcpFlag();
  void pushForceTcpFlag(bool forceTcp);
  void popForceTcpFlag();
  void pushSlowIdleForceTcpFlag(bool forceTcp);
  void popSlowIdleForceTcpFlag();

  RyServerClientIdentifier getIdentifier();
  void setIdentifier(RyServerClientIdentifier identifier);
  const char *getIPString() const { return myIPString.c_str(); }
  uint32_t getAuthKey() const { return myAuthKey; }
  /// The peer's IPv4 address (network byte order).
  uint32_t getPeerAddress() const { return myPeerAddress; }
  /// When the server accepted the connection, on the server's clock
  /// (set once, before the client is handed to the loop).
  void setAcceptedAt(long long ms) { myAcceptedAt = ms; }
  long long getAcceptedAt() const { return myAcceptedAt; }
  /// The connection's place in the order the server accepted them (the
  /// higher, the newer; many may share a millisecond).
  void setAcceptOrder(unsigned long long order) { myAcceptOrder = order; }
  unsigned long long getAcceptOrder() const { return myAcceptOrder; }
  const sockaddr_in *getUdpAddress() const { return &myUdpSin; }
  ClientState getState() const { return myState.load(); }
  bool isTcpOnly() const { return myTcpOnly; }
  /// -2 no request for the command, -1 a negative interval, else the ms.
  long getFrequency(uint16_t command);
  /// Whether the client may use data of the group.
  bool hasGroupAccess(const char *group);
  /// 0 for a null or empty name or one not registered.
  unsigned int findCommandFromName(const char *commandName);
  /// Null for a command that has no name.
  const char *findCommandName(unsigned int command);

  void logTracking(bool terse);
  void resetTracking();

  bool processSlowPackets();
  bool processIdlePackets();
  /// Packets and bytes that one client's slow queue, and its idle queue,
  /// hold at most: past either, a command is dropped with a log line.
  static constexpr int MAX_QUEUED_PACKETS = 10000;
  static constexpr long MAX_QUEUED_BYTES = 32L * 1024 * 1024;
  /// What each packet queued for sending is reckoned to take besides its
  /// bytes (the packet object, its place in the queue).
  static constexpr long QUEUED_PACKET_COST = 256;
  /// The most one request is reckoned to make the client hold (a packet
  /// of the longest length and its cost): a request is read, and periodic
  /// data sent, only where that fits.
  static constexpr long LARGEST_REPLY = RyNetPacket::MAX_LENGTH + QUEUED_PACKET_COST;
  bool hasSlowPackets() const { return myHaveSlowPackets.load(); }
  bool hasIdlePackets() const { return myHaveIdlePackets.load(); }

  /// Packets per command and transport.
  struct Tracker
  {
    int32_t myPacketsTcp = 0;
    int32_t myBytesTcp = 0;
    int32_t myPacketsUdp = 0;
    int32_t myBytesUdp = 0;
    void reset() { *this = Tracker(); }
  };

protected:
  void setState(ClientState state);
  // The three data-list packets (commands 129, 131, 133) of the data this
  // client may use; false when they do not fit in one packet each.
  bool buildListPackets(RyNetPacket lists[3], int *entries);
  void sendListPacket(RyNetPacket lists[3]);
  void handleLogin(RyNetPacket *packet);
  // Refuses a login with a bad user or password (or cut short) and counts
  // the failure against the peer's address.
  void refuseLogin(const char *user);
  void sendRefusal();
  void handleRequest(RyNetPacket *packet, bool tcp);
  void handleRequestStop(RyNetPacket *packet, bool tcp);
  // True (logged) when the data is a one-shot command and the request would
  // make it periodic.
  bool refusePeriodic(RyServerData *data, long mSec);
  void handleCommand(RyNetPacket *packet, bool tcp);
  bool setupPacket(RyNetPacket *packet);
  RyServerData *findData(unsigned int command);
  bool inSlowIdleThread();
  bool processQueue(bool idle);
  // hasRoomFor without telling the server of a refusal: the client's own
  // look before it reads a request.
  bool roomFor(long bytes) const;
  // Whether bytes more fit within the bound of all clients' queues (less
  // the room kept for another), true when there is none; share gets the
  // client's share of that bound.
  bool fitsInAll(long bytes, long *share) const;
  // The client's share of the bound of all (none: its own bound).
  long shareOfAll() const;
  // Queues a compact copy, unless the queue is full (then logged, false).
  bool queueSlowIdlePacket(bool idle, RyNetPacket *packet, RyServerData *data);
  void trackPacket(std::map<unsigned int, Tracker> &map, RyNetPacket *packet, bool tcp);
  void logTrackingMap(std::map<unsigned int, Tracker> &map, long seconds, bool terse,
                      Tracker *total);
  // The command's name for log lines; never null.
  const char *nameForLog(unsigned int command);

  std::atomic<ClientState> myState;
  RyTime myStateStart;
  RySocket myTcpSocket;
  RyNetPacketReceiverTcp myTcpReceiver;
  RyNetPacketSenderTcp myTcpSender;
  RyFunctor2C<RyServerClient, RyNetPacket *, bool> myProcessPacketCB;
  std::string myLogPrefix;
  bool myDebugLogging;
  int myVerboseLogLevel; // a RyLog::LogLevel
  bool myLogPasswordFailureVerbosely;
  uint32_t myAuthKey;
  uint32_t myIntroKey;
  SendUdpFunctor *mySendUdpCB;
  sockaddr_in myUdpSin = {};
  std::atomic<bool> myTcpOnly;
  bool myToldTcpOnly;
  bool myUdpConfirmedFrom = false;
  bool myUdpConfirmedTo = false;
  std::string myPasswordKey;
  std::string myServerKey;
  std::shared_ptr<const RyServerUserInfo> myUserInfo;
  int myRejecting;
  std::string myRejectingString;
  RyServerUserInfo::GroupSet myGroups;
  DataMap *myDataMap;
  RyMutex *myDataMutex;
  std::map<unsigned int, RyServerClientData *> myRequests;

  std::vector<unsigned int> myCommandStack;
  std::vector<bool> myForceTcpStack;
  std::vector<unsigned int> mySlowIdleCommandStack;
  std::vector<bool> mySlowIdleForceTcpStack;

  // Set once, by the slow-idle thread, after mySlowIdleThread; the loop
  // thread reads both when it picks a command stack.
  std::atomic<bool> myHaveSlowIdleThread{false};
  pthread_t mySlowIdleThread{};
  std::atomic<bool> myHaveSlowPackets{false};
  std::atomic<bool> myHaveIdlePackets{false};
  RyMutex mySlowPacketsMutex;
  RyMutex myIdlePacketsMutex;
  std::list<RyNetPacket *> mySlowPackets;
  std::list<RyNetPacket *> myIdlePackets;
  // Bytes held by each queue, and the commands dropped because it was full;
  // under the queue's mutex.
  long mySlowBytes = 0;
  long myIdleBytes = 0;
  long mySlowDropped = 0;
  long myIdleDropped = 0;
  bool myAllowSlowPackets;
  bool myAllowIdlePackets;

  RyMutex myIdentifierMutex;
  RyServerClientIdentifier myIdentifier;
  std::string myIPString;
  uint32_t myPeerAddress = 0;
  long long myAcceptedAt = 0;
  unsigned long long myAcceptOrder = 0;
  double myBackupTimeout = -1;
  long mySendQueueBound = 2L * 1024 * 1024;
  int mySendStalledMs = 60 * 1000;
  // The bound of all clients' queues together (setSharedSendQueueBound).
  std::atomic<long> *mySharedQueued = nullptr;
  const std::atomic<long> *myAllQueuesBound = nullptr;
  // Read by the server's loop only.
  int myPacketsPerPass = 1 << 30;
  long myBytesPerPass = -1;
  int myPacketsRead = 0;
  long myBytesWritten = 0;
  bool myWantsRoom = false;
  // When the connection last took any of the replies, or the server first
  // served it (on the turns' clock; -1: not yet), and the last turn's time.
  long long myLastWrittenAt = -1;
  long long myTurnNow = 0;
  // See getGivenLately: the bytes as they stood at myGivenAt.
  double myGiven = 0;
  long long myGivenAt = 0;
  // See getRoomWaitBegan (turn numbers; loop thread only).
  long long myRoomWaitBegan = -1;
  long long myRoomGiven = -1;
  // A reply of the client's (a transfer's next packet, periodic data) was
  // refused room since its last processTcp.
  std::atomic<bool> myRoomRefused{false};
  const std::atomic<long> *myKeptRoom = nullptr;
  bool myRoomKept = false;
  const std::atomic<int> *mySharingClients = nullptr;
  // See holdForWork; once the client is dropped (dropQueuedReplies), what
  // its work still holds no longer counts in the bound of all.
  std::atomic<long> myWorkHeld{0};
  std::atomic<bool> myWorkLetGo{false};
  // See holdRequests.
  bool myRequestsHeld = false;
  // Since when the queue is over its bound (-1: it is not).
  long long myOverBoundSince = -1;
  int myLoginTimeLimit = 60 * 1000;
  RyLoginThrottle *myLoginThrottle = nullptr;
  LoginAdmission myLoginAdmission;
  // A login from a penalised address: the connection goes at the next
  // pass, without an answer.
  bool myCloseAtOnce = false;
  RyLogLimiter *myPeerLog = nullptr;
  RyLogLimiter *myActivityLog = nullptr;
  RyLogLimiter myOwnPeerLog;
  RyLogLimiter myOwnActivityLog;

  RyMutex myTrackingMutex;
  RyTime myTrackingStarted;
  std::map<unsigned int, Tracker> myTrackingSentMap;
  std::map<unsigned int, Tracker> myTrackingReceivedMap;
};

#endif
