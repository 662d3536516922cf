#include "RyServerBase.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <strings.h>
#include <sys/random.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

#include "RyLog.h"
#include "RyNetPacket.h"
#include "RyServerClient.h"
#include "RyServerData.h"
#include "RyServerMode.h"
#include "RyServerUserInfo.h"
#include "RyUtil.h"
#include "Umbo.h"

namespace
{
// Keys and password seeds come from the system's random source, so that a
// peer cannot predict them from earlier ones. All that one connection needs
// is drawn at once: connections may come by the thousand.
void randomNumbers(uint32_t *values, size_t count)
{
  const size_t bytes = count * sizeof(uint32_t);
  ssize_t got;
  do
  {
    got = getrandom(values, bytes, 0);
  } while (got < 0 && errno == EINTR);
  if (got == static_cast<ssize_t>(bytes))
    return;
  int fd = ::open("/dev/urandom", O_RDONLY | O_CLOEXEC);
  if (fd >= 0)
  {
    ssize_t n = ::read(fd, values, bytes);
    ::close(fd);
    if (n == static_cast<ssize_t>(bytes))
      return;
  }
  RyLog::log(RyLog::Terse, "RyServerBase: the system's random source failed");
  for (size_t i = 0; i < count; ++i)
    values[i] = static_cast<uint32_t>(lrand48());
}

uint32_t randomNumber()
{
  uint32_t value = 0;
  randomNumbers(&value, 1);
  return value;
}

// Whether the peer of a connection just accepted has closed or reset it
// already (a connection that waited long in the system's queue).
bool peerHasGone(int fd)
{
  char byte;
  ssize_t n = ::recv(fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
  return n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR);
}

const char *orEmpty(const char *text) { return text != nullptr ? text : ""; }

// A count kept in a map, 0 for a key it does not hold.
template <typename Key, typename Less>
int countOf(const std::map<Key, int, Less> &counts, const Key &key)
{
  const auto it = counts.find(key);
  return it != counts.end() ? it->second : 0;
}

void noDelete(const RyServerUserInfo *) {}

// Where the backup time-out sits in the library's configuration.
const char *const CONFIG_SECTION = "Connection timeouts";
}

// --- the slow-and-idle thread ---------------------------------------------

RyServerBase::SlowIdleThread::SlowIdleThread(RyServerBase *serverBase) : myServerBase(serverBase)
{
  setThreadName("RyServerBase::SlowIdleThread");
  runAsync();
}

RyServerBase::SlowIdleThread::~SlowIdleThread()
{
  stopRunning();
  join();
}

void *RyServerBase::SlowIdleThread::runThread(void *)
{
  threadStarted();
  while (getRunning())
    myServerBase->slowIdleCallback();
  threadFinished();
  return nullptr;
}

// --- construction ------------------------------------------------------------

RyServerBase::RyServerBase(bool addExitCallback, const char *serverName,
                           bool addBackupTimeoutToConfig, const char *backupTimeoutName,
                           const char *backupTimeoutDescription, bool assignsConnectionIDs,
                           bool takesConnectionIDs, bool logPasswordFailureVerbosely,
                           bool allowSlowPackets, bool allowIdlePackets)
  : myProcessPacketCB(this, &RyServerBase::processPacket),
    mySendUdpCB(this, &RyServerBase::sendUdp),
    myGetFrequencyCB(this, &RyServerBase::getFrequency, 0, true),
    myExitCB(this, &RyServerBase::close), myProcessFileCB(this, &RyServerBase::processFile),
    myVerboseLogLevel(RyLog::Verbose), myLogPasswordFailureVerbosely(logPasswordFailureVerbosely),
    myAllowSlowPackets(allowSlowPackets && !takesConnectionIDs),
    myAllowIdlePackets(allowIdlePackets && !takesConnectionIDs),
    myIdentGetConnectionIDCB(this, &RyServerBase::identGetConnectionID),
    myIdentSetConnectionIDCB(this, &RyServerBase::identSetConnectionID),
    myIdentSetSelfIdentifierCB(this, &RyServerBase::identSetSelfIdentifier),
    myIdentSetHereGoalCB(this, &RyServerBase::identSetHereGoal),
    myIdleProcessingPendingCB(this, &RyServerBase::netIdleProcessingPending)
{
  myServerName = (serverName != nullptr && serverName[0] != '\0') ? serverName : "RyServer";
  myLogPrefix = myServerName + "Base: ";
  setThreadName(myServerName.c_str());
  myDataMutex.setLogName("RyServerBase::myDataMutex");
  myClientsMutex.setLogName("RyServerBase::myClientsMutex");
  myCycleCallbacksMutex.setLogName("RyServerBase::myCycleCallbacksMutex");
  myAddListMutex.setLogName("RyServerBase::myAddListMutex");
  myRemoveSetMutex.setLogName("RyServerBase::myRemoveSetMutex");
  myProcessingSlowIdleMutex.setLogName("RyServerBase::myProcessingSlowIdleMutex");
  myIdleCallbacksMutex.setLogName("RyServerBase::myIdleCallbacksMutex");
  myUdpReceiver.setPacketCallback(&myProcessPacketCB);
  myUdpReceiver.setLogLimiter(&myPeerLog);
  myActivityLog.setKeyedBounds(8, 64);
  myBackupTimeout = addBackupTimeoutToConfig ? 10 : -1;
  myExitCB.setName("RyServerBaseExit");
  myProcessFileCB.setName("RyServerBase");
  if (addExitCallback)
  {
    Umbo::addExitCallback(&myExitCB, 20);
    myAddedExitCallback = true;
  }
  if (addBackupTimeoutToConfig)
  {
    RyConfig *config = Umbo::getConfig();
    config->addParam(RyConfigArg(orEmpty(backupTimeoutName), &myBackupTimeout,
                                 orEmpty(backupTimeoutDescription), -1),
                     CONFIG_SECTION, RyPriority::Advanced);
    config->addProcessFileCB(&myProcessFileCB, -100);
    myAddedToConfig = true;
  }
  if (takesConnectionIDs)
    myNextDataNumber = 40000;

  if (assignsConnectionIDs)
    addData("identGetConnectionID",
            "gets an id for this connection, this id should then be set on any connections to "
            "the other servers associated with this one (ie the ones for individual robots) so "
            "that all the connections to one client can be tied together",
            &myIdentGetConnectionIDCB, "none", "ubyte4: id", "RobotInfo", "RETURN_SINGLE");
  if (takesConnectionIDs)
    addData("identSetConnectionID",
            "Sets an id for this connection, this id should then be from the getID on the main "
            "connection for this server, this is so that all the connections to one client can "
            "be tied together",
            &myIdentSetConnectionIDCB, "ubyte4: id", "none", "RobotInfo", "RETURN_SINGLE");
  addData("identSetSelfIdentifier",
          "Sets an arbitrary self identifier for this connection, this can be used by programs "
          "to send information back to the same client (if this and the identSetHereGoal)",
          &myIdentSetSelfIdentifierCB, "string: selfID", "none", "RobotInfo", "RETURN_SINGLE");
  addData("identSetHereGoal",
          "Sets an string for the here goal for this connection, this can be used by programs "
          "to send information back to the same client (if this and the identSetSelfID match)",
          &myIdentSetHereGoalCB, "string: hereGoal", "none", "RobotInfo", "RETURN_SINGLE");
  addData("requestOnceReturnIsAlwaysTcp",
          "The presence of this command means that any requestOnce commands will have the data "
          "sent back to them as tcp... any requestOnceUdp will be returned either as tcp or udp "
          "(that is up to the callback sending the data)",
          nullptr, "none", "none", "RobotInfo", "RETURN_NONE");
  if (myAllowIdlePackets)
    addData("idleProcessingPending",
            "The presence of this command means that the server will process packets flagged "
            "IDLE_PACKET only when the robot is idle.  This packet will be broadcast when the "
            "state of idle processing changes.",
            &myIdleProcessingPendingCB, "none",
            "byte: 1 for idle processing pending, 0 for idle processing not pending", "RobotInfo",
            "RETURN_SINGLE");
  if (myAllowSlowPackets || myAllowIdlePackets)
    mySlowIdleThread = new SlowIdleThread(this);
}

RyServerBase::~RyServerBase()
{
  // Nothing the library keeps may call or write into this object once it
  // is gone.
  if (myAddedExitCallback)
    Umbo::remExitCallback(&myExitCB);
  if (myAddedToConfig)
  {
    RyConfig *config = Umbo::getConfig();
    config->removeProcessFileCB(&myProcessFileCB);
    RyConfigSection *section = config->findSection(CONFIG_SECTION);
    if (section != nullptr)
      section->getParams()->remove_if(
        [this](const RyConfigArg &arg) { return arg.pointsAt(&myBackupTimeout); });
  }
  if (myThreadCreated)
  {
    stopRunning();
    join();
    myThreadCreated = false;
  }
  // The slow-and-idle thread walks the clients: it ends before they go.
  delete mySlowIdleThread;
  mySlowIdleThread = nullptr;
  close();
  // Clients accepted but never moved to the list.
  myAddListMutex.lock();
  for (RyServerClient *client : myAddList)
  {
    forgetLogin(client);
    delete client;
  }
  myAddList.clear();
  myAddListMutex.unlock();
  myDataMutex.lock();
  for (auto &entry : myDataMap)
    delete entry.second;
  myDataMap.clear();
  myDataMutex.unlock();
}

// --- opening and closing -------------------------------------------------------

bool RyServerBase::open(unsigned int port, const char *openOnIP, bool tcpOnly)
{
  myDataMutex.lock();
  myTcpOnly = tcpOnly;
  myOpenOnIP = orEmpty(openOnIP);
  const char *ip = myOpenOnIP.empty() ? nullptr : myOpenOnIP.c_str();
  if (!myTcpSocket.open(static_cast<int>(port), RySocket::TCP, ip))
  {
    myDataMutex.unlock();
    return false;
  }
  myTcpSocket.setNonBlocking();
  // Failures to accept are logged by the loop, once per interval.
  myTcpSocket.setQuietAccept(true);
  myTcpPort = myTcpSocket.getPort();
  if (tcpOnly)
  {
    myUdpPort = 0;
    if (ip != nullptr)
      RyLog::log(RyLog::Normal, "%sStarted on tcp port %d on ip %s.", myLogPrefix.c_str(),
                 myTcpPort, ip);
    else
      RyLog::log(RyLog::Normal, "%sStarted on tcp port %d.", myLogPrefix.c_str(), myTcpPort);
    myOpened = true;
    myDataMutex.unlock();
    return true;
  }
  if (!myUdpSocket.create(RySocket::UDP) || !myUdpSocket.bindFirstFreePort(myTcpPort, ip) ||
      !myUdpSocket.setNonBlocking())
  {
    myUdpSocket.close();
    myTcpSocket.close();
    myDataMutex.unlock();
    return false;
  }
  myUdpPort = myUdpSocket.getPort();
  myUdpReceiver.setSocket(&myUdpSocket);
  if (ip != nullptr)
    RyLog::log(RyLog::Normal, "%sStarted on tcp port %d and udp port %d on ip %s.",
               myLogPrefix.c_str(), myTcpPort, myUdpPort, ip);
  else
    RyLog::log(RyLog::Normal, "%sStarted on tcp port %d and udp port %d.", myLogPrefix.c_str(),
               myTcpPort, myUdpPort);
  myOpened = true;
  myDataMutex.unlock();
  return true;
}

void RyServerBase::close()
{
  // The slow-and-idle thread must not be inside a client that goes now.
  myProcessingSlowIdleMutex.lock();
  myClientsMutex.lock();
  if (!myOpened)
  {
    myClientsMutex.unlock();
    myProcessingSlowIdleMutex.unlock();
    return;
  }
  RyLog::log(RyLog::Normal, "Server shutting down.");
  myOpened = false;
  for (RyServerClient *client : myClients)
  {
    client->shutdown();
    std::printf("Sending shutdown\n");
  }
  std::fflush(stdout);
  RyUtil::sleep(10);
  // Whoever keeps something per client hears of its end, as when a client
  // leaves while the server runs.
  myDataMutex.lock();
  std::list<RyFunctor1<RyServerClient *> *> removed = myClientRemovedCallbacks;
  myDataMutex.unlock();
  myRoomKeptFor = nullptr;
  myKeptRoom = 0;
  myTurnClients.clear();
  while (!myClients.empty())
  {
    RyServerClient *client = myClients.front();
    myClients.pop_front();
    myRemoveSetMutex.lock();
    myRemoveSet.erase(client);
    myRemoveSetMutex.unlock();
    for (RyFunctor1<RyServerClient *> *functor : removed)
      functor->invoke(client);
    forgetLogin(client);
    delete client;
  }
  myClientsMutex.unlock();
  myProcessingSlowIdleMutex.unlock();
  // The loop (on another thread, perhaps) sees myOpened false from its next
  // pass on; one inside accept or a datagram read finishes it first.
  mySocketsMutex.lock();
  myTcpSocket.close();
  if (!myTcpOnly)
  {
    myUdpReceiver.setSocket(nullptr);
    myUdpSocket.close();
  }
  mySocketsMutex.unlock();

  myDataMutex.lock();
  for (auto &entry : myDataMap)
    delete entry.second;
  myDataMap.clear();
  myDataMutex.unlock();
}

// --- accepting ---------------------------------------------------------------

RyServerClient *RyServerBase::adoptClientSocket(RySocket *socket, bool ignoreRejection)
{
  if (socket == nullptr)
    return nullptr;
  return finishAccept(socket, false, ignoreRejection);
}

RyServerClient *RyServerBase::finishAccept(RySocket *socket, bool usePasswordKey,
                                           bool ignoreRejection)
{
  std::string peer = socket->getIPString();
  long leftOut = 0;
  // A flood of connections is told of once per interval per address.
  if (myActivityLog.allow("connection " + std::to_string(socket->getAddress()->sin_addr.s_addr),
                          &leftOut))
    RyLog::log(RyLog::Normal, "%sNew connection from %s%s", myLogPrefix.c_str(), peer.c_str(),
               RyLogLimiter::leftOutText(leftOut).c_str());

  uint32_t authKey = 0;
  myClientsMutex.lock();
  for (int i = 0; i < 10000; ++i)
  {
    uint32_t candidate = randomNumber();
    bool taken = false;
    for (RyServerClient *client : myClients)
      if (client->getAuthKey() == candidate)
        taken = true;
    myAddListMutex.lock();
    for (RyServerClient *client : myAddList)
      if (client->getAuthKey() == candidate)
        taken = true;
    myAddListMutex.unlock();
    if (!taken)
    {
      authKey = candidate;
      break;
    }
  }
  myClientsMutex.unlock();
  // The intro key, the password key's length and its characters.
  uint32_t drawn[2 + 99];
  randomNumbers(drawn, usePasswordKey ? 2 + 99 : 1);
  uint32_t introKey = drawn[0];

  std::string passwordKey;
  if (usePasswordKey)
  {
    size_t length = drawn[1] % 100;
    for (size_t i = 0; i < length; ++i)
      passwordKey += static_cast<char>('0' + drawn[2 + i] % 74);
  }

  myDataMutex.lock();
  int rejecting = ignoreRejection ? 0 : myRejecting;
  std::string rejectingString = ignoreRejection ? std::string() : myRejectingString;
  std::string serverKey = myServerKey;
  std::shared_ptr<const RyServerUserInfo> userInfo = myUserInfo;
  myDataMutex.unlock();

  std::string clientName = myServerName + "Client_" + peer;
  RyLog::log(static_cast<RyLog::LogLevel>(myVerboseLogLevel), "%sHanding off connection to %s to %s",
             myLogPrefix.c_str(), peer.c_str(), clientName.c_str());
  RyServerClient *client = new RyServerClient(
    socket, static_cast<unsigned int>(myUdpPort), authKey, introKey, &mySendUdpCB, &myDataMap,
    &myDataMutex, passwordKey.c_str(), serverKey.c_str(), userInfo, rejecting,
    rejectingString.c_str(), myDebugLogging, clientName.c_str(), myLogPasswordFailureVerbosely,
    myAllowSlowPackets, myAllowIdlePackets);
  std::fill(passwordKey.begin(), passwordKey.end(), '\0');
  std::fill(serverKey.begin(), serverKey.end(), '\0');
  client->setBackupTimeout(myBackupTimeout);
  client->setLoginTimeLimit(myLoginTimeLimit.load());
  client->setLoginThrottle(&myLoginThrottle);
  client->setLoginAdmission(
    [this](RyServerClient *admitted, const char *user) { return admitLogin(admitted, user); });
  client->setSendQueueBound(mySendQueueBound.load(), mySendStalledMs.load());
  client->setSharedSendQueueBound(&myQueuedReplyTotal, &myAllSendQueuesBound, &mySharingClients,
                                  &myKeptRoom);
  client->setPeerLogs(&myPeerLog, &myActivityLog);
  client->setAcceptedAt(myLoginThrottle.now());
  client->setAcceptOrder(++myAcceptedSoFar);
  client->writeQueuedNow();
  myAddListMutex.lock();
  myAddList.push_back(client);
  myAddListMutex.unlock();
  return client;
}

// --- connections logged in ---------------------------------------------------------

void RyServerBase::setLoggedInBounds(int perUser, int perAddress)
{
  myMaxLoggedInPerUser = std::max(1, perUser);
  myMaxLoggedInPerAddress = std::max(1, perAddress);
}

int RyServerBase::getLoggedInCount()
{
  myLoggedInMutex.lock();
  const int count = static_cast<int>(myLoggedIn.size());
  myLoggedInMutex.unlock();
  return count;
}

std::string RyServerBase::admitLogin(RyServerClient *client, const char *user)
{
  const uint32_t address = client->getPeerAddress();
  const int perUser = myMaxLoggedInPerUser.load();
  const int perAddress = myMaxLoggedInPerAddress.load();
  // Half the descriptors at most: the rest stays for those logging in
  // (a quarter at most wait) and for transfers.
  int total = 0;
  rlimit limit;
  if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
    total = static_cast<int>(std::min<rlim_t>(limit.rlim_cur / 2, 1 << 30));
  char refusal[512] = "";
  myLoggedInMutex.lock();
  if (myLoggedIn.count(client) > 0)
  {
    myLoggedInMutex.unlock();
    return "";
  }
  if (total > 0 && static_cast<int>(myLoggedIn.size()) >= total)
    std::snprintf(refusal, sizeof(refusal),
                  "The server has as many connections as it takes (%d); try again later.", total);
  else if (countOf(myLoggedInPerAddress, address) >= perAddress)
    std::snprintf(refusal, sizeof(refusal),
                  "Your address (%s) has as many connections to this server as it allows one "
                  "address (%d); close one and try again.",
                  client->getIPString(), perAddress);
  else if (user != nullptr && countOf(myLoggedInPerUser, std::string(user)) >= perUser)
    std::snprintf(refusal, sizeof(refusal),
                  "User %s has as many connections to this server as it allows one user (%d); "
                  "close one and try again.",
                  RyLog::escaped(user).c_str(), perUser);
  if (refusal[0] == '\0')
  {
    myLoggedIn[client] = LoggedIn{user != nullptr ? user : "", user != nullptr, address};
    ++myLoggedInPerAddress[address];
    if (user != nullptr)
      ++myLoggedInPerUser[user];
    myLoggedInMutex.unlock();
    return "";
  }
  myLoggedInMutex.unlock();
  long leftOut = 0;
  if (myLoggedInBoundLog.allow(&leftOut))
    RyLog::log(RyLog::Normal,
               "%sRefused a login from %s: %s (%ld more such refusals not logged)",
               myLogPrefix.c_str(), client->getIPString(), refusal, leftOut);
  return refusal;
}

void RyServerBase::forgetLogin(RyServerClient *client)
{
  myLoggedInMutex.lock();
  auto it = myLoggedIn.find(client);
  if (it != myLoggedIn.end())
  {
    if (--myLoggedInPerAddress[it->second.address] <= 0)
      myLoggedInPerAddress.erase(it->second.address);
    if (it->second.hasUser && --myLoggedInPerUser[it->second.user] <= 0)
      myLoggedInPerUser.erase(it->second.user);
    myLoggedIn.erase(it);
  }
  myLoggedInMutex.unlock();
}

// --- replies waiting ----------------------------------------------------------------

void RyServerBase::setSendQueueBounds(long perClient, long allClients, int stalledMs)
{
  mySendQueueBound = std::max(1L, perClient);
  myAllSendQueuesBound = std::max(1L, allClients);
  mySendStalledMs = stalledMs;
}

long RyServerBase::getQueuedReplyBytes() { return myQueuedReplyBytes.load(); }

long RyServerBase::getQueuedReplyBytesNow() { return myQueuedReplyTotal.load(); }

void RyServerBase::setPassBudget(int packets, long bytes)
{
  myPassPackets = std::max(1, packets);
  myPassBytes = std::max(1L, bytes);
}

void RyServerBase::setPassTime(int ms) { myPassMs = std::max(0, ms); }

void RyServerBase::chargePass(const RyServerClient *client, long long turnStarted,
                              int *packetsLeft, long *bytesLeft)
{
  *packetsLeft -= client->getPacketsReadLastPass();
  *bytesLeft -= client->getBytesWrittenLastPass();
  // Requests that each cost much use the pass's time before its budget:
  // the rest wait for the next pass, which begins with them. The clock is
  // read only after a client that read any, so an idle one still costs
  // nothing.
  if (client->getPacketsReadLastPass() <= 0 || *packetsLeft <= 0)
    return;
  if (getClockMs() - turnStarted >= myPassMs.load())
    *packetsLeft = 0;
}

void RyServerBase::dropForRoom(RyServerClient *client, const char *why)
{
  long leftOut = 0;
  if (myAllSendQueuesLog.allow(&leftOut))
    RyLog::log(RyLog::Normal,
               "%sThe clients' replies wait with %ld bytes in all; dropping %s, which %s (%ld "
               "more such clients dropped and not logged)",
               myLogPrefix.c_str(), myQueuedReplyTotal.load(), client->getIPString(), why,
               leftOut);
  client->resetOnClose();
  client->forceDisconnect(true);
  client->dropQueuedReplies();
  myRemoveSetMutex.lock();
  myRemoveSet.insert(client);
  myRemoveSetMutex.unlock();
}

void RyServerBase::dropOverOwnBound()
{
  for (RyServerClient *client : myTurnClients)
    if (client->getState() == RyServerClient::STATE_CONNECTED && client->isSendQueueOverOwnBound())
      dropForRoom(client, "reads too little of them");
}

bool RyServerBase::readsLately(RyServerClient *client)
{
  return client->msSinceWritten() < MAKE_ROOM_OVER_MS &&
         client->getTcpUnsentInSystem() <= READER_UNSENT_AT_MOST;
}

void RyServerBase::serveWantingRoom(std::vector<RyServerClient *> *wantingRoom,
                                    const RyServerClient::Turn &turn, int packets, long bytes,
                                    int *packetsLeft, long *bytesLeft)
{
  // Those that read lately first: their connections took replies within
  // the last while, and what the system holds for them unsent stays small
  // (a user who reads, rather than one of many that read nothing, whose
  // system buffers fill with the first reply). Of those alike, whoever was
  // given least lately, counted in the room one is given in a turn when it
  // comes first: a connection whose system buffers soaked up megabytes
  // goes behind a user who took a listing or a small download, however
  // many such connections wait, while one that reads a large download
  // still has its share as what it took counts less with time. Then the
  // newest connection (a user logging in or back, rather than the
  // thousands that connected before it, all of which have taken as little
  // while they were still waiting their first turn), then whoever was
  // given room least lately (so that a client given room again and again
  // takes no one's turn), then whoever has waited longest. Each one's
  // standing is looked at once per client.
  struct Rank
  {
    bool reads;
    long given;
    RyServerClient *client;
  };
  std::vector<Rank> ranked;
  ranked.reserve(wantingRoom->size());
  for (RyServerClient *client : *wantingRoom)
    ranked.push_back({readsLately(client), static_cast<long>(client->getGivenLately() / ROOM_KEPT),
                      client});
  std::sort(ranked.begin(), ranked.end(), [](const Rank &x, const Rank &y) {
    RyServerClient *a = x.client;
    RyServerClient *b = y.client;
    if (x.reads != y.reads)
      return x.reads;
    if (x.given != y.given)
      return x.given < y.given;
    if (a->getAcceptOrder() != b->getAcceptOrder())
      return a->getAcceptOrder() > b->getAcceptOrder();
    if (a->getRoomGiven() != b->getRoomGiven())
      return a->getRoomGiven() < b->getRoomGiven();
    return a->getRoomWaitBegan() < b->getRoomWaitBegan();
  });
  for (size_t i = 0; i < ranked.size(); ++i)
    (*wantingRoom)[i] = ranked[i].client;
  RyServerClient *first = wantingRoom->front();
  const long all = myAllSendQueuesBound.load();
  const auto noRoomFor = [this, all](long bytes) {
    return myQueuedReplyTotal.load() + bytes + myKeptRoom.load() > all;
  };
  // A small part of the bound of all at most, a reply at least.
  const long keep = std::max(RyServerClient::LARGEST_REPLY, std::min(ROOM_KEPT, all / 8));
  if (noRoomFor(keep))
  {
    // Those that have held more than their share for a while go, the ones
    // holding the most first, until there is room for the first's answer.
    std::vector<std::pair<long, RyServerClient *>> unread;
    for (RyServerClient *client : myTurnClients)
      if (client->getState() == RyServerClient::STATE_CONNECTED &&
          client->overBoundFor(MAKE_ROOM_OVER_MS))
        unread.emplace_back(client->getHeld(), client);
    std::sort(unread.begin(), unread.end(),
              [](const std::pair<long, RyServerClient *> &a,
                 const std::pair<long, RyServerClient *> &b) { return a.first > b.first; });
    for (const auto &entry : unread)
    {
      if (!noRoomFor(keep))
        break;
      dropForRoom(entry.second, "has held more than its share for a while, to make room for others");
    }
  }
  // The first keeps its room until the next turn's pass has ended (its
  // transfer's next packet, its periodic data may come later in this
  // turn); the others leave it free.
  first->setRoomKept(true);
  myRoomKeptFor = first;
  myKeptRoom = keep;
  // Served now rather than at the next turn: what others wrote out during
  // this turn's pass, or the room just made, would be taken meanwhile. The
  // first whatever the turn's budget; the others that read lately within
  // what is left of it and of the room (those that read nothing wait for
  // room at their places in the passes, or until they come first).
  for (const auto &entry : ranked)
  {
    RyServerClient *client = entry.client;
    if (client != first && (!entry.reads || noRoomFor(RyServerClient::LARGEST_REPLY) ||
                            *packetsLeft <= 0 || *bytesLeft <= 0))
      break;
    client->setRoomGiven(turn.number);
    client->setPacketsPerPass(client != first ? std::min(packets, *packetsLeft) : packets);
    client->setBytesPerPass(client != first ? std::min(bytes, *bytesLeft) : std::max(bytes, keep));
    if (!client->processTcp(turn))
    {
      client->forceDisconnect(true);
      myRemoveSetMutex.lock();
      myRemoveSet.insert(client);
      myRemoveSetMutex.unlock();
    }
    chargePass(client, turn.now, packetsLeft, bytesLeft);
  }
}

void RyServerBase::setClock(std::function<long long()> msClock)
{
  myDataMutex.lock();
  myClock.set(std::move(msClock));
  myDataMutex.unlock();
}

long long RyServerBase::getClockMs()
{
  myDataMutex.lock();
  const long long now = myClock.now();
  myDataMutex.unlock();
  return now;
}

// --- connections not logged in ---------------------------------------------------

struct RyServerBase::WaitingLogins
{
  struct Entry
  {
    RyServerClient *client;
    uint32_t address;
    long long acceptedAt;
  };
  struct Count
  {
    int waiting = 0;
    int held = 0;
  };
  // Oldest first.
  std::vector<Entry> entries;
  std::map<uint32_t, Count> perAddress;
  long long now = 0;
  int heldAfterMs = 0;
  int maxPerAddress = 0;
  int maxTotal = 0;

  void add(RyServerClient *client, uint32_t address, long long acceptedAt)
  {
    entries.push_back({client, address, acceptedAt});
    Count &count = perAddress[address];
    ++count.waiting;
    count.held += held(entries.back());
  }
  bool held(const Entry &entry) const { return now - entry.acceptedAt >= heldAfterMs; }
  // The one to close first. What a waiting connection has sent counts
  // only as far as it makes a whole packet: a login that has arrived is
  // read and served before anyone is closed (admitConnection), while part
  // of a packet that stops is no better than silence, and one byte must
  // not outrank a user whose login is still on its way. So they are judged
  // by how long they have waited: one that has waited long goes before one
  // just accepted, since a user's login arrives within a round trip of its
  // connection. Of the long waiting, the oldest of the address holding the
  // most such; of the just accepted, the oldest. Just accepted connections
  // do not count against their address, so that a burst of users logging
  // in at once from one address (behind one router) keeps its places
  // while connections from many addresses churn; each of them has until
  // the table turns over once to send its login.
  // Called with entries in it.
  size_t pickToClose()
  {
    size_t pick = 0;
    for (size_t i = 1; i < entries.size(); ++i)
    {
      const Entry &entry = entries[i];
      const Entry &best = entries[pick];
      if (held(entry) != held(best))
      {
        if (held(entry))
          pick = i;
        continue;
      }
      // Of two alike the older (entries are oldest first), unless both
      // have waited long and this one's address holds more such.
      if (held(entry) && perAddress[entry.address].held > perAddress[best.address].held)
        pick = i;
    }
    return pick;
  }
  // Takes the entry out.
  Entry take(size_t pick)
  {
    Entry entry = entries[pick];
    entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(pick));
    Count &count = perAddress[entry.address];
    --count.waiting;
    count.held -= held(entry);
    if (count.waiting <= 0)
      perAddress.erase(entry.address);
    return entry;
  }
};

void RyServerBase::setWaitingLoginBounds(int perAddress, int total, int heldAfterMs)
{
  myMaxWaitingPerAddress = std::max(1, perAddress);
  myMaxWaiting = std::max(1, total);
  myHeldAfterMs = std::max(0, heldAfterMs);
}

int RyServerBase::getWaitingLoginCount()
{
  WaitingLogins waiting;
  countWaitingLogins(&waiting);
  return static_cast<int>(waiting.entries.size());
}

void RyServerBase::countWaitingLogins(WaitingLogins *waiting)
{
  waiting->now = myLoginThrottle.now();
  waiting->heldAfterMs = myHeldAfterMs.load();
  // The clients keep the order they were accepted in, the ones not yet
  // moved to the list after the others.
  myClientsMutex.lock();
  myAddListMutex.lock();
  for (const std::list<RyServerClient *> *clients : {&myClients, &myAddList})
    for (RyServerClient *client : *clients)
      if (client->getState() == RyServerClient::STATE_SENT_INTRO)
        waiting->add(client, client->getPeerAddress(), client->getAcceptedAt());
  myAddListMutex.unlock();
  myClientsMutex.unlock();
  // The rest of the descriptors stays for the logged in and for those who
  // log in at once.
  int maxTotal = myMaxWaiting.load();
  rlimit limit;
  if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
    maxTotal = static_cast<int>(
      std::min<rlim_t>(static_cast<rlim_t>(maxTotal), std::max<rlim_t>(1, limit.rlim_cur / 4)));
  waiting->maxTotal = maxTotal;
  waiting->maxPerAddress = std::min(myMaxWaitingPerAddress.load(), std::max(1, maxTotal / 4));
}

bool RyServerBase::admitConnection(WaitingLogins *waiting, RySocket *socket)
{
  const uint32_t address = socket->getAddress()->sin_addr.s_addr;
  long leftOut = 0;
  // Closed before anything is read from it: no guess from a penalised
  // address is judged, so its closing tells nothing.
  if (myLoginThrottle.isPenalised(address))
  {
    if (myPenalisedLog.allow(&leftOut))
      RyLog::log(RyLog::Normal,
                 "%sClosing a connection from %s unchecked: too many failed logins from there "
                 "(%ld more such closings not logged)",
                 myLogPrefix.c_str(), socket->getIPString(), leftOut);
    return false;
  }
  // Only connections that have waited a while count here, so that many
  // users logging in at once from one address (behind one router) are
  // not turned away.
  auto count = waiting->perAddress.find(address);
  if (count != waiting->perAddress.end() && count->second.held >= waiting->maxPerAddress)
  {
    if (myAddressBoundLog.allow(&leftOut))
      RyLog::log(RyLog::Normal,
                 "%sClosing a connection from %s: %d connections from there have waited to log "
                 "in for %d ms (%ld more such closings not logged)",
                 myLogPrefix.c_str(), socket->getIPString(), count->second.held,
                 waiting->heldAfterMs, leftOut);
    return false;
  }
  // Beyond the total one waiting connection is closed (see pickToClose):
  // one address holding many cannot push out the users of another, a user
  // whose login has arrived is served rather than closed, and a just
  // accepted one is closed only when every other waiting connection is
  // just accepted too.
  // Clients go only under the clients' mutex, while the server is open.
  myClientsMutex.lock();
  while (myOpened && !waiting->entries.empty() &&
         static_cast<int>(waiting->entries.size()) >= waiting->maxTotal)
  {
    const size_t pick = waiting->pickToClose();
    RyServerClient *client = waiting->entries[pick].client;
    // What has arrived is read first: a login is served, and a peer that
    // has gone frees its place.
    client->readWhileWaiting();
    waiting->take(pick);
    if (client->getState() != RyServerClient::STATE_SENT_INTRO)
      continue;
    if (myTotalBoundLog.allow(&leftOut))
      RyLog::log(RyLog::Normal,
                 "%sClosing a connection not logged in (from %s): %d connections have not "
                 "logged in yet (%ld more such closings not logged)",
                 myLogPrefix.c_str(), client->getIPString(), waiting->maxTotal, leftOut);
    // Its descriptor is free for the newcomer at once.
    client->closeWaitingConnection();
  }
  myClientsMutex.unlock();
  return true;
}

// --- the loop ------------------------------------------------------------------

void RyServerBase::runAsync()
{
  if (myThreadCreated)
    return;
  myThreadCreated = create(true, true) == 0;
}

void *RyServerBase::runThread(void *)
{
  threadStarted();
  while (getRunning())
  {
    loopOnce();
    RyUtil::sleep(static_cast<unsigned int>(myLoopMSecs));
  }
  close();
  threadFinished();
  return nullptr;
}

void RyServerBase::loopOnce()
{
  myDataMutex.lock();
  bool opened = myOpened;
  myDataMutex.unlock();
  if (!opened)
    return;

  mySocketsMutex.lock();
  // Looked at again: close() may have run since the look above.
  if (myOpened)
  {
    WaitingLogins waiting;
    bool counted = false;
    for (int accepted = 0; accepted < MAX_ACCEPTS_PER_PASS; ++accepted)
    {
      if (!myTcpSocket.accept(&myAcceptingSocket))
      {
        // Out of descriptors, most likely: the connection waits in the
        // backlog and is tried again every turn, but said once per interval.
        long leftOut = 0;
        if (myAcceptFailureLog.allow(&leftOut))
          RyLog::log(RyLog::Terse,
                     "%sCould not accept a connection: %s (%ld more such failures not logged)",
                     myLogPrefix.c_str(), std::strerror(myTcpSocket.getAcceptErrno()), leftOut);
        break;
      }
      if (myAcceptingSocket.getFD() < 0)
        break;
      // A peer that has gone while its connection waited to be accepted
      // takes no one's place.
      if (peerHasGone(myAcceptingSocket.getFD()))
      {
        myAcceptingSocket.close();
        continue;
      }
      if (!counted)
      {
        countWaitingLogins(&waiting);
        counted = true;
      }
      if (!admitConnection(&waiting, &myAcceptingSocket))
      {
        myAcceptingSocket.close();
        continue;
      }
      const uint32_t address = myAcceptingSocket.getAddress()->sin_addr.s_addr;
      RyServerClient *client = finishAccept(&myAcceptingSocket, true, false);
      waiting.add(client, address, client->getAcceptedAt());
    }
    if (!myTcpOnly)
      myUdpReceiver.receivePacket();
  }
  mySocketsMutex.unlock();

  // New clients join at once: the slow-and-idle thread walks a copy of the
  // list, so a slow command that runs long holds up no one's login. (They
  // go only while that thread is not inside one, below.)
  myClientsMutex.lock();
  myAddListMutex.lock();
  for (RyServerClient *client : myAddList)
    myClients.push_back(client);
  myAddList.clear();
  myAddListMutex.unlock();
  myClientsMutex.unlock();

  publishIdleState();

  // Another thread may close the server meanwhile: the clients stay while
  // they are served.
  myClientsMutex.lock();
  int count = 0;
  bool anySlow = false;
  bool anyIdle = false;
  std::vector<RyServerClient *> wantingRoom;
  long queued = 0;
  ++myTurnNumber;
  // What every client's pass goes by, looked at once per turn: the clock,
  // whether the replies of all leave room, and the readiness of every
  // connection, so that one with nothing to read or write costs next to
  // nothing however many there are.
  RyServerClient::Turn turn;
  turn.number = myTurnNumber;
  turn.now = getClockMs();
  turn.fullInAll =
    myQueuedReplyTotal.load() + RyServerClient::LARGEST_REPLY > myAllSendQueuesBound.load();
  myTurnClients.assign(myClients.begin(), myClients.end());
  const int clients = static_cast<int>(myTurnClients.size());
  myTurnReadiness.resize(myTurnClients.size());
  for (size_t i = 0; i < myTurnClients.size(); ++i)
    myTurnReadiness[i] = {myTurnClients[i]->getTcpFD(), POLLIN | POLLOUT, 0};
  const bool looked =
    clients > 0 && ::poll(myTurnReadiness.data(), myTurnReadiness.size(), 0) >= 0;
  // One pass reads at most so many requests, and writes about so many
  // bytes, in all however many clients are busy: each client gets its
  // share of them (a request and 64 KB at least), and once they are used
  // up the rest wait for the next pass, which begins with them. So a pass,
  // and with it each step of a user who asks for one thing, takes no
  // longer beside thousands of busy clients than beside a few hundred.
  const int sharing = std::max(1, clients);
  const int passPackets = myPassPackets.load();
  const long passBytes = myPassBytes.load();
  const int packetsEach = std::max(1, passPackets / sharing);
  const long bytesEach = std::max(BYTES_PER_CLIENT_AT_LEAST, passBytes / sharing);
  int packetsLeft = passPackets;
  long bytesLeft = passBytes;
  const int start = myPassStart % sharing;
  int cutAt = -1;
  for (int i = 0; i < clients; ++i)
  {
    const int at = (start + i) % clients;
    RyServerClient *client = myTurnClients[static_cast<size_t>(at)];
    const int packets = std::min(packetsEach, packetsLeft);
    long bytes = std::max(0L, std::min(bytesEach, bytesLeft));
    if (cutAt < 0 && (packets < packetsEach || bytes < bytesEach))
      cutAt = at;
    // The one room was kept for writes what it was kept for (the next
    // packets of its download) in this pass, not a share at a time.
    if (client == myRoomKeptFor)
      bytes = std::max(bytes, myKeptRoom.load());
    client->setPacketsPerPass(packets);
    client->setBytesPerPass(bytes);
    const int readiness = looked ? myTurnReadiness[static_cast<size_t>(at)].revents
                                 : RyServerClient::READINESS_UNKNOWN;
    if (client->processTcp(turn, readiness))
    {
      anySlow = anySlow || client->hasSlowPackets();
      anyIdle = anyIdle || client->hasIdlePackets();
      if (client->wantsRoom())
        wantingRoom.push_back(client);
      queued += client->getHeld();
    }
    else
    {
      client->forceDisconnect(true);
      myRemoveSetMutex.lock();
      myRemoveSet.insert(client);
      myRemoveSetMutex.unlock();
    }
    chargePass(client, turn.now, &packetsLeft, &bytesLeft);
    ++count;
  }
  if (cutAt >= 0)
    myPassStart = cutAt;
  // The room kept in the last turn has had its pass.
  if (myRoomKeptFor != nullptr)
    myRoomKeptFor->setRoomKept(false);
  myRoomKeptFor = nullptr;
  myKeptRoom = 0;
  // Many clients that read nothing could together take all the room the
  // server may spend on replies.
  if (myQueuedReplyTotal.load() + RyServerClient::LARGEST_REPLY > myAllSendQueuesBound.load())
    dropOverOwnBound();
  if (!wantingRoom.empty())
    serveWantingRoom(&wantingRoom, turn, packetsEach, bytesEach, &packetsLeft, &bytesLeft);
  myQueuedReplyBytes = queued;
  myClientsMutex.unlock();
  myHaveSlowPackets = anySlow;
  myHaveIdlePackets = anyIdle;
  myNumClients = count;
  mySharingClients = count;
  if (count > myMostClients)
    myMostClients = count;

  if (myProcessingSlowIdleMutex.tryLock() == 0)
  {
    myClientsMutex.lock();
    myRemoveSetMutex.lock();
    while (!myRemoveSet.empty())
    {
      RyServerClient *client = *myRemoveSet.begin();
      myClients.remove(client);
      myDataMutex.lock();
      std::list<RyFunctor1<RyServerClient *> *> removed = myClientRemovedCallbacks;
      myDataMutex.unlock();
      for (RyFunctor1<RyServerClient *> *functor : removed)
        functor->invoke(client);
      myRemoveSet.erase(client);
      forgetLogin(client);
      if (client == myRoomKeptFor)
      {
        myRoomKeptFor = nullptr;
        myKeptRoom = 0;
      }
      delete client;
    }
    myRemoveSetMutex.unlock();
    myClientsMutex.unlock();
    myProcessingSlowIdleMutex.unlock();
  }

  myClientsMutex.lock();
  for (RyServerClient *client : myClients)
    client->handleRequests();
  myClientsMutex.unlock();

  myCycleCallbacksMutex.lock();
  for (RyFunctor *functor : myCycleCallbacks)
    functor->invoke();
  myCycleCallbacksMutex.unlock();
}

void RyServerBase::processPacket(RyNetPacket *packet, sockaddr_in *sin)
{
  if (packet == nullptr || sin == nullptr)
    return;
  myClientsMutex.lock();
  if (packet->getCommand() == 3)
  {
    packet->resetRead();
    uint32_t authKey = packet->readUInt32();
    if (packet->isValid())
      for (RyServerClient *client : myClients)
        if (client->getAuthKey() == authKey)
        {
          packet->resetRead();
          client->processAuthPacket(packet, sin);
        }
    myClientsMutex.unlock();
    return;
  }
  for (RyServerClient *client : myClients)
  {
    const sockaddr_in *address = client->getUdpAddress();
    if (address->sin_port == sin->sin_port && address->sin_addr.s_addr == sin->sin_addr.s_addr)
    {
      packet->resetRead();
      client->processPacket(packet, false);
      myClientsMutex.unlock();
      return;
    }
  }
  myClientsMutex.unlock();
  const unsigned char *bytes = reinterpret_cast<const unsigned char *>(&sin->sin_addr.s_addr);
  unsigned int command = packet->getCommand();
  myDataMutex.lock();
  auto it = myDataMap.find(command);
  std::string name = it != myDataMap.end() ? it->second->getName() : "";
  myDataMutex.unlock();
  long leftOut = 0;
  if (!myPeerLog.allow("udp bogus source " + std::to_string(sin->sin_addr.s_addr), &leftOut))
    return;
  const std::string more = RyLogLimiter::leftOutText(leftOut);
  if (!name.empty())
    RyLog::log(RyLog::Normal, "UDP Packet %s from bogus source %d.%d.%d.%d %d%s\n", name.c_str(),
               bytes[0], bytes[1], bytes[2], bytes[3], static_cast<int>(ntohs(sin->sin_port)),
               more.c_str());
  else
    RyLog::log(RyLog::Normal, "UDP Packet unknown from bogus source %d.%d.%d.%d %d%s\n",
               bytes[0], bytes[1], bytes[2], bytes[3], static_cast<int>(ntohs(sin->sin_port)),
               more.c_str());
}

bool RyServerBase::sendUdp(RyNetPacket *packet, sockaddr_in *sin)
{
  if (packet == nullptr || sin == nullptr)
    return false;
  return myUdpSocket.sendTo(packet->getBuf(), packet->getLength(), sin) ==
         static_cast<int>(packet->getLength());
}

// --- the registry --------------------------------------------------------------

bool RyServerBase::addData(const char *name, const char *description, Handler *functor,
                           const char *argumentDescription, const char *returnDescription,
                           const char *commandGroup, const char *dataFlags)
{
  return addDataAdvanced(name, description, functor, argumentDescription, returnDescription,
                         commandGroup, dataFlags);
}

bool RyServerBase::addDataAdvanced(const char *name, const char *description, Handler *functor,
                                   const char *argumentDescription, const char *returnDescription,
                                   const char *commandGroup, const char *dataFlags,
                                   unsigned int commandNumber,
                                   RyFunctor2<long, unsigned int> *requestChangedFunctor,
                                   Handler *requestOnceFunctor)
{
  name = orEmpty(name);
  myDataMutex.lock();
  for (const auto &entry : myDataMap)
    if (std::strcmp(entry.second->getName(), name) == 0)
    {
      RyLog::log(RyLog::Verbose, "RyServerBase::addData: already have data for name \"%s\", could not add it.",
                 name);
      myDataMutex.unlock();
      return false;
    }
  unsigned int number = commandNumber != 0 ? commandNumber : myNextDataNumber;
  RyLog::log(RyLog::Verbose, "RyServerBase::addData: name \"%s\" mapped to number %u", name, number);
  if (commandNumber != 0)
  {
    if (myDataMap.count(commandNumber) > 0)
    {
      RyLog::log(RyLog::Normal,
                 "RyServerBase::addData: Advanced command number given for %s is already used, it wasn't added",
                 name);
      myDataMutex.unlock();
      return false;
    }
  }
  else if (number > 65535)
  {
    // Commands travel as 16 bits: a number beyond that could never be asked for.
    RyLog::log(RyLog::Terse, "RyServerBase::addData: no command number left for %s", name);
    myDataMutex.unlock();
    return false;
  }
  else
  {
    ++myNextDataNumber;
  }
  RyServerData *data =
    new RyServerData(name, description, number, functor, argumentDescription, returnDescription,
                     commandGroup, dataFlags, &myGetFrequencyCB, requestChangedFunctor,
                     requestOnceFunctor);
  if (!myAdditionalDataFlags.empty())
    data->addDataFlags(myAdditionalDataFlags.c_str());
  myDataMap[number] = data;
  myDataMutex.unlock();
  return true;
}

unsigned int RyServerBase::findCommandFromName(const char *name)
{
  name = orEmpty(name);
  unsigned int command = 0;
  myDataMutex.lock();
  for (const auto &entry : myDataMap)
    if (std::strcmp(entry.second->getName(), name) == 0)
    {
      command = entry.first;
      break;
    }
  myDataMutex.unlock();
  if (command == 0)
    RyLog::log(RyLog::Verbose, "RyServerBase::findCommandFromName: no command by name of \"%s\"",
               name);
  return command;
}

bool RyServerBase::setDataOneShot(const char *name, bool oneShot)
{
  unsigned int command = findCommandFromName(name);
  myDataMutex.lock();
  auto it = command != 0 ? myDataMap.find(command) : myDataMap.end();
  bool found = it != myDataMap.end();
  if (found)
    it->second->setOneShot(oneShot);
  myDataMutex.unlock();
  return found;
}

bool RyServerBase::dataHasFlag(const char *name, const char *dataFlag)
{
  unsigned int command = findCommandFromName(name);
  if (command == 0)
  {
    RyLog::log(RyLog::Verbose, "RyServerBase::dataHasFlag: %s is not data that is on the server",
               orEmpty(name));
    return false;
  }
  return dataHasFlag(command, dataFlag);
}

bool RyServerBase::dataHasFlag(unsigned int command, const char *dataFlag)
{
  myDataMutex.lock();
  auto it = myDataMap.find(command);
  bool has = it != myDataMap.end() && it->second->hasDataFlag(dataFlag);
  myDataMutex.unlock();
  return has;
}

void RyServerBase::setAdditionalDataFlags(const char *additionalDataFlags)
{
  myDataMutex.lock();
  myAdditionalDataFlags = orEmpty(additionalDataFlags);
  myDataMutex.unlock();
}

void RyServerBase::addGroupDescription(const char *group, const char *description)
{
  myDataMutex.lock();
  myGroupDescription.insert(std::make_pair(std::string(orEmpty(group)), std::string(orEmpty(description))));
  myDataMutex.unlock();
}

void RyServerBase::commandGroupLines(std::list<std::string> &lines)
{
  myDataMutex.lock();
  std::vector<std::pair<std::string, std::string>> pairs;
  for (const auto &entry : myDataMap)
    pairs.emplace_back(entry.second->getCommandGroup(), entry.second->getName());
  std::stable_sort(pairs.begin(), pairs.end(),
                   [](const std::pair<std::string, std::string> &a,
                      const std::pair<std::string, std::string> &b) {
                     return strcasecmp(a.first.c_str(), b.first.c_str()) < 0;
                   });
  std::string groupLine;
  std::string summary = "Groups";
  bool first = true;
  std::string previous;
  for (const auto &pair : pairs)
  {
    if (first || strcasecmp(pair.first.c_str(), previous.c_str()) != 0)
    {
      if (!first)
        lines.push_back(groupLine);
      first = false;
      previous = pair.first;
      if (!pair.first.empty())
      {
        char buf[10000];
        auto it = myGroupDescription.find(pair.first);
        if (it != myGroupDescription.end())
          snprintf(buf, sizeof(buf), "CommandGroup %s has description %s", pair.first.c_str(),
                   it->second.c_str());
        else
          snprintf(buf, sizeof(buf), "CommandGroup %s has no description", pair.first.c_str());
        lines.push_back(buf);
      }
      std::string shown = pair.first.empty() ? "None" : pair.first;
      groupLine = "CommandGroup " + shown + " is";
      summary += " " + shown;
    }
    groupLine += " " + pair.second;
  }
  if (!first)
    lines.push_back(groupLine);
  lines.push_back(summary);
  myDataMutex.unlock();
}

void RyServerBase::groupDescriptionLines(std::list<std::string> &lines)
{
  myDataMutex.lock();
  for (const auto &entry : myGroupDescription)
  {
    char buf[1024];
    snprintf(buf, sizeof(buf), "%-29s %s", entry.first.c_str(), entry.second.c_str());
    lines.push_back(buf);
  }
  myDataMutex.unlock();
}

void RyServerBase::writeLines(const char *fileName, const std::list<std::string> &lines)
{
  if (fileName == nullptr)
  {
    for (const std::string &line : lines)
      RyLog::log(RyLog::Terse, "%s", line.c_str());
    return;
  }
  FILE *file = RyUtil::openFile(fileName, "w", true);
  if (file == nullptr)
  {
    RyLog::log(RyLog::Terse, "%sCould not open %s for writing", myLogPrefix.c_str(), fileName);
    return;
  }
  for (const std::string &line : lines)
    std::fprintf(file, "%s\n", line.c_str());
  std::fclose(file);
}

void RyServerBase::logCommandGroups() { logCommandGroupsToFile(nullptr); }

void RyServerBase::logCommandGroupsToFile(const char *fileName)
{
  std::list<std::string> lines;
  commandGroupLines(lines);
  writeLines(fileName, lines);
}

void RyServerBase::logGroupDescriptions() { logGroupDescriptionsToFile(nullptr); }

void RyServerBase::logGroupDescriptionsToFile(const char *fileName)
{
  std::list<std::string> lines;
  groupDescriptionLines(lines);
  writeLines(fileName, lines);
}

// --- broadcasting ----------------------------------------------------------------

bool RyServerBase::broadcastByName(RyNetPacket *packet, const char *name, bool tcp,
                                   RyServerClient *excludeClient, bool match,
                                   const RyServerClientIdentifier &identifier,
                                   bool matchConnectionID)
{
  name = orEmpty(name);
  unsigned int command = 0;
  myDataMutex.lock();
  for (const auto &entry : myDataMap)
    if (std::strcmp(entry.second->getName(), name) == 0)
    {
      command = entry.first;
      break;
    }
  myDataMutex.unlock();
  if (command == 0)
  {
    RyLog::log(static_cast<RyLog::LogLevel>(myVerboseLogLevel),
               "RyServerBase::broadcastPacket: no command by name of \"%s\"", name);
    return false;
  }
  return broadcastByCommand(packet, command, tcp, excludeClient, match, identifier,
                            matchConnectionID);
}

bool RyServerBase::broadcastByCommand(RyNetPacket *packet, unsigned int command, bool tcp,
                                      RyServerClient *excludeClient, bool match,
                                      const RyServerClientIdentifier &identifier,
                                      bool matchConnectionID)
{
  myClientsMutex.lock();
  if (!myOpened)
  {
    myClientsMutex.unlock();
    RyLog::log(RyLog::Verbose, "RyServerBase::broadcastPacket: server not open to send packet.");
    return false;
  }
  RyNetPacket emptyPacket;
  if (packet == nullptr)
    packet = &emptyPacket;
  packet->setCommand(static_cast<uint16_t>(command));
  for (RyServerClient *client : myClients)
  {
    if (client == excludeClient)
      continue;
    if (match && !client->getIdentifier().matches(identifier, matchConnectionID))
      continue;
    if (tcp)
      client->broadcastPacketTcp(packet);
    else
      client->broadcastPacketUdp(packet);
  }
  myClientsMutex.unlock();
  return true;
}

bool RyServerBase::broadcastPacketTcp(RyNetPacket *packet, const char *name)
{
  return broadcastByName(packet, name, true, nullptr, false, RyServerClientIdentifier(), false);
}

bool RyServerBase::broadcastPacketTcpToMatching(RyNetPacket *packet, const char *name,
                                                RyServerClientIdentifier identifier,
                                                bool matchConnectionID)
{
  return broadcastByName(packet, name, true, nullptr, true, identifier, matchConnectionID);
}

bool RyServerBase::broadcastPacketTcpWithExclusion(RyNetPacket *packet, const char *name,
                                                   RyServerClient *excludeClient, bool match,
                                                   RyServerClientIdentifier identifier,
                                                   bool matchConnectionID)
{
  return broadcastByName(packet, name, true, excludeClient, match, identifier, matchConnectionID);
}

bool RyServerBase::broadcastPacketTcpByCommand(RyNetPacket *packet, unsigned int command)
{
  return broadcastByCommand(packet, command, true, nullptr, false, RyServerClientIdentifier(),
                            false);
}

bool RyServerBase::broadcastPacketTcpByCommandWithExclusion(RyNetPacket *packet,
                                                            unsigned int command,
                                                            RyServerClient *excludeClient,
                                                            bool match,
                                                            RyServerClientIdentifier identifier,
                                                            bool matchConnectionID)
{
  return broadcastByCommand(packet, command, true, excludeClient, match, identifier,
                            matchConnectionID);
}

bool RyServerBase::broadcastPacketUdp(RyNetPacket *packet, const char *name)
{
  return broadcastByName(packet, name, false, nullptr, false, RyServerClientIdentifier(), false);
}

bool RyServerBase::broadcastPacketUdpToMatching(RyNetPacket *packet, const char *name,
                                                RyServerClientIdentifier identifier,
                                                bool matchConnectionID)
{
  return broadcastByName(packet, name, false, nullptr, true, identifier, matchConnectionID);
}

bool RyServerBase::broadcastPacketUdpWithExclusion(RyNetPacket *packet, const char *name,
                                                   RyServerClient *excludeClient, bool match,
                                                   RyServerClientIdentifier identifier,
                                                   bool matchConnectionID)
{
  return broadcastByName(packet, name, false, excludeClient, match, identifier,
                         matchConnectionID);
}

bool RyServerBase::broadcastPacketUdpByCommand(RyNetPacket *packet, unsigned int command)
{
  return broadcastByCommand(packet, command, false, nullptr, false, RyServerClientIdentifier(),
                            false);
}

bool RyServerBase::broadcastPacketUdpByCommandWithExclusion(RyNetPacket *packet,
                                                            unsigned int command,
                                                            RyServerClient *excludeClient,
                                                            bool match,
                                                            RyServerClientIdentifier identifier,
                                                            bool matchConnectionID)
{
  return broadcastByCommand(packet, command, false, excludeClient, match, identifier,
                            matchConnectionID);
}

long RyServerBase::getFrequency(unsigned int command, bool internalCall)
{
  if (!internalCall)
    myClientsMutex.lock();
  long smallest = -2;
  bool broadcastOnly = false;
  for (RyServerClient *client : myClients)
  {
    long frequency = client->getFrequency(static_cast<uint16_t>(command));
    if (frequency >= 0 && (smallest < 0 || frequency < smallest))
      smallest = frequency;
    else if (frequency == -1)
      broadcastOnly = true;
  }
  if (!internalCall)
    myClientsMutex.unlock();
  if (smallest >= 0)
    return smallest;
  return broadcastOnly ? -1 : -2;
}

// --- callbacks -----------------------------------------------------------------

void RyServerBase::addCycleCallback(RyFunctor *functor)
{
  myCycleCallbacksMutex.lock();
  myCycleCallbacks.push_back(functor);
  myCycleCallbacksMutex.unlock();
}

void RyServerBase::remCycleCallback(RyFunctor *functor)
{
  myCycleCallbacksMutex.lock();
  myCycleCallbacks.remove(functor);
  myCycleCallbacksMutex.unlock();
}

void RyServerBase::addClientRemovedCallback(RyFunctor1<RyServerClient *> *functor)
{
  myDataMutex.lock();
  myClientRemovedCallbacks.push_back(functor);
  myDataMutex.unlock();
}

void RyServerBase::remClientRemovedCallback(RyFunctor1<RyServerClient *> *functor)
{
  // The callbacks run under the clients' mutex from a copy of the list:
  // taken first, it lets a removal pass under way end before the functor
  // is gone, so that its owner may go as soon as this returns.
  myClientsMutex.lock();
  myDataMutex.lock();
  myClientRemovedCallbacks.remove(functor);
  myDataMutex.unlock();
  myClientsMutex.unlock();
}

// --- users and settings ------------------------------------------------------------

bool RyServerBase::loadUserInfo(const char *fileName, const char *baseDirectory)
{
  std::shared_ptr<RyServerUserInfo> userInfo = std::make_shared<RyServerUserInfo>();
  userInfo->setBaseDirectory(baseDirectory);
  if (!userInfo->readFile(fileName))
  {
    // Fail closed: a user table with nobody in it refuses every login,
    // where no table at all would let everyone in.
    RyLog::log(RyLog::Terse,
               "%sloadUserInfo: Could not load user info for %s; refusing every login",
               myLogPrefix.c_str(), orEmpty(fileName));
    myDataMutex.lock();
    myUserInfo = std::make_shared<RyServerUserInfo>();
    myDataMutex.unlock();
    return false;
  }
  if (userInfo->doNotUse())
  {
    if (myAllowDoNotUse)
    {
      RyLog::log(RyLog::Normal, "%sLoaded user information but not using it",
                 myLogPrefix.c_str());
      myDataMutex.lock();
      myUserInfo.reset();
      myDataMutex.unlock();
      return true;
    }
    RyLog::log(RyLog::Terse,
               "%sThe user file says doNotUse, but this server was not started to allow "
               "logins without a password; checking logins",
               myLogPrefix.c_str());
  }
  RyLog::log(RyLog::Normal, "%sLoaded user information", myLogPrefix.c_str());
  myDataMutex.lock();
  myUserInfo = userInfo;
  myDataMutex.unlock();
  return true;
}

void RyServerBase::setUserInfo(const RyServerUserInfo *userInfo)
{
  myDataMutex.lock();
  if (userInfo != nullptr)
    myUserInfo = std::shared_ptr<const RyServerUserInfo>(userInfo, &noDelete);
  else
    myUserInfo.reset();
  myDataMutex.unlock();
}

const RyServerUserInfo *RyServerBase::getUserInfo()
{
  myDataMutex.lock();
  const RyServerUserInfo *userInfo = myUserInfo.get();
  myDataMutex.unlock();
  return userInfo;
}

void RyServerBase::logUsers()
{
  myDataMutex.lock();
  if (myUserInfo)
    myUserInfo->logUsers();
  else
    RyLog::log(RyLog::Terse, "%sNo user name or password needed to connect", myLogPrefix.c_str());
  myDataMutex.unlock();
}

void RyServerBase::setServerKey(const char *serverKey)
{
  std::string key = orEmpty(serverKey);
  myDataMutex.lock();
  if (key.empty() && !myServerKey.empty())
    RyLog::log(RyLog::Normal, "Clearing server key");
  if (!key.empty())
    RyLog::log(RyLog::Normal, "Setting new server key");
  std::fill(myServerKey.begin(), myServerKey.end(), '\0');
  myServerKey = key;
  std::fill(key.begin(), key.end(), '\0');
  myDataMutex.unlock();
}

void RyServerBase::rejectForCentralServer(const char *centralServerName)
{
  myDataMutex.lock();
  myRejecting = 2;
  myRejectingString = orEmpty(centralServerName);
  myDataMutex.unlock();
}

void RyServerBase::setBackupTimeout(double timeoutInMins)
{
  myBackupTimeout = timeoutInMins;
  myClientsMutex.lock();
  for (RyServerClient *client : myClients)
    client->setBackupTimeout(timeoutInMins);
  myClientsMutex.unlock();
}

bool RyServerBase::processFile()
{
  setBackupTimeout(myBackupTimeout);
  return true;
}

void RyServerBase::setDebugLogging(bool debugLogging)
{
  myDebugLogging = debugLogging;
  myVerboseLogLevel = debugLogging ? RyLog::Normal : RyLog::Verbose;
}

const char *RyServerBase::getOpenOnIP()
{
  return myOpenOnIP.empty() ? nullptr : myOpenOnIP.c_str();
}

void RyServerBase::logConnections(const char *prefix)
{
  prefix = orEmpty(prefix);
  myClientsMutex.lock();
  RyLog::log(RyLog::Normal, "%sConnections for %s (%d now, %d max)", prefix, myServerName.c_str(),
             static_cast<int>(myClients.size()), myMostClients);
  for (RyServerClient *client : myClients)
    RyLog::log(RyLog::Normal, "%s\t%s", prefix, client->getIPString());
  myClientsMutex.unlock();
}

void RyServerBase::logTracking(bool terse)
{
  myClientsMutex.lock();
  for (RyServerClient *client : myClients)
    client->logTracking(terse);
  RyLog::log(RyLog::Terse, "%s", "");
  if (!terse)
  {
    RyLog::log(RyLog::Terse, "%-85s %7ld udp rcvs %10ld udp B", "Low Level UDP Received (all conns)",
               static_cast<long>(myUdpSocket.getRecvs()), static_cast<long>(myUdpSocket.getBytesRecvd()));
    RyLog::log(RyLog::Terse, "%-85s %7ld udp snds %10ld udp B", "Low Level UDP Sent (all conns)",
               static_cast<long>(myUdpSocket.getSends()), static_cast<long>(myUdpSocket.getBytesSent()));
    RyLog::log(RyLog::Terse, "%s", "");
  }
  myClientsMutex.unlock();
}

void RyServerBase::resetTracking()
{
  myClientsMutex.lock();
  for (RyServerClient *client : myClients)
    client->resetTracking();
  myClientsMutex.unlock();
  myDataMutex.lock();
  myUdpSocket.resetTracking();
  myDataMutex.unlock();
}

// --- slow and idle processing --------------------------------------------------

std::vector<RyServerClient *> RyServerBase::clientsNow()
{
  myClientsMutex.lock();
  std::vector<RyServerClient *> clients(myClients.begin(), myClients.end());
  myClientsMutex.unlock();
  return clients;
}

void RyServerBase::slowIdleCallback()
{
  if (myOpened)
  {
    if (myAllowSlowPackets)
    {
      myProcessingSlowIdleMutex.lock();
      for (RyServerClient *client : clientsNow())
        if (!client->processSlowPackets())
        {
          client->forceDisconnect(true);
          myRemoveSetMutex.lock();
          myRemoveSet.insert(client);
          myRemoveSetMutex.unlock();
        }
      myProcessingSlowIdleMutex.unlock();
    }
    // Idle work waits while the active server mode has been busy within
    // the last whole second or two (-1: no mode is active).
    const int idleSecs = RyServerMode::getActiveModeActivityTimeSecSince();
    if (myAllowIdlePackets && (idleSecs < 0 || idleSecs > 1))
    {
      myProcessingSlowIdleMutex.lock();
      myIdleCallbacksMutex.lock();
      while (!myIdleCallbacks.empty())
      {
        RyFunctor *functor = myIdleCallbacks.front();
        myIdleCallbacks.pop_front();
        myIdleCallbacksMutex.unlock();
        if (functor->getName()[0] != '\0')
          RyLog::log(static_cast<RyLog::LogLevel>(myVerboseLogLevel),
                     "Calling idle callback functor %s", functor->getName());
        else
          RyLog::log(static_cast<RyLog::LogLevel>(myVerboseLogLevel),
                     "Calling anonymous idle callback functor");
        functor->invoke();
        myIdleCallbacksMutex.lock();
      }
      myHaveIdleCallbacks = false;
      myIdleCallbacksMutex.unlock();
      for (RyServerClient *client : clientsNow())
        if (!client->processIdlePackets())
        {
          client->forceDisconnect(true);
          myRemoveSetMutex.lock();
          myRemoveSet.insert(client);
          myRemoveSetMutex.unlock();
        }
      myProcessingSlowIdleMutex.unlock();
    }
  }
  RyUtil::sleep(static_cast<unsigned int>(myLoopMSecs));
}

bool RyServerBase::addIdleSingleShotCallback(RyFunctor *functor)
{
  if (!myAllowIdlePackets || functor == nullptr)
    return false;
  myIdleCallbacksMutex.lock();
  myIdleCallbacks.push_back(functor);
  myHaveIdleCallbacks = true;
  if (functor->getName()[0] != '\0')
    RyLog::log(static_cast<RyLog::LogLevel>(myVerboseLogLevel),
               "Adding idle singleshot callback functor %s", functor->getName());
  else
    RyLog::log(static_cast<RyLog::LogLevel>(myVerboseLogLevel),
               "Adding anonymous idle singleshot callback functor");
  myIdleCallbacksMutex.unlock();
  return true;
}

bool RyServerBase::isIdleProcessingPending()
{
  return myHaveIdleCallbacks.load() || myHaveIdlePackets.load();
}

void RyServerBase::publishIdleState()
{
  if (!myAllowIdlePackets)
    return;
  bool pending = isIdleProcessingPending();
  if (pending == myLastIdleProcessingPending)
    return;
  RyNetPacket packet;
  packet.writeInt8(pending ? 1 : 0);
  broadcastPacketTcp(&packet, "idleProcessingPending");
  myLastIdleProcessingPending = pending;
}

void RyServerBase::netIdleProcessingPending(RyServerClient *client, RyNetPacket *)
{
  if (client == nullptr)
    return;
  RyNetPacket packet;
  packet.writeInt8(isIdleProcessingPending() ? 1 : 0);
  client->sendPacketTcp(&packet);
}

// --- connection identity -------------------------------------------------------

void RyServerBase::identGetConnectionID(RyServerClient *client, RyNetPacket *)
{
  if (client == nullptr)
    return;
  RyServerClientIdentifier identifier = client->getIdentifier();
  if (identifier.getConnectionID() == 0)
  {
    uint32_t id = 0;
    int wraps = 0;
    myClientsMutex.lock();
    while (true)
    {
      if (myConnectionNumber == 0)
      {
        if (++wraps == 1)
        {
          RyLog::log(RyLog::Terse, "ConnectionID lookup wrapped");
          myConnectionNumber = 1;
        }
        else
        {
          RyLog::log(RyLog::Terse, "ConnectionID hit zero again, giving up");
          break;
        }
      }
      bool taken = false;
      for (RyServerClient *other : myClients)
        if (other->getIdentifier().getConnectionID() == myConnectionNumber)
          taken = true;
      if (!taken)
      {
        id = myConnectionNumber++;
        break;
      }
      ++myConnectionNumber;
    }
    myClientsMutex.unlock();
    identifier.setConnectionID(id);
    client->setIdentifier(identifier);
  }
  RyNetPacket reply;
  reply.writeUInt32(identifier.getConnectionID());
  client->sendPacketTcp(&reply);
}

void RyServerBase::identSetConnectionID(RyServerClient *client, RyNetPacket *packet)
{
  if (client == nullptr || packet == nullptr)
    return;
  uint32_t id = packet->readUInt32();
  if (!packet->isValid())
    return;
  RyServerClientIdentifier identifier = client->getIdentifier();
  identifier.setConnectionID(id);
  client->setIdentifier(identifier);
}

void RyServerBase::identSetSelfIdentifier(RyServerClient *client, RyNetPacket *packet)
{
  if (client == nullptr || packet == nullptr)
    return;
  std::vector<char> buf(32000);
  packet->bufToStr(buf.data(), static_cast<int>(buf.size()));
  RyServerClientIdentifier identifier = client->getIdentifier();
  identifier.setSelfIdentifier(buf.data());
  client->setIdentifier(identifier);
}

void RyServerBase::identSetHereGoal(RyServerClient *client, RyNetPacket *packet)
{
  if (client == nullptr || packet == nullptr)
    return;
  std::vector<char> buf(32000);
  packet->bufToStr(buf.data(), static_cast<int>(buf.size()));
  RyServerClientIdentifier identifier = client->getIdentifier();
  identifier.setHereGoal(buf.data());
  client->setIdentifier(identifier);
}

void RyServerBase::closeConnectionID(uint32_t idNum)
{
  if (idNum == 0)
  {
    RyLog::log(RyLog::Verbose, "%s: Cannot close connection to id 0", myLogPrefix.c_str());
    return;
  }
  myClientsMutex.lock();
  for (RyServerClient *client : myClients)
    if (client->getIdentifier().getConnectionID() == idNum)
    {
      client->forceDisconnect(true);
      myRemoveSetMutex.lock();
      myRemoveSet.insert(client);
      myRemoveSetMutex.unlock();
    }
  myClientsMutex.unlock();
}
