#include <gtest/gtest.h>

#include <cstdio>

#include <cstring>
#include <functional>
#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "InodeSteer.h"
#include "LogCapture.h"
#include "RyServerBase.h"
#include "RyServerHandlerFiles.h"
#include "ScratchDir.h"
#include "ServerTestPeer.h"
#include "WholeSecondFileSystem.h"

// What one client of the file server may take: scripted peers on 127.0.0.1
// against our own server, whose loop the test turns in its own thread.

namespace
{
int openDescriptors()
{
  DIR *fds = opendir("/proc/self/fd");
  if (fds == nullptr)
    return -1;
  int n = 0;
  while (const dirent *entry = readdir(fds))
    n += entry->d_name[0] != '.';
  closedir(fds);
  return n - 1; // the listing's own
}

/// The lowest descriptor the system would hand out now.
int lowestFreeDescriptor()
{
  int fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  ::close(fd);
  return fd;
}

RyNetPacket fileRequest(unsigned int command, const std::string &name)
{
  RyNetPacket packet;
  packet.setCommand(static_cast<uint16_t>(command));
  packet.writeString(name.c_str());
  packet.writeUInt16(0);
  packet.finish();
  return packet;
}

RyNetPacket listingRequest(unsigned int command, const std::string &dir)
{
  RyNetPacket packet;
  packet.setCommand(static_cast<uint16_t>(command));
  packet.writeString(dir.c_str());
  packet.finish();
  return packet;
}

std::string bytesOf(RyNetPacket packet)
{
  return std::string(packet.getBuf(), packet.getLength());
}

/// What the download replies of one peer amount to, per file name.
struct Downloads
{
  std::map<std::string, std::string> data;
  std::set<std::string> done;
  int completed = 0;
  std::vector<int> refusals;
  void read(std::deque<RyNetPacket> &packets, unsigned int command)
  {
    std::deque<RyNetPacket> others;
    for (RyNetPacket &packet : packets)
    {
      if (packet.getCommand() != command)
      {
        others.push_back(packet);
        continue;
      }
      packet.resetRead();
      uint16_t code = packet.readUInt16();
      char name[2048];
      packet.bufToStr(name, sizeof(name));
      if (code != 0)
      {
        refusals.push_back(code);
        continue;
      }
      uint32_t n = packet.readUInt32();
      if (n == 0)
      {
        done.insert(name);
        ++completed;
      }
      else
        data[name].append(packet.getBuf() + packet.getReadLength(), n);
    }
    packets.swap(others);
  }
};

struct BoundsFixture : public ::testing::Test
{
  void SetUp() override
  {
    files.reset(new RyServerHandlerFiles(&server, base.path().c_str()));
    ASSERT_TRUE(server.open(0, "127.0.0.1"));
  }
  void TearDown() override { server.close(); }

  ScratchDir base;
  RyServerBase server{false, "Bounds"};
  std::unique_ptr<RyServerHandlerFiles> files;
};
}

TEST_F(BoundsFixture, OneClientsDownloadsWaitTheirTurnWithoutHoldingDescriptors)
{
  LogCapture capture(RyLog::Normal);
  const int kinds = 40;
  for (int i = 0; i < kinds; ++i)
    base.write("f" + std::to_string(i) + ".txt", std::string(3000 + i, static_cast<char>('a' + i % 26)));
  ServerTestPeer hostile;
  ASSERT_TRUE(hostile.connectAndLogin(server));
  const unsigned int getFile = hostile.command("getFile");
  ASSERT_NE(getFile, 0u);

  // 300 requests in one write.
  const int requests = 300;
  std::string burst;
  for (int i = 0; i < requests; ++i)
    burst += bytesOf(fileRequest(getFile, "f" + std::to_string(i % kinds) + ".txt"));
  const int before = openDescriptors();
  hostile.sendRaw(burst.data(), burst.size());
  int most = 0;
  for (int turn = 0; turn < 5; ++turn)
  {
    server.loopOnce();
    hostile.poll();
    most = std::max(most, openDescriptors() - before);
  }
  // One file under way for the client; the others wait without a
  // descriptor.
  EXPECT_LE(most, 1);

  // Meanwhile another client connects, logs in and is served.
  ServerTestPeer other;
  ASSERT_TRUE(other.connectAndLogin(server));
  base.write("mine.txt", "mine");
  other.send(fileRequest(other.command("getFile"), "mine.txt"));
  Downloads mine;
  ASSERT_TRUE(other.pumpUntil(server, [&]() {
    mine.read(other.myPackets, getFile);
    return mine.done.count("mine.txt") > 0;
  }));
  EXPECT_EQ(mine.data["mine.txt"], "mine");

  // Every request is answered: the one under way and the ones that could
  // wait are sent whole, the rest refused as busy.
  Downloads got;
  ASSERT_TRUE(hostile.pumpUntil(server, [&]() {
    got.read(hostile.myPackets, getFile);
    most = std::max(most, openDescriptors() - before);
    return got.completed + static_cast<int>(got.refusals.size()) == requests;
  }));
  EXPECT_LE(most, 3); // 1, and the other client's connection (its two sockets and the server's)
  EXPECT_GT(got.completed, RyServerHandlerFiles::MAX_WAITING_DOWNLOADS);
  EXPECT_GE(got.refusals.size(), 100u);
  for (int code : got.refusals)
    EXPECT_EQ(code, RyServerHandlerFiles::RETURN_BUSY);
  for (const auto &file : got.data)
  {
    const size_t size = ScratchDir::read(base.file(file.first)).size();
    EXPECT_EQ(file.second.size() % size, 0u) << file.first;
    EXPECT_EQ(file.second.find_first_not_of(file.second[0]), std::string::npos) << file.first;
  }
  // The refusals, hundreds of them, are logged once in the interval.
  int lines = 0;
  for (const std::string &line : LogCapture::lines())
    lines += line.find("Refused download") != std::string::npos;
  EXPECT_EQ(lines, 1);
  EXPECT_FALSE(hostile.closed());
}

TEST_F(BoundsFixture, TransfersLeaveAReserveOfDescriptorsAndWaitForOne)
{
  LogCapture capture(RyLog::Normal);
  base.write("notes.txt", "notes\n");
  base.write("maps/office.map", "office\n");
  ServerTestPeer peer;
  ASSERT_TRUE(peer.connectAndLogin(server));
  const unsigned int getFile = peer.command("getFile");
  const unsigned int listing = peer.command("getDirListing");
  const unsigned int putFile = peer.command("putFile");

  // Pretend the limit lies just above what is in use: the lowest free
  // descriptor falls in the reserve, so no transfer may open a file.
  files->setDescriptorReserve(8);
  files->setDescriptorLimit(lowestFreeDescriptor() + 8);
  EXPECT_FALSE(files->descriptorToSpare());

  // An upload (its start, its data and its end in one write) from another
  // client, and a download and a listing: all of them wait, the upload's
  // data unread meanwhile, and no temporary file is made.
  ServerTestPeer uploader;
  ASSERT_TRUE(uploader.connectAndLogin(server));
  const auto step = [&](uint16_t which, const std::string &data) {
    RyNetPacket packet;
    packet.setCommand(static_cast<uint16_t>(putFile));
    packet.writeUInt16(which);
    packet.writeString("new.txt");
    if (which == 1)
    {
      packet.writeUInt32(static_cast<uint32_t>(data.size()));
      packet.writeBytes(data.data(), static_cast<int>(data.size()));
    }
    packet.finish();
    return bytesOf(packet);
  };
  const std::string upload = step(0, "") + step(1, "new ") + step(1, "text\n") + step(2, "");
  uploader.sendRaw(upload.data(), upload.size());
  peer.send(fileRequest(getFile, "notes.txt"));
  peer.send(listingRequest(listing, "maps"));
  EXPECT_FALSE(uploader.cameDuring(server, static_cast<uint16_t>(putFile)));
  EXPECT_FALSE(peer.cameDuring(server, static_cast<uint16_t>(getFile)));
  EXPECT_FALSE(peer.cameDuring(server, static_cast<uint16_t>(listing)));
  // (notes.txt and the folder maps only.)
  EXPECT_EQ(ScratchDir::countEntries(base.path()), 2);
  // Connections are still accepted and logged in meanwhile.
  ServerTestPeer other;
  ASSERT_TRUE(other.connectAndLogin(server));
  int lines = 0;
  for (const std::string &line : LogCapture::lines())
    lines += line.find("No descriptor to spare") != std::string::npos;
  EXPECT_EQ(lines, 1);

  // Descriptors to spare again: each goes out, the upload whole.
  files->setDescriptorLimit(0);
  EXPECT_TRUE(files->descriptorToSpare());
  Downloads got;
  ASSERT_TRUE(peer.pumpUntil(server, [&]() {
    got.read(peer.myPackets, getFile);
    return got.done.count("notes.txt") > 0;
  }));
  EXPECT_EQ(got.data["notes.txt"], "notes\n");
  RyNetPacket list;
  ASSERT_TRUE(peer.take(server, static_cast<uint16_t>(listing), &list));
  EXPECT_EQ(list.readUInt16(), 0);
  RyNetPacket landed;
  ASSERT_TRUE(uploader.take(server, static_cast<uint16_t>(putFile), &landed));
  EXPECT_EQ(landed.readUInt16(), RyServerHandlerFiles::UPLOAD_OK);
  EXPECT_EQ(ScratchDir::read(base.file("new.txt")), "new text\n");
}

TEST_F(BoundsFixture, DownloadsOfClientsThatReadNothingGiveTheirDescriptorsToOthers)
{
  // Three clients ask for a file each and stop reading; then descriptors
  // run short. Another user's listing must not wait for them: their files
  // are closed while they read nothing, and once they read again each
  // gets the rest of its file from where it stood, or an error if the file
  // was replaced meanwhile.
  server.setSendQueueBounds(64 * 1024, 1024 * 1024, 600000);
  const int peers = 3;
  std::vector<std::string> contents;
  for (int i = 0; i < peers; ++i)
  {
    std::string text;
    for (int n = 0; static_cast<int>(text.size()) < 8 * 1024 * 1024; ++n)
      text += std::to_string(i) + ":" + std::to_string(n) + "\n";
    contents.push_back(text);
    base.write("big" + std::to_string(i) + ".bin", text);
  }
  base.write("notes.txt", "notes\n");
  std::vector<std::unique_ptr<ServerTestPeer>> slow;
  for (int i = 0; i < peers; ++i)
  {
    slow.emplace_back(new ServerTestPeer);
    ASSERT_TRUE(slow.back()->connectAndLogin(server));
    // Room for a few packets only (a window of less than two of them
    // would drain later in fits and starts, by the system's probes).
    slow.back()->setReceiveBuffer(256 * 1024);
  }
  const unsigned int getFile = slow[0]->command("getFile");
  const int before = openDescriptors();
  for (int i = 0; i < peers; ++i)
    slow[static_cast<size_t>(i)]->send(fileRequest(getFile, "big" + std::to_string(i) + ".bin"));
  // Their queues fill while their files are open.
  RyTime filling;
  while (server.getQueuedReplyBytes() < peers * 64 * 1024 && filling.msecSince() < 20000)
    server.loopOnce();
  ASSERT_GE(server.getQueuedReplyBytes(), peers * 64 * 1024);
  EXPECT_EQ(openDescriptors() - before, peers);

  // No descriptor to spare now: the user's listing waits one turn, then
  // the stalled downloads give theirs back and it is answered.
  ServerTestPeer user;
  ASSERT_TRUE(user.connectAndLogin(server));
  const unsigned int listing = user.command("getDirListing");
  files->setDescriptorReserve(8);
  files->setDescriptorLimit(lowestFreeDescriptor() + 8);
  ASSERT_FALSE(files->descriptorToSpare());
  user.send(listingRequest(listing, ""));
  RyNetPacket list;
  ASSERT_TRUE(user.take(server, static_cast<uint16_t>(listing), &list));
  EXPECT_EQ(list.readUInt16(), RyServerHandlerFiles::RETURN_OK);
  EXPECT_LE(openDescriptors() - before, 3); // the user's connection, not the files

  // One file is replaced while its download waits.
  base.write("big2.bin.new", std::string(100, 'x'));
  ASSERT_EQ(::rename(base.file("big2.bin.new").c_str(), base.file("big2.bin").c_str()), 0);
  files->setDescriptorLimit(0);
  std::vector<Downloads> got(peers);
  for (int i = 0; i < peers; ++i)
  {
    ServerTestPeer &peer = *slow[static_cast<size_t>(i)];
    Downloads &mine = got[static_cast<size_t>(i)];
    ASSERT_TRUE(peer.pumpUntil(server, [&]() {
      mine.read(peer.myPackets, getFile);
      return mine.completed > 0 || !mine.refusals.empty();
    })) << i;
  }
  for (int i = 0; i < 2; ++i)
  {
    EXPECT_TRUE(got[static_cast<size_t>(i)].refusals.empty()) << i;
    EXPECT_TRUE(got[static_cast<size_t>(i)].data["big" + std::to_string(i) + ".bin"] ==
                contents[static_cast<size_t>(i)])
      << "the file sent whole, in order, after its wait: " << i;
  }
  ASSERT_EQ(got[2].refusals.size(), 1u);
  EXPECT_EQ(got[2].refusals[0], RyServerHandlerFiles::RETURN_IO_ERROR);
  EXPECT_EQ(got[2].completed, 0);
  const std::string &part = got[2].data["big2.bin"];
  EXPECT_EQ(contents[2].compare(0, part.size(), part), 0) << "what came is the old file's start";
  EXPECT_LT(part.size(), contents[2].size());
}

namespace
{
/// A whole straight upload by a peer (start, chunks, end), the server's
/// loop turned while it goes; the code of the answer.
int uploadThrough(ServerTestPeer &peer, RyServerBase &server, const std::string &name,
                  const std::string &data)
{
  const uint16_t command = static_cast<uint16_t>(peer.command("putFile"));
  auto wire = [&](uint16_t step, const char *bytes, size_t n) {
    RyNetPacket packet;
    packet.setCommand(command);
    packet.writeUInt16(step);
    packet.writeString(name.c_str());
    if (step == 1)
    {
      packet.writeUInt32(static_cast<uint32_t>(n));
      packet.writeBytes(bytes, static_cast<int>(n));
    }
    packet.finish();
    return bytesOf(packet);
  };
  std::string bytes = wire(0, nullptr, 0);
  for (size_t at = 0; at < data.size(); at += 30000)
    bytes += wire(1, data.data() + at, std::min<size_t>(30000, data.size() - at));
  bytes += wire(2, nullptr, 0);
  if (!peer.sendPumping(server, bytes))
    return -1000;
  RyNetPacket reply;
  return peer.take(server, command, &reply) ? reply.readUInt16() : -1000;
}

/// How many descriptors of this process lead to a file whose name holds
/// the text.
int openFilesNamed(const std::string &text)
{
  DIR *fds = opendir("/proc/self/fd");
  if (fds == nullptr)
    return -1;
  int n = 0;
  while (const dirent *entry = readdir(fds))
  {
    char target[4096];
    const ssize_t length = readlinkat(dirfd(fds), entry->d_name, target, sizeof(target) - 1);
    if (length > 0)
      n += std::string(target, static_cast<size_t>(length)).find(text) != std::string::npos;
  }
  closedir(fds);
  return n;
}

ino_t inodeOf(const std::string &path)
{
  struct stat info;
  return ::lstat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

/// Descriptors run short until no file whose name holds the text is open:
/// a listing waits a turn, and the downloads of those who read nothing give
/// their files back. (The system may take a little more of a reply that
/// nobody reads, a few turns later, and such a download goes on:
/// descriptors run short again until all are parked.)
void parkDownloads(RyServerBase &server, RyServerHandlerFiles *files, const std::string &named)
{
  ServerTestPeer lister;
  ASSERT_TRUE(lister.connectAndLogin(server));
  for (int attempt = 0; attempt < 20 && openFilesNamed(named) > 0; ++attempt)
  {
    files->setDescriptorReserve(8);
    files->setDescriptorLimit(lowestFreeDescriptor() + 8);
    ASSERT_FALSE(files->descriptorToSpare());
    lister.send(listingRequest(lister.command("getDirListing"), ""));
    ASSERT_TRUE(lister.take(server, static_cast<uint16_t>(lister.command("getDirListing")), nullptr));
    files->setDescriptorLimit(0);
  }
  ASSERT_EQ(openFilesNamed(named), 0) << "every download gave its file back";
}

void writeFile(const std::string &path, const std::string &text)
{
  FILE *file = std::fopen(path.c_str(), "wb");
  ASSERT_NE(file, nullptr) << path;
  EXPECT_EQ(std::fwrite(text.data(), 1, text.size(), file), text.size());
  std::fclose(file);
}

/// A file of the size whose lines are numbered, so that bytes out of order
/// show.
std::string numberedLines(int i, size_t size)
{
  std::string text;
  text.reserve(size + 32);
  char line[32];
  for (int n = 0; text.size() < size; ++n)
    text.append(line, static_cast<size_t>(std::snprintf(line, sizeof(line), "v%d:%d\n", i, n)));
  text.resize(size);
  return text;
}
}

TEST_F(BoundsFixture, AParkedDownloadWhoseFileWasReplacedEndsWithAnErrorAndNoByteOfAnother)
{
  // Clients ask for a file each and stop reading; descriptors run short, so
  // their downloads are parked (their files closed). Then each file but the
  // first is replaced in one way or another, also so that the new file
  // takes the old one's inode, which the system hands out again at once;
  // when the clients read again, a download goes on only from the file it
  // began with.
  server.setSendQueueBounds(64 * 1024, 1024 * 1024, 600000);
  ScratchDir outside;
  const size_t size = 8 * 1024 * 1024;
  // No byte of the other files occurs in a file sent: one spliced in shows.
  const std::string other(size, 'Z');
  // Each file numbers its lines, so that bytes out of order show too.
  auto original = [size](int i) { return numberedLines(i, size); };
  // Another user of the folder deletes and uploads through a server of its
  // own, whose loop turns while this server's does not: no parked download
  // goes on before every file is replaced.
  RyServerBase otherServer(false, "Other");
  RyServerHandlerFiles otherFiles(&otherServer, base.path().c_str());
  ASSERT_TRUE(otherServer.open(0, "127.0.0.1"));
  ServerTestPeer user;
  ASSERT_TRUE(user.connectAndLogin(otherServer));
  // The next file made in the folder takes the inode the system just got
  // back, as it does when no other file is made meanwhile.
  InodeSteer steer;
  struct Case
  {
    const char *what;
    std::function<void(const std::string &name)> replace;
    int code; // how the download ends: 0, sent whole
  };
  const std::vector<Case> cases = {
    {"left as it was", [](const std::string &) {}, RyServerHandlerFiles::RETURN_OK},
    {"deleted and uploaded anew by another user, the new file taking the old one's inode",
     [&](const std::string &name) {
       const ino_t was = inodeOf(base.file(name));
       user.send(listingRequest(user.command("deleteFile"), name));
       RyNetPacket reply;
       ASSERT_TRUE(user.take(otherServer, static_cast<uint16_t>(user.command("deleteFile")), &reply));
       ASSERT_EQ(reply.readUInt16(), 0);
       steer.toward(base.path(), was);
       ASSERT_EQ(uploadThrough(user, otherServer, name, other), 0);
       steer.release();
     },
     RyServerHandlerFiles::RETURN_IO_ERROR},
    {"removed, and another file renamed into its place, taking the old one's inode",
     [&](const std::string &name) {
       const ino_t was = inodeOf(base.file(name));
       ASSERT_EQ(::unlink(base.file(name).c_str()), 0);
       steer.toward(base.path(), was);
       base.write(name + ".new", other);
       steer.release();
       ASSERT_EQ(::rename(base.file(name + ".new").c_str(), base.file(name).c_str()), 0);
     },
     RyServerHandlerFiles::RETURN_IO_ERROR},
    {"replaced by a file of the same size",
     [&](const std::string &name) {
       base.write(name + ".new", other);
       ASSERT_EQ(::rename(base.file(name + ".new").c_str(), base.file(name).c_str()), 0);
     },
     RyServerHandlerFiles::RETURN_IO_ERROR},
    {"written over in place, keeping its size",
     [&](const std::string &name) {
       const int fd = ::open(base.file(name).c_str(), O_WRONLY | O_CLOEXEC);
       ASSERT_GE(fd, 0);
       ASSERT_EQ(::pwrite(fd, other.data(), other.size(), 0), static_cast<ssize_t>(other.size()));
       ::close(fd);
     },
     RyServerHandlerFiles::RETURN_IO_ERROR},
    {"replaced by a link to a copy inside the folder",
     [&](const std::string &name) {
       base.write("copy-" + name, other);
       ASSERT_EQ(::unlink(base.file(name).c_str()), 0);
       ASSERT_EQ(::symlink(("copy-" + name).c_str(), base.file(name).c_str()), 0);
     },
     RyServerHandlerFiles::RETURN_IO_ERROR},
    {"replaced by a link to a file outside the folder",
     [&](const std::string &name) {
       outside.write(name, other);
       ASSERT_EQ(::unlink(base.file(name).c_str()), 0);
       ASSERT_EQ(::symlink(outside.file(name).c_str(), base.file(name).c_str()), 0);
     },
     RyServerHandlerFiles::RETURN_NOT_ALLOWED},
  };

  const int peers = static_cast<int>(cases.size());
  std::vector<std::unique_ptr<ServerTestPeer>> slow;
  std::vector<std::string> originals;
  for (int i = 0; i < peers; ++i)
  {
    originals.push_back(original(i));
    base.write("victim" + std::to_string(i) + ".bin", originals.back());
    slow.emplace_back(new ServerTestPeer);
    ASSERT_TRUE(slow.back()->connectAndLogin(server));
    slow.back()->setReceiveBuffer(256 * 1024);
  }
  const unsigned int getFile = slow[0]->command("getFile");
  for (int i = 0; i < peers; ++i)
    slow[static_cast<size_t>(i)]->send(fileRequest(getFile, "victim" + std::to_string(i) + ".bin"));
  RyTime filling;
  while (server.getQueuedReplyBytes() < peers * 64 * 1024 && filling.msecSince() < 20000)
    server.loopOnce();
  ASSERT_GE(server.getQueuedReplyBytes(), peers * 64 * 1024);
  ASSERT_EQ(openFilesNamed("/victim"), peers);

  // Descriptors run short: the downloads of those who read nothing give
  // their files back.
  parkDownloads(server, files.get(), "/victim");
  if (HasFatalFailure())
    return;

  for (int i = 0; i < peers; ++i)
  {
    SCOPED_TRACE(cases[static_cast<size_t>(i)].what);
    cases[static_cast<size_t>(i)].replace("victim" + std::to_string(i) + ".bin");
  }

  // The clients read again.
  for (int i = 0; i < peers; ++i)
  {
    const std::string name = "victim" + std::to_string(i) + ".bin";
    const Case &c = cases[static_cast<size_t>(i)];
    SCOPED_TRACE(c.what);
    ServerTestPeer &peer = *slow[static_cast<size_t>(i)];
    Downloads mine;
    ASSERT_TRUE(peer.pumpUntil(server, [&]() {
      mine.read(peer.myPackets, getFile);
      return mine.completed > 0 || !mine.refusals.empty();
    }));
    const std::string &part = mine.data[name];
    const std::string &sent = originals[static_cast<size_t>(i)];
    if (c.code == RyServerHandlerFiles::RETURN_OK)
    {
      EXPECT_TRUE(mine.refusals.empty());
      EXPECT_TRUE(part == sent) << "the file sent whole, in order, after its wait";
      continue;
    }
    EXPECT_EQ(mine.refusals, std::vector<int>{c.code});
    EXPECT_EQ(mine.completed, 0);
    EXPECT_LT(part.size(), sent.size());
    EXPECT_EQ(part.find('Z'), std::string::npos) << "a byte of the other file was sent";
    EXPECT_EQ(sent.compare(0, part.size(), part), 0) << "what came is the old file's start";
  }
  otherServer.close();
}

// On a file system that keeps whole seconds, a file written over in place
// in the second its download began (other bytes, the same size) keeps its
// every time: the parked download ends with an error, not with the old
// file's start and the new one's rest. A file of a second gone by goes on
// whole after its wait.
TEST(FileServerWholeSecondsTest, AParkedDownloadOfAFileWrittenOverInItsSecondEndsWithAnError)
{
  WholeSecondFileSystem fileSystem;
  if (!fileSystem.reason().empty())
    GTEST_SKIP() << fileSystem.reason();
  const std::string base = fileSystem.folder("served");
  RyServerBase server(false, "WholeSeconds");
  RyServerHandlerFiles files(&server, base.c_str());
  ASSERT_TRUE(server.open(0, "127.0.0.1"));
  server.setSendQueueBounds(64 * 1024, 1024 * 1024, 600000);
  const size_t size = 8 * 1024 * 1024;
  const std::string other(size, 'Z');

  // The hard case needs the write, the download's start, its wait and the
  // write over in one second: tried again where a second went by.
  bool wasInOneSecond = false;
  for (int attempt = 0; attempt < 3 && !wasInOneSecond; ++attempt)
  {
    SCOPED_TRACE("attempt " + std::to_string(attempt));
    const std::string suffix = std::to_string(attempt) + ".bin";
    const std::string older = numberedLines(1, size);
    const std::string victim = numberedLines(2, size);
    writeFile(base + "/older" + suffix, older);
    WholeSecondFileSystem::startOfASecond();
    const std::string victimPath = base + "/victim" + suffix;
    writeFile(victimPath, victim);
    struct stat written;
    ASSERT_EQ(::stat(victimPath.c_str(), &written), 0);

    std::vector<std::unique_ptr<ServerTestPeer>> peers;
    for (const char *name : {"older", "victim"})
    {
      peers.emplace_back(new ServerTestPeer);
      ASSERT_TRUE(peers.back()->connectAndLogin(server));
      peers.back()->setReceiveBuffer(256 * 1024);
      peers.back()->send(fileRequest(peers.back()->command("getFile"), name + suffix));
    }
    RyTime filling;
    while (server.getQueuedReplyBytes() < 2 * 64 * 1024 && filling.msecSince() < 20000)
      server.loopOnce();
    ASSERT_GE(server.getQueuedReplyBytes(), 2 * 64 * 1024);
    parkDownloads(server, &files, suffix);
    if (HasFatalFailure())
      return;

    const int fd = ::open(victimPath.c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::pwrite(fd, other.data(), other.size(), 0), static_cast<ssize_t>(other.size()));
    ::close(fd);
    struct stat over;
    ASSERT_EQ(::stat(victimPath.c_str(), &over), 0);
    wasInOneSecond = over.st_ctim.tv_sec == written.st_ctim.tv_sec &&
                     over.st_ctim.tv_nsec == written.st_ctim.tv_nsec &&
                     over.st_mtim.tv_sec == written.st_mtim.tv_sec && over.st_size == written.st_size;

    // The clients read again.
    const std::string *sent[] = {&older, &victim};
    for (size_t i = 0; i < peers.size(); ++i)
    {
      const bool isVictim = i == 1;
      SCOPED_TRACE(isVictim ? "written over" : "of a second gone by");
      ServerTestPeer &peer = *peers[i];
      const unsigned int getFile = peer.command("getFile");
      Downloads mine;
      ASSERT_TRUE(peer.pumpUntil(server, [&]() {
        mine.read(peer.myPackets, getFile);
        return mine.completed > 0 || !mine.refusals.empty();
      }));
      const std::string &part = mine.data[(isVictim ? "victim" : "older") + suffix];
      if (!isVictim)
      {
        EXPECT_TRUE(mine.refusals.empty());
        EXPECT_TRUE(part == *sent[i]) << "the file sent whole, in order, after its wait";
        continue;
      }
      EXPECT_EQ(mine.refusals, std::vector<int>{RyServerHandlerFiles::RETURN_IO_ERROR});
      EXPECT_EQ(mine.completed, 0);
      EXPECT_LT(part.size(), sent[i]->size());
      EXPECT_EQ(part.find('Z'), std::string::npos) << "a byte of the other file was sent";
      EXPECT_EQ(sent[i]->compare(0, part.size(), part), 0) << "what came is the old file's start";
    }
  }
  EXPECT_TRUE(wasInOneSecond) << "the file was never written over in the second of its start";
  server.close();
}

TEST_F(BoundsFixture, ALongListingGoesOutInSlicesWhileOthersAreServed)
{
  const int count = 5000;
  base.write("big/zzz-folder/inside.txt", "x");
  for (int i = 0; i < count; ++i)
  {
    std::string path = base.file("big/entry-" + std::to_string(i) + ".txt");
    int fd = ::open(path.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    ::close(fd);
  }
  base.write("small/one.txt", "1");
  ServerTestPeer hostile;
  ASSERT_TRUE(hostile.connectAndLogin(server));
  ServerTestPeer other;
  ASSERT_TRUE(other.connectAndLogin(server));
  const unsigned int multiple = hostile.command("getDirListingMultiplePackets");
  const unsigned int single = hostile.command("getDirListing");

  hostile.send(listingRequest(multiple, "big"));
  other.send(listingRequest(single, "small"));
  // One turn: the other client's listing is answered whole, the long one
  // has gone out in part only.
  RyTime start;
  while (start.msecSince() < 2000)
  {
    hostile.poll();
    other.poll();
    if (!other.myPackets.empty())
      break;
    server.loopOnce();
  }
  // Whatever the server wrote in that turn has arrived by now.
  for (int i = 0; i < 20; ++i)
  {
    RyUtil::sleep(1);
    hostile.poll();
  }
  ASSERT_EQ(other.myPackets.size(), 1u);
  bool ended = false;
  for (RyNetPacket &packet : hostile.myPackets)
    ended = ended || packet.getDataLength() == 0;
  EXPECT_FALSE(ended) << "the whole listing went out in one turn";

  // The rest follows at later turns: every entry exactly once, folders and
  // files told apart, then the empty packet.
  std::map<std::string, int> seen;
  std::set<std::string> folders;
  ASSERT_TRUE(hostile.pumpUntil(server, [&]() {
    for (RyNetPacket &packet : hostile.myPackets)
      if (packet.getDataLength() == 0)
        ended = true;
    return ended;
  }));
  for (RyNetPacket &packet : hostile.myPackets)
  {
    if (packet.getCommand() != multiple || packet.getDataLength() == 0)
      continue;
    packet.resetRead();
    ASSERT_EQ(packet.readUInt16(), 0);
    char text[2048];
    packet.bufToStr(text, sizeof(text));
    ASSERT_STREQ(text, "big");
    uint16_t n = packet.readUInt16();
    for (uint16_t i = 0; i < n; ++i)
    {
      int8_t kind = packet.readInt8();
      packet.bufToStr(text, sizeof(text));
      packet.readUInt32();
      packet.readUInt32();
      packet.readUInt32();
      ++seen[text];
      if (kind == 1)
        folders.insert(text);
    }
    ASSERT_TRUE(packet.isValid());
  }
  EXPECT_EQ(seen.size(), static_cast<size_t>(count + 1));
  for (const auto &entry : seen)
    EXPECT_EQ(entry.second, 1) << entry.first;
  EXPECT_EQ(folders, std::set<std::string>{"zzz-folder"});

  // The one-packet listing of the same folder: also in slices, and what
  // does not fit is left out, folders first.
  hostile.myPackets.clear();
  hostile.send(listingRequest(single, "big"));
  server.loopOnce();
  EXPECT_FALSE(hostile.cameDuring(server, static_cast<uint16_t>(single), 1));
  RyNetPacket reply;
  ASSERT_TRUE(hostile.take(server, static_cast<uint16_t>(single), &reply));
  EXPECT_EQ(reply.readUInt16(), 0);
  char text[2048];
  reply.bufToStr(text, sizeof(text));
  EXPECT_STREQ(text, "big");
  ASSERT_EQ(reply.readUInt16(), 1);
  reply.bufToStr(text, sizeof(text));
  EXPECT_STREQ(text, "zzz-folder");
  reply.readUInt32();
  reply.readUInt32();
  reply.readUInt32();
  uint16_t fileCount = reply.readUInt16();
  EXPECT_GT(fileCount, 100);
  EXPECT_LT(fileCount, count);
}

TEST_F(BoundsFixture, PeriodicRequestsOfOneShotCommandsAreRefused)
{
  LogCapture capture(RyLog::Normal);
  base.write("notes.txt", "notes\n");
  ServerTestPeer peer;
  ASSERT_TRUE(peer.connectAndLogin(server));
  struct Case
  {
    const char *name;
    bool withFile;
  };
  const std::vector<Case> cases = {{"getDirListing", false},
                                   {"getDirListingMultiplePackets", false},
                                   {"getFile", true},
                                   {"deleteFile", true}};
  for (const Case &c : cases)
  {
    const unsigned int command = peer.command(c.name);
    ASSERT_NE(command, 0u) << c.name;
    // A request (command 129) for the command every 0 ms.
    RyNetPacket request;
    request.setCommand(129);
    request.writeUInt16(static_cast<uint16_t>(command));
    request.writeInt32(0);
    request.writeString(c.withFile ? "notes.txt" : "");
    if (c.withFile)
      request.writeUInt16(0);
    peer.send(request);
    EXPECT_FALSE(peer.cameDuring(server, static_cast<uint16_t>(command), 30)) << c.name;
    EXPECT_EQ(server.getFrequency(command), -2) << c.name;
  }
  EXPECT_TRUE(LogCapture::contains("asked for command getDirListing every 0 ms, which is not "
                                   "meant to repeat; refused"));
  // The file is still there; the commands sent once still work.
  EXPECT_EQ(ScratchDir::read(base.file("notes.txt")), "notes\n");
  peer.send(listingRequest(peer.command("getDirListing"), ""));
  RyNetPacket reply;
  ASSERT_TRUE(peer.take(server, static_cast<uint16_t>(peer.command("getDirListing")), &reply));
  EXPECT_EQ(reply.readUInt16(), 0);
}

namespace
{
// Runs in a child process whose descriptor limit is lowered for real; the
// result is the number of the check that failed, 0 when all held.
int serveUnderALowDescriptorLimit()
{
  LogCapture capture(RyLog::Normal);
  ScratchDir base;
  const std::string big(1 << 19, 'b');
  for (int i = 0; i < 60; ++i)
    base.write("big" + std::to_string(i) + ".bin", big);
  RyServerBase server(false, "Limited");
  RyServerHandlerFiles files(&server, base.path().c_str());
  files.setDescriptorReserve(16);
  if (!server.open(0, "127.0.0.1"))
    return 1;
  rlimit limit;
  getrlimit(RLIMIT_NOFILE, &limit);
  limit.rlim_cur = static_cast<rlim_t>(lowestFreeDescriptor() + 40);
  if (setrlimit(RLIMIT_NOFILE, &limit) != 0)
    return 2;

  // A peer asks for 60 large files in one write and never reads: before,
  // each was opened at once and held while the peer did not read.
  ServerTestPeer hostile;
  if (!hostile.connectAndLogin(server))
    return 3;
  std::string burst;
  for (int i = 0; i < 60; ++i)
    burst += bytesOf(fileRequest(hostile.command("getFile"), "big" + std::to_string(i) + ".bin"));
  hostile.sendRaw(burst.data(), burst.size());
  for (int turn = 0; turn < 50; ++turn)
    server.loopOnce();

  // Eight more clients connect and log in all the same.
  std::vector<std::unique_ptr<ServerTestPeer>> others;
  for (int i = 0; i < 8; ++i)
  {
    others.emplace_back(new ServerTestPeer);
    if (!others.back()->connectAndLogin(server))
      return 4;
  }

  // Out of descriptors altogether: a connection waits in the backlog, and
  // the failure to accept it is logged once, not once per turn.
  std::vector<int> filler;
  for (int fd; (fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;)
    filler.push_back(fd);
  ::close(filler.back());
  filler.pop_back();
  RySocket late;
  if (!late.connect("127.0.0.1", server.getTcpPort(), RySocket::TCP))
    return 5;
  for (int turn = 0; turn < 100; ++turn)
    server.loopOnce();
  int lines = 0;
  for (const std::string &line : LogCapture::lines())
    lines += line.find("Could not accept a connection") != std::string::npos;
  if (lines != 1)
    return 6;
  for (int fd : filler)
    ::close(fd);
  const int clients = server.getNumClients();
  for (int turn = 0; turn < 100 && server.getNumClients() == clients; ++turn)
    server.loopOnce();
  if (server.getNumClients() != clients + 1)
  {
    // What the server said shows why (a client lost, the newcomer refused).
    std::fprintf(stderr, "clients before %d, after %d; the server's log:\n", clients,
                 server.getNumClients());
    for (const std::string &line : LogCapture::lines())
      std::fprintf(stderr, "  %s\n", line.c_str());
    return 7;
  }
  server.close();
  return 0;
}
}

TEST(FileServerDescriptorTest, APeerCannotTakeTheDescriptorsNewClientsNeed)
{
  // The limit is lowered in a child, so that this process keeps its own.
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0)
    _exit(serveUnderALowDescriptorLimit());
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the check that failed";
}
