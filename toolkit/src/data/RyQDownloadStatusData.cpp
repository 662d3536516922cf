/*
 * Keeps a time-stamped history of download messages for one robot, with a count of downloads
 * underway and an acknowledgement state. addDownloadInfo just posts an event to this object;
 * customEvent then runs in the thread the object lives in, updates the fields under the lock and
 * emits the signals afterwards. The add type carried by the event decides whether the count rises,
 * falls or stays.
 */
#include "RyQDownloadStatusData.h"

#include <QCoreApplication>
#include <QDateTime>

#include "RyQEmitSignalEvent.h"
#include "RyQEnv.h"
#include "RyQGlobal.h"
#include "RyQRobotToolkit.h"

RyQDownloadStatusData::RyQDownloadStatusData(int robotId)
  : myRobotId(robotId),
    myDownloadsInProgress(0),
    myIsAckRequired(false),
    myIsKeepHistory(true),
    myIsAcked(false)
{
}

RyQDownloadStatusData::~RyQDownloadStatusData() = default;

int RyQDownloadStatusData::robotId() { return myRobotId; }

QStringList RyQDownloadStatusData::getDownloadInfo()
{
  return lockedValue(myDownloadInfo, "RyQDownloadStatusData::getDownloadInfo()");
}

bool RyQDownloadStatusData::isHistoryEmpty()
{
  lock("RyQDownloadStatusData::isHistoryEmpty()");
  // With history switched off the answer is false, even if the list has no entries.
  const bool result = myIsKeepHistory && myDownloadInfo.isEmpty();
  unlock("RyQDownloadStatusData::isHistoryEmpty()");
  return result;
}

bool RyQDownloadStatusData::isDownloadInProgress()
{
  return lockedValue(myDownloadsInProgress, "RyQDownloadStatusData::isDownloadInProgress()") > 0;
}

bool RyQDownloadStatusData::isKeepHistory()
{
  return lockedValue(myIsKeepHistory, "RyQDownloadStatusData::isKeepHistory()");
}

bool RyQDownloadStatusData::isAcked()
{
  return lockedValue(myIsAcked, "RyQDownloadStatusData::isAcked()");
}

void RyQDownloadStatusData::addDownloadInfo(const QString &text) { addDownloadInfo(text, ADD_INFO); }

void RyQDownloadStatusData::addDownloadInfo(const QString &text, AddType type)
{
  // Qt owns the event once it is posted. The text shows up in getDownloadInfo() after this
  // object's thread has handled it, not on return from here.
  QCoreApplication::postEvent(this, new RyQEmitSignalEvent(DOWNLOAD_INFO_SIGNAL_ID,
                                                           new QVariant(text),
                                                           new QVariant(static_cast<int>(type))));
}

void RyQDownloadStatusData::clear()
{
  lock("RyQDownloadStatusData::clear()");
  myDownloadInfo.clear();
  unlock("RyQDownloadStatusData::clear()");
  postDataChanged();
}

void RyQDownloadStatusData::setKeepHistory(bool isKeepHistory)
{
  lock("RyQDownloadStatusData::setKeepHistory()");
  // Switching history off stops new entries but leaves the existing ones in the list.
  myIsKeepHistory = isKeepHistory;
  unlock("RyQDownloadStatusData::setKeepHistory()");
}

void RyQDownloadStatusData::setAcked(bool isAcked)
{
  lock("RyQDownloadStatusData::setAcked()");
  myIsAcked = isAcked;
  // Acknowledging also drops the requirement, so a later ADD_END may set the flag by itself again.
  if (isAcked)
    myIsAckRequired = false;
  unlock("RyQDownloadStatusData::setAcked()");
}

void RyQDownloadStatusData::customEvent(QEvent *event)
{
  if (!RYQ_ASSERT(event != NULL))
    return;
  RyQEmitSignalEvent *signalEvent = RyQEmitSignalEvent::fromEvent(event);
  if (signalEvent == nullptr || signalEvent->getSignalId() != DOWNLOAD_INFO_SIGNAL_ID)
  {
    RyQDataSubject::customEvent(event);
    return;
  }
  if (!RYQ_ASSERT((signalEvent->getSignalParam() != NULL) &&
                  (signalEvent->getSignalParam2() != NULL)))
    return;
  const QString text = signalEvent->getSignalParam()->toString();
  const int type = signalEvent->getSignalParam2()->toInt();
  lock("RyQDownloadStatusData::customEvent()");
  // The stamp is the time of handling, not of posting. Passing both arguments in one arg() call
  // keeps a "%1" inside the text from being replaced.
  const QString timedInfo =
      tr("%1 - %2").arg(QDateTime::currentDateTime().toString(tr("MMM dd hh:mm:ss")), text);
  if (!RYQ_ASSERT(!timedInfo.isNull()))
  {
    unlock("RyQDownloadStatusData::customEvent()");
    return;
  }
  if (myIsKeepHistory)
    myDownloadInfo.append(timedInfo);
  switch (type)
  {
  case ADD_START_WITH_ACK:
    myIsAckRequired = true;
    [[fallthrough]];
  case ADD_START:
    // Two starts followed by one end leave 1, so a download still counts as in progress.
    ++myDownloadsInProgress;
    myIsAcked = false;
    break;
  case ADD_END:
  {
    // An end without a matching start must not take the count below zero.
    if (myDownloadsInProgress > 0)
      --myDownloadsInProgress;
    RyQRobotToolkit *toolkit = RyQEnv::getIt()->getToolkit(myRobotId);
    // Acknowledged without the user when the last download of a sub robot ends, that robot is not
    // the current one, and no start has asked for an acknowledgement.
    if (toolkit != nullptr && RyQEnv::getIt()->getCurrentRobotId() != myRobotId &&
        toolkit->isSubRobot() && myDownloadsInProgress == 0 && !myIsAckRequired)
      myIsAcked = true;
    break;
  }
  default:
    break;
  }
  unlock("RyQDownloadStatusData::customEvent()");
  emit downloadInfoAdded(timedInfo, type);
  postDataChanged();
}
