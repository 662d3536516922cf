// First, each in a process of its own, logged in peers (from a process of
// their own, as many users from as many addresses as keep each under the
// bounds per user and per address) that each ask for a 4 MB file and read
// none of the replies, for at most 20 s, while a user from elsewhere logs
// in, lists the top folder and downloads 100 KB, ten times: 500 that then
// write small requests as fast as the server takes them, and 500, 2,000
// and 5,000 that ask for 30 listings of the top folder (the last two under
// a descriptor limit raised for them). Goal: the replies waiting within
// 64 MB in all (the server's own count), each of the user's steps within
// 1 s, and with 500 the server's process under 128 MB more than at rest.
// The size once the peers have gone is printed. RY_LOAD_SLOW_PEERS picks
// the counts of slow readers to run ("5000", "500,2000"; all by default).
//
// Then, each in a process of its own, 200 and 4,000 logged in connections
// that write small requests as fast as the server takes them and read
// every reply, while a user from elsewhere logs in, lists the top folder
// and downloads 100 KB, five times. Goal: each step within 1 s.
//
// Then, each in a process of its own, 300 and 1,000 logged in connections
// that each keep 9 listings of a folder of 100,000 files asked for (one
// under way and the 8 the server lets wait), asking for another whenever
// one has come whole and reading every reply, in one packet and in several;
// and 1,000 doing the same with a folder of 900 files. Meanwhile a user
// from elsewhere logs in, lists the top folder and downloads 100 KB, every
// 3 s, five times. Goal: each step within 1 s. RY_LOAD_LISTERS picks the
// counts of listers ("300", "1000"; all by default).
//
// Then, each in a process of its own whose descriptors are limited, 1,000
// such connections keeping 9 listings of the folder of 100,000 files with
// 2,048 descriptors, and 480 with 1,024, in one packet and in several,
// while the user logs in, lists, downloads 100 KB and uploads it back,
// every 3 s, five times. Goal: each step within 1 s (RY_LOAD_LISTERS picks
// "1000", "480").
//
// Then one connection keeping a listing of a folder 100 levels deep asked
// for, whose 320 entries are links that each go into a folder and back up
// 200 times before naming a file beside them (and 640 that do so 100
// times), beside the user's rounds. Goal: each step within 1 s.
//
// RY_LOAD_PARTS picks parts by name: "slow", "busy", "listings",
// "listers" (the limited ones), "links", "load" (the editors below),
// "hostile".
//
// Then our robot server under load on 127.0.0.1: 50 editors (our own client
// class, each on a thread of its own) connect at the same moment, log in,
// ask for a periodic data every 100 ms and for a broadcast, and check every
// packet for a minute; then 200 editors the same way.
//
// Goal: with 50, every client connected, 0 lost or garbled packets, every
// client served; with 200, how many connected and how long the slowest
// connect took. RY_LOAD_SECONDS shortens (or lengthens) each run.
//
// Then the same 50 editors while two hostile peers use the file services of
// the same server (at most 20 s): one asks for the listing of a folder of
// 100,000 files every millisecond (and once for it periodically, every 0
// ms), the other sends 1,100 getFile requests in one write. Goal: every
// editor connected within 2 s and served within 1 s (the worst wait between
// two of its periodic packets is printed), and neither the descriptor limit nor a
// memory limit reached (the peak of descriptors in use, under a limit of
// 1,024, and the peak resident size are printed). Beside them a password
// guesser (one connection per guess, from 127.0.0.2) and 1,100 connections
// that never log in (from 127.0.0.3, opened again whenever the server
// closes them): the guesses judged and the connections the server held are
// printed, and a user from 127.0.0.4 and one from the editors' address log
// in half way through, within 1 s. And beside them: connections that never
// send a byte from 3,000 addresses (127.20-22.x.y, one each, reset after 300
// newer ones, from a process of their own) while a user from 127.0.0.6 logs
// in and lists the top folder 10 times, each within 2 s; a user with the
// download right alone who logs in from 127.0.0.7 as often as the server
// lets it (four at a time), keeping every connection (how many it got, how
// many were refused); and a peer from 127.0.0.8 that sends 1,000,000 small requests
// and reads nothing (the most the server held of the replies waiting for
// all clients). And a log flooder from 127.0.0.5: on one connection
// unknown commands before its login, on another, logged in, unknown
// commands and deletions of a missing 1,000-byte name, as fast as the
// server reads them; the server logs at its usual level meanwhile, and the
// bytes its log grew by are printed (goal: under 1 MB).
//
// The editors connect while these floods start. Together the attackers open
// connections faster than one server thread can take them from the
// system's queue, so the queue is at times full and the system drops a
// connection attempt, which the client's system repeats after a second:
// an editor may then take a little over a second to connect, as a user
// among the churning connections may (2 s for both). How often the system
// dropped an attempt meanwhile is printed.
#include <algorithm>
#include <chrono>
#include <functional>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <poll.h>
#include <string>
#include <utility>
#include <vector>
#include <sys/resource.h>
#include <sys/wait.h>

#include "RyClientFileFromClient.h"
#include "RyClientFileToClient.h"
#include "RyLog.h"
#include "RyServerHandlerFiles.h"
#include "../robotlib/tests/net/HostilePeers.h"
#include "../robotlib/tests/net/ServerLoad.h"

namespace
{
/// The goal's line: each part of it, and those missed, so that a miss says
/// which.
void printGoal(const std::vector<std::pair<bool, const char *>> &parts)
{
  std::string missed;
  std::string all;
  for (const auto &part : parts)
  {
    all += std::string(all.empty() ? "" : ", ") + part.second;
    if (!part.first)
      missed += std::string(missed.empty() ? "" : "; ") + part.second;
  }
  std::printf("  goal (%s): %s%s%s\n", all.c_str(), missed.empty() ? "met" : "NOT met (missed: ",
              missed.c_str(), missed.empty() ? "" : ")");
}

bool report(const serverload::Options &options, const serverload::Result &result, bool strict)
{
  std::printf("%d clients for %d s: %d connected, slowest connect %d ms\n", options.clients,
              options.seconds, result.connected, result.slowestConnectMs);
  std::printf("  periodic (every %d ms): fewest %ld per client, worst share %.2f of those due\n",
              options.periodMs, result.fewestPeriodic, result.worstPeriodicShare);
  std::printf("  broadcasts (every %d ms): %ld sent, fewest %ld per client\n",
              options.broadcastMs, result.broadcastsSent, result.fewestBroadcasts);
  std::printf("  lost %ld, garbled %ld\n", result.lost, result.garbled);
  for (const std::string &problem : result.problems)
    std::printf("  problem: %s\n", problem.c_str());
  bool met = result.connected == options.clients && result.lost == 0 && result.garbled == 0 &&
             result.worstPeriodicShare >= 0.5 && result.problems.empty();
  if (strict)
    std::printf("  goal (all connected, nothing lost or garbled, all served): %s\n",
                met ? "met" : "NOT met");
  return met;
}
}

namespace hostile
{
using hostilepeers::RawPeer;

/// The bytes the server's log grows by at its usual level (Normal), counted
/// instead of written while it lives.
class LogCounter
{
public:
  LogCounter()
    : myType(RyLog::ourType), myLevel(RyLog::ourLevel), myHook(RyLog::quilletPrint)
  {
    ourBytes = 0;
    RyLog::ourMutex.lock();
    RyLog::ourType = RyLog::Quillet;
    RyLog::LogLevel normal = RyLog::Normal;
    __atomic_store(&RyLog::ourLevel, &normal, __ATOMIC_RELAXED);
    RyLog::quilletPrint = &LogCounter::count;
    RyLog::ourMutex.unlock();
  }
  ~LogCounter()
  {
    RyLog::ourMutex.lock();
    RyLog::ourType = myType;
    __atomic_store(&RyLog::ourLevel, &myLevel, __ATOMIC_RELAXED);
    RyLog::quilletPrint = myHook;
    RyLog::ourMutex.unlock();
  }
  LogCounter(const LogCounter &) = delete;
  LogCounter &operator=(const LogCounter &) = delete;
  static long long bytes() { return ourBytes.load(); }

private:
  static void count(int, const char *line)
  {
    ourBytes += static_cast<long long>(std::strlen(line)) + 1;
  }
  static std::atomic<long long> ourBytes;
  RyLog::LogType myType;
  RyLog::LogLevel myLevel;
  void (*myHook)(int, const char *);
};
std::atomic<long long> LogCounter::ourBytes{0};

/// The log flooder from 127.0.0.5 (see the top of this file): counts the
/// packets it got written to the server.
void floodTheLog(int port, const std::atomic<bool> &stop, std::atomic<long> *packets)
{
  RawPeer stranger;
  RawPeer user;
  if (!stranger.open(port, "127.0.0.5") ||
      user.login(port, "editor", "secret1", 10000, "127.0.0.5") != 5)
    return;
  RyNetPacket unknown;
  unknown.setCommand(9999);
  unknown.finish();
  const std::string one(unknown.getBuf(), unknown.getLength());
  RyNetPacket deletion;
  deletion.setCommand(static_cast<uint16_t>(user.command("deleteFile")));
  deletion.writeString(std::string(1000, 'x').c_str());
  deletion.finish();
  // The user's burst: pairs of an unknown command and a deletion.
  const std::string pair = one + std::string(deletion.getBuf(), deletion.getLength());
  std::string strangerBurst;
  std::string userBurst;
  for (int i = 0; i < 1000; ++i)
    strangerBurst += one;
  for (int i = 0; i < 50; ++i)
    userBurst += pair;
  // Where each is in its burst; -1 once the server closed it.
  long strangerAt = 0;
  long userAt = 0;
  while (!stop.load() && (strangerAt >= 0 || userAt >= 0))
  {
    bool wrote = false;
    if (strangerAt >= 0)
    {
      const long at = stranger.writeSome(strangerBurst, strangerAt);
      if (at > strangerAt)
      {
        wrote = true;
        *packets += at / static_cast<long>(one.size()) - strangerAt / static_cast<long>(one.size());
      }
      strangerAt = at == static_cast<long>(strangerBurst.size()) ? 0 : at;
    }
    if (userAt >= 0)
    {
      const long at = user.writeSome(userBurst, userAt);
      if (at > userAt)
      {
        wrote = true;
        *packets +=
          2 * (at / static_cast<long>(pair.size()) - userAt / static_cast<long>(pair.size()));
      }
      userAt = at == static_cast<long>(userBurst.size()) ? 0 : at;
    }
    // The refusals are read and dropped.
    stranger.poll();
    user.poll();
    stranger.myPackets.clear();
    user.myPackets.clear();
    if (!wrote)
      RyUtil::sleep(1);
  }
}

/// Of the connections kept, how many the server has closed (the bound is on
/// connections at a time: those it closed left room for others). A
/// connection the server closed while its system buffers were full of
/// replies never read shows no close until they are read (the close waits
/// behind them), so each is read out before it is judged open.
int judgeKept(std::vector<std::vector<std::unique_ptr<RawPeer>>> *keptByThread)
{
  std::vector<RawPeer *> kept;
  for (const auto &each : *keptByThread)
    for (const auto &peer : each)
      kept.push_back(peer.get());
  std::vector<bool> closed(kept.size(), false);
  RyTime reading;
  for (bool more = true; more && reading.msecSince() < 3000;)
  {
    more = false;
    for (size_t k = 0; k < kept.size(); ++k)
      if (!closed[k])
      {
        const long read = kept[k]->drain();
        closed[k] = read < 0;
        more = more || read > 0;
      }
    if (!more)
    {
      // Nothing came in this sweep: one more after a short pause, for what
      // the server's system sends once room was made.
      RyUtil::sleep(20);
      for (size_t k = 0; k < kept.size() && !more; ++k)
        if (!closed[k])
        {
          const long read = kept[k]->drain();
          closed[k] = read < 0;
          more = read != 0;
        }
    }
  }
  return static_cast<int>(std::count(closed.begin(), closed.end(), true));
}

int descriptorsInUse()
{
  DIR *fds = opendir("/proc/self/fd");
  if (fds == nullptr)
    return -1;
  int n = 0;
  while (const dirent *entry = readdir(fds))
    n += entry->d_name[0] != '.';
  closedir(fds);
  return n - 1;
}

/// How often the system has dropped a connection attempt because a
/// listening socket's queue of connections not yet accepted was full (the
/// caller then tries again after a second): -1 when it does not say.
long listenOverflows()
{
  FILE *file = std::fopen("/proc/net/netstat", "r");
  if (file == nullptr)
    return -1;
  // A line of names, then a line of values, per group.
  char names[8192];
  char values[8192];
  long found = -1;
  while (found < 0 && std::fgets(names, sizeof(names), file) != nullptr &&
         std::fgets(values, sizeof(values), file) != nullptr)
  {
    if (std::strncmp(names, "TcpExt:", 7) != 0)
      continue;
    char *nameSave = nullptr;
    char *valueSave = nullptr;
    char *name = strtok_r(names, " \n", &nameSave);
    char *value = strtok_r(values, " \n", &valueSave);
    while (name != nullptr && value != nullptr)
    {
      if (std::strcmp(name, "ListenOverflows") == 0)
        found = std::atol(value);
      name = strtok_r(nullptr, " \n", &nameSave);
      value = strtok_r(nullptr, " \n", &valueSave);
    }
  }
  std::fclose(file);
  return found;
}

int removeEntry(const char *path, const struct stat *, int, struct FTW *)
{
  return ::remove(path);
}

/// A new folder for one part's files ("" when none could be made: the
/// problem is noted).
std::string makeRunFolder(const char *part, std::vector<std::string> *problems)
{
  std::string path = std::string("/tmp/ry-serverload-") + part + "-XXXXXX";
  if (mkdtemp(&path[0]) == nullptr)
  {
    problems->push_back("no temporary directory");
    return "";
  }
  return path;
}

void writeFile(const std::string &path, const std::string &text)
{
  if (FILE *file = std::fopen(path.c_str(), "wb"))
  {
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
  }
}

/// A server's usual limit of 1,024 descriptors, as on the robot (this
/// process's own, lowered for the rest of the run).
void limitDescriptorsAsOnARobot()
{
  rlimit limit;
  if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur > 1024)
  {
    limit.rlim_cur = 1024;
    setrlimit(RLIMIT_NOFILE, &limit);
  }
}

/// A child process that an attack runs in (with its own descriptor limit):
/// it waits for the server's port on one pipe and reports its figures on
/// another when the parent closes the first.
class AttackChild
{
public:
  /// Forks the child; it runs body(fromParent, toParent) and exits with
  /// its result.
  bool start(const std::function<int(int, int)> &body)
  {
    int toChild[2];
    int toParent[2];
    if (::pipe(toChild) != 0)
      return false;
    if (::pipe(toParent) != 0)
    {
      ::close(toChild[0]);
      ::close(toChild[1]);
      return false;
    }
    myChild = fork();
    if (myChild < 0)
      return false;
    if (myChild == 0)
    {
      ::close(toChild[1]);
      ::close(toParent[0]);
      _exit(body(toChild[0], toParent[1]));
    }
    ::close(toChild[0]);
    ::close(toParent[1]);
    myToChild = toChild[1];
    myFromChild = toParent[0];
    return true;
  }
  /// Lets the attack begin.
  bool go(int port)
  {
    return ::write(myToChild, &port, sizeof(port)) == static_cast<ssize_t>(sizeof(port));
  }
  /// Stops the child and reads its figures; false when there was no child
  /// or it gave none.
  bool finish(void *figures, size_t size)
  {
    if (myChild <= 0)
      return false;
    ::close(myToChild);
    const bool read = ::read(myFromChild, figures, size) == static_cast<ssize_t>(size);
    ::close(myFromChild);
    int status = 0;
    waitpid(myChild, &status, 0);
    myChild = -1;
    return read;
  }

private:
  pid_t myChild = -1;
  int myToChild = -1;
  int myFromChild = -1;
};

/// Connections from 127.0.0.3 that never log in, from a child process of
/// their own (with its own descriptor limit): as many as asked are kept
/// open, and each one the server closes is opened again twice a second.
class SilentConnections
{
public:
  ~SilentConnections()
  {
    long figures[3];
    finish(figures);
  }
  /// Forks the child; it waits for the port.
  bool start(int connections, int seconds)
  {
    return myChild.start([connections, seconds](int fromParent, int toParent) {
      return runChild(fromParent, toParent, connections, seconds);
    });
  }
  /// Lets the attack begin.
  void go(int port)
  {
    if (!myChild.go(port))
      std::printf("  the silent connections could not be started\n");
  }
  /// Waits for the child's end: connections opened in all, closed by the
  /// server, and still open at the end.
  bool finish(long figures[3]) { return myChild.finish(figures, 3 * sizeof(long)); }

private:
  // From 127.0.0.3, without waiting for the server to take it.
  static int connectFrom(int port) { return hostilepeers::connectFrom(0x7f000003, port, true); }
  static int runChild(int fromParent, int toParent, int connections, int seconds)
  {
    int port = 0;
    if (::read(fromParent, &port, sizeof(port)) != static_cast<ssize_t>(sizeof(port)))
      return 0;
    rlimit limit;
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0)
    {
      limit.rlim_cur = std::min<rlim_t>(limit.rlim_max, static_cast<rlim_t>(connections + 64));
      setrlimit(RLIMIT_NOFILE, &limit);
    }
    long figures[3] = {0, 0, 0};
    std::vector<int> fds;
    RyTime running;
    while (running.msecSince() < seconds * 1000)
    {
      for (int &fd : fds)
        if (fd >= 0 && serverload::closedByServer(fd))
        {
          ::close(fd);
          fd = -1;
          ++figures[1];
        }
      for (int &fd : fds)
        if (fd < 0 && (fd = connectFrom(port)) >= 0)
          ++figures[0];
      while (static_cast<int>(fds.size()) < connections)
      {
        fds.push_back(connectFrom(port));
        figures[0] += fds.back() >= 0;
      }
      pollfd stop = {fromParent, POLLIN, 0};
      if (::poll(&stop, 1, 500) > 0)
        break;
    }
    for (int fd : fds)
      if (fd >= 0)
      {
        figures[2] += !serverload::closedByServer(fd);
        ::close(fd);
      }
    if (::write(toParent, figures, sizeof(figures)) != static_cast<ssize_t>(sizeof(figures)))
      return 1;
    return 0;
  }

  AttackChild myChild;
};

/// Connections that never send a byte from 3,000 addresses (127.20-22.x.y,
/// one at a time each, reset once 300 newer ones are open), from three
/// threads of a child process of its own (with its own descriptor limit).
class ChurnProcess
{
public:
  ~ChurnProcess() { finish(); }
  /// Forks the child; it waits for the port.
  bool start() { return myChild.start(&ChurnProcess::runChild); }
  void go(int port)
  {
    if (!myChild.go(port))
      std::printf("  the churning connections could not be started\n");
  }
  /// Stops the child: the connections it opened (-1: no report).
  long finish()
  {
    long opened = -1;
    if (!myChild.finish(&opened, sizeof(opened)))
      opened = -1;
    return opened;
  }

private:
  static int runChild(int fromParent, int toParent)
  {
    int port = 0;
    if (::read(fromParent, &port, sizeof(port)) != static_cast<ssize_t>(sizeof(port)))
      return 0;
    hostilepeers::raiseDescriptorLimit(2048);
    hostilepeers::SilentChurn churn;
    churn.start(port, 3, 1000, 300);
    char byte;
    while (::read(fromParent, &byte, 1) > 0)
    {
    }
    churn.stop();
    long opened = churn.opened();
    return ::write(toParent, &opened, sizeof(opened)) == static_cast<ssize_t>(sizeof(opened)) ? 0
                                                                                               : 1;
  }

  AttackChild myChild;
};

/// The password guesser from 127.0.0.2: one connection per guess, each
/// waiting at most 0.3 s for the introduction and 0.3 s for the answer,
/// the right password the 300th of its list.
struct Guesser
{
  std::atomic<long> tries{0};
  std::atomic<long> judged{0};
  std::atomic<long> judgedFirstMinute{0};
  std::atomic<bool> found{false};

  void run(int port, const std::atomic<bool> &stop)
  {
    RyTime started;
    for (long n = 0; !stop.load(); ++n)
    {
      ++tries;
      RawPeer peer;
      const std::string password = n == 299 ? "secret1" : "guess" + std::to_string(n);
      if (!peer.open(port, "127.0.0.2"))
      {
        RyUtil::sleep(10);
        continue;
      }
      if (!peer.sendLogin("editor", password.c_str(), 300))
        continue;
      const int answer = peer.answer(300);
      if (answer == 0)
        continue;
      ++judged;
      if (started.msecSince() < 60000)
        ++judgedFirstMinute;
      if (answer == 5)
        found = true;
    }
  }
};

/// Milliseconds a user from the address takes to log in (-1: not at all
/// within 10 s).
int timedLogin(int port, const char *from)
{
  RyClientBase client;
  client.setConnectTimeout(10);
  RyTime start;
  bool in = client.blockingConnect("127.0.0.1", port, false, "editor", "secret1", from);
  int ms = start.msecSince();
  client.disconnect();
  return in ? ms : -1;
}

struct Figures
{
  int connected = 0;
  int slowestConnectMs = 0;
  int worstGapMs = 0;
  long fewestPeriodic = 0;
  long lost = 0;
  long garbled = 0;
  long listingsDone = 0;
  long listingEntries = 0;
  long listingsRefused = 0;
  long filesDone = 0;
  long filesRefused = 0;
  long guesses = 0;
  long guessesJudged = 0;
  long guessesJudgedFirstMinute = 0;
  bool passwordFound = false;
  long silentOpened = 0;
  long silentClosedByServer = 0;
  long silentHeldAtEnd = 0;
  int peakWaitingLogins = 0;
  long churnOpened = 0;
  int churnUserServed = 0;
  int churnUserSlowestMs = -1;
  int hogIn = 0;
  int hogRefused = 0;
  int hogClosedByServer = 0;
  int peakLoggedIn = 0;
  long peakQueuedReplies = 0;
  long unreadRequestsWritten = 0;
  int lateLoginMs = -1;
  int lateLoginEditorsAddressMs = -1;
  long logFloodPackets = 0;
  long long logBytes = 0;
  int peakDescriptors = 0;
  long listenOverflows = -1;
  long descriptorLimit = 0;
  long peakResidentMB = 0;
  std::string memoryLimit = "none";
  std::vector<std::string> problems;
};

Figures run(int clients, int seconds)
{
  Figures figures;
  const std::string dir = makeRunFolder("hostile", &figures.problems);
  if (dir.empty())
    return figures;
  // Forked before any thread of this run starts.
  SilentConnections silent;
  if (!silent.start(1100, seconds))
    figures.problems.push_back("the silent connections' process did not start");
  ChurnProcess churn;
  if (!churn.start())
    figures.problems.push_back("the churning connections' process did not start");
  writeFile(dir + "/users.txt",
            "UserInfoVersion1\nuser editor secret1 Load FileDownloading FileUploading\n"
            "user hog secret2 FileDownloading\nuser reader secret3 FileDownloading\n");
  const std::string base = dir + "/served";
  mkdir(base.c_str(), 0700);
  mkdir((base + "/big").c_str(), 0700);
  mkdir((base + "/files").c_str(), 0700);
  char name[64];
  for (int i = 0; i < 100000; ++i)
  {
    std::snprintf(name, sizeof(name), "/big/entry-%06d.txt", i);
    int fd = ::open((base + name).c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0600);
    if (fd >= 0)
      ::close(fd);
  }
  const std::string block(16384, 'f');
  for (int i = 0; i < 100; ++i)
  {
    std::snprintf(name, sizeof(name), "/files/f%03d.bin", i);
    writeFile(base + name, block);
  }
  limitDescriptorsAsOnARobot();
  rlimit limit;
  if (getrlimit(RLIMIT_NOFILE, &limit) == 0)
    figures.descriptorLimit = static_cast<long>(limit.rlim_cur);
  if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
    figures.memoryLimit = std::to_string(limit.rlim_cur >> 20) + " MB";

  {
    // The server's log at its usual level: only its size is kept.
    LogCounter log;
    serverload::LoadServer server;
    std::unique_ptr<RyServerHandlerFiles> files(
      new RyServerHandlerFiles(&server.server(), base.c_str()));
    if (!server.open(dir))
    {
      figures.problems.push_back("the server did not open");
      return figures;
    }
    std::atomic<bool> stop{false};
    std::atomic<bool> go{false};

    // The lister: a listing of the big folder asked for every millisecond,
    // and once periodically every 0 ms.
    std::atomic<long> listingsDone{0}, listingEntries{0}, listingsRefused{0};
    std::atomic<bool> listerIn{false};
    std::thread lister([&]() {
      RawPeer peer;
      if (peer.login(server.port(), "editor", "secret1", 10000) != 5)
        return;
      const unsigned int multiple = peer.command("getDirListingMultiplePackets");
      RyNetPacket periodic;
      periodic.setCommand(129);
      periodic.writeUInt16(static_cast<uint16_t>(peer.command("getDirListing")));
      periodic.writeInt32(0);
      periodic.writeString("big");
      peer.send(periodic);
      listerIn = true;
      while (!stop.load())
      {
        RyNetPacket request;
        request.setCommand(static_cast<uint16_t>(multiple));
        request.writeString("big");
        peer.send(request);
        if (!peer.poll())
          break;
        for (RyNetPacket &packet : peer.myPackets)
        {
          if (packet.getCommand() != multiple)
            continue;
          packet.resetRead();
          if (packet.getDataLength() == 0)
          {
            ++listingsDone;
            continue;
          }
          if (packet.readUInt16() != 0)
          {
            ++listingsRefused;
            continue;
          }
          char text[2048];
          packet.bufToStr(text, sizeof(text));
          listingEntries += packet.readUInt16();
        }
        peer.myPackets.clear();
        RyUtil::sleep(1);
      }
    });

    // The flooder: 1,100 getFile requests in one write.
    std::atomic<long> filesDone{0}, filesRefused{0};
    std::atomic<bool> flooderIn{false};
    std::thread flooder([&]() {
      RawPeer peer;
      if (peer.login(server.port(), "editor", "secret1", 10000) != 5)
        return;
      const unsigned int getFile = peer.command("getFile");
      std::string burst;
      char file[64];
      for (int i = 0; i < 1100; ++i)
      {
        std::snprintf(file, sizeof(file), "files/f%03d.bin", i % 100);
        RyNetPacket request;
        request.setCommand(static_cast<uint16_t>(getFile));
        request.writeString(file);
        request.writeUInt16(0);
        request.finish();
        burst.append(request.getBuf(), request.getLength());
      }
      peer.writeAll(burst);
      flooderIn = true;
      while (!stop.load() && peer.poll())
      {
        for (RyNetPacket &packet : peer.myPackets)
        {
          if (packet.getCommand() != getFile)
            continue;
          packet.resetRead();
          if (packet.readUInt16() != 0)
          {
            ++filesRefused;
            continue;
          }
          char text[2048];
          packet.bufToStr(text, sizeof(text));
          if (packet.readUInt32() == 0)
            ++filesDone;
        }
        peer.myPackets.clear();
        RyUtil::sleep(1);
      }
    });

    RyTime waitIn;
    while ((!listerIn.load() || !flooderIn.load()) && waitIn.msecSince() < 10000)
      RyUtil::sleep(10);
    if (!listerIn.load() || !flooderIn.load())
      figures.problems.push_back("a hostile peer could not log in");

    // The guesser, the log flooder and the connections that never log in.
    Guesser guesser;
    std::thread guessing([&]() { guesser.run(server.port(), stop); });
    std::atomic<long> logFloodPackets{0};
    std::thread logFlooding([&]() { floodTheLog(server.port(), stop, &logFloodPackets); });
    silent.go(server.port());

    // Silent connections from 3,000 addresses churn, and a user from
    // 127.0.0.6 lists the top folder ten times meanwhile.
    churn.go(server.port());
    std::atomic<int> churnUserServed{0}, churnUserSlowestMs{-1};
    std::thread churnUser([&]() {
      RyUtil::sleep(1000);
      for (int i = 0; i < 10 && !stop.load(); ++i)
      {
        const int ms =
          hostilepeers::listTopFolder(server.port(), "127.0.0.6", "editor", "secret1", 10);
        if (ms >= 0)
          ++churnUserServed;
        churnUserSlowestMs = ms < 0 ? 100000 : std::max(churnUserSlowestMs.load(), ms);
        RyUtil::sleep(200);
      }
    });

    // A user with the download right alone logs in from 127.0.0.7 as often
    // as the server lets it, four logins at a time, and keeps every
    // connection it gets. The connections are kept outside the threads and
    // judged once every thread has stopped logging in: a thread that closed
    // its own while another's login was still under way would make room for
    // that login, and the two would be counted in together though never in
    // at once.
    std::atomic<int> hogIn{0}, hogRefused{0};
    std::vector<std::vector<std::unique_ptr<RawPeer>>> hogKept(4);
    std::vector<std::thread> hog;
    for (int i = 0; i < 4; ++i)
      hog.emplace_back([&, i]() {
        std::vector<std::unique_ptr<RawPeer>> &kept = hogKept[static_cast<size_t>(i)];
        while (!stop.load())
        {
          std::unique_ptr<RawPeer> peer(new RawPeer);
          const int answer = peer->login(server.port(), "hog", "secret2", 2000, "127.0.0.7");
          if (answer == 5)
          {
            ++hogIn;
            kept.push_back(std::move(peer));
          }
          else if (answer == 6)
            ++hogRefused;
          else
            RyUtil::sleep(10);
        }
      });

    // A peer from 127.0.0.8 sends 1,000,000 small requests and reads
    // nothing.
    std::atomic<long> unreadWritten{0};
    std::thread unread([&]() {
      RawPeer peer;
      if (peer.login(server.port(), "reader", "secret3", 10000, "127.0.0.8") != 5)
        return;
      RyNetPacket request;
      request.setCommand(static_cast<uint16_t>(peer.command("getDefaultUploadDownloadDir")));
      request.finish();
      std::string all;
      for (int i = 0; i < 1000000; ++i)
        all.append(request.getBuf(), request.getLength());
      long offset = 0;
      while (!stop.load() && offset >= 0 && offset < static_cast<long>(all.size()))
      {
        offset = peer.writeSome(all, offset);
        if (offset >= 0)
          unreadWritten = offset / request.getLength();
        RyUtil::sleep(1);
      }
    });

    serverload::Options options;
    options.clients = clients;
    options.seconds = seconds;
    std::vector<std::unique_ptr<serverload::LoadClient>> editors;
    std::vector<std::thread> threads;
    std::atomic<bool> editorsStop{false};
    for (int i = 0; i < clients; ++i)
      editors.push_back(std::make_unique<serverload::LoadClient>());
    for (int i = 0; i < clients; ++i)
      threads.emplace_back([&, i]() {
        editors[static_cast<size_t>(i)]->run(server.port(), options, &go, &editorsStop);
      });
    const long overflowsBefore = listenOverflows();
    go = true;
    RyTime running;
    bool lateTried = false;
    while (running.msecSince() < seconds * 1000)
    {
      figures.peakDescriptors = std::max(figures.peakDescriptors, descriptorsInUse());
      figures.peakWaitingLogins =
        std::max(figures.peakWaitingLogins, server.server().getWaitingLoginCount());
      figures.peakLoggedIn = std::max(figures.peakLoggedIn, server.server().getLoggedInCount());
      figures.peakQueuedReplies =
        std::max(figures.peakQueuedReplies, server.server().getQueuedReplyBytesNow());
      // Half way through, a user from another address logs in, and one
      // from the editors' own.
      if (!lateTried && running.msecSince() >= seconds * 500)
      {
        lateTried = true;
        figures.lateLoginMs = timedLogin(server.port(), "127.0.0.4");
        figures.lateLoginEditorsAddressMs = timedLogin(server.port(), nullptr);
      }
      RyUtil::sleep(50);
    }
    const long overflowsAfter = listenOverflows();
    if (overflowsBefore >= 0 && overflowsAfter >= 0)
      figures.listenOverflows = overflowsAfter - overflowsBefore;
    server.stopBroadcasting();
    editorsStop = true;
    for (std::thread &thread : threads)
      thread.join();
    stop = true;
    lister.join();
    flooder.join();
    guessing.join();
    churnUser.join();
    for (std::thread &thread : hog)
      thread.join();
    figures.hogClosedByServer = judgeKept(&hogKept);
    hogKept.clear();
    unread.join();
    figures.churnOpened = churn.finish();
    figures.churnUserServed = churnUserServed;
    figures.churnUserSlowestMs = churnUserSlowestMs;
    figures.hogIn = hogIn;
    figures.hogRefused = hogRefused;
    figures.unreadRequestsWritten = unreadWritten;
    logFlooding.join();
    figures.logFloodPackets = logFloodPackets;
    long silentFigures[3] = {0, 0, 0};
    if (!silent.finish(silentFigures))
      figures.problems.push_back("the silent connections' process did not report");
    figures.silentOpened = silentFigures[0];
    figures.silentClosedByServer = silentFigures[1];
    figures.silentHeldAtEnd = silentFigures[2];
    figures.guesses = guesser.tries;
    figures.guessesJudged = guesser.judged;
    figures.guessesJudgedFirstMinute = guesser.judgedFirstMinute;
    figures.passwordFound = guesser.found;
    server.server().close();
    files.reset();
    figures.logBytes = LogCounter::bytes();

    bool first = true;
    for (size_t i = 0; i < editors.size(); ++i)
    {
      const serverload::LoadClient &editor = *editors[i];
      if (!editor.connected())
      {
        if (figures.problems.size() < 5)
          figures.problems.push_back("editor " + std::to_string(i) + " did not connect");
        continue;
      }
      ++figures.connected;
      figures.slowestConnectMs = std::max(figures.slowestConnectMs, editor.connectMs());
      figures.worstGapMs = std::max(figures.worstGapMs, editor.worstGapMs());
      figures.lost += editor.lost();
      figures.garbled += editor.garbled();
      if (first || editor.periodic() < figures.fewestPeriodic)
        figures.fewestPeriodic = editor.periodic();
      first = false;
      if (!editor.stillConnected() && figures.problems.size() < 5)
        figures.problems.push_back("editor " + std::to_string(i) + " lost its connection");
    }
    figures.listingsDone = listingsDone;
    figures.listingEntries = listingEntries;
    figures.listingsRefused = listingsRefused;
    figures.filesDone = filesDone;
    figures.filesRefused = filesRefused;
  }
  rusage usage;
  if (getrusage(RUSAGE_SELF, &usage) == 0)
    figures.peakResidentMB = usage.ru_maxrss / 1024;
  nftw(dir.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
  return figures;
}
}

namespace apart
{
/// Runs one part of the program in a process of its own, so that its
/// resident size at rest is its own server's, not what earlier parts left
/// behind. Its figures are printed there. Call only while this process
/// has no other thread.
void run(const std::function<void()> &part)
{
  std::fflush(stdout);
  const pid_t child = fork();
  if (child < 0)
  {
    std::printf("  problem: no process for the part\n");
    return;
  }
  if (child == 0)
  {
    part();
    std::fflush(stdout);
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    std::printf("  problem: the part's process ended badly (status %d)\n", status);
}
}

namespace many
{
using hostilepeers::RawPeer;

/// How many users and addresses count peers log in as: at most 50 on
/// each, so that neither the bound per user nor the one per address stops
/// them (at least 10).
int groupsFor(int count)
{
  return std::max(10, (count + 49) / 50);
}

/// The users file's lines of those users (name0, name1, ..., password
/// "pw", downloading only).
std::string userLines(const char *name, int groups)
{
  std::string lines;
  for (int i = 0; i < groups; ++i)
    lines += std::string("user ") + name + std::to_string(i) + " pw FileDownloading\n";
  return lines;
}

/// Logs in count peers, 16 at a time: peer i as user name<i % groups>
/// from 127.0.<block>.<i % groups + 1>. Those that got in; failed counts
/// the others.
std::vector<std::unique_ptr<RawPeer>> logIn(int port, int count, const char *name, int block,
                                            long *failed)
{
  const int groups = groupsFor(count);
  std::vector<std::unique_ptr<RawPeer>> peers(static_cast<size_t>(count));
  std::atomic<int> next{0};
  std::atomic<long> failures{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 16; ++t)
    threads.emplace_back([&]() {
      for (int i = next++; i < count; i = next++)
      {
        std::unique_ptr<RawPeer> peer(new RawPeer);
        const std::string from =
          "127.0." + std::to_string(block) + "." + std::to_string(i % groups + 1);
        const std::string user = name + std::to_string(i % groups);
        if (peer->login(port, user.c_str(), "pw", 30000, from.c_str()) == 5)
          peers[static_cast<size_t>(i)] = std::move(peer);
        else
          ++failures;
      }
    });
  for (std::thread &thread : threads)
    thread.join();
  *failed = failures.load();
  std::vector<std::unique_ptr<RawPeer>> in;
  for (std::unique_ptr<RawPeer> &peer : peers)
    if (peer)
      in.push_back(std::move(peer));
  return in;
}

/// A part's folder ("" when none could be made), and the process of its
/// peers forked to run body, before any thread of the part starts (whose
/// names them in the problem noted when it did not start).
std::string startPart(const char *part, hostile::AttackChild *child,
                      const std::function<int(int, int)> &body, const char *whose,
                      std::vector<std::string> *problems)
{
  const std::string dir = hostile::makeRunFolder(part, problems);
  if (!dir.empty() && !child->start(body))
    problems->push_back(std::string(whose) + " process did not start");
  return dir;
}

/// A part's users file and served folder: the user "other" (from
/// elsewhere) and the peers name0, name1, ..., and notes.txt and fileName
/// of fileBytes served. The served folder.
std::string prepareFiles(const std::string &dir, const char *name, int peers,
                         const char *fileName, long fileBytes)
{
  hostile::writeFile(dir + "/users.txt",
                     "UserInfoVersion1\nuser other secret4 FileDownloading FileUploading\n" +
                                           userLines(name, groupsFor(peers)));
  const std::string base = dir + "/served";
  mkdir(base.c_str(), 0700);
  hostile::writeFile(base + "/notes.txt", "notes\n");
  hostile::writeFile(base + "/" + fileName, std::string(static_cast<size_t>(fileBytes), 'b'));
  return base;
}

/// Gives the server the file services on the served folder and the users
/// file, opens it and starts its loop; false (a problem noted) when it
/// did not open.
bool startServer(RyServerBase *server, std::unique_ptr<RyServerHandlerFiles> *files,
                 const std::string &dir, const std::string &base,
                 std::vector<std::string> *problems)
{
  files->reset(new RyServerHandlerFiles(server, base.c_str()));
  if (!server->loadUserInfo("users.txt", dir.c_str()) || !server->open(0, "127.0.0.1"))
  {
    problems->push_back("the server did not open");
    return false;
  }
  server->runAsync();
  return true;
}

/// A request for one of the file services' small answers, and for the
/// listing of the top folder.
RyNetPacket smallRequest(RawPeer *peer)
{
  RyNetPacket request;
  request.setCommand(static_cast<uint16_t>(peer->command("getDefaultUploadDownloadDir")));
  request.finish();
  return request;
}

RyNetPacket topListing(RawPeer *peer)
{
  RyNetPacket request;
  request.setCommand(static_cast<uint16_t>(peer->command("getDirListing")));
  request.writeString("");
  request.finish();
  return request;
}

std::string bytesOf(const RyNetPacket &packet, int times)
{
  RyNetPacket copy = packet;
  std::string one(copy.getBuf(), copy.getLength());
  std::string all;
  all.reserve(one.size() * static_cast<size_t>(times));
  for (int i = 0; i < times; ++i)
    all += one;
  return all;
}

/// What one round of the user took: its login, its listing of the top
/// folder, its download of a 100 KB file and (when asked) its upload of it
/// (-1: not done within 10 s; -2: not asked).
struct Steps
{
  int loginMs = -1;
  int listingMs = -1;
  int downloadMs = -1;
  int uploadMs = -2;
};

Steps userRound(int port, const std::string &localFile, long fileBytes, bool upload = false)
{
  Steps steps;
  RyClientBase client;
  client.setConnectTimeout(10);
  RyTime step;
  if (!client.blockingConnect("127.0.0.1", port, false, "other", "secret4", "127.0.0.9"))
    return steps;
  steps.loginMs = step.msecSince();
  struct Done
  {
    std::atomic<int> code{-100};
    void got(int value) { code = value; }
  };
  // Until the step's callback says, the connection goes, or 10 s pass.
  const auto cycleUntil = [&client](const Done &done) {
    RyTime waiting;
    while (done.code.load() == -100 && waiting.msecSince() < 10000 &&
           client.getState() == RyClientBase::STATE_CONNECTED)
    {
      client.runCycle();
      RyUtil::sleep(1);
    }
    return done.code.load();
  };
  {
    Done done;
    RyFunctor1C<Done, int> doneCB(&done, &Done::got);
    RyClientFileLister lister(&client);
    lister.addUpdateCallback(&doneCB);
    step.setToNow();
    lister.listTopDirectory();
    if (cycleUntil(done) == 0)
      steps.listingMs = step.msecSince();
    lister.removeUpdateCallback(&doneCB);
  }
  {
    Done done;
    RyFunctor1C<Done, int> doneCB(&done, &Done::got);
    RyClientFileToClient getter(&client);
    getter.addUpdateCallback(&doneCB);
    step.setToNow();
    getter.getFileFromDirectory(nullptr, "small.bin", localFile.c_str());
    if (cycleUntil(done) == 0 && RyUtil::sizeFile(localFile) == fileBytes)
      steps.downloadMs = step.msecSince();
    getter.removeUpdateCallback(&doneCB);
  }
  if (upload)
  {
    // The file just downloaded goes back under a name of its own, straight
    // (all its packets as fast as the connection takes them).
    steps.uploadMs = -1;
    Done done;
    RyFunctor1C<Done, int> doneCB(&done, &Done::got);
    RyClientFileFromClient putter(&client);
    putter.addUpdateCallback(&doneCB);
    step.setToNow();
    if (putter.putFileToDirectory(nullptr, "up.bin", localFile.c_str(),
                                  RyClientFileFromClient::PACE_FULL) &&
        cycleUntil(done) == 0)
      steps.uploadMs = step.msecSince();
    putter.removeUpdateCallback(&doneCB);
  }
  client.disconnect();
  return steps;
}

/// The slowest of the user's steps of each kind over its rounds, and how
/// many of each were done.
struct UserFigures
{
  int rounds = 0;
  int loginsIn = 0;
  int listingsServed = 0;
  int downloadsServed = 0;
  int uploadsAsked = 0;
  int uploadsServed = 0;
  int slowestLoginMs = -1;
  int slowestListingMs = -1;
  int slowestDownloadMs = -1;
  int slowestUploadMs = -1;

  void add(const Steps &steps)
  {
    ++rounds;
    const auto keep = [](int ms, int *slowest, int *done) {
      if (ms >= 0)
        ++*done;
      *slowest = ms < 0 ? 100000 : std::max(*slowest, ms);
    };
    keep(steps.loginMs, &slowestLoginMs, &loginsIn);
    keep(steps.listingMs, &slowestListingMs, &listingsServed);
    keep(steps.downloadMs, &slowestDownloadMs, &downloadsServed);
    if (steps.uploadMs != -2)
    {
      ++uploadsAsked;
      keep(steps.uploadMs, &slowestUploadMs, &uploadsServed);
    }
  }
  bool all() const
  {
    return rounds > 0 && loginsIn == rounds && listingsServed == rounds &&
           downloadsServed == rounds && uploadsServed == uploadsAsked;
  }
  void print() const
  {
    std::printf("  the user: logged in %d times, the slowest in %d ms; listed %d times, the "
                "slowest in %d ms; downloaded %d times, the slowest in %d ms",
                loginsIn, slowestLoginMs, listingsServed, slowestListingMs, downloadsServed,
                slowestDownloadMs);
    if (uploadsAsked > 0)
      std::printf("; uploaded %d times, the slowest in %d ms", uploadsServed, slowestUploadMs);
    std::printf("\n");
  }
  /// The parts of a goal of 1 s for each step.
  void addGoals(std::vector<std::pair<bool, const char *>> *parts) const
  {
    parts->push_back({all() && slowestLoginMs <= 1000, "the user logged in within 1 s"});
    parts->push_back({all() && slowestListingMs <= 1000, "listed within 1 s"});
    parts->push_back({all() && slowestDownloadMs <= 1000, "downloaded 100 KB within 1 s"});
    if (uploadsAsked > 0)
      parts->push_back({all() && slowestUploadMs <= 1000, "uploaded 100 KB within 1 s"});
  }
};

/// The user's rounds against the server, one every periodMs (or as soon
/// as the one before ends), downloading into the folder dir, and the share
/// of a core this process used meanwhile; the seconds they took.
int serveRounds(int port, const std::string &dir, long fileBytes, int rounds, int periodMs,
                UserFigures *user, double *processorShare, bool upload = false)
{
  rusage before;
  getrusage(RUSAGE_SELF, &before);
  RyTime serving;
  for (int round = 0; round < rounds; ++round)
  {
    user->add(userRound(port, dir + "/got.bin", fileBytes, upload));
    while (serving.msecSince() < (round + 1) * periodMs)
      RyUtil::sleep(20);
  }
  rusage after;
  getrusage(RUSAGE_SELF, &after);
  const auto cpuSeconds = [](const rusage &usage) {
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  };
  *processorShare =
    (cpuSeconds(after) - cpuSeconds(before)) / std::max(1.0, serving.msecSince() / 1000.0);
  return serving.msecSince() / 1000;
}

/// What a part's peers (in a process of their own) reported, and the
/// user's rounds beside them.
struct BesidePeers
{
  /// Logged in, logins failed, the part's own count, closed by the server.
  long reported[4] = {0, 0, 0, 0};
  UserFigures user;
  /// The user uploads too (set before serveBeside).
  bool upload = false;
  double processorShare = 0;
  int seconds = 0;
  long long logBytes = 0;

  /// Prints the user's figures and the problems, and the goal's line: all
  /// count peers logged in (everyone says so), each of the user's steps
  /// within 1 s, no problem.
  void report(int count, const char *everyone, const std::vector<std::string> &problems) const
  {
    user.print();
    for (const std::string &problem : problems)
      std::printf("  problem: %s\n", problem.c_str());
    std::vector<std::pair<bool, const char *>> parts = {{reported[0] == count, everyone}};
    user.addGoals(&parts);
    parts.push_back({problems.empty(), "no problem"});
    printGoal(parts);
  }
};

/// Opens our server (named name) with the file services on the part's
/// folders and lets the child's peers at it; once count of them are
/// logged in (or after 2 minutes) and settleMs more, serves the user's
/// rounds (serveRounds) with watch(server, true) before and
/// watch(server, false) after them; then ends the child for its figures
/// (a problem noted when whose gave none) and the server. False when the
/// server did not open.
bool serveBeside(const char *name, hostile::AttackChild *child, const std::string &dir,
                 const std::string &base, int count, int settleMs, int rounds, int periodMs,
                 long fileBytes, const char *whose, BesidePeers *out,
                 std::vector<std::string> *problems,
                 const std::function<void(RyServerBase *, bool)> &watch = nullptr)
{
  hostile::LogCounter log;
  RyServerBase server(false, name);
  std::unique_ptr<RyServerHandlerFiles> files;
  if (!startServer(&server, &files, dir, base, problems))
    return false;
  const int port = server.getTcpPort();
  child->go(port);
  RyTime running;
  while (running.msecSince() < 120000 && server.getLoggedInCount() < count)
    RyUtil::sleep(20);
  RyUtil::sleep(static_cast<unsigned int>(settleMs));
  if (watch)
    watch(&server, true);
  out->seconds = serveRounds(port, dir, fileBytes, rounds, periodMs, &out->user,
                             &out->processorShare, out->upload);
  if (watch)
    watch(&server, false);
  if (!child->finish(out->reported, sizeof(out->reported)))
    problems->push_back(std::string(whose) + " gave no figures");
  server.close();
  files.reset();
  out->logBytes = hostile::LogCounter::bytes();
  return true;
}
}

namespace slowreaders
{
using hostilepeers::RawPeer;

/// The resident size of this process now, in KB (0 when not known).
long residentKB()
{
  long pages = 0;
  long resident = 0;
  if (FILE *file = std::fopen("/proc/self/statm", "r"))
  {
    if (std::fscanf(file, "%ld %ld", &pages, &resident) != 2)
      resident = 0;
    std::fclose(file);
  }
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

/// What each slow reader asks for after its download.
enum Form
{
  SMALL_ANSWERS, ///< small answers, as fast as the server reads them
  LISTINGS       ///< 30 listings of the top folder, and then nothing more
};

struct Figures
{
  int peers = 0;
  Form form = SMALL_ANSWERS;
  long loggedIn = 0;
  long loginsFailed = 0;
  long requestsWritten = 0;
  long closedByServer = 0;
  long restKB = 0;
  long peakKB = 0;
  long afterKB = 0;
  long peakQueued = 0;
  int heldAfterMs = -1;
  many::UserFigures user;
  long long logBytes = 0;
  std::vector<std::string> problems;
};

/// The slow readers' process: each peer logs in (as many users from as
/// many addresses, 127.0.9.x, as keep each under the bounds per user and
/// per address), keeps its system's receive buffer small, asks for a 4 MB
/// file and then for what its form says, reading nothing, until the
/// parent closes its pipe. Reports: logged in, logins failed, requests
/// written, connections the server closed.
int runChild(int fromParent, int toParent, int peers, Form form)
{
  int port = 0;
  if (::read(fromParent, &port, sizeof(port)) != static_cast<ssize_t>(sizeof(port)))
    return 0;
  hostilepeers::raiseDescriptorLimit(peers + 64);
  long figures[4] = {0, 0, 0, 0};
  std::vector<std::unique_ptr<RawPeer>> slow = many::logIn(port, peers, "slow", 9, &figures[1]);
  for (std::unique_ptr<RawPeer> &peer : slow)
    peer->setReceiveBuffer(4096);
  figures[0] = static_cast<long>(slow.size());
  // Each asks for a file larger than its own bound of replies, then for
  // small answers as fast as the server reads them, or for 30 listings.
  std::string all;
  long requestLength = 1;
  if (!slow.empty())
  {
    RyNetPacket download;
    download.setCommand(static_cast<uint16_t>(slow[0]->command("getFile")));
    download.writeString("big.bin");
    download.finish();
    all.append(download.getBuf(), download.getLength());
    RyNetPacket request =
      form == LISTINGS ? many::topListing(slow[0].get()) : many::smallRequest(slow[0].get());
    requestLength = request.getLength();
    all += many::bytesOf(request, form == LISTINGS ? 30 : 100000);
  }
  std::vector<long> offsets(slow.size(), 0);
  for (;;)
  {
    bool wrote = false;
    for (size_t i = 0; i < slow.size(); ++i)
      if (offsets[i] >= 0 && offsets[i] < static_cast<long>(all.size()))
      {
        const long at = slow[i]->writeSome(all, offsets[i]);
        wrote = wrote || at > offsets[i];
        offsets[i] = at;
      }
    pollfd stop = {fromParent, POLLIN, 0};
    if (::poll(&stop, 1, wrote ? 0 : 5) > 0)
      break;
  }
  for (size_t i = 0; i < slow.size(); ++i)
  {
    figures[2] += std::max(0L, offsets[i]) / requestLength;
    figures[3] += offsets[i] < 0 || slow[i]->closedWithoutReading();
  }
  return ::write(toParent, figures, sizeof(figures)) == static_cast<ssize_t>(sizeof(figures)) ? 0
                                                                                               : 1;
}

/// Many logged in peers that each leave replies unread (from a process of
/// their own), against our server with the file services and its usual
/// bounds; 500 under a server's usual limit of 1,024 descriptors, more
/// under a limit raised for them. Meanwhile a user from 127.0.0.9 logs in,
/// lists the top folder and downloads 100 KB, ten times. The resident size
/// of this process (the
/// server, the user's client and the bench's own few bytes) is sampled
/// throughout, and once the peers have gone.
Figures run(int peers, int seconds, Form form)
{
  Figures figures;
  figures.peers = peers;
  figures.form = form;
  hostile::AttackChild child;
  const std::string dir = many::startPart(
    "slow", &child,
    [peers, form](int fromParent, int toParent) {
      return runChild(fromParent, toParent, peers, form);
    },
    "the slow readers'", &figures.problems);
  if (dir.empty())
    return figures;
  const std::string base = many::prepareFiles(dir, "slow", peers, "big.bin", 4L * 1024 * 1024);
  const long userFileBytes = 100 * 1024;
  hostile::writeFile(base + "/small.bin", std::string(static_cast<size_t>(userFileBytes), 's'));
  if (peers <= 500)
    hostile::limitDescriptorsAsOnARobot();
  else
    hostilepeers::raiseDescriptorLimit(3L * peers + 1024);
  {
    hostile::LogCounter log;
    RyServerBase server(false, "SlowReaders");
    std::unique_ptr<RyServerHandlerFiles> files;
    if (!many::startServer(&server, &files, dir, base, &figures.problems))
      return figures;
    const int port = server.getTcpPort();
    // At rest: the server open and once used, no client left.
    int entries = 0;
    if (hostilepeers::listTopFolder(port, "127.0.0.9", "other", "secret4", 5, &entries) < 0)
      figures.problems.push_back("the user was not served at rest");
    RyUtil::sleep(200);
    figures.restKB = residentKB();

    std::atomic<bool> sampling{true};
    std::atomic<long> peakKB{0}, peakQueued{0};
    std::thread sampler([&]() {
      while (sampling.load())
      {
        peakKB = std::max(peakKB.load(), residentKB());
        peakQueued = std::max(peakQueued.load(), server.getQueuedReplyBytesNow());
        RyUtil::sleep(20);
      }
    });
    child.go(port);
    // The user starts once the peers hold what they can (the bound of all
    // less a packet or so), or after 60 s.
    RyTime running;
    while (running.msecSince() < 60000 &&
           (server.getLoggedInCount() < peers ||
            server.getQueuedReplyBytesNow() < 31L * 1024 * 1024))
      RyUtil::sleep(20);
    figures.heldAfterMs = static_cast<int>(running.msecSince());
    RyTime attacking;
    for (int i = 0; i < 10; ++i)
    {
      figures.user.add(many::userRound(port, dir + "/got.bin", userFileBytes));
      while (attacking.msecSince() < (i + 1) * seconds * 100)
        RyUtil::sleep(20);
    }
    long reported[4] = {0, 0, 0, 0};
    if (!child.finish(reported, sizeof(reported)))
      figures.problems.push_back("the slow readers gave no figures");
    figures.loggedIn = reported[0];
    figures.loginsFailed = reported[1];
    figures.requestsWritten = reported[2];
    figures.closedByServer = reported[3];
    sampling = false;
    sampler.join();
    figures.peakKB = peakKB;
    figures.peakQueued = peakQueued;
    // Once the peers have gone and their replies with them.
    RyTime going;
    while ((server.getNumClients() > 0 || server.getQueuedReplyBytesNow() > 0) &&
           going.msecSince() < 10000)
      RyUtil::sleep(20);
    RyUtil::sleep(200);
    figures.afterKB = residentKB();
    server.close();
    files.reset();
    figures.logBytes = hostile::LogCounter::bytes();
  }
  nftw(dir.c_str(), hostile::removeEntry, 16, FTW_DEPTH | FTW_PHYS);
  return figures;
}

void report(const Figures &figures, int seconds)
{
  std::printf("%d logged in clients asking for a 4 MB file and %s and reading none (from "
              "127.0.9.x) for %d s while a user from 127.0.0.9 logs in, lists the top folder and "
              "downloads 100 KB, 10 times:\n",
              figures.peers,
              figures.form == LISTINGS ? "30 listings of the top folder" : "small answers",
              seconds);
  std::printf("  %ld logged in (%ld logins failed), %ld requests written, %ld closed by the "
              "server; held after %d ms\n",
              figures.loggedIn, figures.loginsFailed, figures.requestsWritten,
              figures.closedByServer, figures.heldAfterMs);
  std::printf("  replies waiting at most %ld KB (the server's count); resident size %ld MB at "
              "rest, at most %ld MB (%+ld MB), %ld MB once they had gone\n",
              figures.peakQueued / 1024, figures.restKB / 1024, figures.peakKB / 1024,
              (figures.peakKB - figures.restKB) / 1024, figures.afterKB / 1024);
  figures.user.print();
  std::printf("  the log grew by %lld bytes\n", figures.logBytes);
  for (const std::string &problem : figures.problems)
    std::printf("  problem: %s\n", problem.c_str());
  std::vector<std::pair<bool, const char *>> parts = {
    {figures.loggedIn == figures.peers, "every slow reader logged in"},
    {figures.peakQueued <= 64L * 1024 * 1024, "the replies waiting within 64 MB"},
  };
  // Under a robot's usual descriptor limit, the memory of all of it.
  if (figures.peers <= 500)
    parts.push_back({figures.peakKB - figures.restKB < 128 * 1024, "under 128 MB more than at rest"});
  parts.push_back({figures.user.rounds == 10, "the user's 10 rounds done"});
  figures.user.addGoals(&parts);
  parts.push_back({figures.problems.empty(), "no problem"});
  printGoal(parts);
}
}

namespace busy
{
using hostilepeers::RawPeer;

struct Figures
{
  int connections = 0;
  /// The part's own count: KB of replies read.
  many::BesidePeers beside;
  std::vector<std::string> problems;
};

/// The busy connections' process: each logs in (from 127.0.10.x, as many
/// users and addresses as keep each under its bounds) and then writes
/// small requests as fast as the server takes them and reads every reply,
/// until the parent closes its pipe. Reports: logged in, logins failed,
/// KB of replies read, connections the server closed.
int runChild(int fromParent, int toParent, int connections)
{
  int port = 0;
  if (::read(fromParent, &port, sizeof(port)) != static_cast<ssize_t>(sizeof(port)))
    return 0;
  hostilepeers::raiseDescriptorLimit(connections + 64);
  long figures[4] = {0, 0, 0, 0};
  std::vector<std::unique_ptr<RawPeer>> peers =
    many::logIn(port, connections, "busy", 10, &figures[1]);
  figures[0] = static_cast<long>(peers.size());
  std::string all;
  if (!peers.empty())
    all = many::bytesOf(many::smallRequest(peers[0].get()), 1000);
  std::vector<long> offsets(peers.size(), 0);
  long long read = 0;
  for (;;)
  {
    bool moved = false;
    for (size_t i = 0; i < peers.size(); ++i)
    {
      if (offsets[i] < 0)
        continue;
      const long at = peers[i]->writeSome(all, offsets[i]);
      const long got = peers[i]->drain();
      if (at < 0 || got < 0)
      {
        offsets[i] = -1;
        continue;
      }
      moved = moved || at > offsets[i] || got > 0;
      read += got;
      offsets[i] = at == static_cast<long>(all.size()) ? 0 : at;
    }
    pollfd stop = {fromParent, POLLIN, 0};
    if (::poll(&stop, 1, moved ? 0 : 1) > 0)
      break;
  }
  figures[2] = static_cast<long>(read / 1024);
  for (long offset : offsets)
    figures[3] += offset < 0;
  return ::write(toParent, figures, sizeof(figures)) == static_cast<ssize_t>(sizeof(figures)) ? 0
                                                                                               : 1;
}

/// Many logged in connections that each ask for small answers as fast as
/// the server takes them and read every reply (from a process of their
/// own), against our server with the file services; meanwhile a user
/// from 127.0.0.9 logs in, lists the top folder and downloads 100 KB, five
/// times.
Figures run(int connections, int seconds)
{
  Figures figures;
  figures.connections = connections;
  hostile::AttackChild child;
  const std::string dir = many::startPart(
    "busy", &child,
    [connections](int fromParent, int toParent) {
      return runChild(fromParent, toParent, connections);
    },
    "the busy connections'", &figures.problems);
  if (dir.empty())
    return figures;
  const long fileBytes = 100 * 1024;
  const std::string base = many::prepareFiles(dir, "busy", connections, "small.bin", fileBytes);
  hostilepeers::raiseDescriptorLimit(2L * connections + 1024);
  // Their requests under way for a second before the user comes.
  if (!many::serveBeside("Busy", &child, dir, base, connections, 1000, 5, seconds * 200, fileBytes,
                         "the busy connections", &figures.beside, &figures.problems))
    return figures;
  nftw(dir.c_str(), hostile::removeEntry, 16, FTW_DEPTH | FTW_PHYS);
  return figures;
}

void report(const Figures &figures)
{
  std::printf("%d logged in connections asking for small answers as fast as the server takes "
              "them and reading every reply (from 127.0.10.x), while a user from 127.0.0.9 logs "
              "in, lists the top folder and downloads 100 KB, %d times:\n",
              figures.connections, figures.beside.user.rounds);
  std::printf("  %ld logged in (%ld logins failed), %ld closed by the server; they read %ld MB "
              "of replies in all; this process used %.0f %% of a core meanwhile; the log grew "
              "by %lld bytes\n",
              figures.beside.reported[0], figures.beside.reported[1], figures.beside.reported[3],
              figures.beside.reported[2] / 1024, figures.beside.processorShare * 100,
              figures.beside.logBytes);
  figures.beside.report(figures.connections, "every busy connection logged in", figures.problems);
}
}

namespace listers
{
using hostilepeers::RawPeer;

struct Figures
{
  int connections = 0;
  int files = 0;
  bool multiple = false;
  /// The server's process's descriptor limit (0: as the part chose it).
  long descriptors = 0;
  /// The part's own count: listings that came whole.
  many::BesidePeers beside;
  // The server's turns while the user was served: how many, and the
  // median, 99th percentile and longest in ms.
  long turns = 0;
  double turnMs[3] = {0, 0, 0};
  std::vector<std::string> problems;
};

/// The times between the ends of the server's turns (a cycle callback of
/// its loop thread; read once it is removed).
class TurnTimes
{
public:
  TurnTimes() : myCB(this, &TurnTimes::ended) {}
  RyFunctor *callback() { return &myCB; }
  /// How many, and the median, 99th percentile and longest in ms.
  long figures(double ms[3])
  {
    std::sort(myGaps.begin(), myGaps.end());
    const size_t n = myGaps.size();
    if (n > 0)
    {
      ms[0] = myGaps[n / 2] / 1000.0;
      ms[1] = myGaps[std::min(n - 1, n * 99 / 100)] / 1000.0;
      ms[2] = myGaps[n - 1] / 1000.0;
    }
    return static_cast<long>(n);
  }

private:
  void ended()
  {
    const long long now = std::chrono::duration_cast<std::chrono::microseconds>(
                            std::chrono::steady_clock::now().time_since_epoch())
                            .count();
    if (myLast >= 0)
      myGaps.push_back(now - myLast);
    myLast = now;
  }
  RyFunctorC<TurnTimes> myCB;
  long long myLast = -1;
  std::vector<long long> myGaps;
};

/// Listings each connection keeps asked for: one under way and the 8 the
/// server lets wait behind it.
constexpr int KEPT_ASKED = RyServerHandlerFiles::MAX_WAITING_LISTINGS + 1;

/// The listers' process: each logs in (from 127.0.11.x, as many users and
/// addresses as keep each under its bounds), asks for kept listings of the
/// folder and asks for another whenever one has come whole, reading every
/// reply, until the parent closes its pipe. Reports: logged in, logins
/// failed, listings that came whole, connections the server closed.
int runChild(int fromParent, int toParent, int connections, bool multiple,
             const std::string &folder = "huge", int kept = KEPT_ASKED)
{
  int port = 0;
  if (::read(fromParent, &port, sizeof(port)) != static_cast<ssize_t>(sizeof(port)))
    return 0;
  hostilepeers::raiseDescriptorLimit(connections + 64);
  long figures[4] = {0, 0, 0, 0};
  std::vector<std::unique_ptr<RawPeer>> peers =
    many::logIn(port, connections, "lister", 11, &figures[1]);
  figures[0] = static_cast<long>(peers.size());
  if (!peers.empty())
  {
    const uint16_t command = static_cast<uint16_t>(
      peers[0]->command(multiple ? "getDirListingMultiplePackets" : "getDirListing"));
    RyNetPacket request;
    request.setCommand(command);
    request.writeString(folder.c_str());
    request.finish();
    std::vector<bool> open(peers.size(), true);
    for (size_t i = 0; i < peers.size(); ++i)
      open[i] = peers[i]->writeAll(many::bytesOf(request, kept));
    for (;;)
    {
      bool moved = false;
      for (size_t i = 0; i < peers.size(); ++i)
      {
        if (!open[i])
          continue;
        RawPeer &peer = *peers[i];
        if (!peer.poll())
        {
          open[i] = false;
          continue;
        }
        // An answer in one packet, or the empty packet that ends one in
        // several.
        int ended = 0;
        for (RyNetPacket &packet : peer.myPackets)
          ended += packet.getCommand() == command && (!multiple || packet.getDataLength() == 0);
        moved = moved || !peer.myPackets.empty();
        peer.myPackets.clear();
        figures[2] += ended;
        if (ended > 0 && !peer.writeAll(many::bytesOf(request, ended)))
          open[i] = false;
      }
      pollfd stop = {fromParent, POLLIN, 0};
      if (::poll(&stop, 1, moved ? 0 : 1) > 0)
        break;
    }
    for (size_t i = 0; i < peers.size(); ++i)
      figures[3] += !open[i];
  }
  return ::write(toParent, figures, sizeof(figures)) == static_cast<ssize_t>(sizeof(figures)) ? 0
                                                                                               : 1;
}

/// The user's rounds (many::serveBeside) against a server named name
/// beside the child's count peers, their work under way for 2 s before
/// the user comes, every 3 s, five times; the server's turns timed while
/// the user is served (how many, and the median, 99th percentile and
/// longest in ms). The part's folder goes at the end.
void serveTimed(const char *name, hostile::AttackChild *child, const std::string &dir,
                const std::string &base, int count, long fileBytes, const char *whose,
                many::BesidePeers *beside, std::vector<std::string> *problems, long *turnCount,
                double turnMs[3])
{
  TurnTimes turns;
  const auto watch = [&turns](RyServerBase *server, bool starting) {
    if (starting)
      server->addCycleCallback(turns.callback());
    else
      server->remCycleCallback(turns.callback());
  };
  if (many::serveBeside(name, child, dir, base, count, 2000, 5, 3000, fileBytes, whose, beside,
                        problems, watch))
    *turnCount = turns.figures(turnMs);
  nftw(dir.c_str(), hostile::removeEntry, 16, FTW_DEPTH | FTW_PHYS);
}

/// Makes count empty files in the new folder.
bool makeFolderOf(const std::string &folder, int count)
{
  if (mkdir(folder.c_str(), 0700) != 0)
    return false;
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0)
    return false;
  bool made = true;
  char name[32];
  for (int i = 0; i < count && made; ++i)
  {
    std::snprintf(name, sizeof(name), "file-%06d.dat", i);
    const int file = openat(fd, name, O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
    made = file >= 0;
    if (made)
      ::close(file);
  }
  ::close(fd);
  return made;
}

/// Many logged in connections that each keep KEPT_ASKED listings of a
/// folder of so many files asked for (in one packet or in several), from a
/// process of their own, against our server with the file services; once
/// their listings are under way a user from 127.0.0.9 logs in, lists the
/// top folder and downloads 100 KB, every 3 s, five times. With
/// descriptors, the server's process has that descriptor limit, and the
/// user uploads the 100 KB too.
Figures run(int connections, int files, bool multiple, long descriptors = 0)
{
  Figures figures;
  figures.connections = connections;
  figures.files = files;
  figures.multiple = multiple;
  figures.descriptors = descriptors;
  hostile::AttackChild child;
  const std::string dir = many::startPart(
    "listers", &child,
    [connections, multiple](int fromParent, int toParent) {
      return runChild(fromParent, toParent, connections, multiple);
    },
    "the listers'", &figures.problems);
  if (dir.empty())
    return figures;
  const long fileBytes = 100 * 1024;
  const std::string base =
    many::prepareFiles(dir, "lister", connections, "small.bin", fileBytes);
  if (!makeFolderOf(base + "/huge", files))
    figures.problems.push_back("the large folder could not be made");
  // A robot's usual limit, unless the connections and the folders their
  // listings hold open need more; or the part's own (the user, in this
  // process, holds two or three of them meanwhile).
  if (descriptors > 0)
  {
    rlimit limit;
    getrlimit(RLIMIT_NOFILE, &limit);
    limit.rlim_cur = static_cast<rlim_t>(descriptors);
    if (setrlimit(RLIMIT_NOFILE, &limit) != 0)
      figures.problems.push_back("the descriptor limit could not be set");
    figures.beside.upload = true;
  }
  else if (2 * connections + 256 <= 1024)
    hostile::limitDescriptorsAsOnARobot();
  else
    hostilepeers::raiseDescriptorLimit(3L * connections + 1024);
  serveTimed("Listers", &child, dir, base, connections, fileBytes, "the listers", &figures.beside,
             &figures.problems, &figures.turns, figures.turnMs);
  return figures;
}

void report(const Figures &figures)
{
  std::printf("%d logged in connections each keeping %d listings of a folder of %d files asked "
              "for (%s, from 127.0.11.x), while a user from 127.0.0.9 logs in, lists the top "
              "folder and downloads%s 100 KB, every 3 s, %d times",
              figures.connections, KEPT_ASKED, figures.files,
              figures.multiple ? "getDirListingMultiplePackets" : "getDirListing",
              figures.descriptors > 0 ? " and uploads" : "", figures.beside.user.rounds);
  if (figures.descriptors > 0)
    std::printf(", the server's descriptors limited to %ld", figures.descriptors);
  std::printf(":\n");
  std::printf("  %ld logged in (%ld logins failed), %ld closed by the server; %ld listings came "
              "whole in %d s; this process used %.0f %% of a core meanwhile; the log grew by "
              "%lld bytes\n",
              figures.beside.reported[0], figures.beside.reported[1], figures.beside.reported[3],
              figures.beside.reported[2], figures.beside.seconds,
              figures.beside.processorShare * 100, figures.beside.logBytes);
  std::printf("  the server's turns meanwhile: %ld, median %.1f ms, 99th percentile %.1f ms, "
              "longest %.1f ms\n",
              figures.turns, figures.turnMs[0], figures.turnMs[1], figures.turnMs[2]);
  figures.beside.report(figures.connections, "every lister logged in", figures.problems);
}
}

namespace links
{
/// A folder depth levels deep below base ("deep/d/d/..."), at its bottom a
/// folder x, a file f and count links whose text goes into x and back up
/// ups times before naming f (each a walk of hundreds of names that leads
/// to a file inside the served folder): the folder's path below base, ""
/// when it could not be made.
std::string makeCostlyLinks(const std::string &base, int depth, int count, int ups)
{
  std::string folder = "deep";
  for (int i = 0; i < depth; ++i)
    folder += "/d";
  std::string made = base;
  for (size_t at = 0; at <= folder.size();)
  {
    size_t slash = folder.find('/', at);
    if (slash == std::string::npos)
      slash = folder.size();
    made += "/" + folder.substr(at, slash - at);
    if (mkdir(made.c_str(), 0700) != 0)
      return "";
    at = slash + 1;
  }
  hostile::writeFile(made + "/f", "the file every link leads to\n");
  if (mkdir((made + "/x").c_str(), 0700) != 0)
    return "";
  std::string text;
  for (int i = 0; i < ups; ++i)
    text += "x/../";
  text += "f";
  for (int i = 0; i < count; ++i)
    if (symlink(text.c_str(), (made + "/link-" + std::to_string(i)).c_str()) != 0)
      return "";
  return folder;
}

struct Figures
{
  int links = 0;
  int depth = 0;
  int ups = 0;
  /// The part's own count: listings that came whole.
  many::BesidePeers beside;
  long turns = 0;
  double turnMs[3] = {0, 0, 0};
  std::vector<std::string> problems;
};

/// One logged in connection (from a process of its own) keeps a listing
/// in one packet of a folder of such links asked for, asking for it again
/// whenever it has come whole, while a user from 127.0.0.9 logs in, lists
/// the top folder and downloads 100 KB, every 3 s, five times.
Figures run(int count, int depth, int ups)
{
  Figures figures;
  figures.links = count;
  figures.depth = depth;
  figures.ups = ups;
  std::string folder = "deep";
  for (int i = 0; i < depth; ++i)
    folder += "/d";
  hostile::AttackChild child;
  const std::string dir = many::startPart(
    "links", &child,
    [folder](int fromParent, int toParent) {
      return listers::runChild(fromParent, toParent, 1, false, folder, 1);
    },
    "the lister's", &figures.problems);
  if (dir.empty())
    return figures;
  const long fileBytes = 100 * 1024;
  const std::string base = many::prepareFiles(dir, "lister", 1, "small.bin", fileBytes);
  if (makeCostlyLinks(base, depth, count, ups) != folder)
    figures.problems.push_back("the links could not be made");
  hostile::limitDescriptorsAsOnARobot();
  listers::serveTimed("Links", &child, dir, base, 1, fileBytes, "the lister", &figures.beside,
                      &figures.problems, &figures.turns, figures.turnMs);
  return figures;
}

void report(const Figures &figures)
{
  std::printf("one logged in connection keeping a listing (getDirListing) of a folder %d levels "
              "deep of %d links, each going into a folder and back up %d times before naming a "
              "file beside them, asked for, while a user from 127.0.0.9 logs in, lists the top "
              "folder and downloads 100 KB, every 3 s, %d times:\n",
              figures.depth, figures.links, figures.ups, figures.beside.user.rounds);
  const long came = figures.beside.reported[2];
  std::printf("  %ld listings came whole in %d s (%.1f s each); the server's turns meanwhile: "
              "%ld, median %.1f ms, 99th percentile %.1f ms, longest %.1f ms\n",
              came, figures.beside.seconds,
              came > 0 ? static_cast<double>(figures.beside.seconds) / static_cast<double>(came) : 0.0,
              figures.turns, figures.turnMs[0], figures.turnMs[1], figures.turnMs[2]);
  figures.beside.report(1, "the lister logged in", figures.problems);
}
}

int main()
{
  // Line by line also into a file or a pipe, so that a run stopped early
  // still shows the parts it finished.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  RyLog::init(RyLog::StdOut, RyLog::Terse, "", false, false, false);
  int seconds = 60;
  if (const char *text = std::getenv("RY_LOAD_SECONDS"))
    seconds = std::max(1, std::atoi(text));

  // RY_LOAD_PARTS names the parts to run ("slow", "busy", "listings",
  // "listers", "links", "load", "hostile", comma separated); all of them
  // by default.
  const char *partsText = std::getenv("RY_LOAD_PARTS");
  const std::string partNames = partsText != nullptr ? std::string(",") + partsText + "," : "";
  const auto wanted = [&partNames](const char *name) {
    return partNames.empty() || partNames.find(std::string(",") + name + ",") != std::string::npos;
  };

  // First, each in a process of its own, while this one has no thread, so
  // that each one's size at rest is its own server's.
  const int slowSeconds = std::min(seconds, 20);
  const struct
  {
    int peers;
    slowreaders::Form form;
  } slowParts[] = {{500, slowreaders::SMALL_ANSWERS},
                   {500, slowreaders::LISTINGS},
                   {2000, slowreaders::LISTINGS},
                   {5000, slowreaders::LISTINGS}};
  const char *slowPeersText = std::getenv("RY_LOAD_SLOW_PEERS");
  const std::string slowPeers =
    slowPeersText != nullptr ? std::string(",") + slowPeersText + "," : "";
  const auto slowWanted = [&slowPeers](int peers) {
    return slowPeers.empty() ||
           slowPeers.find("," + std::to_string(peers) + ",") != std::string::npos;
  };
  for (const auto &part : slowParts)
    if (wanted("slow") && slowWanted(part.peers))
      apart::run([&part, slowSeconds]() {
        slowreaders::report(slowreaders::run(part.peers, slowSeconds, part.form), slowSeconds);
      });
  for (int connections : {200, 4000})
    if (wanted("busy"))
      apart::run([connections, slowSeconds]() {
        busy::report(busy::run(connections, slowSeconds));
      });
  // RY_LOAD_LISTERS picks the counts of listers to run ("300", "1000";
  // all by default).
  const char *listersText = std::getenv("RY_LOAD_LISTERS");
  const std::string listerCounts =
    listersText != nullptr ? std::string(",") + listersText + "," : "";
  const struct
  {
    int connections;
    int files;
    bool multiple;
  } listingParts[] = {{300, 100000, false},  {300, 100000, true}, {1000, 100000, false},
                      {1000, 100000, true}, {1000, 900, false},  {1000, 900, true}};
  for (const auto &part : listingParts)
    if (wanted("listings") &&
        (listerCounts.empty() ||
         listerCounts.find("," + std::to_string(part.connections) + ",") != std::string::npos))
      apart::run([&part]() {
        listers::report(listers::run(part.connections, part.files, part.multiple));
      });
  // The listers beside a limit of the server's descriptors: 1,000 of them
  // with 2,048 (as a server might run with), 480 with 1,024 (a robot's
  // usual limit); the user uploads too.
  const struct
  {
    int connections;
    bool multiple;
    long descriptors;
  } limitedParts[] = {{1000, false, 2048}, {1000, true, 2048}, {480, false, 1024}, {480, true, 1024}};
  for (const auto &part : limitedParts)
    if (wanted("listers") &&
        (listerCounts.empty() ||
         listerCounts.find("," + std::to_string(part.connections) + ",") != std::string::npos))
      apart::run([&part]() {
        listers::report(listers::run(part.connections, 100000, part.multiple, part.descriptors));
      });
  // A listing whose every entry is a link of hundreds of names.
  const struct
  {
    int links;
    int ups;
  } linkParts[] = {{320, 200}, {640, 100}};
  for (const auto &part : linkParts)
    if (wanted("links"))
      apart::run([&part]() { links::report(links::run(part.links, 100, part.ups)); });
  if (!wanted("load") && !wanted("hostile"))
    return 0;

  serverload::Options fifty;
  fifty.clients = 50;
  fifty.seconds = seconds;
  if (wanted("load"))
  {
    serverload::Result result = serverload::run(fifty);
    if (result.connected == 0)
    {
      std::printf("the load could not run: %s\n",
                  result.problems.empty() ? "no client connected" : result.problems[0].c_str());
      return 1;
    }
    report(fifty, result, true);

    serverload::Options many = fifty;
    many.clients = 200;
    report(many, serverload::run(many), false);
  }
  if (!wanted("hostile"))
    return 0;

  const int hostileSeconds = std::min(seconds, 20);
  hostile::Figures figures = hostile::run(50, hostileSeconds);
  std::printf("50 clients for %d s beside a peer listing a 100,000-file folder every ms, a "
              "peer sending 1,100 getFile requests at once, a password guesser, 1,100 "
              "connections that never log in, silent connections churning from 3,000 "
              "addresses, a user opening every connection it can and a peer that never reads "
              "its replies:\n",
              hostileSeconds);
  std::printf("  %d connected, slowest connect %d ms, worst wait between periodic packets %d ms, "
              "fewest periodic %ld, lost %ld, garbled %ld\n",
              figures.connected, figures.slowestConnectMs, figures.worstGapMs,
              figures.fewestPeriodic, figures.lost, figures.garbled);
  std::printf("  lister: %ld listings done (%ld entries), %ld refused as busy; flooder: %ld "
              "files done, %ld refused as busy\n",
              figures.listingsDone, figures.listingEntries, figures.listingsRefused,
              figures.filesDone, figures.filesRefused);
  std::printf("  guesser (one connection per guess, from 127.0.0.2): %ld tries, %ld judged "
              "(%ld in the first minute), password %s\n",
              figures.guesses, figures.guessesJudged, figures.guessesJudgedFirstMinute,
              figures.passwordFound ? "FOUND" : "not found");
  std::printf("  connections that never log in (1,100 kept open from 127.0.0.3): %ld opened, "
              "%ld closed by the server, %ld held at the end; waiting to log in at most %d\n",
              figures.silentOpened, figures.silentClosedByServer, figures.silentHeldAtEnd,
              figures.peakWaitingLogins);
  std::printf("  a user logging in half way through: from 127.0.0.4 in %d ms, from the editors' "
              "address in %d ms (-1: not in)\n",
              figures.lateLoginMs, figures.lateLoginEditorsAddressMs);
  std::printf("  connections that never send a byte from 3,000 addresses: %ld opened; a user "
              "from 127.0.0.6 listing the top folder meanwhile: served %d of 10, the slowest in "
              "%d ms\n",
              figures.churnOpened, figures.churnUserServed, figures.churnUserSlowestMs);
  std::printf("  a user logging in again and again from 127.0.0.7: %d logins let in (%d of those "
              "connections closed by the server by the end), %d refused; logged in connections "
              "at most %d\n",
              figures.hogIn, figures.hogClosedByServer, figures.hogRefused, figures.peakLoggedIn);
  std::printf("  a peer from 127.0.0.8 sending 1,000,000 small requests and reading nothing: %ld "
              "written; replies waiting in the server for all clients at most %ld KB\n",
              figures.unreadRequestsWritten, figures.peakQueuedReplies / 1024);
  std::printf("  log flooder (from 127.0.0.5): %ld packets written to the server; the log grew "
              "by %lld bytes\n",
              figures.logFloodPackets, figures.logBytes);
  std::printf("  descriptors in use at most %d of %ld; peak resident size %ld MB (memory limit "
              "%s)\n",
              figures.peakDescriptors, figures.descriptorLimit, figures.peakResidentMB,
              figures.memoryLimit.c_str());
  std::printf("  connection attempts the system dropped, its queue of connections not yet "
              "accepted full: %ld (-1: not known)\n",
              figures.listenOverflows);
  for (const std::string &problem : figures.problems)
    std::printf("  problem: %s\n", problem.c_str());
  // Each part of the goal, so that a miss says which.
  const std::vector<std::pair<bool, const char *>> parts = {
    {figures.connected == 50, "every editor connected"},
    {figures.slowestConnectMs <= 2000, "each within 2 s"},
    {figures.worstGapMs <= 1000, "each served within 1 s"},
    {figures.lost == 0 && figures.garbled == 0, "nothing lost or garbled"},
    {figures.problems.empty(), "no problem"},
    {figures.peakDescriptors < figures.descriptorLimit, "no limit reached"},
    {!figures.passwordFound && figures.guessesJudgedFirstMinute <= 36, "few guesses judged"},
    {figures.lateLoginMs >= 0 && figures.lateLoginMs <= 1000 &&
       figures.lateLoginEditorsAddressMs >= 0 && figures.lateLoginEditorsAddressMs <= 1000,
     "late users in within 1 s"},
    {figures.churnUserServed == 10 && figures.churnUserSlowestMs <= 2000,
     "the user among churning connections served 10 of 10 within 2 s each"},
    {figures.hogIn - figures.hogClosedByServer <= 64, "one user's connections bounded"},
    {figures.peakQueuedReplies <= 64L * 1024 * 1024, "the replies waiting under 64 MB"},
    {figures.logBytes < 1024 * 1024, "the log under 1 MB"},
  };
  printGoal(parts);
  return 0;
}
