#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <atomic>
#include <cstdio>
#include <fstream>
#include <memory>
#include <thread>
#include <string>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "LogCapture.h"
#include "RyMapSimple.h"
#include "RyNetPacket.h"
#include "RyServerBase.h"
#include "RyServerHandlerFiles.h"
#include "RyTempFile.h"
#include "RyUtil.h"
#include "ScratchDir.h"
#include "ServerTestPeer.h"

// Our file server against a scripted peer on 127.0.0.1 that writes the
// packets of the file requests by hand, the server's loop turned in the
// test's own thread.

namespace
{
using Handler = RyServerHandlerFiles;

struct FileServerPeer : public ::testing::Test
{
  /// Starts the server on the base folder and logs the peer in.
  void start()
  {
    files.reset(new RyServerHandlerFiles(&server, base.path().c_str()));
    ASSERT_TRUE(server.open(0, "127.0.0.1"));
    ASSERT_TRUE(peer.connectAndLogin(server));
  }
  void TearDown() override { server.close(); }

  /// Sends a request carrying one string (and, for a download, uint16 0).
  void request(const char *name, const std::string &text, bool withZero = false)
  {
    RyNetPacket packet;
    packet.setCommand(static_cast<uint16_t>(peer.command(name)));
    packet.writeString(text.c_str());
    if (withZero)
      packet.writeUInt16(0);
    peer.send(packet);
  }
  /// The first uint16 of the next reply to the request (and the reply,
  /// read from its start).
  int replyCode(const char *name, RyNetPacket *reply = nullptr)
  {
    RyNetPacket packet;
    if (!peer.take(server, static_cast<uint16_t>(peer.command(name)), &packet))
      return -1000;
    if (reply != nullptr)
      *reply = packet;
    return packet.readUInt16();
  }
  int getFile(const std::string &path)
  {
    request("getFile", path, true);
    return replyCode("getFile");
  }
  int listing(const std::string &path)
  {
    request("getDirListing", path);
    return replyCode("getDirListing");
  }
  int deleteFile(const std::string &path)
  {
    request("deleteFile", path);
    return replyCode("deleteFile");
  }
  /// One whole straight upload: start, one chunk, end; the code of the
  /// first answer.
  int putFile(const std::string &path, const std::string &data)
  {
    const uint16_t command = static_cast<uint16_t>(peer.command("putFile"));
    RyNetPacket start;
    start.setCommand(command);
    start.writeUInt16(0);
    start.writeString(path.c_str());
    peer.send(start);
    RyNetPacket chunk;
    chunk.setCommand(command);
    chunk.writeUInt16(1);
    chunk.writeString(path.c_str());
    chunk.writeUInt32(static_cast<uint32_t>(data.size()));
    chunk.writeBytes(data.data(), static_cast<int>(data.size()));
    peer.send(chunk);
    RyNetPacket end;
    end.setCommand(command);
    end.writeUInt16(2);
    end.writeString(path.c_str());
    peer.send(end);
    return replyCode("putFile");
  }
  /// A whole download: the code, and the file's bytes when it is 0.
  int download(const std::string &path, std::string *data)
  {
    request("getFile", path, true);
    data->clear();
    while (true)
    {
      RyNetPacket reply;
      const int code = replyCode("getFile", &reply);
      if (code != 0)
        return code;
      reply.readUInt16();
      char name[2048];
      reply.bufToStr(name, sizeof(name));
      const uint32_t length = reply.readUInt32();
      if (length == 0 || !reply.isValid())
        return reply.isValid() ? 0 : -1;
      std::string chunk(length, '\0');
      reply.bufToData(&chunk[0], static_cast<int>(length));
      *data += chunk;
    }
  }
  /// The names of a listing's reply, or its code when it was refused.
  std::vector<std::string> listed(const std::string &path, int *code)
  {
    request("getDirListing", path);
    RyNetPacket reply;
    *code = replyCode("getDirListing", &reply);
    std::vector<std::string> names;
    if (*code != 0)
      return names;
    reply.readUInt16();
    char text[2048];
    reply.bufToStr(text, sizeof(text));
    for (int kind = 0; kind < 2; ++kind)
    {
      const uint16_t count = reply.readUInt16();
      for (uint16_t i = 0; i < count && reply.isValid(); ++i)
      {
        reply.bufToStr(text, sizeof(text));
        names.push_back(text);
        reply.readUInt32();
        reply.readUInt32();
        reply.readUInt32();
      }
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  ScratchDir base;
  ScratchDir outside;
  RyServerBase server{false, "Files"};
  std::unique_ptr<RyServerHandlerFiles> files;
  ServerTestPeer peer;
};

std::vector<std::string> namesIn(const std::string &dir)
{
  std::vector<std::string> names;
  DIR *folder = opendir(dir.c_str());
  if (folder == nullptr)
    return names;
  while (const dirent *entry = readdir(folder))
    if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
      names.push_back(entry->d_name);
  closedir(folder);
  return names;
}

bool exists(const std::string &path)
{
  struct stat info;
  return lstat(path.c_str(), &info) == 0;
}
}

TEST_F(FileServerPeer, HiddenNamesAreRefusedForEveryRequest)
{
  LogCapture capture;
  base.write(".hidden", "hidden\n");
  base.write("sub/.users.txt", "user admin secret\n");
  base.write(".git/config", "config\n");
  base.write("sub/plain.txt", "plain\n");
  base.write("notes.txt", "notes\n");
  // The name of an upload's temporary file (refused by its name; this one,
  // left over, is also gone at start).
  base.write("sub/.plain.txt.part.Ab12Cd", "half");
  // Links with plain names that lead to hidden ones.
  ASSERT_EQ(symlink(".hidden", base.file("shown").c_str()), 0);
  ASSERT_EQ(symlink(".git", base.file("gitlink").c_str()), 0);
  start();

  const int badName = Handler::RETURN_BAD_NAME;
  struct Case
  {
    std::string path;
    int code;
  };
  const std::vector<Case> downloads = {
    {".hidden", badName},      {"./.hidden", badName},       {"sub/.users.txt", badName},
    {".git/config", badName},  {"sub/../.hidden", badName},  {"sub\\.users.txt", badName},
    {"shown", badName},        {"gitlink/config", badName},  {".nothing", badName},
    {"sub/.plain.txt.part.Ab12Cd", badName},
    // Plain names stay served, also through a "." component.
    {"notes.txt", 0},          {"./sub/plain.txt", 0}};
  for (const Case &c : downloads)
    EXPECT_EQ(getFile(c.path), c.code) << c.path;

  const std::vector<Case> listings = {{".git", badName},     {"./.git", badName},
                                      {"gitlink", badName},  {"sub/.", 0},
                                      {"", 0},               {"sub", 0}};
  for (const Case &c : listings)
    EXPECT_EQ(listing(c.path), c.code) << c.path;
  // The top folder's listing shows neither the hidden names nor the links
  // to them.
  request("getDirListing", "");
  RyNetPacket reply;
  ASSERT_EQ(replyCode("getDirListing", &reply), 0);
  reply.resetRead();
  reply.readUInt16();
  char text[2048];
  reply.bufToStr(text, sizeof(text));
  std::vector<std::string> listed;
  for (int kind = 0; kind < 2; ++kind)
  {
    uint16_t count = reply.readUInt16();
    for (uint16_t i = 0; i < count && reply.isValid(); ++i)
    {
      reply.bufToStr(text, sizeof(text));
      listed.push_back(text);
      reply.readUInt32();
      reply.readUInt32();
      reply.readUInt32();
    }
  }
  ASSERT_TRUE(reply.isValid());
  std::sort(listed.begin(), listed.end());
  EXPECT_EQ(listed, (std::vector<std::string>{"notes.txt", "sub"}));

  const int uploadBadName = Handler::UPLOAD_BAD_NAME;
  const std::vector<Case> uploads = {{".hidden", uploadBadName},
                                     {"sub/.users.txt", uploadBadName},
                                     {".git/config", uploadBadName},
                                     {".new", uploadBadName},
                                     {"gitlink/new.txt", uploadBadName},
                                     {"./sub/new.txt", 0}};
  for (const Case &c : uploads)
    EXPECT_EQ(putFile(c.path, "overwritten"), c.code) << c.path;
  EXPECT_EQ(ScratchDir::read(base.file(".hidden")), "hidden\n");
  EXPECT_EQ(ScratchDir::read(base.file("sub/.users.txt")), "user admin secret\n");
  EXPECT_EQ(ScratchDir::read(base.file(".git/config")), "config\n");
  EXPECT_FALSE(exists(base.file(".new")));
  EXPECT_FALSE(exists(base.file(".git/new.txt")));
  EXPECT_EQ(ScratchDir::read(base.file("sub/new.txt")), "overwritten");

  const std::vector<Case> deletions = {{".hidden", badName},
                                       {"sub/.users.txt", badName},
                                       {".git/config", badName},
                                       {"gitlink/config", badName},
                                       {"sub/new.txt", 0}};
  for (const Case &c : deletions)
    EXPECT_EQ(deleteFile(c.path), c.code) << c.path;
  EXPECT_TRUE(exists(base.file(".hidden")));
  EXPECT_TRUE(exists(base.file("sub/.users.txt")));
  EXPECT_TRUE(exists(base.file(".git/config")));
  EXPECT_FALSE(exists(base.file("sub/new.txt")));
}

namespace
{
/// A temporary file whose writer is gone without a word, as when the
/// server is killed during an upload: the file stays, unlocked.
struct CutShortTempFile : public RyTempFile
{
  void die()
  {
    ::close(myFd);
    myFd = -1;
    myTempName.clear();
  }
};

/// Leaves a temporary file for the target as a killed writer would; its
/// bare name.
std::string leaveTempFile(const std::string &target)
{
  CutShortTempFile file;
  if (!file.open(target.c_str()) || !file.write("part", 4))
    return "";
  std::string name = file.getTempName();
  file.die();
  return name.substr(name.find_last_of('/') + 1);
}
}

TEST_F(FileServerPeer, TemporaryFilesLeftByAKilledServerAreRemovedAtStart)
{
  LogCapture capture;
  const std::string longName(255, 'l');
  std::vector<std::string> stale = {".x.part.Ab12Cd", "maps/.office.map.part.Q1w2E3",
                                    "maps/old/.2007.map.part.zzzzzz"};
  for (const std::string &name : stale)
    base.write(name, "stale");
  // Left by uploads of a server that was killed, one of them under the
  // longest name the folder takes.
  for (const std::string &target : {std::string("office.map"), longName})
  {
    const std::string left = leaveTempFile(base.file("maps/" + target));
    ASSERT_FALSE(left.empty()) << target.size();
    stale.push_back("maps/" + left);
  }
  base.write("maps/office.map", "office\n");
  // Not ours, or not a left-over: each stays as it is.
  const std::vector<std::string> kept = {
    ".hidden", "x.part.ABCDEF", ".y.part.ABC", ".z.part.ABCDEF.bak", ".part.ABCDEF",
    ".w.part.AB-DEF", ".cache/.a.part.ABCDEF", "maps/.notes"};
  for (const std::string &name : kept)
    base.write(name, "kept");
  outside.write("target.txt", "target");
  ASSERT_EQ(symlink(outside.file("target.txt").c_str(), base.file(".l.part.ABCDEF").c_str()), 0);
  ASSERT_EQ(mkdir(base.file(".d.part.ABCDEF").c_str(), 0700), 0);
  // A link into another tree is not followed.
  outside.write("tree/.o.part.ABCDEF", "theirs");
  ASSERT_EQ(symlink(outside.file("tree").c_str(), base.file("linked").c_str()), 0);
  // An upload another server is still writing.
  RyTempFile live;
  ASSERT_TRUE(live.open(base.file("maps/live.map").c_str()));
  // Someone else's file of the same form, where the test may make one.
  const bool asRoot = geteuid() == 0;
  if (asRoot)
  {
    base.write(".other.part.ABCDEF", "someone else's");
    ASSERT_EQ(chown(base.file(".other.part.ABCDEF").c_str(), 65534, 65534), 0);
  }

  start();

  for (const std::string &name : stale)
    EXPECT_FALSE(exists(base.file(name))) << name;
  EXPECT_TRUE(LogCapture::has(
    "RyServerHandlerFiles: Removed 5 temporary files left by uploads that never ended"));
  for (const std::string &name : kept)
    EXPECT_EQ(ScratchDir::read(base.file(name)), "kept") << name;
  EXPECT_TRUE(exists(base.file(".l.part.ABCDEF")));
  EXPECT_EQ(ScratchDir::read(outside.file("target.txt")), "target");
  EXPECT_TRUE(exists(base.file(".d.part.ABCDEF")));
  EXPECT_EQ(ScratchDir::read(outside.file("tree/.o.part.ABCDEF")), "theirs");
  EXPECT_TRUE(exists(live.getTempName()));
  if (asRoot)
  {
    EXPECT_TRUE(exists(base.file(".other.part.ABCDEF")));
  }
  EXPECT_EQ(ScratchDir::read(base.file("maps/office.map")), "office\n");

  // The live upload still ends well, and the server serves as before.
  ASSERT_TRUE(live.write("live", 4));
  EXPECT_TRUE(live.commit());
  EXPECT_EQ(getFile("maps/live.map"), 0);
  EXPECT_EQ(putFile("maps/office.map", "new office"), 0);
  EXPECT_EQ(ScratchDir::read(base.file("maps/office.map")), "new office");
}

TEST_F(FileServerPeer, UploadsTakeEveryNameTheFolderTakes)
{
  // 242 bytes: the temporary name just fits; from 243 bytes it is
  // shortened. "é" is two bytes, so its cut falls inside a character.
  std::string accented;
  for (int i = 0; i < 127; ++i)
    accented += "\xc3\xa9";
  const std::vector<std::string> names = {std::string(242, 'a'), std::string(243, 'b'),
                                          std::string(255, 'c'), accented,
                                          std::string(254, 'd') + "e"};
  base.write("maps/keep.map", "keep");
  start();
  for (const std::string &name : names)
  {
    const std::string data = "data of " + name.substr(0, 10);
    EXPECT_EQ(putFile("maps/" + name, data), 0) << name.size();
    EXPECT_EQ(ScratchDir::read(base.file("maps/" + name)), data) << name.size();
  }
  // No temporary file is left over, and the names are served back.
  EXPECT_EQ(namesIn(base.path() + "/maps").size(), names.size() + 1);
  for (const std::string &name : names)
    EXPECT_EQ(getFile("maps/" + name), 0) << name.size();

  // An upload under way of the longest name: its temporary file is one
  // the clean-up knows, within the name length, on a character boundary.
  const uint16_t command = static_cast<uint16_t>(peer.command("putFile"));
  for (const std::string &name : {std::string(255, 'x'), accented})
  {
    RyNetPacket begin;
    begin.setCommand(command);
    begin.writeUInt16(0);
    begin.writeString(("maps/" + name).c_str());
    peer.send(begin);
    std::string temp;
    ASSERT_TRUE(peer.pumpUntil(server, [&]() {
      for (const std::string &entry : namesIn(base.path() + "/maps"))
        if (entry[0] == '.')
          temp = entry;
      return !temp.empty();
    }));
    EXPECT_TRUE(RyTempFile::isTempName(temp.c_str())) << temp;
    EXPECT_LE(temp.size(), 255u);
    EXPECT_EQ(temp.compare(0, 11, "." + name.substr(0, 10)), 0) << temp;
    // Cut where a character starts: what stands before the "~" is whole.
    const std::string stem = temp.substr(1, temp.find('~') - 1);
    EXPECT_EQ(stem, name.substr(0, stem.size()));
    EXPECT_EQ(stem.size() % (name == accented ? 2 : 1), 0u) << temp;
    RyNetPacket cancel;
    cancel.setCommand(command);
    cancel.writeUInt16(3);
    cancel.writeString(("maps/" + name).c_str());
    peer.send(cancel);
    ASSERT_TRUE(peer.pumpUntil(server, [&]() { return !exists(base.file("maps/" + temp)); }));
  }
}

// A name the folder cannot hold as a file is refused at the upload's start,
// before the peer sends a byte of it, and no file of another name appears.
TEST_F(FileServerPeer, UploadNamesTheFolderCannotHoldAreRefusedBeforeAnyData)
{
  base.write("maps/keep.map", "keep");
  start();
  const uint16_t command = static_cast<uint16_t>(peer.command("putFile"));
  const std::vector<std::string> names = {"newdir/",
                                          "maps/",
                                          "maps/sub/",
                                          "newdir/.",
                                          "maps/keep.map/",
                                          std::string(256, 'n'),
                                          "maps/" + std::string(300, 'm'),
                                          "maps/" + std::string(128, 'x') + "\xc3\xa9" +
                                            std::string(127, 'y')};
  for (const std::string &name : names)
  {
    RyNetPacket begin;
    begin.setCommand(command);
    begin.writeUInt16(0);
    begin.writeString(name.c_str());
    peer.send(begin);
    EXPECT_EQ(replyCode("putFile"), Handler::UPLOAD_BAD_NAME) << name.size() << " " << name;
  }
  std::vector<std::string> top = namesIn(base.path());
  EXPECT_EQ(top, std::vector<std::string>{"maps"});
  EXPECT_EQ(namesIn(base.path() + "/maps"), std::vector<std::string>{"keep.map"});
  // Neither is a file deleted under a folder's name.
  EXPECT_EQ(deleteFile("maps/keep.map/"), Handler::RETURN_BAD_NAME);
  EXPECT_EQ(ScratchDir::read(base.file("maps/keep.map")), "keep");

  // Names the folder takes still go in, the longest among them.
  EXPECT_EQ(putFile("newdir", "a file"), 0);
  EXPECT_EQ(putFile("maps/" + std::string(255, 'k'), "long"), 0);
  EXPECT_EQ(ScratchDir::read(base.file("newdir")), "a file");
}

// Text a peer chooses (its user name, its file names) reaches the log with
// its control characters escaped: it cannot forge a line of its own.
TEST_F(FileServerPeer, PeerTextReachesTheLogEscaped)
{
  std::ofstream(base.path() + "/users.txt")
    << "UserInfoVersion1\nuser alice pw1 FileDownloading FileUploading RobotInfo\n";
  ASSERT_TRUE(server.loadUserInfo("users.txt", base.path().c_str()));
  LogCapture capture;
  files.reset(new RyServerHandlerFiles(&server, base.path().c_str()));
  ASSERT_TRUE(server.open(0, "127.0.0.1"));

  ASSERT_TRUE(peer.connectAndLogin(server, "alice", "pw1"));
  EXPECT_EQ(getFile("maps/a\nRyServerHandlerFiles: Sending file 'x'"), Handler::RETURN_BAD_NAME);
  request("deleteFile", "b\r\x1b]0;owned\x07");
  EXPECT_EQ(replyCode("deleteFile"), Handler::RETURN_BAD_NAME);
  // The name a client gives itself shows in every later line of its own.
  request("identSetSelfIdentifier", "me\nFilesBase: Server shutting down.");
  ASSERT_TRUE(peer.pumpUntil(server, [&]() {
    return LogCapture::contains("(selfID me\\x0aFilesBase: Server shutting down.)");
  }));

  const std::string forged = "FileServerClient_10.0.0.9: Client connected from 10.0.0.9 with "
                             "user alice";
  ServerTestPeer guesser;
  RyNetPacket intro;
  ASSERT_TRUE(guesser.connect(server.getTcpPort()));
  ASSERT_TRUE(guesser.take(server, 2, &intro));
  guesser.login(guesser.readIntro(intro), "alice\n" + forged + "\x1b[2J", "pw1");
  ASSERT_TRUE(peer.pumpUntil(server, [&]() {
    guesser.poll();
    return LogCapture::contains("alice\\x0a" + forged + "\\x1b[2J");
  }));

  for (const std::string &line : LogCapture::lines())
    for (char c : line)
      EXPECT_FALSE(static_cast<unsigned char>(c) < 0x20 && c != '\n') << line;
  for (const std::string &line : LogCapture::lines())
  {
    // A line may end in a newline of the logger's own, never hold one.
    const std::string body = line.substr(0, line.find_last_not_of('\n') + 1);
    EXPECT_EQ(body.find('\n'), std::string::npos) << line;
  }
  EXPECT_TRUE(LogCapture::contains("maps/a\\x0aRyServerHandlerFiles: Sending file 'x'"));
  EXPECT_TRUE(LogCapture::contains("b\\x0d\\x1b]0;owned\\x07"));
}

// A map written beside the folder's files by a server that dies in the
// middle (the map changer's save) leaves only a hidden temporary file: it is
// neither listed nor served, and the next start removes it.
TEST_F(FileServerPeer, AMapWriteCutShortByACrashLeavesAFileTheCleanUpRemoves)
{
  base.write("maps/office.map", "2D-Map\nDATA\n0 0\n");
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0)
  {
    // The write stops dead once the file passes 64 KiB, as a kill -9 would
    // stop it: nothing is cleaned up.
    struct rlimit noCore = {0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    struct rlimit small = {65536, 65536};
    setrlimit(RLIMIT_FSIZE, &small);
    signal(SIGXFSZ, SIG_DFL);
    RyMapSimple map(nullptr);
    std::vector<RyPose> points;
    for (int i = 0; i < 200000; ++i)
      points.push_back(RyPose(i, -i));
    map.setPoints(&points, "", true);
    map.writeFile(base.file("maps/office.map").c_str());
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << status;

  std::vector<std::string> names = namesIn(base.path() + "/maps");
  std::sort(names.begin(), names.end());
  ASSERT_EQ(names.size(), 2u);
  EXPECT_EQ(names[1], "office.map");
  EXPECT_TRUE(RyTempFile::isTempName(names[0].c_str())) << names[0];
  EXPECT_EQ(names[0].compare(0, 12, ".office.map."), 0) << names[0];
  EXPECT_EQ(ScratchDir::read(base.file("maps/office.map")), "2D-Map\nDATA\n0 0\n");

  start();
  EXPECT_EQ(namesIn(base.path() + "/maps"), std::vector<std::string>{"office.map"});
  EXPECT_EQ(getFile("maps/" + names[0]), Handler::RETURN_BAD_NAME);
}

// Links inside the folder lead where they lead; a link that leads out of it,
// however it gets there, is refused with the code of a path outside.
TEST_F(FileServerPeer, LinksAreFollowedOnlyWhileTheyStayInsideTheFolder)
{
  LogCapture capture;
  base.write("maps/office.map", "office\n");
  base.write("maps/old/2007.map", "old\n");
  outside.write("secret.txt", "secret\n");
  const std::string absoluteBase = base.path();
  struct Link
  {
    const char *name;
    std::string target;
  };
  const std::vector<Link> links = {
    {"office", "maps/office.map"},
    {"mapdir", "maps"},
    {"absolute", absoluteBase + "/maps/old"},
    {"chain", "office"},
    {"maps/up", "../maps/old/2007.map"},
    {"maps/escape", "../../" + outside.path().substr(outside.path().find_last_of('/') + 1)},
    {"away", outside.path()},
    {"awayfile", outside.file("secret.txt")},
    {"dotdot", absoluteBase + "/../" +
                 outside.path().substr(outside.path().find_last_of('/') + 1)},
    {"loop1", "loop2"},
    {"loop2", "loop1"},
    {"dangling", "maps/none.map"},
    {"top", "."},
  };
  for (const Link &link : links)
    ASSERT_EQ(symlink(link.target.c_str(), base.file(link.name).c_str()), 0) << link.name;
  start();

  const int notAllowed = Handler::RETURN_NOT_ALLOWED;
  const int notFound = Handler::RETURN_NOT_FOUND;
  struct Case
  {
    std::string path;
    int code;
    std::string data;
  };
  const std::vector<Case> downloads = {
    {"office", 0, "office\n"},          {"chain", 0, "office\n"},
    {"mapdir/office.map", 0, "office\n"}, {"absolute/2007.map", 0, "old\n"},
    {"maps/up", 0, "old\n"},            {"top/maps/office.map", 0, "office\n"},
    {"away/secret.txt", notAllowed, ""}, {"awayfile", notAllowed, ""},
    {"dotdot/secret.txt", notAllowed, ""}, {"maps/escape/secret.txt", notAllowed, ""},
    {"loop1", notFound, ""},            {"loop1/x", notFound, ""},
    {"dangling", notFound, ""}};
  for (const Case &c : downloads)
  {
    std::string data;
    EXPECT_EQ(download(c.path, &data), c.code) << c.path;
    EXPECT_EQ(data, c.data) << c.path;
  }

  int code = -1;
  EXPECT_EQ(listed("mapdir", &code), (std::vector<std::string>{"office.map", "old", "up"}));
  EXPECT_EQ(code, 0);
  EXPECT_EQ(listed("absolute", &code), std::vector<std::string>{"2007.map"});
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(listed("away", &code).empty());
  EXPECT_EQ(code, notAllowed);
  // The top lists the links that stay inside and leaves out the others.
  EXPECT_EQ(listed("", &code), (std::vector<std::string>{"absolute", "chain", "mapdir", "maps",
                                                           "office", "top"}));

  // Uploads and deletions through a folder link land inside; at the link
  // itself they are refused (a link is neither written over nor removed).
  EXPECT_EQ(putFile("mapdir/new.map", "new"), 0);
  EXPECT_EQ(ScratchDir::read(base.file("maps/new.map")), "new");
  EXPECT_EQ(putFile("away/new.map", "new"), Handler::UPLOAD_NOT_ALLOWED);
  EXPECT_EQ(putFile("office", "over"), Handler::UPLOAD_BAD_NAME);
  EXPECT_EQ(putFile("loop1/x", "x"), Handler::UPLOAD_NO_FOLDER);
  // A folder that is a file holds nothing to write, read or delete.
  EXPECT_EQ(putFile("maps/office.map/x", "x"), Handler::UPLOAD_TEMP_ERROR);
  EXPECT_EQ(putFile("maps/office.map/x/y", "x"), Handler::UPLOAD_NO_FOLDER);
  EXPECT_EQ(deleteFile("office/x"), notFound);
  EXPECT_EQ(deleteFile("absolute/2007.map"), 0);
  EXPECT_FALSE(exists(base.file("maps/old/2007.map")));
  EXPECT_EQ(deleteFile("away/secret.txt"), notAllowed);
  EXPECT_EQ(deleteFile("office"), Handler::RETURN_BAD_NAME);
  EXPECT_EQ(ScratchDir::read(outside.file("secret.txt")), "secret\n");
  EXPECT_EQ(namesIn(outside.path()), std::vector<std::string>{"secret.txt"});
  EXPECT_EQ(ScratchDir::read(base.file("maps/office.map")), "office\n");
}

// The attack itself: a folder the requests walk through is swapped, over
// and over, with a link to a folder outside while listings, deletions,
// uploads and downloads of its files go on. Whatever a request meets, it
// never reads, lists, writes or removes anything outside, nor leaves anything
// there.
TEST_F(FileServerPeer, AFolderSwappedWithALinkOutsideNeverLeadsOutside)
{
  LogCapture capture(RyLog::Terse);
  const std::string secret = "outside, not to be touched";
  base.write("sub/victim.txt", "inside");
  outside.write("victim.txt", secret);
  outside.write("outside-only.txt", secret);
  ASSERT_EQ(symlink(outside.path().c_str(), base.file("lnk").c_str()), 0);
  // The real folder, wherever its name is at the moment.
  const int subFd = open(base.file("sub").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(subFd, 0);
  start();

  std::atomic<bool> stop{false};
  std::atomic<long> swaps{0};
  std::thread swapper([&]() {
    const std::string sub = base.file("sub");
    const std::string lnk = base.file("lnk");
    while (!stop)
      if (renameat2(AT_FDCWD, sub.c_str(), AT_FDCWD, lnk.c_str(), RENAME_EXCHANGE) == 0)
        ++swaps;
  });

  int readOutside = 0;
  int listedOutside = 0;
  int deletedOutside = 0;
  int wroteOutside = 0;
  int servedInside = 0;
  auto restoreOutside = [&](int *count) {
    if (ScratchDir::read(outside.file("victim.txt")) != secret)
    {
      ++*count;
      outside.write("victim.txt", secret);
    }
  };
  // An upload waits for its file to reach the disk: fewer of them.
  const int rounds = 60;
  for (int round = 0; round < rounds; ++round)
  {
    std::string data;
    const int code = download("sub/victim.txt", &data);
    if (data == secret)
      ++readOutside;
    else if (code == 0)
      ++servedInside;
    ASSERT_NE(code, -1000) << round;
    int listCode = 0;
    const std::vector<std::string> names = listed("sub", &listCode);
    if (std::find(names.begin(), names.end(), "outside-only.txt") != names.end())
      ++listedOutside;
    ASSERT_NE(listCode, -1000) << round;

    ASSERT_NE(deleteFile("sub/victim.txt"), -1000) << round;
    restoreOutside(&deletedOutside);
    const int fd = openat(subFd, "victim.txt", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    ::close(fd);

    if (round % 3 == 0)
    {
      ASSERT_NE(putFile("sub/victim.txt", "uploaded"), -1000) << round;
      restoreOutside(&wroteOutside);
    }
  }
  stop = true;
  swapper.join();
  ::close(subFd);

  EXPECT_GT(swaps.load(), rounds);
  EXPECT_EQ(readOutside, 0);
  EXPECT_EQ(listedOutside, 0);
  EXPECT_EQ(deletedOutside, 0);
  EXPECT_EQ(wroteOutside, 0);
  std::vector<std::string> left = namesIn(outside.path());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"outside-only.txt", "victim.txt"}));
  EXPECT_EQ(ScratchDir::read(outside.file("victim.txt")), secret);
  // The swaps still leave many requests their folder.
  EXPECT_GT(servedInside, 0);
}
