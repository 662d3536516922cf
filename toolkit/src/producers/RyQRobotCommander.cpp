#include "RyQRobotCommander.h"

#include <QMutexLocker>
#include <QPointer>

#include "RyQRobotCommanderUserPrefs.h"

#include <QCoreApplication>
#include <QVariant>

#include "RyQEmitSignalEvent.h"
#include "RyQGlobal.h"
#include "RyQRobotToolkit.h"

RyQRobotCommander::RyQRobotCommander(int robotId)
  : QObject(nullptr), myRobotId(robotId), myLastCommandSent(-1)
{
}

RyQRobotCommander::~RyQRobotCommander() = default;

RyQRobotCommander *RyQRobotCommander::getIt(int robotId)
{
  RyQRobotToolkit *toolkit = RyQRobotToolkit::getIt(robotId);
  return toolkit != nullptr ? toolkit->getRobotCommander() : nullptr;
}

RyQRobotCommanderUserPrefs *RyQRobotCommander::getUserPrefs(bool isCreate)
{
  static QMutex mutex;
  static QPointer<RyQRobotCommanderUserPrefs> prefs;
  QMutexLocker locker(&mutex);
  if (prefs.isNull() && isCreate)
  {
    // Owned by the application, so that it lives until the end and saves
    // its group when the application quits.
    prefs = new RyQRobotCommanderUserPrefs(true, QCoreApplication::instance());
  }
  return prefs.data();
}

int RyQRobotCommander::robotId() { return myRobotId; }

void RyQRobotCommander::destroy()
{
  // Events are delivered in the order posted: the end is announced and
  // every connection cut before the deferred deletion runs.
  QCoreApplication::postEvent(this, new RyQEmitSignalEvent(DESTROY_SIGNAL_ID));
  deleteLater();
}

bool RyQRobotCommander::sendCommand(int) { return false; }

bool RyQRobotCommander::sendCommand(int, int, int) { return false; }

bool RyQRobotCommander::sendCommand(int, int, int, int) { return false; }

bool RyQRobotCommander::sendCommand(int, double, double, double, double) { return false; }

int RyQRobotCommander::getLastCommandSent() { return myLastCommandSent; }

void RyQRobotCommander::setLastCommandSent(int commandType)
{
  myLastCommandSent = commandType;
  postRobotCommandSent(commandType);
}

void RyQRobotCommander::postRobotCommandSent(int commandType)
{
  QCoreApplication::postEvent(
      this, new RyQEmitSignalEvent(ROBOT_COMMAND_SENT_SIGNAL_ID, new QVariant(commandType)));
}

void RyQRobotCommander::postCommandEnabledChanged(int commandType, bool isEnabled)
{
  QCoreApplication::postEvent(this, new RyQEmitSignalEvent(COMMAND_ENABLED_SIGNAL_ID,
                                                           new QVariant(commandType),
                                                           new QVariant(isEnabled)));
}

void RyQRobotCommander::postCommandComplete(int commandType, bool isSuccess)
{
  QCoreApplication::postEvent(this, new RyQEmitSignalEvent(COMMAND_COMPLETE_SIGNAL_ID,
                                                           new QVariant(commandType),
                                                           new QVariant(isSuccess)));
}

void RyQRobotCommander::lock(const char *) { myMutex.lock(); }

void RyQRobotCommander::unlock(const char *) { myMutex.unlock(); }

void RyQRobotCommander::customEvent(QEvent *event)
{
  if (!RYQ_ASSERT(event != NULL))
    return;
  RyQEmitSignalEvent *sigEvent = RyQEmitSignalEvent::fromEvent(event);
  if (sigEvent == nullptr)
  {
    QObject::customEvent(event);
    return;
  }
  const QVariant *first = sigEvent->getSignalParam();
  const QVariant *second = sigEvent->getSignalParam2();
  switch (sigEvent->getSignalId())
  {
  case COMMAND_ENABLED_SIGNAL_ID:
  {
    const int type = first != nullptr ? first->toInt() : -1;
    if (type >= 0)
      emit commandEnabledChanged(myRobotId, type, second != nullptr ? second->toBool() : true);
    break;
  }
  case ROBOT_COMMAND_SENT_SIGNAL_ID:
    if (first != nullptr && first->toInt() >= 0)
      emit robotCommandSent(first->toInt());
    break;
  case CAMERA_COMMAND_SENT_SIGNAL_ID:
    // Camera commands come with the camera controls.
    break;
  case COMMAND_COMPLETE_SIGNAL_ID:
  {
    const int type = first != nullptr ? first->toInt() : -1;
    if (type >= 0)
      emit commandComplete(type, second != nullptr && second->toBool());
    break;
  }
  case DESTROY_SIGNAL_ID:
    lock("RyQRobotCommander::customEvent()");
    emit destroyed(this);
    disconnect(this, nullptr, nullptr, nullptr);
    unlock("RyQRobotCommander::customEvent()");
    break;
  default:
    QObject::customEvent(event);
    break;
  }
}
