/*
 * Holds the custom commands known for one robot, builds camera packets and announces what was
 * sent. The custom commands sit in a map for lookup and a list for order, both guarded by one
 * mutex through lock and unlock. Camera commands are matched to a request name the camera offers,
 * packed, and handed to sendCameraRequest. News travels as posted events, which customEvent turns
 * into signals, so listeners hear of it from the event loop and not from inside the call that
 * caused it. The sendCommand forms and sendCameraRequest refuse with false here.
 */
#include "RyQRobotCommander.h"

#include <QMutexLocker>
#include <QPointer>

#include "RyLog.h"
#include "RyQRobotCommanderUserPrefs.h"

#include <QCoreApplication>
#include <QVariant>
#include <vector>

#include "RyNetPacket.h"
#include "RyQCameraCollectionData.h"
#include "RyQCameraCommandNames.h"
#include "RyQCameraData.h"
#include "RyQEmitSignalEvent.h"
#include "RyQEnv.h"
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
  // Null when the robot has no toolkit, so callers have to test the result.
  return toolkit != nullptr ? toolkit->getRobotCommander() : nullptr;
}

RyQRobotCommanderUserPrefs *RyQRobotCommander::getUserPrefs(bool isReadNow)
{
  static QMutex mutex;
  // One object serves all robots. The guarded pointer turns null when the application deletes its
  // child, so no dangling pointer is returned.
  static QPointer<RyQRobotCommanderUserPrefs> prefs;
  // The test and the creation happen under one lock; otherwise two threads could each create an
  // object.
  QMutexLocker locker(&mutex);
  // isReadNow has effect only in the call that creates the object; later calls get the existing
  // one whatever they pass.
  if (prefs.isNull())
  {
    // Owned by the application, so that it lives until the end (and, read
    // now, saves its group when the application quits).
    prefs = new RyQRobotCommanderUserPrefs(isReadNow, QCoreApplication::instance());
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

bool RyQRobotCommander::sendCommand(int, const QString &, const QString &) { return false; }

bool RyQRobotCommander::sendCommand(int, const QString &, const QString &, int) { return false; }

bool RyQRobotCommander::sendCommand(int, const QString &, const QString &, int, int)
{
  return false;
}

bool RyQRobotCommander::sendCommand(int, const QString &, int) { return false; }

bool RyQRobotCommander::sendCommand(int, bool) { return false; }

bool RyQRobotCommander::sendCommand(int, int, int) { return false; }

bool RyQRobotCommander::sendCommand(int, int, int, int) { return false; }

bool RyQRobotCommander::sendCommand(int, double, double, double, double) { return false; }

bool RyQRobotCommander::sendCommand(const QString &) { return false; }

bool RyQRobotCommander::sendCommand(const QString &, const QString &) { return false; }

QStringList RyQRobotCommander::customCommands()
{
  lock("RyQRobotCommander::customCommands()");
  // The names are copied under the lock, in the order they were added. A caller can walk the copy
  // while another thread adds commands.
  const QStringList names = myCustomCommandOrder;
  unlock("RyQRobotCommander::customCommands()");
  return names;
}

int RyQRobotCommander::customCommandCount()
{
  lock("RyQRobotCommander::customCommandCount()");
  const int count = static_cast<int>(myCustomCommandOrder.size());
  unlock("RyQRobotCommander::customCommandCount()");
  return count;
}

bool RyQRobotCommander::isCommandValid(const QString &customName)
{
  if (customName.isEmpty())
    return false;
  lock("RyQRobotCommander::isCommandValid()");
  // Only names given to addCustomCommand are found here; built-in command types are not looked at.
  const bool isValid = myCustomCommands.count(customName) > 0;
  unlock("RyQRobotCommander::isCommandValid()");
  return isValid;
}

bool RyQRobotCommander::isParamRequired(const QString &customName)
{
  if (customName.isEmpty())
    return false;
  lock("RyQRobotCommander::isParamRequired()");
  auto it = myCustomCommands.find(customName);
  // info points into the map, so it is used only until the unlock.
  const CustomCommandInfo *info = (it != myCustomCommands.end()) ? &it->second : nullptr;
  // An unknown name trips the assertion and reads as not required; callers ask isCommandValid
  // first.
  const bool isRequired = RYQ_ASSERT(info != NULL) && info->myIsParamRequired;
  unlock("RyQRobotCommander::isParamRequired()");
  return isRequired;
}

QString RyQRobotCommander::commandDescription(const QString &customName)
{
  // Stays the answer for an empty or unknown name and for a command stored with a null
  // description.
  QString description(QLatin1String(""));
  if (customName.isEmpty())
    return description;
  lock("RyQRobotCommander::commandDescription()");
  auto it = myCustomCommands.find(customName);
  const CustomCommandInfo *info = (it != myCustomCommands.end()) ? &it->second : nullptr;
  if (RYQ_ASSERT(info != NULL) && !info->myDescription.isNull())
    description = info->myDescription;
  unlock("RyQRobotCommander::commandDescription()");
  return description;
}

bool RyQRobotCommander::addCustomCommand(const QString &customName, const QString &description,
                                         bool isParamRequired)
{
  if (customName.isEmpty())
    return false;
  lock("RyQRobotCommander::addCustomCommand()");
  // The first entry for a name wins: adding "beep" again with another description returns false
  // and changes nothing.
  if (myCustomCommands.count(customName) > 0)
  {
    // The lock is not scoped, so each way out has to unlock by itself. Here that comes before the
    // logging, which needs no lock.
    unlock("RyQRobotCommander::addCustomCommand()");
    qDebug("RyQRobotCommander::addCustomCommand(%s, %i) already added",
           RyLog::escaped(qPrintable(customName)).c_str(),
           isParamRequired ? 1 : 0);
    return false;
  }
  CustomCommandInfo &info = myCustomCommands[customName];
  info.myDescription = description;
  info.myIsParamRequired = isParamRequired;
  // Map and list change under the same lock, so a name seen in one is also in the other.
  myCustomCommandOrder.append(customName);
  unlock("RyQRobotCommander::addCustomCommand()");
  return true;
}

QString RyQRobotCommander::findCameraPacketName(int commandType, const QString &cameraName,
                                                bool *isPlain)
{
  // Set before the first return, so the caller's flag is defined even when no request is found.
  if (isPlain != nullptr)
    *isPlain = true;
  RyQRobotToolkit *toolkit = RyQEnv::getIt()->getToolkit(myRobotId);
  RyQCameraCollectionData *cameras =
    toolkit != nullptr ? toolkit->getCameraCollectionData() : nullptr;
  if (cameras == nullptr)
    return QString();
  using N = RyQCameraCommandNames;
  // The names are in order of preference, and the first one the camera has a request for is taken.
  std::vector<const char *> names;
  switch (commandType)
  {
  case RESET_CAMERA:
    // A camera without a reset of its own can be reset by an absolute move, so those names are
    // accepted as well.
    names = {N::RESET_CAMERA, N::SET_CAMERA_ABS, N::SET_CAMERA_ABS_INT};
    break;
  case DRIVE_CAMERA:
    names = {N::SET_CAMERA_REL, N::SET_CAMERA_REL_INT};
    break;
  case SET_CAMERA_ABSOLUTE:
    names = {N::SET_CAMERA_ABS, N::SET_CAMERA_ABS_INT};
    break;
  case SET_CAMERA_PERCENT:
    names = {N::SET_CAMERA_PCT};
    break;
  case SET_CAMERA_MODE:
    names = {N::SET_CAMERA_MODE};
    break;
  default:
    return QString();
  }
  for (const char *name : names)
  {
    const QString request = cameras->getCommandName(cameraName, name);
    if (!RyQ::isStringEmpty(request))
    {
      // Names ending in "Int" take one byte per value; the others take hundredths in two bytes.
      // The three-value sendCameraCommand picks its packing by this flag.
      if (isPlain != nullptr)
        *isPlain = !QString(name).endsWith("Int");
      return request;
    }
  }
  return QString();
}

bool RyQRobotCommander::sendCameraRequest(const QString &, RyNetPacket *) { return false; }

bool RyQRobotCommander::isCameraCommandAvailable(int commandType, const QString &cameraName)
{
  // For a reset this is also true when the camera offers only an absolute move, which matches the
  // fallback in sendCameraCommand.
  return !RyQ::isStringEmpty(findCameraPacketName(commandType, cameraName));
}

bool RyQRobotCommander::sendCameraCommand(int commandType, const QString &cameraName)
{
  QString request;
  // Reset asks for its own request alone. findCameraPacketName might return an absolute request,
  // which would then go out below without its pan, tilt and zoom.
  if (commandType == RESET_CAMERA)
  {
    RyQRobotToolkit *toolkit = RyQEnv::getIt()->getToolkit(myRobotId);
    RyQCameraCollectionData *cameras =
      toolkit != nullptr ? toolkit->getCameraCollectionData() : nullptr;
    if (cameras != nullptr)
      request = cameras->getCommandName(cameraName, RyQCameraCommandNames::RESET_CAMERA);
    // The fallback is a move to 0, 0, 0. It is announced as SET_CAMERA_ABSOLUTE, since the called
    // form posts its own type.
    if (RyQ::isStringEmpty(request))
      return sendCameraCommand(SET_CAMERA_ABSOLUTE, cameraName, 0.0, 0.0, 0.0);
  }
  else
  {
    request = findCameraPacketName(commandType, cameraName);
  }
  if (RyQ::isStringEmpty(request))
    return false;
  RyNetPacket packet;
  if (!sendCameraRequest(request, &packet))
    return false;
  // Posted only after the request was accepted, so listeners do not hear of a refused one.
  postCameraCommandSent(commandType, cameraName);
  return true;
}

bool RyQRobotCommander::sendCameraCommand(int commandType, const QString &cameraName,
                                          const QString &text, const QVariant &x,
                                          const QVariant &y)
{
  if (commandType != SET_CAMERA_MODE)
    return false;
  const QString request = findCameraPacketName(commandType, cameraName);
  if (RyQ::isStringEmpty(request))
    return false;
  std::string mode;
  RyQ::toStdString(&mode, text);
  RyNetPacket packet;
  // The mode text comes first in the packet; the x and y of a point, when there are any, follow
  // it.
  packet.writeString(mode.c_str());
  if (text == QLatin1String(RyQCameraData::LOOK_AT_POINT_MODE))
  {
    if (!x.isValid() || !y.isValid())
    {
      qDebug("RyQClientRobotCommander::sendCameraCommand: %s x y coords not specified",
             RyLog::escaped(qPrintable(request)).c_str());
      return true;
    }
    bool isXNumber = false;
    bool isYNumber = false;
    const int pointX = x.toInt(&isXNumber);
    const int pointY = y.toInt(&isYNumber);
    // Both numbers are checked before either is written or sent; a text such as "abc" makes the
    // call fail.
    if (!isXNumber || !isYNumber)
      return false;
    packet.writeInt32(pointX);
    packet.writeInt32(pointY);
  }
  if (!sendCameraRequest(request, &packet))
    return false;
  postCameraCommandSent(commandType, cameraName);
  return true;
}

bool RyQRobotCommander::sendCameraCommand(int commandType, const QString &cameraName,
                                          double pan, double tilt, double zoom)
{
  // A reset with values given is an absolute move, so it must not pick the plain reset request.
  if (commandType == RESET_CAMERA)
    commandType = SET_CAMERA_ABSOLUTE;
  if (commandType != DRIVE_CAMERA && commandType != SET_CAMERA_ABSOLUTE &&
      commandType != SET_CAMERA_PERCENT)
    return false;
  bool isPlain = true;
  const QString request = findCameraPacketName(commandType, cameraName, &isPlain);
  if (RyQ::isStringEmpty(request))
    return false;
  RyNetPacket packet;
  // The packet carries no field names, so the order pan, tilt, zoom is part of its format.
  for (double value : {pan, tilt, zoom})
  {
    if (!isPlain)
    {
      // Cut, not wrapped: a wrapped 170 would turn the camera the other way.
      const double whole = value < -128.0 ? -128.0 : (value > 127.0 ? 127.0 : value);
      // The cast drops the fraction: 45.7 goes out as 45, and 170 was already held at 127.
      packet.writeInt8(static_cast<int8_t>(whole));
    }
    else
    {
      // 12.5 goes out as 1250. The two bytes reach 327.67 at most, so 400 becomes 40000 and is
      // held at 32767. Converting a double outside the target range is undefined in C++, so the
      // bound comes before the cast.
      const double hundredths = value * 100.0;
      const double bounded =
        hundredths < -32768.0 ? -32768.0 : (hundredths > 32767.0 ? 32767.0 : hundredths);
      packet.writeInt16(static_cast<int16_t>(bounded));
    }
  }
  if (!sendCameraRequest(request, &packet))
    return false;
  postCameraCommandSent(commandType, cameraName);
  return true;
}

void RyQRobotCommander::postCameraCommandSent(int commandType, const QString &cameraName)
{
  QCoreApplication::postEvent(this, new RyQEmitSignalEvent(CAMERA_COMMAND_SENT_SIGNAL_ID,
                                                           new QVariant(commandType),
                                                           new QVariant(cameraName)));
}

bool RyQRobotCommander::isRobotCommandType(int commandType)
{
  return RyQRobotCommands::isRobotCommandType(commandType);
}

int RyQRobotCommander::getLastCommandSent() { return myLastCommandSent; }

void RyQRobotCommander::setLastCommandSent(int commandType)
{
  // Recorded at once, while the signal follows when the posted event is delivered.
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

// The caller's name is not used; each lock needs an unlock on every way out.
void RyQRobotCommander::lock(const char *) { myMutex.lock(); }

void RyQRobotCommander::unlock(const char *) { myMutex.unlock(); }

void RyQRobotCommander::customEvent(QEvent *event)
{
  if (!RYQ_ASSERT(event != NULL))
    return;
  RyQEmitSignalEvent *sigEvent = RyQEmitSignalEvent::fromEvent(event);
  // Events of other kinds go on to QObject.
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
    // A missing type becomes -1 and is dropped. A missing flag counts as enabled here, whereas for
    // a completed command below it counts as failure.
    if (type >= 0)
      emit commandEnabledChanged(myRobotId, type, second != nullptr ? second->toBool() : true);
    break;
  }
  case ROBOT_COMMAND_SENT_SIGNAL_ID:
    if (first != nullptr && first->toInt() >= 0)
      emit robotCommandSent(first->toInt());
    break;
  case CAMERA_COMMAND_SENT_SIGNAL_ID:
    if (first != nullptr && first->toInt() >= 0)
      emit cameraCommandSent(first->toInt(), second != nullptr ? second->toString() : QString());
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
    // With the connections cut, the destroyed signal that QObject sends from its destructor does
    // not reach these listeners a second time.
    disconnect(this, nullptr, nullptr, nullptr);
    unlock("RyQRobotCommander::customEvent()");
    break;
  default:
    QObject::customEvent(event);
    break;
  }
}
