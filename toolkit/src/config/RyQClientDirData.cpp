#include "RyQClientDirData.h"

#include <QCoreApplication>
#include <QVariant>

#include "RyClientBase.h"
#include "RyClientFileLister.h"
#include "RyLog.h"
#include "RyNetPacket.h"
#include "RyQClientFileData.h"
#include "RyQEmitSignalEvent.h"
#include "RyQGlobal.h"

namespace {
const char *const DEFAULT_DIR_REQUEST = "getDefaultUploadDownloadDir";

QDateTime fromEpoch(uint32_t seconds)
{
  return QDateTime::fromSecsSinceEpoch(static_cast<qint64>(seconds));
}
} // namespace

RyQClientDirData::RyQClientDirData(int robotId, RyClientBase *client, QObject *parent,
                                   const char *name)
  : RyQDirData(parent, (name != nullptr) ? name : "Robot Directory Data"), myRobotId(robotId),
    myClientBase(client), myFileLister(nullptr), myUpdateCB(this, &RyQClientDirData::handleUpdated),
    myDefaultDirCB(nullptr), myIsFileListValid(false), myDefaultDir(QStringLiteral(".")),
    myIsRefreshPending(false), myIsReady{false, false}
{
  if (!RYQ_ASSERT(myClientBase != NULL))
    return;
  RyQClientFileData *root = new RyQClientFileData(myRobotId);
  root->setFile(QStringLiteral("/"));
  myRootList.append(root);
  myFileLister = new RyClientFileLister(myClientBase);
  myFileLister->addUpdateCallback(&myUpdateCB, 2);
  if (myClientBase->hasData(DEFAULT_DIR_REQUEST))
  {
    myDefaultDirCB = new RyFunctor1C<RyQClientDirData, RyNetPacket *>(
        this, &RyQClientDirData::handleDefaultDirPacket);
    myClientBase->addHandler(DEFAULT_DIR_REQUEST, myDefaultDirCB);
    myClientBase->requestOnce(DEFAULT_DIR_REQUEST);
  }
  else
  {
    setReady(1);
    myIsListingAwaited = true;
    myFileLister->listTopDirectory();
  }
}

RyQClientDirData::~RyQClientDirData()
{
  if (myFileLister != nullptr)
    myFileLister->removeUpdateCallback(&myUpdateCB);
  if (myDefaultDirCB != nullptr && myClientBase != nullptr)
    myClientBase->remHandler(DEFAULT_DIR_REQUEST, myDefaultDirCB);
  deleteEntries(&myFileList);
  deleteEntries(&myRootList);
  delete myFileLister;
  delete myDefaultDirCB;
}

void RyQClientDirData::deleteEntries(QList<RyQFileData *> *list)
{
  for (RyQFileData *entry : *list)
    delete entry;
  list->clear();
}

int RyQClientDirData::robotId() { return myRobotId; }

void RyQClientDirData::destroy()
{
  // The lister lives on the connection, which may go right after this.
  if (myFileLister != nullptr)
    myFileLister->removeUpdateCallback(&myUpdateCB);
  if (myDefaultDirCB != nullptr && myClientBase != nullptr)
    myClientBase->remHandler(DEFAULT_DIR_REQUEST, myDefaultDirCB);
  lock();
  RyClientFileLister *lister = myFileLister;
  myFileLister = nullptr;
  myClientBase = nullptr;
  unlock();
  delete lister;
  RyQDirData::destroy();
}

QString RyQClientDirData::listingError() { return myListingError; }

void RyQClientDirData::takeListingError(const QVariant *refusal)
{
  myListingError = refusal != nullptr ? refusal->toString() : QString();
}

void RyQClientDirData::setListingLimits(size_t maxEntries, size_t maxBytes)
{
  lock();
  RyClientFileLister *lister = myFileLister;
  unlock();
  if (lister != nullptr)
    lister->setLimits(maxEntries, maxBytes);
}

QString RyQClientDirData::getDefaultDir()
{
  lock();
  const QString value = myDefaultDir;
  unlock();
  return value;
}

void RyQClientDirData::setReady(int stage)
{
  lock();
  const bool wasReady = myIsReady[stage];
  myIsReady[stage] = true;
  const bool isAllReady = myIsReady[0] && myIsReady[1];
  unlock();
  if (!wasReady && isAllReady)
    setInitialized(true);
}

void RyQClientDirData::handleDefaultDirPacket(RyNetPacket *packet)
{
  if (!RYQ_ASSERT(packet != NULL))
    return;
  char buffer[1024];
  packet->bufToStr(buffer, sizeof(buffer));
  lock();
  myDefaultDir = RyQ::fromStdPath(buffer);
  unlock();
  qDebug("RyQClientDirData::handleDefaultDirPacket() default dir = %s",
         RyLog::escaped(buffer).c_str());
  if (myFileLister != nullptr)
  {
    startFolderChange();
    myFileLister->enterDirectory(buffer);
  }
  setReady(1);
}

void RyQClientDirData::handleUpdated(int returnCode)
{
  qDebug("%sRyQClientDirData::handleUpdated(%i)", RyQ::logPrefix(myRobotId), returnCode);
  // -1: the reply of a listing that a newer request has replaced.  That
  // request's own reply follows; telling the replaced one as a failed
  // change of folder would send the box back to its last folder and so
  // cancel the folder just asked for.
  if (returnCode == -1)
    return;
  if (returnCode == 0)
    setReady(0);
  QString refusal;
  if (returnCode == RyClientFileLister::RETURN_TOO_LARGE)
  {
    lock();
    RyClientFileLister *lister = myFileLister;
    unlock();
    if (lister != nullptr)
    {
      QString folder = RyQ::fromStdPath(lister->getPendingDirectory());
      if (folder.isEmpty())
        folder = QStringLiteral("/");
      const size_t megabytes = lister->getMaxBytes() / (1024 * 1024);
      refusal = tr("The robot's listing of folder %1 passed %2 entries or %3 MB, more than is "
                   "kept here, and was stopped.")
                    .arg(folder, QString::number(lister->getMaxEntries()),
                         QString::number(megabytes));
    }
  }
  // Which request this end answers is known only here (the lister handles
  // no other reply while it calls back).  Whether a newer one has been
  // asked for since is decided on the GUI thread, where the end is told:
  // the user may pick another folder right now.
  const uint64_t answered = myFileLister != nullptr ? myFileLister->getAnsweredRequest() : 0;
  lock();
  const bool isRefresh = myIsRefreshPending;
  myIsRefreshPending = false;
  myAnsweredRequests.push_back(answered);
  unlock();
  // The end carries its own refusal, so that a later end told first cannot
  // take its words.
  if (isRefresh)
    QCoreApplication::postEvent(this, new RyQEmitSignalEvent(REFRESH_COMPLETE_SIGNAL_ID,
                                                             new QVariant(refusal)));
  else
    QCoreApplication::postEvent(this, new RyQEmitSignalEvent(CD_COMPLETE_SIGNAL_ID,
                                                             new QVariant(returnCode == 0),
                                                             new QVariant(refusal)));
}

QString RyQClientDirData::path()
{
  if (myFileLister == nullptr)
    return QString();
  return RyQ::fromStdPath(myFileLister->getCurrentDir());
}

QList<RyQFileData *> RyQClientDirData::fileList()
{
  lock();
  if (!myIsFileListValid && myFileLister != nullptr)
  {
    deleteEntries(&myFileList);
    addFileItems(myFileLister->getDirectories(), true);
    addFileItems(myFileLister->getFiles(), false);
    myIsFileListValid = true;
  }
  const QList<RyQFileData *> copy = myFileList;
  unlock();
  return copy;
}

void RyQClientDirData::addFileItems(const std::list<RyClientFileListerItem> &items, bool isDir)
{
  const QString dir = path();
  for (const RyClientFileListerItem &item : items)
  {
    RyQClientFileData *entry = new RyQClientFileData(myRobotId);
    entry->setFileInfo(RyQFileData::appendPath(dir, RyQ::fromStdPath(item.getName())), isDir,
                       fromEpoch(item.getLastModifiedTime()), fromEpoch(item.getLastAccessedTime()),
                       item.getBytes());
    myFileList.append(entry);
  }
}

void RyQClientDirData::clearFileList()
{
  lock();
  myIsFileListValid = false;
  deleteEntries(&myFileList);
  unlock();
}

bool RyQClientDirData::contains(const QString &name, bool caseSensitive)
{
  const Qt::CaseSensitivity cs = caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
  for (RyQFileData *entry : fileList())
    if (entry->fileName().compare(name, cs) == 0)
      return true;
  return false;
}

bool RyQClientDirData::isRoot(const char *dirPath)
{
  if (myFileLister == nullptr)
    return true;
  const std::string current = myFileLister->getCurrentDir();
  const std::string pending = myFileLister->getPendingDirectory();
  std::string text = (dirPath != nullptr) ? std::string(dirPath) : current;
  if (text != current && text != pending)
    text = (pending != current) ? pending : current;
  return text.empty();
}

bool RyQClientDirData::isListingUnderway()
{
  lock();
  const bool isAwaited = myIsListingAwaited;
  unlock();
  return isAwaited;
}

QList<RyQFileData *> RyQClientDirData::rootList()
{
  lock();
  const QList<RyQFileData *> copy = myRootList;
  unlock();
  return copy;
}

void RyQClientDirData::startFolderChange()
{
  // A new folder is asked for: its listing's end is that folder's change,
  // even where a refresh was still awaited (the refresh's listing has been
  // replaced, and the box must hear of the change).
  lock();
  myIsRefreshPending = false;
  myIsListingAwaited = true;
  unlock();
}

void RyQClientDirData::setPath(const QString &dirPath)
{
  startFolderChange();
  clearFileList();
  if (myFileLister == nullptr)
    return;
  if (dirPath.isEmpty() || dirPath == QLatin1String("/"))
    myFileLister->listTopDirectory();
  else
    myFileLister->listDirectory(RyQ::toStdPath(dirPath).c_str());
}

void RyQClientDirData::cd(const QString &name)
{
  startFolderChange();
  clearFileList();
  if (myFileLister != nullptr)
    myFileLister->enterDirectory(RyQ::toStdPath(name).c_str());
}

void RyQClientDirData::cdUp()
{
  startFolderChange();
  clearFileList();
  if (myFileLister != nullptr)
    myFileLister->goToParent();
}

void RyQClientDirData::refresh()
{
  lock();
  myIsFileListValid = false;
  deleteEntries(&myFileList);
  // A change of folder underway is not turned into a refresh: its own end
  // is told as the change (and shows the fresh listing anyway); asking
  // for the current folder again would cancel it.  A refresh underway
  // already answers this one too.
  const bool isAwaited = myIsListingAwaited;
  if (!isAwaited)
  {
    myIsRefreshPending = true;
    myIsListingAwaited = myFileLister != nullptr;
  }
  unlock();
  if (!isAwaited && myFileLister != nullptr)
    myFileLister->listDirectory(myFileLister->getCurrentDir().c_str());
}

void RyQClientDirData::customEvent(QEvent *event)
{
  if (!RYQ_ASSERT(event != NULL))
    return;
  if (event->type() != RyQEmitSignalEvent::eventType())
  {
    RyQDirData::customEvent(event);
    return;
  }
  RyQEmitSignalEvent *sigEvt = RyQEmitSignalEvent::fromEvent(event);
  if (!RYQ_ASSERT(sigEvt != NULL))
    return;
  const unsigned int signalId = sigEvt->getSignalId();
  if ((signalId == CD_COMPLETE_SIGNAL_ID || signalId == REFRESH_COMPLETE_SIGNAL_ID) &&
      isReplacedListingEnd())
    return;
  switch (signalId)
  {
  case CD_COMPLETE_SIGNAL_ID:
  {
    const QVariant *param = sigEvt->getSignalParam();
    takeListingError(sigEvt->getSignalParam2());
    clearFileList();
    emit cdComplete(param != nullptr && param->toBool());
    break;
  }
  case REFRESH_COMPLETE_SIGNAL_ID:
    takeListingError(sigEvt->getSignalParam());
    clearFileList();
    emit refreshComplete();
    break;
  default:
    RyQDirData::customEvent(event);
    break;
  }
}

bool RyQClientDirData::isReplacedListingEnd()
{
  lock();
  uint64_t answered = 0;
  const bool isKnown = !myAnsweredRequests.empty();
  if (isKnown)
  {
    answered = myAnsweredRequests.front();
    myAnsweredRequests.pop_front();
  }
  RyClientFileLister *lister = myFileLister;
  // A folder asked for since (a click into it while this listing was
  // still on its way) is awaited on: telling this end would pass for that
  // folder's, and a refresh asked for meanwhile would replace that folder.
  const bool isReplaced = isKnown && lister != nullptr && answered < lister->getRequestCount();
  if (!isReplaced)
    myIsListingAwaited = false;
  unlock();
  return isReplaced;
}
