#ifndef RYSERVERBASE_H
#define RYSERVERBASE_H

#include <atomic>
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <netinet/in.h>
#include <poll.h>

#include "RyASyncTask.h"
#include "RyElapsed.h"
#include "RyFunctor.h"
#include "RyLogLimiter.h"
#include "RyLoginThrottle.h"
#include "RyMutex.h"
#include "RyNetPacketReceiverUdp.h"
#include "RyServerClient.h"
#include "RyServerClientIdentifier.h"
#include "RyServerUserInfo.h"
#include "RySocket.h"
#include "RyTime.h"

class RyNetPacket;
class RyServerClient;
class RyServerData;
class RyServerUserInfo;

/// The server end of the robot-server protocol. It listens on one TCP port
/// and (unless TCP-only) one UDP port, hands every accepted connection to a
/// RyServerClient, owns the registry of named data and commands, runs the
/// network loop that serves every client in turn, broadcasts a data's
/// packets to the clients that asked for it, and tells the owners of data
/// how often their data is wanted.
///
/// The loop runs in a thread of its own after runAsync() or in the caller's
/// thread after run(); loopOnce() is one pass. Registration, broadcasts and
/// the settings may be used from any thread.
class RyServerBase : public RyASyncTask
{
public:
  typedef RyFunctor2<RyServerClient *, RyNetPacket *> Handler;

  /// Runs the slow and idle packets of the server's clients.
  class SlowIdleThread : public RyASyncTask
  {
  public:
    explicit SlowIdleThread(RyServerBase *serverBase);
    ~SlowIdleThread() override;
    void *runThread(void *arg) override;

  protected:
    RyServerBase *myServerBase;
  };

  /// addExitCallback: the library's exit (Umbo::exit) closes the server,
  /// through a callback "RyServerBaseExit" at position 20.
  /// addBackupTimeoutToConfig: the backup time-out starts at 10 minutes
  /// instead of none and is a parameter of the library's configuration
  /// (Umbo::getConfig), named and described by the next two arguments, in
  /// section "Connection timeouts" (lowest -1); after a configuration file
  /// was read, a callback "RyServerBase" hands it to the clients. The
  /// destructor takes the callbacks and the parameter back.
  explicit RyServerBase(bool addExitCallback = false, const char *serverName = "",
                        bool addBackupTimeoutToConfig = false,
                        const char *backupTimeoutName = "RobotToClientTimeoutInMins",
                        const char *backupTimeoutDescription = "",
                        bool assignsConnectionIDs = false, bool takesConnectionIDs = false,
                        bool logPasswordFailureVerbosely = false, bool allowSlowPackets = false,
                        bool allowIdlePackets = false);
  ~RyServerBase() override;
  RyServerBase(const RyServerBase &) = delete;
  RyServerBase &operator=(const RyServerBase &) = delete;

  // --- opening and running -----------------------------------------------
  /// Port 0 takes a free port from the system (see getTcpPort).
  bool open(unsigned int port, const char *openOnIP = nullptr, bool tcpOnly = false);
  void close();
  void loopOnce();
  void *runThread(void *arg) override;
  /// Starts the loop in a thread of its own, which the destructor stops and
  /// waits for.
  void runAsync() override;
  /// Hands an already connected socket to a new client, without a password
  /// key; the socket's connection moves to the client.
  RyServerClient *adoptClientSocket(RySocket *socket, bool ignoreRejection);
  /// The UDP receiver's callback.
  void processPacket(RyNetPacket *packet, sockaddr_in *sin);
  bool sendUdp(RyNetPacket *packet, sockaddr_in *sin);

  // --- the registry --------------------------------------------------------
  bool addData(const char *name, const char *description, Handler *functor,
               const char *argumentDescription, const char *returnDescription,
               const char *commandGroup = nullptr, const char *dataFlags = nullptr);
  bool addDataAdvanced(const char *name, const char *description, Handler *functor,
                       const char *argumentDescription, const char *returnDescription,
                       const char *commandGroup = nullptr, const char *dataFlags = nullptr,
                       unsigned int commandNumber = 0,
                       RyFunctor2<long, unsigned int> *requestChangedFunctor = nullptr,
                       Handler *requestOnceFunctor = nullptr);
  unsigned int findCommandFromName(const char *name);
  bool dataHasFlag(const char *name, const char *dataFlag);
  bool dataHasFlag(unsigned int command, const char *dataFlag);
  void setAdditionalDataFlags(const char *additionalDataFlags);
  /// Marks a registered data as one to run once per packet a client sends
  /// (RyServerData::setOneShot): periodic requests for it are refused.
  /// False when no data has the name.
  bool setDataOneShot(const char *name, bool oneShot = true);
  void addGroupDescription(const char *group, const char *description);
  void logCommandGroups();
  void logCommandGroupsToFile(const char *fileName);
  void logGroupDescriptions();
  void logGroupDescriptionsToFile(const char *fileName);

  // --- broadcasting ----------------------------------------------------------
  bool broadcastPacketTcp(RyNetPacket *packet, const char *name);
  bool broadcastPacketTcpToMatching(RyNetPacket *packet, const char *name,
                                    RyServerClientIdentifier identifier, bool matchConnectionID);
  bool broadcastPacketTcpWithExclusion(RyNetPacket *packet, const char *name,
                                       RyServerClient *excludeClient, bool match = false,
                                       RyServerClientIdentifier identifier = RyServerClientIdentifier(),
                                       bool matchConnectionID = false);
  bool broadcastPacketTcpByCommand(RyNetPacket *packet, unsigned int command);
  bool broadcastPacketTcpByCommandWithExclusion(
    RyNetPacket *packet, unsigned int command, RyServerClient *excludeClient, bool match = false,
    RyServerClientIdentifier identifier = RyServerClientIdentifier(), bool matchConnectionID = false);
  bool broadcastPacketUdp(RyNetPacket *packet, const char *name);
  bool broadcastPacketUdpToMatching(RyNetPacket *packet, const char *name,
                                    RyServerClientIdentifier identifier, bool matchConnectionID);
  bool broadcastPacketUdpWithExclusion(RyNetPacket *packet, const char *name,
                                       RyServerClient *excludeClient, bool match = false,
                                       RyServerClientIdentifier identifier = RyServerClientIdentifier(),
                                       bool matchConnectionID = false);
  bool broadcastPacketUdpByCommand(RyNetPacket *packet, unsigned int command);
  bool broadcastPacketUdpByCommandWithExclusion(
    RyNetPacket *packet, unsigned int command, RyServerClient *excludeClient, bool match = false,
    RyServerClientIdentifier identifier = RyServerClientIdentifier(), bool matchConnectionID = false);

  /// The smallest interval any client asked for (-1 broadcasts only, -2
  /// nobody asks).
  long getFrequency(unsigned int command, bool internalCall = false);

  // --- callbacks -------------------------------------------------------------
  /// Once a removal returns, the loop calls the functor no more (a call
  /// under way has ended), so its owner may go while the server runs.
  void addCycleCallback(RyFunctor *functor);
  void remCycleCallback(RyFunctor *functor);
  void addClientRemovedCallback(RyFunctor1<RyServerClient *> *functor);
  void remClientRemovedCallback(RyFunctor1<RyServerClient *> *functor);

  // --- users and settings --------------------------------------------------
  /// Reads the user file. When it cannot be read, every login is refused
  /// until a file is loaded. A file marked "doNotUse" lets everyone in only
  /// when setAllowDoNotUse(true) was called first.
  bool loadUserInfo(const char *fileName, const char *baseDirectory = "");
  /// Whether a user file's "doNotUse" is honoured (off by default).
  void setAllowDoNotUse(bool allow) { myAllowDoNotUse = allow; }
  /// The caller keeps the user info and keeps it alive as long as the server
  /// and its clients; null: no login needed.
  void setUserInfo(const RyServerUserInfo *userInfo);
  const RyServerUserInfo *getUserInfo();
  void logUsers();
  void setServerKey(const char *serverKey);
  void rejectForCentralServer(const char *centralServerName);
  void setBackupTimeout(double timeoutInMins);
  /// How long a connection may take to log in before it is dropped (60 s);
  /// applies to connections accepted afterwards.
  void setLoginTimeLimit(int msecs) { myLoginTimeLimit = msecs; }
  /// Penalties per peer address for failed logins: a penalised address's
  /// connections are closed before any password of theirs is looked at
  /// (its pauses and clock can be set).
  RyLoginThrottle *getLoginThrottle() { return &myLoginThrottle; }
  /// Connections that have not logged in yet are bounded, so that
  /// connections that never log in cannot take the descriptors new users
  /// need. In all at most total wait (256 by default, never more than a
  /// quarter of the process's descriptor limit): beyond it the address
  /// with the most waiting loses its oldest. Per address at most
  /// perAddress (64, never more than a quarter of the total) may have
  /// waited heldAfterMs (2 s, on the login throttle's clock) or longer:
  /// beyond that a new connection from there is closed at once, while
  /// many users logging in at once from one address are let in.
  void setWaitingLoginBounds(int perAddress, int total, int heldAfterMs = 2000);
  /// Connections accepted that have not logged in yet.
  int getWaitingLoginCount();
  /// Logged in connections are bounded too, so that one user, or one
  /// address, cannot take the descriptors everybody else needs: at most
  /// perUser (64) per account, when the server checks users (the names
  /// of one account in any letter case count together, as the users file
  /// matches them), and at most
  /// perAddress (128) per peer address whether it checks users or not; in
  /// all never more than half the process's descriptor limit, which keeps
  /// the rest for connections logging in and for transfers. A right login
  /// beyond a bound is refused with a text that says which bound it met
  /// (RyServerClient::REJECT_TOO_MANY_CONNECTIONS); the refusals are logged
  /// once per interval with a count. Applies to logins from then on.
  void setLoggedInBounds(int perUser, int perAddress);
  /// Connections logged in now.
  int getLoggedInCount();
  /// Every reply is bounded: while what a client's send queue holds (its
  /// bytes, and RyServerClient::QUEUED_PACKET_COST for each packet), with
  /// what its work holds meanwhile (RyServerClient::holdForWork: a
  /// listing's entries gathered for its packet), is over perClient (2 MB by default), its requests are not read and its
  /// periodic data not sent, and a client whose queue stays over it for
  /// stalledMs (60 s; negative: never) is dropped. The queues of all
  /// clients together are bounded as well: a request is read (and a
  /// download's or listing's next packet made) only where its largest
  /// reply fits within allClients (32 MB) in all, or within the client's
  /// share of it (allClients divided among the clients), so that all of
  /// them hold no more than about twice allClients, however many there
  /// are. While there is no room in all, the same holds for every client
  /// whose queue holds more than its share: the clients holding the most
  /// are not read until they drain, and are dropped when they stay over
  /// for stalledMs, while those holding little are served on; every
  /// client over its own bound is dropped at once; and when a client that
  /// holds nothing has a request waiting, the clients that have held more
  /// than their share for a second are dropped, those holding the most
  /// first, until there is room for its answer. Applies to connections
  /// accepted afterwards (the sum, at once).
  void setSendQueueBounds(long perClient, long allClients, int stalledMs = 60000);
  /// What the send queues of all clients (and their work) held after the
  /// loop's last pass had written what their connections took, as those
  /// bounds count it.
  long getQueuedReplyBytes();
  /// What they hold at this moment (what the bounds go by).
  long getQueuedReplyBytesNow();
  /// What one pass of the loop reads (requests) and writes (bytes) in all
  /// at most, shared among the clients (4,096 requests and 16 MB); each
  /// client gets a request and 64 KB of it at least, as long as the pass
  /// has them, and the clients left out wait for the next pass, which
  /// begins with them. Tests make it small.
  void setPassBudget(int packets, long bytes);
  /// How long, by the server's clock (setClock), one pass reads requests
  /// at most (20 ms): once a client's requests have taken the pass past
  /// it, the rest of the pass reads none, as when its budget of requests
  /// is used up, so that requests that each cost much keep a turn short
  /// however many clients send them. (Work a request leaves for later
  /// turns is bounded apart: the file services' listings are read after
  /// the pass, for a time of their own, RyServerHandlerFiles::
  /// setListingTime.)
  void setPassTime(int ms);
  /// The clock of the clients' send time-out (milliseconds, any origin);
  /// tests replace it before clients connect.
  void setClock(std::function<long long()> msClock);
  /// That clock now: what the work of a turn is timed by (the pass's
  /// reading, the listings a file service continues).
  long long getClockMs();
  /// The limiters of the lines peers can repeat (see
  /// RyServerClient::setPeerLogs): failures, refusals and stray packets
  /// are logged once per 10 s per address and kind, 64 lines of all per
  /// 10 s at most; connections and transfers 8 per 10 s per address and
  /// kind. Their clocks and bounds can be set (tests).
  RyLogLimiter *getPeerLog() { return &myPeerLog; }
  RyLogLimiter *getActivityLog() { return &myActivityLog; }
  bool processFile();
  void setDebugLogging(bool debugLogging = false);
  bool getDebugLogging() const { return myDebugLogging; }
  int getTcpPort() const { return myTcpPort; }
  int getUdpPort() const { return myUdpPort; }
  const char *getOpenOnIP();
  int getNumClients() const { return myNumClients; }
  int getMostClients() const { return myMostClients; }
  void logConnections(const char *prefix = "");
  void logTracking(bool terse = true);
  void resetTracking();

  // --- slow and idle processing --------------------------------------------
  void slowIdleCallback();
  bool addIdleSingleShotCallback(RyFunctor *functor);
  bool isIdleProcessingPending();
  bool hasSlowPacketsWaiting() const { return myHaveSlowPackets.load(); }
  bool hasIdlePacketsWaiting() const { return myHaveIdlePackets.load(); }
  bool hasIdleCallbacksPending() const { return myHaveIdleCallbacks.load(); }
  bool allowingIdlePackets() const { return myAllowIdlePackets; }

  // --- connection identity ---------------------------------------------------
  void closeConnectionID(uint32_t idNum);
  void identGetConnectionID(RyServerClient *client, RyNetPacket *packet);
  void identSetConnectionID(RyServerClient *client, RyNetPacket *packet);
  void identSetSelfIdentifier(RyServerClient *client, RyNetPacket *packet);
  void identSetHereGoal(RyServerClient *client, RyNetPacket *packet);
  void netIdleProcessingPending(RyServerClient *client, RyNetPacket *packet);

  /// Connections taken from the system's queue in one pass of the loop at
  /// most, so that a flood of connections cannot stall the clients.
  static constexpr int MAX_ACCEPTS_PER_PASS = 256;

protected:
  // The clients as they are now, for the slow-and-idle thread, which must
  // not walk the list while the loop adds to it.
  std::vector<RyServerClient *> clientsNow();
  // The connections waiting to log in, oldest first, and their count per
  // address, as one pass of the loop's accepting sees them.
  struct WaitingLogins;
  void countWaitingLogins(WaitingLogins *waiting);
  // Whether a connection just accepted may stay: false for a penalised
  // address and beyond its address's bound; beyond the total a waiting
  // connection of the busiest address is closed to make room.
  bool admitConnection(WaitingLogins *waiting, RySocket *socket);
  RyServerClient *finishAccept(RySocket *socket, bool usePasswordKey, bool ignoreRejection);
  // The clients' login admission: the refusal's text, or empty (and the
  // client counted) when the user and its address are below their bounds.
  std::string admitLogin(RyServerClient *client, const char *user);
  // A client goes: it no longer counts against its user and address.
  void forgetLogin(RyServerClient *client);
  // While the replies of all clients leave no room: drops every client
  // over its own bound. Under the clients' mutex.
  void dropOverOwnBound();
  // Clients that hold nothing wait for room for their answers
  // (wantingRoom): the first is served at once, in this turn, and after
  // it the others that read (readsLately) while room is left. Those that
  // read come first, then whoever was given least lately (what its
  // connection took, RyServerClient::getGivenLately, in whole ROOM_KEPTs),
  // then the newest connection, then whoever was given room least lately,
  // then whoever has waited longest. For the first,
  // room (ROOM_KEPT) is made if there is none, by dropping those that
  // have been over their bound for MAKE_ROOM_OVER_MS, the ones holding
  // the most first, and kept for it until the next turn's pass has ended
  // (the others leave it free); it writes at least that room's bytes in
  // this turn and in the next turn's pass.
  // packets and bytes: each one's share of the turn; packetsLeft and
  // bytesLeft: what the turn has left of its budget, which the first may
  // go past and the others use up. Under the clients' mutex.
  void serveWantingRoom(std::vector<RyServerClient *> *wantingRoom,
                        const RyServerClient::Turn &turn, int packets, long bytes,
                        int *packetsLeft, long *bytesLeft);
  // Whether a client waiting for room reads what it is sent: its
  // connection took replies within MAKE_ROOM_OVER_MS, and the system holds
  // at most READER_UNSENT_AT_MOST of them unsent or unacknowledged.
  static bool readsLately(RyServerClient *client);
  // Drops a client to make room: what it holds is free at once.
  void dropForRoom(RyServerClient *client, const char *why);
  bool broadcastByName(RyNetPacket *packet, const char *name, bool tcp,
                       RyServerClient *excludeClient, bool match,
                       const RyServerClientIdentifier &identifier, bool matchConnectionID);
  bool broadcastByCommand(RyNetPacket *packet, unsigned int command, bool tcp,
                          RyServerClient *excludeClient, bool match,
                          const RyServerClientIdentifier &identifier, bool matchConnectionID);
  void commandGroupLines(std::list<std::string> &lines);
  void groupDescriptionLines(std::list<std::string> &lines);
  void writeLines(const char *fileName, const std::list<std::string> &lines);
  void publishIdleState();

  std::string myServerName;
  std::string myLogPrefix;
  RyMutex myDataMutex;
  RyMutex myClientsMutex;
  RyMutex myCycleCallbacksMutex;
  RyMutex myAddListMutex;
  RyMutex myRemoveSetMutex;
  RyMutex myProcessingSlowIdleMutex;
  RyMutex myIdleCallbacksMutex;
  // Held by the loop while it accepts and reads datagrams, and by close()
  // while it closes the sockets, so that no descriptor is closed (and
  // perhaps reused) under a read.  The datagram handlers take the clients'
  // mutex inside it; close() takes it holding no other of the server's.
  RyMutex mySocketsMutex;

  int myTcpPort = 0;
  int myUdpPort = 0;
  std::string myOpenOnIP;
  bool myTcpOnly = false;
  std::atomic<bool> myOpened{false};
  RySocket myTcpSocket;
  RySocket myAcceptingSocket;
  RySocket myUdpSocket;
  RyNetPacketReceiverUdp myUdpReceiver;
  RyFunctor2C<RyServerBase, RyNetPacket *, sockaddr_in *> myProcessPacketCB;
  RyRetFunctor2C<bool, RyServerBase, RyNetPacket *, sockaddr_in *> mySendUdpCB;
  RyRetFunctor2C<long, RyServerBase, unsigned int, bool> myGetFrequencyCB;

  std::map<unsigned int, RyServerData *> myDataMap;
  unsigned int myNextDataNumber = 256;
  std::string myAdditionalDataFlags;
  std::map<std::string, std::string> myGroupDescription;

  std::list<RyServerClient *> myClients;
  std::list<RyServerClient *> myAddList;
  std::set<RyServerClient *> myRemoveSet;

  std::shared_ptr<const RyServerUserInfo> myUserInfo;
  std::atomic<bool> myAllowDoNotUse{false};
  std::string myServerKey;
  int myRejecting = 0;
  std::string myRejectingString;

  double myBackupTimeout = -1;
  // What the constructor gave the library; taken back by the destructor.
  RyFunctorC<RyServerBase> myExitCB;
  RyRetFunctorC<bool, RyServerBase> myProcessFileCB;
  bool myAddedExitCallback = false;
  bool myAddedToConfig = false;
  std::atomic<int> myLoginTimeLimit{60 * 1000};
  RyLoginThrottle myLoginThrottle;
  RyLogLimiter myAcceptFailureLog{10000};
  std::atomic<int> myMaxWaitingPerAddress{64};
  std::atomic<int> myMaxWaiting{256};
  std::atomic<int> myHeldAfterMs{2000};
  // Logged in clients, counted per user (when users are checked) and per
  // address, under their own mutex.
  struct LoggedIn
  {
    std::string user;
    bool hasUser;
    uint32_t address;
  };
  RyMutex myLoggedInMutex;
  std::map<RyServerClient *, LoggedIn> myLoggedIn;
  // By account: the users file's names match without case.
  std::map<std::string, int, RyServerUserInfo::NoCaseLess> myLoggedInPerUser;
  std::map<uint32_t, int> myLoggedInPerAddress;
  std::atomic<int> myMaxLoggedInPerUser{64};
  std::atomic<int> myMaxLoggedInPerAddress{128};
  RyLogLimiter myLoggedInBoundLog{10000};
  std::atomic<long> mySendQueueBound{2L * 1024 * 1024};
  // Requests read, and bytes written, in one pass of the loop in all,
  // shared among the clients (setPassBudget); each client's share of the
  // bytes is at least BYTES_PER_CLIENT_AT_LEAST, as long as the pass has
  // them. The pass after one that ran out begins where it did.
  std::atomic<int> myPassPackets{4096};
  std::atomic<long> myPassBytes{16L * 1024 * 1024};
  static constexpr long BYTES_PER_CLIENT_AT_LEAST = 64L * 1024;
  std::atomic<int> myPassMs{20};
  int myPassStart = 0;
  // Takes what a client read and was sent this pass from what the pass of
  // the turn begun at turnStarted (the clock's milliseconds) has left, and
  // ends its reading once it has read requests for as long as it may (loop
  // thread).
  void chargePass(const RyServerClient *client, long long turnStarted, int *packetsLeft,
                  long *bytesLeft);
  // How long a client has held more than its share before it is dropped
  // to make room for others (see serveWantingRoom).
  static constexpr long long MAKE_ROOM_OVER_MS = 1000;
  // What the system may hold unsent for a connection that reads: less than
  // one large reply, so that a peer whose buffers stay full with the first
  // reply it took does not pass for one that reads.
  static constexpr long READER_UNSENT_AT_MOST = 16 * 1024;
  // The room kept for one client for a pass (see serveWantingRoom): a few
  // of the largest replies, so that a download's next packets or a
  // listing's slices go out in one turn (an eighth of the bound of all at
  // most). The room, and the client it is kept for (loop thread only).
  static constexpr long ROOM_KEPT = 4 * RyServerClient::LARGEST_REPLY;
  std::atomic<long> myKeptRoom{0};
  RyServerClient *myRoomKeptFor = nullptr;
  // The connections accepted so far (see RyServerClient::setAcceptOrder).
  std::atomic<unsigned long long> myAcceptedSoFar{0};
  // The turns of the loop so far (loop thread only).
  long long myTurnNumber = 0;
  // One turn's clients and the readiness of their connections (loop thread
  // only; kept between turns for their storage).
  std::vector<RyServerClient *> myTurnClients;
  std::vector<pollfd> myTurnReadiness;
  std::atomic<long> myAllSendQueuesBound{32L * 1024 * 1024};
  std::atomic<int> mySendStalledMs{60 * 1000};
  std::atomic<long> myQueuedReplyBytes{0};
  // What the send queues of all clients hold at this moment (each client's
  // queue counts its own in), and the clients that share the bound of all.
  std::atomic<long> myQueuedReplyTotal{0};
  std::atomic<int> mySharingClients{0};
  RyLogLimiter myAllSendQueuesLog{10000};
  // The clock of the clients' time-outs, read once per turn; under the
  // data mutex.
  RyMsecClock myClock;
  RyTime myStarted;
  RyLogLimiter myPenalisedLog{10000};
  RyLogLimiter myAddressBoundLog{10000};
  RyLogLimiter myTotalBoundLog{10000};
  RyLogLimiter myPeerLog{10000};
  RyLogLimiter myActivityLog{10000};
  bool myDebugLogging = false;
  int myVerboseLogLevel; // a RyLog::LogLevel
  bool myLogPasswordFailureVerbosely;

  bool myAllowSlowPackets;
  bool myAllowIdlePackets;
  SlowIdleThread *mySlowIdleThread = nullptr;
  std::list<RyFunctor *> myIdleCallbacks;
  std::atomic<bool> myHaveIdleCallbacks{false};
  std::atomic<bool> myHaveSlowPackets{false};
  std::atomic<bool> myHaveIdlePackets{false};
  bool myLastIdleProcessingPending = false;
  uint32_t myConnectionNumber = 1;

  std::list<RyFunctor *> myCycleCallbacks;
  std::list<RyFunctor1<RyServerClient *> *> myClientRemovedCallbacks;
  int myNumClients = 0;
  int myMostClients = 0;
  int myLoopMSecs = 1;
  bool myThreadCreated = false;

  RyFunctor2C<RyServerBase, RyServerClient *, RyNetPacket *> myIdentGetConnectionIDCB;
  RyFunctor2C<RyServerBase, RyServerClient *, RyNetPacket *> myIdentSetConnectionIDCB;
  RyFunctor2C<RyServerBase, RyServerClient *, RyNetPacket *> myIdentSetSelfIdentifierCB;
  RyFunctor2C<RyServerBase, RyServerClient *, RyNetPacket *> myIdentSetHereGoalCB;
  RyFunctor2C<RyServerBase, RyServerClient *, RyNetPacket *> myIdleProcessingPendingCB;
};

#endif
