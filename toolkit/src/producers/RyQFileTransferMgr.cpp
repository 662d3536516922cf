/*
 * Queues file transfers with a robot, hands them to a worker thread and reports their progress by
 * signals. addRequest() stores a request under its id and puts it in the thread's queue. Starts
 * and completions come back as posted events, which customEvent() turns into signals in the
 * manager's own thread. myMutex guards the request map, while the thread's own mutex guards its
 * queue and current request. The manager owns the requests, the thread merely points to them, and
 * so the thread must end before they are deleted.
 */
#include "RyQFileTransferMgr.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMutexLocker>
#include <atomic>

#include "RyQEmitSignalEvent.h"
#include "RyQFileTransferRequest.h"
#include "RyQFileTransferThread.h"
#include "RyQGlobal.h"
#include "RyQRobotToolkit.h"

namespace {
// One value for all managers, atomic because it can be read and set from different threads without
// a lock.
std::atomic<int> pollIntervalMs{100};
}

// Zero and negative values are refused, and the previous interval stays.
void RyQFileTransferMgr::setPollInterval(int ms)
{
  if (RYQ_ASSERT(ms > 0))
    pollIntervalMs = ms;
}

int RyQFileTransferMgr::getPollInterval() { return pollIntervalMs; }

RyQFileTransferMgr::RyQFileTransferMgr(int robotId)
  : QObject(nullptr), myRobotId(robotId), myThread(nullptr)
{
  RyQRobotToolkit *toolkit = RyQRobotToolkit::getIt(robotId);
  // Without a toolkit the shutdown signal is not connected, but the thread is still started.
  if (RYQ_ASSERT(toolkit != NULL))
    connect(toolkit, &RyQRobotToolkit::aboutToShutdown, this,
            &RyQFileTransferMgr::handleAboutToShutdown);
  myThread = new RyQFileTransferThread(this);
  // Before any outside receiver: the current request is cleared first.
  connect(this, &RyQFileTransferMgr::transferComplete, this,
          &RyQFileTransferMgr::handleTransferComplete);
  myThread->start();
}

// The thread goes first because it may still hold pointers to requests. A request is either in the
// map or in the retired list, not in both, so none is deleted twice.
RyQFileTransferMgr::~RyQFileTransferMgr()
{
  finishThread();
  QMutexLocker<QRecursiveMutex> locker(&myMutex);
  for (auto &entry : myRequests)
    delete entry.second;
  myRequests.clear();
  for (RyQFileTransferRequest *request : myRetiredRequests)
    delete request;
  myRetiredRequests.clear();
}

int RyQFileTransferMgr::robotId() { return myRobotId; }

// Returns without waiting for the thread, which is just asked to quit here. The destructor, run
// later through deleteLater(), does the waiting.
void RyQFileTransferMgr::destroy()
{
  {
    QMutexLocker<QRecursiveMutex> locker(&myMutex);
    if (myThread != nullptr)
      myThread->requestQuit();
  }
  // Posted ahead of the deferred deletion, so customEvent() announces the end while the object is
  // still whole.
  QCoreApplication::postEvent(this, new RyQEmitSignalEvent(DELETE_LATER_SIGNAL_ID));
  deleteLater();
}

int RyQFileTransferMgr::getFileFromRobot(const QString &robotFileName, const QString &localPath)
{
  return addRequest(RyQFileTransferRequest::GET_FILE, robotFileName, localPath);
}

// The robot's file name always comes first in addRequest() and the local path second, whichever
// way the file travels. The arguments therefore change places here.
int RyQFileTransferMgr::putFileOnRobot(const QString &localPath, const QString &robotFileName)
{
  return addRequest(RyQFileTransferRequest::PUT_FILE, robotFileName, localPath);
}

int RyQFileTransferMgr::deleteFileOnRobot(const QString &robotFileName)
{
  return addRequest(RyQFileTransferRequest::DELETE_FILE, robotFileName, QString());
}

// Stores the request, deals with an older one of the same id, queues the new one and announces it.
// myMutex is released before the thread's mutex is taken.
int RyQFileTransferMgr::addRequest(int type, const QString &fileName,
                                   const QString &otherFileName)
{
  lock();
  RyQFileTransferRequest *request = new RyQFileTransferRequest(type, fileName, otherFileName);
  const int id = request->getId();
  RyQFileTransferRequest *ended = nullptr;
  auto it = myRequests.find(id);
  // The id is already known. The new request takes its place in the map, so findRequest() returns
  // the new one from now on.
  if (it != myRequests.end())
  {
    // A request that is still queued or running stays alive (the thread
    // holds it) until the manager goes; an ended one is deleted.
    if (it->second->getStatus() > RyQFileTransferRequest::IN_PROGRESS)
      ended = it->second;
    else
      myRetiredRequests.push_back(it->second);
    it->second = request;
  }
  else
  {
    myRequests[id] = request;
  }
  RyQFileTransferThread *thread = myThread;
  unlock();

  // The status is past IN_PROGRESS, so the old request can go unless the thread still points to
  // it.
  if (ended != nullptr)
  {
    // An ended request is still the thread's current one until its
    // completion has been handled here: it stays alive until then.
    bool isHeld = false;
    if (thread != nullptr)
    {
      QMutexLocker<QRecursiveMutex> locker(&thread->myMutex);
      isHeld = thread->myCurrent == ended;
    }
    if (isHeld)
    {
      // Kept in the retired list, which the destructor empties.
      lock();
      myRetiredRequests.push_back(ended);
      unlock();
    }
    else
    {
      delete ended;
    }
  }

  bool isQueued = false;
  if (thread != nullptr)
  {
    QMutexLocker<QRecursiveMutex> locker(&thread->myMutex);
    // Tested under the thread's mutex together with the push, so that a request is not added after
    // the thread has let go of its manager.
    if (thread->myMgr != nullptr)
    {
      thread->myQueue.push_back(request);
      isQueued = true;
    }
  }
  // Emitted directly in the caller's thread, so a directly connected receiver learns the id before
  // the caller gets it back.
  emit transferPending(id);
  if (!isQueued)
  {
    // The thread has been stopped: nothing will ever start the request.
    qDebug("%sRyQFileTransferMgr::addRequest() no transfer thread for %d", RyQ::logPrefix(myRobotId),
           id);
    completeRequest(id, SCHEDULING_ERROR);
  }
  return id;
}

// Marks the current request as cancelled, posts its completion and clears it at once. Posting
// instead of emitting means that receivers do not run inside this call with the thread's mutex
// held.
void RyQFileTransferMgr::cancelCurrent()
{
  if (myThread == nullptr)
    return;
  QMutexLocker<QRecursiveMutex> locker(&myThread->myMutex);
  if (myThread->myMgr == nullptr || myThread->myCurrent == nullptr)
    return;
  RyQFileTransferRequest *request = myThread->myCurrent;
  request->setStatus(RyQFileTransferRequest::CANCELLED, 0);
  postComplete(request->getId(), CANCELLED);
  myThread->myCurrent = nullptr;
}

void RyQFileTransferMgr::cancelAll()
{
  if (myThread == nullptr)
    return;
  // Held from here to the end, so the thread cannot take a queued request as its current one
  // halfway through. cancelCurrent() locks the same mutex again, which works because it is
  // recursive.
  QMutexLocker<QRecursiveMutex> locker(&myThread->myMutex);
  cancelCurrent();
  if (myThread->myMgr != nullptr)
  {
    for (RyQFileTransferRequest *request : myThread->myQueue)
    {
      if (!RYQ_ASSERT(request != NULL))
        continue;
      request->setStatus(RyQFileTransferRequest::CANCELLED, 0);
      postComplete(request->getId(), CANCELLED);
    }
  }
  // Drops the pointers only. The requests stay in myRequests, so their ids can still be looked up
  // when the completions arrive.
  myThread->myQueue.clear();
}

// Stays true after the work has ended until handleTransferComplete() has cleared the current
// request.
bool RyQFileTransferMgr::isTransferInProgress()
{
  if (myThread == nullptr)
    return false;
  QMutexLocker<QRecursiveMutex> locker(&myThread->myMutex);
  return myThread->myCurrent != nullptr;
}

bool RyQFileTransferMgr::hasPendingRequests() { return getPendingRequestCount() > 0; }

// Counts the queue alone: with one transfer running and two waiting the result is 2.
int RyQFileTransferMgr::getPendingRequestCount()
{
  if (myThread == nullptr)
    return 0;
  QMutexLocker<QRecursiveMutex> locker(&myThread->myMutex);
  return static_cast<int>(myThread->myQueue.size());
}

// Gives -1 when no transfer is current or the thread is gone.
int RyQFileTransferMgr::getCurrentTransferId()
{
  if (myThread == nullptr)
    return -1;
  QMutexLocker<QRecursiveMutex> locker(&myThread->myMutex);
  return (myThread->myCurrent != nullptr) ? myThread->myCurrent->getId() : -1;
}

// The manager keeps ownership. The pointer may become invalid when addRequest() replaces an ended
// request of the same id, so it should not be stored.
RyQFileTransferRequest *RyQFileTransferMgr::findRequest(int transferId)
{
  QMutexLocker<QRecursiveMutex> locker(&myMutex);
  auto it = myRequests.find(transferId);
  return (it != myRequests.end()) ? it->second : nullptr;
}

// Covers three statuses and returns an empty text for the rest. The read error names the local
// file if the request is still known.
QString RyQFileTransferMgr::getErrorMessage(int transferId, int status)
{
  if (status == FILE_READ_ERROR)
  {
    RyQFileTransferRequest *request = findRequest(transferId);
    if (request != nullptr)
      return tr("Error reading file %1.").arg(request->getOtherFileName());
    return tr("Error reading file.");
  }
  if (status == SCHEDULING_ERROR)
    return tr("An internal scheduling error occurred.\nPlease try again in a few minutes.");
  if (status == NOT_OFFERED)
    return tr("The robot does not allow this user to make this request.");
  return QString();
}

// Includes ended requests, since completion does not take a request out of the map.
QList<int> RyQFileTransferMgr::getRequestIds()
{
  QMutexLocker<QRecursiveMutex> locker(&myMutex);
  QList<int> ids;
  for (const auto &entry : myRequests)
    ids.append(entry.first);
  return ids;
}

// If 7 is cancelled and 8 has become current, the late completion of 7 finds another id and
// changes nothing.
void RyQFileTransferMgr::handleTransferComplete(int transferId, int /*status*/)
{
  if (myThread == nullptr)
    return;
  QMutexLocker<QRecursiveMutex> locker(&myThread->myMutex);
  // A late completion of a request that was cancelled leaves the request
  // now under way alone.
  if (myThread->myCurrent != nullptr && myThread->myCurrent->getId() == transferId)
    myThread->myCurrent = nullptr;
}

// The order matters: stopThread() may delete the thread, and cancelAll() would then return without
// posting completions for the waiting requests.
void RyQFileTransferMgr::handleAboutToShutdown(int /*robotId*/)
{
  cancelAll();
  stopThread();
}

void RyQFileTransferMgr::lock() { myMutex.lock(); }

void RyQFileTransferMgr::unlock() { myMutex.unlock(); }

// Records the outcome and then posts it. 0 becomes COMPLETE, CANCELLED keeps its own state, and
// another status, such as SCHEDULING_ERROR, becomes FAILED with that code. An unknown id is still
// posted.
void RyQFileTransferMgr::completeRequest(int transferId, int status)
{
  {
    QMutexLocker<QRecursiveMutex> locker(&myMutex);
    RyQFileTransferRequest *request = findRequest(transferId);
    if (request != nullptr)
    {
      if (status == 0)
        request->setStatus(RyQFileTransferRequest::COMPLETE, 0);
      else if (status == CANCELLED)
        request->setStatus(RyQFileTransferRequest::CANCELLED, 0);
      else
        request->setStatus(RyQFileTransferRequest::FAILED, status);
    }
  }
  postComplete(transferId, status);
}

// Can be called from any thread, as postEvent() is thread-safe and the event is delivered in the
// manager's thread. The event has to be on the heap, because the event queue takes ownership of
// it.
void RyQFileTransferMgr::postComplete(int transferId, int status)
{
  QCoreApplication::postEvent(this, new RyQEmitSignalEvent(TRANSFER_COMPLETE_SIGNAL_ID,
                                                           new QVariant(transferId),
                                                           new QVariant(status)));
}

// Asks the thread to quit but does not wait for a busy one: that one stays in myThread for
// finishThread() to collect.
void RyQFileTransferMgr::stopThread()
{
  QMutexLocker<QRecursiveMutex> locker(&myMutex);
  if (myThread == nullptr)
    return;
  if (!myThread->isQuitRequested())
    myThread->requestQuit();
  if (myThread->isFinished() || !myThread->isRunning())
  {
    // Returns at once for a thread that has ended. A QThread must not be deleted while it still
    // runs.
    myThread->wait();
    delete myThread;
    // The null pointer tells the other methods that there is no thread, and addRequest() then
    // completes new requests with SCHEDULING_ERROR.
    myThread = nullptr;
  }
}

// Unlike stopThread(), this waits without a time limit, so it returns with the thread gone.
void RyQFileTransferMgr::finishThread()
{
  stopThread();
  QMutexLocker<QRecursiveMutex> locker(&myMutex);
  if (myThread == nullptr)
    return;
  // A start operation may still run on the thread: it ends first.
  myThread->wait();
  delete myThread;
  myThread = nullptr;
}

// Events of other types go on to QObject. A missing first parameter gives the id -1, and a missing
// second one the status 0.
void RyQFileTransferMgr::customEvent(QEvent *event)
{
  if (event == nullptr || event->type() != RyQEmitSignalEvent::eventType())
  {
    QObject::customEvent(event);
    return;
  }
  RyQEmitSignalEvent *sigEvt = RyQEmitSignalEvent::fromEvent(event);
  if (!RYQ_ASSERT(sigEvt != NULL))
    return;
  const QVariant *param = sigEvt->getSignalParam();
  const QVariant *param2 = sigEvt->getSignalParam2();
  const int id = (param != nullptr) ? param->toInt() : -1;
  switch (sigEvt->getSignalId())
  {
  case TRANSFER_STARTED_SIGNAL_ID:
    emit transferStarted(id);
    break;
  case TRANSFER_COMPLETE_SIGNAL_ID:
    emit transferComplete(id, (param2 != nullptr) ? param2->toInt() : 0);
    break;
  case DELETE_LATER_SIGNAL_ID:
  {
    QMutexLocker<QRecursiveMutex> locker(&myMutex);
    emit destroyed(this);
    // Cuts all receivers off after they have been told, so they do not hear destroyed() again from
    // the QObject destructor.
    disconnect();
    break;
  }
  default:
    QObject::customEvent(event);
    break;
  }
}
