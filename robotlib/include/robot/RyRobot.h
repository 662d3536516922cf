#ifndef RYROBOT_H
#define RYROBOT_H

#include <atomic>
#include <cstdint>
#include <list>
#include <map>
#include <string>

#include "RyActionDesired.h"
#include "RyCondition.h"
#include "RyFunctor.h"
#include "RyInterpolation.h"
#include "RyMutex.h"
#include "RyPose.h"
#include "RyPoseWithTime.h"
#include "RyResolver.h"
#include "RyRobotPacketReceiver.h"
#include "RyRobotPacketSender.h"
#include "RySyncLoop.h"
#include "RyTime.h"
#include "RyTransform.h"
#include "RyWindowAverage.h"

class RyAction;
class RyDeviceConnection;
class RyKeyHandler;
class RyRangeSensor;
class RyRobotConfigPacketReader;
class RyRobotPacket;
class RyRobotParams;
class RySensorReading;
class RySyncTask;

/// One mobile robot driven through its controller over a device connection
/// (serial port, TCP or a replayed log) in the controller's packets.
///
/// The robot connects (synchronisation, configuration packet, parameter
/// set, optional speed change, settling), then runs a synchronous cycle:
/// packets from the controller are decoded into the robot's state, sensor
/// interpretation runs, the actions are resolved, the state reflector sends
/// the desired or directly requested motion, and the user's tasks run.
///
/// Every operation that touches more than one field is made with the
/// robot's lock held: the cycle holds it from "Robot Locker" to "Robot
/// Unlocker" and around each packet; other threads lock() first.
class RyRobot
{
public:
  /// Wait results of the wait operations.
  enum WaitState
  {
    WAIT_CONNECTED = 0,
    WAIT_FAILED_CONN = 1,
    WAIT_RUN_EXIT = 2,
    WAIT_TIMEDOUT = 3,
    WAIT_INTR = 4,
    WAIT_FAIL = 5
  };

  /// Request types of the three motion axes.
  enum RequestType
  {
    REQUEST_NONE = 0,   ///< actions drive
    REQUEST_DIRECT = 1, ///< direct mode, nothing is sent
    REQUEST_VEL = 2,    ///< velocity (translation, lateral) or heading (rotation)
    REQUEST_THIRD = 3,  ///< two wheel velocities (translation), rotational velocity
    REQUEST_MOVING = 4, ///< a move in progress
    REQUEST_MOVE = 5    ///< a move to start
  };

  /// The state reset runs at once; the robot holds a generic parameter set
  /// until its first connection. With normalInit the robot gets its own
  /// packet handlers and its task tree; addToLibrary lists it with the
  /// library; addUmboExitCallback disconnects it when the library exits.
  RyRobot(const char *name = nullptr, bool addToLibrary = true, bool normalInit = true,
          bool addUmboExitCallback = true);
  virtual ~RyRobot();
  RyRobot(const RyRobot &) = delete;
  RyRobot &operator=(const RyRobot &) = delete;

  // --- Name, lock ---
  const char *getName() const { return myName.c_str(); }
  /// A null name names the robot after its place in the library's list.
  void setName(const char *name);
  int lock() { return myMutex.lock(); }
  int unlock() { return myMutex.unlock(); }
  void robotLocker() { lock(); }
  void robotUnlocker() { unlock(); }
  bool hasLatVel() const;

  // --- Connection ---
  void setDeviceConnection(RyDeviceConnection *connection);
  RyDeviceConnection *getDeviceConnection() const { return myConn; }
  bool connectBlocking();
  bool connectInBackground();
  /// One step of a connection attempt: 0 not finished, 1 connected, 2 failed.
  int connectStep();
  bool isConnected() const { return myIsConnected; }
  bool isSettling() const { return myIsSettling; }
  bool disconnect();
  void loseConnection();
  void abandonConnection();
  const char *getReportedName() const { return myReportedName.c_str(); }
  const char *getReportedType() const { return myReportedType.c_str(); }
  const char *getReportedSubtype() const { return myReportedSubtype.c_str(); }
  bool loadParamFile(const char *file);
  /// The robot takes ownership of the set.
  void replaceParamSet(RyRobotParams *params);
  const RyRobotParams *getParamSet() const { return myParams; }
  RyRobotConfigPacketReader *getConfigReader() { return myConfigReader; }
  double getRobotLengthFront() const { return myRobotLengthFront; }
  double getRobotLengthRear() const { return myRobotLengthRear; }

  int waitUntilConnected(unsigned int msecs = 0);
  int waitUntilConnectedOrFailed(unsigned int msecs = 0);
  int waitUntilRunEnds(unsigned int msecs = 0);
  void wakeAllWaiters();
  void wakeConnectWaiters();
  void wakeConnectOrFailWaiters();
  void wakeRunEndWaiters();
  /// Calls a copy of the run-exit callbacks (taken under the lock) without
  /// the lock; the cycle does this when it ends.
  void invokeRunExitCallbacks();

  void setSettleTime(int msecs) { mySettleTime = msecs > 0 ? msecs : 0; }
  int getSettleTime() const { return mySettleTime; }
  void setConnectionTimeout(int msecs) { myTimeoutTime = msecs > 0 ? msecs : 0; }
  int getConnectionTimeout() const { return myTimeoutTime; }
  RyTime getLastPacketReceivedTime() const { return myLastPacketReceivedTime; }
  void setConnectDrainMultiplier(int multiplier) { myConnectDrainMultiplier = multiplier; }
  int getConnectDrainMultiplier() const { return myConnectDrainMultiplier; }
  /// How long a connection attempt waits for each synchronisation reply
  /// and for the configuration packet (1000 ms).
  void setControllerReplyWait(int msecs) { myControllerReplyWait = msecs > 0 ? msecs : 0; }
  int getControllerReplyWait() const { return myControllerReplyWait; }
  /// The pause between the disconnect command and closing the connection
  /// (1000 ms), which gives the controller time to stop.
  void setDisconnectPause(int msecs) { myDisconnectPause = msecs > 0 ? msecs : 0; }
  int getDisconnectPause() const { return myDisconnectPause; }

  /// Callback lists: position 1 puts the functor first, 2 last; any other
  /// position is refused with a message.
  void addSettlingCallback(RyFunctor *functor, int position = 2);
  void removeSettlingCallback(RyFunctor *functor);
  void addConnectCallback(RyFunctor *functor, int position = 2);
  void removeConnectCallback(RyFunctor *functor);
  void addFailedCallback(RyFunctor *functor, int position = 2);
  void removeFailedCallback(RyFunctor *functor);
  void addDisconnectNormallyCB(RyFunctor *functor, int position = 2);
  void removeDisconnectNormallyCB(RyFunctor *functor);
  void addDisconnectOnErrorCB(RyFunctor *functor, int position = 2);
  void removeDisconnectOnErrorCB(RyFunctor *functor);
  void addRunExitCB(RyFunctor *functor, int position = 2);
  void removeRunExitCB(RyFunctor *functor);
  /// The library's exit: keep the cycle from ending on the disconnect, and
  /// disconnect.
  void umboExitCallback();

  bool setAbsoluteMaxTransVel(double maxVel);
  bool setAbsoluteMaxTransAccel(double maxAccel);
  bool setAbsoluteMaxTransDecel(double maxDecel);
  bool setAbsoluteMaxRotVel(double maxVel);
  bool setAbsoluteMaxRotAccel(double maxAccel);
  bool setAbsoluteMaxRotDecel(double maxDecel);
  bool setAbsoluteMaxLatVel(double maxVel);
  bool setAbsoluteMaxLatAccel(double maxAccel);
  bool setAbsoluteMaxLatDecel(double maxDecel);
  double getAbsoluteMaxTransVel() const { return myAbsoluteMaxTransVel; }
  double getAbsoluteMaxTransAccel() const { return myAbsoluteMaxTransAccel; }
  double getAbsoluteMaxTransDecel() const { return myAbsoluteMaxTransDecel; }
  double getAbsoluteMaxRotVel() const { return myAbsoluteMaxRotVel; }
  double getAbsoluteMaxRotAccel() const { return myAbsoluteMaxRotAccel; }
  double getAbsoluteMaxRotDecel() const { return myAbsoluteMaxRotDecel; }
  double getAbsoluteMaxLatVel() const { return myAbsoluteMaxLatVel; }
  double getAbsoluteMaxLatAccel() const { return myAbsoluteMaxLatAccel; }
  double getAbsoluteMaxLatDecel() const { return myAbsoluteMaxLatDecel; }

  // --- Cycle ---
  void run(bool stopRunIfNotConnected = false);
  void runInBackground(bool stopRunIfNotConnected = false);
  bool isRunning() const;
  void stopRunning(bool doDisconnect = true);
  void runOnce();
  unsigned int getCycleTime() const { return myCycleTime; }
  void setCycleTime(unsigned int ms) { myCycleTime = ms; }
  // Not const: the task tree reads them through member functors.
  unsigned int getCycleWarningTime() { return myCycleWarningTime; }
  void setCycleWarningTime(unsigned int ms) { myCycleWarningTime = ms; }
  bool isPacketPaced() const { return myPacketPaced; }
  void setPacketPaced(bool paced) { myPacketPaced = paced; }
  bool getNoTimeWarningThisCycle() { return myNoTimeWarningThisCycle; }
  void setNoTimeWarningThisCycle(bool flag) { myNoTimeWarningThisCycle = flag; }
  unsigned int getCounter() const { return myCounter; }
  void incCounter() { ++myCounter; }
  bool addUserTask(const char *name, int position, RyFunctor *functor, int *state = nullptr);
  bool addSensorInterpTask(const char *name, int position, RyFunctor *functor,
                           int *state = nullptr);
  void removeUserTask(const char *name);
  void removeUserTask(RyFunctor *functor);
  void removeSensorInterpTask(const char *name);
  void removeSensorInterpTask(RyFunctor *functor);
  RySyncTask *findUserTask(const char *name);
  RySyncTask *findUserTask(RyFunctor *functor);
  RySyncTask *findTask(const char *name);
  RySyncTask *findTask(RyFunctor *functor);
  void logUserTasks();
  void logAllTasks();
  RySyncTask *getTaskTreeRoot() { return mySyncTaskRoot; }
  void useKeyHandler(RyKeyHandler *keyHandler, bool exitOnEscape = true,
                     bool exitWholeProgram = true);
  RyKeyHandler *getKeyHandler() const { return myKeyHandler; }
  void keyHandlerExit();

  // --- Packets ---
  /// Position 1 puts the handler at the front of the chain, 2 at the back.
  void addPacketHandler(RyRetFunctor1<bool, RyRobotPacket *> *functor, int position = 2);
  void removePacketHandler(RyRetFunctor1<bool, RyRobotPacket *> *functor);
  void packetHandler();
  bool processMotorPacket(RyRobotPacket *packet);
  bool processEncoderPacket(RyRobotPacket *packet);
  bool processIOPacket(RyRobotPacket *packet);
  void startIOStream();
  void stopIOStream();
  void startEncoderStream();
  void stopEncoderStream();
  int getAnalogValue(int index) const;
  double getAnalogVoltage(int index) const;
  int getDigitalInput(int index) const;
  int getDigitalOutput(int index) const;
  int getAnalogCount() const { return myAnalogCount; }
  int getDigitalInputCount() const { return myDigitalInputCount; }
  int getDigitalOutputCount() const { return myDigitalOutputCount; }
  RyTime getLastIOPacketTime() const { return myLastIOPacketTime; }
  int32_t getLeftEncoder() const { return myLeftEncoder; }
  int32_t getRightEncoder() const { return myRightEncoder; }
  int getMotorPacketsPerSecond() const { return myMotorPacketRate.perSecond(); }
  int getSonarReadingsPerSecond() const { return mySonarReadingRate.perSecond(); }
  void setEncoderCorrection(RyRetFunctor1<double, RyPoseWithTime> *functor)
  {
    myEncoderCorrectionCB = functor;
  }
  RyRetFunctor1<double, RyPoseWithTime> *getEncoderCorrection() const
  {
    return myEncoderCorrectionCB;
  }
  void setKinematicsDelay(int msecs) { myKinematicsDelay = msecs; }
  int getKinematicsDelay() const { return myKinematicsDelay; }
  void overrideChargeState(int state)
  {
    myChargeState = state;
    myOverriddenChargeState = true;
  }
  int getChargeState() const { return myChargeState; }
  void resetTrip();
  void setPacketLogging(bool logging);
  bool isTableSensingIRTriggered1() const { return tableSensingIR(1); }
  bool isTableSensingIRTriggered2() const { return tableSensingIR(2); }
  bool isTableSensingIRTriggered3() const { return tableSensingIR(3); }
  bool isTableSensingIRTriggered4() const { return tableSensingIR(4); }
  double getVel() const { return myVel; }
  double getRotVel() const { return myRotVel; }
  double getLatVel() const { return myLatVel; }
  double getLeftVel() const { return myLeftVel; }
  double getRightVel() const { return myRightVel; }
  int getStallValue() const { return myStallValue; }
  bool isLeftMotorStalled() const { return (myStallValue & 0x1) != 0; }
  bool isRightMotorStalled() const { return (myStallValue & 0x100) != 0; }
  double getBatteryVoltage() const { return myBatteryVoltage; }
  double getBatteryVoltageAverage() const { return myBatteryAverager.getAverage(); }
  double getRealBatteryVoltage() const { return myRealBatteryVoltage; }
  double getRealBatteryVoltageAverage() const { return myRealBatteryAverager.getAverage(); }
  double getControl() const { return myControl; }
  int getFlags() const { return myFlags; }
  int getFaultFlags() const { return myFaultFlags; }
  bool hasFaultFlags() const { return myHasFaultFlags; }
  double getCompass() const { return myCompass; }
  int getMotorPacketStatus1() const { return myStatus1; }
  int getMotorPacketStatus2() const { return myStatus2; }
  /// The digital input byte of the motor packet.
  int getDigIn() const { return myStatus3; }
  int getMotorPacketStatus4() const { return myStatus4; }
  int getTemperature() const { return myTemperature; }
  double getTripOdometerDistance() const { return myTripOdometerDistance; }
  double getTripOdometerDegrees() const { return myTripOdometerDegrees; }
  RyTime getTripOdometerStart() const { return myTripOdometerStart; }
  double getOdometerDistance() const { return myOdometerDistance; }
  double getOdometerDegrees() const { return myOdometerDegrees; }
  RyTime getOdometerStart() const { return myOdometerStart; }
  RyTime getLastOdometryTime() const { return myLastOdometryTime; }
  RyInterpolation *getPoseInterpolation() { return &myInterpolation; }
  RyInterpolation *getEncoderPoseInterpolation() { return &myEncoderInterpolation; }
  bool getIORequested() const { return myIORequested; }
  bool getEncoderRequested() const { return myEncoderRequested; }
  void setLogMovementReceived(bool logging) { myLogMovementReceived = logging; }
  void setLogVelocitiesReceived(bool logging) { myLogVelocitiesReceived = logging; }

  // --- Commands and motion requests ---
  bool com(unsigned char command);
  bool comInt(unsigned char command, short argument);
  bool com2Bytes(unsigned char command, char high, char low);
  bool comStr(unsigned char command, const char *argument);
  bool comStrN(unsigned char command, const char *str, int size);
  bool comDataN(unsigned char command, const char *data, int size);
  bool command4On() { return comInt(4, 1); }
  bool command4Off() { return comInt(4, 0); }
  bool command28On() { return comInt(28, 1); }
  bool command28Off() { return comInt(28, 0); }

  void setTransVelMax(double vel);
  void setTransAccel(double acc);
  void setTransDecel(double decel);
  void setRotVelMax(double vel);
  void setRotAccel(double acc);
  void setRotDecel(double decel);
  void setLatVelMax(double vel);
  void setLatAccel(double acc);
  void setLatDecel(double decel);
  double getTransVelMax() const { return myTransVelMax; }
  double getTransAccel() const { return myTransAccel; }
  double getTransDecel() const { return myTransDecel; }
  double getRotVelMax() const { return myRotVelMax; }
  double getRotAccel() const { return myRotAccel; }
  double getRotDecel() const { return myRotDecel; }
  double getLatVelMax() const { return myLatVelMax; }
  double getLatAccel() const { return myLatAccel; }
  double getLatDecel() const { return myLatDecel; }

  void requestVelocity(double velocity);
  void requestWheelVelocities(double leftVelocity, double rightVelocity);
  void requestMove(double distance);
  void requestHeading(double heading);
  void requestHeadingChange(double delta);
  void requestRotVelocity(double velocity);
  void requestLatVelocity(double latVelocity);
  void stop();
  void clearDirectCommands();
  void suspendMotionCommands();
  bool hasDirectRequest() const;
  bool isMoveFinished(double delta = 0.0) const;
  bool isHeadingReached(double delta = 0.0) const;
  void setMoveTolerance(double tolerance) { myMoveTolerance = tolerance; }
  double getMoveTolerance() const { return myMoveTolerance; }
  void setHeadingTolerance(double tolerance) { myHeadingTolerance = tolerance; }
  double getHeadingTolerance() const { return myHeadingTolerance; }
  void setMovementSentLogging(bool logging) { myLogMovementSent = logging; }
  bool getMovementSentLogging() const { return myLogMovementSent; }
  void setActionLogging(bool logging) { myLogActions = logging; }
  bool getActionLogging() const { return myLogActions; }
  void setPacketSentLogging(bool logging) { myPacketsSentTracking = logging; }
  bool getPacketSentLogging() const { return myPacketsSentTracking; }

  bool addAction(RyAction *action, int priority);
  bool remAction(const char *actionName);
  bool remAction(RyAction *action);
  RyAction *findActionByName(const char *actionName) const;
  std::multimap<int, RyAction *> *getActionList() { return &myActions; }
  void deactivateActions();
  void logActionList(bool allActions = false) const;
  /// The caller keeps owning the new resolver.
  void replaceResolver(RyResolver *resolver);
  RyResolver *currentResolver() const { return myResolver; }
  const RyActionDesired *getResolvedDesired() const { return &myActionDesired; }
  void actionHandler();

  // --- State reflector ---
  void stateReflector();
  void setDirectRequestLifetime(int msecs) { myDirectRequestLifetime = msecs > 0 ? msecs : 0; }
  int getDirectRequestLifetime() const { return myDirectRequestLifetime; }
  void setCommandRefreshTime(int msecs) { myStateReflectorRefreshTime = msecs > 0 ? msecs : 0; }
  int getCommandRefreshTime() const { return myStateReflectorRefreshTime; }
  bool isMotionCommanded() const { return myMotionCommanded; }

  // --- Poses, range sensors, sonar ---
  RyPose getPose() const { return myGlobalPose; }
  double getX() const { return myGlobalPose.getX(); }
  double getY() const { return myGlobalPose.getY(); }
  double getTh() const { return myGlobalPose.getTh(); }
  RyPose getEncoderPose() const { return myEncoderPose; }
  RyPose getRawEncoderPose() const { return myRawEncoderPose; }
  void resetPoseTo(const RyPose &pose, bool doCumulative = true);
  void resetPoseTo(const RyPose &to, const RyPose &from, bool doCumulative = true);
  void setEncoderTransform(const RyPose &deadReconPos, const RyPose &globalPos);
  void setEncoderTransform(const RyPose &transformPos);
  RyTransform getEncoderTransform() const { return myEncoderTransform; }
  void setEncoderPose(const RyPose &encoderPose);
  RyTransform getRobotToWorldTransform() const;
  RyTransform getWorldToRobotTransform() const;
  void moveReadingsBy(const RyTransform &transform, bool doCumulative = true);

  void addRangeSensor(RyRangeSensor *device);
  void removeRangeSensor(const char *name);
  void removeRangeSensor(RyRangeSensor *device);
  RyRangeSensor *findRangeSensor(const char *name, bool ignoreCase = false);
  bool hasRangeSensor(RyRangeSensor *device) const;
  std::list<RyRangeSensor *> *getRangeSensorList() { return &myRangeSensors; }
  double closestCurrentReadingInSector(double startAngle, double endAngle,
                                       double *angle = nullptr,
                                       RyRangeSensor **rangeSensor = nullptr,
                                       bool useLocationDependentDevices = true);
  double closestAccumulatedReadingInSector(double startAngle, double endAngle,
                                           double *angle = nullptr,
                                           RyRangeSensor **rangeSensor = nullptr,
                                           bool useLocationDependentDevices = true);
  double closestCurrentReadingInBox(double x1, double y1, double x2, double y2,
                                    RyPose *readingPos = nullptr,
                                    RyRangeSensor **rangeSensor = nullptr,
                                    bool useLocationDependentDevices = true);
  double closestAccumulatedReadingInBox(double x1, double y1, double x2, double y2,
                                        RyPose *readingPos = nullptr,
                                        RyRangeSensor **rangeSensor = nullptr,
                                        bool useLocationDependentDevices = true);

  int getSonarCount() const { return myNumSonar; }
  RySensorReading *getSonar(int num) const;
  int getSonarRange(int num) const;
  bool isSonarFresh(int num) const;
  int findClosestSonar(double startAngle, double endAngle) const;
  int findClosestSonarRange(double startAngle, double endAngle) const;

  /// The most sonar a robot can have: a motor packet numbers its sonar
  /// with one signed byte.
  static const int MAX_SONAR = 128;

protected:
  // A packet count per wall-clock second.
  struct Rate
  {
    long mySecond = 0;
    int myCount = 0;
    int myPrevious = 0;
    void add();
    int perSecond() const;
    void clear() { mySecond = myCount = myPrevious = 0; }
  };
  typedef std::list<RyFunctor *> CallbackList;

  enum ReadingQuery
  {
    CURRENT_IN_SECTOR,
    ACCUMULATED_IN_SECTOR,
    CURRENT_IN_BOX,
    ACCUMULATED_IN_BOX
  };

  void reset();
  void addToList(CallbackList *list, RyFunctor *functor, int position, const char *message);
  static void removeFromList(CallbackList *list, RyFunctor *functor);
  static void invokeList(const CallbackList &list);
  void setUpSyncList();
  void applyParamSet();
  bool madeConnection();
  /// Picks the parameter set by the reported subtype and reads the
  /// parameter files over it; false when there are none for this robot.
  bool selectParamSet();
  /// Reads "params/<name>.p" over the current set; false when the name is
  /// not a safe file name or the file gave no good read.
  bool readParamFile(const char *name);
  void finishedConnection();
  void failedConnect();
  void dispatchPacket(RyRobotPacket *packet);
  /// With the packets-received log on: one line for the packet.
  void logReceived(const char *what, RyRobotPacket *packet, const RyTime &start);
  /// Offers the packet to the handlers in order; true when one took it.
  bool offerPacket(RyRobotPacket *packet);
  /// Packets already received go to the handlers (connect steps 3 to 5).
  void drainPackets();
  int startStep();
  int syncStep();
  int configStep();
  int baudStep();
  int settleStep();
  bool tableSensingIR(int which) const;
  /// Waits until state gives a result (0 or more): it is asked with
  /// whether the condition was broadcast since the wait began.
  int waitFor(RyCondition *condition, const std::atomic<unsigned int> *generation,
              unsigned int msecs, int (RyRobot::*state)(bool woken) const);
  int connectedState(bool woken) const;
  int runEndedState(bool woken) const;
  void joinCycleThread();
  void broadcast(RyCondition *condition, std::atomic<unsigned int> *generation);
  bool capLimit(double *limit, double value, double absoluteMax, bool magnitude,
                const char *name);
  bool setAbsoluteMax(double *absoluteMax, double value, const double *current,
                      void (RyRobot::*setter)(double));
  double closestReading(ReadingQuery query, double a1, double a2, double a3, double a4,
                        double *angle, RyPose *readingPos, RyRangeSensor **rangeSensor,
                        bool useLocationDependentDevices);
  /// Moves every sensor reading from where the robot was (old world to
  /// robot) to where it is now.
  void moveSensorReadings(const RyTransform &oldWorldToRobot, bool doCumulative);

  // State reflector pieces.
  bool directApplies(int type, const RyTime &setTime) const;
  bool axisDue(const RyTime &sentTime) const;
  void reflectTransDirect();
  void reflectTransActions();
  void reflectRotDirect();
  void reflectRotActions();
  void reflectLatLimits(bool fromActions);
  void reflectLatDirect();
  void reflectLatActions();
  void reflectPulse();
  /// Sends a limit that differs by at least 1 from what went last (with
  /// overOne only when its magnitude is above 1); a deceleration goes out
  /// negated. Logged, indented, as "<label> of <value sent>".
  bool sendLimit(double *lastSent, double value, unsigned char command, bool decel, bool overOne,
                 int indent, const char *label);
  /// A global heading in the controller's own frame.
  int controllerHeading(double globalHeading, int *encoderHeading) const;
  /// A heading or rotation request ends a two-wheel request.
  void leaveWheelMode();
  /// The reflector's last action values of a stopped robot.
  void stoppedActionValues();

  RyRetFunctor1C<bool, RyRobot, RyRobotPacket *> myMotorPacketCB;
  RyRetFunctor1C<bool, RyRobot, RyRobotPacket *> myEncoderPacketCB;
  RyRetFunctor1C<bool, RyRobot, RyRobotPacket *> myIOPacketCB;
  RyFunctorC<RyRobot> myPacketHandlerCB;
  RyFunctorC<RyRobot> myActionHandlerCB;
  RyFunctorC<RyRobot> myStateReflectorCB;
  RyFunctorC<RyRobot> myRobotLockerCB;
  RyFunctorC<RyRobot> myRobotUnlockerCB;
  RyFunctorC<RyRobot> myKeyHandlerExitCB;
  RyFunctor *myKeyHandlerCB;
  RyRetFunctorC<unsigned int, RyRobot> myGetCycleWarningTimeCB;
  RyRetFunctorC<bool, RyRobot> myGetNoTimeWarningThisCycleCB;
  RyRobotConfigPacketReader *myConfigReader;

  double myRotVelMax, myRotAccel, myRotDecel;
  double myTransVelMax, myTransAccel, myTransDecel;
  double myLatVelMax, myLatAccel, myLatDecel;
  bool myNoTimeWarningThisCycle;
  int32_t myLeftEncoder;
  int32_t myRightEncoder;
  bool myFirstEncoderPose;
  RyPoseWithTime myRawEncoderPose;
  RyTransform myEncoderTransform;
  bool myLogMovementSent;
  bool myLogMovementReceived;
  bool myPacketsReceivedTracking;
  bool myLogActions;
  bool myLogVelocitiesReceived;
  double myLastVel, myLastRotVel, myLastHeading, myLastCalculatedRotVel, myLastLatVel;
  bool myMotionCommanded;
  long myPacketsReceivedTrackingCount;
  RyTime myPacketsReceivedTrackingStarted;
  bool myPacketsSentTracking;
  RyMutex myMutex;
  RySyncTask *mySyncTaskRoot;
  std::list<RyRetFunctor1<bool, RyRobotPacket *> *> myPacketHandlerList;
  RySyncLoop mySyncLoop;
  CallbackList mySettlingCBList;
  CallbackList myConnectCBList;
  CallbackList myFailedConnectCBList;
  CallbackList myDisconnectNormallyCBList;
  CallbackList myDisconnectOnErrorCBList;
  CallbackList myRunExitCBList;
  RyRetFunctor1<double, RyPoseWithTime> *myEncoderCorrectionCB;
  std::list<RyRangeSensor *> myRangeSensors;
  RyCondition myConnectCond;
  RyCondition myConnOrFailCond;
  RyCondition myRunExitCond;
  // Counts of the broadcasts of each condition: a waiter that rechecks them
  // cannot miss a wake-up that came between its test and its wait.
  std::atomic<unsigned int> myConnectGeneration;
  std::atomic<unsigned int> myConnOrFailGeneration;
  std::atomic<unsigned int> myRunExitGeneration;
  std::multimap<int, RyAction *> myActions;
  bool myOwnTheResolver;
  RyResolver *myResolver;
  std::map<int, RySensorReading *> mySonars;
  int myNumSonar;
  unsigned int myCounter;
  std::atomic<bool> myIsConnected;
  /// While the connect callbacks run: waiters for the connection wake only
  /// once they have all run.
  std::atomic<bool> myIsAnnouncingConnection{false};
  std::atomic<bool> myIsSettling;
  std::atomic<bool> myBlockingConnectRun;
  std::atomic<bool> myAsyncConnectFlag;
  int myAsyncConnectState;
  int myAsyncConnectNoPacketCount;
  int myAsyncConnectTimesTried;
  RyTime myAsyncStartedConnection;
  int myAsyncConnectStartBaud;
  RyTime myAsyncConnectStartedChangeBaud;
  bool myAsyncConnectSentChangeBaud;
  RyTime mySettlingStarted;
  int mySettleTime;

  // Direct requests and what the reflector sent last.
  int myTransType;
  double myTransVal;
  double myTransVal2;
  RyTime myTransSetTime;
  RyPose myTransDistStart;
  int myLastTransType;
  int myLastTransVal;
  int myLastTransVal2;
  RyTime myLastTransSent;
  int myRotType;
  double myRotVal;
  RyTime myRotSetTime;
  int myLastRotType;
  int myLastRotVal;
  RyTime myLastRotSent;
  int myLatType;
  double myLatVal;
  RyTime myLatSetTime;
  int myLastLatType;
  int myLastLatVal;
  RyTime myLastLatSent;
  double myMoveTolerance;
  double myHeadingTolerance;
  bool myActionTransSet;
  bool myActionRotSet;
  bool myActionLatSet;
  int myLastActionTransVal;
  bool myLastActionRotStopped;
  bool myLastActionRotHeading;
  int myLastActionRotVal;
  int myLastActionLatVal;
  double myLastSentTransVelMax, myLastSentTransAccel, myLastSentTransDecel;
  double myLastSentRotVelMax, myLastSentRotAccel, myLastSentRotDecel;
  double myLastSentLatVelMax, myLastSentLatAccel, myLastSentLatDecel;
  RyTime myLastPulseSent;
  int myDirectRequestLifetime;
  int myStateReflectorRefreshTime;
  RyActionDesired myActionDesired;

  std::string myName;
  std::string myReportedName;
  std::string myReportedType;
  std::string myReportedSubtype;
  double myAbsoluteMaxTransVel, myAbsoluteMaxTransAccel, myAbsoluteMaxTransDecel;
  double myAbsoluteMaxRotVel, myAbsoluteMaxRotAccel, myAbsoluteMaxRotDecel;
  double myAbsoluteMaxLatVel, myAbsoluteMaxLatAccel, myAbsoluteMaxLatDecel;
  RyDeviceConnection *myConn;
  RyRobotPacketSender mySender;
  RyRobotPacketReceiver myReceiver;
  RyRobotParams *myParams;
  double myRobotLengthFront;
  double myRobotLengthRear;
  RyInterpolation myInterpolation;
  RyInterpolation myEncoderInterpolation;
  RyKeyHandler *myKeyHandler;
  bool myKeyHandlerExitWholeProgram;
  bool myWarnedAboutExtraSonar;
  Rate myMotorPacketRate;
  Rate mySonarReadingRate;
  unsigned int myCycleTime;
  unsigned int myCycleWarningTime;
  int myConnectDrainMultiplier;
  bool myPacketPaced;
  RyTime myLastPacketReceivedTime;
  RyTime myLastOdometryTime;
  int myTimeoutTime;
  bool myIORequested;
  bool myEncoderRequested;
  RyPoseWithTime myEncoderPose;
  RyPose myGlobalPose;
  double myLeftVel;
  double myRightVel;
  double myBatteryVoltage;
  RyWindowAverage myBatteryAverager;
  double myRealBatteryVoltage;
  RyWindowAverage myRealBatteryAverager;
  int myStallValue;
  double myControl;
  int myFlags;
  int myFaultFlags;
  bool myHasFaultFlags;
  double myCompass;
  int myStatus1;
  int myStatus2;
  int myStatus3;
  int myStatus4;
  int myAnalogs[128];
  unsigned char myDigitalInputs[256];
  unsigned char myDigitalOutputs[256];
  int myAnalogCount;
  int myDigitalInputCount;
  int myDigitalOutputCount;
  RyTime myLastIOPacketTime;
  double myVel;
  double myRotVel;
  double myLatVel;
  int myLastX;
  int myLastY;
  int myLastTh;
  int myChargeState;
  bool myOverriddenChargeState;
  int8_t myTemperature;
  double myTripOdometerDistance;
  double myTripOdometerDegrees;
  RyTime myTripOdometerStart;
  double myOdometerDistance;
  double myOdometerDegrees;
  RyTime myOdometerStart;
  int myKinematicsDelay;
  bool myAddedExitCallback;
  RyFunctorC<RyRobot> myUmboExitCB;
  bool myCycleThreadStarted;
  int myControllerReplyWait;
  int myDisconnectPause;
};

#endif
