#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <functional>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include "RyClientBase.h"
#include "RyClientDeleteFileOnServer.h"
#include "RyClientFileFromClient.h"
#include "RyClientFileLister.h"
#include "RyClientFileToClient.h"
#include "RyFunctor.h"
#include "RyServerBase.h"
#include "RyServerHandlerFiles.h"
#include "RyUtil.h"
#include "ScratchDir.h"

// The client's file services against our own server on 127.0.0.1, the
// server serving a scratch folder; both loops run in threads of their own.

namespace
{
std::string readAll(const std::string &path)
{
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string pattern(size_t size)
{
  std::string data(size, '\0');
  for (size_t i = 0; i < size; ++i)
    data[i] = static_cast<char>((i * 131 + i / 7) & 0xff);
  return data;
}

bool waitFor(const std::function<bool()> &done, int msecs = 5000)
{
  RyTime start;
  while (!done() && start.msecSince() < msecs)
    RyUtil::sleep(1);
  return done();
}

/// Whether the folder holds the part file of an upload to that name.
bool hasPartFile(const std::string &dir, const std::string &name)
{
  DIR *folder = opendir(dir.c_str());
  if (folder == nullptr)
    return false;
  const std::string prefix = "." + name + ".part.";
  bool found = false;
  while (struct dirent *entry = readdir(folder))
    if (std::string(entry->d_name).compare(0, prefix.size(), prefix) == 0)
      found = true;
  closedir(folder);
  return found;
}

/// Collects the codes an update callback list hands out.
struct Codes
{
  Codes() : cb(this, &Codes::got) {}
  void got(int code)
  {
    std::lock_guard<std::mutex> lock(mutex);
    codes.push_back(code);
  }
  std::vector<int> get()
  {
    std::lock_guard<std::mutex> lock(mutex);
    return codes;
  }
  bool waitCount(size_t n) { return waitFor([&]() { return get().size() >= n; }); }
  std::mutex mutex;
  std::vector<int> codes;
  RyFunctor1C<Codes, int> cb;
};

struct FileServerFixture : public ::testing::Test
{
  void SetUp() override
  {
    base.write("maps/office.map", "office\n");
    base.write("maps/old/2007.map", "old\n");
    base.write("notes.txt", "notes\n");
    outside.write("secret.txt", "secret\n");
    files.reset(new RyServerHandlerFiles(&server, base.path().c_str()));
    ASSERT_TRUE(server.open(0, "127.0.0.1"));
    server.runAsync();
    ASSERT_TRUE(client.blockingConnect("127.0.0.1", server.getTcpPort(), false));
    client.runAsync();
  }
  void TearDown() override
  {
    client.stopRunning();
    client.disconnect();
    // No request reaches the handler once the server is closed.
    server.close();
  }
  ScratchDir base;
  ScratchDir outside;
  ScratchDir local;
  RyServerBase server{false, "Files"};
  std::unique_ptr<RyServerHandlerFiles> files;
  RyClientBase client;
};
}

TEST_F(FileServerFixture, ListsTheTopFolderASubFolderAndItsParent)
{
  RyClientFileLister lister(&client);
  Codes codes;
  lister.addUpdateCallback(&codes.cb);
  ASSERT_TRUE(lister.isAvailable());

  lister.listTopDirectory();
  ASSERT_TRUE(codes.waitCount(1));
  EXPECT_EQ(codes.get()[0], 0);
  std::list<RyClientFileListerItem> dirs = lister.getDirectories();
  std::list<RyClientFileListerItem> fileList = lister.getFiles();
  ASSERT_EQ(dirs.size(), 1u);
  EXPECT_STREQ(dirs.front().getName(), "maps");
  ASSERT_EQ(fileList.size(), 1u);
  EXPECT_STREQ(fileList.front().getName(), "notes.txt");
  EXPECT_EQ(fileList.front().getBytes(), 6u);

  lister.enterDirectory("maps");
  ASSERT_TRUE(codes.waitCount(2));
  EXPECT_EQ(lister.getCurrentDir(), "maps");
  ASSERT_EQ(lister.getFiles().size(), 1u);
  EXPECT_STREQ(lister.getFiles().front().getName(), "office.map");

  lister.enterDirectory("old");
  ASSERT_TRUE(codes.waitCount(3));
  EXPECT_EQ(lister.getCurrentDir(), "maps/old");
  lister.goToParent();
  ASSERT_TRUE(codes.waitCount(4));
  EXPECT_EQ(lister.getCurrentDir(), "maps");
  EXPECT_EQ(codes.get(), (std::vector<int>{0, 0, 0, 0}));
}

TEST_F(FileServerFixture, RefusesPathsThatLeaveTheBaseFolder)
{
  ASSERT_EQ(symlink(outside.path().c_str(), base.file("link").c_str()), 0);
  ASSERT_EQ(symlink(outside.file("secret.txt").c_str(), base.file("secret.txt").c_str()), 0);

  RyClientFileLister lister(&client);
  Codes listCodes;
  lister.addUpdateCallback(&listCodes.cb);
  RyClientFileToClient getter(&client);
  Codes getCodes;
  getter.addUpdateCallback(&getCodes.cb);
  // Each refusal with the code that clients word as "invalid name" or
  // "access not allowed".
  const int badName = RyServerHandlerFiles::RETURN_BAD_NAME;
  const int notAllowed = RyServerHandlerFiles::RETURN_NOT_ALLOWED;
  const std::vector<std::pair<std::string, int>> escapes = {
    {"..", badName},   {"../", badName},     {"maps/../..", badName},
    {"/etc", badName}, {"link", notAllowed}, {"link/", notAllowed}};
  for (const auto &dir : escapes)
  {
    size_t before = listCodes.get().size();
    lister.listDirectory(dir.first.c_str());
    ASSERT_TRUE(listCodes.waitCount(before + 1)) << dir.first;
    EXPECT_EQ(listCodes.get().back(), dir.second) << dir.first;
  }
  // The link leaving the folder is not listed either.
  lister.listTopDirectory();
  ASSERT_TRUE(listCodes.waitCount(escapes.size() + 1));
  for (const RyClientFileListerItem &item : lister.getFiles())
    EXPECT_STRNE(item.getName(), "secret.txt");

  struct FileCase
  {
    const char *dir;
    const char *name;
    int code;
  };
  const std::vector<FileCase> files = {{nullptr, "../secret.txt", badName},
                                       {"link", "secret.txt", notAllowed},
                                       {nullptr, "secret.txt", notAllowed},
                                       {"maps/..", "../x", badName},
                                       {nullptr, "/etc/passwd", badName},
                                       {nullptr, "maps", badName}};
  std::string target = local.file("copy.txt");
  for (const FileCase &file : files)
  {
    size_t before = getCodes.get().size();
    ASSERT_TRUE(getter.getFileFromDirectory(file.dir, file.name, target.c_str()));
    ASSERT_TRUE(getCodes.waitCount(before + 1)) << file.name;
    EXPECT_EQ(getCodes.get().back(), file.code) << file.name;
  }
  EXPECT_FALSE(RyUtil::findFile(target.c_str()));
}

TEST_F(FileServerFixture, DownloadsReplaceTheLocalFileOnlyWhenComplete)
{
  const std::string data = pattern(70000);
  base.write("maps/big.map", data);
  const time_t when = 1500000000;
  ASSERT_TRUE(RyUtil::setFileTimestamp(base.file("maps/big.map").c_str(), when));
  std::string target = local.write("big.map", "the old copy");

  RyClientFileToClient getter(&client);
  Codes codes;
  getter.addUpdateCallback(&codes.cb);
  ASSERT_TRUE(getter.getFileFromDirectory("maps", "big.map", target.c_str(), true));
  EXPECT_FALSE(getter.getFileFromDirectory("maps", "office.map", target.c_str()));
  ASSERT_TRUE(codes.waitCount(1));
  EXPECT_EQ(codes.get()[0], 0);
  EXPECT_EQ(readAll(target), data);
  struct stat info;
  ASSERT_EQ(stat(target.c_str(), &info), 0);
  EXPECT_EQ(info.st_mtime, when);

  // A missing file: the server's code, and the local copy stays.
  ASSERT_TRUE(getter.getFileFromDirectory("maps", "missing.map", target.c_str()));
  ASSERT_TRUE(codes.waitCount(2));
  EXPECT_EQ(codes.get()[1], RyServerHandlerFiles::RETURN_NOT_FOUND);
  EXPECT_EQ(readAll(target), data);

  // An empty file arrives as an empty file.
  base.write("empty.txt", "");
  std::string emptyTarget = local.file("empty.txt");
  ASSERT_TRUE(getter.getFileFromDirectory(nullptr, "empty.txt", emptyTarget.c_str()));
  ASSERT_TRUE(codes.waitCount(3));
  EXPECT_EQ(codes.get()[2], 0);
  EXPECT_TRUE(RyUtil::findFile(emptyTarget.c_str()));
  EXPECT_EQ(RyUtil::sizeFile(emptyTarget), 0);
}

TEST_F(FileServerFixture, ACancelledDownloadLeavesTheOldFileAndNoTemporaryFile)
{
  base.write("huge.bin", pattern(3 * 1000 * 1000));
  std::string target = local.write("huge.bin", "old");
  RyClientFileToClient getter(&client);
  Codes codes;
  getter.addUpdateCallback(&codes.cb);
  ASSERT_TRUE(getter.getFileFromDirectory(nullptr, "huge.bin", target.c_str()));
  getter.cancelDownload();
  ASSERT_TRUE(codes.waitCount(1));
  EXPECT_EQ(codes.get()[0], RyClientFileToClient::RETURN_CANCELLED);
  EXPECT_FALSE(getter.isTransferring());
  // The rest of the file still arriving is dropped.
  RyUtil::sleep(50);
  EXPECT_EQ(readAll(target), "old");
  EXPECT_EQ(codes.get().size(), 1u);
  // Only the old file is in the folder: no temporary file is left.
  EXPECT_EQ(std::system(("test -z \"$(ls -A " + local.path() + " | grep -v '^huge.bin$')\"").c_str()),
            0);
}

TEST_F(FileServerFixture, UploadsStraightAndInterleavedWithTheirTimestamp)
{
  const std::string data = pattern(60000 + 123);
  std::string source = local.write("up.map", data);
  const time_t when = 1400000000;
  ASSERT_TRUE(RyUtil::setFileTimestamp(source.c_str(), when));
  base.write("maps/up.map", "the old one");

  RyClientFileFromClient putter(&client);
  Codes codes;
  putter.addUpdateCallback(&codes.cb);
  ASSERT_TRUE(putter.isFullPaceAvailable());
  ASSERT_TRUE(putter.isInterleavedAvailable());
  struct Case
  {
    RyClientFileFromClient::TransferPace pace;
    bool timestamp;
  };
  const std::vector<Case> cases = {{RyClientFileFromClient::PACE_FULL, false},
                                   {RyClientFileFromClient::PACE_INTERLEAVED, true},
                                   {RyClientFileFromClient::PACE_EITHER, true}};
  for (size_t i = 0; i < cases.size(); ++i)
  {
    unlink(base.file("maps/up.map").c_str());
    base.write("maps/up.map", "the old one");
    ASSERT_TRUE(
      putter.putFileToDirectory("maps", "up.map", source.c_str(), cases[i].pace, cases[i].timestamp))
      << i;
    ASSERT_TRUE(codes.waitCount(i + 1)) << i;
    EXPECT_EQ(codes.get()[i], 0) << i;
    EXPECT_EQ(readAll(base.file("maps/up.map")), data) << i;
    struct stat info;
    ASSERT_EQ(stat(base.file("maps/up.map").c_str(), &info), 0);
    if (cases[i].timestamp)
      EXPECT_EQ(info.st_mtime, when) << i;
    else
      EXPECT_NE(info.st_mtime, when) << i;
  }
}

TEST_F(FileServerFixture, UploadFailuresLeaveTheServersFileAsItWas)
{
  std::string source = local.write("up.map", pattern(100000));
  base.write("maps/keep.map", "keep");
  RyClientFileFromClient putter(&client);
  Codes codes;
  putter.addUpdateCallback(&codes.cb);

  // Outside the base folder, or into a folder that does not exist: each
  // with the code of the upload table that clients word.
  ASSERT_EQ(symlink(outside.path().c_str(), base.file("link").c_str()), 0);
  const std::vector<std::pair<const char *, int>> cases = {
    {"../escape.map", RyServerHandlerFiles::UPLOAD_BAD_NAME},
    {"/tmp/escape.map", RyServerHandlerFiles::UPLOAD_BAD_NAME},
    {"nowhere/x.map", RyServerHandlerFiles::UPLOAD_NO_FOLDER},
    {"link/escape.map", RyServerHandlerFiles::UPLOAD_NOT_ALLOWED},
    {"maps", RyServerHandlerFiles::UPLOAD_BAD_NAME}};
  for (size_t i = 0; i < cases.size(); ++i)
  {
    bool sent = putter.putFileToDirectory(nullptr, cases[i].first, source.c_str(),
                                          RyClientFileFromClient::PACE_INTERLEAVED);
    EXPECT_FALSE(sent) << cases[i].first;
    ASSERT_TRUE(codes.waitCount(i + 1)) << cases[i].first;
    EXPECT_EQ(codes.get()[i], cases[i].second) << cases[i].first;
  }
  EXPECT_FALSE(RyUtil::findFile(outside.file("escape.map").c_str()));

  // A local file that does not exist is refused before anything is sent.
  EXPECT_FALSE(putter.putFileToDirectory("maps", "keep.map", local.file("none").c_str()));

  // Cancelled half-way through an interleaved upload: the server drops it.
  std::thread canceller([&]() {
    waitFor([&]() { return putter.isUploading(); });
    putter.cancelUpload();
  });
  std::string big = local.write("big.map", pattern(3 * 1000 * 1000));
  EXPECT_FALSE(putter.putFileToDirectory("maps", "keep.map", big.c_str(),
                                         RyClientFileFromClient::PACE_INTERLEAVED));
  canceller.join();
  EXPECT_FALSE(putter.isUploading());
  RyUtil::sleep(50);
  EXPECT_EQ(readAll(base.file("maps/keep.map")), "keep");
  EXPECT_EQ(std::system(("test \"$(ls -A " + base.file("maps") + " | wc -l)\" = 3").c_str()), 0);

  // A small file goes out whole before its refusal comes back: the rest of
  // it gets no second answer, which would count as the next upload's.
  std::string tiny = local.write("tiny.map", "tiny");
  const size_t before = codes.get().size();
  putter.putFileToDirectory("nowhere", "tiny.map", tiny.c_str(),
                            RyClientFileFromClient::PACE_INTERLEAVED);
  ASSERT_TRUE(codes.waitCount(before + 1));
  ASSERT_TRUE(waitFor([&]() { return !putter.isUploading(); }));
  EXPECT_TRUE(putter.putFileToDirectory("maps", "tiny.map", tiny.c_str(),
                                        RyClientFileFromClient::PACE_INTERLEAVED));
  ASSERT_TRUE(codes.waitCount(before + 2));
  RyUtil::sleep(50);
  const std::vector<int> all = codes.get();
  const std::vector<int> last(all.begin() + static_cast<long>(before), all.end());
  EXPECT_EQ(last, (std::vector<int>{RyServerHandlerFiles::UPLOAD_NO_FOLDER, 0}));
  EXPECT_EQ(readAll(base.file("maps/tiny.map")), "tiny");
}

TEST_F(FileServerFixture, AFileBeingUploadedByAnotherClientIsRefused)
{
  RyClientBase other;
  ASSERT_TRUE(other.blockingConnect("127.0.0.1", server.getTcpPort(), false));
  other.runAsync();
  RyClientFileFromClient first(&client);
  RyClientFileFromClient second(&other);
  Codes codes;
  second.addUpdateCallback(&codes.cb);
  std::string big = local.write("big.map", pattern(10 * 1000 * 1000));
  std::string small = local.write("small.map", "small");
  std::thread uploader([&]() {
    first.putFileToDirectory("maps", "shared.map", big.c_str(),
                             RyClientFileFromClient::PACE_INTERLEAVED);
  });
  ASSERT_TRUE(waitFor([&]() { return first.isUploading(); }));
  // The server takes the first upload on once its part file is there; asked
  // before that, the second client would be first.
  ASSERT_TRUE(waitFor([&]() { return hasPartFile(base.file("maps"), "shared.map"); }));
  // The same file under another spelling of its path (a small file goes
  // out whole before the answer comes).
  second.putFileToDirectory("maps/.", "shared.map", small.c_str(),
                            RyClientFileFromClient::PACE_INTERLEAVED);
  ASSERT_TRUE(codes.waitCount(1));
  EXPECT_EQ(codes.get()[0], RyServerHandlerFiles::UPLOAD_BUSY);
  first.cancelUpload();
  uploader.join();
  other.stopRunning();
  other.disconnect();
  EXPECT_FALSE(RyUtil::findFile(base.file("maps/shared.map").c_str()));
}

TEST_F(FileServerFixture, DeletesInsideTheBaseFolderOnly)
{
  ASSERT_EQ(symlink(outside.path().c_str(), base.file("link").c_str()), 0);
  RyClientDeleteFileOnServer deleter(&client);
  Codes codes;
  deleter.addUpdateCallback(&codes.cb);
  struct Case
  {
    const char *dir;
    const char *name;
    int code;
  };
  const std::vector<Case> cases = {{"maps", "office.map", 0},
                                   {"maps", "office.map", RyServerHandlerFiles::RETURN_NOT_FOUND},
                                   {"link", "secret.txt", RyServerHandlerFiles::RETURN_NOT_ALLOWED},
                                   {nullptr, "../secret.txt", RyServerHandlerFiles::RETURN_BAD_NAME},
                                   {nullptr, "maps", RyServerHandlerFiles::RETURN_BAD_NAME}};
  for (size_t i = 0; i < cases.size(); ++i)
  {
    ASSERT_TRUE(deleter.deleteFileFromDirectory(cases[i].dir, cases[i].name)) << i;
    ASSERT_TRUE(codes.waitCount(i + 1)) << i;
    EXPECT_EQ(codes.get()[i], cases[i].code) << i;
  }
  EXPECT_FALSE(RyUtil::findFile(base.file("maps/office.map").c_str()));
  EXPECT_TRUE(RyUtil::findFile(outside.file("secret.txt").c_str()));
}
