// The networked file-transfer manager against our own file server on
// 127.0.0.1: downloads, uploads and deletes, cancels, and the user's
// messages of each failure.
#include <gtest/gtest.h>

#include <memory>
#include <sys/stat.h>

#include "RyClientFileToClient.h"
#include "RyQClientFileTransferMgr.h"
#include "RyQFileServerFixture.h"
#include "RyQFileTransferRequest.h"
#include "RyQSignalSpy.h"

namespace {

// Shared set-up of the transfer tests. A test writes its files into the base folder the server
// serves and the local folder, calls startServer() and then makeMgr(), queues its requests by id
// and reads how they ended from what the spies recorded. Control returns to the test only through
// waitResult() or ryqWaitUntil(), so several requests can be queued before any result is looked
// at.
class ClientFileTransferTest : public RyQFileServerFixture
{
protected:
  void SetUp() override
  {
    RyQFileServerFixture::SetUp();
    // The interval is set on the class, not on one manager, so it outlives the test; TearDown()
    // puts 100 back for whatever runs next in the process.
    RyQFileTransferMgr::setPollInterval(2);
  }
  void TearDown() override
  {
    // The manager was given the address of the fixture's client, so it has to go before the base
    // fixture takes its own things down.
    mgr.reset();
    RyQFileTransferMgr::setPollInterval(100);
    RyQFileServerFixture::TearDown();
  }
  void makeMgr()
  {
    // The spies are attached before a test can make a request, so no start or completion goes
    // unrecorded. A second call would replace the manager and drop the calls recorded so far.
    mgr.reset(new RyQClientFileTransferMgr(robotId, &client));
    completions.reset(new RyQSignalSpy(mgr.get(), &RyQFileTransferMgr::transferComplete));
    starts.reset(new RyQSignalSpy(mgr.get(), &RyQFileTransferMgr::transferStarted));
  }
  /// The status code the transfer ended with; 1000 when it did not end.
  int waitResult(int id)
  {
    int result = 1000;
    // Searches everything recorded so far, not just the newest call. A request that ended while
    // another was being waited for is found at once, so tests may ask for results in any order. If
    // the wait gives up, result still holds 1000.
    ryqWaitUntil([&] {
      for (const QVariantList &call : completions->myCalls)
        if (call[0].toInt() == id)
        {
          result = call[1].toInt();
          return true;
        }
      return false;
    });
    return result;
  }
  int completionsOf(int id) const
  {
    // Does not wait: it counts only the completions recorded up to now, so call it after
    // waitResult() has seen the request end.
    int n = 0;
    for (const QVariantList &call : completions->myCalls)
      n += (call[0].toInt() == id) ? 1 : 0;
    return n;
  }
  QStringList localEntries() const
  {
    // Hidden and system files are listed too, so a leftover temporary file would show up under a
    // dotted name as well. QDir sorts by name by default, which is why the expected lists are in
    // alphabetical order.
    return QDir(local.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
  }

  std::unique_ptr<RyQClientFileTransferMgr> mgr;
  std::unique_ptr<RyQSignalSpy> completions;
  std::unique_ptr<RyQSignalSpy> starts;
};

} // namespace

TEST_F(ClientFileTransferTest, DownloadsUploadsAndDeletesThroughTheServer)
{
  ryqWriteFile(base.path(), "maps/office.map", "office\n");
  ryqWriteFile(base.path(), "top.txt", "top\n");
  ryqWriteFile(local.path(), "new.map", "new map\n");
  startServer();
  makeMgr();
  for (int type = 0; type <= 2; ++type)
    EXPECT_TRUE(mgr->isRequestTypeSupported(type)) << type;
  // The supported types run from 0 to 2, so 3 is the first value past the end.
  EXPECT_FALSE(mgr->isRequestTypeSupported(3));

  const int get = mgr->getFileFromRobot("maps/office.map", localFile("office.map"));
  // A file at the top, behind a leading separator, goes with no folder.
  const int getTop = mgr->getFileFromRobot("/top.txt", localFile("top.txt"));
  const int put = mgr->putFileOnRobot(localFile("new.map"), "maps/new.map");
  // Asked for after the download of the same file. Both can end with 0 only if the download has
  // read top.txt before the delete removes it, so the order of these calls matters.
  const int del = mgr->deleteFileOnRobot("top.txt");
  EXPECT_EQ(waitResult(get), 0);
  EXPECT_EQ(waitResult(getTop), 0);
  EXPECT_EQ(waitResult(put), 0);
  EXPECT_EQ(waitResult(del), 0);
  EXPECT_EQ(ryqReadFile(localFile("office.map")), "office\n");
  EXPECT_EQ(ryqReadFile(localFile("top.txt")), "top\n");
  EXPECT_EQ(ryqReadFile(baseFile("maps/new.map")), "new map\n");
  EXPECT_FALSE(QFileInfo::exists(baseFile("top.txt")));
  // A request can still be looked up by its id after it has ended.
  EXPECT_EQ(mgr->findRequest(put)->getStatus(), RyQFileTransferRequest::COMPLETE);
  // Downloads leave no temporary files behind.
  EXPECT_EQ(localEntries(), (QStringList{"new.map", "office.map", "top.txt"}));
}

TEST_F(ClientFileTransferTest, CancellingTheSecondOfThreeDownloadsLetsTheThirdRun)
{
  ryqWriteFile(base.path(), "a.txt", "first\n");
  // At 48 MB the copy takes long enough for the cancel to reach it before its last byte.
  ryqWriteFile(base.path(), "big.bin", QByteArray(48 * 1024 * 1024, 'b'));
  ryqWriteFile(base.path(), "c.txt", "third\n");
  // The big file's target holds an older copy, which the cancelled
  // download must leave as it was.
  ryqWriteFile(local.path(), "big.bin", "older copy");
  startServer();
  makeMgr();

  // Holds no valid id until the second request is made. The lambda below reads it by reference, so
  // it sees the id assigned later.
  int second = -1;
  // Cancelled as soon as it is announced started, so it is surely under way.
  QObject::connect(mgr.get(), &RyQFileTransferMgr::transferStarted, mgr.get(), [&](int id) {
    // cancelCurrent() takes no id and stops whatever is running, so without this check the first
    // and third downloads would be cancelled as well.
    if (id == second)
      mgr->cancelCurrent();
  });
  const int first = mgr->getFileFromRobot("a.txt", localFile("a.txt"));
  second = mgr->getFileFromRobot("big.bin", localFile("big.bin"));
  const int third = mgr->getFileFromRobot("c.txt", localFile("c.txt"));
  EXPECT_EQ(waitResult(first), 0);
  EXPECT_EQ(waitResult(second), RyQFileTransferMgr::CANCELLED);
  EXPECT_EQ(waitResult(third), 0);
  EXPECT_EQ(ryqReadFile(localFile("c.txt")), "third\n");
  EXPECT_EQ(ryqReadFile(localFile("big.bin")), "older copy");
  EXPECT_EQ(mgr->findRequest(second)->getStatus(), RyQFileTransferRequest::CANCELLED);
  // Waits until the manager is idle before counting, so that a second completion arriving late
  // would still be seen.
  ASSERT_TRUE(ryqWaitUntil([&] { return !mgr->isTransferInProgress(); }));
  // Each request ended exactly once.
  for (int id : {first, second, third})
    EXPECT_EQ(completionsOf(id), 1) << id;
  EXPECT_EQ(localEntries(), (QStringList{"a.txt", "big.bin", "c.txt"}));
}

TEST_F(ClientFileTransferTest, FailuresEndTheRequestWithTheirMessage)
{
  ryqWriteFile(base.path(), "maps/office.map", "office\n");
  ryqWriteFile(local.path(), "up.map", "up\n");
  // A folder beyond the served base, reached only through the link made in the next step. Paths
  // under link/ therefore look local to the base but lead out of it.
  QTemporaryDir outside;
  ASSERT_TRUE(QFile::link(outside.path(), baseFile("link")));
  startServer();
  makeMgr();
  const QString noFolder = localFile("no/such/folder/office.map");
  struct Case
  {
    const char *what;
    int id;
    QString message;
  };
  // All eight requests are queued before the first result is read, so each one also shows that the
  // failures before it do not hold up the queue.
  const int missingGet = mgr->getFileFromRobot("maps/gone.map", localFile("gone.map"));
  const int badTarget = mgr->getFileFromRobot("maps/office.map", noFolder);
  const int missingPut = mgr->putFileOnRobot(localFile("absent.map"), "maps/absent.map");
  const int badName = mgr->getFileFromRobot("../outside.txt", localFile("outside.txt"));
  const int refusedGet = mgr->getFileFromRobot("link/x.txt", localFile("x.txt"));
  // Our server's upload refusals read as the upload table words them.
  const int putNoFolder = mgr->putFileOnRobot(localFile("up.map"), "nowhere/up.map");
  const int putRefused = mgr->putFileOnRobot(localFile("up.map"), "link/up.map");
  // The target is the existing folder maps itself, with no folder part in front, so the message
  // names maps as the file and not as a folder.
  const int putBadName = mgr->putFileOnRobot(localFile("up.map"), "maps");
  const Case cases[] = {
      {"robot file missing", missingGet, "File maps/gone.map does not exist on\nrobot Kara."},
      {"local folder missing", badTarget, QString("Error writing file %1").arg(noFolder)},
      {"local file missing", missingPut,
       QString("Error reading file %1.").arg(localFile("absent.map"))},
      {"path with ..", badName, "The file name (../outside.txt) was invalid."},
      {"path outside the base", refusedGet,
       "Access to folder link/ is not allowed on robot Kara."},
      {"upload into a missing folder", putNoFolder,
       "Folder nowhere/ does not exist on robot Kara."},
      {"upload outside the base", putRefused,
       "Access to folder link/ is not allowed on robot Kara."},
      {"upload onto a folder", putBadName, "The file name (maps) was invalid."},
  };
  for (const Case &c : cases)
  {
    const int code = waitResult(c.id);
    EXPECT_NE(code, 0) << c.what;
    // 1000 is what waitResult() gives for a request that never ended; without this check a hang
    // would pass as a failure code.
    EXPECT_NE(code, 1000) << c.what;
    EXPECT_EQ(mgr->findRequest(c.id)->getStatus(), RyQFileTransferRequest::FAILED) << c.what;
    // The message is looked up with the code the transfer really ended with, so this checks code
    // and wording together. For link/up.map the folder part is link/, and that is what the message
    // shows.
    EXPECT_EQ(mgr->getErrorMessage(c.id, code), c.message) << c.what << " code " << code;
  }
  EXPECT_FALSE(QFileInfo::exists(localFile("gone.map")));
  // Nothing was uploaded.
  EXPECT_FALSE(QFileInfo::exists(baseFile("maps/absent.map")));
  // exists() follows the link, so this looks into the outside folder itself.
  EXPECT_FALSE(QFileInfo::exists(baseFile("link/up.map")));
}

TEST_F(ClientFileTransferTest, MessagesOfTheTwoTables)
{
  startServer();
  makeMgr();
  // Neither file has to exist: the messages are looked up from the request's paths and a code
  // chosen here, not from how the transfer went.
  const int put = mgr->putFileOnRobot("/tmp/x.map", "maps/x.map");
  const int get = mgr->getFileFromRobot("maps/x.map", "/tmp/x.map");
  // The same code 1 reads differently for an upload and a download, because the request's type
  // picks the table.
  EXPECT_EQ(mgr->getErrorMessage(put, 1), "A file is currently being downloaded.");
  EXPECT_EQ(mgr->getErrorMessage(put, 3), "Folder maps/ does not exist on robot Kara.");
  EXPECT_EQ(mgr->getErrorMessage(get, 1), "Access to folder maps/ is not allowed on robot Kara.");
  EXPECT_EQ(mgr->getErrorMessage(get, RyClientFileToClient::RETURN_TOO_LARGE),
            "File maps/x.map on robot Kara is larger than a download may be (4096 MB); it was "
            "stopped.");
  for (int id : {put, get})
    EXPECT_TRUE(mgr->getErrorMessage(id, 0).isNull());
  // An id no longer known reads from the download table, with empty paths.
  EXPECT_EQ(mgr->getErrorMessage(987654, 2), "File  does not exist on\nrobot Kara.");
  // The two requests run on in the meantime; both must have ended, with whatever code, before the
  // fixture is taken down.
  ASSERT_TRUE(ryqWaitUntil([&] { return completions->size() == 2; }));
}

// A user whom the server does not give the right to upload or delete is
// told so: the server lists only what the login may ask for, and the
// request ends at once with that reason, not as a scheduling error.
TEST_F(ClientFileTransferTest, ARequestTheUserHasNoRightToIsToldAsSuch)
{
  ryqWriteFile(base.path(), "maps/office.map", "office\n");
  ryqWriteFile(local.path(), "new.map", "new map\n");
  // The user's line grants FileDownloading alone, so of the three request types only GET_FILE is
  // offered.
  startServer("UserInfoVersion1\nuser cal pw FileDownloading\n", "cal", "pw");
  makeMgr();
  EXPECT_TRUE(mgr->isRequestTypeSupported(RyQFileTransferRequest::GET_FILE));
  EXPECT_FALSE(mgr->isRequestTypeSupported(RyQFileTransferRequest::PUT_FILE));
  EXPECT_FALSE(mgr->isRequestTypeSupported(RyQFileTransferRequest::DELETE_FILE));

  const int put = mgr->putFileOnRobot(localFile("new.map"), "maps/new.map");
  const int del = mgr->deleteFileOnRobot("maps/office.map");
  const int get = mgr->getFileFromRobot("maps/office.map", localFile("office.map"));
  EXPECT_EQ(waitResult(put), RyQFileTransferMgr::NOT_OFFERED);
  EXPECT_EQ(waitResult(del), RyQFileTransferMgr::NOT_OFFERED);
  // This download was queued behind two refused requests, so it also shows that a refusal lets the
  // queue go on.
  EXPECT_EQ(waitResult(get), 0) << "what the user may do still works";
  EXPECT_EQ(completionsOf(put), 1);
  EXPECT_EQ(mgr->findRequest(put)->getStatus(), RyQFileTransferRequest::FAILED);
  // One code serves both refusals; the verb, upload or delete, comes from the type of the request.
  EXPECT_EQ(mgr->getErrorMessage(put, RyQFileTransferMgr::NOT_OFFERED),
            "Robot Kara does not allow this user to upload files.");
  EXPECT_EQ(mgr->getErrorMessage(del, RyQFileTransferMgr::NOT_OFFERED),
            "Robot Kara does not allow this user to delete files.");
  EXPECT_FALSE(QFileInfo::exists(baseFile("maps/new.map")));
  EXPECT_TRUE(QFileInfo::exists(baseFile("maps/office.map")));
  EXPECT_EQ(ryqReadFile(localFile("office.map")), "office\n");
}

TEST_F(ClientFileTransferTest, WithoutRequestsNothingIsAvailable)
{
  makeMgr(); // not connected: the server offers nothing
  for (int type = 0; type <= 2; ++type)
    EXPECT_FALSE(mgr->isRequestTypeSupported(type)) << type;
  const int get = mgr->getFileFromRobot("a", localFile("a"));
  // Without a connection the request ends as a scheduling error, not as NOT_OFFERED, which a
  // connected server's missing right gives.
  EXPECT_EQ(waitResult(get), RyQFileTransferMgr::SCHEDULING_ERROR);
  // With no current request cancel does nothing.
  mgr->cancelCurrent();
  // The request had already ended before the cancel, which must not complete it a second time.
  EXPECT_EQ(completionsOf(get), 1);
}
