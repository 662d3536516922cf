/*
 * Works off a queue of file transfers one at a time for a manager. The loop takes the front
 * request, marks it in progress, announces it with a posted event and calls the manager's method
 * for its type. While myCurrent is set, no further request is taken. The mutex covers the queue,
 * myCurrent and myMgr.
 */
#include "RyQFileTransferThread.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMutexLocker>

#include "RyQEmitSignalEvent.h"
#include "RyQFileTransferMgr.h"
#include "RyQFileTransferRequest.h"
#include "RyUtil.h"

RyQFileTransferThread::RyQFileTransferThread(RyQFileTransferMgr *mgr)
  : RyQThread("RyQFileTransferThread"), myMgr(mgr), myCurrent(nullptr)
{
}

RyQFileTransferThread::~RyQFileTransferThread()
{
  // The loop has to end before the members it uses go, hence the wait.
  requestQuit();
  wait();
}

void RyQFileTransferThread::requestQuit()
{
  {
    QMutexLocker<QRecursiveMutex> locker(&myMutex);
    // Without a manager, takeAndStart takes no further request and posts no completion.
    myMgr = nullptr;
  }
  RyQThread::requestQuit();
}

void RyQFileTransferThread::run()
{
  while (!isQuitRequested())
  {
    if (!takeAndStart())
      RyUtil::sleep(static_cast<unsigned int>(RyQFileTransferMgr::getPollInterval()));
  }
}

bool RyQFileTransferThread::takeAndStart()
{
  // Filled under the lock, as the request may be cancelled once the lock is free.
  RyQFileTransferRequest *request = nullptr;
  RyQFileTransferMgr *mgr = nullptr;
  int type = -1;
  QString fileName;
  QString otherFileName;
  {
    QMutexLocker<QRecursiveMutex> locker(&myMutex);
    if (myCurrent != nullptr || myQueue.empty() || myMgr == nullptr)
      return false;
    request = myQueue.front();
    myQueue.pop_front();
    myCurrent = request;
    mgr = myMgr;
    request->setStatus(RyQFileTransferRequest::IN_PROGRESS, request->getResult());
    type = request->getType();
    fileName = request->getFileName();
    otherFileName = request->getOtherFileName();
    QCoreApplication::postEvent(
        mgr, new RyQEmitSignalEvent(RyQFileTransferMgr::TRANSFER_STARTED_SIGNAL_ID,
                                    new QVariant(request->getId())));
  }

  // The subclass's start runs without either lock: an upload sends its
  // whole file from here, and a cancel must get through meanwhile.
  bool isStarted = false;
  switch (type)
  {
  case RyQFileTransferRequest::GET_FILE:
    isStarted = mgr->doGetFileFromRobot(fileName, otherFileName);
    break;
  case RyQFileTransferRequest::PUT_FILE:
    // For an upload the other name is the local file, the one checked for readability below.
    isStarted = mgr->doPutFileOnRobot(otherFileName, fileName);
    break;
  case RyQFileTransferRequest::DELETE_FILE:
    isStarted = mgr->doDeleteFileOnRobot(fileName);
    break;
  default:
    break;
  }
  if (isStarted)
    return true;

  int code = RyQFileTransferMgr::SCHEDULING_ERROR;
  if (type == RyQFileTransferRequest::PUT_FILE)
  {
    const QFileInfo info(otherFileName);
    if (!info.exists() || !info.isReadable())
      code = RyQFileTransferMgr::FILE_READ_ERROR;
  }
  QMutexLocker<QRecursiveMutex> locker(&myMutex);
  // A request cancelled meanwhile has had its completion already.
  if (myMgr != nullptr && myCurrent == request)
  {
    request->setStatus(RyQFileTransferRequest::FAILED, code);
    myMgr->postComplete(request->getId(), code);
  }
  // A failed start also returns true, so run tries the next request without sleeping.
  return true;
}
