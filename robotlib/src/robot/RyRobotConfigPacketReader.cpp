/*
 * Requests the robot's configuration packet, decodes it into fields and prints those fields as
 * report text. A request sets a flag, and the packet handler accepts a packet only while that flag
 * is set and then clears it, so requesting and receiving take turns. The robot drives both
 * callbacks: one delivers packets, the other repeats an unanswered request once a connection is
 * made. The report builders are const, read the stored fields and ask the robot only whether it
 * can move sideways.
 */
#include "RyRobotConfigPacketReader.h"

#include <cstdarg>
#include <cstdio>

#include "RyLog.h"
#include "RyRobot.h"
#include "RyRobotPacket.h"
#include "RyRobotParams.h"
#include "RyUtil.h"

namespace
{
std::string readString(RyRobotPacket *packet)
{
  // The size passed along bounds what one field may write to the stack buffer; the return value
  // copies the text into a string before the buffer goes away.
  char buf[256];
  packet->bufToStr(buf, sizeof(buf));
  return buf;
}

// One printf-style line appended to the report; robot texts only ever go in
// as arguments.
void appendLine(std::string *text, const char *format, ...) __attribute__((format(printf, 2, 3)));
// The format attribute on the declaration lets the compiler check each call's arguments against
// its format string.
void appendLine(std::string *text, const char *format, ...)
{
  char line[1024];
  va_list args;
  va_start(args, format);
  // At most 1023 characters and the terminator are written, so a longer line is cut and loses its
  // newline.
  vsnprintf(line, sizeof(line), format, args);
  va_end(args);
  *text += line;
}
} // namespace

// The robot keeps pointers to the two callback members, so the reader has to stay at its address
// until the destructor unregisters them. With a null robot nothing is registered and no packet
// reaches the handler.
RyRobotConfigPacketReader::RyRobotConfigPacketReader(RyRobot *robot, bool onlyOneRequest,
                                                     RyFunctor *packetArrivedCB)
  : myRobot(robot), myOnlyOneRequest(onlyOneRequest), myPacketRequested(false),
    myPacketArrived(false), myPacketHandlerCB(this, &RyRobotConfigPacketReader::packetHandler),
    myConnectedCB(this, &RyRobotConfigPacketReader::connected),
    myPacketArrivedCB(packetArrivedCB)
{
  myPacketHandlerCB.setName("RyRobotConfigPacketReader");
  if (myRobot != nullptr)
  {
    myRobot->addPacketHandler(&myPacketHandlerCB, 2);
    myRobot->addConnectCallback(&myConnectedCB, 2);
  }
}

RyRobotConfigPacketReader::~RyRobotConfigPacketReader()
{
  if (myRobot != nullptr)
  {
    myRobot->removePacketHandler(&myPacketHandlerCB);
    myRobot->removeConnectCallback(&myConnectedCB);
  }
}

// Can be called every cycle, because a repeat goes out only after 200 ms: with calls at 0, 100 and
// 200 ms, the first and third send. True means a request is pending, not that the data is there.
// Once a packet has arrived the requested flag is down, so the next call sends at once unless only
// one request is allowed.
bool RyRobotConfigPacketReader::askForPacket()
{
  if (myOnlyOneRequest && myPacketArrived)
    return false;
  if (!myPacketRequested || myLastPacketRequest.msecSince() >= 200)
  {
    // Must be cleared, or the handler would refuse the reply to this new request. The decoded
    // fields keep their old values until then.
    myPacketArrived = false;
    myPacketRequested = true;
    myLastPacketRequest.setToNow();
    if (myRobot != nullptr)
      myRobot->comInt(18, 1);
  }
  return true;
}

// Sends the pending request again without touching its timer, so askForPacket() keeps its own
// repeat schedule.
void RyRobotConfigPacketReader::connected()
{
  if (myPacketRequested && myRobot != nullptr)
    myRobot->comInt(18, 1);
}

bool RyRobotConfigPacketReader::packetHandler(RyRobotPacket *packet)
{
  // A second reply, caused by a repeated request, stops here because the first one has already
  // changed both flags.
  if (packet->getPacketId() != 0x20 || myPacketArrived || !myPacketRequested)
    return false;
  myPacketRequested = false;
  myPacketArrived = true;

  // The fields carry no tags, so the order and width of these reads are the packet layout. Adding,
  // dropping or resizing one shifts every field after it.
  myType = readString(packet);
  mySubType = readString(packet);
  mySerialNumber = readString(packet);
  // The value is dropped, but the byte has to be read to keep the following fields aligned.
  packet->readUInt8();
  myRotVelTop = packet->readUInt16();
  myTransVelTop = packet->readUInt16();
  myRotAccelTop = packet->readUInt16();
  myTransAccelTop = packet->readUInt16();
  myPwmMax = packet->readUInt16();
  myName = readString(packet);
  mySipCycleTime = packet->readUInt8();
  myHostBaud = packet->readUInt8();
  myAux1Baud = packet->readUInt8();
  myHasGripper = packet->readUInt16() != 0;
  myFrontSonar = packet->readUInt16() != 0;
  myRearSonar = packet->readUInt8() != 0;
  mySettingsWord = packet->readUInt16();
  myRevCount = packet->readUInt16();
  myWatchdog = packet->readUInt16();
  myNormalMPacs = packet->readUInt8() != 0;
  myStallVal = packet->readUInt16();
  myStallCount = packet->readUInt16();
  myJoyVel = packet->readUInt16();
  myJoyRotVel = packet->readUInt16();
  myRotVelMax = packet->readUInt16();
  myTransVelMax = packet->readUInt16();
  myRotAccel = packet->readUInt16();
  myRotDecel = packet->readUInt16();
  myRotKP = packet->readUInt16();
  myRotKV = packet->readUInt16();
  myRotKI = packet->readUInt16();
  myTransAccel = packet->readUInt16();
  myTransDecel = packet->readUInt16();
  myTransKP = packet->readUInt16();
  myTransKV = packet->readUInt16();
  myTransKI = packet->readUInt16();
  myFrontBumps = packet->readUInt8();
  myRearBumps = packet->readUInt8();
  myHasCharger = packet->readUInt8();
  mySonarCycle = packet->readUInt8();
  // Only the value 2 counts as true; 1 gives false just as 0 does. RyRobot::baudStep() changes the
  // serial speed only when this is true.
  myResetBaud = packet->readUInt8() == 2;
  myGyroType = packet->readUInt8();
  // Any type other than 1 leaves this false, though myGyroType still keeps the number for the
  // report.
  myHasGyro = myGyroType == 1;
  myDriftFactor = packet->readUInt16();
  myAux2Baud = packet->readUInt8();
  myAux3Baud = packet->readUInt8();
  myTicksMM = packet->readUInt16();
  myShutdownVoltage = packet->readUInt16();
  myFirmwareVersion = readString(packet);
  myGyroCW = packet->readUInt16();
  myGyroCCW = packet->readUInt16();
  myKinematicsDelay = packet->readUInt8();
  myLatVelTop = packet->readUInt16();
  myLatAccelTop = packet->readUInt16();
  myLatVelMax = packet->readUInt16();
  myLatAccel = packet->readUInt16();
  myLatDecel = packet->readUInt16();
  myChargeThreshold = packet->readUInt16();
  myPDBPort = packet->readUInt8();
  myGyroRateLimit = packet->readUInt16();
  // This last byte is optional. A packet that ends before it gets -128, the lowest int8_t value,
  // which the report then prints.
  if (packet->getDataReadLength() < packet->getDataLength())
    myHighTemperatureShutdown = packet->readInt8();
  else
    myHighTemperatureShutdown = static_cast<int8_t>(0x80);

  // Runs last, so the callback sees a fully decoded packet and packetHasArrived() already true.
  if (myPacketArrivedCB != nullptr)
    myPacketArrivedCB->invoke();
  return true;
}

// Shared by logMovement() and buildText(). Its text ends in a newline, so the full report can
// carry on directly after it.
std::string RyRobotConfigPacketReader::buildMovementText() const
{
  std::string text;
  appendLine(&text, "TransVelMax %d TransAccel %d TransDecel %d\n", myTransVelMax, myTransAccel,
             myTransDecel);
  appendLine(&text, "RotVelMax %d RotAccel %d RotDecel %d\n", myRotVelMax, myRotAccel,
             myRotDecel);
  // The lateral line is left out for a robot without sideways movement, and also when there is no
  // robot to ask.
  if (myRobot != nullptr && myRobot->hasLatVel())
    appendLine(&text, "LatVelMax %d LatAccel %d LatDecel %d\n", myLatVelMax, myLatAccel,
               myLatDecel);
  return text;
}

std::string RyRobotConfigPacketReader::buildText() const
{
  const bool lateral = myRobot != nullptr && myRobot->hasLatVel();
  std::string text;
  appendLine(&text, "General information:\n");
  // The controller's own texts, shown as a log line shows a peer's.
  appendLine(&text, "Robot is type '%s' subtype '%s'\n", RyLog::escaped(myType).c_str(),
             RyLog::escaped(mySubType).c_str());
  appendLine(&text, "serial number '%s' name '%s'\n", RyLog::escaped(mySerialNumber).c_str(),
             RyLog::escaped(myName).c_str());
  appendLine(&text, "firmware version '%s'\n", RyLog::escaped(myFirmwareVersion).c_str());
  appendLine(&text, "Intrinsic properties and unsettable maxes:\n");
  appendLine(&text, "TransVelTop %d TransAccelTop %d\n", myTransVelTop, myTransAccelTop);
  appendLine(&text, "RotVelTop %d RotAccelTop %d\n", myRotVelTop, myRotAccelTop);
  if (lateral)
    appendLine(&text, "LatVelTop %d LatAccelTop %d\n", myLatVelTop, myLatAccelTop);
  appendLine(&text, "PWMMax %d ResetBaud %s\n", myPwmMax, RyUtil::boolText(myResetBaud));
  appendLine(&text, "Current values:\n");
  text += buildMovementText();
  appendLine(&text, "Accessories:\n");
  appendLine(&text, "Gripper %s FrontSonar %s RearSonar %s Charger %d GyroType %d\n",
             RyUtil::boolText(myHasGripper), RyUtil::boolText(myFrontSonar),
             RyUtil::boolText(myRearSonar), myHasCharger, myGyroType);
  appendLine(&text, "FrontBumps %d RearBumps %d\n", myFrontBumps, myRearBumps);
  appendLine(&text, "Settings:\n");
  appendLine(&text, "SipCycle %d SonarCycle %d HostBaud %d Aux1Baud %d\n", mySipCycleTime,
             mySonarCycle, myHostBaud, myAux1Baud);
  appendLine(&text, "StallVal %d StallCount %d RevCount %d Watchdog %d\n", myStallVal,
             myStallCount, myRevCount, myWatchdog);
  appendLine(&text, "GyroRateLimit %d\n", myGyroRateLimit);
  appendLine(&text, "JoyVel %d JoyRVel %d NormalMotorPackets %s\n", myJoyVel, myJoyRotVel,
             RyUtil::boolText(myNormalMPacs));
  appendLine(&text, "PID Settings:\n");
  appendLine(&text, "Trans kp %d kv %d ki %d\n", myTransKP, myTransKV, myTransKI);
  appendLine(&text, "Rot kp %d kv %d ki %d\n", myRotKP, myRotKV, myRotKI);
  appendLine(&text, "Other:\n");
  appendLine(&text, "DriftFactor %d KinematicsDelay %d\n", myDriftFactor, myKinematicsDelay);
  appendLine(&text, "Aux2Baud setting %d Aux3Baud setting %d\n", myAux2Baud, myAux3Baud);
  appendLine(&text, "PDBPort setting %d\n", myPDBPort);
  appendLine(&text, "TicksMM %d GyroCW %d GyroCCW %d\n", myTicksMM, myGyroCW, myGyroCCW);
  appendLine(&text, "ShutdownVoltage %d ChargeThreshold %d\n", myShutdownVoltage,
             myChargeThreshold);
  appendLine(&text, "HighTempShutdown %d\n", myHighTemperatureShutdown);
  return text;
}

void RyRobotConfigPacketReader::log() const
{
  // The report goes in as an argument, not as the format, so a percent sign in a robot's name is
  // printed as it stands.
  RyLog::log(RyLog::Terse, "%s", buildText().c_str());
}

void RyRobotConfigPacketReader::logMovement() const
{
  RyLog::log(RyLog::Terse, "%s", buildMovementText().c_str());
}
