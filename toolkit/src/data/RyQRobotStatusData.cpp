/*
 * Keeps the last reported status of one robot behind a mutex and turns changes into Qt signals. A
 * setter compares and stores under the lock; if something changed, it posts a data change and, for
 * figures with a signal of their own, an event made by postSignal(). customEvent() unpacks that
 * event on delivery and emits the matching signal, so the setters emit nothing themselves. The
 * start and end of a wait also drive a one-second countdown from there, which handleTimeout()
 * steps. Each getter locks on its own, so figures from separate calls may come from different
 * updates.
 */
#include "RyQRobotStatusData.h"

#include <QTimer>

#include "RyQEmitSignalEvent.h"
#include "RyQGlobal.h"
#include "RyQRobotCommands.h"

namespace {

// Indexed by item number, so the order must match the item constants. A list shorter than
// STATUS_ITEM_COUNT would still compile and leave null pointers at its end, which getItemKey()
// would hand out.
const char *const ITEM_KEYS[RyQRobotStatusData::STATUS_ITEM_COUNT] = {
    "statusSafeDriveData", "waitState",   "pauseState",      "pathPlannerStatus",
    "goalName",            "queryMotors", "locState",        "autoDockInfo",
    "deliveryState",       "modeBusyChanged", "idleProcessingPending", "mapChangeInProgress"};

// Only these two items have a wait value. The check must come before an item is used as an index
// into myWaitStates.
bool isWaitItem(int item)
{
  return item == RyQRobotStatusData::WAIT_ITEM || item == RyQRobotStatusData::PAUSE_ITEM;
}

// A wait value that starts a wait: a time limit or -1 (no limit).
bool isWaiting(int value) { return value > 0 || value == -1; }

// A missing parameter gives the fallback. For the range-checked states in customEvent() that is
// -1, which fails the check, so no signal goes out.
int paramInt(QVariant *param, int fallback) { return param != nullptr ? param->toInt() : fallback; }

} // namespace

// Safe drive and auto dock start as enabled, so a first report of true is no change and posts
// nothing. The wait states start as WAIT_NEVER_REPORTED, which keeps a robot that sent no wait
// value apart from one whose wait ended with 0.
RyQRobotStatusData::RyQRobotStatusData(int robotId, RyQDataProducer *producer)
  : myRobotId(robotId),
    myStatusProducer(producer),
    myIsSafeDriveEnabled(true),
    myWaitStates{0, WAIT_NEVER_REPORTED, WAIT_NEVER_REPORTED},
    myWaitTimer(nullptr),
    myWaitRemaining(0),
    myMotorsState(0),
    myLocalizationState(0),
    myLocalizationScore(0),
    myDeliveryFlag(false),
    myDeliveryState(0),
    myIsAutoDockEnabled(true),
    myIsBusy(false),
    myIsIdleProcessingPending(false),
    myIsMapChangeInProgress(false)
{
  for (bool &available : myItemAvailable)
    available = false;
  setObjectName("Robot Status Data");
  setProducer(producer);
  setBlockSignalsWithoutListeners(true);
  // Holds every signal emitted in this file, including waitRemainingChanged(), which has no event
  // id because handleTimeout() emits it directly.
  for (const char *signal :
       {SIGNAL(waitStarted(int,int)), SIGNAL(waitComplete(int,int)),
        SIGNAL(waitRemainingChanged(int)), SIGNAL(pathPlannerStatusChanged(QString)),
        SIGNAL(goalNameChanged(QString)), SIGNAL(motorsStateChanged(int)),
        SIGNAL(localizationStateChanged(int)), SIGNAL(deliveryStateChanged(int)),
        SIGNAL(deliveryRequestStatus(int,int)), SIGNAL(deliveryComplete(bool)),
        SIGNAL(busyChanged(bool)), SIGNAL(idleProcessingPendingChanged(bool)),
        SIGNAL(mapChangeInProgressChanged(bool))})
    addListenedSignal(signal);
}

RyQRobotStatusData::~RyQRobotStatusData() = default;

const char *RyQRobotStatusData::getItemKey(int item)
{
  return (item >= 0 && item < STATUS_ITEM_COUNT) ? ITEM_KEYS[item] : "";
}

int RyQRobotStatusData::robotId() { return myRobotId; }

QRecursiveMutex *RyQRobotStatusData::getMutex() { return &myMutex; }

bool RyQRobotStatusData::isItemAvailable(int item)
{
  if (item < 0 || item >= STATUS_ITEM_COUNT)
    return false;
  return lockedValue(myItemAvailable[item], "RyQRobotStatusData::isItemAvailable()");
}

bool RyQRobotStatusData::isSafeDriveEnabled()
{
  return lockedValue(myIsSafeDriveEnabled, "RyQRobotStatusData::isSafeDriveEnabled()");
}

int RyQRobotStatusData::getWaitState(int item)
{
  if (!isWaitItem(item))
    return WAIT_NEVER_REPORTED;
  return lockedValue(myWaitStates[item], "RyQRobotStatusData::getWaitState()");
}

// The two items are judged differently: a pause counts only while its value is -1, a wait also
// while it has a time limit. A value of 10 on the pause item alone gives false, on the wait item
// alone true, provided the item is available.
bool RyQRobotStatusData::isWaitingOrPaused()
{
  // One lock spans all the reads, so that availability and value belong to the same moment.
  lock("RyQRobotStatusData::isWaitingOrPaused()");
  const bool result =
      (myItemAvailable[PAUSE_ITEM] && myWaitStates[PAUSE_ITEM] == -1) ||
      (myItemAvailable[WAIT_ITEM] && isWaiting(myWaitStates[WAIT_ITEM]));
  unlock("RyQRobotStatusData::isWaitingOrPaused()");
  return result;
}

QString RyQRobotStatusData::getPathPlannerStatus()
{
  return RyQ::toQString(
      lockedValue(myPathPlannerStatus, "RyQRobotStatusData::getPathPlannerStatus()"));
}

QString RyQRobotStatusData::getGoalName()
{
  return RyQ::toQString(lockedValue(myGoalName, "RyQRobotStatusData::getGoalName()"));
}

int RyQRobotStatusData::getMotorsState()
{
  return lockedValue(myMotorsState, "RyQRobotStatusData::getMotorsState()");
}

int RyQRobotStatusData::getLocalizationState()
{
  return lockedValue(myLocalizationState, "RyQRobotStatusData::getLocalizationState()");
}

double RyQRobotStatusData::getLocalizationScore()
{
  return lockedValue(myLocalizationScore, "RyQRobotStatusData::getLocalizationScore()");
}

bool RyQRobotStatusData::getDeliveryFlag()
{
  return lockedValue(myDeliveryFlag, "RyQRobotStatusData::getDeliveryFlag()");
}

int RyQRobotStatusData::getDeliveryState()
{
  return lockedValue(myDeliveryState, "RyQRobotStatusData::getDeliveryState()");
}

QString RyQRobotStatusData::getDeliveryFrom()
{
  return RyQ::toQString(lockedValue(myDeliveryFrom, "RyQRobotStatusData::getDeliveryFrom()"));
}

QString RyQRobotStatusData::getDeliveryTo()
{
  return RyQ::toQString(lockedValue(myDeliveryTo, "RyQRobotStatusData::getDeliveryTo()"));
}

bool RyQRobotStatusData::isAutoDockEnabled()
{
  return lockedValue(myIsAutoDockEnabled, "RyQRobotStatusData::isAutoDockEnabled()");
}

int RyQRobotStatusData::getWaitRemaining()
{
  return lockedValue(myWaitRemaining, "RyQRobotStatusData::getWaitRemaining()");
}

bool RyQRobotStatusData::isBusy() { return lockedValue(myIsBusy, "RyQRobotStatusData::isBusy()"); }

bool RyQRobotStatusData::isIdleProcessingPending()
{
  return lockedValue(myIsIdleProcessingPending, "RyQRobotStatusData::isIdleProcessingPending()");
}

bool RyQRobotStatusData::isMapChangeInProgress()
{
  return lockedValue(myIsMapChangeInProgress, "RyQRobotStatusData::isMapChangeInProgress()");
}

// Packs a change for customEvent(). An invalid QVariant travels as a null pointer, so the
// receiving case has to allow for null.
void RyQRobotStatusData::postSignal(unsigned int signalId, const QVariant &first,
                                    const QVariant &second)
{
  postSignalEvent(new RyQEmitSignalEvent(signalId, first.isValid() ? new QVariant(first) : nullptr,
                                         second.isValid() ? new QVariant(second) : nullptr));
}

// Returns whether the caller should announce a change. Null is stored as empty text and counts as
// a change each time, even when the field is already empty; an equal text that is not null does
// not.
bool RyQRobotStatusData::storeText(std::string *field, const char *text, const char *lockerName)
{
  lock(lockerName);
  // The null test must stay first, because comparing a std::string with a null pointer is
  // undefined.
  const bool changed = text == nullptr || *field != text;
  if (changed)
    *field = text != nullptr ? text : "";
  unlock(lockerName);
  return changed;
}

// Comparing and storing happen under one lock, so if two threads set the same new value, just one
// of them sees a change and announces it.
bool RyQRobotStatusData::storeFlag(bool *field, bool value, const char *lockerName)
{
  lock(lockerName);
  const bool changed = *field != value;
  *field = value;
  unlock(lockerName);
  return changed;
}

void RyQRobotStatusData::setItemAvailable(int item, bool isAvailable)
{
  if (item < 0 || item >= STATUS_ITEM_COUNT)
    return;
  // Availability has no signal of its own; only the general data change tells of it.
  if (storeFlag(&myItemAvailable[item], isAvailable, "RyQRobotStatusData::setItemAvailable()"))
    postDataChanged();
}

void RyQRobotStatusData::setSafeDriveEnabled(bool isEnabled)
{
  lock("RyQRobotStatusData::setSafeDriveEnabled()");
  const bool changed = myIsSafeDriveEnabled != isEnabled;
  if (changed)
  {
    // Logged only on a real change, so repeated reports of the same value do not fill the log.
    qDebug("RyQRobotStatusData::setSafeDriveEnabled(%i)", isEnabled ? 1 : 0);
    myIsSafeDriveEnabled = isEnabled;
  }
  unlock("RyQRobotStatusData::setSafeDriveEnabled()");
  if (changed)
    postDataChanged();
}

// Stores a wait value and announces the start or end of a wait. Going from 0 to 30 posts a start
// with 30, from 30 to -1 another start, and back to 0 a completion. A change to
// WAIT_NEVER_REPORTED is neither and posts only the data change.
void RyQRobotStatusData::setWaitState(int item, int value)
{
  if (!isWaitItem(item))
    return;
  lock("RyQRobotStatusData::setWaitState()");
  // An unchanged value leaves before any event is posted, so a repeated report does not restart
  // the countdown.
  if (myWaitStates[item] == value)
  {
    unlock("RyQRobotStatusData::setWaitState()");
    return;
  }
  myWaitStates[item] = value;
  unlock("RyQRobotStatusData::setWaitState()");
  postDataChanged();
  if (isWaiting(value))
    postSignal(WAIT_STARTED_SIGNAL_ID, item, value);
  else if (value != WAIT_NEVER_REPORTED)
    postSignal(WAIT_COMPLETE_SIGNAL_ID, item, value);
}

void RyQRobotStatusData::setPathPlannerStatus(const char *status)
{
  if (!storeText(&myPathPlannerStatus, status, "RyQRobotStatusData::setPathPlannerStatus()"))
    return;
  postDataChanged();
  postSignal(PATH_PLANNER_STATUS_SIGNAL_ID, RyQ::toQString(status != nullptr ? status : ""));
}

void RyQRobotStatusData::setGoalName(const char *goalName)
{
  if (!storeText(&myGoalName, goalName, "RyQRobotStatusData::setGoalName()"))
    return;
  postDataChanged();
  postSignal(GOAL_NAME_SIGNAL_ID, RyQ::toQString(goalName != nullptr ? goalName : ""));
}

// Stores any number, but customEvent() emits the signal only for 0 up to MOTORS_STATE_COUNT - 1. A
// state outside that range is still returned by getMotorsState() and still posts a data change.
void RyQRobotStatusData::setMotorsState(int state)
{
  lock("RyQRobotStatusData::setMotorsState()");
  const bool changed = myMotorsState != state;
  myMotorsState = state;
  unlock("RyQRobotStatusData::setMotorsState()");
  if (!changed)
    return;
  postSignal(MOTORS_STATE_SIGNAL_ID, state);
  postDataChanged();
}

// Works like setMotorsState(), with LOCALIZATION_STATE_COUNT as the limit checked on delivery.
void RyQRobotStatusData::setLocalizationState(int state)
{
  lock("RyQRobotStatusData::setLocalizationState()");
  const bool changed = myLocalizationState != state;
  myLocalizationState = state;
  unlock("RyQRobotStatusData::setLocalizationState()");
  if (!changed)
    return;
  postSignal(LOCALIZATION_STATE_SIGNAL_ID, state);
  postDataChanged();
}

void RyQRobotStatusData::setLocalizationScore(double score)
{
  lock("RyQRobotStatusData::setLocalizationScore()");
  // A NaN score is unequal to itself, so each report of it counts as a change.
  const bool changed = !(myLocalizationScore == score);
  myLocalizationScore = score;
  unlock("RyQRobotStatusData::setLocalizationScore()");
  if (changed)
    postDataChanged();
}

// The four delivery figures are compared and stored together under one lock, so no reader that
// holds it sees a new state beside old texts. A null text is stored as empty and counts as a
// change each time.
void RyQRobotStatusData::setDeliveryState(bool flag, int state, const char *from, const char *to)
{
  lock("RyQRobotStatusData::setDeliveryState()");
  const bool unchanged = myDeliveryFlag == flag && myDeliveryState == state && from != nullptr &&
                         to != nullptr && myDeliveryFrom == from && myDeliveryTo == to;
  if (!unchanged)
  {
    myDeliveryFlag = flag;
    myDeliveryState = state;
    myDeliveryFrom = from != nullptr ? from : "";
    myDeliveryTo = to != nullptr ? to : "";
  }
  unlock("RyQRobotStatusData::setDeliveryState()");
  if (unchanged)
    return;
  // Posted also when only the flag or a text changed, so listeners can receive the same state
  // twice in a row. The other figures have to be read through the getters.
  postSignal(DELIVERY_STATE_SIGNAL_ID, state);
  postDataChanged();
}

// Passes the status on without storing it, so no getter can give it afterwards. customEvent()
// drops commands other than the three delivery commands, and statuses outside their range.
void RyQRobotStatusData::notifyDeliveryRequestStatus(int command, int status)
{
  postSignal(DELIVERY_REQUEST_STATUS_SIGNAL_ID, command, status);
}

void RyQRobotStatusData::notifyDeliveryComplete(bool flag)
{
  postSignal(DELIVERY_COMPLETE_SIGNAL_ID, flag);
}

void RyQRobotStatusData::setAutoDockEnabled(bool isEnabled)
{
  if (storeFlag(&myIsAutoDockEnabled, isEnabled, "RyQRobotStatusData::setAutoDockEnabled()"))
    postDataChanged();
}

void RyQRobotStatusData::setBusy(bool isBusy)
{
  if (!storeFlag(&myIsBusy, isBusy, "RyQRobotStatusData::setBusy()"))
    return;
  postSignal(BUSY_SIGNAL_ID, isBusy);
  postDataChanged();
}

void RyQRobotStatusData::setIdleProcessingPending(bool isPending)
{
  if (!storeFlag(&myIsIdleProcessingPending, isPending,
                 "RyQRobotStatusData::setIdleProcessingPending()"))
    return;
  postSignal(IDLE_PROCESSING_PENDING_SIGNAL_ID, isPending);
  postDataChanged();
}

void RyQRobotStatusData::setMapChangeInProgress(bool isInProgress)
{
  if (!storeFlag(&myIsMapChangeInProgress, isInProgress,
                 "RyQRobotStatusData::setMapChangeInProgress()"))
    return;
  postSignal(MAP_CHANGE_IN_PROGRESS_SIGNAL_ID, isInProgress);
  postDataChanged();
}

// One step of the countdown, called by the timer and also directly by startWaitCountdown() and
// customEvent(). To cancel a countdown they set myWaitRemaining to 0 and call this: the value goes
// to -1, is clamped to 0, and 0 is emitted and the timer stopped.
void RyQRobotStatusData::handleTimeout()
{
  lock("RyQRobotStatusData::handleTimeout()");
  --myWaitRemaining;
  if (myWaitRemaining <= 0)
    myWaitRemaining = 0;
  // Copied under the lock, so that the signal and the stop test use the same number even if the
  // field changes meanwhile.
  const int remaining = myWaitRemaining;
  unlock("RyQRobotStatusData::handleTimeout()");
  emit waitRemainingChanged(remaining);
  // The timer does not exist before the first start on WAIT_ITEM, yet a pause or a completion can
  // lead here earlier.
  if (remaining == 0 && myWaitTimer != nullptr)
    myWaitTimer->stop();
}

// Called while an event is handled, hence in this object's own thread, as a child QTimer requires.
// A limit of 5 emits 5 at once, then 4, 3, 2, 1 and 0 a second apart. A value of -1 stays as the
// remaining time and starts no timer.
void RyQRobotStatusData::startWaitCountdown(int item, int value)
{
  // Held across handleTimeout(), which locks again. That works because the mutex is recursive; a
  // plain one would deadlock here.
  lock("RyQRobotStatusData::startWaitCountdown()");
  if (item == WAIT_ITEM)
  {
    myWaitRemaining = value;
    if (myWaitTimer == nullptr)
    {
      // Created once and reused for later waits; as a child of this object it is deleted with it.
      myWaitTimer = new QTimer(this);
      connect(myWaitTimer, &QTimer::timeout, this, &RyQRobotStatusData::handleTimeout);
    }
    if (value > 0)
    {
      // One more than the limit: the first step at once shows the limit.
      myWaitRemaining = value + 1;
      handleTimeout();
      // Starting a timer that already runs begins its interval afresh, so a new limit gets a full
      // first second.
      myWaitTimer->start(1000);
    }
  }
  else
  {
    // A start on the pause item has no countdown: the remaining time drops to 0 and a running
    // timer stops.
    myWaitRemaining = 0;
    handleTimeout();
  }
  unlock("RyQRobotStatusData::startWaitCountdown()");
}

void RyQRobotStatusData::customEvent(QEvent *event)
{
  if (!RYQ_ASSERT(event != NULL))
    return;
  RyQEmitSignalEvent *signalEvent = RyQEmitSignalEvent::fromEvent(event);
  // The ids handled here form one closed range. A new id must lie between these two and have a
  // case below, or the event goes to the base class.
  if (signalEvent == nullptr || signalEvent->getSignalId() < WAIT_STARTED_SIGNAL_ID ||
      signalEvent->getSignalId() > MAP_CHANGE_IN_PROGRESS_SIGNAL_ID)
  {
    RyQDataSubject::customEvent(event);
    return;
  }
  QVariant *first = signalEvent->getSignalParam();
  QVariant *second = signalEvent->getSignalParam2();
  switch (signalEvent->getSignalId())
  {
  case WAIT_STARTED_SIGNAL_ID:
  {
    const int item = paramInt(first, 1);
    const int value = paramInt(second, 0);
    qDebug("%sRyQRobotStatusData::customEvent emit waitStarted(%i, %i)", RyQ::logPrefix(myRobotId),
           item, value);
    emit waitStarted(item, value);
    startWaitCountdown(item, value);
    break;
  }
  case WAIT_COMPLETE_SIGNAL_ID:
  {
    const int item = paramInt(first, 1);
    const int value = paramInt(second, 0);
    qDebug("RyQRobotStatusData::customEvent emit waitComplete(%i, %i)", item, value);
    emit waitComplete(item, value);
    lock("RyQRobotStatusData::customEvent()");
    // Completion of either item, wait or pause, ends the countdown.
    myWaitRemaining = 0;
    handleTimeout();
    unlock("RyQRobotStatusData::customEvent()");
    break;
  }
  case PATH_PLANNER_STATUS_SIGNAL_ID:
    emit pathPlannerStatusChanged(first != nullptr ? first->toString() : QString(""));
    break;
  case GOAL_NAME_SIGNAL_ID:
    emit goalNameChanged(first != nullptr ? first->toString() : QString(""));
    break;
  case MOTORS_STATE_SIGNAL_ID:
  {
    const int state = paramInt(first, -1);
    if (RYQ_ASSERT((state >= 0) && (state < MOTORS_STATE_COUNT)))
      emit motorsStateChanged(state);
    break;
  }
  case LOCALIZATION_STATE_SIGNAL_ID:
  {
    const int state = paramInt(first, -1);
    if (RYQ_ASSERT((state >= 0) && (state < LOCALIZATION_STATE_COUNT)))
      emit localizationStateChanged(state);
    break;
  }
  case DELIVERY_STATE_SIGNAL_ID:
  {
    const int state = paramInt(first, -1);
    if (RYQ_ASSERT((state >= 0) && (state < DELIVERY_STATE_COUNT)))
      emit deliveryStateChanged(state);
    break;
  }
  case DELIVERY_REQUEST_STATUS_SIGNAL_ID:
  {
    const int command = paramInt(first, -1);
    const int status = paramInt(second, -1);
    if (!RYQ_ASSERT((command == RyQRobotCommands::CALL_TO_DELIVER) ||
                    (command == RyQRobotCommands::CHANGE_DELIVERY) ||
                    (command == RyQRobotCommands::CANCEL_DELIVERY)))
      break;
    if (!RYQ_ASSERT((status >= 0) && (status < DELIVERY_REQUEST_STATUS_COUNT)))
      break;
    emit deliveryRequestStatus(command, status);
    break;
  }
  case DELIVERY_COMPLETE_SIGNAL_ID:
    // A missing parameter reads as false, here and in the flag cases below.
    emit deliveryComplete(first != nullptr && first->toBool());
    break;
  case BUSY_SIGNAL_ID:
    emit busyChanged(first != nullptr && first->toBool());
    break;
  case IDLE_PROCESSING_PENDING_SIGNAL_ID:
    emit idleProcessingPendingChanged(first != nullptr && first->toBool());
    break;
  case MAP_CHANGE_IN_PROGRESS_SIGNAL_ID:
    emit mapChangeInProgressChanged(first != nullptr && first->toBool());
    break;
  default:
    RyQDataSubject::customEvent(event);
    break;
  }
}
