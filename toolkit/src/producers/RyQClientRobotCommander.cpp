#include "RyQClientRobotCommander.h"

#include <cmath>
#include <cstring>
#include <vector>

#include <QCoreApplication>

#include "RyClientBase.h"
#include "RyLog.h"
#include "RyNetPacket.h"
#include "RyQEnv.h"
#include "RyQGlobal.h"
#include "RyQPacketEvent.h"
#include "RyQRobotToolkit.h"

namespace {

// The request of each command type that this commander sends.
struct CommandName
{
  int type;
  const char *packetName;
};

using T = RyQRobotCommands;

const CommandName COMMAND_NAMES[] = {
    {T::STOP, "stop"},
    {T::HOME, "home"},
    {T::FOLLOW, "follow"},
    {T::WANDER, "wander"},
    {T::TOUR_GOALS, "tourGoals"},
    {T::DOCK, "dock"},
    {T::UNDOCK, "undock"},
    {T::DRIVE, "driveJoystick"},
    {T::RATIO_DRIVE, "ratioDrive"},
    {T::GO_TO_POINT, "gotoPose"},
    {T::GO_TO_GOAL, "gotoGoal"},
    {T::PATROL_ROUTE, "switchToRoute"},
    {T::PATROL_ROUTE_WITH_COUNT, "patrolRouteCount"},
    {T::PATROL_ROUTE_FROM_INDEX, "patrolRouteFromIndex"},
    {T::RESUME_PATROL_ROUTE, "resumePatrolRoute"},
    {T::GO_TO_ROUTE_GOAL, "switchToRoute"},
    {T::GO_TO_INDEXED_ROUTE_GOAL, "switchToRoute"},
    {T::CALL_TO_DELIVER, "simpleCall"},
    {T::CHANGE_DELIVERY, "simpleCallChange"},
    {T::CANCEL_DELIVERY, "simpleCallCancel"},
    {T::PAUSE_SCHEDULER, "pauseScheduler"},
    {T::RESUME_SCHEDULER, "resumeScheduler"},
    {T::SET_SAFE_DRIVE, "setSafeDrive"},
    {T::RESET_TO_HOME, "resetToHome"},
    {T::RELOAD_CONFIG, "reloadConfig"},
    {T::LOCALIZE_TO_POINT, "localizeToPose"},
    {T::CANCEL_WAIT, "waitCancel"},
    {T::CANCEL_PAUSE, "pauseCancel"},
    {T::ENABLE_MOTORS, "enableMotors"},
    {T::SET_AUTO_DOCK, "setAutoDock"},
    {T::SHUTDOWN, "shutdownRobot"},
    {T::START_MAPPING, "mappingStart"},
    {T::STOP_MAPPING, "mappingEnd"},
    {T::SET_MOTD, "setMOTD"},
    {T::SET_SELF_IDENTIFIER, "identSetSelfIdentifier"},
    {T::SET_HERE_GOAL, "identSetHereGoal"},
    {T::AUDIO_SAY, "netSay"},
};

// The request sent after the first, for the commands that have one.
const CommandName SECOND_COMMAND_NAMES[] = {
    {T::PATROL_ROUTE, "patrol"},
    {T::GO_TO_ROUTE_GOAL, "gotoRouteGoal"},
    {T::GO_TO_INDEXED_ROUTE_GOAL, "gotoIndexedRouteGoal"},
    {T::CALL_TO_DELIVER, "simpleCallState"},
    {T::CHANGE_DELIVERY, "simpleCallState"},
    {T::CANCEL_DELIVERY, "simpleCallState"},
    {T::SET_SAFE_DRIVE, "getSafeDrive"},
    {T::SET_AUTO_DOCK, "getAutoDock"},
};

// The sub-types of the packet events the commander posts to itself.
constexpr int MODE_DATA_LIST_EVENT = 1;
constexpr int MODE_INFO_EVENT = 2;

// Two ratio-drive values closer than this are the same value.
constexpr double RATIO_DRIVE_EPSILON = 1e-8;

} // namespace

RyQClientRobotCommander::RyQClientRobotCommander(int robotId, const QString &serverName,
                                                 RyClientBase *client)
  : RyQRobotCommander(robotId),
    myClient(client),
    myIsTraceCommands(false),
    myHasLastRatioDrive(false),
    myLastRatioDrive{0.0, 0.0, 0.0, 0.0},
    myIsRatioDriveRepeatReported(false),
    myCommandKey{},
    myIsActiveModeLocked(false),
    myWillUnlockIfRequested(true),
    myIsRequestingModeInfo(false),
    myIsAlwaysRequestingModeInfo(false),
    myPendingModeInfoCount(0),
    myStringBuffer{},
    myHandlersClient(nullptr),
    myIsEnvConnected(false)
{
  // Only the log lines show it; the name may be the robot's own.
  std::string name;
  RyQ::toStdString(&name, serverName);
  myServerName = RyLog::escaped(name);
  if (!RYQ_ASSERT(myClient != NULL))
    return;
  readCommands();
  startModeRequests();
}

void RyQClientRobotCommander::readCommands()
{
  lock("RyQClientRobotCommander::readCommands()");
  const bool isNamed = !myPacketNameMap.empty();
  unlock("RyQClientRobotCommander::readCommands()");
  // Names set since (by a subclass or a caller) are kept.
  if (!isNamed)
    for (const CommandName &command : COMMAND_NAMES)
      setPacketName(command.type, command.packetName);
  lock("RyQClientRobotCommander::readCommands()");
  if (mySecondPacketNameMap.empty())
    for (const CommandName &command : SECOND_COMMAND_NAMES)
      mySecondPacketNameMap[command.type] = command.packetName;
  myAvailableMap.clear();
  if (myClient != nullptr)
  {
    // The delivery commands carry the connection's key.
    myClient->copyConnectionRecord(myCommandKey);
    for (const auto &entry : myPacketNameMap)
    {
      auto second = mySecondPacketNameMap.find(entry.first);
      if (!entry.second.empty() && myClient->hasData(entry.second.c_str()) &&
          (second == mySecondPacketNameMap.end() || second->second.empty() ||
           myClient->hasData(second->second.c_str())))
        myAvailableMap[entry.first] = true;
    }
  }
  unlock("RyQClientRobotCommander::readCommands()");
}

void RyQClientRobotCommander::startModeRequests()
{
  RyQEnv *env = RyQEnv::getIt();
  if (!myIsEnvConnected && env != nullptr)
  {
    // Whatever the server holds: the slot does nothing without a periodic
    // request to start or stop.
    connect(env, &RyQEnv::currentRobotIdChanged, this,
            &RyQClientRobotCommander::handleCurrentRobotIdChanged);
    myIsEnvConnected = true;
  }
  lock("RyQClientRobotCommander::startModeRequests()");
  RyClientBase *client = myClient;
  const bool isStarted = myModeDataListCB != nullptr;
  unlock("RyQClientRobotCommander::startModeRequests()");
  if (client == nullptr || isStarted || !client->hasData("getModeDataList") ||
      !client->hasData("getModeInfo"))
    return;

  lock("RyQClientRobotCommander::startModeRequests()");
  myModeDataListCB.reset(new RyFunctor1C<RyQClientRobotCommander, RyNetPacket *>(
      this, &RyQClientRobotCommander::handleModeDataListPacket));
  myModeInfoCB.reset(new RyFunctor1C<RyQClientRobotCommander, RyNetPacket *>(
      this, &RyQClientRobotCommander::handleModeInfoPacket));
  myHandlersClient = client;
  unlock("RyQClientRobotCommander::startModeRequests()");
  client->addHandler("getModeDataList", myModeDataListCB.get());
  client->addHandler("getModeInfo", myModeInfoCB.get());
  client->requestOnce("getModeDataList");

  RyQRobotToolkit *toolkit = env != nullptr ? env->getToolkit(robotId()) : nullptr;
  if (toolkit != nullptr && toolkit->isCentralServer())
  {
    // A central server's modes matter whichever robot is current.
    client->request("getModeInfo", MODE_INFO_INTERVAL_MS);
    myIsRequestingModeInfo = true;
    myIsAlwaysRequestingModeInfo = true;
  }
  else if (client->hasData("requestOnceReturnIsAlwaysTcp"))
  {
    // The server sends the mode information when it changes; it is polled
    // only while this robot is the current one.
    client->requestOnce("getModeInfo");
    if (env != nullptr && env->getCurrentRobotId() == robotId())
      handleCurrentRobotIdChanged(robotId());
  }
  else
  {
    client->request("getModeInfo", MODE_INFO_INTERVAL_MS);
    myIsRequestingModeInfo = true;
  }
}

void RyQClientRobotCommander::handleCurrentRobotIdChanged(int id)
{
  lock("RyQClientRobotCommander::handleCurrentRobotIdChanged()");
  RyClientBase *client = myClient;
  const bool isModes = myModeInfoCB != nullptr;
  unlock("RyQClientRobotCommander::handleCurrentRobotIdChanged()");
  if (myIsAlwaysRequestingModeInfo || client == nullptr || !isModes)
    return;
  if (id == robotId())
  {
    if (!myIsRequestingModeInfo)
    {
      client->request("getModeInfo", MODE_INFO_INTERVAL_MS);
      myIsRequestingModeInfo = true;
    }
  }
  else if (myIsRequestingModeInfo)
  {
    myIsRequestingModeInfo = false;
    client->stopRequest("getModeInfo");
  }
}

void RyQClientRobotCommander::removeHandlers()
{
  lock("RyQClientRobotCommander::removeHandlers()");
  RyClientBase *client = myHandlersClient;
  myHandlersClient = nullptr;
  unlock("RyQClientRobotCommander::removeHandlers()");
  if (client == nullptr)
    return;
  if (mySetMOTDCB != nullptr)
    client->remHandler(packetName(SET_MOTD).c_str(), mySetMOTDCB.get());
  if (myModeDataListCB != nullptr)
    client->remHandler("getModeDataList", myModeDataListCB.get());
  if (myModeInfoCB != nullptr)
    client->remHandler("getModeInfo", myModeInfoCB.get());
  if (myIsRequestingModeInfo)
  {
    myIsRequestingModeInfo = false;
    myIsAlwaysRequestingModeInfo = false;
    client->stopRequest("getModeInfo");
  }
}

void RyQClientRobotCommander::setClient(RyClientBase *client)
{
  if (!RYQ_ASSERT(client != NULL))
    return;
  lock("RyQClientRobotCommander::setClient()");
  const bool isNewClient = client != myHandlersClient;
  unlock("RyQClientRobotCommander::setClient()");
  if (isNewClient)
  {
    // Handlers on a former connection would never be called again.
    removeHandlers();
    lock("RyQClientRobotCommander::setClient()");
    myModeDataListCB.reset();
    myModeInfoCB.reset();
    mySetMOTDCB.reset();
    unlock("RyQClientRobotCommander::setClient()");
  }
  lock("RyQClientRobotCommander::setClient()");
  myClient = client;
  const std::map<int, bool> wasAvailable = myAvailableMap;
  unlock("RyQClientRobotCommander::setClient()");
  readCommands();
  lock("RyQClientRobotCommander::setClient()");
  std::vector<int> changed;
  for (const auto &entry : myAvailableMap)
  {
    auto old = wasAvailable.find(entry.first);
    if (old == wasAvailable.end() || old->second != entry.second)
      changed.push_back(entry.first);
  }
  for (const auto &entry : wasAvailable)
    if (entry.second && myAvailableMap.find(entry.first) == myAvailableMap.end())
      changed.push_back(entry.first);
  unlock("RyQClientRobotCommander::setClient()");
  for (int type : changed)
    postCommandEnabledChanged(type, isCommandEnabled(type));
  startModeRequests();
}

RyQClientRobotCommander::~RyQClientRobotCommander()
{
  // Never deleted while registered: destroy() let go of the handlers.
  removeHandlers();
}

void RyQClientRobotCommander::destroy()
{
  removeHandlers();
  lock("RyQClientRobotCommander::destroy()");
  myClient = nullptr;
  unlock("RyQClientRobotCommander::destroy()");
  RyQRobotCommander::destroy();
}

bool RyQClientRobotCommander::isCommandAvailable(int commandType)
{
  lock("RyQClientRobotCommander::isCommandAvailable()");
  auto it = myAvailableMap.find(commandType);
  const bool isAvailable = it != myAvailableMap.end() && it->second;
  unlock("RyQClientRobotCommander::isCommandAvailable()");
  return isAvailable;
}

bool RyQClientRobotCommander::isCommandEnabled(int commandType)
{
  if (!isCommandAvailable(commandType))
    return false;
  lock("RyQClientRobotCommander::isCommandEnabled()");
  auto it = myEnabledMap.find(commandType);
  const bool isEnabled = it == myEnabledMap.end() || it->second;
  unlock("RyQClientRobotCommander::isCommandEnabled()");
  return isEnabled;
}

bool RyQClientRobotCommander::isTraceCommands()
{
  lock("RyQClientRobotCommander::isTraceCommands()");
  const bool isTrace = myIsTraceCommands;
  unlock("RyQClientRobotCommander::isTraceCommands()");
  return isTrace;
}

void RyQClientRobotCommander::setTraceCommands(bool isTrace)
{
  lock("RyQClientRobotCommander::setTraceCommands()");
  myIsTraceCommands = isTrace;
  unlock("RyQClientRobotCommander::setTraceCommands()");
}

void RyQClientRobotCommander::setPacketName(int commandType, const char *name)
{
  lock("RyQClientRobotCommander::setPacketName()");
  myPacketNameMap[commandType] = name != nullptr ? name : "";
  unlock("RyQClientRobotCommander::setPacketName()");
}

std::string RyQClientRobotCommander::secondPacketName(int commandType)
{
  lock("RyQClientRobotCommander::getSecondPacketName()");
  auto it = mySecondPacketNameMap.find(commandType);
  const std::string name = it != mySecondPacketNameMap.end() ? it->second : std::string();
  unlock("RyQClientRobotCommander::getSecondPacketName()");
  return name;
}

std::string RyQClientRobotCommander::packetName(int commandType)
{
  lock("RyQClientRobotCommander::getPacketName()");
  auto it = myPacketNameMap.find(commandType);
  const std::string name = it != myPacketNameMap.end() ? it->second : std::string();
  unlock("RyQClientRobotCommander::getPacketName()");
  return name;
}

QString RyQClientRobotCommander::getPacketName(int commandType)
{
  const std::string name = packetName(commandType);
  return name.empty() ? QString(QLatin1String("")) : RyQ::toQString(name);
}

void RyQClientRobotCommander::setSecondPacketName(int commandType, const char *name)
{
  lock("RyQClientRobotCommander::setSecondPacketName()");
  mySecondPacketNameMap[commandType] = name != nullptr ? name : "";
  unlock("RyQClientRobotCommander::setSecondPacketName()");
}

QString RyQClientRobotCommander::getSecondPacketName(int commandType)
{
  lock("RyQClientRobotCommander::getSecondPacketName()");
  auto it = mySecondPacketNameMap.find(commandType);
  const std::string name = it != mySecondPacketNameMap.end() ? it->second : std::string();
  unlock("RyQClientRobotCommander::getSecondPacketName()");
  return name.empty() ? QString(QLatin1String("")) : RyQ::toQString(name);
}

int RyQClientRobotCommander::findCommandId(const char *name)
{
  if (name == nullptr || name[0] == '\0')
    return -1;
  lock("RyQClientRobotCommander::findCommandId()");
  // The maps are ordered by type: the first match is the lowest type.
  for (const auto &entry : myPacketNameMap)
  {
    if (entry.second == name)
    {
      unlock("RyQClientRobotCommander::findCommandId() - 1");
      return entry.first;
    }
  }
  int result = -1;
  for (const auto &entry : mySecondPacketNameMap)
  {
    if (entry.second == name)
    {
      result = entry.first;
      break;
    }
  }
  unlock("RyQClientRobotCommander::findCommandId() - 2");
  return result;
}

void RyQClientRobotCommander::logCommand(const QString &text)
{
  std::string line;
  RyQ::toStdString(&line, text);
  // The command's words hold the robot's names (goals, routes, modes).
  RyLog::log(RyLog::Normal, "%s", RyLog::escaped(line).c_str());
}

bool RyQClientRobotCommander::sendCommand(int commandType)
{
  if (!RYQ_ASSERT(myClient != NULL))
    return false;
  const std::string name = packetName(commandType);
  if (name.empty())
    return false;
  switch (commandType)
  {
  case 0: case 1: case 2: case 3: case 4: case 5: case 6:
  case 20: case 23: case 24: case 26: case 27: case 28: case 30:
  case STOP_MAPPING:
    break;
  default:
    return false;
  }
  myClient->requestOnce(name.c_str());
  if (isTraceCommands())
    qDebug("RyQClientRobotCommander::sendCommand (%s): %s", myServerName.c_str(),
           RyLog::escaped(name).c_str());
  setLastCommandSent(commandType);
  return true;
}

bool RyQClientRobotCommander::sendCommand(int commandType, bool isOn)
{
  if (!RYQ_ASSERT(myClient != NULL))
    return false;
  const std::string name = packetName(commandType);
  if ((commandType != RESUME_SCHEDULER && commandType != SET_SAFE_DRIVE &&
       commandType != SET_AUTO_DOCK) ||
      name.empty())
    return false;
  RyNetPacket packet;
  packet.writeUInt8(isOn ? 1 : 0);
  myClient->requestOnce(name.c_str(), &packet);
  if (isTraceCommands())
    qDebug("RyQClientRobotCommander::sendCommand (%s): %s(%i)", myServerName.c_str(),
           RyLog::escaped(name).c_str(), isOn ? 1 : 0);
  setLastCommandSent(commandType);
  const std::string second = secondPacketName(commandType);
  if (!second.empty())
    myClient->requestOnce(second.c_str());
  return true;
}

bool RyQClientRobotCommander::sendCommand(int commandType, const QString &text)
{
  if (!RYQ_ASSERT(myClient != NULL))
    return false;
  const std::string name = packetName(commandType);
  QString message;
  bool isAnnounced = true;
  switch (commandType)
  {
  case GO_TO_GOAL:
    message = QStringLiteral("Going to goal ") + text;
    break;
  case PATROL_ROUTE:
    message = QStringLiteral("Patrolling ") + text;
    break;
  case RESUME_PATROL_ROUTE:
    message = QStringLiteral("Resuming patrol of ") + text;
    break;
  case START_MAPPING:
    message = QStringLiteral("Starting map ") + text;
    break;
  case SET_MOTD:
    // Its completion is reported instead, when the server answers.
    message = QStringLiteral("Set Message of the Day ") + text;
    isAnnounced = false;
    break;
  case SET_SELF_IDENTIFIER:
    message = QStringLiteral("Set self ID ") + text;
    break;
  case SET_HERE_GOAL:
    message = QStringLiteral("Set nearest goal ") + text;
    break;
  case AUDIO_SAY:
    isAnnounced = false;
    break;
  default:
    return false;
  }
  if (name.empty())
    return false;
  if (commandType == SET_MOTD)
  {
    lock("RyQClientRobotCommander::sendCommand()");
    const bool isNew = mySetMOTDCB == nullptr;
    if (isNew)
    {
      mySetMOTDCB.reset(new RyFunctor1C<RyQClientRobotCommander, RyNetPacket *>(
          this, &RyQClientRobotCommander::handleSetMOTDPacket));
      myHandlersClient = myClient;
    }
    unlock("RyQClientRobotCommander::sendCommand()");
    if (isNew)
      myClient->addHandler(name.c_str(), mySetMOTDCB.get());
  }
  std::string argument;
  RyQ::toStdString(&argument, text);
  sendTextRequest(name, argument);
  if (commandType == PATROL_ROUTE)
  {
    const std::string second = secondPacketName(commandType);
    if (!second.empty())
    {
      myClient->requestOnce(second.c_str());
      if (isTraceCommands())
        qDebug("RyQClientRobotCommander::sendCommand (%s): %s", myServerName.c_str(),
               RyLog::escaped(second).c_str());
    }
  }
  if (isAnnounced)
    setLastCommandSent(commandType);
  if (!message.isEmpty())
    logCommand(message);
  return true;
}

bool RyQClientRobotCommander::sendTextRequest(const std::string &name, const std::string &text)
{
  RyNetPacket packet;
  packet.writeString(text.c_str());
  myClient->requestOnce(name.c_str(), &packet);
  if (isTraceCommands())
    qDebug("RyQClientRobotCommander::sendCommand (%s): %s(%s)", myServerName.c_str(),
           RyLog::escaped(name).c_str(), RyLog::escaped(text).c_str());
  return true;
}

bool RyQClientRobotCommander::sendCommand(int commandType, const QString &first,
                                          const QString &second)
{
  if (!RYQ_ASSERT(myClient != NULL))
    return false;
  const std::string name = packetName(commandType);
  if (name.empty())
    return false;
  std::string a;
  std::string b;
  RyQ::toStdString(&a, first);
  RyQ::toStdString(&b, second);
  const std::string secondName = secondPacketName(commandType);
  switch (commandType)
  {
  case GO_TO_ROUTE_GOAL:
  {
    sendTextRequest(name, a);
    if (!secondName.empty())
      sendTextRequest(secondName, b);
    setLastCommandSent(commandType);
    logCommand(QStringLiteral("Going to goal %1 in route %2").arg(first, second));
    return true;
  }
  case CALL_TO_DELIVER:
  case CHANGE_DELIVERY:
  case CANCEL_DELIVERY:
  {
    RyNetPacket packet;
    packet.writeString(a.c_str());
    packet.writeString(b.c_str());
    lock("RyQClientRobotCommander::sendCommand()");
    unsigned char key[sizeof(myCommandKey)];
    std::memcpy(key, myCommandKey, sizeof(key));
    unlock("RyQClientRobotCommander::sendCommand()");
    packet.dataToBuf(key, static_cast<int>(sizeof(key)));
    myClient->requestOnce(name.c_str(), &packet);
    if (isTraceCommands())
      qDebug("RyQClientRobotCommander::sendCommand (%s): %s(%s, %s)", myServerName.c_str(),
             RyLog::escaped(name).c_str(), RyLog::escaped(a).c_str(), RyLog::escaped(b).c_str());
    setLastCommandSent(commandType);
    if (!secondName.empty())
      myClient->requestOnce(secondName.c_str());
    QString message;
    if (commandType == CALL_TO_DELIVER)
      message = QStringLiteral("Call to deliver from %1 to %2").arg(first, second);
    else if (commandType == CHANGE_DELIVERY)
      message = QStringLiteral("Changing %1 delivery destination to %2").arg(first, second);
    else
      message = QStringLiteral("Cancelling delivery from %1 to %2").arg(first, second);
    logCommand(message);
    return true;
  }
  default:
    return false;
  }
}

bool RyQClientRobotCommander::sendCommand(int commandType, const QString &first,
                                          const QString &second, int index)
{
  if (!RYQ_ASSERT(myClient != NULL))
    return false;
  const std::string name = packetName(commandType);
  if (commandType != GO_TO_INDEXED_ROUTE_GOAL || name.empty())
    return false;
  std::string a;
  std::string b;
  RyQ::toStdString(&a, first);
  RyQ::toStdString(&b, second);
  sendTextRequest(name, a);
  const std::string secondName = secondPacketName(commandType);
  if (!secondName.empty())
  {
    RyNetPacket packet;
    packet.writeString(b.c_str());
    packet.writeInt16(static_cast<int16_t>(index));
    myClient->requestOnce(secondName.c_str(), &packet);
    if (isTraceCommands())
      qDebug("RyQClientRobotCommander::sendCommand (%s): %s(%s, %i)", myServerName.c_str(),
             RyLog::escaped(secondName).c_str(), RyLog::escaped(b).c_str(), index);
  }
  setLastCommandSent(commandType);
  logCommand(QStringLiteral("Going to goal %1 (index #%2) in route %3")
                 .arg(first, QString::number(index), second));
  return true;
}

bool RyQClientRobotCommander::sendCommand(int commandType, const QString &route,
                                          const QString &goal, int index, int count)
{
  if (!RYQ_ASSERT(myClient != NULL))
    return false;
  const std::string name = packetName(commandType);
  if (commandType != PATROL_ROUTE_FROM_INDEX || name.empty())
    return false;
  std::string r;
  std::string g;
  RyQ::toStdString(&r, route);
  RyQ::toStdString(&g, goal);
  const bool isTrace = isTraceCommands();
  if (isTrace)
    qDebug("RyQClientRobotCommander::sendCommand (%s): %s(%s, %s, %i, %i)",
           myServerName.c_str(), RyLog::escaped(name).c_str(), RyLog::escaped(r).c_str(),
           RyLog::escaped(g).c_str(), index, count);
  RyNetPacket packet;
  packet.writeString(r.c_str());
  packet.writeInt32(count);
  packet.writeString(g.c_str());
  packet.writeInt16(static_cast<int16_t>(index));
  myClient->requestOnce(name.c_str(), &packet);
  if (isTrace)
    qDebug("RyQClientRobotCommander::sendCommand (%s): %s(%s, %i)", myServerName.c_str(),
           RyLog::escaped(name).c_str(), RyLog::escaped(g).c_str(), index);
  setLastCommandSent(commandType);
  logCommand(QStringLiteral("Patrolling route %1 starting at %2 (index #%3) count = %4")
                 .arg(route, goal, QString::number(index), QString::number(count)));
  return true;
}

bool RyQClientRobotCommander::sendCommand(int commandType, const QString &route, int count)
{
  if (!RYQ_ASSERT(myClient != NULL))
    return false;
  const std::string name = packetName(commandType);
  if (commandType != PATROL_ROUTE_WITH_COUNT || name.empty())
    return false;
  std::string r;
  RyQ::toStdString(&r, route);
  RyNetPacket packet;
  packet.writeString(r.c_str());
  packet.writeInt32(count);
  myClient->requestOnce(name.c_str(), &packet);
  if (isTraceCommands())
    qDebug("RyQClientRobotCommander::sendCommand (%s): %s (%s, %i)", myServerName.c_str(),
           RyLog::escaped(name).c_str(), RyLog::escaped(r).c_str(), count);
  setLastCommandSent(commandType);
  logCommand(QStringLiteral("Patrolling %1 %2 time(s)").arg(route, QString::number(count)));
  return true;
}

bool RyQClientRobotCommander::sendCommand(const QString &customName)
{
  if (!RYQ_ASSERT(myClient != NULL))
    return false;
  std::string name;
  RyQ::toStdString(&name, customName);
  if (name.empty())
    return false;
  // A name the server does not offer, or a connection that cannot send,
  // sends nothing: not reported as sent.
  if (!myClient->requestOnce(name.c_str()))
    return false;
  if (isTraceCommands())
    qDebug("RyQClientRobotCommander::sendCommand (%s): %s", myServerName.c_str(),
           RyLog::escaped(name).c_str());
  setLastCommandSent(CUSTOM_COMMAND);
  return true;
}

bool RyQClientRobotCommander::sendCommand(const QString &customName, const QString &argument)
{
  if (!RYQ_ASSERT(myClient != NULL))
    return false;
  std::string name;
  RyQ::toStdString(&name, customName);
  if (name.empty())
    return false;
  std::string text;
  RyQ::toStdString(&text, argument);
  RyNetPacket packet;
  packet.writeString(text.c_str());
  if (!myClient->requestOnce(name.c_str(), &packet))
    return false;
  if (isTraceCommands())
    qDebug("RyQClientRobotCommander::sendCommand (%s): %s(%s)", myServerName.c_str(),
           RyLog::escaped(name).c_str(), RyLog::escaped(text).c_str());
  setLastCommandSent(CUSTOM_COMMAND);
  return true;
}

bool RyQClientRobotCommander::sendCommand(int commandType, int first, int second)
{
  if (!RYQ_ASSERT(myClient != NULL))
    return false;
  const std::string name = packetName(commandType);
  if ((commandType != DRIVE && commandType != GO_TO_POINT) || name.empty())
    return false;
  RyNetPacket packet;
  int written[2];
  if (commandType == DRIVE)
  {
    // The callers give the rotational value first; the request carries the
    // translational value first.
    packet.writeInt16(static_cast<int16_t>(second));
    packet.writeInt16(static_cast<int16_t>(first));
    written[0] = static_cast<int16_t>(second);
    written[1] = static_cast<int16_t>(first);
  }
  else
  {
    packet.writeInt32(first);
    packet.writeInt32(second);
    written[0] = first;
    written[1] = second;
  }
  myClient->requestOnce(name.c_str(), &packet);
  if (isTraceCommands())
    qDebug("RyQClientRobotCommander::sendCommand (%s): %s(%i, %i)", myServerName.c_str(),
           RyLog::escaped(name).c_str(), written[0], written[1]);
  setLastCommandSent(commandType);
  return true;
}

bool RyQClientRobotCommander::sendCommand(int commandType, int first, int second, int third)
{
  if (!RYQ_ASSERT(myClient != NULL))
    return false;
  const std::string name = packetName(commandType);
  if ((commandType != GO_TO_POINT && commandType != LOCALIZE_TO_POINT) || name.empty())
    return false;
  RyNetPacket packet;
  packet.writeInt32(first);
  packet.writeInt32(second);
  packet.writeInt32(third);
  myClient->requestOnce(name.c_str(), &packet);
  if (isTraceCommands())
    qDebug("RyQClientRobotCommander::sendCommand (%s): %s(%i, %i, %i)", myServerName.c_str(),
           RyLog::escaped(name).c_str(), first, second, third);
  setLastCommandSent(commandType);
  return true;
}

bool RyQClientRobotCommander::sendCommand(int commandType, double first, double second,
                                          double third, double fourth)
{
  if (!RYQ_ASSERT(myClient != NULL))
    return false;
  const std::string name = packetName(commandType);
  if (commandType != RATIO_DRIVE || name.empty())
    return false;
  const double values[4] = {first, second, third, fourth};
  lock("RyQClientRobotCommander::sendCommand()");
  bool isRepeat = myHasLastRatioDrive;
  for (int i = 0; i < 4 && isRepeat; ++i)
    isRepeat = std::fabs(values[i] - myLastRatioDrive[i]) <= RATIO_DRIVE_EPSILON;
  bool isTraced = myIsTraceCommands;
  bool isRepeatTraced = false;
  if (isRepeat)
  {
    isRepeatTraced = isTraced && !myIsRatioDriveRepeatReported;
    if (isRepeatTraced)
      myIsRatioDriveRepeatReported = true;
    isTraced = false;
  }
  else
  {
    for (int i = 0; i < 4; ++i)
      myLastRatioDrive[i] = values[i];
    myIsRatioDriveRepeatReported = false;
  }
  myHasLastRatioDrive = true;
  unlock("RyQClientRobotCommander::sendCommand()");

  RyNetPacket packet;
  for (double value : values)
    packet.writeDoubleText(value);
  // A repeat goes out quietly, so a held key does not flood the log.
  myClient->requestOnce(name.c_str(), &packet, isRepeat);
  if (isTraced)
    qDebug("RyQClientRobotCommander::sendCommand (%s): %s(%f, %f, %f, %f)", myServerName.c_str(),
           RyLog::escaped(name).c_str(), first, second, third, fourth);
  else if (isRepeatTraced)
    qDebug("RyQClientRobotCommander::sendCommand (%s): %s(%f, %f, %f, %f) is repeating...",
           myServerName.c_str(), RyLog::escaped(name).c_str(), first, second, third, fourth);
  setLastCommandSent(commandType);
  return true;
}

bool RyQClientRobotCommander::sendCameraRequest(const QString &requestName, RyNetPacket *packet)
{
  if (!RYQ_ASSERT(myClient != NULL))
    return false;
  std::string name;
  RyQ::toStdString(&name, requestName);
  if (myIsTraceCommands)
    logCommand(QStringLiteral("Camera request ") + requestName);
  return myClient->requestOnce(name.c_str(), packet, !myIsTraceCommands);
}

void RyQClientRobotCommander::handleModeDataListPacket(RyNetPacket *packet)
{
  // The connection's thread: the GUI thread reads the packet.
  QCoreApplication::postEvent(this, new RyQPacketEvent(MODE_DATA_LIST_EVENT, packet));
}

void RyQClientRobotCommander::handleModeInfoPacket(RyNetPacket *packet)
{
  lock("RyQClientRobotCommander::handleModeInfoPacket()");
  if (myPendingModeInfoCount < MAX_PENDING_MODE_INFO)
  {
    ++myPendingModeInfoCount;
    QCoreApplication::postEvent(this, new RyQPacketEvent(MODE_INFO_EVENT, packet));
  }
  else
  {
    // The server is ahead of the GUI: only the newest packet matters, and
    // it waits until the GUI has caught up.
    if (myHeldModeInfoEvent == nullptr)
      qDebug("%sRyQClientRobotCommander::handleModeInfoPacket() backup detected, skipping "
             "packets",
             RyQ::logPrefix(robotId()));
    myHeldModeInfoEvent.reset(new RyQPacketEvent(MODE_INFO_EVENT, packet));
  }
  unlock("RyQClientRobotCommander::handleModeInfoPacket()");
}

void RyQClientRobotCommander::handleSetMOTDPacket(RyNetPacket *packet)
{
  handleCommandReply(SET_MOTD, packet);
}

void RyQClientRobotCommander::handleCommandReply(int commandType, RyNetPacket *packet)
{
  // An empty reply holds no result: not taken as a success.
  const bool isSuccess =
      packet != nullptr && packet->getDataLength() >= 1 && packet->readInt8() == 0;
  postCommandComplete(commandType, isSuccess);
}

void RyQClientRobotCommander::customEvent(QEvent *event)
{
  if (!RYQ_ASSERT(event != NULL))
    return;
  if (event->type() != RyQPacketEvent::eventType())
  {
    RyQRobotCommander::customEvent(event);
    return;
  }
  auto *packetEvent = dynamic_cast<RyQPacketEvent *>(event);
  if (!RYQ_ASSERT(packetEvent != NULL))
    return;
  RyNetPacket *packet = packetEvent->getPacket();
  if (packetEvent->getPacketType() == MODE_DATA_LIST_EVENT)
  {
    if (packet != nullptr)
      unpackModeDataListPacket(packet);
  }
  else if (packetEvent->getPacketType() == MODE_INFO_EVENT)
  {
    if (packet != nullptr)
      unpackModeInfoPacket(packet);
    lock("RyQClientRobotCommander::customEvent()");
    if (myPendingModeInfoCount > 0)
      --myPendingModeInfoCount;
    RyQPacketEvent *held = nullptr;
    if (myPendingModeInfoCount == 0 && myHeldModeInfoEvent != nullptr)
    {
      held = myHeldModeInfoEvent.release();
      ++myPendingModeInfoCount;
    }
    unlock("RyQClientRobotCommander::customEvent()");
    if (held != nullptr)
      QCoreApplication::postEvent(this, held);
  }
}

void RyQClientRobotCommander::unpackModeDataListPacket(RyNetPacket *packet)
{
  if (packet == nullptr)
    return;
  lock("RyQClientRobotCommander::unpackModeDataListPacket()");
  const int count = packet->readInt32();
  for (int i = 0; i < count && packet->isValid(); ++i)
  {
    packet->bufToStr(myStringBuffer, sizeof(myStringBuffer));
    const std::string mode = myStringBuffer;
    packet->bufToStr(myStringBuffer, sizeof(myStringBuffer));
    const std::string request = myStringBuffer;
    if (!packet->isValid())
      break;
    const int commandId = findCommandId(request.c_str());
    if (!RYQ_ASSERT(commandId >= 0))
    {
      qDebug("%sRyQClientRobotCommander::unpackModeDataListPacket() Could not find command ID "
             "for packet %s",
             RyQ::logPrefix(robotId()), RyLog::escaped(request).c_str());
      continue;
    }
    myCommandModeMap[commandId] = mode;
    qDebug("%s - %s (%i)", RyLog::escaped(mode).c_str(), RyLog::escaped(request).c_str(),
    commandId);
  }
  unlock("RyQClientRobotCommander::unpackModeDataListPacket()");
}

void RyQClientRobotCommander::unpackModeInfoPacket(RyNetPacket *packet)
{
  if (packet == nullptr)
    return;
  lock("RyQClientRobotCommander::unpackModeInfoPacket()");
  packet->bufToStr(myStringBuffer, sizeof(myStringBuffer));
  const std::string activeMode = myStringBuffer;
  const bool isLocked = packet->readUInt8() != 0;
  const bool willUnlock = packet->readUInt8() != 0;
  if (!packet->isValid())
  {
    // A cut-off packet tells nothing about the lock.
    unlock("RyQClientRobotCommander::unpackModeInfoPacket()");
    return;
  }
  myActiveModeName = activeMode;
  myIsActiveModeLocked = isLocked;
  myWillUnlockIfRequested = willUnlock;
  const bool isExclusive = !activeMode.empty() && isLocked && !willUnlock;
  for (const auto &entry : myCommandModeMap)
  {
    const int type = entry.first;
    if (!isCommandAvailable(type))
      continue;
    const bool was = isCommandEnabled(type);
    const bool isEnabled = !isExclusive || entry.second == activeMode;
    myEnabledMap[type] = isEnabled;
    if (isEnabled != was)
    {
      qDebug("%sRyQClientRobotCommander::unpackModeInfoPacket() %s changed enabled = %i",
             RyQ::logPrefix(robotId()), qPrintable(RyQRobotCommands::toText(type)),
             isEnabled ? 1 : 0);
      postCommandEnabledChanged(type, isEnabled);
    }
  }
  unlock("RyQClientRobotCommander::unpackModeInfoPacket()");
}
