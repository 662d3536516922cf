#include "RyQClientFileTransferMgr.h"

#include <QMutex>
#include <QMutexLocker>
#include <map>
#include <memory>
#include <vector>

#include "RyClientBase.h"
#include "RyClientDeleteFileOnServer.h"
#include "RyClientFileFromClient.h"
#include "RyClientFileToClient.h"
#include "RyLog.h"
#include "RyQFileData.h"
#include "RyQFileTransferRequest.h"
#include "RyQFileTransferThread.h"
#include "RyQGlobal.h"
#include "RyQRobotToolkit.h"

const char *const RyQClientFileTransferMgr::GET_FILE_REQUEST = "getFile";
const char *const RyQClientFileTransferMgr::PUT_FILE_REQUEST = "putFile";
const char *const RyQClientFileTransferMgr::DELETE_FILE_REQUEST = "deleteFile";

namespace
{

/// The requests of connections that have ended, by robot name, until the
/// robot's next connection takes them over.  Managers are made and shut
/// down on the GUI thread; the lock only keeps the table whole.
struct PastRequests
{
  QMutex mutex;
  std::map<QString, std::vector<std::unique_ptr<RyQFileTransferRequest>>> byRobot;
};

PastRequests &pastRequests()
{
  static PastRequests past;
  return past;
}

} // namespace

RyQClientFileTransferMgr::RyQClientFileTransferMgr(int robotId, RyClientBase *client)
  : RyQFileTransferMgr(robotId), myClientBase(client), myFileToClient(nullptr),
    myFileFromClient(nullptr), myDeleteFileOnServer(nullptr), myFileReceivedCB(nullptr),
    myFileSentCB(nullptr), myFileDeletedCB(nullptr), myIsTypeAvailable{false, false, false},
    myActiveGetId(-1), myActivePutId(-1), myActiveDeleteId(-1), myIsPastKept(false)
{
  if (RyQRobotToolkit *toolkit = RyQRobotToolkit::getIt(robotId))
    myRobotName = toolkit->getRobotName();
  takePastRequests();
  if (!RYQ_ASSERT(myClientBase != NULL))
    return;
  myFileToClient = new RyClientFileToClient(myClientBase);
  myFileReceivedCB = new RyFunctor1C<RyQClientFileTransferMgr, int>(
      this, &RyQClientFileTransferMgr::handleFileReceived);
  myFileToClient->addUpdateCallback(myFileReceivedCB);
  myFileFromClient = new RyClientFileFromClient(myClientBase);
  myFileSentCB = new RyFunctor1C<RyQClientFileTransferMgr, int>(
      this, &RyQClientFileTransferMgr::handleFileSent);
  myFileFromClient->addUpdateCallback(myFileSentCB);
  myDeleteFileOnServer = new RyClientDeleteFileOnServer(myClientBase);
  myFileDeletedCB = new RyFunctor1C<RyQClientFileTransferMgr, int>(
      this, &RyQClientFileTransferMgr::handleFileDeleted);
  myDeleteFileOnServer->addUpdateCallback(myFileDeletedCB);

  myIsTypeAvailable[RyQFileTransferRequest::GET_FILE] = myFileToClient->isAvailable();
  myIsTypeAvailable[RyQFileTransferRequest::PUT_FILE] = myFileFromClient->isAvailable();
  myIsTypeAvailable[RyQFileTransferRequest::DELETE_FILE] = myDeleteFileOnServer->isAvailable();
}

RyQClientFileTransferMgr::~RyQClientFileTransferMgr()
{
  releaseClients();
  delete myFileReceivedCB;
  delete myFileSentCB;
  delete myFileDeletedCB;
}

void RyQClientFileTransferMgr::releaseClients()
{
  // The thread may still be inside a start: it ends before the clients go.
  finishThread();
  if (myFileToClient != nullptr)
    myFileToClient->removeUpdateCallback(myFileReceivedCB);
  if (myFileFromClient != nullptr)
    myFileFromClient->removeUpdateCallback(myFileSentCB);
  if (myDeleteFileOnServer != nullptr)
    myDeleteFileOnServer->removeUpdateCallback(myFileDeletedCB);
  delete myFileToClient;
  myFileToClient = nullptr;
  delete myFileFromClient;
  myFileFromClient = nullptr;
  delete myDeleteFileOnServer;
  myDeleteFileOnServer = nullptr;
}

void RyQClientFileTransferMgr::destroy()
{
  // The file clients live on the connection, which may go right after
  // this: the work stops and they go now, not at the deferred deletion.
  cancelAll();
  releaseClients();
  keepPastRequests();
  RyQFileTransferMgr::destroy();
}

void RyQClientFileTransferMgr::handleAboutToShutdown(int robotId)
{
  RyQFileTransferMgr::handleAboutToShutdown(robotId);
  // Kept now, not when the toolkit is deleted later: the user may log in
  // to the same robot again before that.
  keepPastRequests();
}

void RyQClientFileTransferMgr::keepPastRequests()
{
  if (myIsPastKept || myRobotName.isEmpty())
    return;
  myIsPastKept = true;
  std::vector<std::unique_ptr<RyQFileTransferRequest>> copies;
  lock();
  for (const auto &entry : myRequests)
  {
    auto copy = std::make_unique<RyQFileTransferRequest>(*entry.second);
    if (copy->getStatus() <= RyQFileTransferRequest::IN_PROGRESS)
      copy->setStatus(RyQFileTransferRequest::CANCELLED, 0);
    copies.push_back(std::move(copy));
  }
  unlock();
  PastRequests &past = pastRequests();
  QMutexLocker<QMutex> locker(&past.mutex);
  // This connection's table already holds what the earlier ones left.
  past.byRobot[myRobotName] = std::move(copies);
}

void RyQClientFileTransferMgr::takePastRequests()
{
  if (myRobotName.isEmpty())
    return;
  std::vector<std::unique_ptr<RyQFileTransferRequest>> taken;
  {
    PastRequests &past = pastRequests();
    QMutexLocker<QMutex> locker(&past.mutex);
    auto found = past.byRobot.find(myRobotName);
    if (found == past.byRobot.end())
      return;
    taken = std::move(found->second);
    past.byRobot.erase(found);
  }
  lock();
  for (std::unique_ptr<RyQFileTransferRequest> &request : taken)
  {
    // The table owns what it holds; a record whose id is taken already
    // (the ids have wrapped round) goes.
    if (myRequests.emplace(request->getId(), request.get()).second)
      request.release();
  }
  unlock();
}

void RyQClientFileTransferMgr::forgetPastRequests()
{
  PastRequests &past = pastRequests();
  QMutexLocker<QMutex> locker(&past.mutex);
  past.byRobot.clear();
}

bool RyQClientFileTransferMgr::isRequestTypeSupported(int type)
{
  if (type < 0 || type > 2)
    return false;
  return myIsTypeAvailable[type];
}

void RyQClientFileTransferMgr::splitRobotPath(const QString &robotPath, std::string *directory,
                                              std::string *fileName)
{
  QString dir = RyQFileData::getDirPath(robotPath);
  if (dir.endsWith(QLatin1Char('/')))
    dir.chop(1);
  else if (dir.endsWith(QLatin1Char('\\')))
    dir.chop(1);
  *directory = RyQ::toStdPath(dir);
  *fileName = RyQ::toStdPath(RyQFileData::getFileName(robotPath));
}

template <typename Start>
bool RyQClientFileTransferMgr::startFor(std::atomic<int> *activeId, Start start,
                                        bool isStartUnderGate)
{
  // Under the gate a cancel either comes first, and the request is no
  // longer current here, or it comes after the client has begun and stops
  // it.  Without the gate a cancel could fall between the look at the
  // current request and the start: the cancelled download then ran to its
  // end, took the download client from the request queued next and was
  // reported a second time as complete.
  QMutexLocker<QRecursiveMutex> gate(&myStartGate);
  const int id = getCurrentTransferId();
  if (id < 0)
    return false;
  activeId->store(id);
  // An upload sends its whole file in its start: the gate is left before,
  // so that a cancel reaches the sending loop.
  if (!isStartUnderGate)
    gate.unlock();
  if (start())
    return true;
  // A client that reported an outcome already has ended the request.
  int expected = id;
  return !activeId->compare_exchange_strong(expected, -1);
}

bool RyQClientFileTransferMgr::refuseNotOffered(int type)
{
  // A server lists to each login only the requests its user has the right
  // to make: a connected server that did not list this kind refuses it to
  // this user, and says so better than a request that cannot start.
  if (type < 0 || type > 2 || myIsTypeAvailable[type] || myClientBase == nullptr ||
      myClientBase->getState() != RyClientBase::STATE_CONNECTED)
    return false;
  QMutexLocker<QRecursiveMutex> gate(&myStartGate);
  const int id = getCurrentTransferId();
  if (id < 0)
    return false;
  qDebug("%sRyQClientFileTransferMgr::refuseNotOffered() the server does not offer request "
         "type %d to this user",
         RyQ::logPrefix(myRobotId), type);
  completeRequest(id, NOT_OFFERED);
  return true;
}

bool RyQClientFileTransferMgr::doGetFileFromRobot(const QString &robotFileName,
                                                  const QString &localPath)
{
  if (refuseNotOffered(RyQFileTransferRequest::GET_FILE))
    return true;
  if (myFileToClient == nullptr)
    return false;
  std::string directory;
  std::string fileName;
  splitRobotPath(robotFileName, &directory, &fileName);
  const std::string local = RyQ::toStdPath(localPath);
  qDebug("%sRyQClientFileTransferMgr::doGetFileFromRobot:\n  directory = %s\n\tfileName = "
         "%s\n\ttoFilePath = %s",
         RyQ::logPrefix(myRobotId), RyLog::escaped(directory).c_str(),
         RyLog::escaped(fileName).c_str(), RyLog::escaped(local).c_str());
  return startFor(&myActiveGetId, [&]() {
    return myFileToClient->getFileFromDirectory(directory.empty() ? nullptr : directory.c_str(),
                                                fileName.c_str(), local.c_str(), false);
  }, true);
}

bool RyQClientFileTransferMgr::doPutFileOnRobot(const QString &localPath,
                                                const QString &robotFileName)
{
  if (refuseNotOffered(RyQFileTransferRequest::PUT_FILE))
    return true;
  if (myFileFromClient == nullptr)
    return false;
  std::string directory;
  std::string fileName;
  splitRobotPath(robotFileName, &directory, &fileName);
  const std::string local = RyQ::toStdPath(localPath);
  qDebug("%sRyQClientFileTransferMgr::doPutFileOnRobot:\n  directory = %s\n\tfileName = "
         "%s\n\tfromFilePath = %s",
         RyQ::logPrefix(myRobotId), RyLog::escaped(directory).c_str(),
         RyLog::escaped(fileName).c_str(), RyLog::escaped(local).c_str());
  const RyClientFileFromClient::TransferPace pace =
      myFileFromClient->isInterleavedAvailable() ? RyClientFileFromClient::PACE_INTERLEAVED
                                                 : RyClientFileFromClient::PACE_EITHER;
  return startFor(
      &myActivePutId,
      [&]() {
        return myFileFromClient->putFileToDirectory(
            directory.empty() ? nullptr : directory.c_str(), fileName.c_str(), local.c_str(),
            pace, false);
      },
      false);
}

bool RyQClientFileTransferMgr::doDeleteFileOnRobot(const QString &robotFileName)
{
  if (refuseNotOffered(RyQFileTransferRequest::DELETE_FILE))
    return true;
  if (myDeleteFileOnServer == nullptr)
    return false;
  std::string directory;
  std::string fileName;
  splitRobotPath(robotFileName, &directory, &fileName);
  qDebug("%sRyQClientFileTransferMgr::doDeleteFileOnRobot:\n  directory = %s\n\tfileName = %s",
         RyQ::logPrefix(myRobotId), RyLog::escaped(directory).c_str(),
         RyLog::escaped(fileName).c_str());
  return startFor(&myActiveDeleteId, [&]() {
    return myDeleteFileOnServer->deleteFileFromDirectory(
        directory.empty() ? nullptr : directory.c_str(), fileName.c_str());
  }, true);
}

void RyQClientFileTransferMgr::creditOutcome(std::atomic<int> *activeId, int code,
                                             const char *what)
{
  qDebug("%sRyQClientFileTransferMgr::%s(%i)", RyQ::logPrefix(myRobotId), what, code);
  const int transferId = activeId->exchange(-1);
  if (transferId < 0)
  {
    // The request was cancelled (or never started here): its end has been
    // reported already.
    qDebug("%sRyQClientFileTransferMgr::%s() outcome of no current request dropped",
           RyQ::logPrefix(myRobotId), what);
    return;
  }
  completeRequest(transferId, code);
}

void RyQClientFileTransferMgr::handleFileReceived(int code)
{
  creditOutcome(&myActiveGetId, code, "handleFileReceived");
}

void RyQClientFileTransferMgr::handleFileSent(int code)
{
  creditOutcome(&myActivePutId, code, "handleFileSent");
}

void RyQClientFileTransferMgr::handleFileDeleted(int code)
{
  creditOutcome(&myActiveDeleteId, code, "handleFileDeleted");
}

void RyQClientFileTransferMgr::cancelAll()
{
  // The gate before the thread's lock, in the order the transfer thread
  // takes them.
  QMutexLocker<QRecursiveMutex> gate(&myStartGate);
  RyQFileTransferMgr::cancelAll();
}

void RyQClientFileTransferMgr::cancelCurrent()
{
  // Held to the end: the transfer thread starts nothing for the request
  // while it is being cancelled.
  QMutexLocker<QRecursiveMutex> gate(&myStartGate);
  const int transferId = getCurrentTransferId();
  if (transferId < 0)
  {
    qDebug("%sRyQClientFileTransferMgr::cancelCurrent() no request to cancel",
           RyQ::logPrefix(myRobotId));
    return;
  }
  RyQFileTransferRequest *transferRequest = findRequest(transferId);
  const int type = (transferRequest != nullptr) ? transferRequest->getType() : -1;
  // The clients' outcomes of the cancelled request are not credited.
  if (type == RyQFileTransferRequest::GET_FILE || type < 0)
    myActiveGetId = -1;
  if (type == RyQFileTransferRequest::PUT_FILE || type < 0)
    myActivePutId = -1;
  if (type == RyQFileTransferRequest::DELETE_FILE)
    myActiveDeleteId = -1;
  if (type == RyQFileTransferRequest::GET_FILE)
  {
    qDebug("%sRyQClientFileTransferMgr::cancelCurrent() cancelling get for %s",
           RyQ::logPrefix(myRobotId),
           RyLog::escaped(qPrintable(transferRequest->getOtherFileName())).c_str());
    if (myFileToClient != nullptr)
      myFileToClient->cancelDownload();
  }
  else if (type == RyQFileTransferRequest::PUT_FILE)
  {
    qDebug("%sRyQClientFileTransferMgr::cancelCurrent() cancelling put for %s",
           RyQ::logPrefix(myRobotId),
           RyLog::escaped(qPrintable(transferRequest->getOtherFileName())).c_str());
    if (myFileFromClient != nullptr)
      myFileFromClient->cancelUpload();
  }
  else if (!RYQ_ASSERT(transferRequest != NULL))
  {
    qDebug("%sRyQClientFileTransferMgr::cancelCurrent() could not find request for %d, "
           "cancelling both directions",
           RyQ::logPrefix(myRobotId), transferId);
    if (myFileToClient != nullptr)
      myFileToClient->cancelDownload();
    if (myFileFromClient != nullptr)
      myFileFromClient->cancelUpload();
  }
  // A transfer whose outcome arrived just before has ended already: its
  // completion is on its way and the request is not ended twice.
  lock();
  const bool hasEnded = transferRequest != nullptr &&
                        transferRequest->getStatus() > RyQFileTransferRequest::IN_PROGRESS;
  unlock();
  if (hasEnded)
    return;
  RyQFileTransferMgr::cancelCurrent();
}

bool RyQClientFileTransferMgr::isTransferInProgress()
{
  const bool isCurrent = RyQFileTransferMgr::isTransferInProgress();
  const bool isBusy = (myFileToClient != nullptr && myFileToClient->isTransferring()) ||
                      (myFileFromClient != nullptr && myFileFromClient->isUploading()) ||
                      (myDeleteFileOnServer != nullptr && myDeleteFileOnServer->isDeleting());
  if (isCurrent && !isBusy)
    qDebug("%sRyQClientFileTransferMgr::isTransferInProgress() bad state error",
           RyQ::logPrefix(myRobotId));
  else if (!isCurrent && isBusy)
    qDebug("%sRyQClientFileTransferMgr::isTransferInProgress() probably still cancelling...",
           RyQ::logPrefix(myRobotId));
  return isCurrent || isBusy;
}

QString RyQClientFileTransferMgr::getErrorMessage(int transferId, int status)
{
  RyQFileTransferRequest *request = findRequest(transferId);
  RYQ_ASSERT(request != NULL);
  const QString robotPathIn = (request != nullptr) ? request->getFileName() : QString();
  const QString localPath = (request != nullptr) ? request->getOtherFileName() : QString();
  const QString robotDir = RyQFileData::getDirPath(robotPathIn);
  const QString robotPath = RyQFileData::appendPath(robotDir, RyQFileData::getFileName(robotPathIn));
  QString robotName;
  RyQRobotToolkit *toolkit = RyQRobotToolkit::getIt(robotId());
  if (RYQ_ASSERT(toolkit != NULL))
    robotName = toolkit->getRobotName();

  const int type = (request != nullptr) ? request->getType() : RyQFileTransferRequest::GET_FILE;
  if (status == 0)
    return QString();
  if (status == NOT_OFFERED)
  {
    if (type == RyQFileTransferRequest::PUT_FILE)
      return tr("Robot %1 does not allow this user to upload files.").arg(robotName);
    if (type == RyQFileTransferRequest::DELETE_FILE)
      return tr("Robot %1 does not allow this user to delete files.").arg(robotName);
    return tr("Robot %1 does not allow this user to download files.").arg(robotName);
  }
  if (type == RyQFileTransferRequest::PUT_FILE)
  {
    switch (status)
    {
    case 1: return tr("A file is currently being downloaded.");
    case 2: return tr("Access to folder %1 is not allowed on robot %2.").arg(robotDir, robotName);
    case 3: return tr("Folder %1 does not exist on robot %2.").arg(robotDir, robotName);
    case 4: return tr("The file name (%1) was invalid.").arg(robotPath);
    case 5:
      return tr("An error occurred while writing the temp file for %1\non robot %2.")
          .arg(robotPath, robotName);
    case 6:
      return tr("An error occurred while saving the file\n%1 on robot %2.")
          .arg(robotPath, robotName);
    case 7:
      return tr("Another user is currently uploading the file\n%1 to robot %2.")
          .arg(robotPath, robotName);
    case 8:
      return tr("The request timed out and was cancelled because\nanother user is waiting.");
    case 9: return tr("The file %1 does not exist\non robot %2.").arg(robotPath, robotName);
    case RyClientFileToClient::RETURN_TIMED_OUT:
      return tr("Robot %1 did not answer in time.").arg(robotName);
    default: break;
    }
  }
  else if (type == RyQFileTransferRequest::GET_FILE || type == RyQFileTransferRequest::DELETE_FILE)
  {
    switch (status)
    {
    case 1: return tr("Access to folder %1 is not allowed on robot %2.").arg(robotDir, robotName);
    case 2: return tr("File %1 does not exist on\nrobot %2.").arg(robotPath, robotName);
    case 3: return tr("The file name (%1) was invalid.").arg(robotPath);
    case 4: return tr("Error reading file %1 on robot %2.").arg(robotPath, robotName);
    case -1: return tr("An internal error occurred (directory does not match).");
    case RyClientFileToClient::RETURN_CANNOT_OPEN:
    case RyClientFileToClient::RETURN_WRITE_FAILED:
      return tr("Error writing file %1").arg(localPath);
    case RyClientFileToClient::RETURN_TIMED_OUT:
      return tr("Robot %1 did not answer in time.").arg(robotName);
    case RyClientFileToClient::RETURN_BAD_REPLY:
      return tr("Robot %1 sent a reply that could not be read.").arg(robotName);
    case RyClientFileToClient::RETURN_TOO_LARGE:
      return tr("File %1 on robot %2 is larger than a download may be (%3 MB); it was "
                "stopped.")
          .arg(robotPath, robotName,
               QString::number(myFileToClient != nullptr
                                   ? myFileToClient->getMaxFileSize() / (1024 * 1024)
                                   : RyClientFileToClient::DEFAULT_MAX_FILE_SIZE / (1024 * 1024)));
    default: break;
    }
  }
  else
  {
    return QString();
  }
  return RyQFileTransferMgr::getErrorMessage(transferId, status);
}
