/*
 * Turns joystick packets from a robot into button states and scaled axis values kept for callers.
 * Construction registers a connect callback, which asks the robot for the data, and a packet
 * handler, which stores each reading; getValues copies out the latest, and destruction unregisters
 * both.
 */
#include "RyRobotJoyHandler.h"

#include "RyLog.h"
#include "RyRobot.h"
#include "RyRobotPacket.h"

RyRobotJoyHandler::RyRobotJoyHandler(RyRobot *robot)
  : myRobot(robot), myButton1(false), myButton2(false), myJoyX(0), myJoyY(0), myThrottle(1.0),
    myGotData(false), myHandleJoystickPacketCB(this, &RyRobotJoyHandler::handleJoystickPacket),
    myConnectCB(this, &RyRobotJoyHandler::connectCallback)
{
  myHandleJoystickPacketCB.setName("RyRobotJoyHandler");
  if (myRobot == nullptr)
    return;
  myRobot->addConnectCallback(&myConnectCB, 2);
  myRobot->addPacketHandler(&myHandleJoystickPacketCB, 1);
  // A robot already connected has had its connect event, so the request is made here.
  if (myRobot->isConnected())
    connectCallback();
}

RyRobotJoyHandler::~RyRobotJoyHandler()
{
  if (myRobot == nullptr)
    return;
  myRobot->removeConnectCallback(&myConnectCB);
  myRobot->removePacketHandler(&myHandleJoystickPacketCB);
}

void RyRobotJoyHandler::connectCallback()
{
  if (myRobot != nullptr)
    myRobot->comInt(17, 2);
}

bool RyRobotJoyHandler::handleJoystickPacket(RyRobotPacket *packet)
{
  if (packet->getPacketId() != 0xF8)
    return false;
  myDataTime.setToNow();
  myButton1 = packet->readUInt8() != 0;
  myButton2 = packet->readUInt8() != 0;
  // Raw 0, 512 and 1024 give 1, 0 and -1 here; Y runs the opposite way.
  myJoyX = (512.0 - packet->readUInt16()) / 512.0;
  myJoyY = (packet->readUInt16() - 512.0) / 512.0;
  myThrottle = packet->readUInt16() / 1024.0;
  if (!myGotData)
  {
    RyLog::log(RyLog::Verbose, "Received joystick information from the robot");
    myGotData = true;
  }
  return true;
}

void RyRobotJoyHandler::getValues(double *x, double *y, double *throttle) const
{
  if (x != nullptr)
    *x = myJoyX;
  if (y != nullptr)
    *y = myJoyY;
  if (throttle != nullptr)
    *throttle = myThrottle;
}
