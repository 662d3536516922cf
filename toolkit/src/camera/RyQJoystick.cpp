/*
 * Polls a joystick with a timer and passes its input to the current mode out of a list. Without a
 * connection the timer runs at the probe rate and a tick tries to open the joystick; once that
 * works, it runs at the connected rate. Buttons 5 and 6 move through the modes. A button held or
 * let go becomes press, drive and release calls on the mode, made with the commander of the robot
 * last set.
 */
#include "RyQJoystick.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QtDebug>

#include "RyJoyHandler.h"
#include "RyQEnv.h"
#include "RyQGlobal.h"
#include "RyQJoystickUserPrefs.h"
#include "RyQModalJoystick.h"
#include "RyQRobotCommander.h"
#include "RyQRobotToolkit.h"

RyQJoystick::RyQJoystick(bool isFollowingRobot)
  : QObject(QCoreApplication::instance()),
    myJoyHandler(std::make_unique<RyJoyHandler>(true, false))
{
  myIsConnected = myJoyHandler->init();
  myTimer = new QTimer(this);
  myTimer->setObjectName("JoystickTimer");
  connect(myTimer, &QTimer::timeout, this, &RyQJoystick::handleJoystick);
  // No connectionChanged is emitted for this first result, as nothing can be connected to the
  // signal yet; isConnected() gives the starting state.
  myTimer->start(myIsConnected ? CONNECTED_POLL_MS : PROBE_POLL_MS);
  qDebug("RyQJoystick::ctor() created QTimer: name = %s, id = %i", "JoystickTimer",
         myTimer->timerId());
  if (isFollowingRobot && RyQEnv::getIt() != nullptr)
    RyQEnv::getIt()->addRobotIdListener(this);
}

RyQJoystick::~RyQJoystick()
{
  qDebug("RyQJoystick::~RyQJoystick()");
  qDebug("RyQJoystick::dtor() timer %s, id = %i", "JoystickTimer", myTimer->timerId());
  myTimer->stop();
  // The list owns its modes. A mode taken out with isDelete false is no longer deleted here and
  // becomes the caller's.
  qDeleteAll(myModes);
  myModes.clear();
}

RyQJoystick *RyQJoystick::getIt()
{
  // Owned by the application object; made again should that one change
  // (tests make one application per process, the program too).
  static QPointer<RyQJoystick> joystick;
  if (joystick.isNull())
    joystick = new RyQJoystick(true);
  return joystick.data();
}

RyQJoystickUserPrefs *RyQJoystick::getUserPrefs(bool isPersistent)
{
  // isPersistent counts only when the object is made; later calls return the same one whatever
  // they pass.
  if (myUserPrefs == nullptr)
    myUserPrefs = new RyQJoystickUserPrefs(isPersistent, this);
  return myUserPrefs;
}

void RyQJoystick::setJoyHandler(std::unique_ptr<RyJoyHandler> joyHandler)
{
  if (!RYQ_ASSERT(joyHandler != nullptr))
    return;
  // The old reader is destroyed here, so a mode must not keep the pointer it got in an earlier
  // call.
  myJoyHandler = std::move(joyHandler);
  const bool wasConnected = myIsConnected;
  // The new reader starts as not connected, so listeners hear false for the old one before probe()
  // can report true for the new one.
  myIsConnected = false;
  if (wasConnected)
    emit connectionChanged(false);
  myTimer->start(PROBE_POLL_MS);
  probe();
}

void RyQJoystick::probe()
{
  if (!myJoyHandler->init())
    return;
  myTimer->start(CONNECTED_POLL_MS);
  // Set before the signal, so that a slot asking isConnected() gets true.
  myIsConnected = true;
  emit connectionChanged(true);
}

bool RyQJoystick::isConnected() { return myIsConnected; }

int RyQJoystick::robotId() { return myRobotId; }

void RyQJoystick::setRobotId(int robotId)
{
  myRobotId = robotId;
  RyQRobotToolkit *toolkit = RyQEnv::getIt()->getToolkit(robotId);
  // Null for a robot without a toolkit. The modes are still called then, so they have to cope with
  // a null commander.
  myCommander = toolkit != nullptr ? toolkit->getRobotCommander() : nullptr;
}

int RyQJoystick::getCurrentModeId()
{
  if (myCurrentIndex < 0 || myCurrentIndex >= myModes.size())
    return RyQModalJoystick::NULL_MODE_ID;
  return myModes.at(myCurrentIndex)->modeId();
}

QList<int> RyQJoystick::getModeIds()
{
  QList<int> ids;
  for (RyQModalJoystick *mode : myModes)
    ids.append(mode->modeId());
  return ids;
}

RyQModalJoystick *RyQJoystick::findMode(int modeId)
{
  if (modeId == RyQModalJoystick::NULL_MODE_ID)
    return nullptr;
  // addMode() does not reject an id already in the list; of such modes the one added first is
  // found.
  for (RyQModalJoystick *mode : myModes)
    if (mode->modeId() == modeId)
      return mode;
  return nullptr;
}

void RyQJoystick::addMode(RyQModalJoystick *joystick)
{
  if (!RYQ_ASSERT(joystick != NULL))
    return;
  if (!RYQ_ASSERT(joystick->modeId() != RyQModalJoystick::NULL_MODE_ID))
    return;
  myModes.append(joystick);
}

bool RyQJoystick::removeMode(int modeId, bool isDelete)
{
  RyQModalJoystick *mode = findMode(modeId);
  if (mode == nullptr)
    return false;
  const int index = static_cast<int>(myModes.indexOf(mode));
  myModes.removeAt(index);
  // Keeps the index on the same mode: with index 2 current, removing index 0 makes it 1. Removing
  // the current mode itself leaves none selected.
  if (index == myCurrentIndex)
    myCurrentIndex = -1;
  else if (index < myCurrentIndex)
    --myCurrentIndex;
  if (isDelete)
    delete mode;
  return true;
}

void RyQJoystick::clearModes(bool isDelete)
{
  if (isDelete)
    qDeleteAll(myModes);
  myModes.clear();
  myCurrentIndex = -1;
  myIsHandled = false;
  myIsReleased = false;
  emit modeChanged(RyQModalJoystick::NULL_MODE_ID);
}

void RyQJoystick::setCurrentMode(int modeId)
{
  RyQModalJoystick *mode = findMode(modeId);
  const int index = mode != nullptr ? static_cast<int>(myModes.indexOf(mode)) : -1;
  if (index == myCurrentIndex)
    return;
  if (myCurrentIndex >= 0 && myCurrentIndex < myModes.size())
  {
    // The mode being left goes first, so that a stop command it sends comes before anything from
    // the next mode.
    myModes.at(myCurrentIndex)->deactivate(myJoyHandler.get(), myCommander.data());
    if (mode != nullptr)
      mode->activate(myJoyHandler.get(), myCommander.data());
  }
  myCurrentIndex = index;
  // With both flags cleared, the new mode gets no release call until it has handled a held button.
  myIsReleased = false;
  myIsHandled = false;
  emit modeChanged(modeId);
}

void RyQJoystick::handleJoystick()
{
  if (myIsActiveWindowRequired && QApplication::activeWindow() == nullptr)
    return;
  if (!myIsConnected)
  {
    // Has to come before probe(), which sets the connected rate on success; afterwards it would
    // undo that.
    myTimer->start(PROBE_POLL_MS);
    probe();
    if (!myIsConnected)
      return;
  }
  if (!myJoyHandler->haveJoystick())
  {
    // Pulled out: say so once and look for it again slowly.
    myIsConnected = false;
    myTimer->start(PROBE_POLL_MS);
    emit connectionChanged(false);
    return;
  }

  RyJoyHandler *reader = myJoyHandler.get();
  const int count = static_cast<int>(myModes.size());
  int n = myCurrentIndex;
  RyQModalJoystick *working = nullptr;
  // A round moves at most one place, and an active mode ends the search. With three modes, index 0
  // current and button 5 held, an inactive mode 1 leads to a second round that tries mode 2, if
  // mode 1 allows the change. If no round finds a working mode, nothing is driven in this tick.
  for (int round = 0; round < count && working == nullptr; ++round)
  {
    RyQModalJoystick *current = (n >= 0 && n < count) ? myModes.at(n) : nullptr;
    if (reader->getButton(6))
    {
      // A mode may refuse to be left. It then stays the working one, without being asked
      // isActive().
      if (current != nullptr && !current->canChangeMode(true))
        working = current;
      else
        n = (count <= 2 || n <= 0) ? 0 : n - 1;
    }
    else if (reader->getButton(5))
    {
      // With two modes the buttons choose directly: 5 gives index 1 and 6 gives index 0. With more
      // they step and stop at the ends instead of wrapping round. From -1, no mode, the first step
      // lands on 0.
      if (current != nullptr && !current->canChangeMode(false))
        working = current;
      else if (count == 1)
        n = 0;
      else if (count == 2)
        n = 1;
      else
        n = n < count - 1 ? n + 1 : count - 1;
    }
    if (n != -1 && working == nullptr)
    {
      if (myModes.at(n)->isActive(myRobotId))
        working = myModes.at(n);
      else
        qDebug("%sJoystick mode %i is not active", RyQ::logPrefix(myRobotId),
               myModes.at(n)->modeId());
    }
  }

  if (n != myCurrentIndex)
  {
    // Through setCurrentMode, so that the mode left stops what it drove
    // and the change is announced (the joystick actions follow it).
    setCurrentMode(working != nullptr ? working->modeId() : RyQModalJoystick::NULL_MODE_ID);
  }
  if (working == nullptr)
    return;

  bool isHeld = false;
  for (unsigned int button = 1; button <= 6 && !isHeld; ++button)
    isHeld = reader->getButton(button);
  if (isHeld)
  {
    // The press call comes before the drive call because it clears the mode's released flag. The
    // robot modes skip their stop command while that flag is set, so without it a later release
    // would not stop the robot.
    if (myIsReleased || working->isReleased())
    {
      working->handlePress(reader, myCommander.data());
      myIsReleased = false;
    }
    working->handleJoystick(reader, myCommander.data());
    myIsHandled = true;
  }
  else if (myIsHandled && !myIsReleased)
  {
    // Called once for each letting go; myIsReleased blocks the following ticks until a button is
    // held again.
    working->handleRelease(reader, myCommander.data());
    myIsReleased = true;
  }
}
