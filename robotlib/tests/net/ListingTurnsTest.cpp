#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <dirent.h>
#include <functional>
#include <linux/sockios.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// The sanitizers' count of what the process has allocated (their runtime's
// own; the compiler ships no header of it here).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#define RY_ALLOCATED_BYTES_KNOWN 1
#endif

#include "LogCapture.h"
#include "RyServerBase.h"
#include "RyServerHandlerFiles.h"
#include "ScratchDir.h"
#include "ServerTestPeer.h"
#include "WholeSecondFileSystem.h"

// The listings under way share each turn of the server's loop: a share of a
// few entries each, in turn, for so long by the server's clock, the next
// turn beginning where the time ran out. The clock is the test's: every look
// at it finds so many milliseconds gone, so that each share of work costs
// that much, and a turn holds as many shares as its time allows.

namespace
{
constexpr int SHARE = RyServerHandlerFiles::LISTING_ENTRIES_PER_SHARE;

RyNetPacket textRequest(unsigned int command, const std::string &text)
{
  RyNetPacket packet;
  packet.setCommand(static_cast<uint16_t>(command));
  packet.writeString(text.c_str());
  packet.finish();
  return packet;
}

/// Makes count empty files, prefix followed by a number, in the folder
/// (made when missing).
void makeFiles(const std::string &folder, int count, const std::string &prefix)
{
  mkdir(folder.c_str(), 0700);
  for (int i = 0; i < count; ++i)
  {
    const std::string path = folder + "/" + prefix + std::to_string(i);
    const int fd = ::open(path.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0) << path;
    ::close(fd);
  }
}

/// The listings of the command that have come whole to the peer: answers in
/// one packet, or the empty packets that end answers in several.
int listingsEnded(ServerTestPeer &peer, unsigned int command, bool multiple)
{
  int ended = 0;
  for (RyNetPacket &packet : peer.myPackets)
    ended += packet.getCommand() == command && (!multiple || packet.getDataLength() == 0);
  return ended;
}

/// The command and data of each of the peer's packets of that command.
std::vector<std::string> packetsOf(ServerTestPeer &peer, unsigned int command)
{
  std::vector<std::string> packets;
  for (RyNetPacket &packet : peer.myPackets)
    if (packet.getCommand() == command)
      packets.push_back(std::to_string(command) + ":" +
                        std::string(packet.getBuf() + RyNetPacket::HEADER_LENGTH,
                                    packet.getDataLength()));
  return packets;
}

/// One entry of a listing as a client reads it.
struct Listed
{
  std::string name;
  bool directory;
  uint32_t modified;
  uint32_t accessed;
  uint32_t bytes;
  int size() const { return static_cast<int>(name.size()) + 1 + 12; }
};

/// The folder's entries as a listing tells them, in the order the system
/// reads them: hidden names, what is neither a folder nor a file, and the
/// links named in notShown left out; every other link as what it leads to.
std::vector<Listed> entriesOf(const std::string &folder, const std::set<std::string> &notShown)
{
  std::vector<Listed> entries;
  DIR *dir = opendir(folder.c_str());
  if (dir == nullptr)
    return entries;
  while (const dirent *item = readdir(dir))
  {
    const std::string name = item->d_name;
    struct stat info;
    if (name[0] == '.' || notShown.count(name) != 0 ||
        stat((folder + "/" + name).c_str(), &info) != 0 ||
        (!S_ISDIR(info.st_mode) && !S_ISREG(info.st_mode)))
      continue;
    entries.push_back({name, S_ISDIR(info.st_mode), static_cast<uint32_t>(info.st_mtime),
                       static_cast<uint32_t>(info.st_atime), static_cast<uint32_t>(info.st_size)});
  }
  closedir(dir);
  return entries;
}

void writeListed(RyNetPacket *packet, const Listed &entry)
{
  packet->writeString(entry.name.c_str());
  packet->writeUInt32(entry.modified);
  packet->writeUInt32(entry.accessed);
  packet->writeUInt32(entry.bytes);
}

std::string dataOf(RyNetPacket packet, unsigned int command)
{
  packet.finish();
  return std::to_string(command) + ":" +
         std::string(packet.getBuf() + RyNetPacket::HEADER_LENGTH, packet.getDataLength());
}

constexpr int PACKET_ROOM =
  RyNetPacket::MAX_LENGTH - RyNetPacket::HEADER_LENGTH - RyNetPacket::FOOTER_LENGTH;

/// The answer in one packet: the folders, then the files, as many as the
/// packet has room for, in the order read; a folder takes the room of the
/// files read last, a file takes only room that is left.
std::string onePacketAnswer(unsigned int command, const std::string &dirName,
                            const std::vector<Listed> &entries)
{
  const int room = PACKET_ROOM - 2 - static_cast<int>(dirName.size() + 1) - 4;
  std::vector<Listed> dirs;
  std::vector<Listed> files;
  int used = 0;
  for (const Listed &entry : entries)
  {
    if (entry.directory)
      while (used + entry.size() > room && !files.empty())
      {
        used -= files.back().size();
        files.pop_back();
      }
    if (used + entry.size() > room)
      continue;
    (entry.directory ? dirs : files).push_back(entry);
    used += entry.size();
  }
  RyNetPacket packet;
  packet.setCommand(static_cast<uint16_t>(command));
  packet.writeUInt16(0);
  packet.writeString(dirName.c_str());
  for (const std::vector<Listed> *list : {&dirs, &files})
  {
    packet.writeUInt16(static_cast<uint16_t>(list->size()));
    for (const Listed &entry : *list)
      writeListed(&packet, entry);
  }
  return dataOf(packet, command);
}

/// The answer in several packets: as many entries as fit in each, then an
/// empty packet.
std::vector<std::string> multiPacketAnswer(unsigned int command, const std::string &dirName,
                                           const std::vector<Listed> &entries)
{
  const int room = PACKET_ROOM - 2 - static_cast<int>(dirName.size() + 1) - 2;
  std::vector<std::string> packets;
  std::vector<const Listed *> held;
  int used = 0;
  const auto flush = [&]() {
    RyNetPacket packet;
    packet.setCommand(static_cast<uint16_t>(command));
    packet.writeUInt16(0);
    packet.writeString(dirName.c_str());
    packet.writeUInt16(static_cast<uint16_t>(held.size()));
    for (const Listed *entry : held)
    {
      packet.writeInt8(entry->directory ? 1 : 2);
      writeListed(&packet, *entry);
    }
    packets.push_back(dataOf(packet, command));
    held.clear();
    used = 0;
  };
  for (const Listed &entry : entries)
  {
    if (used + entry.size() + 1 > room)
      flush();
    held.push_back(&entry);
    used += entry.size() + 1;
  }
  if (!held.empty() || packets.empty())
    flush();
  RyNetPacket end;
  end.setCommand(static_cast<uint16_t>(command));
  packets.push_back(dataOf(end, command));
  return packets;
}

/// What the listings of the command the peer was sent named, and how
/// often each: in several packets, or in one (its folders and files).
std::map<std::string, int> namesListed(ServerTestPeer &peer, unsigned int command, bool multiple)
{
  std::map<std::string, int> names;
  for (RyNetPacket &packet : peer.myPackets)
  {
    if (packet.getCommand() != command || packet.getDataLength() == 0)
      continue;
    packet.resetRead();
    if (packet.readUInt16() != 0)
      continue;
    char text[2048];
    packet.bufToStr(text, sizeof(text));
    for (int list = 0; list < (multiple ? 1 : 2); ++list)
    {
      const uint16_t count = packet.readUInt16();
      for (uint16_t i = 0; i < count && packet.isValid(); ++i)
      {
        if (multiple)
          packet.readInt8();
        packet.bufToStr(text, sizeof(text));
        packet.readUInt32();
        packet.readUInt32();
        packet.readUInt32();
        ++names[text];
      }
    }
  }
  return names;
}

/// The descriptors this process holds on the file or folder at that real
/// path.
int descriptorsOn(const std::string &real)
{
  int count = 0;
  DIR *fds = opendir("/proc/self/fd");
  while (const dirent *entry = fds != nullptr ? readdir(fds) : nullptr)
  {
    char target[PATH_MAX];
    const ssize_t n = readlinkat(dirfd(fds), entry->d_name, target, sizeof(target) - 1);
    if (n > 0)
    {
      target[n] = '\0';
      count += std::string(target) == real;
    }
  }
  if (fds != nullptr)
    closedir(fds);
  return count;
}

/// While it lives, every free descriptor below the highest in use (those a
/// process may be started with, those let go since) is taken, so that
/// the system hands out descriptors from first() up, one number after
/// another: a limit so many above it leaves that many.
class DenseDescriptors
{
public:
  DenseDescriptors()
  {
    int highest = -1;
    if (DIR *fds = opendir("/proc/self/fd"))
    {
      while (const dirent *entry = readdir(fds))
        if (entry->d_name[0] != '.' && std::atoi(entry->d_name) != dirfd(fds))
          highest = std::max(highest, std::atoi(entry->d_name));
      closedir(fds);
    }
    for (int fd; (fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;)
    {
      if (fd > highest)
      {
        myFirst = fd;
        ::close(fd);
        break;
      }
      myFillers.push_back(fd);
    }
  }
  ~DenseDescriptors()
  {
    for (int fd : myFillers)
      ::close(fd);
  }
  DenseDescriptors(const DenseDescriptors &) = delete;
  DenseDescriptors &operator=(const DenseDescriptors &) = delete;
  int first() const { return myFirst; }

private:
  std::vector<int> myFillers;
  int myFirst = -1;
};

/// Where a path really leads ("" when it leads nowhere).
std::string realPathOf(const std::string &path)
{
  char real[PATH_MAX];
  return realpath(path.c_str(), real) != nullptr ? std::string(real) : std::string();
}

struct ListingTurnsTest : public ::testing::Test
{
  ListingTurnsTest() : turnCB(this, &ListingTurnsTest::turnEnded) {}
  void SetUp() override
  {
    files.reset(new RyServerHandlerFiles(&server, base.path().c_str()));
    server.setClock([this]() { return clock += tick; });
    server.addCycleCallback(&turnCB);
    ASSERT_TRUE(server.open(0, "127.0.0.1"));
  }
  void TearDown() override
  {
    server.remCycleCallback(&turnCB);
    server.close();
  }
  void turnEnded() { ++turns; }

  /// Logs in that many peers (with the clock standing still).
  std::vector<std::unique_ptr<ServerTestPeer>> logIn(int count)
  {
    const long long ticking = tick;
    tick = 0;
    std::vector<std::unique_ptr<ServerTestPeer>> peers;
    for (int i = 0; i < count; ++i)
    {
      peers.emplace_back(new ServerTestPeer);
      peers.back()->acknowledgeAtOnce();
      EXPECT_TRUE(peers.back()->connectAndLogin(server)) << "peer " << i;
    }
    tick = ticking;
    return peers;
  }
  /// One turn of the server's loop; then each peer reads all that the
  /// server wrote to it in the turn: its system has taken it once the
  /// server's end of the connection holds none of it unacknowledged.
  void turn(const std::vector<ServerTestPeer *> &peers)
  {
    server.loopOnce();
    for (ServerTestPeer *peer : peers)
    {
      const int end = serverEnd(*peer);
      RyTime waiting;
      int unacknowledged = 0;
      while (peer->poll() && end >= 0 && ::ioctl(end, SIOCOUTQ, &unacknowledged) == 0 &&
             unacknowledged > 0 && waiting.msecSince() < 5000)
        std::this_thread::yield();
    }
  }
  /// Turns the loop until each peer has had a listing of each kind come
  /// whole (one of command one, in one packet, and one of command many);
  /// whether they came within 5,000 turns.
  bool turnUntilBothCame(const std::vector<std::unique_ptr<ServerTestPeer>> &peers,
                         unsigned int one, unsigned int many)
  {
    const auto came = [&]() {
      for (auto &peer : peers)
        if (listingsEnded(*peer, one, false) != 1 || listingsEnded(*peer, many, true) != 1)
          return false;
      return true;
    };
    for (int i = 0; i < 5000 && !came(); ++i)
      turn(all(peers));
    return came();
  }
  /// Whether the server has read all the peers sent.
  bool allRead(const std::vector<ServerTestPeer *> &peers)
  {
    for (ServerTestPeer *peer : peers)
    {
      int unread = 0;
      const int end = serverEnd(*peer);
      if (end < 0 || ::ioctl(end, FIONREAD, &unread) != 0 || unread > 0)
        return false;
    }
    return true;
  }
  /// The server's end of the peer's connection (-1 while there is none).
  int serverEnd(const ServerTestPeer &peer)
  {
    const auto isEnd = [this, &peer](int fd) {
      sockaddr_in local = {};
      sockaddr_in remote = {};
      socklen_t length = sizeof(local);
      if (::getsockname(fd, reinterpret_cast<sockaddr *>(&local), &length) != 0 ||
          local.sin_family != AF_INET || ntohs(local.sin_port) != server.getTcpPort())
        return false;
      length = sizeof(remote);
      return ::getpeername(fd, reinterpret_cast<sockaddr *>(&remote), &length) == 0 &&
             ntohs(remote.sin_port) == peer.tcpLocalPort();
    };
    const auto known = myEnds.find(peer.tcpLocalPort());
    if (known != myEnds.end() && isEnd(known->second))
      return known->second;
    int found = -1;
    if (DIR *fds = opendir("/proc/self/fd"))
    {
      while (const dirent *entry = readdir(fds))
        if (entry->d_name[0] != '.' && isEnd(std::atoi(entry->d_name)))
          found = std::atoi(entry->d_name);
      closedir(fds);
    }
    if (found >= 0)
      myEnds[peer.tcpLocalPort()] = found;
    return found;
  }
  /// Logs the peer in from another address, the server's loop turned as
  /// turn() turns it (with the peers beside it read too); the turns it
  /// took (100 or more for each packet that did not come).
  long long logInFrom(ServerTestPeer *peer, const char *from,
                      std::vector<ServerTestPeer *> beside = {})
  {
    const long long before = turns;
    std::vector<ServerTestPeer *> it = beside;
    it.push_back(peer);
    const auto waitFor = [&](uint16_t command) {
      for (int i = 0; i < 100; ++i)
      {
        for (RyNetPacket &packet : peer->myPackets)
          if (packet.getCommand() == command)
            return packet;
        turn(it);
      }
      ADD_FAILURE() << "no packet " << command << " came";
      return RyNetPacket();
    };
    EXPECT_TRUE(peer->connect(server.getTcpPort(), from));
    peer->login(peer->readIntro(waitFor(2)), "", "");
    for (uint16_t command : {5, 131, 133})
      waitFor(command);
    peer->myList = waitFor(129);
    return turns - before;
  }
  static std::vector<ServerTestPeer *> all(const std::vector<std::unique_ptr<ServerTestPeer>> &peers)
  {
    std::vector<ServerTestPeer *> them;
    for (const auto &peer : peers)
      them.push_back(peer.get());
    return them;
  }

  ScratchDir base;
  RyServerBase server{false, "Turns"};
  std::unique_ptr<RyServerHandlerFiles> files;
  RyFunctorC<ListingTurnsTest> turnCB;
  long long clock = 0;
  // What every look at the clock finds gone.
  long long tick = 0;
  long long turns = 0;
  std::map<int, int> myEnds;
};
}

TEST_F(ListingTurnsTest, TheListingsOfATurnStopAtTheirTimeAndEachMovesOnInItsRound)
{
  LogCapture capture(RyLog::Terse);
  // With "." and "..", five shares of entries, and the end in a sixth.
  makeFiles(base.file("big"), 5 * SHARE, "f");
  const int sharesEach = 6;
  const int listers = 12;
  files->setListingTime(20);
  // What the pass's reading of requests costs is not what is looked at
  // here: each turn reads every request that came.
  server.setPassTime(1000000);
  struct Case
  {
    const char *name;
    const char *request;
    long long tick;
    int sharesPerTurn; // 0: no bound of time
  };
  const Case cases[] = {
    {"one packet, a share takes the turn's time", "getDirListing", 20, 1},
    {"one packet, a share takes a quarter of it", "getDirListing", 5, 4},
    {"many packets, a share takes the turn's time", "getDirListingMultiplePackets", 20, 1},
    {"many packets, a share takes a quarter of it", "getDirListingMultiplePackets", 5, 4},
    // Only what one client's listings may read in a turn bounds them then,
    // and these are read whole in the first.
    {"one packet, the clock standing still", "getDirListing", 0, 0},
    {"many packets, the clock standing still", "getDirListingMultiplePackets", 0, 0},
  };
  for (const Case &c : cases)
  {
    SCOPED_TRACE(c.name);
    const bool multiple = std::string(c.request) == "getDirListingMultiplePackets";
    std::vector<std::unique_ptr<ServerTestPeer>> peers = logIn(listers);
    const unsigned int command = peers[0]->command(c.request);
    for (auto &peer : peers)
      peer->send(textRequest(command, "big"));
    tick = c.tick;
    std::vector<int> endedAt(listers, 0);
    int ended = 0;
    for (int turn = 1; ended < listers && turn <= 4 * sharesEach * listers; ++turn)
    {
      this->turn(all(peers));
      for (int i = 0; i < listers; ++i)
        if (endedAt[i] == 0 && listingsEnded(*peers[i], command, multiple) == 1)
        {
          endedAt[i] = turn;
          ++ended;
        }
    }
    tick = 0;
    // None starves: every listing came whole.
    ASSERT_EQ(ended, listers);
    for (auto &peer : peers)
    {
      const std::map<std::string, int> names = namesListed(*peer, command, multiple);
      EXPECT_EQ(names.size(), static_cast<size_t>(5 * SHARE));
    }
    const int first = *std::min_element(endedAt.begin(), endedAt.end());
    const int last = *std::max_element(endedAt.begin(), endedAt.end());
    // (What a turn's listings send goes out as the next turn writes.)
    if (c.sharesPerTurn == 0)
    {
      EXPECT_EQ(last, 2);
      continue;
    }
    // The first one or few had a share as their requests were read (as
    // many as the turn's time for those held), the rest in the turns'
    // rounds. No turn read more shares than its time held, and no listing
    // was given more than its round's: the first to end had its last share
    // only once every other had had all but one or two of theirs.
    EXPECT_GE(first, (sharesEach - 2) * listers / c.sharesPerTurn + 2);
    // Nor fewer: the last ended as soon as every share had been read.
    const int inRounds = sharesEach * listers - 1;
    EXPECT_LE(last, (inRounds + c.sharesPerTurn - 1) / c.sharesPerTurn + 1);
  }
}

TEST_F(ListingTurnsTest, AFreshUserIsAnsweredWithinARoundOfTheListingsOfALargeFolder)
{
  LogCapture capture(RyLog::Terse);
  makeFiles(base.file("huge"), 4000, "entry-");
  // Four shares: one at once, three in the turns' rounds.
  makeFiles(base.file("some"), 3 * SHARE + SHARE / 2, "entry-");
  base.write("notes.txt", "notes\n");
  const std::string small(100 * 1024, 's');
  base.write("small.bin", small);
  files->setListingTime(20);
  const int listers = 30;
  // Four shares a turn: a round of the listings under way takes 8 turns.
  const int sharesPerTurn = 4;
  const int round = (listers + 1 + sharesPerTurn - 1) / sharesPerTurn;
  for (const char *request : {"getDirListing", "getDirListingMultiplePackets"})
  {
    SCOPED_TRACE(request);
    std::vector<std::unique_ptr<ServerTestPeer>> peers = logIn(listers);
    const unsigned int command = peers[0]->command(request);
    // Each keeps as many listings of the large folder coming as the server
    // takes from one client: one under way and 8 waiting (sent at once).
    RyNetPacket one = textRequest(command, "huge");
    std::string requests;
    for (int i = 0; i <= RyServerHandlerFiles::MAX_WAITING_LISTINGS; ++i)
      requests.append(one.getBuf(), one.getLength());
    for (auto &peer : peers)
      peer->sendRaw(requests.data(), requests.size());
    tick = 20 / sharesPerTurn;
    std::vector<ServerTestPeer *> everyone = all(peers);
    for (int i = 0; i < 2 * round || !allRead(everyone); ++i)
      turn(everyone);

    // A user from elsewhere logs in, lists the top folder and downloads a
    // file, each step within a few turns, however long those listings take;
    // and a folder larger than one share comes whole within a round for
    // each share after the first.
    ServerTestPeer user;
    user.acknowledgeAtOnce();
    const long long loginTurns = logInFrom(&user, "127.0.0.2");
    everyone.push_back(&user);
    const unsigned int listing = user.command("getDirListing");
    user.send(textRequest(listing, ""));
    long long before = turns;
    while (listingsEnded(user, listing, false) == 0 && turns - before < 10 * round)
      turn(everyone);
    const long long listingTurns = turns - before;
    ASSERT_EQ(packetsOf(user, listing).size(), 1u);
    user.send(textRequest(listing, "some"));
    before = turns;
    while (listingsEnded(user, listing, false) == 1 && turns - before < 10 * round)
      turn(everyone);
    const long long largerTurns = turns - before;
    const unsigned int getFile = user.command("getFile");
    RyNetPacket download;
    download.setCommand(static_cast<uint16_t>(getFile));
    download.writeString("small.bin");
    download.writeUInt16(0);
    user.send(download);
    before = turns;
    std::string got;
    bool done = false;
    while (!done && turns - before < 10 * round)
    {
      turn(everyone);
      for (RyNetPacket &packet : user.myPackets)
      {
        if (packet.getCommand() != getFile)
          continue;
        packet.resetRead();
        ASSERT_EQ(packet.readUInt16(), 0);
        char name[2048];
        packet.bufToStr(name, sizeof(name));
        const uint32_t bytes = packet.readUInt32();
        done = done || bytes == 0;
        got.append(packet.getBuf() + packet.getReadLength(), bytes);
      }
      user.myPackets.clear();
    }
    const long long downloadTurns = turns - before;
    tick = 0;
    // The whole of one such listing takes more than 400 turns here.
    EXPECT_LE(loginTurns, 8);
    EXPECT_LE(listingTurns, 2);
    EXPECT_LE(largerTurns, 3 * round + 1);
    EXPECT_GT(largerTurns, 2 * round - 1);
    ASSERT_TRUE(done);
    EXPECT_EQ(got, small);
    EXPECT_LE(downloadTurns, 4);
    // Meanwhile the listings of the large folder were all under way.
    for (auto &peer : peers)
      EXPECT_EQ(listingsEnded(*peer, command, std::string(request) != "getDirListing"), 0);
  }
}

TEST_F(ListingTurnsTest, SmallListingsAskedAtOnceAreAnsweredAsReadWhileTheTurnsTimeForThemLasts)
{
  LogCapture capture(RyLog::Terse);
  base.write("notes.txt", "notes\n");
  files->setListingTime(20);
  server.setPassTime(1000000);
  const int asked = 12;
  struct Case
  {
    const char *name;
    long long tick;
    // Answered with the listing, and refused as busy (the rest wait their
    // turn: one under way and 8 behind it).
    int answeredAtOnce;
    int busy;
  };
  const Case cases[] = {
    {"time enough: each is answered as it is read", 0, asked, 0},
    {"the first takes the turn's time: the others wait or are refused", 20, 1,
     asked - 1 - (RyServerHandlerFiles::MAX_WAITING_LISTINGS + 1)},
  };
  for (const Case &c : cases)
  {
    SCOPED_TRACE(c.name);
    std::vector<std::unique_ptr<ServerTestPeer>> peers = logIn(1);
    ServerTestPeer &peer = *peers[0];
    const unsigned int command = peer.command("getDirListing");
    RyNetPacket one = textRequest(command, "");
    std::string requests;
    for (int i = 0; i < asked; ++i)
      requests.append(one.getBuf(), one.getLength());
    peer.sendRaw(requests.data(), requests.size());
    tick = c.tick;
    // The turn that reads them; what its pass answered goes out with it.
    do
      turn(all(peers));
    while (!allRead(all(peers)));
    tick = 0;
    int answered = 0;
    int busy = 0;
    for (RyNetPacket &packet : peer.myPackets)
      if (packet.getCommand() == command)
      {
        packet.resetRead();
        const uint16_t code = packet.readUInt16();
        answered += code == 0;
        busy += code == RyServerHandlerFiles::RETURN_BUSY;
      }
    EXPECT_EQ(busy, c.busy);
    // The pass's answers came in that turn (those of the turn's shares go
    // out with the next).
    EXPECT_EQ(answered, c.answeredAtOnce);
    // And every other one not refused comes whole in later turns.
    for (int i = 0; i < 50 && listingsEnded(peer, command, false) < asked; ++i)
      turn(all(peers));
    EXPECT_EQ(listingsEnded(peer, command, false), asked);
  }
}

TEST_F(ListingTurnsTest, ListingsComeOutAsTheFolderHoldsThemHoweverTheTurnsAreShared)
{
  LogCapture capture(RyLog::Terse);
  // More files than one packet holds, folders the system may read before
  // or after them, names short, long, with blanks, quotes and UTF-8, and
  // what a listing leaves out or shows where it leads.
  const std::string dir = base.file("mixed");
  makeFiles(dir, 2300, "file-");
  for (int i = 0; i < 30; ++i)
    base.write("mixed/" + std::string(200, static_cast<char>('a' + i % 26)) + std::to_string(i),
               std::string(static_cast<size_t>(i) * 1000, 'x'));
  base.write("mixed/with \"quotes\" and blanks.txt", "q");
  base.write("mixed/\xc3\xbcn\xc3\xaf-\xe5\x90\x8d.txt", "u");
  base.write("mixed/.hidden-file", "h");
  for (const char *folder : {"alpha", "beta folder", "\xc3\xbc-folder", ".hidden-folder", "zeta"})
    mkdir((dir + "/" + folder).c_str(), 0700);
  ASSERT_EQ(mkfifo((dir + "/pipe").c_str(), 0600), 0);
  const struct timespec times[2] = {{1100000000, 0}, {1000000000, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, (dir + "/file-7").c_str(), times, 0), 0);
  ASSERT_EQ(utimensat(AT_FDCWD, (dir + "/zeta").c_str(), times, 0), 0);
  ASSERT_EQ(symlink("file-1", (dir + "/to-file").c_str()), 0);
  ASSERT_EQ(symlink("alpha", (dir + "/to-folder").c_str()), 0);
  ASSERT_EQ(symlink("/etc", (dir + "/to-outside").c_str()), 0);
  ASSERT_EQ(symlink("nothing-here", (dir + "/dangling").c_str()), 0);
  ASSERT_EQ(symlink(".hidden-file", (dir + "/to-hidden").c_str()), 0);
  ASSERT_EQ(symlink("../mixed/alpha", (dir + "/up-and-back").c_str()), 0);
  ASSERT_EQ(symlink("../..", (dir + "/above-the-base").c_str()), 0);
  const std::vector<Listed> entries =
    entriesOf(dir, {"to-outside", "dangling", "to-hidden", "above-the-base"});
  ASSERT_EQ(entries.size(), 2300u + 30 + 2 + 4 + 3);

  files->setListingTime(20);
  struct Case
  {
    const char *name;
    long long tick;
    int others;
  };
  const Case cases[] = {
    {"alone, the clock standing still", 0, 0},
    {"a share a turn, among others listing the folder", 20, 5},
    {"four shares a turn, among others listing the folder", 5, 5},
  };
  for (const Case &c : cases)
  {
    SCOPED_TRACE(c.name);
    std::vector<std::unique_ptr<ServerTestPeer>> peers = logIn(1 + c.others);
    const unsigned int one = peers[0]->command("getDirListing");
    const unsigned int many = peers[0]->command("getDirListingMultiplePackets");
    const std::string onePacket = onePacketAnswer(one, "mixed", entries);
    const std::vector<std::string> manyPackets = multiPacketAnswer(many, "mixed", entries);
    ASSERT_GT(manyPackets.size(), 2u);
    for (size_t i = 0; i < peers.size(); ++i)
    {
      // Each in the other order than the one before it.
      peers[i]->send(textRequest(i % 2 == 0 ? one : many, "mixed"));
      peers[i]->send(textRequest(i % 2 == 0 ? many : one, "mixed"));
    }
    tick = c.tick;
    const bool came = turnUntilBothCame(peers, one, many);
    tick = 0;
    ASSERT_TRUE(came);
    for (auto &peer : peers)
    {
      EXPECT_EQ(packetsOf(*peer, one), std::vector<std::string>{onePacket});
      EXPECT_EQ(packetsOf(*peer, many), manyPackets);
    }
  }
}

TEST_F(ListingTurnsTest, AListingOfAFolderThatChangesUnderItEndsAndNamesNoEntryTwice)
{
  LogCapture capture(RyLog::Terse);
  files->setListingTime(20);
  enum Change
  {
    FILES_COME_AND_GO,
    FOLDER_REMOVED,
    // Moved away, and another made in its place (which may take its inode).
    FOLDER_REPLACED
  };
  struct Case
  {
    const char *name;
    const char *request;
    Change change;
  };
  const Case cases[] = {
    {"one packet, files come and go", "getDirListing", FILES_COME_AND_GO},
    {"many packets, files come and go", "getDirListingMultiplePackets", FILES_COME_AND_GO},
    {"one packet, the folder removed", "getDirListing", FOLDER_REMOVED},
    {"many packets, the folder removed", "getDirListingMultiplePackets", FOLDER_REMOVED},
    {"one packet, another folder in its place", "getDirListing", FOLDER_REPLACED},
    {"many packets, another folder in its place", "getDirListingMultiplePackets", FOLDER_REPLACED},
  };
  int run = 0;
  // The listing keeps its folder open between its shares, or (descriptors
  // short) gives it back and opens it again for each.
  for (const bool opensAgain : {false, true})
    for (const Case &c : cases)
    {
      SCOPED_TRACE(std::string(c.name) + (opensAgain ? ", opened again for each share" : ""));
      const bool multiple = std::string(c.request) == "getDirListingMultiplePackets";
      // Fewer than one packet holds, so that the one-packet answer names
      // every file that stayed.
      const std::string folder = "moving" + std::to_string(run++);
      const std::string dir = base.file(folder);
      makeFiles(dir, 900, "keep-");
      makeFiles(dir, 200, "gone-");
      std::vector<std::unique_ptr<ServerTestPeer>> peers = logIn(1);
      ServerTestPeer &lister = *peers[0];
      const unsigned int command = lister.command(c.request);
      files->setDescriptorReserve(8);
      // Room for the walk to the folder and the folder, during a share.
      DenseDescriptors dense;
      if (opensAgain)
        files->setDescriptorLimit(dense.first() + 8 + 2);
      lister.send(textRequest(command, folder));
      // A share a turn: the listing takes many turns, and between them files
      // are made and removed, or all of it goes.
      tick = 20;
      int made = 0;
      int removed = 0;
      int mostOpen = 0;
      for (int turn = 0; turn < 500 && listingsEnded(lister, command, multiple) == 0; ++turn)
      {
        this->turn(all(peers));
        mostOpen = std::max(mostOpen, descriptorsOn(realPathOf(dir)));
        if (c.change != FILES_COME_AND_GO && turn == 3)
        {
          if (c.change == FOLDER_REPLACED)
          {
            ASSERT_EQ(::rename(dir.c_str(), (dir + "-moved").c_str()), 0);
            makeFiles(dir, 50, "other-");
          }
          else
          {
            for (const char *prefix : {"keep-", "gone-", "new-"})
              for (int i = 0; i < 900; ++i)
                ::unlink((dir + "/" + prefix + std::to_string(i)).c_str());
            ASSERT_EQ(::rmdir(dir.c_str()), 0);
          }
        }
        if (c.change != FILES_COME_AND_GO)
          continue;
        for (int i = 0; i < 5; ++i, ++made)
          ::close(::open((dir + "/new-" + std::to_string(made)).c_str(),
                         O_CREAT | O_WRONLY | O_CLOEXEC, 0644));
        for (int i = 0; i < 10 && removed < 200; ++i, ++removed)
          ::unlink((dir + "/gone-" + std::to_string(removed)).c_str());
      }
      tick = 0;
      files->setDescriptorLimit(0);
      ASSERT_EQ(listingsEnded(lister, command, multiple), 1);
      const std::map<std::string, int> names = namesListed(lister, command, multiple);
      for (const auto &entry : names)
        EXPECT_EQ(entry.second, 1) << entry.first;
      // Nothing of the folder now in its place.
      for (const auto &entry : names)
        EXPECT_TRUE(entry.first.rfind("keep-", 0) == 0 || entry.first.rfind("gone-", 0) == 0 ||
                    entry.first.rfind("new-", 0) == 0)
          << entry.first;
      if (c.change == FILES_COME_AND_GO)
      {
        // Every file that was there throughout.
        for (int i = 0; i < 900; ++i)
          EXPECT_EQ(names.count("keep-" + std::to_string(i)), 1u) << i;
      }
      if (opensAgain)
      {
        EXPECT_EQ(mostOpen, 0) << "kept its folder between its shares";
      }
      peers.clear();
      for (int i = 0; i < 100 && server.getNumClients() > 0; ++i)
        server.loopOnce();
    }
}

TEST_F(ListingTurnsTest, AClientThatGoesMidListingLeavesTheOthersTheirsAndItsFolderClosed)
{
  LogCapture capture(RyLog::Terse);
  const std::string dir = base.file("big");
  makeFiles(dir, 2000, "entry-");
  char real[PATH_MAX];
  ASSERT_NE(realpath(dir.c_str(), real), nullptr);
  // The descriptors this process holds on the folder.
  const auto folderDescriptors = [&real]() {
    int count = 0;
    DIR *fds = opendir("/proc/self/fd");
    while (const dirent *entry = fds != nullptr ? readdir(fds) : nullptr)
    {
      char target[PATH_MAX];
      const std::string link = std::string("/proc/self/fd/") + entry->d_name;
      const ssize_t n = readlink(link.c_str(), target, sizeof(target) - 1);
      if (n > 0)
      {
        target[n] = '\0';
        count += std::string(target) == real;
      }
    }
    if (fds != nullptr)
      closedir(fds);
    return count;
  };
  files->setListingTime(20);
  const struct
  {
    const char *name;
    int turnsBefore;
  } cases[] = {
    {"before its first share", 0},
    {"after a few of its shares", 12},
    {"after many", 60},
  };
  for (const auto &c : cases)
  {
    SCOPED_TRACE(c.name);
    std::vector<std::unique_ptr<ServerTestPeer>> peers = logIn(4);
    const unsigned int one = peers[0]->command("getDirListing");
    const unsigned int many = peers[0]->command("getDirListingMultiplePackets");
    // The one that goes has a listing in several packets under way and
    // three in one packet waiting; the others one of each kind.
    peers[0]->send(textRequest(many, "big"));
    for (int i = 0; i < 3; ++i)
      peers[0]->send(textRequest(one, "big"));
    for (size_t i = 1; i < peers.size(); ++i)
    {
      peers[i]->send(textRequest(many, "big"));
      peers[i]->send(textRequest(one, "big"));
    }
    tick = 20;
    for (int i = 0; i < c.turnsBefore; ++i)
      turn(all(peers));
    // Its listing is still under way as it goes.
    EXPECT_EQ(listingsEnded(*peers[0], many, true), 0);
    peers.erase(peers.begin());
    const bool came = turnUntilBothCame(peers, one, many);
    tick = 0;
    ASSERT_TRUE(came);
    for (auto &peer : peers)
    {
      const std::map<std::string, int> names = namesListed(*peer, many, true);
      EXPECT_EQ(names.size(), 2000u);
      for (const auto &entry : names)
        ASSERT_EQ(entry.second, 1) << entry.first;
    }
    // Its client is gone, and with it every folder its listings held.
    for (int i = 0; i < 3; ++i)
      turn(all(peers));
    EXPECT_EQ(server.getNumClients(), static_cast<int>(peers.size()));
    EXPECT_EQ(folderDescriptors(), 0);
  }
}

namespace
{
/// A whole straight upload of putFile (command) as one write: its start,
/// its data in chunks and its end.
std::string uploadBytes(unsigned int command, const std::string &name, const std::string &data)
{
  const auto step = [&](uint16_t which, size_t at, size_t n) {
    RyNetPacket packet;
    packet.setCommand(static_cast<uint16_t>(command));
    packet.writeUInt16(which);
    packet.writeString(name.c_str());
    if (which == 1)
    {
      packet.writeUInt32(static_cast<uint32_t>(n));
      packet.writeBytes(data.data() + at, static_cast<int>(n));
    }
    packet.finish();
    return std::string(packet.getBuf(), packet.getLength());
  };
  std::string bytes = step(0, 0, 0);
  for (size_t at = 0; at < data.size(); at += 20000)
    bytes += step(1, at, std::min<size_t>(20000, data.size() - at));
  return bytes + step(2, 0, 0);
}

/// What a case that may run in a process of its own found wrong.
struct Checks
{
  std::string failed;
  void expect(bool ok, const std::string &what)
  {
    if (!ok)
      failed += what + "\n";
  }
};

/// Runs body in a child process and gives what it returned (or why it
/// gave nothing).
std::string inChild(const std::function<std::string()> &body)
{
  int pipeFds[2];
  if (::pipe(pipeFds) != 0)
    return "no pipe for the child";
  const pid_t child = fork();
  if (child < 0)
    return "no child process";
  if (child == 0)
  {
    ::close(pipeFds[0]);
    const std::string result = body();
    const ssize_t written = ::write(pipeFds[1], result.data(), result.size());
    _exit(written == static_cast<ssize_t>(result.size()) ? 0 : 1);
  }
  ::close(pipeFds[1]);
  std::string result;
  char buffer[4096];
  for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof(buffer))) > 0;)
    result.append(buffer, static_cast<size_t>(n));
  ::close(pipeFds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    result += "the child ended badly (status " + std::to_string(status) + ")\n";
  return result;
}

/// What this process has allocated now, where the sanitizer tells it (-1
/// where it does not).
long long allocatedBytes()
{
#ifdef RY_ALLOCATED_BYTES_KNOWN
  return static_cast<long long>(__sanitizer_get_current_allocated_bytes());
#else
  return -1;
#endif
}
}

TEST_F(ListingTurnsTest, ListingsUnderWayLeaveTheDescriptorsTransfersNeedSoAFreshUserIsServedAtOnce)
{
  LogCapture capture(RyLog::Terse);
  // Listers each keep two listings of a folder of ten shares coming, more
  // listings than the descriptors the server may give transfers; a user
  // from elsewhere logs in, lists the top folder, downloads 100 KB and
  // uploads 40 KB, then downloads and uploads in one write, each within a
  // few turns (a round of the listings), while the listings take dozens.
  const int listers = 12;
  const int folderFiles = 10 * SHARE;
  makeFiles(base.file("listed"), folderFiles, "entry-");
  const std::string small(100 * 1024, 's');
  base.write("small.bin", small);
  std::string upload;
  for (int i = 0; upload.size() < 40 * 1024; ++i)
    upload += std::to_string(i) + "\n";
  char real[PATH_MAX];
  ASSERT_NE(realpath(base.file("listed").c_str(), real), nullptr);
  files->setListingTime(20);
  const int reserve = 8;
  // The user's connection (the server's end and this process's two), and
  // the walk to what a transfer opens, which holds one while it opens it.
  const int userDescriptors = 3;
  const int walk = 1;
  struct Limit
  {
    const char *name;
    // Descriptors above those in use once the listers are in.
    int above;
    // The process's own limit (in a child of its own), or the handler's.
    bool ownLimit;
  };
  const Limit limits[] = {
    {"one descriptor for transfers besides the reserve, the handler's budget",
     reserve + userDescriptors + walk + 1, false},
    {"four listings' folders kept between shares, the handler's budget",
     2 * reserve + userDescriptors + walk + 4, false},
    // (The test's own looks at its descriptors take one or two meanwhile.)
    {"three descriptors for transfers besides the reserve, the process's own limit",
     reserve + userDescriptors + walk + 3 + 2, true},
  };
  for (const Limit &limit : limits)
    for (const char *request : {"getDirListing", "getDirListingMultiplePackets"})
    {
      SCOPED_TRACE(std::string(limit.name) + ", " + request);
      const bool multiple = std::string(request) == "getDirListingMultiplePackets";
      const std::function<std::string()> serve = [&]() {
        Checks checks;
        std::vector<std::unique_ptr<ServerTestPeer>> peers = logIn(listers);
        const unsigned int command = peers[0]->command(request);
        files->setDescriptorReserve(reserve);
        DenseDescriptors dense;
        const int lowest = dense.first();
        if (limit.ownLimit)
        {
          rlimit own;
          getrlimit(RLIMIT_NOFILE, &own);
          own.rlim_cur = static_cast<rlim_t>(lowest + limit.above);
          checks.expect(setrlimit(RLIMIT_NOFILE, &own) == 0, "the limit could not be set");
        }
        else
          files->setDescriptorLimit(lowest + limit.above);
        RyNetPacket one = textRequest(command, "listed");
        const std::string twice = std::string(one.getBuf(), one.getLength()) +
                                  std::string(one.getBuf(), one.getLength());
        for (auto &peer : peers)
          peer->sendRaw(twice.data(), twice.size());
        tick = 5;
        std::vector<ServerTestPeer *> everyone = all(peers);
        int mostKept = 0;
        const auto turnAll = [&]() {
          turn(everyone);
          mostKept = std::max(mostKept, descriptorsOn(real));
        };
        for (int i = 0; i < 4; ++i)
          turnAll();

        ServerTestPeer user;
        user.acknowledgeAtOnce();
        const long long loginTurns = logInFrom(&user, "127.0.0.2", everyone);
        everyone.push_back(&user);
        const auto turnsUntil = [&](const std::function<bool()> &done) {
          const long long before = turns;
          while (!done() && turns - before < 200)
            turnAll();
          return turns - before;
        };
        const unsigned int listing = user.command("getDirListing");
        const unsigned int getFile = user.command("getFile");
        const unsigned int putFile = user.command("putFile");
        const auto downloaded = [&](std::string *got) {
          for (RyNetPacket &packet : user.myPackets)
          {
            if (packet.getCommand() != getFile)
              continue;
            packet.resetRead();
            if (packet.readUInt16() != 0)
              return true;
            char name[2048];
            packet.bufToStr(name, sizeof(name));
            const uint32_t bytes = packet.readUInt32();
            if (bytes == 0)
              return true;
            got->append(packet.getBuf() + packet.getReadLength(), bytes);
          }
          return false;
        };
        const auto uploaded = [&]() {
          for (RyNetPacket &packet : user.myPackets)
            if (packet.getCommand() == putFile)
            {
              packet.resetRead();
              return static_cast<int>(packet.readUInt16());
            }
          return -1;
        };
        RyNetPacket download;
        download.setCommand(static_cast<uint16_t>(getFile));
        download.writeString("small.bin");
        download.writeUInt16(0);
        download.finish();
        const std::string downloadBytes(download.getBuf(), download.getLength());

        user.send(textRequest(listing, ""));
        const long long listingTurns =
          turnsUntil([&]() { return listingsEnded(user, listing, false) == 1; });
        user.myPackets.clear();
        user.sendRaw(downloadBytes.data(), downloadBytes.size());
        std::string got;
        const long long downloadTurns = turnsUntil([&]() {
          got.clear();
          return downloaded(&got);
        });
        checks.expect(got == small, "the download came whole");
        user.myPackets.clear();
        const std::string putBytes = uploadBytes(putFile, "up.txt", upload);
        user.sendRaw(putBytes.data(), putBytes.size());
        const long long uploadTurns = turnsUntil([&]() { return uploaded() >= 0; });
        checks.expect(uploaded() == RyServerHandlerFiles::UPLOAD_OK &&
                        ScratchDir::read(base.file("up.txt")) == upload,
                      "the upload landed whole, code " + std::to_string(uploaded()));
        // Both at once: the upload waits its turn for a descriptor, when
        // the download holds the last, rather than being refused.
        user.myPackets.clear();
        const std::string both = downloadBytes + uploadBytes(putFile, "both.txt", upload);
        user.sendRaw(both.data(), both.size());
        const long long bothTurns = turnsUntil([&]() {
          got.clear();
          return downloaded(&got) && uploaded() >= 0;
        });
        checks.expect(got == small, "the download beside the upload came whole");
        checks.expect(uploaded() == RyServerHandlerFiles::UPLOAD_OK &&
                        ScratchDir::read(base.file("both.txt")) == upload,
                      "the upload beside the download landed whole, code " +
                        std::to_string(uploaded()));
        const std::string turnsText = "turns: login " + std::to_string(loginTurns) +
                                      ", listing " + std::to_string(listingTurns) +
                                      ", download " + std::to_string(downloadTurns) +
                                      ", upload " + std::to_string(uploadTurns) + ", both " +
                                      std::to_string(bothTurns);
        // A round of the listings under way takes three turns here, the
        // whole of each more than thirty.
        checks.expect(loginTurns <= 8 && listingTurns <= 3 && downloadTurns <= 4 &&
                        uploadTurns <= 4 && bothTurns <= 6,
                      "the user was served within a few turns: " + turnsText);
        int under = 0;
        for (auto &peer : peers)
          under += listingsEnded(*peer, command, multiple) < 2;
        checks.expect(under == listers, "the listings were under way meanwhile");

        // And every listing comes whole, each file once in each.
        for (int i = 0; i < 3000 && under > 0; ++i)
        {
          turnAll();
          under = 0;
          for (auto &peer : peers)
            under += listingsEnded(*peer, command, multiple) < 2;
        }
        tick = 0;
        checks.expect(under == 0, "every listing came whole");
        for (auto &peer : peers)
        {
          const std::map<std::string, int> names = namesListed(*peer, command, multiple);
          bool twice = names.size() == static_cast<size_t>(folderFiles);
          for (const auto &entry : names)
            twice = twice && entry.second == 2;
          checks.expect(twice, "a lister had each file once in each listing");
        }
        // Those below the limit less twice the reserve at most (none in the
        // others).
        checks.expect(mostKept <= std::max(0, limit.above - 2 * reserve),
                      "listings kept " + std::to_string(mostKept) +
                        " folders open between their shares");
        ::unlink(base.file("up.txt").c_str());
        ::unlink(base.file("both.txt").c_str());
        files->setDescriptorLimit(0);
        return checks.failed;
      };
      EXPECT_EQ(limit.ownLimit ? inChild(serve) : serve(), "");
      // The connections gone before the next case counts descriptors.
      for (int i = 0; i < 100 && server.getNumClients() > 0; ++i)
        server.loopOnce();
    }
}

TEST_F(ListingTurnsTest, WhatListingsUnderWayHoldCountsInTheBoundOfAllRepliesAndNoneWaitsForever)
{
  LogCapture capture(RyLog::Terse);
  // More listers than the bound of all has room for their listings'
  // entries (a packet's room each until they go out): some wait for room,
  // none waits forever, the server holds its bound, and a user is served.
  const int listers = 40;
  const int folderFiles = 4000;
  makeFiles(base.file("big"), folderFiles, "entry-");
  base.write("notes.txt", "notes\n");
  const long all = 512 * 1024;
  server.setSendQueueBounds(2L * 1024 * 1024, all, 60000);
  files->setListingTime(20);
  struct Case
  {
    const char *name;
    const char *request;
    bool reads;
  };
  const Case cases[] = {
    {"one packet, reading", "getDirListing", true},
    {"many packets, reading", "getDirListingMultiplePackets", true},
    {"one packet, never reading", "getDirListing", false},
    {"many packets, never reading", "getDirListingMultiplePackets", false},
  };
  for (const Case &c : cases)
  {
    SCOPED_TRACE(c.name);
    const bool multiple = std::string(c.request) == "getDirListingMultiplePackets";
    std::vector<std::unique_ptr<ServerTestPeer>> peers = logIn(listers);
    const unsigned int command = peers[0]->command(c.request);
    std::vector<ServerTestPeer *> readers;
    for (auto &peer : peers)
      if (c.reads)
        readers.push_back(peer.get());
      else
        peer->setReceiveBuffer(4096);
    ServerTestPeer user;
    user.acknowledgeAtOnce();
    // How often each lister was sent each file, and its listings that came
    // whole: made before the server's rest is taken.
    std::vector<std::vector<uint8_t>> sent(readers.size(),
                                           std::vector<uint8_t>(static_cast<size_t>(folderFiles)));
    std::vector<int> ended(readers.size());
    std::vector<int> outside(readers.size());
    for (int i = 0; i < 3; ++i)
      turn(readers);
    const long long atRest = allocatedBytes();
    RyNetPacket one = textRequest(command, "big");
    const std::string twice =
      std::string(one.getBuf(), one.getLength()) + std::string(one.getBuf(), one.getLength());
    for (auto &peer : peers)
      peer->sendRaw(twice.data(), twice.size());
    // Those that read have their answers as they go and hold nothing for
    // long, so the clock stands still: none is over its share for long
    // enough to be dropped. Those that never read are dropped once they
    // have held more than their share for a second, so that others have
    // room.
    tick = c.reads ? 0 : 5;
    long mostQueued = 0;
    long long mostAllocated = 0;
    bool userIn = false;
    const auto turnAll = [&]() {
      std::vector<ServerTestPeer *> them = readers;
      if (userIn)
        them.push_back(&user);
      turn(them);
      // What came is counted and let go, so that what this process holds
      // beyond its rest is the server's.
      for (size_t p = 0; p < readers.size(); ++p)
      {
        ServerTestPeer &peer = *readers[p];
        for (RyNetPacket &packet : peer.myPackets)
        {
          if (packet.getCommand() != command)
            continue;
          ended[p] += !multiple || packet.getDataLength() == 0;
          packet.resetRead();
          if (packet.getDataLength() == 0 || packet.readUInt16() != 0)
            continue;
          char text[2048];
          packet.bufToStr(text, sizeof(text));
          for (int list = 0; list < (multiple ? 1 : 2); ++list)
          {
            const uint16_t count = packet.readUInt16();
            for (uint16_t e = 0; e < count && packet.isValid(); ++e)
            {
              if (multiple)
                packet.readInt8();
              packet.bufToStr(text, sizeof(text));
              for (int k = 0; k < 3; ++k)
                packet.readUInt32();
              const int n = std::strncmp(text, "entry-", 6) == 0 ? std::atoi(text + 6) : -1;
              if (n >= 0 && n < folderFiles)
                ++sent[p][static_cast<size_t>(n)];
              else
                ++outside[p];
            }
          }
        }
        peer.myPackets.clear();
      }
      mostQueued = std::max(mostQueued, server.getQueuedReplyBytesNow());
      if (atRest >= 0)
        mostAllocated = std::max(mostAllocated, allocatedBytes() - atRest);
    };
    for (int i = 0; i < 6; ++i)
      turnAll();
    const long long loginBegan = clock;
    const long long loginTurns = logInFrom(&user, "127.0.0.2", readers);
    userIn = true;
    const unsigned int listing = user.command("getDirListing");
    user.send(textRequest(listing, ""));
    const long long before = turns;
    while (listingsEnded(user, listing, false) == 0 && turns - before < 100)
      turnAll();
    const long long listingTurns = turns - before;
    if (c.reads)
    {
      EXPECT_LE(loginTurns, 10);
      EXPECT_LE(listingTurns, 10);
    }
    else
    {
      // Room for the user is made by dropping those that have held more
      // than their share for a second (by the server's clock), a few
      // turns after that at most.
      EXPECT_LE(clock - loginBegan, 1500);
      EXPECT_LT(listingTurns, 100);
    }
    if (c.reads)
    {
      bool whole = false;
      for (int i = 0; i < 5000 && !whole; ++i)
      {
        turnAll();
        whole = std::all_of(ended.begin(), ended.end(), [](int n) { return n == 2; });
      }
      ASSERT_TRUE(whole) << "a listing never came whole";
      for (size_t p = 0; p < readers.size(); ++p)
      {
        EXPECT_FALSE(readers[p]->closed());
        EXPECT_EQ(outside[p], 0);
        // In several packets each file once in each listing; in one, as
        // many as the packet holds, the same in each.
        int once = 0;
        int twiceEach = 0;
        for (uint8_t n : sent[p])
        {
          once += n == 1;
          twiceEach += n == 2;
        }
        EXPECT_EQ(once, 0);
        if (multiple)
          EXPECT_EQ(twiceEach, folderFiles);
        else
          EXPECT_GT(twiceEach, 1000);
      }
    }
    tick = 0;
    // The server's own count, and what this process allocated beyond its
    // rest (what the server's work and replies hold).
    EXPECT_LE(mostQueued, 2 * all + RyServerClient::LARGEST_REPLY);
    if (atRest >= 0)
    {
      EXPECT_LE(mostAllocated, 2 * all + 512 * 1024);
    }
    for (int i = 0; i < 3; ++i)
      turn(readers);
  }
}

TEST_F(ListingTurnsTest, AShareOfCostlyLinksEndsByTheClockAndTheListingComesWholeAndRight)
{
  LogCapture capture(RyLog::Terse);
  // A folder 30 levels deep holds links whose text goes into a folder and
  // back up 60 times before naming a file beside them: each is a walk of
  // hundreds of names. Every look at the clock finds the turn's time gone:
  // a share ends at its first look, so a turn reads the links until their
  // looks have cost more than a share of plain entries, and no more.
  std::string deep = "deep";
  for (int i = 0; i < 30; ++i)
    deep += "/d";
  const int links = 80;
  base.write(deep + "/f", "the file all the links lead to\n");
  mkdir(base.file(deep + "/x").c_str(), 0700);
  std::string text;
  for (int i = 0; i < 60; ++i)
    text += "x/../";
  text += "f";
  for (int i = 0; i < links; ++i)
    ASSERT_EQ(symlink(text.c_str(), base.file(deep + "/link-" + std::to_string(i)).c_str()), 0);
  // Links whose walks go through more names than a walk may: one whose
  // text, and that of the link it names, go up and down 800 times each
  // (followed), and one through three such (left out).
  std::string far;
  for (int i = 0; i < 800; ++i)
    far += "x/../";
  ASSERT_EQ(symlink((far + "f").c_str(), base.file(deep + "/far-1").c_str()), 0);
  ASSERT_EQ(symlink((far + "far-1").c_str(), base.file(deep + "/far-2").c_str()), 0);
  ASSERT_EQ(symlink((far + "far-2").c_str(), base.file(deep + "/far-3").c_str()), 0);
  std::vector<Listed> entries = entriesOf(base.file(deep), {"far-3"});
  ASSERT_EQ(entries.size(), static_cast<size_t>(links + 4));
  base.write("small.bin", std::string(100 * 1024, 's'));
  files->setListingTime(20);

  for (const char *request : {"getDirListing", "getDirListingMultiplePackets"})
  {
    SCOPED_TRACE(request);
    const bool multiple = std::string(request) == "getDirListingMultiplePackets";
    std::vector<std::unique_ptr<ServerTestPeer>> peers = logIn(1);
    ServerTestPeer &lister = *peers[0];
    const unsigned int command = lister.command(request);
    lister.send(textRequest(command, deep));
    tick = 20;
    std::vector<ServerTestPeer *> everyone = all(peers);
    const long long began = turns;
    // A user from elsewhere meanwhile: each step within a few turns.
    ServerTestPeer user;
    user.acknowledgeAtOnce();
    for (int i = 0; i < 3; ++i)
      turn(everyone);
    const long long loginTurns = logInFrom(&user, "127.0.0.2", everyone);
    everyone.push_back(&user);
    const unsigned int listing = user.command("getDirListing");
    user.send(textRequest(listing, ""));
    long long before = turns;
    while (listingsEnded(user, listing, false) == 0 && turns - before < 50)
      turn(everyone);
    const long long listingTurns = turns - before;
    const unsigned int getFile = user.command("getFile");
    RyNetPacket download;
    download.setCommand(static_cast<uint16_t>(getFile));
    download.writeString("small.bin");
    download.writeUInt16(0);
    user.send(download);
    before = turns;
    bool done = false;
    while (!done && turns - before < 50)
    {
      turn(everyone);
      for (RyNetPacket &packet : user.myPackets)
        if (packet.getCommand() == getFile)
        {
          packet.resetRead();
          packet.readUInt16();
          char name[2048];
          packet.bufToStr(name, sizeof(name));
          done = done || packet.readUInt32() == 0;
        }
    }
    const long long downloadTurns = turns - before;
    EXPECT_LE(loginTurns, 8);
    EXPECT_LE(listingTurns, 3);
    EXPECT_LE(downloadTurns, 4);
    EXPECT_EQ(listingsEnded(lister, command, multiple), 0) << "still under way meanwhile";
    for (int i = 0; i < 2000 && listingsEnded(lister, command, multiple) == 0; ++i)
      turn(everyone);
    const long long listingTook = turns - began;
    tick = 0;
    ASSERT_EQ(listingsEnded(lister, command, multiple), 1);
    // A share took a link or two, never the 64 of a share: the listing took
    // a turn for about every two.
    EXPECT_GE(listingTook, links / 2);
    // And it is whole and right: each link as the file it leads to, the
    // one through too many names left out.
    if (multiple)
      EXPECT_EQ(packetsOf(lister, command), multiPacketAnswer(command, deep, entries));
    else
      EXPECT_EQ(packetsOf(lister, command),
                std::vector<std::string>{onePacketAnswer(command, deep, entries)});
  }
  // A download through the far links: as far as a walk may go.
  ServerTestPeer peer;
  ASSERT_TRUE(peer.connectAndLogin(server));
  const unsigned int getFile = peer.command("getFile");
  for (const auto &far : {std::make_pair("far-2", 0), std::make_pair("far-3", 2)})
  {
    RyNetPacket request;
    request.setCommand(static_cast<uint16_t>(getFile));
    request.writeString((deep + "/" + far.first).c_str());
    request.writeUInt16(0);
    peer.send(request);
    // Its refusal, or its end (the file's one packet, then an empty one).
    int code = -1;
    ASSERT_TRUE(peer.pumpUntil(server, [&]() {
      for (RyNetPacket &packet : peer.myPackets)
        if (packet.getCommand() == getFile)
        {
          packet.resetRead();
          code = packet.readUInt16();
          char name[2048];
          packet.bufToStr(name, sizeof(name));
          if (code != 0 || packet.readUInt32() == 0)
            return true;
        }
      return false;
    })) << far.first;
    EXPECT_EQ(code, far.second) << far.first;
    peer.myPackets.clear();
  }
}

TEST_F(ListingTurnsTest, AFolderThatTellsNoEntryTypesIsListedAsItHoldsItAlsoWhenEachShareOpensItAgain)
{
  LogCapture capture(RyLog::Terse);
  // A file system of its own inside the served folder whose folders tell no
  // entry's type (each entry is looked at) and keep their entries in plain
  // order (a place in a folder is where its bytes lie, not a hash).
  WholeSecondFileSystem fileSystem(base.file("untyped"), {"-O", "^filetype,^dir_index"});
  if (!fileSystem.reason().empty())
    GTEST_SKIP() << fileSystem.reason();
  const std::string dir = fileSystem.folder("mixed");
  makeFiles(dir, 1500, "file-");
  for (const char *folder : {"alpha", "beta folder"})
    mkdir((dir + "/" + folder).c_str(), 0700);
  ASSERT_EQ(mkfifo((dir + "/pipe").c_str(), 0600), 0);
  ASSERT_EQ(symlink("file-1", (dir + "/to-file").c_str()), 0);
  ASSERT_EQ(symlink("alpha", (dir + "/to-folder").c_str()), 0);
  ASSERT_EQ(symlink("/etc", (dir + "/to-outside").c_str()), 0);
  int typed = 0;
  if (DIR *folder = opendir(dir.c_str()))
  {
    while (const dirent *entry = readdir(folder))
      typed += entry->d_type != DT_UNKNOWN;
    closedir(folder);
  }
  if (typed > 0)
    GTEST_SKIP() << "the file system tells the entries' types after all";
  ASSERT_EQ(entriesOf(dir, {"to-outside"}).size(), 1500u + 2 + 2);
  files->setListingTime(20);
  for (const bool opensAgain : {false, true})
    for (const char *request : {"getDirListing", "getDirListingMultiplePackets"})
      for (const bool changes : {false, true})
      {
        SCOPED_TRACE(std::string(request) + (opensAgain ? ", opened again for each share" : "") +
                     (changes ? ", files come and go" : ""));
        const bool multiple = std::string(request) == "getDirListingMultiplePackets";
        std::vector<std::unique_ptr<ServerTestPeer>> peers = logIn(1);
        ServerTestPeer &lister = *peers[0];
        const unsigned int command = lister.command(request);
        files->setDescriptorReserve(8);
        DenseDescriptors dense;
        if (opensAgain)
          files->setDescriptorLimit(dense.first() + 8 + 2);
        // In the order the folder holds them now (the cases that change it
        // leave another).
        const std::vector<Listed> entries = entriesOf(dir, {"to-outside"});
        lister.send(textRequest(command, "untyped/mixed"));
        tick = 20;
        for (int turn = 0; turn < 500 && listingsEnded(lister, command, multiple) == 0; ++turn)
        {
          this->turn(all(peers));
          if (!changes)
            continue;
          // Files made at the folder's end and in the room of those removed
          // from its start.
          ::close(::open((dir + "/new-" + std::to_string(turn)).c_str(),
                         O_CREAT | O_WRONLY | O_CLOEXEC, 0644));
          ::unlink((dir + "/file-" + std::to_string(1000 + turn)).c_str());
        }
        tick = 0;
        files->setDescriptorLimit(0);
        ASSERT_EQ(listingsEnded(lister, command, multiple), 1);
        if (!changes)
        {
          if (multiple)
            EXPECT_EQ(packetsOf(lister, command), multiPacketAnswer(command, "untyped/mixed", entries));
          else
            EXPECT_EQ(packetsOf(lister, command),
                      std::vector<std::string>{onePacketAnswer(command, "untyped/mixed", entries)});
        }
        else
        {
          const std::map<std::string, int> names = namesListed(lister, command, multiple);
          for (const auto &entry : names)
            EXPECT_EQ(entry.second, 1) << entry.first;
          for (int i = 0; i < 1000; ++i)
            EXPECT_EQ(names.count("file-" + std::to_string(i)), 1u) << i;
          // Back as it was for the next case.
          for (int i = 0; i < 500; ++i)
          {
            ::unlink((dir + "/new-" + std::to_string(i)).c_str());
            ::close(::open((dir + "/file-" + std::to_string(1000 + i)).c_str(),
                           O_CREAT | O_WRONLY | O_CLOEXEC, 0644));
          }
        }
        peers.clear();
        for (int i = 0; i < 100 && server.getNumClients() > 0; ++i)
          server.loopOnce();
      }
}
