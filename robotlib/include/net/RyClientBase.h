#ifndef RYCLIENTBASE_H
#define RYCLIENTBASE_H

#include <atomic>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>

#include <netinet/in.h>

#include "RyASyncTask.h"
#include "RyFunctor.h"
#include "RyLogLimiter.h"
#include "RyMutex.h"
#include "RyNameLookup.h"
#include "RyNetPacketReceiverTcp.h"
#include "RyNetPacketReceiverUdp.h"
#include "RyNetPacketSenderTcp.h"
#include "RySocket.h"
#include "RyTime.h"

class RyClientData;
class RyNetPacket;

/// One client connection to a robot server or a central server: a TCP
/// connection, optionally paired with UDP, over which the client logs in,
/// learns the server's list of named data (commands 129 to 134), sends
/// requests for data by name (once or periodically, over TCP or UDP), hands
/// every data packet to the handlers registered for its name, runs the
/// server-shutdown, disconnect-on-error and cycle callbacks, and counts the
/// packets it sends and receives per command.
///
/// Connect with blockingConnect, or beginConnect and then continueConnect
/// until it is done. No step waits for the network: the host name is
/// looked up on a worker nobody waits for (RyNameLookup), and that lookup
/// counts in the connect time-out, as the TCP connection and the login do;
/// afterwards something must call runCycle, which
/// receives, sends and runs the callbacks (the owner's network task, or the
/// client's own thread with runAsync). Every packet handler and callback
/// runs on the thread that runs runCycle(); requests may come from any
/// thread: TCP packets are only queued, and go out with the next cycle.
///
/// sendPacketTcp and sendPacketUdp are virtual so that tests can take the
/// finished packets instead of the sockets.
class RyClientBase : public RyASyncTask
{
public:
  enum ClientState
  {
    STATE_NOT_CONNECTED,       ///< no connection; initial state, and after a disconnect
    STATE_CONNECT_FAILED,      ///< the last attempt failed or timed out
    STATE_OPENED_SOCKET,       ///< TCP connecting or connected, waiting for the server's introduction
    STATE_EXCHANGED_INTROS,    ///< login reply sent, waiting for acceptance or rejection
    STATE_CONNECTION_REJECTED, ///< the server rejected the login
    STATE_AWAITING_DATA_LIST,  ///< accepted, waiting for the first data list
    STATE_CONNECTED,           ///< the data list arrived; requests and handlers work
    STATE_CONNECTION_LOST      ///< the server shut down or the connection broke
  };

  /// Answers of beginConnect and continueConnect.
  enum NonBlockingConnectReturn
  {
    CONNECT_PENDING = 0, ///< call continueConnect again
    CONNECT_DONE = 1,    ///< connected
    CONNECT_FAILED = 2   ///< the attempt is over; getState tells why
  };

  /// Reserved commands of the protocol.
  enum
  {
    CMD_SHUTDOWN = 1,          ///< client: bye; server: shutting down
    CMD_INTRODUCTION = 2,      ///< server: introduction; client: login reply
    CMD_UDP_INTRODUCTION = 3,  ///< the UDP introduction, both ways
    CMD_UDP_CONFIRMATION = 4,  ///< the other side's UDP introduction arrived
    CMD_TCP_ONLY = 5,          ///< client: send to me over TCP only; server: login accepted
    CMD_CONNECTED = 5,
    CMD_REJECTED = 6,          ///< server: login rejected (reason, text)
    CMD_USE_TCP_ONLY = 7,      ///< server: the client is to send over TCP only
    CMD_LIST = 129,            ///< server: data list; client: periodic request
    CMD_LIST_SINGLE = 130,     ///< server: one list entry; client: stop a periodic request
    CMD_LIST_ARGRET = 131,
    CMD_LIST_ARGRET_SINGLE = 132,
    CMD_LIST_GROUP_AND_FLAGS = 133,
    CMD_LIST_GROUP_AND_FLAGS_SINGLE = 134,
    CMD_REQUEST = 129,
    CMD_REQUEST_STOP = 130
  };

  RyClientBase();
  ~RyClientBase() override;
  RyClientBase(const RyClientBase &) = delete;
  RyClientBase &operator=(const RyClientBase &) = delete;

  // --- identity -----------------------------------------------------------
  /// Names the connection in its log lines: "name[robotId]: " for a robot id
  /// other than 0, "name: " otherwise, nothing for an empty name. Detailed
  /// logging raises the client's routine lines from Verbose to Normal.
  virtual void setLogIdentity(const char *name, bool detailedLogging = false, int robotId = 0);
  virtual const char *getLogName();
  virtual const char *getLogPrefix();
  bool getDetailedLogging() const { return myDetailedLogging; }

  // --- connecting ---------------------------------------------------------
  /// Connects and logs in, running the cycles itself until the connection
  /// is made or failed. openOnIP names the local address to connect from.
  bool blockingConnect(const char *host, int port, bool log = true, const char *user = nullptr,
                       const char *password = nullptr, const char *openOnIP = nullptr);
  /// The same over a TCP socket that is already connected to the server
  /// (the client takes the connection over), or without one (null).
  bool blockingConnectOnSocket(const char *host, int port, bool log = true,
                               const char *user = nullptr, const char *password = nullptr,
                               RySocket *tcpSocket = nullptr, const char *openOnIP = nullptr);
  /// Starts an attempt: CONNECT_PENDING or CONNECT_FAILED. An address
  /// given (network byte order) is where the host name was found just
  /// before: the attempt connects there without looking the name up again.
  /// A start given is when the caller's attempt began (its own lookup of
  /// the name): the connect time-out counts from then.
  NonBlockingConnectReturn beginConnect(const char *host, int port, bool log = true,
                                        const char *user = nullptr,
                                        const char *password = nullptr,
                                        RySocket *tcpSocket = nullptr,
                                        const char *openOnIP = nullptr,
                                        const in_addr *address = nullptr,
                                        const RyTime *started = nullptr);
  /// One step of the attempt: runs a cycle and checks the time-outs.
  NonBlockingConnectReturn continueConnect();
  /// While the attempt's host name is looked up, waits at most ms for its
  /// answer and answers true; false at once otherwise.  For a caller that
  /// steps the attempt: the next step is worth taking once it returns.
  bool waitForLookup(int ms);
  /// Minutes without progress in sending after which the connection is
  /// given up; negative turns the check off.
  void setSendBacklogTimeout(double minutes);
  double getSendBacklogTimeout();

  // --- state --------------------------------------------------------------
  ClientState getState() { return myState.load(); }
  const char *getHost();
  /// The address and port (network byte order) that the TCP connection was
  /// made to, the server's own once connected; false when no attempt has
  /// got as far as looking the host up.
  bool getServerAddress(sockaddr_in *address);
  int getRejectionReason();
  const char *getRejectionText();
  RyTime getLastPacketReceived();
  /// Text mixed into the login digest.
  void setServerKey(const char *serverKey, bool log = true);
  /// Whole seconds; negative values are stored as 0 (no time-out).
  void setConnectTimeout(int seconds);
  /// The group of the host names this connection looks up (RyNameLookup):
  /// empty, the user's own, unless a peer named the host (a central
  /// server its robot), whose group it then is.
  void setLookupGroup(const std::string &group);
  int getConnectTimeout();
  /// Copies the 16-byte command key made when the data list first arrived.
  void copyConnectionRecord(unsigned char *dest);

  // --- data list ----------------------------------------------------------
  bool hasData(const char *name);
  /// 0 (and a log line) for a name the server does not offer.
  unsigned int findCommandFromName(const char *name);
  /// The name of a command's data, or null. The text lives as long as the
  /// entry: until the server's list replaces it or the next connect.
  const char *getDataName(unsigned int command);
  /// Logs every entry of the server's data list.
  void logServerData();

  // --- handlers -----------------------------------------------------------
  bool addHandler(const char *name, RyFunctor1<RyNetPacket *> *functor);
  bool remHandler(const char *name, RyFunctor1<RyNetPacket *> *functor);

  // --- requests (each answers whether the packet was accepted for sending;
  // a name the server does not list sends nothing and answers false)
  /// Asks for the data every mSec milliseconds (-1: whenever it changes).
  bool request(const char *name, long mSec, RyNetPacket *packet = nullptr);
  bool requestByNumber(unsigned int command, long mSec, RyNetPacket *packet = nullptr);
  void stopRequest(const char *name);
  void stopRequestByCommand(unsigned int command);
  /// The caller's packet is the argument and is finished in place.
  bool requestOnce(const char *name, RyNetPacket *packet = nullptr, bool quiet = false);
  bool requestOnceUdp(const char *name, RyNetPacket *packet = nullptr, bool quiet = false);
  bool requestOnceByNumber(unsigned int command, RyNetPacket *packet = nullptr);
  bool requestOnceByNumberUdp(unsigned int command, RyNetPacket *packet = nullptr);
  /// False, and nothing sent, for a name the server does not offer.
  bool requestOnceWithText(const char *name, const char *str);

  // --- sending ------------------------------------------------------------
  /// Finishes the packet when the connection can send it: false, silently,
  /// while unconnected; false, with a log line, for a packet that is invalid
  /// or too long for the protocol.
  bool setupPacket(RyNetPacket *packet);
  virtual bool sendPacketTcp(RyNetPacket *packet);
  virtual bool sendPacketUdp(RyNetPacket *packet);
  /// Asks the server to send over TCP only.
  void setTcpOnly();
  bool isTcpOnly();
  void setTcpOnlyOutgoing();
  bool isTcpOnlyOutgoing();
  /// TCP packets queued and not yet written: what a sender of many
  /// packets waits on, so the queue stays short.
  int getTcpQueuedCount() { return myTcpSender.getQueuedCount(); }
  /// Says goodbye to the server; answers whether the bye was accepted.
  bool disconnect();
  /// Has the next cycles disconnect.
  void disconnectSoon();

  // --- receiving and running ---------------------------------------------
  /// The receivers' callback: connection commands, the data list, and data
  /// packets for the handlers.
  virtual void processPacket(RyNetPacket *packet, bool tcp);
  /// The UDP receiver's callback: the server's UDP introduction, and packets
  /// from the server's UDP address for processPacket; others are dropped.
  virtual void processPacketUdp(RyNetPacket *packet, sockaddr_in *sin);
  /// One pass of the connection; runs the cycle callbacks.
  void runCycle();
  void *runThread(void *arg) override;
  void runAsync() override;
  /// Stops the task and marks the stop as requested.
  void stopRunning() override;
  bool wasStopRequested();

  // --- callbacks (position 1 puts a callback first, 2 last) ---------------
  void addDisconnectOnErrorCB(RyFunctor *functor, int position = 2);
  void removeErrorDisconnectCallback(RyFunctor *functor);
  void addServerShutdownCB(RyFunctor *functor, int position = 2);
  void removeServerShutdownCallback(RyFunctor *functor);
  /// The most recently added cycle callback runs first.
  void addCycleCallback(RyFunctor *functor);
  void removeCycleCallback(RyFunctor *functor);

  /// The limiter of the lines a server can make this connection repeat
  /// (packets of commands it never listed or that nothing handles, packets
  /// out of turn, bad packets and datagrams): each kind is logged at once,
  /// then once per interval (10 s) with the count of those left out.
  RyLogLimiter *getPeerLog() { return &myPeerLog; }

  // --- packet counters ----------------------------------------------------
  void countSentPacket(RyNetPacket *packet, bool tcp);
  void countReceivedPacket(RyNetPacket *packet, bool tcp);
  void resetPacketCounts();
  void logPacketCounts(bool shortForm = true);

protected:
  struct Tracker
  {
    uint32_t packetsTcp = 0;
    uint32_t bytesTcp = 0;
    uint32_t packetsUdp = 0;
    uint32_t bytesUdp = 0;
  };

  /// Lets a transport (or a test peer) move the connection's state.
  void setState(ClientState state) { myState.store(state); }
  /// Back to an unconnected client without a data list or counters; the
  /// identity, the callbacks, the server key and the time-out stay.
  void resetConnectionState();
  /// Steps of an attempt (myConnectPhase).
  enum ConnectPhase
  {
    PHASE_NONE = 0,    ///< no attempt under way
    PHASE_LOGIN = 1,   ///< TCP connecting, introductions, login
    PHASE_UDP = 2,     ///< accepted, settling UDP or TCP only
    PHASE_LOOKUP = 3   ///< the host name being looked up
  };
  /// Connects the TCP socket to the host's address and opens the UDP one.
  bool openSockets(const char *host, const in_addr &address, int port, bool log,
                   const char *openOnIP);
  /// The step of an attempt whose host name is being looked up: the
  /// sockets open once it resolves.
  NonBlockingConnectReturn continueLookup(bool loud);
  /// The step once the host's address is known: opens the sockets to it
  /// (the attempt's port and local address) and goes on to the login, or
  /// ends the attempt as failed.
  NonBlockingConnectReturn openFoundAddress(const in_addr &address, bool log);
  /// Ends the attempt under way as failed: sockets closed, state told.
  NonBlockingConnectReturn endConnectAsFailed();
  /// The UDP socket on the first free port from 10000 (TCP only without
  /// one), and the server's UDP address from the TCP peer.
  void openUdpSocket();
  void closeSockets();
  /// Whether the attempt under way has run past the connect time-out; if
  /// so it is ended as failed (logged when loud).
  bool isConnectTimedOut(bool loud);
  /// The steps of a broken connection: log, close, lost, stop, callbacks.
  void lostConnection(const char *why);
  // Logs a step of the connect sequence when logging in detail.
  void progress(const char *step);

  void buildList(RyNetPacket *packet);
  void handleData(RyNetPacket *packet, bool tcp);
  void handleIntroduction(RyNetPacket *packet);
  void handleAccepted();
  void handleRejected(RyNetPacket *packet);
  void handleFirstDataList(RyNetPacket *packet);
  void handleServerShutdown();
  void runCallbacks(RyMutex &mutex, std::list<RyFunctor *> &list);
  bool addCallback(std::list<RyFunctor *> &list, RyFunctor *functor, int position,
                   const char *operation);
  /// The command's data name as a log line may show it (escaped; empty
  /// when it has none).
  std::string dataNameForLog(unsigned int command);
  void clearDataTables();
  void logTrackingLines(std::map<unsigned int, Tracker> &counters, Tracker *total,
                        long seconds, bool shortForm);
  void countPacket(std::map<unsigned int, Tracker> &counters, RyNetPacket *packet, bool tcp);

  /// Whether a line of the kind, which the server can make this
  /// connection repeat, is to be logged now; then *more gets what to add
  /// for those left out since the last one.
  bool allowPeerLine(const char *kind, std::string *more);

  std::atomic<ClientState> myState;
  RyLogLimiter myPeerLog;

  // The transport: the sender and the TCP receiver use the TCP socket, the
  // UDP receiver the UDP socket.
  RySocket myTcpSocket;
  RySocket myUdpSocket;
  RyNetPacketSenderTcp myTcpSender;
  RyNetPacketReceiverTcp myTcpReceiver;
  RyNetPacketReceiverUdp myUdpReceiver;
  RyFunctor2C<RyClientBase, RyNetPacket *, bool> myProcessPacketCB;
  RyFunctor2C<RyClientBase, RyNetPacket *, sockaddr_in *> myProcessPacketUdpCB;

  RyMutex myDataMutex;
  std::string myLogName;
  std::string myLogPrefix;
  bool myDetailedLogging = false;
  int myLogLevel; // a RyLog::LogLevel
  bool myQuiet = false;
  std::string myHost;
  std::string myUser;
  std::string myPassword;
  std::string myServerKey;
  int myConnectTimeout = 10;
  double mySendBacklogTimeout = -1;
  int myConnectPhase = PHASE_NONE;
  /// The host name's lookup while in PHASE_LOOKUP, and what the sockets
  /// then open with.
  RyNameLookup myLookup;
  std::string myLookupGroup;
  int myConnectPort = 0;
  std::string myOpenOnIP;
  bool myIsOpenOnIP = false;
  RyTime myConnectStarted;
  RyTime myUdpWaitStarted;
  RyTime myLastPacketReceived;
  bool myUdpFromServerConfirmed = false;
  bool myUdpToServerConfirmed = false;
  bool myTcpOnlyIncoming = false;
  bool myTcpOnlyOutgoing = false;
  uint16_t myClientUdpPort = 0;
  uint16_t myServerUdpPort = 0;
  // Where the server's UDP packets come from: the TCP peer's address (set
  // with the sockets) and the announced port, then the port they really
  // come from. Network byte order.
  sockaddr_in myServerUdpAddr = {};
  uint32_t myAuthKey = 0;
  uint32_t myIntroKey = 0;
  int myRejectionReason = 0;
  std::string myRejectionText;
  unsigned char myCommandKey[16] = {};
  bool myRunningInOwnThread = false;
  // Set once runAsync started a thread, which the destructor then joins.
  bool myThreadCreated = false;
  std::atomic<bool> myDisconnectSoon{false};
  bool myByeSent = false;
  RyTime myByeSentTime;
  std::atomic<bool> myStopRequested{false};

  RyMutex myMapsMutex;
  std::map<std::string, unsigned int> myNameIntMap;
  // Shared: whoever looked a record up (a dispatch running its handlers, a
  // thread adding a handler) holds it, so a record that a later list entry
  // replaces is freed once the last of them lets it go, and not before.
  std::map<unsigned int, std::shared_ptr<RyClientData>> myIntDataMap;

  RyMutex myCallbackMutex;
  std::list<RyFunctor *> myServerShutdownCBList;
  std::list<RyFunctor *> myDisconnectOnErrorCBList;
  RyMutex myCycleCallbackMutex;
  std::list<RyFunctor *> myCycleCallbacks;

  RyMutex myPacketTrackingMutex;
  std::map<unsigned int, Tracker> myTrackingSentMap;
  std::map<unsigned int, Tracker> myTrackingReceivedMap;
  RyTime myTrackingStarted;
};

#endif
