// The robot object: construction and state reset, name and lock, callback
// lists and waits, the cycle and its tasks, commands, limits and actions.
// The connection, the packet decoding, the state reflector and the poses
// and sensors are in the RyRobot*.cpp files beside this one.
#include "RyRobot.h"

#include <cmath>
#include <cstring>

#include "RyAction.h"
#include "RyKeyHandler.h"
#include "RyLog.h"
#include "RyPriorityResolver.h"
#include "RyRobotConfigPacketReader.h"
#include "RyRobotGeneric.h"
#include "RyRobotParams.h"
#include "RySensorReading.h"
#include "RySyncTask.h"
#include "RyUtil.h"
#include "Umbo.h"

// The functors bind this object's address, so a robot must stay where it was built and not be
// copied. myConfigReader starts as null because reset() deletes it before making a new one.
// Without normalInit there are no packet handlers, task tree or resolver, and methods that use the
// last two test for null.
RyRobot::RyRobot(const char *name, bool addToLibrary, bool normalInit, bool addUmboExitCallback)
  : myMotorPacketCB(this, &RyRobot::processMotorPacket),
    myEncoderPacketCB(this, &RyRobot::processEncoderPacket),
    myIOPacketCB(this, &RyRobot::processIOPacket), myPacketHandlerCB(this, &RyRobot::packetHandler),
    myActionHandlerCB(this, &RyRobot::actionHandler),
    myStateReflectorCB(this, &RyRobot::stateReflector),
    myRobotLockerCB(this, &RyRobot::robotLocker), myRobotUnlockerCB(this, &RyRobot::robotUnlocker),
    myKeyHandlerExitCB(this, &RyRobot::keyHandlerExit), myKeyHandlerCB(nullptr),
    myGetCycleWarningTimeCB(this, &RyRobot::getCycleWarningTime),
    myGetNoTimeWarningThisCycleCB(this, &RyRobot::getNoTimeWarningThisCycle),
    myConfigReader(nullptr), myInterpolation(100), myEncoderInterpolation(100),
    myBatteryAverager(20), myRealBatteryAverager(20), myUmboExitCB(this, &RyRobot::umboExitCallback)
{
  myMutex.setLogName("RyRobot::myMutex");
  myUmboExitCB.setName("RyRobotExit");
  myMotorPacketCB.setName("RyRobot::motorPacket");
  myEncoderPacketCB.setName("RyRobot::encoderPacket");
  myIOPacketCB.setName("RyRobot::IOPacket");
  myPacketHandlerCB.setName("RyRobot::packetHandler");
  myActionHandlerCB.setName("RyRobot::actionHandler");
  myStateReflectorCB.setName("RyRobot::stateReflector");
  myRobotLockerCB.setName("RyRobot::robotLocker");
  myRobotUnlockerCB.setName("RyRobot::robotUnlocker");
  myKeyHandlerExitCB.setName("RyRobot::keyHandlerExit");

  myNoTimeWarningThisCycle = false;
  myLogMovementSent = false;
  myLogMovementReceived = false;
  myPacketsReceivedTracking = false;
  myLogActions = false;
  myLogVelocitiesReceived = false;
  myLastVel = myLastRotVel = myLastHeading = myLastCalculatedRotVel = myLastLatVel = 0;
  myMotionCommanded = false;
  myPacketsReceivedTrackingCount = 0;
  myPacketsSentTracking = false;
  mySyncTaskRoot = nullptr;
  myEncoderCorrectionCB = nullptr;
  myConnectGeneration = 0;
  myConnOrFailGeneration = 0;
  myRunExitGeneration = 0;
  // Tells the destructor and replaceResolver whether the resolver is this object's to delete.
  myOwnTheResolver = false;
  myResolver = nullptr;
  myNumSonar = 0;
  myCounter = 1;
  myBlockingConnectRun = false;
  myAsyncConnectFlag = false;
  myAsyncConnectState = -1;
  myAsyncConnectNoPacketCount = 0;
  myAsyncConnectTimesTried = 0;
  myAsyncConnectStartBaud = 0;
  myAsyncConnectSentChangeBaud = false;
  mySettleTime = 0;
  myMoveTolerance = 40;
  myHeadingTolerance = 3;
  myLastSentTransVelMax = myLastSentTransAccel = myLastSentTransDecel = 0;
  myLastSentRotVelMax = myLastSentRotAccel = myLastSentRotDecel = 0;
  myLastSentLatVelMax = myLastSentLatAccel = myLastSentLatDecel = 0;
  // With the absolute maxima at 0, the limit setters cap any positive value to 0 until
  // setAbsoluteMax has raised them.
  myAbsoluteMaxTransVel = myAbsoluteMaxTransAccel = myAbsoluteMaxTransDecel = 0;
  myAbsoluteMaxRotVel = myAbsoluteMaxRotAccel = myAbsoluteMaxRotDecel = 0;
  myAbsoluteMaxLatVel = myAbsoluteMaxLatAccel = myAbsoluteMaxLatDecel = 0;
  myConn = nullptr;
  myParams = nullptr;
  myKeyHandler = nullptr;
  myKeyHandlerExitWholeProgram = false;
  myCycleTime = 100;
  myCycleWarningTime = 250;
  myConnectDrainMultiplier = 2;
  myPacketPaced = true;
  myTimeoutTime = 8000;
  myIORequested = false;
  myEncoderRequested = false;
  myAddedExitCallback = false;
  myCycleThreadStarted = false;
  myControllerReplyWait = 1000;
  myDisconnectPause = 1000;

  // Runs before myParams is made, so reset() must not rely on it; hasLatVel answers false until
  // then.
  reset();
  myParams = new RyRobotGeneric;
  setName(name);

  if (normalInit)
  {
    addPacketHandler(&myMotorPacketCB, 1);
    addPacketHandler(&myEncoderPacketCB, 2);
    addPacketHandler(&myIOPacketCB, 2);
    setUpSyncList();
    myResolver = new RyPriorityResolver;
    myOwnTheResolver = true;
  }
  mySyncLoop.setRobot(this);
  // The robot is published last, when its parameters, name and tasks are in place, since others
  // can reach it from here on.
  if (addToLibrary)
    Umbo::addRobot(this);
  if (addUmboExitCallback)
  {
    Umbo::addExitCallback(&myUmboExitCB, 0);
    myAddedExitCallback = true;
  }
}

RyRobot::~RyRobot()
{
  // Disconnects if needed and wakes the waiters while the members they use still exist.
  stopRunning(true);
  // The cycle thread reads this robot until its pass is over: wait for it
  // before anything it uses goes away.
  joinCycleThread();
  // The task tree goes first because its leaves point at functors in this object and at
  // myKeyHandlerCB, which is deleted below.
  delete mySyncTaskRoot;
  mySyncTaskRoot = nullptr;
  for (std::map<int, RySensorReading *>::iterator it = mySonars.begin(); it != mySonars.end();
       ++it)
    delete it->second;
  mySonars.clear();
  Umbo::removeRobot(this);
  if (myAddedExitCallback)
    Umbo::remExitCallback(&myUmboExitCB);
  if (myKeyHandler != nullptr)
    myKeyHandler->remKeyHandler(&myKeyHandlerExitCB);
  delete myKeyHandlerCB;
  myKeyHandlerCB = nullptr;
  // The actions belong to the caller, so they are detached and not deleted; a null robot is what
  // an action such as RyActionStop tests for.
  for (std::multimap<int, RyAction *>::iterator it = myActions.begin(); it != myActions.end();
       ++it)
    it->second->setRobot(nullptr);
  myActions.clear();
  delete myConfigReader;
  myConfigReader = nullptr;
  delete myParams;
  myParams = nullptr;
  if (myOwnTheResolver)
    delete myResolver;
  myResolver = nullptr;
}

// Puts measured values, sent commands and motion limits back to their start. Absolute maxima,
// callbacks, actions and the name are left alone, so a limit set to 0 here can be raised again up
// to the old maximum.
void RyRobot::reset()
{
  resetTrip();
  myOdometerDistance = 0;
  myOdometerDegrees = 0;
  myOdometerStart.setToNow();

  // Old poses must go, or a lookup could blend readings from before and after the reset.
  myInterpolation.clear();
  myEncoderInterpolation.clear();

  // The reader is rebuilt rather than reused; on the first call, from the constructor, the pointer
  // is null and the delete does nothing.
  delete myConfigReader;
  myConfigReader = new RyRobotConfigPacketReader(this, true, nullptr);

  myFirstEncoderPose = true;
  myTransVelMax = myTransAccel = myTransDecel = 0;
  myRotVelMax = myRotAccel = myRotDecel = 0;
  myLatVelMax = myLatAccel = myLatDecel = 0;
  myRobotLengthFront = 0;
  myRobotLengthRear = 0;
  myLeftVel = 0;
  myRightVel = 0;

  myBatteryVoltage = 13;
  // Emptied and then seeded, so the average starts at 13 and old readings do not weigh on it.
  myBatteryAverager.clear();
  myBatteryAverager.add(myBatteryVoltage);
  myRealBatteryVoltage = 13;
  myRealBatteryAverager.clear();
  myRealBatteryAverager.add(myRealBatteryVoltage);

  myStallValue = 0;
  myControl = 0;
  myFlags = 0;
  myFaultFlags = 0;
  myHasFaultFlags = false;
  myCompass = 0;
  myStatus1 = myStatus2 = myStatus3 = myStatus4 = 0;
  myAnalogCount = myDigitalInputCount = myDigitalOutputCount = 0;
  std::memset(myAnalogs, 0, sizeof(myAnalogs));
  std::memset(myDigitalInputs, 0, sizeof(myDigitalInputs));
  std::memset(myDigitalOutputs, 0, sizeof(myDigitalOutputs));
  myLastIOPacketTime.setSec(0);
  myLastIOPacketTime.setMSec(0);

  myVel = myRotVel = myLatVel = 0;
  myChargeState = -1;
  myOverriddenChargeState = false;
  myTemperature = -128;
  myLastX = myLastY = myLastTh = 0;

  myIsConnected = false;
  myIsSettling = false;

  myTransType = myLastTransType = 0;
  myTransVal = myTransVal2 = 0;
  myLastTransVal = myLastTransVal2 = 0;
  myRotType = myLastRotType = 0;
  myRotVal = 0;
  myLastRotVal = 0;
  myLatType = myLastLatType = 0;
  myLatVal = 0;
  myLastLatVal = 0;
  myActionTransSet = myActionRotSet = myActionLatSet = false;
  myLastActionTransVal = 0;
  myLastActionRotStopped = false;
  myLastActionRotHeading = false;
  myLastActionRotVal = 0;
  myLastActionLatVal = 0;
  // Starts the send clocks at the reset, so the time since the last command is not measured from
  // before it.
  myLastTransSent.setToNow();
  myLastRotSent.setToNow();
  myLastLatSent.setToNow();
  myLastPulseSent.setToNow();
  myDirectRequestLifetime = 0;
  myStateReflectorRefreshTime = 500;
  myActionDesired.reset();

  myMotorPacketRate.clear();
  mySonarReadingRate.clear();
  myLeftEncoder = 0;
  myRightEncoder = 0;
  myWarnedAboutExtraSonar = false;
  myKinematicsDelay = 0;
}

// A given name is taken as it is. With null, a robot found in the Umbo list is named by its place
// there: the first is robot, the second robot2.
void RyRobot::setName(const char *name)
{
  if (name != nullptr)
  {
    myName = name;
    return;
  }
  std::list<RyRobot *> *robots = Umbo::getRobots();
  int position = 1;
  for (std::list<RyRobot *>::iterator it = robots->begin(); it != robots->end();
       ++it, ++position)
    if (*it == this)
    {
      myName = position == 1 ? "robot" : "robot" + std::to_string(position);
      return;
    }
  myName = "robot" + std::to_string(robots->size());
}

bool RyRobot::hasLatVel() const
{
  return myParams != nullptr && myParams->getHasLatVel();
}

// --- Callback lists ---

void RyRobot::addToList(CallbackList *list, RyFunctor *functor, int position,
                        const char *message)
{
  // 1 puts the functor at the front, 2 at the back; any other position is logged and the functor
  // is not added.
  if (position == 1)
    list->push_front(functor);
  else if (position == 2)
    list->push_back(functor);
  else
    RyLog::log(RyLog::Terse, "%s", message);
}

void RyRobot::removeFromList(CallbackList *list, RyFunctor *functor)
{
  // Removes every entry equal to the functor, so one added twice is gone after a single call; an
  // absent one changes nothing.
  list->remove(functor);
}

void RyRobot::invokeList(const CallbackList &list)
{
  // A copy: a callback may add or remove callbacks of the same list.
  CallbackList copy = list;
  // A functor taken off the list by an earlier callback still runs in this pass, so it must live
  // until the pass is over.
  for (RyFunctor *functor : copy)
    if (functor != nullptr)
      functor->invoke();
}

void RyRobot::addSettlingCallback(RyFunctor *functor, int position)
{
  addToList(&mySettlingCBList, functor, position, "RyRobot::addSettlingCallback: Invalid position.");
}

void RyRobot::removeSettlingCallback(RyFunctor *functor)
{
  removeFromList(&mySettlingCBList, functor);
}

void RyRobot::addConnectCallback(RyFunctor *functor, int position)
{
  addToList(&myConnectCBList, functor, position, "RyRobot::addConnectCallback: Invalid position.");
}

void RyRobot::removeConnectCallback(RyFunctor *functor)
{
  removeFromList(&myConnectCBList, functor);
}

void RyRobot::addFailedCallback(RyFunctor *functor, int position)
{
  addToList(&myFailedConnectCBList, functor, position,
            "RyRobot::addFailedCallback: Invalid position.");
}

void RyRobot::removeFailedCallback(RyFunctor *functor)
{
  removeFromList(&myFailedConnectCBList, functor);
}

void RyRobot::addDisconnectNormallyCB(RyFunctor *functor, int position)
{
  addToList(&myDisconnectNormallyCBList, functor, position,
            "RyRobot::addDisconnectNormallyCB: Invalid position.");
}

void RyRobot::removeDisconnectNormallyCB(RyFunctor *functor)
{
  removeFromList(&myDisconnectNormallyCBList, functor);
}

void RyRobot::addDisconnectOnErrorCB(RyFunctor *functor, int position)
{
  addToList(&myDisconnectOnErrorCBList, functor, position,
            "RyRobot::addDisconnectOnErrorCB: Invalid position");
}

void RyRobot::removeDisconnectOnErrorCB(RyFunctor *functor)
{
  removeFromList(&myDisconnectOnErrorCBList, functor);
}

void RyRobot::addRunExitCB(RyFunctor *functor, int position)
{
  addToList(&myRunExitCBList, functor, position, "RyRobot::addRunExitCB: Invalid position");
}

void RyRobot::removeRunExitCB(RyFunctor *functor)
{
  removeFromList(&myRunExitCBList, functor);
}

void RyRobot::invokeRunExitCallbacks()
{
  // The lock taken here covers just the copy. The callbacks run after it is released, so a slow
  // one does not keep other threads from the robot on its account.
  lock();
  CallbackList copy = myRunExitCBList;
  unlock();
  for (RyFunctor *functor : copy)
    if (functor != nullptr)
      functor->invoke();
}

// --- Waits ---

void RyRobot::broadcast(RyCondition *condition, std::atomic<unsigned int> *generation)
{
  // The count goes up before the broadcast, so a waiter that wakes finds it changed; one that
  // misses the broadcast still sees the new count at its next test.
  ++*generation;
  condition->broadcast();
}

void RyRobot::wakeAllWaiters()
{
  wakeConnectWaiters();
  wakeRunEndWaiters();
}

// A connection ends both kinds of connect wait, hence the two broadcasts.
void RyRobot::wakeConnectWaiters()
{
  broadcast(&myConnectCond, &myConnectGeneration);
  broadcast(&myConnOrFailCond, &myConnOrFailGeneration);
}

// Leaves myConnectCond alone, so waitUntilConnected goes on waiting through a failed attempt.
void RyRobot::wakeConnectOrFailWaiters()
{
  broadcast(&myConnOrFailCond, &myConnOrFailGeneration);
}

void RyRobot::wakeRunEndWaiters()
{
  broadcast(&myRunExitCond, &myRunExitGeneration);
}

// Returns -1 to keep waiting. A connection that is still being announced holds the waiters back
// until the announcement is over. A wake-up that finds no connection counts as a failure, also
// when it came from stopRunning.
int RyRobot::connectedState(bool woken) const
{
  if (myIsConnected)
    return myIsAnnouncingConnection ? -1 : WAIT_CONNECTED;
  return woken ? WAIT_FAILED_CONN : -1;
}

// A robot that is not running satisfies the wait at once, with no wake-up needed.
int RyRobot::runEndedState(bool woken) const
{
  if (!isRunning() || woken)
    return WAIT_RUN_EXIT;
  return -1;
}

// Tests the state, sleeps briefly and tests again until the state function returns a result. The
// generation read at the start tells whether a wake-up came during this call, whatever ended the
// sleep. A msecs of 0 waits without a time limit.
int RyRobot::waitFor(RyCondition *condition, const std::atomic<unsigned int> *generation,
                     unsigned int msecs, int (RyRobot::*state)(bool) const)
{
  const unsigned int start = generation->load();
  RyTime began;
  for (;;)
  {
    int result = (this->*state)(generation->load() != start);
    if (result >= 0)
      return result;
    // Short slices, so that the state is tested again soon after a wake-up
    // that came between the test and the wait.
    unsigned int slice = 10;
    if (msecs > 0)
    {
      // For 25 ms the sleeps are about 10, 10 and 5, after which nothing is left and the wait
      // times out. The state is tested before the time, so a result that arrives at the last
      // moment still wins.
      int left = static_cast<int>(msecs) - began.msecSince();
      if (left <= 0)
        return WAIT_TIMEDOUT;
      if (static_cast<unsigned int>(left) < slice)
        slice = static_cast<unsigned int>(left);
    }
    int ret = condition->timedWait(slice);
    // A slice that runs out is normal and loops; an interruption or any other error ends the wait.
    if (ret == RyCondition::STATUS_WAIT_INTR)
      return WAIT_INTR;
    if (ret != 0 && ret != RyCondition::STATUS_WAIT_TIMEDOUT)
      return WAIT_FAIL;
  }
}

int RyRobot::waitUntilConnected(unsigned int msecs)
{
  return waitFor(&myConnectCond, &myConnectGeneration, msecs, &RyRobot::connectedState);
}

int RyRobot::waitUntilConnectedOrFailed(unsigned int msecs)
{
  return waitFor(&myConnOrFailCond, &myConnOrFailGeneration, msecs, &RyRobot::connectedState);
}

int RyRobot::waitUntilRunEnds(unsigned int msecs)
{
  return waitFor(&myRunExitCond, &myRunExitGeneration, msecs, &RyRobot::runEndedState);
}

// --- Cycle ---

void RyRobot::setUpSyncList()
{
  // Positions fall from 85 to 20 in the order of the cycle. Packets are handled before the robot
  // is locked, while sensor, action, reflector and user tasks sit between the locker at 70 and the
  // unlocker at 20, so they run with the lock held.
  mySyncTaskRoot = new RySyncTask("SyncTasks");
  mySyncTaskRoot->setCycleWarningTimeSource(&myGetCycleWarningTimeCB);
  mySyncTaskRoot->setNoWarningSource(&myGetNoTimeWarningThisCycleCB);
  mySyncTaskRoot->addLeaf("Packet Handler", 85, &myPacketHandlerCB);
  mySyncTaskRoot->addLeaf("Robot Locker", 70, &myRobotLockerCB);
  mySyncTaskRoot->addBranch("Sensor Interp", 65);
  mySyncTaskRoot->addLeaf("Action Handler", 55, &myActionHandlerCB);
  mySyncTaskRoot->addLeaf("State Reflector", 45, &myStateReflectorCB);
  mySyncTaskRoot->addBranch("User Tasks", 25);
  mySyncTaskRoot->addLeaf("Robot Unlocker", 20, &myRobotUnlockerCB);
}

bool RyRobot::isRunning() const
{
  return mySyncLoop.getRunning();
}

void RyRobot::joinCycleThread()
{
  // A thread cannot join itself, so a call from the cycle thread returns and leaves the flag set
  // for a later call from another thread.
  if (!myCycleThreadStarted || pthread_equal(mySyncLoop.getThreadId(), pthread_self()))
    return;
  mySyncLoop.join();
  myCycleThreadStarted = false;
}

void RyRobot::run(bool stopRunIfNotConnected)
{
  if (isRunning())
  {
    RyLog::log(RyLog::Terse, "The robot is already running, cannot run it again.");
    return;
  }
  joinCycleThread();
  mySyncLoop.setRunning(true);
  mySyncLoop.setStopRunIfNotConnected(stopRunIfNotConnected);
  mySyncLoop.runInCallingThread(nullptr);
}

void RyRobot::runInBackground(bool stopRunIfNotConnected)
{
  if (isRunning())
  {
    RyLog::log(RyLog::Terse, "The robot is already running, cannot run it again.");
    return;
  }
  // A cycle thread that ended on its own is joined before a new one starts.
  joinCycleThread();
  mySyncLoop.setStopRunIfNotConnected(stopRunIfNotConnected);
  // Set after a successful create, so that joinCycleThread does not join a thread that was not
  // started.
  if (mySyncLoop.create(true, false) == 0)
    myCycleThreadStarted = true;
}

// Stops the loop before disconnecting and wakes the waiters last, so that they test the state
// after the disconnect: a connect wait then gives WAIT_FAILED_CONN unless the robot is still
// connected. It does not join the cycle thread, which may be the caller.
void RyRobot::stopRunning(bool doDisconnect)
{
  if (myKeyHandler != nullptr)
    myKeyHandler->restore();
  mySyncLoop.stopRunning();
  myBlockingConnectRun = false;
  if (doDisconnect && (myIsConnected || myIsSettling))
    disconnect();
  wakeAllWaiters();
}

void RyRobot::runOnce()
{
  if (mySyncTaskRoot != nullptr)
    mySyncTaskRoot->run();
  // The cycle is counted also when there is no task tree to run.
  incCounter();
}

// Fails when the robot was built without normalInit, as the tree and its branch are then missing.
bool RyRobot::addUserTask(const char *name, int position, RyFunctor *functor, int *state)
{
  RySyncTask *branch =
    mySyncTaskRoot != nullptr ? mySyncTaskRoot->findByName("User Tasks") : nullptr;
  if (branch == nullptr)
    return false;
  branch->addLeaf(name, position, functor, state);
  return true;
}

bool RyRobot::addSensorInterpTask(const char *name, int position, RyFunctor *functor,
                                  int *state)
{
  RySyncTask *branch =
    mySyncTaskRoot != nullptr ? mySyncTaskRoot->findByName("Sensor Interp") : nullptr;
  if (branch == nullptr)
    return false;
  branch->addLeaf(name, position, functor, state);
  return true;
}

namespace
{
// Gives null when there is no tree as well as when the search finds nothing, so callers need one
// test.
RySyncTask *branchOf(RySyncTask *root, const char *branch)
{
  return root != nullptr ? root->findByName(branch) : nullptr;
}
} // namespace

// The task found is deleted, so pointers to it obtained from findUserTask are dead afterwards.
void RyRobot::removeUserTask(const char *name)
{
  if (RySyncTask *branch = branchOf(mySyncTaskRoot, "User Tasks"))
    delete branch->findChild(name);
}

void RyRobot::removeUserTask(RyFunctor *functor)
{
  if (RySyncTask *branch = branchOf(mySyncTaskRoot, "User Tasks"))
    delete branch->findChild(functor);
}

void RyRobot::removeSensorInterpTask(const char *name)
{
  if (RySyncTask *branch = branchOf(mySyncTaskRoot, "Sensor Interp"))
    delete branch->findChild(name);
}

void RyRobot::removeSensorInterpTask(RyFunctor *functor)
{
  if (RySyncTask *branch = branchOf(mySyncTaskRoot, "Sensor Interp"))
    delete branch->findChild(functor);
}

RySyncTask *RyRobot::findUserTask(const char *name)
{
  RySyncTask *branch = branchOf(mySyncTaskRoot, "User Tasks");
  return branch != nullptr ? branch->findByName(name) : nullptr;
}

RySyncTask *RyRobot::findUserTask(RyFunctor *functor)
{
  RySyncTask *branch = branchOf(mySyncTaskRoot, "User Tasks");
  return branch != nullptr ? branch->findByFunctor(functor) : nullptr;
}

RySyncTask *RyRobot::findTask(const char *name)
{
  return mySyncTaskRoot != nullptr ? mySyncTaskRoot->findByName(name) : nullptr;
}

RySyncTask *RyRobot::findTask(RyFunctor *functor)
{
  return mySyncTaskRoot != nullptr ? mySyncTaskRoot->findByFunctor(functor) : nullptr;
}

void RyRobot::logUserTasks()
{
  if (RySyncTask *branch = branchOf(mySyncTaskRoot, "User Tasks"))
    branch->logTree(0);
}

void RyRobot::logAllTasks()
{
  if (mySyncTaskRoot != nullptr)
    mySyncTaskRoot->logTree(0);
}

// Replaces the current handler, or just detaches it when keyHandler is null. The robot keeps a
// pointer and does not own the handler, which must outlive its use here; stopRunning and the
// destructor also call it.
void RyRobot::useKeyHandler(RyKeyHandler *keyHandler, bool exitOnEscape, bool exitWholeProgram)
{
  if (myKeyHandlerCB != nullptr)
  {
    // The task goes before its functor is deleted, or the cycle would call freed memory.
    removeSensorInterpTask(myKeyHandlerCB);
    delete myKeyHandlerCB;
    myKeyHandlerCB = nullptr;
  }
  if (myKeyHandler != nullptr)
    myKeyHandler->remKeyHandler(&myKeyHandlerExitCB);
  myKeyHandler = keyHandler;
  myKeyHandlerExitWholeProgram = exitWholeProgram;
  if (keyHandler == nullptr)
    return;
  myKeyHandlerCB = new RyFunctorC<RyKeyHandler>(keyHandler, &RyKeyHandler::checkKeys);
  // Sits in the Sensor Interp branch, so keys are checked as part of the cycle with the robot
  // locked.
  addSensorInterpTask("Key Handler", 50, myKeyHandlerCB);
  if (exitOnEscape)
    keyHandler->addKeyHandler(RyKeyHandler::ESCAPE, &myKeyHandlerExitCB);
}

void RyRobot::keyHandlerExit()
{
  RyLog::log(RyLog::Terse, "Escape was pressed, program is exiting.");
  if (myKeyHandlerExitWholeProgram)
    Umbo::exit(0);
  stopRunning(true);
  // The Key Handler task runs between the locker and the unlocker, so the robot is still locked
  // here and is released before the shutdown.
  unlock();
  Umbo::shutdown();
}

// --- Commands ---

bool RyRobot::com(unsigned char command)
{
  // Logged before sending, so the line appears even when the send fails. The other com methods do
  // the same.
  if (myPacketsSentTracking)
    RyLog::log(RyLog::Normal, "Sent: com(%d)", command);
  return mySender.com(command);
}

bool RyRobot::comInt(unsigned char command, short argument)
{
  if (myPacketsSentTracking)
    RyLog::log(RyLog::Normal, "Sent: comInt(%d, %d)", command, argument);
  return mySender.comInt(command, argument);
}

bool RyRobot::com2Bytes(unsigned char command, char high, char low)
{
  if (myPacketsSentTracking)
    RyLog::log(RyLog::Normal, "Sent: com2Bytes(%d, %d, %d)", command, high, low);
  return mySender.com2Bytes(command, high, low);
}

bool RyRobot::comStr(unsigned char command, const char *argument)
{
  // Null is replaced for the log alone; the sender gets the argument as given.
  if (myPacketsSentTracking)
    RyLog::log(RyLog::Normal, "Sent: comStr(%d, '%s')", command, argument ? argument : "");
  return mySender.comStr(command, argument);
}

bool RyRobot::comStrN(unsigned char command, const char *str, int size)
{
  if (myPacketsSentTracking)
  {
    // At most 200 characters of the text are shown, never past its end.
    size_t shown = 0;
    // strnlen stops at a terminator or at the limit, so text without one is not overrun: size 500
    // shows at most 200 characters, and a two-letter text with size 5 shows 2.
    if (str != nullptr && size > 0)
      shown = strnlen(str, static_cast<size_t>(size < 200 ? size : 200));
    std::string text(str != nullptr ? str : "", shown);
    RyLog::log(RyLog::Normal, "Sent: comStrN(%d, '%s') (size %d)", command, text.c_str(), size);
  }
  return mySender.comStrN(command, str, size);
}

bool RyRobot::comDataN(unsigned char command, const char *data, int size)
{
  // The data is left out of the log, since its bytes need not be printable.
  if (myPacketsSentTracking)
    RyLog::log(RyLog::Normal, "Sent: comDataN(%d, <data...>) (size %d)", command, size);
  return mySender.comDataN(command, data, size);
}

// --- Limits ---

bool RyRobot::capLimit(double *limit, double value, double absoluteMax, bool magnitude,
                       const char *name)
{
  // Decelerations may come in either sign and are stored as positive: -300 becomes 300, and with a
  // maximum of 200 is stored as 200.
  if (magnitude)
    value = std::fabs(value);
  if (value > absoluteMax)
  {
    RyLog::log(RyLog::Terse, "RyRobot: %s of %g is over the absolute max of %g, capping it",
               name, value, absoluteMax);
    value = absoluteMax;
  }
  *limit = value;
  return true;
}

void RyRobot::setTransVelMax(double vel)
{
  capLimit(&myTransVelMax, vel, myAbsoluteMaxTransVel, false, "setTransVelMax");
}

void RyRobot::setTransAccel(double acc)
{
  capLimit(&myTransAccel, acc, myAbsoluteMaxTransAccel, false, "setTransAccel");
}

void RyRobot::setTransDecel(double decel)
{
  capLimit(&myTransDecel, decel, myAbsoluteMaxTransDecel, true, "setTransDecel");
}

void RyRobot::setRotVelMax(double vel)
{
  capLimit(&myRotVelMax, vel, myAbsoluteMaxRotVel, false, "rotVelMax");
}

void RyRobot::setRotAccel(double acc)
{
  capLimit(&myRotAccel, acc, myAbsoluteMaxRotAccel, false, "setRotAccel");
}

void RyRobot::setRotDecel(double decel)
{
  capLimit(&myRotDecel, decel, myAbsoluteMaxRotDecel, true, "setRotDecel");
}

void RyRobot::setLatVelMax(double vel)
{
  capLimit(&myLatVelMax, vel, myAbsoluteMaxLatVel, false, "setLatVelMax");
}

void RyRobot::setLatAccel(double acc)
{
  capLimit(&myLatAccel, acc, myAbsoluteMaxLatAccel, false, "setLatAccel");
}

void RyRobot::setLatDecel(double decel)
{
  capLimit(&myLatDecel, decel, myAbsoluteMaxLatDecel, true, "setLatDecel");
}

// Stores the new ceiling and pulls the current limit down through its setter when it lies above.
// Lowering 1000 to 500 turns a current 750 into 500; raising it to 1200 leaves 750 as it was. A
// negative maximum is refused and changes nothing, while 0 is accepted.
bool RyRobot::setAbsoluteMax(double *absoluteMax, double value, const double *current,
                             void (RyRobot::*setter)(double))
{
  if (value < 0)
    return false;
  *absoluteMax = value;
  if (*current > value)
    (this->*setter)(value);
  return true;
}

bool RyRobot::setAbsoluteMaxTransVel(double maxVel)
{
  return setAbsoluteMax(&myAbsoluteMaxTransVel, maxVel, &myTransVelMax, &RyRobot::setTransVelMax);
}

bool RyRobot::setAbsoluteMaxTransAccel(double maxAccel)
{
  return setAbsoluteMax(&myAbsoluteMaxTransAccel, maxAccel, &myTransAccel,
                        &RyRobot::setTransAccel);
}

bool RyRobot::setAbsoluteMaxTransDecel(double maxDecel)
{
  return setAbsoluteMax(&myAbsoluteMaxTransDecel, maxDecel, &myTransDecel,
                        &RyRobot::setTransDecel);
}

bool RyRobot::setAbsoluteMaxRotVel(double maxVel)
{
  return setAbsoluteMax(&myAbsoluteMaxRotVel, maxVel, &myRotVelMax, &RyRobot::setRotVelMax);
}

bool RyRobot::setAbsoluteMaxRotAccel(double maxAccel)
{
  return setAbsoluteMax(&myAbsoluteMaxRotAccel, maxAccel, &myRotAccel, &RyRobot::setRotAccel);
}

bool RyRobot::setAbsoluteMaxRotDecel(double maxDecel)
{
  return setAbsoluteMax(&myAbsoluteMaxRotDecel, maxDecel, &myRotDecel, &RyRobot::setRotDecel);
}

bool RyRobot::setAbsoluteMaxLatVel(double maxVel)
{
  return setAbsoluteMax(&myAbsoluteMaxLatVel, maxVel, &myLatVelMax, &RyRobot::setLatVelMax);
}

bool RyRobot::setAbsoluteMaxLatAccel(double maxAccel)
{
  return setAbsoluteMax(&myAbsoluteMaxLatAccel, maxAccel, &myLatAccel, &RyRobot::setLatAccel);
}

bool RyRobot::setAbsoluteMaxLatDecel(double maxDecel)
{
  return setAbsoluteMax(&myAbsoluteMaxLatDecel, maxDecel, &myLatDecel, &RyRobot::setLatDecel);
}

// --- Actions ---

bool RyRobot::addAction(RyAction *action, int priority)
{
  if (action == nullptr)
  {
    RyLog::log(RyLog::Terse, "RyRobot::addAction: an attempt was made to add a NULL action pointer");
    return false;
  }
  action->setRobot(this);
  // A multimap keeps actions of equal priority side by side, and a repeated add makes a second
  // entry.
  myActions.insert(std::make_pair(priority, action));
  return true;
}

// Takes off the first match, searching from the lowest priority up; another entry with the same
// name stays. A null name matches nothing. The action itself is not deleted.
bool RyRobot::remAction(const char *actionName)
{
  for (std::multimap<int, RyAction *>::iterator it = myActions.begin(); it != myActions.end();
       ++it)
    if (actionName != nullptr && std::strcmp(it->second->getName(), actionName) == 0)
    {
      myActions.erase(it);
      return true;
    }
  return false;
}

bool RyRobot::remAction(RyAction *action)
{
  for (std::multimap<int, RyAction *>::iterator it = myActions.begin(); it != myActions.end();
       ++it)
    if (it->second == action)
    {
      // Returns right after erasing, as the iterator is no longer valid.
      myActions.erase(it);
      return true;
    }
  return false;
}

// With duplicate names the one at the lowest priority is found.
RyAction *RyRobot::findActionByName(const char *actionName) const
{
  for (std::multimap<int, RyAction *>::const_iterator it = myActions.begin();
       it != myActions.end(); ++it)
    if (actionName != nullptr && std::strcmp(it->second->getName(), actionName) == 0)
      return it->second;
  return nullptr;
}

// An action's deactivate must not take itself off the robot, as the erased entry would be the one
// this loop stands on.
void RyRobot::deactivateActions()
{
  for (std::multimap<int, RyAction *>::iterator it = myActions.begin(); it != myActions.end();
       ++it)
    it->second->deactivate();
}

void RyRobot::logActionList(bool allActions) const
{
  if (allActions)
    RyLog::log(RyLog::Terse, "The action list (%d total):", static_cast<int>(myActions.size()));
  else
    RyLog::log(RyLog::Terse, "The active action list:");
  bool first = true;
  int lastPriority = 0;
  // Runs backwards, highest priority first, which is the order RyPriorityResolver fires in.
  for (std::multimap<int, RyAction *>::const_reverse_iterator it = myActions.rbegin();
       it != myActions.rend(); ++it)
  {
    if (!allActions && !it->second->isActive())
      continue;
    // The flag prints the heading for a first entry at priority 0 too, which equals the starting
    // lastPriority.
    if (first || it->first != lastPriority)
    {
      RyLog::log(RyLog::Terse, "Priority %d:", it->first);
      lastPriority = it->first;
      first = false;
    }
    it->second->log(false);
  }
}

// A resolver passed in stays the caller's and must outlive its use here; the default one made in
// the constructor is deleted. Null is accepted and makes actionHandler do nothing.
void RyRobot::replaceResolver(RyResolver *resolver)
{
  if (myOwnTheResolver)
  {
    delete myResolver;
    myOwnTheResolver = false;
  }
  myResolver = resolver;
}

void RyRobot::actionHandler()
{
  if (myResolver == nullptr || myActions.empty() || !myIsConnected)
    return;
  RyActionDesired *desired = myResolver->resolve(&myActions, this, myLogActions);
  // The answer is merged into a cleared member, so nothing of the last cycle stays, and a null
  // answer leaves it cleared. Keeping the pointer instead would not do, because RyPriorityResolver
  // returns its own object and resets it on the next resolve.
  myActionDesired.reset();
  if (desired != nullptr)
  {
    myActionDesired.merge(desired);
    if (myLogActions)
    {
      RyLog::log(RyLog::Normal, "Final resolved desired:");
      myActionDesired.log();
    }
  }
}
