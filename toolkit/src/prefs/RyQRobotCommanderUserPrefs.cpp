/*
 * Holds the keyboard drive settings and the per-command confirmation flags, and carries them
 * between memory and a QSettings store. Command ids index the flag array, and one map turns them
 * into storage keys. The setters emit prefsChanged when a value really changes, and loading goes
 * through them, while saving, copying and resetting work on the members directly. A persistent
 * object loads itself during construction and saves itself when the application is about to quit.
 */
#include "RyQRobotCommanderUserPrefs.h"

#include <QCoreApplication>
#include <QSettings>
#include <map>

#include "RyQGlobal.h"
#include "RyQRobotCommands.h"

namespace {

// The numbers are the command ids themselves. Changing the text of a command that users can alter
// loses the answer stored under the old text. Id 41 has no entry, so getCommandKey gives a null
// string for it.
const std::map<int, QString> &commandKeys()
{
  // Built once, on first use (function-local statics are thread-safe).
  static const std::map<int, QString> keys = {
      {0, "/stopCmd"},
      {1, "/homeCmd"},
      {2, "/followCmd"},
      {3, "/wanderCmd"},
      {4, "/tourGoalsCmd"},
      {5, "/dockCmd"},
      {6, "/undockCmd"},
      {7, "/driveCmd"},
      {8, "/ratioDriveCmd"},
      {9, "/goToPointCmd"},
      {10, "/goToGoalCmd"},
      {11, "/patrolRouteCmd"},
      {12, "/patrolRouteCountCmd"},
      {13, "/patrolRouteFromIndexCmd"},
      {14, "/resumePatrolRouteCmd"},
      {15, "/goToRouteGoalCmd"},
      {16, "/goToIndexedRouteGoalCmd"},
      {17, "/callToDeliverCmd"},
      {18, "/changeDeliveryCmd"},
      {19, "/cancelDeliveryCmd"},
      {20, "/pauseSchedulerCmd"},
      {21, "/resumeSchedulerCmd"},
      {22, "/setSafeDriveCmd"},
      {23, "/resetToHomeCmd"},
      {24, "/reloadConfigCmd"},
      {25, "/localizeToPointCmd"},
      {26, "/cancelWaitCmd"},
      {27, "/cancelPauseCmd"},
      {28, "/enableMotorsCmd"},
      {29, "/setAutoDockCmd"},
      {30, "/shutdownCmd"},
      {31, "/startMappingCmd"},
      {32, "/stopMappingCmd"},
      {33, "/setMOTDCmd"},
      {34, "/setSelfID"},
      {35, "/setNearestGoal"},
      {36, "/stopAllCmd"},
      {37, "/resetCameraCmd"},
      {38, "/driveCameraCmd"},
      {39, "/setCameraAbsoluteCmd"},
      {40, "/setCameraPercentCmd"},
      {42, "/audioSayCmd"},
      {43, "/audioPlayCmd"},
  };
  return keys;
}

constexpr int SHUTDOWN = 30;
constexpr int STOP_ALL_ROBOTS = 36;

} // namespace

RyQRobotCommanderUserPrefs::RyQRobotCommanderUserPrefs(bool isPersistent, QObject *parent,
                                                       const char *name)
  : RyQUserPrefs(parent, name),
    myForwardKeyVelocity(500),
    myReverseKeyVelocity(200),
    myTurnKeyVelocity(50),
    myKeyThrottleRatio(50),
    myKeyDriveSendInterval(100)
{
  // The defaults must be in place before reading: doReadState touches a flag only where the store
  // holds a readable value, so a flag missing there keeps what is set here.
  for (int id = 0; id < COMMAND_COUNT; ++id)
    myConfirmCommands[id] = isConfirmedByDefault(id);
  if (isPersistent)
  {
    readState();
    // Without an application object there is no aboutToQuit signal to connect to, and saveState
    // then has to be called explicitly.
    if (QCoreApplication::instance() != nullptr)
      connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this,
              &RyQUserPrefs::saveState);
  }
}

RyQRobotCommanderUserPrefs::~RyQRobotCommanderUserPrefs() = default;

// Through isChangeable this also decides which commands a user may alter. An id added here becomes
// confirmed by default and is stored under /ConfirmCmds as well, so it needs an entry in
// commandKeys too.
bool RyQRobotCommanderUserPrefs::isConfirmedByDefault(int commandId)
{
  switch (commandId)
  {
  case 18: // CHANGE_DELIVERY
  case 19: // CANCEL_DELIVERY
  case 22: // SET_SAFE_DRIVE
  case 23: // RESET_TO_HOME
  case 24: // RELOAD_CONFIG
  case 25: // LOCALIZE_TO_POINT
  case 27: // CANCEL_PAUSE
  case 29: // SET_AUTO_DOCK
  case SHUTDOWN:
  case 32: // STOP_MAPPING
  case STOP_ALL_ROBOTS:
    return true;
  default:
    return false;
  }
}

// Leaves nine of the eleven confirmed commands: 18, 19, 22 to 25, 27, 29 and 32. Ids 30 and 36
// stay confirmed whatever is asked for. An id the switch does not name, such as -1, gives false.
bool RyQRobotCommanderUserPrefs::isChangeable(int commandId)
{
  return isConfirmedByDefault(commandId) && commandId != SHUTDOWN &&
         commandId != STOP_ALL_ROBOTS;
}

QString RyQRobotCommanderUserPrefs::getCommandKey(int commandId)
{
  const auto found = commandKeys().find(commandId);
  return found == commandKeys().end() ? QString() : found->second;
}

bool RyQRobotCommanderUserPrefs::isConfirmCommand(int commandId) const
{
  // Keeps the index inside the array: -1 and COMMAND_COUNT are answered with false.
  if (commandId < 0 || commandId >= COMMAND_COUNT)
    return false;
  return myConfirmCommands[commandId];
}

// The result tells whether the command may be altered, not whether its flag changed: setting the
// present value again returns true without a signal.
bool RyQRobotCommanderUserPrefs::setConfirmCommand(int commandId, bool isConfirm)
{
  // Serves as the range check too, since an id unknown to isConfirmedByDefault is refused before
  // the array is touched.
  if (!isChangeable(commandId))
    return false;
  if (myConfirmCommands[commandId] != isConfirm)
  {
    myConfirmCommands[commandId] = isConfirm;
    emit prefsChanged();
  }
  return true;
}

// Works on the array instead of calling setConfirmCommand, so that several altered flags lead to a
// single prefsChanged, and no altered flag to none.
void RyQRobotCommanderUserPrefs::resetAllConfirmCommands()
{
  bool isChanged = false;
  for (int id = 0; id < COMMAND_COUNT; ++id)
  {
    const bool isConfirm = isConfirmedByDefault(id);
    if (myConfirmCommands[id] != isConfirm)
    {
      myConfirmCommands[id] = isConfirm;
      isChanged = true;
    }
  }
  if (isChanged)
    emit prefsChanged();
}

// Returns true only when the value was changed. With 500 held, 500 returns false quietly, -5 fails
// the assertion and leaves 500, and 300 is stored and signalled. Zero is accepted.
bool RyQRobotCommanderUserPrefs::setVelocity(int *member, int vel)
{
  if (vel == *member)
    return false;
  if (!RYQ_ASSERT(vel >= 0))
    return false;
  *member = vel;
  emit prefsChanged();
  return true;
}

void RyQRobotCommanderUserPrefs::setForwardKeyVelocity(int vel)
{
  setVelocity(&myForwardKeyVelocity, vel);
}

void RyQRobotCommanderUserPrefs::setReverseKeyVelocity(int vel)
{
  setVelocity(&myReverseKeyVelocity, vel);
}

void RyQRobotCommanderUserPrefs::setTurnKeyVelocity(int vel)
{
  setVelocity(&myTurnKeyVelocity, vel);
}

void RyQRobotCommanderUserPrefs::setKeyThrottleRatio(int r)
{
  if (r == myKeyThrottleRatio)
    return;
  // Both limits are allowed values. A ratio outside them leaves the old one in force and sends no
  // signal.
  if (!RYQ_ASSERT((r >= RyQRobotCommands::MIN_THROTTLE_RATIO) &&
                  (r <= RyQRobotCommands::MAX_THROTTLE_RATIO)))
    return;
  myKeyThrottleRatio = r;
  emit prefsChanged();
}

void RyQRobotCommanderUserPrefs::setKeyDriveSendInterval(int interval)
{
  if (interval == myKeyDriveSendInterval)
    return;
  myKeyDriveSendInterval = interval;
  emit prefsChanged();
}

// Copies the flags of the fixed commands as well, and signals once even if nothing differs. A null
// pointer or an object of another type gives false and leaves this object untouched.
bool RyQRobotCommanderUserPrefs::copyFrom(RyQUserPrefs *other)
{
  auto *prefs = dynamic_cast<RyQRobotCommanderUserPrefs *>(other);
  if (prefs == nullptr)
    return false;
  myForwardKeyVelocity = prefs->myForwardKeyVelocity;
  myReverseKeyVelocity = prefs->myReverseKeyVelocity;
  myTurnKeyVelocity = prefs->myTurnKeyVelocity;
  myKeyThrottleRatio = prefs->myKeyThrottleRatio;
  myKeyDriveSendInterval = prefs->myKeyDriveSendInterval;
  for (int id = 0; id < COMMAND_COUNT; ++id)
    myConfirmCommands[id] = prefs->myConfirmCommands[id];
  emit prefsChanged();
  return true;
}

RyQUserPrefs *RyQRobotCommanderUserPrefs::clone()
{
  // Not persistent, so the copy neither loads from the store nor writes to it at quit.
  auto *copy = new RyQRobotCommanderUserPrefs(false);
  copy->copyFrom(this);
  return copy;
}

RyQUserPrefs *RyQRobotCommanderUserPrefs::createDefault()
{
  return new RyQRobotCommanderUserPrefs(false);
}

QString RyQRobotCommanderUserPrefs::getGroup() { return QStringLiteral("/RobotCmdPrefs"); }

// A failed entry is only logged and the following ones are still tried; saveState judges the
// outcome from the store itself.
void RyQRobotCommanderUserPrefs::doSaveState(QSettings *settings)
{
  if (!writeEntry(settings, QStringLiteral("/forwardVel"), myForwardKeyVelocity))
    qDebug("RyQRobotCommanderUserPrefs::saveState() error saving forwardKeyVelocity");
  if (!writeEntry(settings, QStringLiteral("/reverseVel"), myReverseKeyVelocity))
    qDebug("RyQRobotCommanderUserPrefs::saveState() error saving reverseKeyVelocity");
  if (!writeEntry(settings, QStringLiteral("/turnVel"), myTurnKeyVelocity))
    qDebug("RyQRobotCommanderUserPrefs::saveState() error saving turnKeyVelocity");
  if (!writeEntry(settings, QStringLiteral("/keyThrottle"), myKeyThrottleRatio))
    qDebug("RyQRobotCommanderUserPrefs::saveState() error saving keyThrottleRatio");
  if (!writeEntry(settings, QStringLiteral("/keyDriveSendInterval"), myKeyDriveSendInterval))
    qDebug("RyQRobotCommanderUserPrefs::saveState() error saving keyDriveSendInterval");
  settings->beginGroup(QStringLiteral("/ConfirmCmds"));
  for (int id = 0; id < COMMAND_COUNT; ++id)
  {
    // Commands with a fixed answer are left out here and in doReadState, so editing the store by
    // hand cannot turn off the confirmation of 30 or 36.
    if (isChangeable(id))
      writeEntry(settings, getCommandKey(id), myConfirmCommands[id]);
  }
  settings->endGroup();
}

void RyQRobotCommanderUserPrefs::doReadState(QSettings *settings)
{
  // Through the setters, so that values out of range are refused.
  setForwardKeyVelocity(readNumEntry(settings, QStringLiteral("/forwardVel"), myForwardKeyVelocity));
  // A missing entry comes back as the present value, which the setter takes as no change, so no
  // signal is sent for it.
  setReverseKeyVelocity(readNumEntry(settings, QStringLiteral("/reverseVel"), myReverseKeyVelocity));
  setTurnKeyVelocity(readNumEntry(settings, QStringLiteral("/turnVel"), myTurnKeyVelocity));
  // A repeat interval of 0 or less would send drive commands without pause.
  const int interval =
      readNumEntry(settings, QStringLiteral("/keyDriveSendInterval"), myKeyDriveSendInterval);
  // The setter takes any number, so the check is made here. A stored 0 is logged and the present
  // interval stays, 100 in a new object.
  if (interval > 0)
    setKeyDriveSendInterval(interval);
  else
    qWarning("RyQRobotCommanderUserPrefs::readState() ignoring keyDriveSendInterval %i",
             interval);
  setKeyThrottleRatio(readNumEntry(settings, QStringLiteral("/keyThrottle"), myKeyThrottleRatio));
  settings->beginGroup(QStringLiteral("/ConfirmCmds"));
  for (int id = 0; id < COMMAND_COUNT; ++id)
  {
    if (!isChangeable(id))
      continue;
    bool ok = false;
    const bool isConfirm = readBoolEntry(settings, getCommandKey(id), true, &ok);
    // The default of true passed above never reaches the flag, because ok is set only for an entry
    // that was found and could be read as a boolean.
    if (ok)
      setConfirmCommand(id, isConfirm);
  }
  settings->endGroup();
}
