#include "RyQMessageMgr.h"

#include <QCoreApplication>
#include <QLocale>
#include <QMutexLocker>
#include <map>

#include "RyQEmitSignalEvent.h"
#include "RyQGlobal.h"
#include "RyQRobotToolkit.h"

namespace {

// The message manager of each robot.  Until a robot's toolkit makes and
// hands out its manager itself, a manager enters itself here for its
// robot id.
QMutex &managerMutex()
{
  static QMutex mutex;
  return mutex;
}

std::map<int, RyQMessageMgr *> &managerTable()
{
  static std::map<int, RyQMessageMgr *> table;
  return table;
}

} // namespace

RyQMessageMgr::RyQMessageMgr(int robotId)
  : QObject(nullptr), myRobotId(robotId), myDayCount(-1)
{
  QMutexLocker locker(&managerMutex());
  managerTable()[robotId] = this;
}

RyQMessageMgr::~RyQMessageMgr()
{
  QMutexLocker locker(&managerMutex());
  auto it = managerTable().find(myRobotId);
  if (it != managerTable().end() && it->second == this)
    managerTable().erase(it);
}

RyQMessageMgr *RyQMessageMgr::getIt(int robotId)
{
  if (RyQRobotToolkit::getIt(robotId) == nullptr)
    return nullptr;
  QMutexLocker locker(&managerMutex());
  auto it = managerTable().find(robotId);
  return (it != managerTable().end()) ? it->second : nullptr;
}

int RyQMessageMgr::robotId() { return myRobotId; }

QString RyQMessageMgr::getMessageOfTheDay()
{
  QMutexLocker locker(&myMutex);
  return myMessageOfTheDay;
}

QString RyQMessageMgr::getMessageOfTheDayLastUpdated()
{
  QMutexLocker locker(&myMutex);
  return (myDayCount >= 0) ? myLastUpdatedText : QString();
}

void RyQMessageMgr::setMessageOfTheDay(const QString &text)
{
  {
    QMutexLocker locker(&myMutex);
    myMessageOfTheDay = text;
    myLastUpdated = QDateTime::currentDateTime();
    myDayCount = -1;
    updateLastUpdatedText();
  }
  QCoreApplication::postEvent(this, new RyQEmitSignalEvent(MOTD_CHANGED_SIGNAL_ID,
                                                           new QVariant(text)));
}

bool RyQMessageMgr::updateLastUpdatedText()
{
  QMutexLocker locker(&myMutex);
  QString text;
  if (myLastUpdated.isValid() && myLastUpdated.toSecsSinceEpoch() != 0)
  {
    const int dayCount =
        static_cast<int>(myLastUpdated.date().daysTo(QDate::currentDate()));
    if (dayCount == myDayCount)
      return false;
    myDayCount = dayCount;
    const QString time = QLocale::c().toString(myLastUpdated, QStringLiteral("M/d, h:mm AP"));
    if (dayCount < 0)
      text = tr("(Last updated: %1)").arg(time);
    else if (dayCount == 0)
      text = tr("(Last updated today: %1)").arg(time);
    else if (dayCount == 1)
      text = tr("(Last updated yesterday: %1)").arg(time);
    else
      text = tr("(Last updated %1 days ago: %2)").arg(dayCount).arg(time);
  }
  else
  {
    myDayCount = -1;
  }
  myLastUpdatedText = text;
  QCoreApplication::postEvent(this, new RyQEmitSignalEvent(MOTD_LAST_UPDATED_SIGNAL_ID,
                                                           new QVariant(text)));
  return true;
}

void RyQMessageMgr::customEvent(QEvent *event)
{
  if (!RYQ_ASSERT(event != NULL))
    return;
  RyQEmitSignalEvent *signalEvent = RyQEmitSignalEvent::fromEvent(event);
  if (signalEvent == nullptr || signalEvent->getSignalParam() == nullptr)
  {
    QObject::customEvent(event);
    return;
  }
  const QString text = signalEvent->getSignalParam()->toString();
  switch (signalEvent->getSignalId())
  {
  case MOTD_CHANGED_SIGNAL_ID:
    emit messageOfTheDayChanged(text);
    break;
  case MOTD_LAST_UPDATED_SIGNAL_ID:
    emit messageOfTheDayLastUpdatedChanged(text);
    break;
  default:
    QObject::customEvent(event);
    break;
  }
}
