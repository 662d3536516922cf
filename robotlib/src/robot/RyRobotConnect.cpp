// The robot object's connection to its controller: the connection steps
// (synchronisation, configuration packet, speed change, settling), the
// choice of the parameter set, and the ways a connection ends.
#include "RyRobot.h"

#include <cctype>
#include <cmath>

#include "RyDeviceConnection.h"
#include "RyLog.h"
#include "RyLogFileConnection.h"
#include "RyMathUtil.h"
#include "RyRobotConfigPacketReader.h"
#include "RyRobotGeneric.h"
#include "RyRobotModels.h"
#include "RyRobotPacket.h"
#include "RyRobotParams.h"
#include "RySensorReading.h"
#include "RySerialConnection.h"
#include "RyUtil.h"
#include "Umbo.h"

// Robot, sender and receiver each hold the same pointer, so they must change together, or commands
// would go out on one device while replies are awaited on another.
void RyRobot::setDeviceConnection(RyDeviceConnection *connection)
{
  myConn = connection;
  mySender.setDeviceConnection(connection);
  myReceiver.setDeviceConnection(connection);
}

// Runs the connection steps in the caller's thread, holding the robot lock throughout, including
// the sleeps. An existing connection is closed first. The result is true only for step result 1; a
// failure (2) or a cleared myBlockingConnectRun gives false.
bool RyRobot::connectBlocking()
{
  lock();
  if (myIsConnected)
    disconnect();
  myBlockingConnectRun = true;
  myAsyncConnectState = -1;
  int result = 0;
  for (;;)
  {
    result = connectStep();
    if (result != 0 || !myBlockingConnectRun)
      break;
    // Pauses for 80 percent of a cycle between steps, so a cycle time of 100 ms gives 80 ms.
    RyUtil::sleep(static_cast<unsigned int>(std::lround(myCycleTime * 0.8)));
  }
  unlock();
  return result == 1;
}

// Only arms the state machine and returns; true means the attempt was accepted, not that the robot
// is connected. It is refused when the robot is not running or is already connected.
bool RyRobot::connectInBackground()
{
  lock();
  if (!isRunning() || myIsConnected)
  {
    unlock();
    return false;
  }
  myAsyncConnectFlag = true;
  myBlockingConnectRun = false;
  myAsyncConnectState = -1;
  unlock();
  return true;
}

// Takes what is already queued, without waiting, and passes it on. configStep() reads nothing from
// the receiver itself, so it relies on this call having run before it.
void RyRobot::drainPackets()
{
  RyRobotPacket *packet;
  while ((packet = myReceiver.receivePacket(0)) != nullptr)
    offerPacket(packet);
}

// Performs one step and returns 0 to be called again, 1 when connected or 2 when failed.
// myAsyncConnectState selects the step: -1 starts, 0 to 2 synchronise, 3 fetches the
// configuration, 4 changes the speed and 5 settles. The synchronising states do not drain packets
// first, because syncStep() has to read the replies itself.
int RyRobot::connectStep()
{
  setNoTimeWarningThisCycle(true);
  switch (myAsyncConnectState)
  {
  case -1:
    return startStep();
  case 0:
  case 1:
  case 2:
    return syncStep();
  case 3:
    drainPackets();
    return configStep();
  case 4:
    drainPackets();
    return baudStep();
  case 5:
    drainPackets();
    return settleStep();
  default:
    return 0;
  }
}

int RyRobot::startStep()
{
  RyTime limit;
  // The time limit runs from here, so reset() and opening the device use up part of it. A cycle of
  // 100 ms and a multiplier of 5 would allow 500 ms.
  limit.addMsec(static_cast<long>(myCycleTime) * myConnectDrainMultiplier);
  myAsyncConnectSentChangeBaud = false;
  myAsyncConnectNoPacketCount = 0;
  myAsyncConnectTimesTried = 0;
  reset();
  if (myConn == nullptr)
  {
    RyLog::log(RyLog::Terse, "Cannot connect, no connection has been set.");
    failedConnect();
    return 2;
  }
  if (myConn->getStatus() != RyDeviceConnection::OPEN && !myConn->openWithSettings())
  {
    RyLog::log(RyLog::Terse, "Could not connect, because open on the device connection failed.");
    failedConnect();
    return 2;
  }

  // A log file has no controller to answer, so synchronising, configuration, speed change and
  // settling are all skipped. The names have to be copied before madeConnection(), which picks the
  // parameter set by them.
  if (RyLogFileConnection *log = dynamic_cast<RyLogFileConnection *>(myConn))
  {
    myReportedName = log->getRobotName();
    myReportedType = log->getRobotType();
    myReportedSubtype = log->getRobotSubType();
    if (log->havePose())
      resetPoseTo(log->getLogPose(), true);
    setPacketPaced(false);
    if (!madeConnection())
    {
      failedConnect();
      return 2;
    }
    finishedConnection();
    return 1;
  }

  // The length 5 counts the carriage return but not the string's terminating zero.
  if (dynamic_cast<RySerialConnection *>(myConn) != nullptr)
    myConn->write("WMS2\r", 5);
  // Discards packets left from before, which syncStep() could otherwise take for replies. The time
  // limit ends the loop even if the device never stops sending.
  while (limit.msecUntil() > 0 && myReceiver.receivePacket(0) != nullptr)
  {
  }
  myAsyncConnectState = 0;
  return 0;
}

// Sends the step number as a command and expects a packet with the same id back. Each match moves
// on by one, while a wrong id or silence returns to 0. The reply to step 2 also carries the
// robot's name, type and subtype.
int RyRobot::syncStep()
{
  const int step = myAsyncConnectState;
  RySerialConnection *serial = dynamic_cast<RySerialConnection *>(myConn);
  RyTime limit;
  limit.addMsec(static_cast<long>(myCycleTime) * myConnectDrainMultiplier);

  ++myAsyncConnectTimesTried;
  RyLog::log(RyLog::Normal, "Syncing %d", step);
  mySender.com(static_cast<uint8_t>(step));
  RyRobotPacket *packet = myReceiver.receivePacket(static_cast<unsigned int>(myControllerReplyWait));

  if (packet != nullptr)
  {
    const int id = packet->getPacketId();
    if (id == 0x32)
    {
      // The controller still sends motor packets: an earlier connection is
      // open. Close it and start again.
      RyLog::log(RyLog::Normal, "Attempting to close previous connection.");
      comInt(2, 1);
      // The limit was set on entry, so the wait for the first reply has already used some of it.
      // The loop also ends as soon as no further packet comes in the time left.
      while (limit.msecUntil() > 0)
      {
        RyRobotPacket *more = myReceiver.receivePacket(static_cast<unsigned int>(limit.msecUntil()));
        if (more == nullptr)
          break;
        RyLog::log(RyLog::Verbose, "Got in another packet!");
        // Another motor packet means the close command has not taken effect yet, so it is sent
        // again.
        if (more->getPacketId() == 0x32)
          comInt(2, 1);
      }
      myAsyncConnectState = 0;
    }
    else if (id == 0xFF)
    {
      RyLog::log(RyLog::Normal, "Attempting to correct syncCount");
      // The queue is emptied before restarting, so that late replies to earlier steps are not
      // matched against the new sequence.
      while (myReceiver.receivePacket(0) != nullptr)
      {
      }
      myAsyncConnectState = 0;
      return 0;
    }
    else if (id == step)
      myAsyncConnectState = step + 1;
    else
      myAsyncConnectState = 0;

    // State 3 is reached only through a matching reply to step 2, so the packet here is the one
    // holding the three texts. They must be read in this order.
    if (myAsyncConnectState == 3)
    {
      RyLog::log(RyLog::Terse, "Connected to robot.");
      char text[512];
      packet->bufToStr(text, sizeof(text));
      myReportedName = text;
      RyLog::log(RyLog::Normal, "Name: %s", RyLog::escaped(myReportedName).c_str());
      packet->bufToStr(text, sizeof(text));
      myReportedType = text;
      RyLog::log(RyLog::Normal, "Type: %s", RyLog::escaped(myReportedType).c_str());
      packet->bufToStr(text, sizeof(text));
      // The subtype serves as model key and as parameter file name in selectParamSet(), so it is
      // brought to lower case first. The unsigned char cast matters because tolower() is undefined
      // for negative values other than EOF.
      for (char *c = text; *c != '\0'; ++c)
        *c = static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
      myReportedSubtype = text;
      RyLog::log(RyLog::Normal, "Subtype: %s", RyLog::escaped(myReportedSubtype).c_str());
      RyUtil::sleep(myCycleTime);
      mySender.comInt(1, 1);
      if (!madeConnection())
      {
        // Command 1 has already gone out, so the controller is told to close again before
        // failedConnect() closes the device.
        mySender.comInt(2, 1);
        failedConnect();
        return 2;
      }
      // configStep() measures its waiting time from this moment, so it must be set before the
      // call.
      myAsyncStartedConnection.setToNow();
      return configStep();
    }
  }
  else
  {
    RyLog::log(RyLog::Normal, "No packet.");
    ++myAsyncConnectNoPacketCount;
    // The silent count is not reset between tries, so it equals the number of tries only if
    // nothing has ever answered. In that case the sixth silent try gives up. After one answer and
    // seven silences, 7 >= 8 is false, and the attempt goes on until the eleventh silence.
    if ((myAsyncConnectNoPacketCount > 5 &&
         myAsyncConnectNoPacketCount >= myAsyncConnectTimesTried) ||
        myAsyncConnectNoPacketCount > 10)
    {
      RyLog::log(RyLog::Terse, "Could not connect, no robot responding.");
      failedConnect();
      return 2;
    }
    // Runs once, on the second try, when both tries were silent. A controller left open at another
    // speed cannot understand the current one, so the close command is sent at each of the five
    // speeds before the original speed is restored.
    if (myAsyncConnectNoPacketCount == 2 &&
        myAsyncConnectNoPacketCount >= myAsyncConnectTimesTried && serial != nullptr)
    {
      RyLog::log(RyLog::Normal, "Trying to close possible old connection");
      const int startBaud = serial->getBaud();
      const int bauds[] = {9600, 38400, 115200, 19200, 57600};
      for (int baud : bauds)
      {
        serial->setBaud(baud);
        mySender.comInt(2, 1);
        RyUtil::sleep(3);
      }
      serial->setBaud(startBaud);
    }
    if (myAsyncConnectNoPacketCount > 3)
    {
      RyLog::log(RyLog::Normal, " Robot may be connected but not open, trying to dislodge.");
      mySender.comInt(1, 1);
    }
    myAsyncConnectState = 0;
  }

  // Bounds sequences that keep restarting although packets do arrive: the 51st try ends in
  // failure.
  if (myAsyncConnectTimesTried <= 50)
    return 0;
  failedConnect();
  return 2;
}

// Called every cycle until the packet is there or myControllerReplyWait has passed since the
// connection was opened. A missing packet is no failure; the parameter set then supplies the
// limits.
int RyRobot::configStep()
{
  if (!myConfigReader->packetHasArrived())
  {
    myConfigReader->askForPacket();
    if (!myConfigReader->packetHasArrived() &&
        myAsyncStartedConnection.msecSince() <= myControllerReplyWait)
      return 0;
  }

  const bool arrived = myConfigReader->packetHasArrived();
  if (arrived)
  {
    setAbsoluteMaxTransVel(myConfigReader->getTransVelTop());
    setAbsoluteMaxTransAccel(myConfigReader->getTransAccelTop());
    // The packet has only one acceleration top per axis, so it also limits deceleration here and
    // in the rotational and lateral calls.
    setAbsoluteMaxTransDecel(myConfigReader->getTransAccelTop());
    setAbsoluteMaxRotVel(myConfigReader->getRotVelTop());
    setAbsoluteMaxRotAccel(myConfigReader->getRotAccelTop());
    setAbsoluteMaxRotDecel(myConfigReader->getRotAccelTop());
    setTransVelMax(myConfigReader->getTransVelMax());
    setTransAccel(myConfigReader->getTransAccel());
    setTransDecel(myConfigReader->getTransDecel());
    setRotVelMax(myConfigReader->getRotVelMax());
    setRotAccel(myConfigReader->getRotAccel());
    setRotDecel(myConfigReader->getRotDecel());
    if (hasLatVel())
    {
      setAbsoluteMaxLatVel(myConfigReader->getLatVelTop());
      setAbsoluteMaxLatAccel(myConfigReader->getLatAccelTop());
      setAbsoluteMaxLatDecel(myConfigReader->getLatAccelTop());
      setLatVelMax(myConfigReader->getLatVelMax());
      setLatAccel(myConfigReader->getLatAccel());
      setLatDecel(myConfigReader->getLatDecel());
    }
    // Zero leaves the robot's present delay as it is.
    if (myConfigReader->getKinematicsDelay() != 0)
      setKinematicsDelay(myConfigReader->getKinematicsDelay());
  }
  else
  {
    // Without the packet, velocity limits come from the parameter set and acceleration limits are
    // fixed numbers, since nothing reported is available.
    setAbsoluteMaxTransVel(myParams->getMaxVelocity());
    setAbsoluteMaxTransAccel(1000);
    setAbsoluteMaxTransDecel(1000);
    setAbsoluteMaxRotVel(myParams->getMaxRVelocity());
    setAbsoluteMaxRotAccel(100);
    setAbsoluteMaxRotDecel(100);
    setAbsoluteMaxLatVel(myParams->getMaxLatVelocity());
    setAbsoluteMaxLatAccel(1000);
    setAbsoluteMaxLatDecel(1000);
  }

  // The parameter set's movement values replace the controller's when
  // their magnitude is above 1; without the controller's values, the
  // velocity maxima fall back to the absolute maxima of the set.
  struct Override
  {
    int value;
    // Tells a row without a fallback from one whose fallback is 0, so that accelerations are left
    // alone instead of being set to 0.
    bool hasFallback;
    int fallback;
    void (RyRobot::*setter)(double);
  };
  const Override overrides[] = {
    {myParams->getTransVelMax(), true, myParams->getMaxVelocity(), &RyRobot::setTransVelMax},
    {myParams->getRotVelMax(), true, myParams->getMaxRVelocity(), &RyRobot::setRotVelMax},
    {myParams->getTransAccel(), false, 0, &RyRobot::setTransAccel},
    {myParams->getTransDecel(), false, 0, &RyRobot::setTransDecel},
    {myParams->getRotAccel(), false, 0, &RyRobot::setRotAccel},
    {myParams->getRotDecel(), false, 0, &RyRobot::setRotDecel},
    {myParams->getLatVelMax(), true, myParams->getMaxLatVelocity(), &RyRobot::setLatVelMax},
    {myParams->getLatAccel(), false, 0, &RyRobot::setLatAccel},
    {myParams->getLatDecel(), false, 0, &RyRobot::setLatDecel},
  };
  for (const Override &o : overrides)
  {
    // Values of -1, 0 and 1 count as not set. A TransVelMax of 300 is used in either case; with 0,
    // the controller's value stays if the packet arrived, otherwise the set's MaxVelocity, say
    // 750, is used.
    if (std::abs(o.value) > 1)
      (this->*o.setter)(o.value);
    else if (!arrived && o.hasFallback)
      (this->*o.setter)(o.fallback);
  }

  myAsyncConnectState = 4;
  return 0;
}

// Needs at least two calls to change speed: the first sends the command and switches the port,
// later ones look for a packet at the new speed. Without a packet asking for it, a serial device
// or a configured rate, it goes straight on to settling.
int RyRobot::baudStep()
{
  RySerialConnection *serial = dynamic_cast<RySerialConnection *>(myConn);
  if (!myConfigReader->packetHasArrived() || !myConfigReader->getResetBaud() ||
      serial == nullptr || myParams->getSwitchToBaudRate() == 0)
  {
    // Recorded even when the speed stays the same, because disconnect() sets the port back to this
    // value.
    if (serial != nullptr)
      myAsyncConnectStartBaud = serial->getBaud();
    myAsyncConnectState = 5;
    return 0;
  }

  if (myAsyncConnectSentChangeBaud)
  {
    // Any packet received now shows that the controller followed the change; its content is not
    // used.
    RyRobotPacket *packet = myReceiver.receivePacket(100);
    com(0);
    if (packet == nullptr)
    {
      // Keeps trying for 900 ms, then returns to the old speed. Both outcomes go on to settling,
      // so a refused change does not fail the connection.
      if (myAsyncConnectStartedChangeBaud.msecSince() <= 900)
        return 0;
      RyLog::log(RyLog::Verbose, "Controller did not switch to baud, reset to %d baud.",
                 myAsyncConnectStartBaud);
      serial->setBaud(myAsyncConnectStartBaud);
    }
    myAsyncConnectState = 5;
    return 0;
  }

  myAsyncConnectStartBaud = serial->getBaud();
  // Packets queued at the old speed are thrown away, as they would wrongly count as proof that the
  // change worked.
  while (myReceiver.receivePacket(0) != nullptr)
  {
  }
  int index;
  // The command takes a position in this list, not the rate itself: 38400 is sent as 2. A rate
  // outside the list is only logged, and the connection stays at its present speed.
  switch (myParams->getSwitchToBaudRate())
  {
  case 9600:
    index = 0;
    break;
  case 19200:
    index = 1;
    break;
  case 38400:
    index = 2;
    break;
  case 57600:
    index = 3;
    break;
  case 115200:
    index = 4;
    break;
  default:
    RyLog::log(RyLog::Normal, "Warning: SwitchToBaud is set to %d baud, ignoring.",
               myParams->getSwitchToBaudRate());
    RyLog::log(RyLog::Normal, "\tGood bauds are 9600 19200 38400 57600 115200.");
    myAsyncConnectState = 5;
    return 0;
  }
  // Has to leave at the old speed, the only one the controller is listening to yet. The 10 ms
  // pause lets the bytes go out before the port is switched.
  comInt(50, static_cast<short>(index));
  RyUtil::sleep(10);
  myAsyncConnectSentChangeBaud = true;
  myAsyncConnectStartedChangeBaud.setToNow();
  serial->setBaud(myParams->getSwitchToBaudRate());
  RyUtil::sleep(10);
  com(0);
  return 0;
}

int RyRobot::settleStep()
{
  // The flag makes the timer start and the callbacks run only on the first pass. It also lets
  // disconnect() act on a robot that is still settling.
  if (!myIsSettling)
  {
    myIsSettling = true;
    mySettlingStarted.setToNow();
    invokeList(mySettlingCBList);
  }
  // A settle time of 0 or less finishes in the same call; with 500, finishing waits until more
  // than 500 ms have passed.
  if (mySettleTime > 0 && mySettlingStarted.msecSince() <= mySettleTime)
    return 0;
  finishedConnection();
  return 1;
}

// The connected flag is set before the callbacks so that they find a connected robot, and the
// announcing flag is up only while they run. Waiters are woken last, when all the state is in
// place.
void RyRobot::finishedConnection()
{
  myIsSettling = false;
  myIsAnnouncingConnection = true;
  myIsConnected = true;
  myAsyncConnectFlag = false;
  myBlockingConnectRun = false;
  resetTrip();
  invokeList(myConnectCBList);
  myIsAnnouncingConnection = false;
  // Set after the callbacks, so that the time they take does not count as silence from the robot.
  myLastPacketReceivedTime.setToNow();
  wakeConnectWaiters();
}

// Shared exit for failed steps. The callbacks run before the device is closed, and the null test
// is needed because startStep() also comes here when no connection was set.
void RyRobot::failedConnect()
{
  myAsyncConnectFlag = false;
  myBlockingConnectRun = false;
  RyLog::log(RyLog::Terse, "Failed to connect to robot.");
  myIsConnected = false;
  invokeList(myFailedConnectCBList);
  if (myConn != nullptr)
    myConn->close();
  wakeConnectOrFailWaiters();
}

// Chooses and applies the parameter set, then asks for the optional packets if either the set or
// an earlier request wants them. It does not mark the robot connected; finishedConnection() does.
bool RyRobot::madeConnection()
{
  if (!selectParamSet())
    return false;
  applyParamSet();
  if (myParams->getRequestIOPackets() || myIORequested)
    comInt(40, 2);
  if (myParams->getRequestEncoderPackets() || myEncoderRequested)
    comInt(19, 2);
  return true;
}

// Looks for params/<name>.p under the Umbo directory and reads it into the current set. An empty
// name is skipped without a log line.
bool RyRobot::readParamFile(const char *name)
{
  if (RyUtil::isEmptyText(name))
    return false;
  // The name is text the robot reported, so it is checked before it becomes part of a path.
  if (!RyRobotParams::isSafeFileName(name))
  {
    RyLog::log(RyLog::Normal,
               "Not reading robot parameters for '%s': a parameter file name may hold only "
               "letters, digits, '-', '_' and '.'",
               RyLog::escaped(name).c_str());
    return false;
  }
  std::string path = Umbo::getDirectory();
  path += "params/";
  path += name;
  path += ".p";
  return myParams->parseFile(path.c_str(), true, true);
}

// Builds the set in layers: a built-in model or the generic one, then the subtype's file, then the
// file for this robot's name, which therefore has the last word. The old set is deleted, so
// pointers to it must not be kept.
bool RyRobot::selectParamSet()
{
  delete myParams;
  myParams = RyRobotModels::create(myReportedSubtype.c_str());
  // Noted before the generic set takes the place of a null result, since afterwards the two cases
  // look alike.
  const bool builtIn = myParams != nullptr;
  if (!builtIn)
    myParams = new RyRobotGeneric;

  const bool subtypeRead = readParamFile(myReportedSubtype.c_str());
  if (subtypeRead)
    RyLog::log(RyLog::Normal, "Loaded robot parameters from %s.p",
               RyLog::escaped(myReportedSubtype).c_str());
  const bool nameRead = readParamFile(myReportedName.c_str());
  if (nameRead)
  {
    if (subtypeRead)
      RyLog::log(RyLog::Normal, "Loaded robot parameters from %s.p on top of %s.p robot parameters",
                 RyLog::escaped(myReportedName).c_str(), RyLog::escaped(myReportedSubtype).c_str());
    else
      RyLog::log(RyLog::Normal, "Loaded robot parameters from %s.p",
                 RyLog::escaped(myReportedName).c_str());
  }
  // A built-in model is enough by itself, but the generic set without any file says nothing about
  // this robot and fails the connection. myParams still points to that generic set then.
  if (!subtypeRead && !nameRead)
  {
    if (!builtIn)
    {
      RyLog::log(RyLog::Terse,
                 "Error: Have no parameters for this robot, bad configuration or out of date "
                 "Umbo");
      return false;
    }
    RyLog::log(RyLog::Normal, "Using default parameters for a %s robot",
               RyLog::escaped(myReportedSubtype).c_str());
  }
  return true;
}

// Copies sonar positions, absolute velocity limits and lengths from the set into the robot. It
// must run again whenever myParams is replaced, as these copies do not follow the set.
void RyRobot::applyParamSet()
{
  int sonarNum = myParams->getSonarNum();
  if (sonarNum > MAX_SONAR)
  {
    RyLog::log(RyLog::Terse,
               "RyRobot: The parameters give %d sonar; a robot reports at most %d, so only "
               "those are used",
               sonarNum, MAX_SONAR);
    sonarNum = MAX_SONAR;
  }
  for (int i = 0; i < sonarNum; ++i)
  {
    std::map<int, RySensorReading *>::iterator it = mySonars.find(i);
    RySensorReading *reading;
    if (it == mySonars.end())
    {
      reading = new RySensorReading(myParams->getSonarUnitX(i), myParams->getSonarUnitY(i),
                                    myParams->getSonarUnitHeading(i));
      mySonars[i] = reading;
    }
    else
    {
      // An existing reading is moved, not replaced, so pointers to it stay valid.
      reading = it->second;
      reading->setSensorPose(myParams->getSonarUnitX(i), myParams->getSonarUnitY(i),
                             myParams->getSonarUnitHeading(i));
    }
    reading->setIgnoreThisReading(true);
    // The count only grows: applying a set with 8 sonar after one with 16 leaves it at 16.
    if (myNumSonar < i + 1)
      myNumSonar = i + 1;
  }

  // These are provisional during a connection; configStep() sets the limits again once it knows
  // whether the controller reported its own.
  myAbsoluteMaxTransVel = myParams->getMaxVelocity();
  myAbsoluteMaxRotVel = myParams->getMaxRVelocity();
  myAbsoluteMaxLatVel = myParams->getMaxLatVelocity();

  myRobotLengthFront = myParams->getRobotLengthFront();
  // A front or rear length of 0 means not given, and half the overall length is used: 500 gives
  // 250.
  if (myRobotLengthFront == 0)
    myRobotLengthFront = myParams->getRobotLength() / 2.0;
  myRobotLengthRear = myParams->getRobotLengthRear();
  if (myRobotLengthRear == 0)
    myRobotLengthRear = myParams->getRobotLength() / 2.0;
}

// Starts from a fresh generic set, so nothing from the previous set carries over. If the file
// cannot be read, the old set is gone all the same and the robot's copied values remain unchanged.
bool RyRobot::loadParamFile(const char *file)
{
  delete myParams;
  myParams = new RyRobotGeneric;
  if (!myParams->parseFile(file, false, true))
  {
    RyLog::log(RyLog::Normal, "RyRobot::loadParamFile: Could not find file '%s' to load.",
               RyLog::escaped(file).c_str());
    return false;
  }
  applyParamSet();
  RyLog::log(RyLog::Normal, "Loaded robot parameters from %s.", RyLog::escaped(file).c_str());
  return true;
}

// Takes ownership: the object must come from new, because the next change of set deletes it, and
// it must not be the current set, which is deleted first. Null keeps the current set.
void RyRobot::replaceParamSet(RyRobotParams *params)
{
  if (params == nullptr)
    return;
  delete myParams;
  myParams = params;
  applyParamSet();
  RyLog::log(RyLog::Normal, "Took new passed in robot params.");
}

// Returns true at once when there is nothing to end. Otherwise the result is true only if the
// close command was sent and the device closed.
bool RyRobot::disconnect()
{
  if (!myIsConnected && !myIsSettling)
    return true;
  RyLog::log(RyLog::Terse, "Disconnecting from robot.");
  setNoTimeWarningThisCycle(true);
  const bool wasConnected = myIsConnected;
  myIsConnected = false;
  myIsSettling = false;
  // A robot still settling has not run its connect callbacks, so the matching disconnect callbacks
  // are left out too.
  if (wasConnected)
    invokeList(myDisconnectNormallyCBList);
  const bool sent = mySender.comInt(2, 1);
  // Leaves time for the close command to reach the controller before the device is closed.
  if (myDisconnectPause > 0)
    RyUtil::sleep(static_cast<unsigned int>(myDisconnectPause));
  if (!sent)
  {
    if (myConn != nullptr)
      myConn->close();
    return false;
  }
  if (myConn == nullptr)
    return false;
  const bool closed = myConn->close();
  RySerialConnection *serial = dynamic_cast<RySerialConnection *>(myConn);
  // Undoes the change made by baudStep(), so the next attempt starts at the speed used before.
  if (serial != nullptr && myAsyncConnectStartBaud > 0)
    serial->setBaud(myAsyncConnectStartBaud);
  return closed;
}

// For a connection that broke: no close command is sent, and the error callbacks run in place of
// the normal ones. Clearing the flag first makes a repeated call return early.
void RyRobot::loseConnection()
{
  if (!myIsConnected)
    return;
  RyLog::log(RyLog::Terse, "Lost connection to the robot because of error.");
  myIsConnected = false;
  invokeList(myDisconnectOnErrorCBList);
  if (myConn != nullptr)
    myConn->close();
}

// Only resets flags: no callback runs, no command is sent and the device is not closed.
void RyRobot::abandonConnection()
{
  RyLog::log(RyLog::Verbose, "Cancelled connection to the robot because of command.");
  myIsConnected = false;
  myIsSettling = false;
  setNoTimeWarningThisCycle(true);
}

void RyRobot::umboExitCallback()
{
  // Comes first because disconnect() clears the connected state this setting refers to.
  mySyncLoop.setStopRunIfNotConnected(false);
  disconnect();
}
