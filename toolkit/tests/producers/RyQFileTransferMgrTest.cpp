// The file-transfer manager's queue, thread, statuses, cancels and
// messages, on a scripted subclass whose transfers end when the test says.
#include <gtest/gtest.h>

#include <QMutex>
#include <QMutexLocker>
#include <QTemporaryDir>
#include <QThread>
#include <atomic>
#include <memory>

#include "RyQFileServerFixture.h"
#include "RyQFileTransferMgr.h"
#include "RyQFileTransferRequest.h"
#include "RyQSignalSpy.h"
#include "RyQTestEnv.h"
#include "RyQTestWarnings.h"

namespace {

// Runs a file-transfer manager's queue with transfers that move no data: the scripted manager
// notes each call and lets the test decide whether it starts and when it ends, while a recorder
// turns the manager's signals into text. A request is pending as soon as it is asked for, is
// started by the manager's thread, and ends through completeRequest(). The thread and the test
// share the script's switches and counters, which are atomic, and the list of calls, which has a
// mutex. Tests wait with ryqWaitUntil(), which lets the thread's signals reach the recorder.
class ScriptedMgr : public RyQFileTransferMgr
{
public:
  explicit ScriptedMgr(int robotId) : RyQFileTransferMgr(robotId) {}
  // The thread calls the overrides below, so it has to end while this class still exists. In the
  // base destructor the overrides and the members they use would be gone.
  ~ScriptedMgr() override { finishThread(); }

  bool isRequestTypeSupported(int type) override { return type >= 0 && type <= 2; }

  /// Whether a start succeeds; a started transfer ends at once when
  /// myIsAutoComplete, else when the test calls finish().
  std::atomic<bool> myIsStartOk{true};
  std::atomic<bool> myIsAutoComplete{true};
  std::atomic<int> myStarts{0};
  std::atomic<int> myOverlaps{0};
  std::atomic<int> myRunning{0};
  // Guards myCalls, which the manager's thread appends to.
  QMutex myCallsMutex;
  QStringList myCalls;

  // Ends whichever transfer is current, so a test first waits until one has started. Status 0
  // completes it; another, such as 7, fails it and is kept as its result.
  void finish(int status) { completeRequest(getCurrentTransferId(), status); }
  using RyQFileTransferMgr::completeRequest;

protected:
  // Common to all three kinds of transfer. The call is noted and counted before the switch is
  // looked at, so a refused start appears in myCalls and myStarts as well.
  bool start(const QString &call)
  {
    {
      QMutexLocker locker(&myCallsMutex);
      myCalls.append(call);
    }
    ++myStarts;
    if (!myIsStartOk)
      return false;
    // The transfer is reported over before the start has returned true, so the manager has to cope
    // with an end that overtakes its own start call. The mutex is already released by then.
    if (myIsAutoComplete)
      completeRequest(getCurrentTransferId(), 0);
    return true;
  }
  bool doGetFileFromRobot(const QString &robot, const QString &local) override
  {
    return start("get " + robot + " " + local);
  }
  // Both file calls name the source first, then the target: local to robot here, robot to local
  // for a get.
  bool doPutFileOnRobot(const QString &local, const QString &robot) override
  {
    return start("put " + local + " " + robot);
  }
  bool doDeleteFileOnRobot(const QString &robot) override { return start("delete " + robot); }
};

/// Every signal of a manager, in order, as text.
class Recorder : public QObject
{
public:
  explicit Recorder(RyQFileTransferMgr *mgr)
  {
    // The recorder is the receiver of each connection, so signals from the manager's thread are
    // queued and the lambdas run on the recorder's own thread. That is why myEvents needs no lock.
    connect(mgr, &RyQFileTransferMgr::transferPending, this,
            [this](int id) { myEvents.append(QString("pending %1").arg(id)); });
    connect(mgr, &RyQFileTransferMgr::transferStarted, this,
            [this](int id) { myEvents.append(QString("started %1").arg(id)); });
    connect(mgr, &RyQFileTransferMgr::transferComplete, this, [this](int id, int status) {
      myEvents.append(QString("complete %1 %2").arg(id).arg(status));
    });
  }
  // Matches the beginning of the text, so "complete" counts every end whatever its id and status.
  // An id in the prefix would match longer ids too: "started 1" also fits "started 12".
  int count(const QString &prefix) const
  {
    int n = 0;
    for (const QString &e : myEvents)
      n += e.startsWith(prefix) ? 1 : 0;
    return n;
  }
  QStringList myEvents;
};

class FileTransferMgrTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // Set before the manager exists, so that its thread polls at the short interval from the
    // start. The setting is static and outlives the test, which is why TearDown() puts back 100.
    RyQFileTransferMgr::setPollInterval(2);
    robotId = env.getNextRobotId();
    toolkit = new RyQFakeToolkit(robotId, "Kara");
    RyQRobotToolkit::setIt(toolkit);
    // Made with the same robot id as the toolkit, and after it: one test expects the toolkit's
    // shutdown to reach this manager.
    mgr.reset(new ScriptedMgr(robotId));
    recorder.reset(new Recorder(mgr.get()));
  }
  void TearDown() override
  {
    // The recorder listens to the manager and goes before it. The manager's destructor ends its
    // thread, and only then is the toolkit taken away.
    recorder.reset();
    mgr.reset();
    RyQFileTransferMgr::setPollInterval(100);
    if (toolkit)
      env.removeToolkit(toolkit->robotId());
    delete toolkit.data();
  }
  RyQTestEnv env;
  int robotId = 0;
  // Becomes null by itself if the toolkit is deleted elsewhere, so TearDown() neither asks a dead
  // toolkit for its id nor deletes it twice.
  QPointer<RyQFakeToolkit> toolkit;
  std::unique_ptr<ScriptedMgr> mgr;
  std::unique_ptr<Recorder> recorder;
};

} // namespace

TEST_F(FileTransferMgrTest, RequestsRunOneAtATimeInTheOrderAsked)
{
  const int a = mgr->getFileFromRobot("maps/a.map", "/tmp/a.map");
  const int b = mgr->putFileOnRobot("/tmp/b.map", "maps/b.map");
  const int c = mgr->deleteFileOnRobot("maps/c.map");
  // Pending is announced at once, synchronously.
  EXPECT_EQ(recorder->myEvents,
            (QStringList{QString("pending %1").arg(a), QString("pending %1").arg(b),
                         QString("pending %1").arg(c)}));
  ASSERT_TRUE(ryqWaitUntil([&] { return recorder->count("complete") == 3; }));
  // The first three events are the pending ones. After them each start must follow the end of the
  // request before it, which is what shows that no two overlap.
  EXPECT_EQ(recorder->myEvents.mid(3),
            (QStringList{QString("started %1").arg(a), QString("complete %1 0").arg(a),
                         QString("started %1").arg(b), QString("complete %1 0").arg(b),
                         QString("started %1").arg(c), QString("complete %1 0").arg(c)}));
  // The record keeps the robot's file as its file name, whatever the
  // direction; a delete has no local name.
  EXPECT_EQ(mgr->myCalls, (QStringList{"get maps/a.map /tmp/a.map", "put /tmp/b.map maps/b.map",
                                       "delete maps/c.map"}));
  RyQFileTransferRequest *put = mgr->findRequest(b);
  ASSERT_NE(put, nullptr);
  EXPECT_EQ(put->getFileName(), "maps/b.map");
  EXPECT_EQ(put->getOtherFileName(), "/tmp/b.map");
  EXPECT_EQ(put->getStatus(), RyQFileTransferRequest::COMPLETE);
  EXPECT_TRUE(mgr->findRequest(c)->getOtherFileName().isEmpty());
  // Records stay after their transfers have ended, so ids can still be looked up.
  EXPECT_EQ(mgr->getRequestIds(), (QList<int>{a, b, c}));
  EXPECT_EQ(mgr->getCurrentTransferId(), -1);
  EXPECT_FALSE(mgr->isTransferInProgress());
}

TEST_F(FileTransferMgrTest, ARunningTransferHoldsTheQueueUntilItEnds)
{
  // Set before the first request, since the thread may pick that one up at once and would end it
  // by itself.
  mgr->myIsAutoComplete = false;
  const int a = mgr->getFileFromRobot("a", "/tmp/a");
  const int b = mgr->getFileFromRobot("b", "/tmp/b");
  ASSERT_TRUE(ryqWaitUntil([&] { return recorder->count("started") == 1; }));
  EXPECT_EQ(mgr->getCurrentTransferId(), a);
  EXPECT_EQ(mgr->getPendingRequestCount(), 1); // the running one is not counted
  EXPECT_TRUE(mgr->hasPendingRequests());
  EXPECT_EQ(mgr->findRequest(a)->getStatus(), RyQFileTransferRequest::IN_PROGRESS);
  // Nothing else starts while a is under way.
  ryqWaitUntil([] { return false; }, 30);
  // The condition waited on above is always false, so the whole time passes and the thread has its
  // chance to start b wrongly.
  EXPECT_EQ(mgr->myStarts.load(), 1);

  mgr->finish(7);
  ASSERT_TRUE(ryqWaitUntil([&] { return recorder->count("started") == 2; }));
  EXPECT_EQ(mgr->findRequest(a)->getStatus(), RyQFileTransferRequest::FAILED);
  EXPECT_EQ(mgr->findRequest(a)->getResult(), 7);
  EXPECT_EQ(mgr->getCurrentTransferId(), b);
  mgr->finish(0);
  ASSERT_TRUE(ryqWaitUntil([&] { return recorder->count("complete") == 2; }));
}

TEST_F(FileTransferMgrTest, CancelAllEndsTheRunningAndTheQueuedInOrder)
{
  mgr->myIsAutoComplete = false;
  const int a = mgr->getFileFromRobot("a", "/tmp/a");
  const int b = mgr->getFileFromRobot("b", "/tmp/b");
  const int c = mgr->deleteFileOnRobot("c");
  // Waits for a to start, so that the cancel meets one running and two queued requests.
  ASSERT_TRUE(ryqWaitUntil([&] { return recorder->count("started") == 1; }));
  mgr->cancelAll();
  ASSERT_TRUE(ryqWaitUntil([&] { return recorder->count("complete") == 3; }));
  // Skips three pending events and one started. b and c go straight from pending to complete, with
  // no start between.
  EXPECT_EQ(recorder->myEvents.mid(4),
            (QStringList{QString("complete %1 -101").arg(a), QString("complete %1 -101").arg(b),
                         QString("complete %1 -101").arg(c)}));
  for (int id : {a, b, c})
    EXPECT_EQ(mgr->findRequest(id)->getStatus(), RyQFileTransferRequest::CANCELLED);
  EXPECT_EQ(mgr->getPendingRequestCount(), 0);
  // A late report of the cancelled transfer changes nothing that runs.
  const int d = mgr->getFileFromRobot("d", "/tmp/d");
  ASSERT_TRUE(ryqWaitUntil([&] { return recorder->count("started") == 2; }));
  // a is no longer the current transfer. If its report were taken for the current one, d would end
  // and the queue would move on.
  mgr->completeRequest(a, 0);
  ryqWaitUntil([] { return false; }, 20);
  EXPECT_EQ(mgr->getCurrentTransferId(), d);
  EXPECT_EQ(recorder->count("started"), 2);
}

TEST_F(FileTransferMgrTest, CancelCurrentLetsTheNextOneRun)
{
  mgr->myIsAutoComplete = false;
  const int a = mgr->getFileFromRobot("a", "/tmp/a");
  const int b = mgr->getFileFromRobot("b", "/tmp/b");
  ASSERT_TRUE(ryqWaitUntil([&] { return recorder->count("started") == 1; }));
  mgr->cancelCurrent();
  ASSERT_TRUE(ryqWaitUntil([&] { return recorder->count("started") == 2; }));
  // Only the running transfer gets the cancel status; b stays queued and then runs as usual.
  EXPECT_TRUE(recorder->myEvents.contains(QString("complete %1 -101").arg(a)));
  EXPECT_EQ(mgr->getCurrentTransferId(), b);
  mgr->finish(0);
  ASSERT_TRUE(ryqWaitUntil([&] { return recorder->count("complete") == 2; }));
  EXPECT_EQ(mgr->findRequest(b)->getStatus(), RyQFileTransferRequest::COMPLETE);
}

TEST_F(FileTransferMgrTest, TransfersThatCannotStartFailWithTheirReason)
{
  // Every start is refused from here on, so the statuses below differ only by what the manager
  // finds out about each request.
  mgr->myIsStartOk = false;
  QTemporaryDir dir;
  const QString readable = dir.filePath("here.map");
  ryqWriteFile(dir.path(), "here.map", "x");
  const QString missing = dir.filePath("missing.map");
  const int get = mgr->getFileFromRobot("a", "/tmp/a");
  const int putMissing = mgr->putFileOnRobot(missing, "maps/missing.map");
  // The counterpart of the missing file: its local file can be read, so it gets the general -100
  // and not the -102 of an unreadable one.
  const int putReadable = mgr->putFileOnRobot(readable, "maps/here.map");
  ASSERT_TRUE(ryqWaitUntil([&] { return recorder->count("complete") == 3; }));
  EXPECT_TRUE(recorder->myEvents.contains(QString("complete %1 -100").arg(get)));
  EXPECT_TRUE(recorder->myEvents.contains(QString("complete %1 -102").arg(putMissing)));
  EXPECT_TRUE(recorder->myEvents.contains(QString("complete %1 -100").arg(putReadable)));
  EXPECT_EQ(mgr->findRequest(putMissing)->getStatus(), RyQFileTransferRequest::FAILED);
  EXPECT_EQ(mgr->findRequest(putMissing)->getResult(), -102);

  EXPECT_EQ(mgr->getErrorMessage(putMissing, -102), QString("Error reading file %1.").arg(missing));
  // No request has this id, so there is no file to name and the sentence does without it.
  EXPECT_EQ(mgr->getErrorMessage(123456789, -102), "Error reading file.");
  EXPECT_EQ(mgr->getErrorMessage(get, -100),
            "An internal scheduling error occurred.\nPlease try again in a few minutes.");
  // A cancel and a success have no message at all: the string is null, not merely empty.
  EXPECT_TRUE(mgr->getErrorMessage(get, -101).isNull());
  EXPECT_TRUE(mgr->getErrorMessage(get, 0).isNull());
}

TEST_F(FileTransferMgrTest, IdsWrapAfter999999AndReplaceTheOldRecord)
{
  mgr->myIsAutoComplete = true;
  // The next id is shared by all requests, so the test sets it to know which ids it will get.
  RyQFileTransferRequest::setNextId(1);
  const int first = mgr->getFileFromRobot("old", "/tmp/old");
  ASSERT_EQ(first, 1);
  // The first has ended on the thread, and its completion is not handled
  // yet (no events are processed here): the record that replaces it must
  // not free the request the thread still holds as its current one.
  for (int i = 0; i < 5000 && mgr->findRequest(first)->getStatus() !=
                                  RyQFileTransferRequest::COMPLETE; ++i)
    QThread::msleep(1);
  // The loop sleeps without processing events, for 5000 rounds of a millisecond at most. The
  // completion therefore stays queued while the record already reads COMPLETE.
  ASSERT_EQ(mgr->findRequest(first)->getStatus(), RyQFileTransferRequest::COMPLETE);
  RyQFileTransferRequest::setNextId(999999);
  EXPECT_EQ(mgr->getFileFromRobot("last", "/tmp/last"), 999999);
  // After 999999 the count goes back to 1, not 0, and this request takes the place of the first
  // one's record.
  EXPECT_EQ(mgr->getFileFromRobot("new", "/tmp/new"), 1);
  // Three ends are still announced, two of them for id 1: replacing the record does not lose the
  // old request's completion.
  ASSERT_TRUE(ryqWaitUntil([&] { return recorder->count("complete") == 3; }));
  ASSERT_NE(mgr->findRequest(1), nullptr);
  EXPECT_EQ(mgr->findRequest(1)->getFileName(), "new");
  // Three requests leave two records, and 1 is listed before 999999 although its present request
  // was asked for later.
  EXPECT_EQ(mgr->getRequestIds(), (QList<int>{1, 999999}));

  RyQFileTransferRequest request(RyQFileTransferRequest::GET_FILE, "a", "b");
  request.setStatus(RyQFileTransferRequest::FAILED, 4);
  request.setStatus(RyQFileTransferRequest::IN_PROGRESS, 9);
  EXPECT_EQ(request.getResult(), 4); // only a final status stores its result
}

TEST_F(FileTransferMgrTest, TheToolkitsShutdownCancelsEverythingAndStopsTheThread)
{
  mgr->myIsAutoComplete = false;
  const int a = mgr->getFileFromRobot("a", "/tmp/a");
  const int b = mgr->getFileFromRobot("b", "/tmp/b");
  // The thread tells of a start before it calls the manager's start: both
  // have happened before the shutdown, or the count below reads a start
  // still on its way.
  ASSERT_TRUE(ryqWaitUntil(
      [&] { return recorder->count("started") == 1 && mgr->myStarts.load() == 1; }));
  toolkit->startNonBlockingShutdown();
  // The shutdown call does not block, so the cancels are waited for: a was running and b still
  // queued.
  ASSERT_TRUE(ryqWaitUntil([&] { return recorder->count("complete") == 2; }));
  EXPECT_TRUE(recorder->myEvents.contains(QString("complete %1 -101").arg(a)));
  EXPECT_TRUE(recorder->myEvents.contains(QString("complete %1 -101").arg(b)));
  EXPECT_FALSE(mgr->isTransferInProgress());
  // With the thread gone a new request cannot run: it fails at once.
  ASSERT_TRUE(ryqWaitUntil([&] { return !mgr->isTransferInProgress(); }));
  const int c = mgr->getFileFromRobot("c", "/tmp/c");
  ASSERT_TRUE(ryqWaitUntil([&] { return recorder->count("complete") == 3; }));
  EXPECT_TRUE(recorder->myEvents.contains(QString("complete %1 -100").arg(c)));
  // Only a reached the scripted start. b was cancelled in the queue, and c failed without a call.
  EXPECT_EQ(mgr->myStarts.load(), 1);
}
