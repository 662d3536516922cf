/*
 * Keeps a local copy of what the robot's controller reports about itself, so that callers read
 * plain members instead of querying the robot. A request sets the exchange going, the handler
 * joined to the robot fills the members when the answer comes, and the getters and text builders
 * then read them. The requested and arrived flags and the request time tie these steps together
 * across calls. Asking does not hand back the values, so a caller has to wait for the arrival
 * before using them.
 */
#ifndef RYROBOTCONFIGPACKETREADER_H
#define RYROBOTCONFIGPACKETREADER_H

#include <cstdint>
#include <string>

#include "RyFunctor.h"
#include "RyTime.h"

// Forward declarations are enough because this header uses both classes only through pointers;
// code that calls into them needs their full headers.
class RyRobot;
class RyRobotPacket;

/// Asks the robot's controller for its configuration packet (command 18
/// with 1), recognises the packet among those the robot receives, decodes
/// its fields (identity, fixed limits, current settings) and reports them.
class RyRobotConfigPacketReader
{
public:
  /// Joins the robot's packet handlers and connect callbacks (at the end).
  RyRobotConfigPacketReader(RyRobot *robot, bool onlyOneRequest = false,
                            RyFunctor *packetArrivedCB = nullptr);
  virtual ~RyRobotConfigPacketReader();
  // Not copyable: the functor members are tied to one particular reader, so a copied functor would
  // still call the original.
  RyRobotConfigPacketReader(const RyRobotConfigPacketReader &) = delete;
  RyRobotConfigPacketReader &operator=(const RyRobotConfigPacketReader &) = delete;

  /// Sends the request unless one younger than 200 ms is outstanding;
  /// false only when one packet was all that was wanted and it came.
  bool askForPacket();
  /// Decodes a configuration packet that answers the outstanding request.
  bool packetHandler(RyRobotPacket *packet);
  /// Asks again on a new connection when a request is outstanding.
  void connected();
  // Check this before trusting a getter: until a packet is decoded they return the initial values,
  // and a 0 or false looks just like a reported one.
  bool packetHasArrived() const { return myPacketArrived; }
  /// The report, or its movement lines, at level Terse.
  void log() const;
  void logMovement() const;
  /// The report (the controller's own texts in it escaped).
  std::string buildText() const;
  std::string buildMovementText() const;

  // Points into the member string, so it is valid only until that string changes or the reader is
  // destroyed; copy the text to keep it longer.
  const char *getType() const { return myType.c_str(); }
  const char *getSubType() const { return mySubType.c_str(); }
  const char *getSerialNumber() const { return mySerialNumber.c_str(); }
  int getRotVelTop() const { return myRotVelTop; }
  int getTransVelTop() const { return myTransVelTop; }
  int getRotAccelTop() const { return myRotAccelTop; }
  int getTransAccelTop() const { return myTransAccelTop; }
  int getPwmMax() const { return myPwmMax; }
  const char *getName() const { return myName.c_str(); }
  int getSipCycleTime() const { return mySipCycleTime; }
  int getHostBaud() const { return myHostBaud; }
  int getAux1Baud() const { return myAux1Baud; }
  bool getHasGripper() const { return myHasGripper; }
  bool getFrontSonar() const { return myFrontSonar; }
  bool getRearSonar() const { return myRearSonar; }
  int getRevCount() const { return myRevCount; }
  int getWatchdog() const { return myWatchdog; }
  bool getNormalMPacs() const { return myNormalMPacs; }
  int getStallVal() const { return myStallVal; }
  int getStallCount() const { return myStallCount; }
  int getJoyVel() const { return myJoyVel; }
  int getJoyRotVel() const { return myJoyRotVel; }
  int getRotVelMax() const { return myRotVelMax; }
  int getTransVelMax() const { return myTransVelMax; }
  int getRotAccel() const { return myRotAccel; }
  int getRotDecel() const { return myRotDecel; }
  int getRotKP() const { return myRotKP; }
  int getRotKV() const { return myRotKV; }
  int getRotKI() const { return myRotKI; }
  int getTransAccel() const { return myTransAccel; }
  int getTransDecel() const { return myTransDecel; }
  int getTransKP() const { return myTransKP; }
  int getTransKV() const { return myTransKV; }
  int getTransKI() const { return myTransKI; }
  int getFrontBumps() const { return myFrontBumps; }
  int getRearBumps() const { return myRearBumps; }
  // An int, unlike the bool of getHasGripper(), so values other than 0 and 1 stay distinguishable.
  int getHasCharger() const { return myHasCharger; }
  int getSonarCycle() const { return mySonarCycle; }
  bool getResetBaud() const { return myResetBaud; }
  int getGyroType() const { return myGyroType; }
  int getDriftFactor() const { return myDriftFactor; }
  int getAux2Baud() const { return myAux2Baud; }
  int getAux3Baud() const { return myAux3Baud; }
  int getTicksMM() const { return myTicksMM; }
  int getShutdownVoltage() const { return myShutdownVoltage; }
  const char *getFirmwareVersion() const { return myFirmwareVersion.c_str(); }
  int getGyroCW() const { return myGyroCW; }
  int getGyroCCW() const { return myGyroCCW; }
  int getKinematicsDelay() const { return myKinematicsDelay; }
  int getLatVelTop() const { return myLatVelTop; }
  int getLatAccelTop() const { return myLatAccelTop; }
  int getLatVelMax() const { return myLatVelMax; }
  int getLatAccel() const { return myLatAccel; }
  int getLatDecel() const { return myLatDecel; }
  int getChargeThreshold() const { return myChargeThreshold; }
  // An 8-bit type that output streams print as a character; convert it to int to show the number.
  uint8_t getPDBPort() const { return myPDBPort; }
  int getGyroRateLimit() const { return myGyroRateLimit; }
  // Signed, with a range of -128 to 127: the byte 0xF6 reads as -10, not 246.
  int8_t getHighTemperatureShutdown() const { return myHighTemperatureShutdown; }

protected:
  std::string myType;
  std::string mySubType;
  std::string mySerialNumber;
  // The initialisers here and below give the numbers and flags a defined value before the first
  // packet.
  int myRotVelTop = 0;
  int myTransVelTop = 0;
  int myRotAccelTop = 0;
  int myTransAccelTop = 0;
  int myPwmMax = 0;
  std::string myName;
  int mySipCycleTime = 0;
  int myHostBaud = 0;
  int myAux1Baud = 0;
  bool myHasGripper = false;
  bool myFrontSonar = false;
  bool myRearSonar = false;
  // Has no public getter, so only this class and those derived from it can read it.
  int mySettingsWord = 0;
  int myRevCount = 0;
  int myWatchdog = 0;
  bool myNormalMPacs = false;
  int myStallVal = 0;
  int myStallCount = 0;
  int myJoyVel = 0;
  int myJoyRotVel = 0;
  int myRotVelMax = 0;
  int myTransVelMax = 0;
  int myRotAccel = 0;
  int myRotDecel = 0;
  int myRotKP = 0;
  int myRotKV = 0;
  int myRotKI = 0;
  int myTransAccel = 0;
  int myTransDecel = 0;
  int myTransKP = 0;
  int myTransKV = 0;
  int myTransKI = 0;
  int myFrontBumps = 0;
  int myRearBumps = 0;
  int myHasCharger = 0;
  int mySonarCycle = 0;
  bool myResetBaud = false;
  // Also without a public getter; callers outside see getGyroType() instead.
  bool myHasGyro = false;
  int myGyroType = 0;
  int myDriftFactor = 0;
  int myAux2Baud = 0;
  int myAux3Baud = 0;
  int myTicksMM = 0;
  int myShutdownVoltage = 0;
  std::string myFirmwareVersion;
  int myGyroCW = 0;
  int myGyroCCW = 0;
  int myKinematicsDelay = 0;
  int myLatVelTop = 0;
  int myLatAccelTop = 0;
  int myLatVelMax = 0;
  int myLatAccel = 0;
  int myLatDecel = 0;
  int myChargeThreshold = 0;
  uint8_t myPDBPort = 0;
  int myGyroRateLimit = 0;
  int8_t myHighTemperatureShutdown = 0;

  // A plain pointer does not keep the robot alive, so the robot must stay valid for as long as the
  // reader uses it.
  RyRobot *myRobot;
  // This flag and the two after it have no initialiser, unlike the decoded members, so a
  // constructor must set them before they are read.
  bool myOnlyOneRequest;
  bool myPacketRequested;
  bool myPacketArrived;
  // Basis of the 200 ms limit on repeats: with a request outstanding, asking again after 150 ms
  // sends nothing, while asking after 250 ms sends a new one.
  RyTime myLastPacketRequest;
  // Held by value, so a pointer to this functor or the next one is good only during the reader's
  // lifetime.
  RyRetFunctor1C<bool, RyRobotConfigPacketReader, RyRobotPacket *> myPacketHandlerCB;
  RyFunctorC<RyRobotConfigPacketReader> myConnectedCB;
  // May be null, which is the constructor's default, so it needs a test before it is invoked.
  RyFunctor *myPacketArrivedCB;
};

#endif
