#include "RyQClientRobotCommander.h"

#include <cmath>
#include <vector>

#include "RyClientBase.h"
#include "RyLog.h"
#include "RyNetPacket.h"
#include "RyQGlobal.h"

namespace {

// The request of each command type that this commander sends.
struct CommandName
{
  int type;
  const char *packetName;
};

const CommandName COMMAND_NAMES[] = {
    {RyQRobotCommander::STOP, "stop"},
    {RyQRobotCommander::HOME, "home"},
    {RyQRobotCommander::FOLLOW, "follow"},
    {RyQRobotCommander::WANDER, "wander"},
    {RyQRobotCommander::TOUR_GOALS, "tourGoals"},
    {RyQRobotCommander::DOCK, "dock"},
    {RyQRobotCommander::UNDOCK, "undock"},
    {RyQRobotCommander::SET_SAFE_DRIVE, "setSafeDrive"},
    {RyQRobotCommander::RESET_TO_HOME, "resetToHome"},
    {RyQRobotCommander::RELOAD_CONFIG, "reloadConfig"},
    {RyQRobotCommander::CANCEL_WAIT, "waitCancel"},
    {RyQRobotCommander::CANCEL_PAUSE, "pauseCancel"},
    {RyQRobotCommander::SET_AUTO_DOCK, "setAutoDock"},
    {RyQRobotCommander::SHUTDOWN, "shutdownRobot"},
    {RyQRobotCommander::SET_SELF_IDENTIFIER, "identSetSelfIdentifier"},
    {RyQRobotCommander::SET_HERE_GOAL, "identSetHereGoal"},
    {RyQRobotCommander::DRIVE, "driveJoystick"},
    {RyQRobotCommander::RATIO_DRIVE, "ratioDrive"},
    {RyQRobotCommander::GO_TO_POINT, "gotoPose"},
    {RyQRobotCommander::GO_TO_GOAL, "gotoGoal"},
    {RyQRobotCommander::LOCALIZE_TO_POINT, "localizeToPose"},
    {RyQRobotCommander::START_MAPPING, "mappingStart"},
    {RyQRobotCommander::STOP_MAPPING, "mappingEnd"},
    // Have the server read its configuration again.
    {24, "reloadConfig"},
};

// The flag commands read their state back with a second request.
const CommandName SECOND_COMMAND_NAMES[] = {
    {RyQRobotCommander::SET_SAFE_DRIVE, "getSafeDrive"},
    {RyQRobotCommander::SET_AUTO_DOCK, "getAutoDock"},
};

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
    myIsRatioDriveRepeatReported(false)
{
  RyQ::toStdString(&myServerName, serverName);
  if (!RYQ_ASSERT(myClient != NULL))
    return;
  readCommands();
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
    for (const auto &entry : myPacketNameMap)
    {
      auto second = mySecondPacketNameMap.find(entry.first);
      if (!entry.second.empty() && myClient->hasData(entry.second.c_str()) &&
          (second == mySecondPacketNameMap.end() || myClient->hasData(second->second.c_str())))
        myAvailableMap[entry.first] = true;
    }
  }
  unlock("RyQClientRobotCommander::readCommands()");
}

void RyQClientRobotCommander::setClient(RyClientBase *client)
{
  if (!RYQ_ASSERT(client != NULL))
    return;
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
}

RyQClientRobotCommander::~RyQClientRobotCommander() = default;

void RyQClientRobotCommander::destroy()
{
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

int RyQClientRobotCommander::findCommandId(const char *name)
{
  if (name == nullptr)
    return -1;
  lock("RyQClientRobotCommander::findCommandId()");
  int result = -1;
  for (const auto &entry : myPacketNameMap)
  {
    if (entry.second == name)
    {
      result = entry.first;
      break;
    }
  }
  unlock("RyQClientRobotCommander::findCommandId()");
  return result;
}

void RyQClientRobotCommander::logCommand(const QString &text)
{
  std::string line;
  RyQ::toStdString(&line, text);
  RyLog::log(RyLog::Normal, "%s", line.c_str());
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
    qDebug("RyQClientRobotCommander::sendCommand (%s): %s", myServerName.c_str(), name.c_str());
  setLastCommandSent(commandType);
  return true;
}

bool RyQClientRobotCommander::sendCommand(int commandType, bool isOn)
{
  if (!RYQ_ASSERT(myClient != NULL))
    return false;
  const std::string name = packetName(commandType);
  if ((commandType != SET_SAFE_DRIVE && commandType != SET_AUTO_DOCK) || name.empty())
    return false;
  RyNetPacket packet;
  packet.writeUInt8(isOn ? 1 : 0);
  myClient->requestOnce(name.c_str(), &packet);
  if (isTraceCommands())
    qDebug("RyQClientRobotCommander::sendCommand (%s): %s(%i)", myServerName.c_str(),
           name.c_str(), isOn ? 1 : 0);
  setLastCommandSent(commandType);
  lock("RyQClientRobotCommander::sendCommand()");
  const std::string second = mySecondPacketNameMap[commandType];
  unlock("RyQClientRobotCommander::sendCommand()");
  myClient->requestOnce(second.c_str());
  return true;
}

bool RyQClientRobotCommander::sendCommand(int commandType, const QString &text)
{
  if (!RYQ_ASSERT(myClient != NULL))
    return false;
  const std::string name = packetName(commandType);
  QString message;
  switch (commandType)
  {
  case GO_TO_GOAL:
    message = QStringLiteral("Going to goal ") + text;
    break;
  case 14:
    message = QStringLiteral("Resuming patrol of ") + text;
    break;
  case START_MAPPING:
    message = QStringLiteral("Starting map ") + text;
    break;
  case 34:
    message = QStringLiteral("Set self ID ") + text;
    break;
  case 35:
    message = QStringLiteral("Set nearest goal ") + text;
    break;
  default:
    return false;
  }
  if (name.empty())
    return false;
  std::string argument;
  RyQ::toStdString(&argument, text);
  RyNetPacket packet;
  packet.writeString(argument.c_str());
  myClient->requestOnce(name.c_str(), &packet);
  if (isTraceCommands())
    qDebug("RyQClientRobotCommander::sendCommand (%s): %s(%s)", myServerName.c_str(),
           name.c_str(), argument.c_str());
  setLastCommandSent(commandType);
  logCommand(message);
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
    qDebug("RyQClientRobotCommander::sendCommand (%s): %s", myServerName.c_str(), name.c_str());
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
           name.c_str(), text.c_str());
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
           name.c_str(), written[0], written[1]);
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
           name.c_str(), first, second, third);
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
           name.c_str(), first, second, third, fourth);
  else if (isRepeatTraced)
    qDebug("RyQClientRobotCommander::sendCommand (%s): %s(%f, %f, %f, %f) is repeating...",
           myServerName.c_str(), name.c_str(), first, second, third, fourth);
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
