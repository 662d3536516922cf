#ifndef RYROBOTJOYHANDLER_H
#define RYROBOTJOYHANDLER_H

#include "RyFunctor.h"
#include "RyTime.h"

class RyRobot;
class RyRobotPacket;

/// Reads a joystick wired to the robot's own controller from its joystick
/// packets (id 0xF8): two buttons and x, y and throttle scaled to a
/// joystick's range. It asks for the packets on every connection.
class RyRobotJoyHandler
{
public:
  explicit RyRobotJoyHandler(RyRobot *robot);
  virtual ~RyRobotJoyHandler();
  RyRobotJoyHandler(const RyRobotJoyHandler &) = delete;
  RyRobotJoyHandler &operator=(const RyRobotJoyHandler &) = delete;

  /// x from 1 (left) to -1, y from -1 to 1 (forward), throttle 0 to 1;
  /// each pointer may be null.
  void getValues(double *x, double *y, double *throttle) const;
  bool getButton1() const { return myButton1; }
  bool getButton2() const { return myButton2; }
  /// When the last joystick packet was decoded.
  RyTime getDataTime() const { return myDataTime; }
  bool gotData() const { return myGotData; }

  bool handleJoystickPacket(RyRobotPacket *packet);
  void connectCallback();

protected:
  RyRobot *myRobot;
  RyTime myDataTime;
  bool myButton1;
  bool myButton2;
  double myJoyX;
  double myJoyY;
  double myThrottle;
  bool myGotData;
  RyTime myStarted;
  RyRetFunctor1C<bool, RyRobotJoyHandler, RyRobotPacket *> myHandleJoystickPacketCB;
  RyFunctorC<RyRobotJoyHandler> myConnectCB;
};

#endif
