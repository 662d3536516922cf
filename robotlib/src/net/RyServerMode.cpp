/*
 * Keeps at most one mode of the robot active and decides which comes next. The state is static and
 * shared by all modes: the active mode with its lock, the chosen successor, the list of requests
 * and the list of defaults. baseActivate() either takes over from the active mode or files a
 * request, and baseDeactivate() looks for a successor among the requests and then the defaults,
 * unless one is already chosen. modeUserTask() drives the active mode and reports busy changes,
 * while checkBroadcastModeInfoPacket() tells clients about a new mode or lock state.
 */
#include "RyServerMode.h"

#include <algorithm>

#include "RyLog.h"
#include "RyNetPacket.h"
#include "RyRobot.h"
#include "RyServerBase.h"
#include "RyServerClient.h"
#include "RyServerModeIdle.h"

std::list<RyServerMode *> RyServerMode::ourModes;
RyServerMode *RyServerMode::ourActiveMode = nullptr;
RyServerMode *RyServerMode::ourLastActiveMode = nullptr;
// Set only during a handover. It tells baseDeactivate() that the successor is already chosen, so
// that it does not start another mode from the lists.
RyServerMode *RyServerMode::ourNextActiveMode = nullptr;
bool RyServerMode::ourActiveModeLocked = false;
bool RyServerMode::ourActiveModeWillUnlockIfRequested = false;
// Modes that were denied activation, the latest request first and each mode at most once.
std::list<RyServerMode *> RyServerMode::ourRequestedActivateModes;
std::list<RyServerMode *> RyServerMode::ourDefaultModes;
RyServerModeIdle *RyServerMode::ourIdleMode = nullptr;
// Separate from the pointer because the idle mode is a mode too: its own constructor runs while
// ourIdleMode is still null and would otherwise create a further idle mode.
bool RyServerMode::ourIdleModeCreated = false;
RyMutex RyServerMode::ourIdleModeMutex;
std::multimap<std::string, std::string> RyServerMode::ourModeDataMap;
RyMutex RyServerMode::ourModeDataMapMutex;
bool RyServerMode::ourIsBusy = false;
// This and the next two fields hold the state last announced to the clients, against which a new
// state is compared.
RyServerMode *RyServerMode::ourBroadcastActiveMode = nullptr;
bool RyServerMode::ourBroadcastActiveModeLocked = false;
bool RyServerMode::ourBroadcastActiveModeWillUnlockIfRequested = false;
RyServerBase *RyServerMode::ourServerBase = nullptr;
bool RyServerMode::ourUserTaskAdded = false;
RyGlobalFunctor2<RyServerClient *, RyNetPacket *>
  RyServerMode::ourGetModeDataListCB(&RyServerMode::getModeDataList);
RyGlobalFunctor2<RyServerClient *, RyNetPacket *>
  RyServerMode::ourGetModeInfoCB(&RyServerMode::getModeInfo);
RyGlobalFunctor2<RyServerClient *, RyNetPacket *>
  RyServerMode::ourGetModeBusyCB(&RyServerMode::getModeBusy);
RyGlobalFunctor RyServerMode::ourUserTaskCB(&RyServerMode::modeUserTask);

namespace
{
// Gives clients an empty name when no mode is active.
const char *nameOf(RyServerMode *mode)
{
  return mode != nullptr ? mode->getName() : "";
}
}

RyServerMode::RyServerMode(RyRobot *robot, RyServerBase *server, const char *name)
  : myRobot(robot), myServer(server), myName(name != nullptr ? name : ""),
    myActivateCallbacks(("RyServerMode::" + myName + "::myActivateCallbacks").c_str()),
    myDeactivateCallbacks(("RyServerMode::" + myName + "::myDeactivateCallbacks").c_str()),
    mySingleShotDeactivateCallbacks(
      ("RyServerMode::" + myName + "::mySingleShotDeactivateCallbacks").c_str(), RyLog::Verbose,
      true),
    myVerboseLogLevel(RyLog::Normal)
{
  myActivityTimeMutex.setLogName(("RyServerMode::" + myName + "::myActivityTimeMutex").c_str());
  ourModes.push_front(this);
  if (!ourUserTaskAdded)
  {
    // Set before anything else is made, so the user task and the shared commands are registered
    // once, with the robot and server of the first mode.
    ourUserTaskAdded = true;
    if (myRobot != nullptr)
      myRobot->addUserTask("server mode", 50, &ourUserTaskCB);
    if (myServer != nullptr)
    {
      ourServerBase = myServer;
      myServer->addData("getModeDataList", "Gets the list of commands associated with modes.",
                        &ourGetModeDataListCB, "none",
                        "ubyte4: numData;  repeating numData times, string: mode; string: data",
                        "RobotInfo", "RETURN_SINGLE");
      myServer->addData("getModeInfo",
                        "Gets the current mode active and if its locked and will or won't unlock "
                        "(for lists of which commands are with which modes use getModeDataList) "
                        "commands associated with modes.",
                        &ourGetModeInfoCB, "none",
                        "string: mode; uByte: locked (1 == locked, 0 == unlocked); uByte: "
                        "willUnlockIfRequested (1 == will, 0 == won't)",
                        "RobotInfo", "RETURN_SINGLE");
      myServer->addData("modeBusyChanged",
                        "Broadcast when the busy state (non-zero idle time) of the active mode "
                        "changes",
                        &ourGetModeBusyCB, "None", "byte: 1 if busy, 0 if idle", "RobotInfo",
                        "RETURN_SINGLE");
    }
  }
  // A mode made without a server shares the one of the first mode. This comes before the idle mode
  // is created, which is given the same server.
  if (myServer == nullptr)
    myServer = ourServerBase;

  // The decision and the flag change together under the mutex, so two threads cannot both decide
  // to create the idle mode.
  ourIdleModeMutex.lock();
  bool createIdle = ourIdleMode == nullptr && !ourIdleModeCreated;
  if (createIdle)
    ourIdleModeCreated = true;
  ourIdleModeMutex.unlock();
  if (createIdle)
  {
    // Built with the mutex released, because the base constructor of the idle mode runs through
    // this same code and locks it again.
    RyServerModeIdle *idle = new RyServerModeIdle(myServer, myRobot);
    ourIdleModeMutex.lock();
    ourIdleMode = idle;
    ourIdleModeMutex.unlock();
  }
}

RyServerMode::~RyServerMode()
{
  // Nothing may point at a mode that is gone.
  ourModes.remove(this);
  ourRequestedActivateModes.remove(this);
  ourDefaultModes.remove(this);
  // The lock belongs to the active mode, so it goes with it. A lock left behind without its holder
  // would be taken over by the next active mode.
  if (ourActiveMode == this)
  {
    ourActiveMode = nullptr;
    ourActiveModeLocked = false;
    ourActiveModeWillUnlockIfRequested = false;
  }
  if (ourLastActiveMode == this)
    ourLastActiveMode = nullptr;
  if (ourNextActiveMode == this)
    ourNextActiveMode = nullptr;
  if (ourBroadcastActiveMode == this)
    ourBroadcastActiveMode = nullptr;
  ourModeDataMapMutex.lock();
  // Erasing by key takes out every command recorded under this name.
  ourModeDataMap.erase(myName);
  ourModeDataMapMutex.unlock();
  if (static_cast<RyServerMode *>(ourIdleMode) == this)
  {
    ourIdleModeMutex.lock();
    ourIdleMode = nullptr;
    ourIdleModeMutex.unlock();
  }
  // The idle mode was made for the others: it goes with the last of them,
  // and the process-wide record starts afresh.
  if (ourModes.size() == 1 && ourIdleMode != nullptr && ourModes.front() == ourIdleMode)
    delete ourIdleMode;
  // Deleting the idle mode runs this destructor a second time, nested in the first. Both then find
  // the list empty and reset the same values, after which a new first mode registers everything
  // again.
  if (ourModes.empty())
  {
    ourIdleModeCreated = false;
    ourUserTaskAdded = false;
    ourServerBase = nullptr;
    ourIsBusy = false;
    ourBroadcastActiveModeLocked = false;
    ourBroadcastActiveModeWillUnlockIfRequested = false;
  }
}

// Taking the mode out first keeps the list free of duplicates and moves a repeated request to the
// front: A asked for again in B, A gives A, B.
void RyServerMode::addRequested(RyServerMode *mode)
{
  ourRequestedActivateModes.remove(mode);
  ourRequestedActivateModes.push_front(mode);
}

void RyServerMode::removeRequested(RyServerMode *mode)
{
  ourRequestedActivateModes.remove(mode);
}

// Goes through unlockMode(), so it too has an effect only while this mode is the active one.
void RyServerMode::forceUnlock()
{
  RyLog::log(RyLog::Terse, "Mode %s being forcibly unlocked", myName.c_str());
  unlockMode();
}

// Only the active mode can lock. The argument says whether the lock should count as one that
// yields when another mode asks; calling again while locked just replaces that setting.
void RyServerMode::lockMode(bool willUnlockIfRequested)
{
  auto level = static_cast<RyLog::LogLevel>(myVerboseLogLevel);
  if (!myIsActive)
  {
    RyLog::log(level, "RyServerMode::lockMode: mode %s could not lock because it is not active",
               myName.c_str());
    return;
  }
  ourActiveModeLocked = true;
  ourActiveModeWillUnlockIfRequested = willUnlockIfRequested;
  RyLog::log(level, "Locked into %s mode, will unlock %s", myName.c_str(),
             willUnlockIfRequested ? "true" : "false");
  checkBroadcastModeInfoPacket();
}

void RyServerMode::unlockMode()
{
  auto level = static_cast<RyLog::LogLevel>(myVerboseLogLevel);
  // The test is for being active, not for being locked: an active mode without a lock passes and
  // has its flags cleared again, which causes no broadcast if nothing changed.
  if (!myIsActive)
  {
    RyLog::log(level,
               "RyServerMode::unlockMode: mode %s could not unlock because it is not locked",
               myName.c_str());
    return;
  }
  ourActiveModeLocked = false;
  ourActiveModeWillUnlockIfRequested = false;
  RyLog::log(level, "Unlocked from %s mode", myName.c_str());
  checkBroadcastModeInfoPacket();
}

// Answers for whichever mode is active, not for this object. With no active mode or no lock there
// is nothing to give up, so the answer is true.
bool RyServerMode::willUnlockIfRequested()
{
  return ourActiveMode == nullptr || !ourActiveModeLocked || ourActiveModeWillUnlockIfRequested;
}

// Returns true only if this mode has become the active one. On false it either waits in the list
// of requests or, if the idle mode is active and still has processing pending, has been turned
// away without being noted.
bool RyServerMode::baseActivate()
{
  auto level = static_cast<RyLog::LogLevel>(myVerboseLogLevel);
  // A locked mode may still activate itself again; the lock only keeps others out.
  if (ourActiveMode != nullptr && ourActiveMode != this && ourActiveModeLocked)
  {
    RyLog::log(level, "Could not switch to %s mode because of lock.", myName.c_str());
    RyLog::log(level, "Removing this (%s) from requested activate modes", myName.c_str());
    RyLog::log(level, "Mode %s wants to be activated, adding to requested activate modes.",
               myName.c_str());
    // Filed before the holder is asked to unlock. If the holder deactivates within that call,
    // baseDeactivate() already finds this mode at the front of the requests.
    addRequested(this);
    ourActiveMode->requestUnlock();
    return false;
  }
  RyServerMode *idle = ourIdleMode;
  if (this != idle && idle != nullptr && myServer != nullptr && myServer->isIdleProcessingPending())
  {
    // The idle mode is already doing its pending work, so it is left running and no request is
    // filed here. A mode tried from the list of requests keeps the place it has there.
    if (ourActiveMode == idle)
    {
      RyLog::log(level,
                 "Since idle already active didn't set nextActiveMode when mode %s tried to "
                 "activate, just returning",
                 myName.c_str());
      return false;
    }
    // Names idle as the successor before the active mode is stopped, so its baseDeactivate() does
    // not try the requests or defaults.
    ourNextActiveMode = idle;
    if (ourActiveMode != nullptr)
      RyLog::log(level,
                 "Setting nextActiveMode explicitly to idle mode from mode %s trying to activate "
                 "while %s is active",
                 myName.c_str(), ourActiveMode->getName());
    else
      RyLog::log(level,
                 "Setting nextActiveMode explicitly to idle mode from mode %s trying to activate "
                 "while no mode is active",
                 myName.c_str());
    if (ourActiveMode != nullptr)
    {
      // Must come before deactivate(), since baseDeactivate() clears ourActiveMode and the
      // interrupted mode could no longer be named.
      ourIdleMode->setModeInterrupted(ourActiveMode);
      ourActiveMode->deactivate();
    }
    RyLog::log(level, "Removing this (%s) from requested activate modes", myName.c_str());
    RyLog::log(level,
               "Mode %s wants to be activated, denying for now because of idle, but adding to "
               "requested activate modes",
               myName.c_str());
    // Filed before idle starts, so that the request is there for idle's own baseDeactivate() to
    // try when it ends.
    addRequested(this);
    idle->activate();
    return false;
  }

  // With the successor set, the baseDeactivate() of the old mode returns early and leaves the rest
  // of the handover to this method.
  ourNextActiveMode = this;
  if (ourActiveMode != nullptr)
    RyLog::log(level, "Setting nextActiveMode to mode %s (ourActiveMode %s)", myName.c_str(),
               ourActiveMode->getName());
  else
    RyLog::log(level, "Setting nextActiveMode to mode %s (ourActiveMode NULL)", myName.c_str());
  // Remembered here because ourActiveMode is cleared while the old mode deactivates.
  RyServerMode *previous = ourActiveMode;
  if (ourActiveMode != nullptr)
    ourActiveMode->deactivate();
  myIsActive = true;
  setActivityTimeToNow();
  // A mode that deactivated by itself before this one came has already
  // recorded itself as the last active one.
  if (previous != nullptr)
    ourLastActiveMode = previous;
  ourActiveMode = this;
  // Must be cleared once the handover is done. Left set, it would make the next baseDeactivate()
  // believe a successor is on its way and leave the robot without a mode.
  ourNextActiveMode = nullptr;
  RyLog::log(level, "Setting nextActiveMode to NULL");
  if (myRobot != nullptr)
  {
    // Ends the motion the previous mode may have commanded, so the new one starts from a robot
    // told to stop.
    myRobot->stop();
    myRobot->clearDirectCommands();
  }
  // The callbacks run after the state is switched, so they see this mode as the active one;
  // clients are told after that.
  myActivateCallbacks.invoke();
  RyLog::log(level, "Activated %s mode", myName.c_str());
  checkBroadcastModeInfoPacket();
  return true;
}

// Gives up the active state, runs the callbacks and then finds a successor in three steps: one
// already chosen, the requests from newest to oldest, the default modes in their order.
void RyServerMode::baseDeactivate()
{
  auto level = static_cast<RyLog::LogLevel>(myVerboseLogLevel);
  // Unlocking has to come before myIsActive is cleared, because unlockMode() refuses a mode that
  // is not active. A lock left on would also pass to the next mode.
  if (ourActiveMode == this && ourActiveModeLocked)
    unlockMode();
  myIsActive = false;
  if (ourActiveMode == this)
  {
    ourLastActiveMode = this;
    ourActiveMode = nullptr;
  }
  // By now no mode is active, and a callback that asks for ourLastActiveMode finds this one,
  // provided it was the active mode.
  myDeactivateCallbacks.invoke();
  mySingleShotDeactivateCallbacks.invoke();
  RyLog::log(level, "Deactivated %s mode", myName.c_str());

  if (ourNextActiveMode != nullptr)
  {
    RyLog::log(level, "Our next active mode %s, removing it from requested activate modes",
               ourNextActiveMode->getName());
    // The successor is about to run, so an older request of its own is dropped; otherwise it would
    // be tried again later. The other requests stay.
    removeRequested(ourNextActiveMode);
    RyLog::log(level, "Deactivate %s mode returns (3)", myName.c_str());
    return;
  }
  RyLog::log(level, "No next active mode %s", myName.c_str());
  // Tries one request per pass and takes it out whatever the result, so modes that refuse cannot
  // keep the loop going. With requests C, B, A, if C refuses and B starts, A is dropped untried.
  while (!ourRequestedActivateModes.empty())
  {
    RyServerMode *front = ourRequestedActivateModes.front();
    RyLog::log(level, "Trying to activate %s", front->getName());
    front->activate();
    // Idle took the place of the requested mode. The requests are kept, including the one just
    // tried, so they get their turn when idle deactivates.
    if (ourIdleMode != nullptr && ourActiveMode == ourIdleMode)
    {
      RyLog::log(level, "Idle mode activated instead, so leaving the requestedActivateModes alone");
      return;
    }
    RyLog::log(level, "Popping front of requested activate modes (%s)", front->getName());
    // The attempt can change the list itself, for example by filing a request at the front, so the
    // mode is popped only if it is still first and searched for otherwise.
    if (!ourRequestedActivateModes.empty() && ourRequestedActivateModes.front() == front)
      ourRequestedActivateModes.pop_front();
    else
      ourRequestedActivateModes.remove(front);
    if (ourActiveMode != nullptr)
    {
      RyLog::log(level, "and did, clearing requested activate modes (size = %i)",
                 static_cast<int>(ourRequestedActivateModes.size()));
      ourRequestedActivateModes.clear();
      RyLog::log(level, "Deactivate %s mode returns (1)", myName.c_str());
      return;
    }
  }
  RyLog::log(level,
             "Deactivate did not activate any modes, clearing requested activate modes (size = "
             "%i)",
             static_cast<int>(ourRequestedActivateModes.size()));
  ourRequestedActivateModes.clear();
  // Goes through a copy, since checkDefault() may run code that changes the list, and erasing the
  // current entry would break the loop.
  std::list<RyServerMode *> defaults = ourDefaultModes;
  for (RyServerMode *mode : defaults)
  {
    if (ourActiveMode != nullptr)
      break;
    RyLog::log(RyLog::Normal, "Checking default on %s mode", mode->getName());
    // It is left to the mode whether it starts; success shows only in ourActiveMode being set.
    mode->checkDefault();
    if (ourActiveMode != nullptr)
    {
      RyLog::log(level, "Deactivate %s mode returns (2)", myName.c_str());
      return;
    }
  }
  RyLog::log(level, "Deactivate %s mode returns (3)", myName.c_str());
}

// The order decides which default is asked first. Position 2 appends, 1 puts the mode in front,
// and other values are logged and treated like 1.
void RyServerMode::addAsDefaultMode(int position)
{
  RyLog::log(RyLog::Normal, "Mode %s added as default mode", myName.c_str());
  if (position == 2)
    ourDefaultModes.push_back(this);
  else
  {
    if (position != 1)
      RyLog::log(RyLog::Terse, "RyServerMode::addAsDefaultMode: bad list position.");
    ourDefaultModes.push_front(this);
  }
}

bool RyServerMode::addModeData(const char *name, const char *description,
                               RyFunctor2<RyServerClient *, RyNetPacket *> *functor,
                               const char *argumentDescription, const char *returnDescription,
                               const char *commandGroup, const char *dataFlags)
{
  // The command is recorded under the mode's name only if the server accepted it, so
  // getModeDataList() does not list commands that failed to register.
  if (myServer == nullptr || !myServer->addData(name, description, functor, argumentDescription,
                                                returnDescription, commandGroup, dataFlags))
  {
    RyLog::log(RyLog::Normal, "RyServerMode %s: Could not add mode data %s", myName.c_str(),
               name != nullptr ? name : "");
    return false;
  }
  ourModeDataMapMutex.lock();
  ourModeDataMap.emplace(myName, name);
  ourModeDataMapMutex.unlock();
  return true;
}

// The mutex keeps a reader in another thread from getting a half-written time. baseActivate()
// calls this as well, so a mode that has just started counts as busy.
void RyServerMode::setActivityTimeToNow()
{
  myActivityTimeMutex.lock();
  myActivityTime.setToNow();
  myHasSetActivityTime = true;
  myActivityTimeMutex.unlock();
}

RyTime RyServerMode::getActivityTime()
{
  myActivityTimeMutex.lock();
  RyTime ret = myActivityTime;
  myActivityTimeMutex.unlock();
  return ret;
}

// Gives -1 when no mode is active, which cannot be confused with 0 for activity within the last
// second.
int RyServerMode::getActiveModeActivityTimeSecSince()
{
  if (ourActiveMode == nullptr)
    return -1;
  return ourActiveMode->getActivityTime().secondsSince();
}

void RyServerMode::addActivateCallback(RyFunctor *functor, int position)
{
  myActivateCallbacks.addCallback(functor, position);
}

void RyServerMode::addDeactivateCallback(RyFunctor *functor, int position)
{
  myDeactivateCallbacks.addCallback(functor, position);
}

void RyServerMode::addSingleShotDeactivateCallback(RyFunctor *functor, int position)
{
  mySingleShotDeactivateCallbacks.addCallback(functor, position);
}

// Runs as a user task of the robot. It passes the turn to the active mode, or without one asks the
// defaults in order until one starts.
void RyServerMode::modeUserTask()
{
  if (ourActiveMode != nullptr)
    ourActiveMode->userTask();
  else
  {
    std::list<RyServerMode *> defaults = ourDefaultModes;
    for (RyServerMode *mode : defaults)
    {
      if (ourActiveMode != nullptr)
        break;
      RyLog::log(RyLog::Terse, "Checking default on %s mode", mode->getName());
      mode->checkDefault();
      if (ourActiveMode != nullptr)
        RyLog::log(RyLog::Normal, "Activated %s mode as default", ourActiveMode->getName());
    }
  }
  // Busy means activity less than 1000 ms ago: 999 ms still counts and 1000 ms does not. Without
  // an active mode the state is not busy.
  bool busy = ourActiveMode != nullptr && ourActiveMode->getActivityTime().msecSince() < 1000;
  // Broadcasts only when the state flips, not on every turn. Without a server the state is just
  // remembered for getModeBusy().
  if (busy != ourIsBusy && ourServerBase != nullptr)
  {
    ourIsBusy = busy;
    RyNetPacket packet(32005);
    packet.writeInt8(busy ? 1 : 0);
    ourServerBase->broadcastPacketTcp(&packet, "modeBusyChanged");
  }
  else
    ourIsBusy = busy;
}

// Writes the name, then the lock flag, then the will-unlock flag, the order announced to clients
// for getModeInfo. Without an active mode this is an empty name and two zeros.
void RyServerMode::buildModeInfoPacket(RyNetPacket *packet)
{
  packet->writeString(nameOf(ourActiveMode));
  bool active = ourActiveMode != nullptr;
  packet->writeUInt8(active && ourActiveModeLocked ? 1 : 0);
  packet->writeUInt8(active && ourActiveModeWillUnlockIfRequested ? 1 : 0);
}

// Sends the state only if mode, lock or willingness to unlock differs from what was last
// announced, so callers can use it freely after any change.
void RyServerMode::checkBroadcastModeInfoPacket()
{
  if (ourActiveMode == ourBroadcastActiveMode &&
      ourActiveModeLocked == ourBroadcastActiveModeLocked &&
      ourActiveModeWillUnlockIfRequested == ourBroadcastActiveModeWillUnlockIfRequested)
    return;
  // The active mode's own server comes first; the shared one serves when no mode is active or the
  // active one has none.
  RyServerBase *server = ourActiveMode != nullptr && ourActiveMode->myServer != nullptr
                           ? ourActiveMode->myServer
                           : ourServerBase;
  if (server != nullptr)
  {
    RyNetPacket packet(32005);
    buildModeInfoPacket(&packet);
    server->broadcastPacketTcp(&packet, "getModeInfo");
  }
  // Recorded even if there was no server to send through, so the same state is not tried again on
  // the next call.
  ourBroadcastActiveMode = ourActiveMode;
  ourBroadcastActiveModeLocked = ourActiveModeLocked;
  ourBroadcastActiveModeWillUnlockIfRequested = ourActiveModeWillUnlockIfRequested;
}

void RyServerMode::getModeDataList(RyServerClient *client, RyNetPacket *)
{
  if (client == nullptr)
    return;
  RyNetPacket reply(32005);
  // Held from the count to the last pair, so the number written first matches the pairs that
  // follow.
  ourModeDataMapMutex.lock();
  reply.writeUInt32(static_cast<uint32_t>(ourModeDataMap.size()));
  for (const auto &pair : ourModeDataMap)
  {
    reply.writeString(pair.first.c_str());
    reply.writeString(pair.second.c_str());
  }
  ourModeDataMapMutex.unlock();
  client->sendPacketTcp(&reply);
}

void RyServerMode::getModeInfo(RyServerClient *client, RyNetPacket *)
{
  if (client == nullptr)
    return;
  RyNetPacket reply(32005);
  // Built by the same method as the broadcast, so a client can read the reply and later notices
  // alike.
  buildModeInfoPacket(&reply);
  client->sendPacketTcp(&reply);
}

void RyServerMode::getModeBusy(RyServerClient *client, RyNetPacket *)
{
  if (client == nullptr)
    return;
  RyNetPacket reply(32005);
  // Reports the state as of the last modeUserTask() turn and does not measure the activity time
  // anew.
  reply.writeInt8(ourIsBusy ? 1 : 0);
  client->sendPacketTcp(&reply);
}
