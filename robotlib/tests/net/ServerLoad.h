#ifndef SERVERLOAD_H
#define SERVERLOAD_H

// Many clients of our own client class against our own server on
// 127.0.0.1, each client on a thread of its own, all connecting at the same
// moment: they log in, ask for a periodic data and for a broadcast, and
// check every packet they get (sequence and contents) for the run's length.
// Shared by the load test and the load benchmark; no test framework here.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <cerrno>
#include <sys/socket.h>
#include <unistd.h>

#include "RyClientBase.h"
#include "RyFunctor.h"
#include "RyNetPacket.h"
#include "RyServerBase.h"
#include "RyServerClient.h"
#include "RyTime.h"
#include "RyUtil.h"

namespace serverload
{
struct Options
{
  int clients = 50;
  int seconds = 5;
  int periodMs = 100;
  int broadcastMs = 100;
  int connectTimeoutSec = 10;
  // How often each client looks for what came. Every client runs in this
  // one process: fifty of them looking every millisecond cost about a core,
  // which on a machine busy with other tests starves the one server thread
  // they all wait for.
  int clientPollMs = 1;
  // Clients one thread carries (each on a thread of its own: 1). Editors
  // each run on a computer of their own; a test that runs fifty of them in
  // one process beside other tests keeps their threads few.
  int clientsPerThread = 1;
};

struct Result
{
  int clients = 0;
  int connected = 0;
  int slowestConnectMs = 0;
  // Packets every client got at least, of each kind.
  long fewestPeriodic = 0;
  // The smallest share of the periodic packets due to a client in the time
  // it was connected (1.0: one every period) that it got.
  double worstPeriodicShare = 0;
  // The smallest share as a part of the middle client's share: how much
  // less than the others the worst served client got, however fast the
  // machine served them all.
  double worstShareOfMedian = 0;
  long fewestBroadcasts = 0;
  long broadcastsSent = 0;
  long lost = 0;
  long garbled = 0;
  // What went wrong, one line each (at most a few).
  std::vector<std::string> problems;
};

/// Whether the server has closed the connection on the socket (what it
/// sent is read and skipped); false while it stays open.
inline bool closedByServer(int fd)
{
  char buf[4096];
  while (true)
  {
    ssize_t n = ::recv(fd, buf, sizeof(buf), MSG_DONTWAIT);
    if (n == 0)
      return true;
    if (n < 0)
      return errno != EAGAIN && errno != EWOULDBLOCK && errno != ENOTCONN;
  }
}

/// The text a packet with this sequence number carries: any byte out of
/// place shows.
inline std::string payload(const char *kind, uint32_t seq)
{
  std::string text = std::string(kind) + " " + std::to_string(seq) + " ";
  for (int i = 0; i < 40; ++i)
    text += static_cast<char>('a' + (seq + static_cast<uint32_t>(i)) % 26);
  return text;
}

/// The robot's side: periodic data numbered per client, and a broadcast
/// numbered for all.
class LoadServer
{
public:
  LoadServer()
    : myPeriodicCB(this, &LoadServer::periodic),
      myBroadcastCB(this, &LoadServer::broadcastRequested), myCycleCB(this, &LoadServer::cycle),
      myServer(false, "Load")
  {
    myServer.addData("periodic", "numbered data per client", &myPeriodicCB, "none",
                     "uint32 seq, string text", "Load", "RETURN_SINGLE");
    myServer.addData("broadcast", "numbered data for all", &myBroadcastCB, "none",
                     "uint32 seq, string text", "Load", "RETURN_SINGLE");
    myServer.addCycleCallback(&myCycleCB);
  }
  // The server is the last member: it is destroyed first, and its destructor
  // ends its loop thread before the callbacks and the state they use go.
  ~LoadServer() { myServer.stopRunning(); }

  bool open(const std::string &userFileDir)
  {
    if (!myServer.loadUserInfo("users.txt", userFileDir.c_str()))
      return false;
    if (!myServer.open(0, "127.0.0.1"))
      return false;
    myServer.runAsync();
    return true;
  }
  int port() const { return myServer.getTcpPort(); }
  void setBroadcastMs(int ms) { myBroadcastMs = ms; }
  /// Broadcasts stop (before the clients stop listening): once this
  /// returns, none is under way and broadcastsSent is final.
  void stopBroadcasting()
  {
    std::lock_guard<std::mutex> guard(myBroadcastMutex);
    myBroadcasting = false;
  }
  long broadcastsSent() const { return myBroadcastSeq.load(); }
  RyServerBase &server() { return myServer; }

private:
  // Runs in the server's loop thread only.
  void periodic(RyServerClient *client, RyNetPacket *)
  {
    uint32_t seq = mySeq[client]++;
    RyNetPacket reply;
    reply.writeUInt32(seq);
    reply.writeString(payload("periodic", seq).c_str());
    client->sendPacketTcp(&reply);
  }
  void broadcastRequested(RyServerClient *, RyNetPacket *) {}
  void cycle()
  {
    std::lock_guard<std::mutex> guard(myBroadcastMutex);
    if (!myBroadcasting || myLastBroadcast.msecSince() < myBroadcastMs)
      return;
    myLastBroadcast.setToNow();
    uint32_t seq = static_cast<uint32_t>(myBroadcastSeq.load());
    RyNetPacket packet;
    packet.writeUInt32(seq);
    packet.writeString(payload("broadcast", seq).c_str());
    myServer.broadcastPacketTcp(&packet, "broadcast");
    ++myBroadcastSeq;
  }

  RyFunctor2C<LoadServer, RyServerClient *, RyNetPacket *> myPeriodicCB;
  RyFunctor2C<LoadServer, RyServerClient *, RyNetPacket *> myBroadcastCB;
  RyFunctorC<LoadServer> myCycleCB;
  std::map<RyServerClient *, uint32_t> mySeq;
  RyTime myLastBroadcast;
  int myBroadcastMs = 100;
  std::mutex myBroadcastMutex;
  std::atomic<bool> myBroadcasting{true};
  std::atomic<long> myBroadcastSeq{0};
  RyServerBase myServer;
};

/// One editor: connects, asks, and checks what comes.
class LoadClient
{
public:
  LoadClient() : myPeriodicCB(this, &LoadClient::gotPeriodic), myBroadcastCB(this, &LoadClient::gotBroadcast) {}

  void run(int port, const Options &options, std::atomic<bool> *go, std::atomic<bool> *stop)
  {
    runTogether({this}, port, options, go, stop);
  }
  /// Carries the clients on the calling thread, from the go to their end.
  static void runTogether(const std::vector<LoadClient *> &clients, int port,
                          const Options &options, std::atomic<bool> *go,
                          std::atomic<bool> *stop)
  {
    while (!go->load())
      std::this_thread::yield();
    for (LoadClient *client : clients)
      client->begin(port, options);
    bool busy = true;
    while (busy)
    {
      busy = false;
      const bool stopping = stop->load();
      for (LoadClient *client : clients)
        busy = client->step(options, stopping) || busy;
      if (busy)
        RyUtil::sleep(static_cast<unsigned int>(options.clientPollMs));
    }
  }

  /// Starts connecting; step then carries the client on.
  void begin(int port, const Options &options)
  {
    myClient.setConnectTimeout(options.connectTimeoutSec);
    myConnectStarted.setToNow();
    myConnectStep = myClient.beginConnect("127.0.0.1", port, false, "editor", "secret1");
    myLastConnectState = myClient.getState();
  }
  /// One turn: a step of the connection, or of being served until stop.
  /// Whether the client has more to do.
  bool step(const Options &options, bool stop)
  {
    if (!myListening)
      return false;
    if (!myConnectDone)
    {
      // As blockingConnect does, keeping the last state before a failure,
      // so that a client that did not connect says what it waited for.
      if (myConnectStep == RyClientBase::CONNECT_PENDING)
      {
        myLastConnectState = myClient.getState();
        myConnectStep = myClient.continueConnect();
        if (myConnectStep == RyClientBase::CONNECT_PENDING)
          return true;
      }
      myConnected = myConnectStep == RyClientBase::CONNECT_DONE;
      myConnectMs = myConnectStarted.msecSince();
      myConnectDone = true;
      if (!myConnected)
      {
        myListening = false;
        return false;
      }
      myClient.addHandler("periodic", &myPeriodicCB);
      myClient.addHandler("broadcast", &myBroadcastCB);
      myClient.request("broadcast", -1);
      myLastPeriodicAt.setToNow();
      myClient.request("periodic", options.periodMs);
      myServed.setToNow();
    }
    if (!stop && myClient.getState() == RyClientBase::STATE_CONNECTED)
    {
      myClient.runCycle();
      return true;
    }
    // Waiting since the last one counts too.
    myListening = false;
    myWorstGapMs = std::max(myWorstGapMs.load(), myLastPeriodicAt.msecSince());
    myServedMs = myServed.msecSince();
    myStillConnected = myClient.getState() == RyClientBase::STATE_CONNECTED;
    myClient.stopRequest("periodic");
    myClient.stopRequest("broadcast");
    myClient.disconnect();
    return false;
  }

  bool connected() const { return myConnected; }
  /// Whether the connection is made or given up.
  bool connectDone() const { return myConnectDone; }
  /// Whether the client still reads what the server sends.
  bool listening() const { return myListening; }
  bool stillConnected() const { return myStillConnected; }
  int connectMs() const { return myConnectMs; }
  /// The client's state before its connection failed (what it waited for).
  int lastConnectState() const { return myLastConnectState; }
  int servedMs() const { return myServedMs; }
  long periodic() const { return myPeriodic; }
  long broadcasts() const { return myBroadcasts; }
  long lost() const { return myLost; }
  long garbled() const { return myGarbled; }
  /// The longest wait for a periodic packet, in ms: from the request to the
  /// first, between two, and from the last to the end of the run.
  int worstGapMs() const { return myWorstGapMs.load(); }
  bool firstBroadcastSeen() const { return myHaveBroadcast; }
  uint32_t lastBroadcast() const { return myLastBroadcast; }
  /// Whether the last broadcast of those sent reached the client (it is
  /// read while the client runs).
  bool sawBroadcastsUpTo(long sent) const
  {
    return myBroadcastsSeen.load() == sent;
  }

private:
  // Checks one numbered packet against the one expected next.
  void check(RyNetPacket *packet, const char *kind, bool &started, uint32_t &expected, long &count)
  {
    uint32_t seq = packet->readUInt32();
    char text[128];
    packet->bufToStr(text, sizeof(text));
    if (!packet->isValid() || payload(kind, seq) != text)
    {
      ++myGarbled;
      return;
    }
    if (started && seq != expected)
      myLost += seq > expected ? seq - expected : 1;
    started = true;
    expected = seq + 1;
    ++count;
  }
  void gotPeriodic(RyNetPacket *packet)
  {
    // The longest wait for a periodic packet (from the request, then from
    // the one before): how long the server left this client unserved.
    myWorstGapMs = std::max(myWorstGapMs.load(), myLastPeriodicAt.msecSince());
    myLastPeriodicAt.setToNow();
    check(packet, "periodic", myHavePeriodic, myNextPeriodic, myPeriodic);
  }
  void gotBroadcast(RyNetPacket *packet)
  {
    check(packet, "broadcast", myHaveBroadcast, myNextBroadcast, myBroadcasts);
    if (myHaveBroadcast)
    {
      myLastBroadcast = myNextBroadcast - 1;
      myBroadcastsSeen = static_cast<long>(myNextBroadcast);
    }
  }

  RyClientBase myClient;
  RyFunctor1C<LoadClient, RyNetPacket *> myPeriodicCB;
  RyFunctor1C<LoadClient, RyNetPacket *> myBroadcastCB;
  std::atomic<bool> myConnected{false};
  std::atomic<bool> myConnectDone{false};
  std::atomic<bool> myListening{true};
  // One more than the number of the last broadcast seen.
  std::atomic<long> myBroadcastsSeen{0};
  bool myStillConnected = false;
  int myConnectMs = 0;
  int myLastConnectState = 0;
  RyTime myConnectStarted;
  RyTime myServed;
  RyClientBase::NonBlockingConnectReturn myConnectStep = RyClientBase::CONNECT_FAILED;
  int myServedMs = 0;
  bool myHavePeriodic = false;
  bool myHaveBroadcast = false;
  uint32_t myNextPeriodic = 0;
  uint32_t myNextBroadcast = 0;
  uint32_t myLastBroadcast = 0;
  long myPeriodic = 0;
  long myBroadcasts = 0;
  long myLost = 0;
  long myGarbled = 0;
  RyTime myLastPeriodicAt;
  std::atomic<int> myWorstGapMs{0};
};

/// Runs the whole load: a server, then every client on its own thread, all
/// let go at once.
inline Result run(const Options &options)
{
  Result result;
  result.clients = options.clients;
  char dirTemplate[] = "/tmp/ry-serverload-XXXXXX";
  const char *dir = mkdtemp(dirTemplate);
  if (dir == nullptr)
  {
    result.problems.push_back("no temporary directory");
    return result;
  }
  const std::string userFile = std::string(dir) + "/users.txt";
  if (FILE *file = std::fopen(userFile.c_str(), "w"))
  {
    std::fputs("UserInfoVersion1\nuser editor secret1 Load\n", file);
    std::fclose(file);
  }
  {
    LoadServer server;
    server.setBroadcastMs(options.broadcastMs);
    // The editors all log in as one user from one address, standing in for
    // many users at many addresses.
    server.server().setLoggedInBounds(options.clients + 16, options.clients + 16);
    bool opened = server.open(dir);
    std::remove(userFile.c_str());
    rmdir(dir);
    if (!opened)
    {
      result.problems.push_back("the server did not open");
      return result;
    }
    std::vector<std::unique_ptr<LoadClient>> clients;
    std::vector<std::thread> threads;
    std::atomic<bool> go{false};
    std::atomic<bool> stop{false};
    for (int i = 0; i < options.clients; ++i)
      clients.push_back(std::make_unique<LoadClient>());
    const int perThread = std::max(1, options.clientsPerThread);
    for (int first = 0; first < options.clients; first += perThread)
      threads.emplace_back([&, first]() {
        std::vector<LoadClient *> mine;
        for (int i = first; i < std::min(options.clients, first + perThread); ++i)
          mine.push_back(clients[static_cast<size_t>(i)].get());
        LoadClient::runTogether(mine, server.port(), options, &go, &stop);
      });
    go = true;
    // Every client is served for the whole run: it starts once each has
    // logged in or given up (each connection gives up after its time-out).
    const auto allConnectsDone = [&]() {
      for (const auto &client : clients)
        if (!client->connectDone())
          return false;
      return true;
    };
    while (!allConnectsDone())
      RyUtil::sleep(1);
    RyUtil::sleep(static_cast<unsigned int>(options.seconds) * 1000);
    server.stopBroadcasting();
    // What is on its way arrives before the clients stop listening: the
    // clients listen until each has the last broadcast (or stopped
    // listening itself); a run where one never gets it ends after a while,
    // and the check below tells which.
    const long sent = server.broadcastsSent();
    const auto allHaveTheLast = [&]() {
      for (const auto &client : clients)
        if (client->listening() && !client->sawBroadcastsUpTo(sent))
          return false;
      return true;
    };
    RyTime tail;
    while (!allHaveTheLast() && tail.msecSince() < 30000)
      RyUtil::sleep(1);
    stop = true;
    for (std::thread &thread : threads)
      thread.join();
    result.broadcastsSent = server.broadcastsSent();

    bool first = true;
    std::vector<double> shares;
    for (size_t i = 0; i < clients.size(); ++i)
    {
      const LoadClient &client = *clients[i];
      if (!client.connected())
      {
        if (result.problems.size() < 5)
          result.problems.push_back("client " + std::to_string(i) + " did not connect (" +
                                    std::to_string(client.connectMs()) + " ms, state " +
                                    std::to_string(client.lastConnectState()) + ")");
        continue;
      }
      ++result.connected;
      result.slowestConnectMs = std::max(result.slowestConnectMs, client.connectMs());
      result.lost += client.lost();
      result.garbled += client.garbled();
      if (first || client.periodic() < result.fewestPeriodic)
        result.fewestPeriodic = client.periodic();
      const double due = std::max(1.0, client.servedMs() / static_cast<double>(options.periodMs));
      const double share = client.periodic() / due;
      shares.push_back(share);
      if (first || share < result.worstPeriodicShare)
        result.worstPeriodicShare = share;
      if (first || client.broadcasts() < result.fewestBroadcasts)
        result.fewestBroadcasts = client.broadcasts();
      first = false;
      if (!client.stillConnected() && result.problems.size() < 5)
        result.problems.push_back("client " + std::to_string(i) + " lost its connection");
      // Every broadcast from its first to the last one sent reached it.
      if (client.firstBroadcastSeen() &&
          static_cast<long>(client.lastBroadcast()) + 1 != result.broadcastsSent &&
          result.problems.size() < 5)
        result.problems.push_back("client " + std::to_string(i) + " saw broadcasts up to " +
                                  std::to_string(client.lastBroadcast()) + " of " +
                                  std::to_string(result.broadcastsSent));
    }
    if (!shares.empty())
    {
      std::sort(shares.begin(), shares.end());
      const double median = shares[shares.size() / 2];
      result.worstShareOfMedian = median > 0 ? shares.front() / median : 0;
    }
  }
  return result;
}
}

#endif
