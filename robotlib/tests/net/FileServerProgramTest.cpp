// The file server program (ryfileserver) as users start it: the maps it is
// told to serve or change must lie inside its folder, at its start and
// whenever it writes one; a link in the folder that leads elsewhere is
// refused.
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <algorithm>
#include <atomic>
#include <functional>
#include <iterator>
#include <list>
#include <mutex>
#include <thread>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include "RyClientBase.h"
#include "RyMapChangeDetails.h"
#include "RyMapChanger.h"
#include "RyMapFileIdentity.h"
#include "RyMapSimple.h"
#include "RyTime.h"
#include "RyUtil.h"
#include "InodeSteer.h"
#include "ScratchDir.h"
#include "WholeSecondFileSystem.h"
#include "../map/MapTestHelpers.h"

#ifdef RY_FILESERVER_PROGRAM
namespace
{
const char *MAP_TEXT = "2D-Map\n"
                       "MinPos: 0 0\n"
                       "MaxPos: 900 900\n"
                       "NumPoints: 3\n"
                       "PointsAreSorted: true\n"
                       "Resolution: 100\n"
                       "Vizev: Goal 100 200 0.000000 \"\" ICON \"G1\"\n"
                       "DATA\n"
                       "0 0\n"
                       "100 100\n"
                       "900 900\n";

/// The program started with arguments, its output going to a file; stopped
/// when the object goes.
class Program
{
public:
  Program(const std::vector<std::string> &args, const std::string &outputFile)
    : myOutput(outputFile)
  {
    myPid = fork();
    if (myPid == 0)
    {
      FILE *out = std::freopen(outputFile.c_str(), "w", stdout);
      if (out != nullptr)
        dup2(fileno(stdout), STDERR_FILENO);
      std::vector<char *> argv;
      argv.push_back(const_cast<char *>(RY_FILESERVER_PROGRAM));
      for (const std::string &arg : args)
        argv.push_back(const_cast<char *>(arg.c_str()));
      argv.push_back(nullptr);
      execv(RY_FILESERVER_PROGRAM, argv.data());
      _exit(127);
    }
  }
  ~Program()
  {
    if (myPid > 0 && !myEnded)
    {
      kill(myPid, SIGTERM);
      int status;
      waitpid(myPid, &status, 0);
    }
  }
  Program(const Program &) = delete;
  Program &operator=(const Program &) = delete;

  std::string output() const { return ScratchDir::read(myOutput); }
  /// The port it serves on, once it says so (0 when it ended or took too
  /// long).
  int port()
  {
    RyTime started;
    while (started.msecSince() < 20000 && !ended())
    {
      const std::string text = output();
      const std::string::size_type at = text.find(" port ");
      if (text.find("ryfileserver: serving") != std::string::npos && at != std::string::npos)
        return std::atoi(text.c_str() + at + 6);
      RyUtil::sleep(10);
    }
    return 0;
  }
  /// Waits for the program to end by itself; its exit code, or -1.
  int exitCode()
  {
    RyTime started;
    while (started.msecSince() < 20000 && !ended())
      RyUtil::sleep(10);
    return myEnded && WIFEXITED(myStatus) ? WEXITSTATUS(myStatus) : -1;
  }

private:
  bool ended()
  {
    if (!myEnded && myPid > 0 && waitpid(myPid, &myStatus, WNOHANG) == myPid)
      myEnded = true;
    return myEnded;
  }

  std::string myOutput;
  pid_t myPid = -1;
  bool myEnded = false;
  int myStatus = 0;
};

void writeText(const std::string &path, const std::string &text)
{
  FILE *file = std::fopen(path.c_str(), "wb");
  ASSERT_NE(file, nullptr) << path;
  std::fwrite(text.data(), 1, text.size(), file);
  std::fclose(file);
}

/// Writes the map as the map itself writes it, so that a change set that
/// changes nothing gives it back byte for byte.
void writeMap(const std::string &path)
{
  writeText(path, MAP_TEXT);
  RyMapSimple map(nullptr);
  ASSERT_TRUE(map.readFile(path.c_str()));
  ASSERT_TRUE(map.writeFile(path.c_str()));
}

/// An editor's change set to the served map: one point added to its own
/// copy, the identities of the copy before and after.
bool sendPointAdded(RyClientBase *client, const std::string &copyPath, const char *mapName,
                    int x)
{
  RyMapSimple editor(nullptr);
  if (!editor.readFile(copyPath.c_str()))
    return false;
  editor.setSourceFileName("robot", mapName);
  RyMapChangeDetails details;
  RyMapFileIdentity orig;
  editor.getMapId(&orig);
  details.setOrigMapId(orig);
  std::vector<RyPose> points = *editor.getPoints("");
  points.push_back(RyPose(x, 500));
  editor.setPoints(&points, "", false, &details);
  if (!editor.writeFile(copyPath.c_str()))
    return false;
  RyMapFileIdentity saved;
  editor.getMapId(&saved);
  details.setNewMapId(saved);
  RyMapChanger sender(client, editor.getInfoNames());
  return sender.sendMapChanges(&details);
}
}

namespace
{
/// Connects as the editor does to send a map's changes: whether the server
/// takes them.
bool connectAsEditor(RyClientBase *client, int port)
{
  // Named as the editor names its connection: after the robot, whose name
  // its copy of the map carries.
  client->setLogIdentity("robot");
  if (!client->blockingConnect("127.0.0.1", port, false))
    return false;
  client->runAsync();
  return client->hasData("processMapChanges");
}
}

TEST(FileServerProgram, AMapThatLeadsOutsideTheFolderIsRefusedAtStart)
{
  struct Case
  {
    const char *name;
    const char *option;
    const char *map;
    bool starts;
  };
  const std::vector<Case> cases = {
    {"changed map linked outside", "-changeMap", "linked.map", false},
    {"changed map in a folder linked outside", "-changeMap", "away/victim.map", false},
    {"served map linked outside", "-robotMap", "linked.map", false},
    {"changed map linked inside", "-changeMap", "inside.map", true},
    {"served map linked inside", "-robotMap", "inside.map", true},
    {"plain map", "-changeMap", "maps/office.map", true},
  };
  for (const Case &c : cases)
  {
    SCOPED_TRACE(c.name);
    ScratchDir folder;
    ScratchDir outside;
    writeMap(outside.file("victim.map"));
    const std::string victimText = ScratchDir::read(outside.file("victim.map"));
    writeMap(folder.write("maps/office.map", ""));
    ASSERT_EQ(symlink(outside.file("victim.map").c_str(), folder.file("linked.map").c_str()), 0);
    ASSERT_EQ(symlink(outside.path().c_str(), folder.file("away").c_str()), 0);
    ASSERT_EQ(symlink("maps/office.map", folder.file("inside.map").c_str()), 0);

    Program program({"-base", folder.path(), "-port", "0", c.option, c.map},
                    outside.file("output.txt"));
    if (c.starts)
    {
      EXPECT_GT(program.port(), 0) << program.output();
      continue;
    }
    EXPECT_EQ(program.exitCode(), 2) << program.output();
    EXPECT_NE(program.output().find("outside the folder"), std::string::npos)
      << program.output();
    EXPECT_EQ(ScratchDir::read(outside.file("victim.map")), victimText);
  }
}

TEST(FileServerProgram, ChangesToAMapThatNowLeadsOutsideTheFolderAreRefused)
{
  ScratchDir folder;
  ScratchDir outside;
  ScratchDir editorDir;
  writeMap(folder.file("office.map"));
  Program program({"-base", folder.path(), "-port", "0", "-changeMap", "office.map"},
                  outside.file("output.txt"));
  const int port = program.port();
  ASSERT_GT(port, 0) << program.output();

  RyClientBase client;
  ASSERT_TRUE(connectAsEditor(&client, port));

  // The map inside the folder takes the changes.
  maptest::writeCopy(editorDir.file("copy.map"), ScratchDir::read(folder.file("office.map")),
                     folder.file("office.map"));
  ASSERT_TRUE(sendPointAdded(&client, editorDir.file("copy.map"), "office.map", 450))
    << program.output();
  const std::string changed = ScratchDir::read(folder.file("office.map"));
  EXPECT_EQ(changed, ScratchDir::read(editorDir.file("copy.map")));

  // The map is replaced by a link to a file outside of the same text and
  // time, so that only where it lies tells it apart.
  writeText(outside.file("victim.map"), changed);
  struct stat known;
  ASSERT_EQ(stat(folder.file("office.map").c_str(), &known), 0);
  struct timeval times[2] = {{known.st_mtime, 0}, {known.st_mtime, 0}};
  ASSERT_EQ(utimes(outside.file("victim.map").c_str(), times), 0);
  ASSERT_EQ(unlink(folder.file("office.map").c_str()), 0);
  ASSERT_EQ(symlink(outside.file("victim.map").c_str(), folder.file("office.map").c_str()), 0);

  EXPECT_FALSE(sendPointAdded(&client, editorDir.file("copy.map"), "office.map", 650));
  EXPECT_EQ(ScratchDir::read(outside.file("victim.map")), changed);
  struct stat link;
  ASSERT_EQ(lstat(folder.file("office.map").c_str(), &link), 0);
  EXPECT_TRUE(S_ISLNK(link.st_mode));
  EXPECT_NE(program.output().find("no longer lies inside the folder"), std::string::npos)
    << program.output();
  client.stopRunning();
  client.disconnect();
}

namespace
{
/// The map's text and time, read through whichever of the two names holds
/// the file (the other holds the link): false when neither could be read.
bool readSwappedMap(const ScratchDir &folder, std::string *text, struct timespec *modified)
{
  for (int attempt = 0; attempt < 1000; ++attempt)
    for (const char *name : {"m.map", "swap"})
    {
      const int fd = ::open(folder.file(name).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
      if (fd < 0)
        continue;
      struct stat info;
      text->clear();
      char buffer[4096];
      ssize_t got;
      while ((got = ::read(fd, buffer, sizeof(buffer))) > 0)
        text->append(buffer, static_cast<size_t>(got));
      const bool ok = fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
      ::close(fd);
      if (ok)
      {
        *modified = info.st_mtim;
        return true;
      }
    }
  return false;
}
}

TEST(FileServerProgram, AMapSwappedWithALinkOutsideWhileChangesArriveChangesNothingOutside)
{
  ScratchDir folder;
  ScratchDir outside;
  ScratchDir editorDir;
  writeMap(folder.file("m.map"));
  writeMap(outside.file("target.map"));
  const std::string targetText = ScratchDir::read(outside.file("target.map"));
  ASSERT_EQ(symlink(outside.file("target.map").c_str(), folder.file("swap").c_str()), 0);
  Program program({"-base", folder.path(), "-port", "0", "-changeMap", "m.map"},
                  editorDir.file("output.txt"));
  const int port = program.port();
  ASSERT_GT(port, 0) << program.output();
  RyClientBase client;
  ASSERT_TRUE(connectAsEditor(&client, port));

  // A peer on the machine swaps the map with its link to the outside file,
  // back and forth, all the while the changes arrive.
  std::atomic<bool> swapping{true};
  std::atomic<long> swaps{0};
  std::thread swapper([&]() {
    while (swapping)
      if (renameat2(AT_FDCWD, folder.file("m.map").c_str(), AT_FDCWD, folder.file("swap").c_str(),
                    RENAME_EXCHANGE) == 0)
        ++swaps;
  });
  int applied = 0;
  for (int attempt = 0; attempt < 100; ++attempt)
  {
    std::string text;
    struct timespec modified;
    ASSERT_TRUE(readSwappedMap(folder, &text, &modified));
    writeText(editorDir.file("copy.map"), text);
    const struct timespec times[2] = {modified, modified};
    utimensat(AT_FDCWD, editorDir.file("copy.map").c_str(), times, 0);
    applied += sendPointAdded(&client, editorDir.file("copy.map"), "m.map", 10 + attempt);
  }
  swapping = false;
  swapper.join();
  client.stopRunning();
  client.disconnect();

  EXPECT_GT(swaps.load(), 100);
  // Nothing outside was written, not even a temporary file beside it.
  EXPECT_EQ(ScratchDir::read(outside.file("target.map")), targetText);
  DIR *dir = opendir(outside.path().c_str());
  ASSERT_NE(dir, nullptr);
  std::vector<std::string> names;
  while (dirent *entry = readdir(dir))
    if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
      names.push_back(entry->d_name);
  closedir(dir);
  EXPECT_EQ(names, std::vector<std::string>{"target.map"});
  // The map inside took the changes that met it in place.
  EXPECT_GT(applied, 0) << program.output();
}

TEST(FileServerProgram, ItsConnectionBoundsAreOptions)
{
  // Counts that are no counts are refused at start.
  for (const char *bad : {"0", "-3", "x", "12x", ""})
    for (const char *option : {"-connectionsPerUser", "-connectionsPerAddress"})
    {
      SCOPED_TRACE(std::string(option) + " " + bad);
      ScratchDir folder;
      Program program({"-base", folder.path(), "-port", "0", option, bad},
                      folder.file("output.txt"));
      EXPECT_EQ(program.exitCode(), 2) << program.output();
      EXPECT_NE(program.output().find("-connectionsPerUser"), std::string::npos);
    }

  ScratchDir folder;
  ScratchDir outside;
  writeText(outside.file("users.txt"),
            "UserInfoVersion1\nuser ann pw1 FileDownloading\nuser bob pw2 FileDownloading\n");
  Program program({"-base", folder.path(), "-port", "0", "-users", outside.file("users.txt"),
                   "-connectionsPerUser", "1", "-connectionsPerAddress", "2"},
                  outside.file("output.txt"));
  const int port = program.port();
  ASSERT_GT(port, 0) << program.output();
  struct Login
  {
    const char *user;
    const char *password;
    const char *refusal; // null: let in
  };
  const Login logins[] = {
    {"ann", "pw1", nullptr},
    {"ann", "pw1",
     "User ann has as many connections to this server as it allows one user (1); close one "
     "and try again."},
    {"bob", "pw2", nullptr},
    {"bob", "pw2",
     "Your address (127.0.0.1) has as many connections to this server as it allows one "
     "address (2); close one and try again."},
  };
  std::vector<std::unique_ptr<RyClientBase>> clients;
  for (const Login &login : logins)
  {
    SCOPED_TRACE(login.user);
    clients.emplace_back(new RyClientBase);
    RyClientBase &client = *clients.back();
    const bool in = client.blockingConnect("127.0.0.1", port, false, login.user, login.password);
    EXPECT_EQ(in, login.refusal == nullptr);
    if (login.refusal == nullptr)
      continue;
    EXPECT_EQ(client.getState(), RyClientBase::STATE_CONNECTION_REJECTED);
    EXPECT_EQ(client.getRejectionReason(), 4);
    EXPECT_STREQ(client.getRejectionText(), login.refusal);
  }
  for (auto &client : clients)
    client->disconnect();
}
namespace
{
/// The answers to a change set.
const int TAKEN = RyMapChanger::REPLY_SUCCESS;
const int REFUSED = RyMapChanger::REPLY_FAILURE;

/// The first number of each answer a client gets to one request.
class Answers
{
public:
  Answers() : myCB(this, &Answers::got) {}
  void watch(RyClientBase *client, const char *request) { client->addHandler(request, &myCB); }
  void got(RyNetPacket *packet)
  {
    std::lock_guard<std::mutex> guard(myMutex);
    myCodes.push_back(packet->readUInt16());
  }
  /// The next answer not taken yet (-1000 when none comes within 20 s).
  int next()
  {
    RyTime started;
    while (started.msecSince() < 20000)
    {
      {
        std::lock_guard<std::mutex> guard(myMutex);
        if (myCodes.size() > myTaken)
          return myCodes[myTaken++];
      }
      RyUtil::sleep(1);
    }
    return -1000;
  }

private:
  std::mutex myMutex;
  std::vector<int> myCodes;
  size_t myTaken = 0;
  RyFunctor1C<Answers, RyNetPacket *> myCB;
};

/// A client of the file service and of map changes, its requests packed
/// by hand so that a test can send them in any order. (Declared before the
/// connection it watches, so that it outlives the connection's thread.)
class FileClient
{
public:
  bool connect(int port)
  {
    if (!connectAsEditor(&myClient, port))
      return false;
    myDeletions.watch(&myClient, "deleteFile");
    myUploads.watch(&myClient, "putFileWithTimestamp");
    myChanges.watch(&myClient, "processMapChanges");
    return true;
  }
  ~FileClient()
  {
    myClient.stopRunning();
    myClient.disconnect();
  }

  int deleteFile(const std::string &name)
  {
    RyNetPacket packet;
    packet.writeString(name.c_str());
    myClient.requestOnce("deleteFile", &packet);
    return myDeletions.next();
  }
  /// The start and the data of an upload that keeps the time given.
  void beginUpload(const std::string &name, const std::string &data, time_t timestamp)
  {
    RyNetPacket start;
    start.writeUInt16(0);
    start.writeString(name.c_str());
    start.writeInt32(static_cast<int32_t>(timestamp));
    myClient.requestOnce("putFileWithTimestamp", &start);
    for (size_t at = 0; at < data.size(); at += 20000)
    {
      const size_t n = std::min<size_t>(20000, data.size() - at);
      RyNetPacket chunk;
      chunk.writeUInt16(1);
      chunk.writeString(name.c_str());
      chunk.writeUInt32(static_cast<uint32_t>(n));
      chunk.writeBytes(data.data() + at, static_cast<int>(n));
      myClient.requestOnce("putFileWithTimestamp", &chunk);
    }
  }
  int endUpload(const std::string &name)
  {
    RyNetPacket end;
    end.writeUInt16(2);
    end.writeString(name.c_str());
    myClient.requestOnce("putFileWithTimestamp", &end);
    return myUploads.next();
  }
  /// Sends packets of a change set.
  void sendChanges(const std::vector<RyNetPacket *> &packets)
  {
    for (RyNetPacket *packet : packets)
      myClient.requestOnce("processMapChanges", packet);
  }
  /// The answer to a change set's finish: TAKEN or
  /// REPLY_FAILURE.
  int changesAnswer() { return myChanges.next(); }

  RyClientBase *client() { return &myClient; }

private:
  Answers myDeletions;
  Answers myUploads;
  Answers myChanges;
  RyClientBase myClient;
};

/// An editor's change set (one point added to its copy of the map) as the
/// packets the editor sends, made against the copy as it is.
class PointAdded : public RyMapChanger
{
public:
  PointAdded(RyMapSimple *editor) : RyMapChanger(editor) {}
  /// claim, when given, changes what the set says of the file it makes.
  bool make(RyMapSimple *editor, const std::string &copyPath, int x,
            const std::function<void(RyMapFileIdentity *)> &claim = nullptr)
  {
    RyMapChangeDetails details;
    RyMapFileIdentity orig;
    editor->getMapId(&orig);
    std::vector<RyPose> points = *editor->getPoints("");
    points.push_back(RyPose(x, 500));
    editor->setPoints(&points, "", false, &details);
    if (!editor->writeFile(copyPath.c_str()))
      return false;
    RyMapFileIdentity saved;
    editor->getMapId(&saved);
    // Named as a map of the robot it came from: without source, the
    // original without its time; the new file's time (to the second) is
    // the server file's time too.
    orig.setSource("");
    orig.setTimestamp(-1);
    saved.setSource("");
    if (claim)
      claim(&saved);
    details.setOrigMapId(orig);
    details.setNewMapId(saved);
    return convertChangeDetailsToPacketList(&details, &myPackets);
  }
  ~PointAdded() override { deletePacketList(&myPackets); }
  /// The packets before the finish, and the finish.
  std::vector<RyNetPacket *> head() const
  {
    return std::vector<RyNetPacket *>(myPackets.begin(), std::prev(myPackets.end()));
  }
  std::vector<RyNetPacket *> finish() const { return {myPackets.back()}; }
  std::vector<RyNetPacket *> all() const { return {myPackets.begin(), myPackets.end()}; }

private:
  std::list<RyNetPacket *> myPackets;
};

/// The editor's copy of the served map: the server's file with its time,
/// read and named after the robot's file.
bool openCopy(const std::string &mapPath, const ScratchDir &editorDir, RyMapSimple *editor)
{
  maptest::writeCopy(editorDir.file("copy.map"), ScratchDir::read(mapPath), mapPath);
  if (!editor->readFile(editorDir.file("copy.map").c_str()))
    return false;
  editor->setSourceFileName("robot", "m.map");
  return true;
}

bool openCopy(const ScratchDir &folder, const ScratchDir &editorDir, RyMapSimple *editor)
{
  return openCopy(folder.file("m.map"), editorDir, editor);
}

bool exists(const std::string &path)
{
  struct stat info;
  return ::lstat(path.c_str(), &info) == 0;
}

/// The program taking the changes of m.map in its folder, and two clients
/// of it: another one and the editor.
class ChangeMapProgram : public ::testing::Test
{
protected:
  void SetUp() override { serve(folder.path()); }
  /// Starts the program on a map written in the base folder.
  void serve(const std::string &base)
  {
    writeMap(base + "/m.map");
    program.reset(new Program({"-base", base, "-port", "0", "-changeMap", "m.map"},
                              editorDir.file("output.txt")));
    const int port = program->port();
    ASSERT_GT(port, 0) << program->output();
    ASSERT_TRUE(other.connect(port));
    ASSERT_TRUE(editorClient.connect(port));
  }
  std::string output() const { return program->output(); }
  /// The editor's save of one more point on its copy, sent as a change
  /// set: the server's answer.
  int saveChange(RyMapSimple *editor, int x)
  {
    PointAdded set(editor);
    if (!set.make(editor, editorDir.file("copy.map"), x))
      return -1;
    editorClient.sendChanges(set.all());
    return editorClient.changesAnswer();
  }

  ScratchDir folder;
  ScratchDir editorDir;
  std::unique_ptr<Program> program;
  FileClient other;
  FileClient editorClient;
};
}

TEST_F(ChangeMapProgram, AMapReplacedUnderTheChangedOneIsReadAgainBeforeChangesAreTaken)
{
  // The map is replaced by another of the same size and the same time, its
  // new file given the old one's inode: by a client that deletes it and
  // uploads the other, or on the machine. The editor's change set made
  // against the old map is refused as made for another map, and the
  // replacement stays; a set made from the replacement is taken. Each
  // attack follows a change the server wrote with the sender's time, which
  // has no fraction of a second, as an upload's has none.
  FileClient &attacker = other;
  // The next file made in the folder takes the old map's inode where the
  // system has it to give.
  InodeSteer steer;
  struct Way
  {
    const char *what;
    std::function<void(const std::string &text, const struct stat &old)> replace;
  };
  const std::vector<Way> ways = {
    {"deleted and uploaded anew with the same time",
     [&](const std::string &text, const struct stat &old) {
       ASSERT_EQ(attacker.deleteFile("m.map"), 0);
       steer.toward(folder.path(), old.st_ino);
       attacker.beginUpload("m.map", text, old.st_mtime);
       ASSERT_EQ(attacker.endUpload("m.map"), 0);
     }},
    {"removed on the machine, and another made in its place with the same time",
     [&](const std::string &text, const struct stat &old) {
       ASSERT_EQ(::unlink(folder.file("m.map").c_str()), 0);
       steer.toward(folder.path(), old.st_ino);
       const int fd =
         ::open(folder.file("m.map").c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
       ASSERT_GE(fd, 0);
       ASSERT_EQ(::write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
       const struct timespec times[2] = {old.st_mtim, old.st_mtim};
       ASSERT_EQ(::futimens(fd, times), 0);
       ::close(fd);
     }},
  };
  int x = 10;
  for (int round = 0; round < 4; ++round)
  {
    const Way &way = ways[static_cast<size_t>(round) % ways.size()];
    SCOPED_TRACE(std::string(way.what) + ", round " + std::to_string(round));
    // A change the server takes and writes.
    RyMapSimple editor(nullptr);
    ASSERT_TRUE(openCopy(folder, editorDir, &editor));
    ASSERT_EQ(saveChange(&editor, x++), TAKEN) << output();

    // Another map of the same size: its goal named otherwise.
    const std::string old = ScratchDir::read(folder.file("m.map"));
    std::string replacement = old;
    const std::string::size_type goal = replacement.find("ICON \"");
    ASSERT_NE(goal, std::string::npos);
    replacement[goal + 6] = static_cast<char>('H' + round);
    struct stat before;
    ASSERT_EQ(::stat(folder.file("m.map").c_str(), &before), 0);
    way.replace(replacement, before);
    steer.release();
    struct stat after;
    ASSERT_EQ(::stat(folder.file("m.map").c_str(), &after), 0);
    // (An upload keeps the time to the second.)
    ASSERT_EQ(after.st_size, before.st_size);
    ASSERT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);

    EXPECT_EQ(saveChange(&editor, x++), REFUSED) << output();
    EXPECT_EQ(ScratchDir::read(folder.file("m.map")), replacement) << "the replacement was lost";

    RyMapSimple again(nullptr);
    ASSERT_TRUE(openCopy(folder, editorDir, &again));
    EXPECT_EQ(saveChange(&again, x++), TAKEN) << output();
    EXPECT_EQ(ScratchDir::read(folder.file("m.map")), ScratchDir::read(editorDir.file("copy.map")));
  }
  EXPECT_NE(output().find("map m.map was replaced, reading it again"), std::string::npos);
}

namespace
{
/// Writes the text over the file in place (the same inode), as cp and
/// rsync --inplace do, and gives it the time given (null: the time of the
/// write).
void writeInPlace(const std::string &path, const std::string &text, bool truncate,
                  const struct timespec *modified)
{
  const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | (truncate ? O_TRUNC : 0));
  ASSERT_GE(fd, 0) << path;
  ASSERT_EQ(::pwrite(fd, text.data(), text.size(), 0), static_cast<ssize_t>(text.size()));
  if (modified != nullptr)
  {
    const struct timespec times[2] = {*modified, *modified};
    ASSERT_EQ(::futimens(fd, times), 0);
  }
  ::close(fd);
}

/// The map's text with its goal named otherwise: the same size.
std::string withGoalNamed(const std::string &text, char name)
{
  std::string other = text;
  const std::string::size_type goal = other.find("ICON \"");
  if (goal != std::string::npos)
    other[goal + 6] = name;
  return other;
}
}

TEST_F(ChangeMapProgram, AMapWrittenOverInPlaceWithItsOldTimeIsReadAgainBeforeChangesAreTaken)
{
  // The map the server holds is written over on the computer, in place
  // (the same inode, the same size) and given its old time back, as cp -p
  // or rsync --inplace -t leave it: only its change time tells. A set made
  // against the old map is refused and the new text stays; one made from
  // the new text is taken. A change of the change time that leaves the
  // bytes as they were (a rename away and back, a change of mode) still
  // lets the set made against them be taken.
  struct Way
  {
    const char *what;
    std::function<void(const std::string &text, const struct stat &old)> change;
    bool isRewrite;
  };
  const std::string path = folder.file("m.map");
  const std::vector<Way> ways = {
    {"written over in place, its time put back (cp -p)",
     [&](const std::string &text, const struct stat &old) {
       writeInPlace(path, withGoalNamed(text, 'X'), false, &old.st_mtim);
     },
     true},
    {"cut and written again in place, its time put back (rsync --inplace -t)",
     [&](const std::string &text, const struct stat &old) {
       writeInPlace(path, withGoalNamed(text, 'Y'), true, &old.st_mtim);
     },
     true},
    {"renamed away and back, its bytes as they were",
     [&](const std::string &, const struct stat &) {
       ASSERT_EQ(::rename(path.c_str(), folder.file("away").c_str()), 0);
       ASSERT_EQ(::rename(folder.file("away").c_str(), path.c_str()), 0);
     },
     false},
    {"given another mode, its bytes as they were",
     [&](const std::string &, const struct stat &old) {
       ASSERT_EQ(::chmod(path.c_str(), (old.st_mode & 07777) ^ 0004), 0);
     },
     false},
  };
  int x = 10;
  for (const Way &way : ways)
  {
    SCOPED_TRACE(way.what);
    RyMapSimple editor(nullptr);
    ASSERT_TRUE(openCopy(folder, editorDir, &editor));
    ASSERT_EQ(saveChange(&editor, x++), TAKEN) << output();
    const std::string old = ScratchDir::read(path);
    struct stat before;
    ASSERT_EQ(::stat(path.c_str(), &before), 0);
    way.change(old, before);
    struct stat after;
    ASSERT_EQ(::stat(path.c_str(), &after), 0);
    ASSERT_EQ(after.st_ino, before.st_ino);
    ASSERT_EQ(after.st_size, before.st_size);
    ASSERT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    ASSERT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    const std::string changed = ScratchDir::read(path);
    ASSERT_EQ(changed != old, way.isRewrite);

    // The editor's set made against the map as it was before.
    EXPECT_EQ(saveChange(&editor, x++), way.isRewrite ? REFUSED : TAKEN) << output();
    if (way.isRewrite)
    {
      EXPECT_EQ(ScratchDir::read(path), changed) << "the rewrite was lost";
      RyMapSimple again(nullptr);
      ASSERT_TRUE(openCopy(folder, editorDir, &again));
      EXPECT_EQ(saveChange(&again, x++), TAKEN) << output();
    }
    EXPECT_EQ(ScratchDir::read(path), ScratchDir::read(editorDir.file("copy.map")));
  }
}

namespace
{
/// The program taking the changes of m.map on a file system that keeps
/// whole seconds.
class ChangeMapProgramOnWholeSeconds : public ChangeMapProgram
{
protected:
  void SetUp() override
  {
    if (!fileSystem.reason().empty())
      GTEST_SKIP() << fileSystem.reason();
    const std::string base = fileSystem.folder("served");
    mapPath = base + "/m.map";
    serve(base);
  }
  // Ended before its file system goes.
  void TearDown() override { program.reset(); }

  WholeSecondFileSystem fileSystem;
  std::string mapPath;
};
}

TEST_F(ChangeMapProgramOnWholeSeconds, AMapWrittenOverInTheSecondOfTheServersWriteIsReadAgain)
{
  // The server writes the editor's change, and in that same second the map
  // is written over in place (another goal name, the same size), so that
  // its every time stays as the server saw it. The editor's next set, made
  // against the server's result, is refused: the map is read again and the
  // new text stays. A set made from it is taken.
  bool wasInOneSecond = false;
  int x = 10;
  for (int attempt = 0; attempt < 3 && !wasInOneSecond; ++attempt)
  {
    SCOPED_TRACE("attempt " + std::to_string(attempt));
    RyMapSimple editor(nullptr);
    ASSERT_TRUE(openCopy(mapPath, editorDir, &editor));
    WholeSecondFileSystem::startOfASecond();
    ASSERT_EQ(saveChange(&editor, x++), TAKEN) << output();
    struct stat written;
    ASSERT_EQ(::stat(mapPath.c_str(), &written), 0);
    const std::string rewrite = withGoalNamed(ScratchDir::read(mapPath), 'W');
    writeInPlace(mapPath, rewrite, false, nullptr);
    struct stat over;
    ASSERT_EQ(::stat(mapPath.c_str(), &over), 0);
    wasInOneSecond = over.st_ctim.tv_sec == written.st_ctim.tv_sec &&
                     over.st_ctim.tv_nsec == written.st_ctim.tv_nsec &&
                     over.st_mtim.tv_sec == written.st_mtim.tv_sec && over.st_size == written.st_size;

    EXPECT_EQ(saveChange(&editor, x++), REFUSED) << output();
    EXPECT_EQ(ScratchDir::read(mapPath), rewrite) << "the rewrite was lost";
    RyMapSimple again(nullptr);
    ASSERT_TRUE(openCopy(mapPath, editorDir, &again));
    EXPECT_EQ(saveChange(&again, x++), TAKEN) << output();
    EXPECT_EQ(ScratchDir::read(mapPath), ScratchDir::read(editorDir.file("copy.map")));
  }
  EXPECT_TRUE(wasInOneSecond) << "the map was never written over in the second of the write";
  EXPECT_NE(output().find("map m.map was written over, reading it again"), std::string::npos);
}

TEST_F(ChangeMapProgram, ASetRefusedForTheFileItClaimsLeavesTheServersFileAsItWas)
{
  // A set whose file would not be the one it says it makes (one byte
  // longer) is refused, and the server's file is neither written nor
  // replaced; the editor's true set of the same change is taken after it.
  RyMapSimple editor(nullptr);
  ASSERT_TRUE(openCopy(folder, editorDir, &editor));
  const std::string before = ScratchDir::read(folder.file("m.map"));
  struct stat was;
  ASSERT_EQ(::stat(folder.file("m.map").c_str(), &was), 0);
  PointAdded lying(&editor);
  ASSERT_TRUE(lying.make(&editor, editorDir.file("copy.map"), 10,
                         [](RyMapFileIdentity *id) { id->setSize(id->getSize() + 1); }));
  editorClient.sendChanges(lying.all());
  EXPECT_EQ(editorClient.changesAnswer(), REFUSED) << output();
  EXPECT_EQ(ScratchDir::read(folder.file("m.map")), before);
  struct stat is;
  ASSERT_EQ(::stat(folder.file("m.map").c_str(), &is), 0);
  EXPECT_EQ(is.st_ino, was.st_ino);
  EXPECT_EQ(is.st_mtim.tv_nsec, was.st_mtim.tv_nsec);
  EXPECT_EQ(ScratchDir::countEntries(folder.path()), 1);

  RyMapSimple again(nullptr);
  ASSERT_TRUE(openCopy(folder, editorDir, &again));
  EXPECT_EQ(saveChange(&again, 10), TAKEN) << output();
  EXPECT_EQ(ScratchDir::read(folder.file("m.map")), ScratchDir::read(editorDir.file("copy.map")));
  EXPECT_EQ(saveChange(&again, 20), TAKEN) << output();
  EXPECT_EQ(ScratchDir::read(folder.file("m.map")), ScratchDir::read(editorDir.file("copy.map")));
}

TEST_F(ChangeMapProgram, ASetWhoseMapIsReplacedBeforeItsEndKeepsNoOtherClientWaiting)
{
  // The editor's set has begun when another client uploads a new map: the
  // set's end names the map it replaced and is refused, and the other
  // client's set made from the new map is taken right after (the server
  // would wait 16 s for a set left begun).
  RyMapSimple editor(nullptr);
  ASSERT_TRUE(openCopy(folder, editorDir, &editor));
  PointAdded set(&editor);
  ASSERT_TRUE(set.make(&editor, editorDir.file("copy.map"), 10));
  editorClient.sendChanges(set.head());

  std::string replacement = ScratchDir::read(folder.file("m.map"));
  replacement.replace(replacement.find("\"G1\""), 4, "\"G2\"");
  other.beginUpload("m.map", replacement, 1000000000);
  ASSERT_EQ(other.endUpload("m.map"), 0);
  editorClient.sendChanges(set.finish());
  EXPECT_EQ(editorClient.changesAnswer(), REFUSED) << output();
  EXPECT_EQ(ScratchDir::read(folder.file("m.map")), replacement);

  RyMapSimple second(nullptr);
  ASSERT_TRUE(openCopy(folder, editorDir, &second));
  PointAdded secondSet(&second);
  ASSERT_TRUE(secondSet.make(&second, editorDir.file("copy.map"), 20));
  other.sendChanges(secondSet.all());
  EXPECT_EQ(other.changesAnswer(), TAKEN) << output();
  EXPECT_EQ(ScratchDir::read(folder.file("m.map")), ScratchDir::read(editorDir.file("copy.map")));
}

TEST_F(ChangeMapProgram, ADeletionOthersWereToldOfIsNeverUndoneByAChangeSet)
{
  const std::string uploaded = ScratchDir::read(folder.file("m.map")) + "\n";
  const std::string noMap = "not a map\n";

  // The steps of the other client and of the editor's change set, in the
  // order each case takes them, and what the map's file is at the end
  // (null: none).
  struct Case
  {
    const char *what;
    std::function<void(PointAdded &set)> steps;
    int answer;
    const std::string *endsAs;
  };
  const std::vector<Case> cases = {
    {"deleted before the set comes",
     [&](PointAdded &set) {
       ASSERT_EQ(other.deleteFile("m.map"), 0);
       editorClient.sendChanges(set.all());
     },
     REFUSED, nullptr},
    {"deleted between the set's start and its finish",
     [&](PointAdded &set) {
       editorClient.sendChanges(set.head());
       ASSERT_EQ(other.deleteFile("m.map"), 0);
       editorClient.sendChanges(set.finish());
     },
     REFUSED, nullptr},
    {"deleted, and an upload under way when the set comes",
     [&](PointAdded &set) {
       ASSERT_EQ(other.deleteFile("m.map"), 0);
       other.beginUpload("m.map", uploaded, 1000000000);
       editorClient.sendChanges(set.all());
       ASSERT_EQ(editorClient.changesAnswer(), REFUSED);
       ASSERT_EQ(other.endUpload("m.map"), 0);
     },
     -1, &uploaded},
    {"an upload over the map under way when the set comes",
     [&](PointAdded &set) {
       other.beginUpload("m.map", uploaded, 1000000000);
       editorClient.sendChanges(set.all());
       ASSERT_EQ(editorClient.changesAnswer(), TAKEN);
       ASSERT_EQ(other.endUpload("m.map"), 0);
     },
     -1, &uploaded},
    {"replaced by an upload that is no map",
     [&](PointAdded &set) {
       other.beginUpload("m.map", noMap, 1000000000);
       ASSERT_EQ(other.endUpload("m.map"), 0);
       editorClient.sendChanges(set.all());
     },
     REFUSED, &noMap},
  };
  int x = 10;
  for (const Case &c : cases)
  {
    SCOPED_TRACE(c.what);
    // A map in place that the server takes changes to.
    writeMap(folder.file("m.map"));
    RyMapSimple editor(nullptr);
    ASSERT_TRUE(openCopy(folder, editorDir, &editor));
    ASSERT_EQ(saveChange(&editor, x++), TAKEN) << output();

    PointAdded set(&editor);
    ASSERT_TRUE(set.make(&editor, editorDir.file("copy.map"), x++));
    c.steps(set);
    if (c.answer >= 0)
    {
      EXPECT_EQ(editorClient.changesAnswer(), c.answer) << output();
    }
    EXPECT_EQ(exists(folder.file("m.map")), c.endsAs != nullptr) << output();
    if (c.endsAs != nullptr)
    {
      EXPECT_EQ(ScratchDir::read(folder.file("m.map")), *c.endsAs);
    }
    // Nothing is left beside it.
    EXPECT_EQ(ScratchDir::countEntries(folder.path()), c.endsAs != nullptr ? 1 : 0);
  }
  EXPECT_NE(output().find("map m.map was deleted; its changes are refused"),
            std::string::npos);

  // After the file that was no map, a map put in its place takes changes.
  writeMap(folder.file("m.map"));
  RyMapSimple editor(nullptr);
  ASSERT_TRUE(openCopy(folder, editorDir, &editor));
  EXPECT_EQ(saveChange(&editor, x), TAKEN) << output();
  EXPECT_EQ(ScratchDir::read(folder.file("m.map")), ScratchDir::read(editorDir.file("copy.map")));
}
#endif
