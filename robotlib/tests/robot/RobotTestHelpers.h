#ifndef ROBOTTESTHELPERS_H
#define ROBOTTESTHELPERS_H

// Shared pieces of the robot core's tests: a library directory with a
// params/ folder, a counting functor, and a robot connected to a fake
// controller that answers inside the robot's own writes.

#include <string>

#include "FakeController.h"
#include "RyFunctor.h"
#include "RyRobot.h"
#include "ScratchDir.h"
#include "Umbo.h"

/// Points the library at a scratch directory with a params/ folder while
/// it lives.
class LibraryDirectory
{
public:
  LibraryDirectory() : myOld(Umbo::getDirectory())
  {
    myScratch.write("params/.keep", "");
    Umbo::setDirectory(myScratch.path().c_str());
  }
  ~LibraryDirectory() { Umbo::setDirectory(myOld.c_str()); }
  LibraryDirectory(const LibraryDirectory &) = delete;
  LibraryDirectory &operator=(const LibraryDirectory &) = delete;

  std::string params(const std::string &name) const { return myScratch.file("params/" + name); }
  /// A parameter file in params/.
  std::string writeParams(const std::string &name, const std::string &text) const
  {
    return myScratch.write("params/" + name, text);
  }

private:
  ScratchDir myScratch;
  std::string myOld;
};

/// Counts its calls and remembers a value the test reads at the call.
class Counter
{
public:
  Counter() : myFunctor(this, &Counter::hit) {}
  void hit()
  {
    ++myCount;
    myLastTime.setToNow();
  }
  RyFunctor *functor() { return &myFunctor; }
  int count() const { return myCount; }
  RyTime lastTime() const { return myLastTime; }

private:
  RyFunctorC<Counter> myFunctor;
  int myCount = 0;
  RyTime myLastTime;
};

/// A robot (not listed with the library, no exit callback) on a fake
/// controller, with short waits so that tests stay quick.
class ConnectedRobot
{
public:
  explicit ConnectedRobot(const SimulatedController::Config &config = {})
    : myController(config), myRobot("test", false, true, false)
  {
    myRobot.setDeviceConnection(myController.connection());
    myRobot.setCycleTime(10);
    myRobot.setControllerReplyWait(30);
    myRobot.setDisconnectPause(0);
  }

  bool connect() { return myRobot.connectBlocking(); }
  RyRobot &robot() { return myRobot; }
  LibraryDirectory &library() { return myLibrary; }
  FakeController &controller() { return myController; }
  /// One motor packet through the robot's packet handling.
  void motor(const FakeController::Motor &m)
  {
    myController.feedMotor(m);
    myRobot.packetHandler();
  }

private:
  LibraryDirectory myLibrary;
  FakeController myController;
  RyRobot myRobot;
};

#endif
