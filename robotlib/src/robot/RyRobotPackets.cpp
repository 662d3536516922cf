// The robot object's packet handling: the "Packet Handler" cycle task, the
// chain of packet handlers, and the robot's own motor, encoder and IO
// packet decoding.
#include "RyRobot.h"

#include <cmath>
#include <ctime>

#include "RyLog.h"
#include "RyMathUtil.h"
#include "RyRobotConfigPacketReader.h"
#include "RyRobotPacket.h"
#include "RyRobotParams.h"
#include "RySensorReading.h"

namespace
{
// Unread data bytes of a packet.
int remaining(RyRobotPacket *packet)
{
  return static_cast<int>(packet->getDataLength()) - static_cast<int>(packet->getDataReadLength());
}

// A count from the packet bounded by the items of itemSize bytes that are
// really left in it.
int boundedCount(RyRobotPacket *packet, int count, int itemSize)
{
  // A claimed count of 8 with 10 bytes left and 3-byte items gives 10 / 3 = 3. A negative count
  // comes back unchanged, so the callers' loops simply do not run. Callers read the count as an
  // argument, so it is already consumed when the remaining bytes are measured here.
  int available = remaining(packet) / itemSize;
  if (available < 0)
    available = 0;
  return count < available ? count : available;
}
} // namespace

void RyRobot::Rate::add()
{
  const long now = static_cast<long>(std::time(nullptr));
  // The first event of a new second closes the running count and keeps it as myPrevious.
  if (now != mySecond)
  {
    mySecond = now;
    myPrevious = myCount;
    myCount = 0;
  }
  ++myCount;
}

// Reports the last complete second rather than the one still filling. With 10 events in second 5
// and 3 so far in second 6, a call during second 6 gives 10; a call in second 7 with no new event
// gives 3, and from second 8 on it gives 0.
int RyRobot::Rate::perSecond() const
{
  const long now = static_cast<long>(std::time(nullptr));
  if (now == mySecond)
    return myPrevious;
  if (now == mySecond + 1)
    return myCount;
  return 0;
}

// Position 1 puts the handler first in the chain and 2 puts it last; with another value it is
// logged and not added. The list holds bare pointers and nothing here deletes them, so a functor
// must outlive its place in the list.
void RyRobot::addPacketHandler(RyRetFunctor1<bool, RyRobotPacket *> *functor, int position)
{
  if (position == 1)
    myPacketHandlerList.push_front(functor);
  else if (position == 2)
    myPacketHandlerList.push_back(functor);
  else
    RyLog::log(RyLog::Terse, "RyRobot::addPacketHandler: Invalid position.");
}

// Must not be called by a handler on itself while it is being invoked, because offerPacket() is
// then walking this list.
void RyRobot::removePacketHandler(RyRetFunctor1<bool, RyRobotPacket *> *functor)
{
  myPacketHandlerList.remove(functor);
}

// The first handler to return true claims the packet and ends the walk, so list order is priority.
bool RyRobot::offerPacket(RyRobotPacket *packet)
{
  for (RyRetFunctor1<bool, RyRobotPacket *> *handler : myPacketHandlerList)
  {
    if (handler != nullptr && handler->invokeWithResult(packet))
      return true;
    // A handler may have read some fields before refusing; the next one must start again at the
    // first data byte.
    packet->resetRead();
  }
  return false;
}

// Runs the handler chain with the robot locked, so handlers see and change its state undisturbed
// by other threads that take the lock. The received time is stored before the id is looked at, so
// even a packet nobody wants holds off the timeout in packetHandler().
void RyRobot::dispatchPacket(RyRobotPacket *packet)
{
  lock();
  myLastPacketReceivedTime = packet->getReceivedTime();
  // Id 0xFF is taken as the robot having reset: the connection is dropped and no handler sees the
  // packet.
  if (packet->getPacketId() == 0xFF)
  {
    RyLog::log(RyLog::Terse, "Losing connection because robot was reset.");
    loseConnection();
    unlock();
    return;
  }
  if (!offerPacket(packet))
    RyLog::log(RyLog::Normal, "No packet handler wanted packet with ID: 0x%x",
               packet->getPacketId());
  unlock();
}

void RyRobot::logReceived(const char *what, RyRobotPacket *packet, const RyTime &start)
{
  if (!myPacketsReceivedTracking)
    return;
  RyLog::log(RyLog::Normal, "Rcvd: %s (%ld) 0x%x at %ld (%ld)", what,
             myPacketsReceivedTrackingCount, packet->getPacketId(),
             static_cast<long>(start.msecSince()),
             static_cast<long>(myPacketsReceivedTrackingStarted.msecSince()));
  ++myPacketsReceivedTrackingCount;
}

// One cycle of packet work: drain what has already arrived, then, if paced by packets, wait for a
// motor packet, and finally check for a silent robot. While an asynchronous connect is under way
// the cycle does one connect step and nothing else.
void RyRobot::packetHandler()
{
  if (myAsyncConnectFlag)
  {
    lock();
    connectStep();
    unlock();
    return;
  }
  if (!myIsConnected)
    return;

  RyTime start;
  bool gotMotorPacket = false;
  // Draining may use about half a cycle, so a steady flow of packets cannot starve the other cycle
  // tasks. The robot's own cycle time is preferred once its config packet has arrived.
  const int readLimit = myConfigReader->packetHasArrived()
                          ? myConfigReader->getSipCycleTime() / 2
                          : static_cast<int>(myCycleTime) / 2;
  RyRobotPacket *packet;
  while ((packet = myReceiver.receivePacket(0)) != nullptr)
  {
    logReceived("prePacket", packet, start);
    dispatchPacket(packet);
    // The mask accepts ids 0x30 to 0x3F as motor packets, a wider range than the two that
    // processMotorPacket() decodes.
    if ((packet->getPacketId() & 0xF0) == 0x30)
      gotMotorPacket = true;
    if (start.msecSince() > readLimit)
      break;
  }

  if (myPacketPaced && !gotMotorPacket)
  {
    // The wait is measured from the start of this call, not from each packet, so other packets
    // cannot extend it. With a cycle of 100 ms and 30 ms already spent, 200 - 30 = 170 ms are
    // left.
    int wait = 2 * static_cast<int>(myCycleTime) - start.msecSince();
    while (mySyncLoop.getRunning())
    {
      packet = myReceiver.receivePacket(static_cast<unsigned int>(wait > 0 ? wait : 0));
      if (packet == nullptr)
        break;
      logReceived("Packet", packet, start);
      dispatchPacket(packet);
      if ((packet->getPacketId() & 0xF0) == 0x30)
        break;
      wait = 2 * static_cast<int>(myCycleTime) - start.msecSince();
    }
  }

  // A timeout of zero or less turns this check off.
  if (myTimeoutTime > 0 && myLastPacketReceivedTime.msecSince() > myTimeoutTime)
  {
    RyLog::log(RyLog::Terse,
               "Losing connection because nothing received from robot in %d milliseconds "
               "(greater than the timeout of %d).",
               myLastPacketReceivedTime.msecSince(), myTimeoutTime);
    lock();
    loseConnection();
    unlock();
  }
  if (myPacketsReceivedTracking)
    RyLog::log(RyLog::Normal, "Rcvd: time taken %ld", static_cast<long>(start.msecSince()));
}

// Decodes a motor packet in wire order, then moves the poses, odometers and interpolation
// histories on by the motion since the last one. Each read advances the packet, so fields must not
// be reordered or skipped.
bool RyRobot::processMotorPacket(RyRobotPacket *packet)
{
  const int id = packet->getPacketId();
  if (id != 0x32 && id != 0x33)
    return false;
  myMotorPacketRate.add();

  const double distConv = myParams->getDistConvFactor();
  const double angleConv = myParams->getAngleConvFactor();
  const int x = packet->readUInt16() & 0x7fff;
  const int y = packet->readUInt16() & 0x7fff;
  const int th = packet->readInt16();
  int deltaX = 0;
  int deltaY = 0;
  int deltaTh = 0;
  // The first packet has no predecessor, so its counts set the raw and encoder poses directly and
  // the deltas stay zero. The transform is set so that this encoder pose maps onto the current
  // global pose, which keeps the robot from jumping.
  if (myFirstEncoderPose)
  {
    myFirstEncoderPose = false;
    myRawEncoderPose.setPose(x * distConv, y * distConv,
                             RyMathUtil::radToDeg(th * angleConv));
    myEncoderPose.setPose(myRawEncoderPose);
    myEncoderTransform.setTransform(myEncoderPose, myGlobalPose);
  }
  else
  {
    // Raw differences, corrected below for the 15-bit wrap: going from 32760 to 5 gives -32755,
    // and adding 32768 yields the true 13. A step beyond 4096 counts is taken as a wrap, so real
    // motion between two packets must stay within that.
    deltaX = x - myLastX;
    deltaY = y - myLastY;
    deltaTh = th - myLastTh;
  }
  myLastX = x;
  myLastY = y;
  myLastTh = th;
  // The positions are 15 bits and wrap; the heading is not wrapped.
  if (deltaX > 4096)
    deltaX -= 32768;
  else if (deltaX < -4096)
    deltaX += 32768;
  if (deltaY > 4096)
    deltaY -= 32768;
  else if (deltaY < -4096)
    deltaY += 32768;
  double dx = deltaX * distConv;
  double dy = deltaY * distConv;
  // Normalizing turns a heading jump across the half-turn, such as 179 to -179 degrees, into 2
  // degrees instead of -358.
  double dth = RyMathUtil::normalizeAngle(RyMathUtil::radToDeg(deltaTh * angleConv));

  myLeftVel = packet->readInt16() * myParams->getVelConvFactor();
  myRightVel = packet->readInt16() * myParams->getVelConvFactor();
  myVel = (myLeftVel + myRightVel) / 2.0;
  myBatteryVoltage = packet->readUInt8() * 0.1;
  myBatteryAverager.add(myBatteryVoltage);
  myStallValue = packet->readInt16();
  // Stored as the offset in degrees from the heading in this same packet, not as an absolute
  // angle.
  myControl = RyMathUtil::normalizeAngle(
    RyMathUtil::radToDeg((packet->readInt16() - th) * angleConv));
  myFlags = packet->readUInt16();
  myCompass = 2 * packet->readUInt8();

  // Each sonar reading takes three bytes: one for the number and two for the range.
  const int sonarCount = boundedCount(packet, packet->readInt8(), 3);
  for (int k = 0; k < sonarCount; ++k)
  {
    const int number = packet->readInt8();
    // The range is read before the lookup so that an unknown sonar still consumes its bytes and
    // the next reading stays aligned.
    const int range = RyMathUtil::roundToInt(packet->readUInt16() * myParams->getRangeConvFactor());
    std::map<int, RySensorReading *>::iterator sonar = mySonars.find(number);
    if (sonar != mySonars.end())
    {
      // The poses passed here do not yet include this packet's motion, which is added further
      // down.
      sonar->second->setReading(range, myGlobalPose, myEncoderPose, getRobotToWorldTransform(),
                                myCounter, packet->getReceivedTime(), false, 0);
      mySonarReadingRate.add();
    }
    else if (!myWarnedAboutExtraSonar)
    {
      RyLog::log(RyLog::Normal, "Robot gave back extra sonar reading!  Either the parameter file "
                                "for the robot or the firmware needs updating.");
      myWarnedAboutExtraSonar = true;
    }
  }

  // From here on the fields are optional but keep their order, so a packet may end before any of
  // these checks. Each missing field gets a fallback or keeps its former value.
  if (remaining(packet) > 0)
  {
    myStatus1 = packet->readUInt16();
    myStatus2 = packet->readInt8();
    myStatus3 = packet->readInt8();
    myStatus4 = packet->readInt8();
  }
  if (remaining(packet) > 0)
    myRealBatteryVoltage = packet->readUInt16() * 0.1;
  else
    myRealBatteryVoltage = myBatteryVoltage;
  myRealBatteryAverager.add(myRealBatteryVoltage);
  if (remaining(packet) > 0)
  {
    const int chargeState = packet->readUInt8();
    // The byte is read even when the charge state is overridden; otherwise the fields after it
    // would shift.
    if (!myOverriddenChargeState)
      myChargeState = chargeState;
  }
  else if (!myOverriddenChargeState)
    myChargeState = -1;
  // The rate is sent in tenths, so 155 means 15.5. Without it, the rate is worked out from the
  // difference between the wheel velocities.
  if (remaining(packet) > 0)
    myRotVel = packet->readInt16() / 10.0;
  else
    myRotVel = RyMathUtil::radToDeg(myParams->getDiffConvFactor() * (myRightVel - myLeftVel) / 2.0);
  if (remaining(packet) > 0)
  {
    myFaultFlags = packet->readUInt16();
    myHasFaultFlags = true;
  }
  else
  {
    myFaultFlags = 0;
    // Tells a robot that sends no fault flags from one that reports none set.
    myHasFaultFlags = false;
  }
  if (remaining(packet) > 0)
    myLatVel = packet->readInt16();
  if (remaining(packet) > 0)
    myTemperature = packet->readInt8();

  // The raw pose adds up the uncorrected motion, and the correction below uses its heading as
  // reference.
  myRawEncoderPose.setPose(myRawEncoderPose.getX() + dx, myRawEncoderPose.getY() + dy,
                           myRawEncoderPose.getTh() + dth);
  if (myEncoderCorrectionCB != nullptr)
  {
    RyPoseWithTime delta(dx, dy, dth, packet->getReceivedTime());
    // The callback returns the heading change to use in place of the measured one; dx and dy are
    // then rotated to match. With a turn of 90 degrees, a motion of (100, 0) becomes (0, 100).
    dth = myEncoderCorrectionCB->invokeWithResult(delta);
    // The motion happened along the raw heading; carry it into the frame of
    // the corrected heading.
    const double turn = RyMathUtil::angleDifference(myEncoderPose.getTh() + dth,
                                                    myRawEncoderPose.getTh());
    const double c = RyMathUtil::cosDegrees(turn);
    const double s = RyMathUtil::sinDegrees(turn);
    const double rx = dx * c - dy * s;
    const double ry = dx * s + dy * c;
    dx = rx;
    dy = ry;
  }
  myEncoderPose.setTime(packet->getReceivedTime());
  myEncoderPose.setPose(myEncoderPose.getX() + dx, myEncoderPose.getY() + dy,
                        myEncoderPose.getTh() + dth);
  // The global pose is derived afresh from the encoder pose, so moving the robot in the world has
  // to go through the transform; a change to myGlobalPose alone is lost at the next motor packet.
  myGlobalPose = myEncoderTransform.apply(static_cast<const RyPose &>(myEncoderPose));

  const double moved = std::sqrt(dx * dx + dy * dy);
  // Turning counts in both directions: 5 degrees left and 5 right add 10 to the odometer.
  const double turned = std::fabs(dth);
  myOdometerDistance += moved;
  myOdometerDegrees += turned;
  myTripOdometerDistance += moved;
  myTripOdometerDegrees += turned;

  if (myLogMovementReceived)
    RyLog::log(RyLog::Normal,
               "Global (%5.0f %5.0f %5.0f) Encoder (%5.0f %5.0f %5.0f) Raw (%5.0f %5.0f %5.0f) "
               "Rawest (%5d %5d %5d) Delta (%5.0f %5.0f %5.0f) Conv %5.2f",
               myGlobalPose.getX(), myGlobalPose.getY(), myGlobalPose.getTh(),
               myEncoderPose.getX(), myEncoderPose.getY(), myEncoderPose.getTh(),
               myRawEncoderPose.getX(), myRawEncoderPose.getY(), myRawEncoderPose.getTh(), x, y,
               th, dx, dy, dth, distConv);
  if (myLogVelocitiesReceived)
  {
    const double heading = getTh();
    if (hasLatVel())
      RyLog::log(RyLog::Normal,
                 "     TransVel: %4.0f RotVel: %4.0f(%4.0f) Heading %4.0f DTrans %4.0f DRot "
                 "%4.0f(%4.0f) LatVel: %4.0f DLat %4.0f",
                 myVel, myRotVel, myLastHeading - heading, heading, myVel - myLastVel,
                 myRotVel - myLastRotVel, heading - myLastHeading, myLatVel,
                 myLatVel - myLastLatVel);
    else
      RyLog::log(RyLog::Normal,
                 "     TransVel: %4.0f RotVel: %4.0f(%4.0f) Heading %4.0f TransAcc %4.0f RotAcc "
                 "%4.0f(%4.0f)",
                 myVel, myRotVel, myLastHeading - heading, heading, myVel - myLastVel,
                 myRotVel - myLastRotVel, heading - myLastHeading);
    // These are updated only while velocity logging is on, and after the line is printed, so the
    // logged differences span two logged packets.
    myLastVel = myVel;
    myLastRotVel = myRotVel;
    myLastLatVel = myLatVel;
    myLastHeading = heading;
  }

  RyTime odometryTime = packet->getReceivedTime();
  // The poses are filed under the time the motion is taken to have happened, myKinematicsDelay
  // milliseconds before the packet came. Interpolation lookups depend on this shifted time,
  // whereas myEncoderPose carries the received time.
  odometryTime.addMsec(-myKinematicsDelay);
  myLastOdometryTime = odometryTime;
  myInterpolation.addPose(odometryTime, myGlobalPose);
  myEncoderInterpolation.addPose(odometryTime, myEncoderPose);
  return true;
}

bool RyRobot::processEncoderPacket(RyRobotPacket *packet)
{
  if (packet->getPacketId() != 0x90)
    return false;
  myLeftEncoder = packet->readInt32();
  myRightEncoder = packet->readInt32();
  return true;
}

// Reads three groups, each a count followed by its values: digital inputs and outputs of one byte,
// then analog values of two.
bool RyRobot::processIOPacket(RyRobotPacket *packet)
{
  if (packet->getPacketId() != 0xF0)
    return false;
  myLastIOPacketTime = packet->getReceivedTime();

  // Every count is bounded by the bytes that really follow it.
  myDigitalInputCount = boundedCount(packet, packet->readUInt8(), 1);
  for (int i = 0; i < myDigitalInputCount; ++i)
    myDigitalInputs[i] = packet->readUInt8();
  myDigitalOutputCount = boundedCount(packet, packet->readUInt8(), 1);
  for (int i = 0; i < myDigitalOutputCount; ++i)
    myDigitalOutputs[i] = packet->readUInt8();
  const int analogs = boundedCount(packet, packet->readUInt8(), 2);
  const int kept = static_cast<int>(sizeof(myAnalogs) / sizeof(myAnalogs[0]));
  for (int i = 0; i < analogs; ++i)
  {
    // Values beyond those the robot keeps are read past.
    const int value = packet->readUInt16();
    if (i < kept)
      myAnalogs[i] = value;
  }
  // getAnalogValue() checks its index against this count, so it must not exceed the array size.
  myAnalogCount = analogs < kept ? analogs : kept;
  return true;
}

// The flag records that the stream was asked for, not that packets are arriving;
// myLastIOPacketTime shows the latter.
void RyRobot::startIOStream()
{
  comInt(40, 2);
  myIORequested = true;
}

void RyRobot::stopIOStream()
{
  comInt(40, 0);
  myIORequested = false;
}

// Works like startIOStream() with another command: argument 2 starts the stream and 0 stops it.
void RyRobot::startEncoderStream()
{
  comInt(19, 2);
  myEncoderRequested = true;
}

void RyRobot::stopEncoderStream()
{
  comInt(19, 0);
  myEncoderRequested = false;
}

// An index outside the last IO packet gives 0, which looks the same as a real reading of 0.
int RyRobot::getAnalogValue(int index) const
{
  if (index < 0 || index >= myAnalogCount)
    return 0;
  return myAnalogs[index];
}

double RyRobot::getAnalogVoltage(int index) const
{
  // Only the low 12 bits count; a reading of 512 becomes about 2.5 volts.
  return (getAnalogValue(index) & 0xfff) * 0.0048828;
}

int RyRobot::getDigitalInput(int index) const
{
  if (index < 0 || index >= myDigitalInputCount)
    return 0;
  return myDigitalInputs[index];
}

int RyRobot::getDigitalOutput(int index) const
{
  if (index < 0 || index >= myDigitalOutputCount)
    return 0;
  return myDigitalOutputs[index];
}

// Clears the trip figures only; the total odometers run on.
void RyRobot::resetTrip()
{
  myTripOdometerDistance = 0;
  myTripOdometerDegrees = 0;
  myTripOdometerStart.setToNow();
}

// Count and start time restart on every call, even when logging is switched off, so logReceived()
// numbers each session from 0.
void RyRobot::setPacketLogging(bool logging)
{
  myPacketsReceivedTracking = logging;
  myPacketsReceivedTrackingCount = 0;
  myPacketsReceivedTrackingStarted.setToNow();
}

// Sensor numbers run from 1 to 4, as which - 1 indexes the four-entry tables. They map each sensor
// to its bit, whose order differs between the IO packet and the motor packet's status byte.
bool RyRobot::tableSensingIR(int which) const
{
  if (myParams == nullptr || !myParams->getTableSensingIR())
    return false;
  int bit;
  int byte;
  // Input byte 3 exists only if the last IO packet had at least four inputs; otherwise the motor
  // packet's byte is used.
  if (myParams->getNewTableSensingIR() && myDigitalInputCount > 3)
  {
    static const int IO_BITS[] = {1, 0, 2, 3};
    byte = myDigitalInputs[3];
    bit = IO_BITS[which - 1];
  }
  else
  {
    static const int MOTOR_BITS[] = {0, 1, 3, 2};
    byte = myStatus3;
    bit = MOTOR_BITS[which - 1];
  }
  // A cleared bit means the sensor is triggered. For sensor 1 in the IO byte the mask is 1 << 1 =
  // 2, so 0x0D gives true and 0x0F false.
  return (byte & (1 << bit)) == 0;
}
