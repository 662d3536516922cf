#ifndef RYSERVERMODE_H
#define RYSERVERMODE_H

#include <list>
#include <map>
#include <string>

#include "RyCallbackList.h"
#include "RyFunctor.h"
#include "RyMutex.h"
#include "RyTime.h"

class RyActionGroup;
class RyNetPacket;
class RyRobot;
class RyServerBase;
class RyServerClient;
class RyServerModeIdle;

/// A way a robot server runs its robot (going to a goal, docking, being
/// driven, standing still...). One mode is active at a time, process-wide;
/// a mode asking to become active may be refused while another is locked
/// (it then waits in a queue), the idle mode takes over while the server
/// has idle-time processing pending, and default modes step in when none
/// is active. Clients learn the active mode ("getModeInfo"), the data of
/// each mode ("getModeDataList") and whether the active mode is busy
/// ("modeBusyChanged").
///
/// Activations, locks and the user task run in the robot's cycle thread or
/// under the robot's lock; they must not run in two threads at once.
/// Destroying the last mode (the idle mode goes with it) resets the
/// process-wide record, so a later server starts afresh.
class RyServerMode
{
public:
  RyServerMode(RyRobot *robot, RyServerBase *server, const char *name);
  virtual ~RyServerMode();
  RyServerMode(const RyServerMode &) = delete;
  RyServerMode &operator=(const RyServerMode &) = delete;

  virtual RyActionGroup *getActionGroup() { return nullptr; }
  virtual void activate() = 0;
  virtual void deactivate() = 0;
  /// Called every robot cycle while the mode is active.
  virtual void userTask() {}
  /// Asked of the active, locked mode when another mode wants to activate.
  virtual void requestUnlock() {}
  virtual void forceUnlock();
  /// Asked of a default mode when no mode is active.
  virtual void checkDefault() {}

  void lockMode(bool willUnlockIfRequested = false);
  void unlockMode();
  static bool willUnlockIfRequested();
  void addAsDefaultMode(int position = 2);
  bool addModeData(const char *name, const char *description,
                   RyFunctor2<RyServerClient *, RyNetPacket *> *functor,
                   const char *argumentDescription, const char *returnDescription,
                   const char *commandGroup = nullptr, const char *dataFlags = nullptr);

  const char *getName() const { return myName.c_str(); }
  const char *getMode() const { return myMode.c_str(); }
  const char *getStatus() const { return myStatus.c_str(); }
  bool isActive() const { return myIsActive; }
  void setActivityTimeToNow();
  RyTime getActivityTime();
  void addActivateCallback(RyFunctor *functor, int position = 50);
  void addDeactivateCallback(RyFunctor *functor, int position = 50);
  void addSingleShotDeactivateCallback(RyFunctor *functor, int position = 50);

  static int getActiveModeActivityTimeSecSince();
  static RyServerMode *getActiveMode() { return ourActiveMode; }
  static RyServerMode *getLastActiveMode() { return ourLastActiveMode; }
  static RyServerModeIdle *getIdleMode() { return ourIdleMode; }
  static std::list<RyServerMode *> *getRequestedActivateModes()
  {
    return &ourRequestedActivateModes;
  }
  static bool isActiveModeLocked() { return ourActiveModeLocked; }
  static void modeUserTask();
  static void getModeDataList(RyServerClient *client, RyNetPacket *packet);
  static void getModeInfo(RyServerClient *client, RyNetPacket *packet);
  static void getModeBusy(RyServerClient *client, RyNetPacket *packet);

protected:
  bool baseActivate();
  void baseDeactivate();
  static void checkBroadcastModeInfoPacket();
  static void buildModeInfoPacket(RyNetPacket *packet);
  static void addRequested(RyServerMode *mode);
  static void removeRequested(RyServerMode *mode);

  RyRobot *myRobot;
  RyServerBase *myServer;
  std::string myName;
  std::string myMode;
  std::string myStatus;
  bool myIsActive = false;
  RyCallbackList myActivateCallbacks;
  RyCallbackList myDeactivateCallbacks;
  RyCallbackList mySingleShotDeactivateCallbacks;
  RyMutex myActivityTimeMutex;
  RyTime myActivityTime;
  bool myHasSetActivityTime = false;
  int myVerboseLogLevel; // a RyLog::LogLevel

  static std::list<RyServerMode *> ourModes;
  static RyServerMode *ourActiveMode;
  static RyServerMode *ourLastActiveMode;
  static RyServerMode *ourNextActiveMode;
  static bool ourActiveModeLocked;
  static bool ourActiveModeWillUnlockIfRequested;
  static std::list<RyServerMode *> ourRequestedActivateModes;
  static std::list<RyServerMode *> ourDefaultModes;
  static RyServerModeIdle *ourIdleMode;
  static bool ourIdleModeCreated;
  static RyMutex ourIdleModeMutex;
  static std::multimap<std::string, std::string> ourModeDataMap;
  static RyMutex ourModeDataMapMutex;
  static bool ourIsBusy;
  static RyServerMode *ourBroadcastActiveMode;
  static bool ourBroadcastActiveModeLocked;
  static bool ourBroadcastActiveModeWillUnlockIfRequested;
  static RyServerBase *ourServerBase;
  static bool ourUserTaskAdded;
  static RyGlobalFunctor2<RyServerClient *, RyNetPacket *> ourGetModeDataListCB;
  static RyGlobalFunctor2<RyServerClient *, RyNetPacket *> ourGetModeInfoCB;
  static RyGlobalFunctor2<RyServerClient *, RyNetPacket *> ourGetModeBusyCB;
  static RyGlobalFunctor ourUserTaskCB;
};

#endif
