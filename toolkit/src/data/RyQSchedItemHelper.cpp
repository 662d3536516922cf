/*
 * Holds the schedule values of an item on behalf of the data subject that owns it, and announces
 * their changes. A setter stores its value through storeValue() and, if it really changed, calls
 * announce(), which has the owner report a data change and may post an event to the helper.
 * customEvent() turns that event into a signal, which connectToOwner() has chained to the owner's
 * signal of the same name. Until connectToOwner() has run, signals are blocked and the setters
 * store silently.
 */
#include "RyQSchedItemHelper.h"

#include <QCoreApplication>

#include "RyQDataSubject.h"
#include "RyQEmitSignalEvent.h"
#include "RyQGlobal.h"

// As a QObject child the helper moves to another thread together with its owner. The owners hold
// it as a member, so it is destroyed, and leaves the child list, before the owner's QObject part
// deletes its children.
RyQSchedItemHelper::RyQSchedItemHelper(RyQDataSubject *owner, int defaultDuration)
  : QObject(owner),
    myOwner(owner),
    myDuration(defaultDuration),
    myIsFixedDuration(false),
    myStatus(0)
{
  blockSignals(true);
}

RyQSchedItemHelper::~RyQSchedItemHelper() = default;

void RyQSchedItemHelper::connectToOwner()
{
  // The owners are the item classes, which declare these signals; they
  // are reached by name because the helper serves all of them.
  connect(this, SIGNAL(timeChanged()), myOwner, SIGNAL(timeChanged()));
  connect(this, SIGNAL(durationChanged(int)), myOwner, SIGNAL(durationChanged(int)));
  connect(this, SIGNAL(statusChanged(int)), myOwner, SIGNAL(statusChanged(int)));
  // Unblocking comes last; from here on the setters announce changes.
  blockSignals(false);
}

void RyQSchedItemHelper::copySchedValues(RyQSchedItemHelper *target)
{
  if (!RYQ_ASSERT(target != NULL))
    return;
  // Both locks are held throughout, so the six values belong to the same moment. They are written
  // straight to the target's fields, so the target announces nothing, whether its signals are
  // blocked or not.
  myOwner->lock("RyQSchedItemHelper::copySchedValues()");
  target->myOwner->lock("RyQSchedItemHelper::copySchedValues()");
  target->myTime = myTime;
  target->myDuration = myDuration;
  target->myIsFixedDuration = myIsFixedDuration;
  target->myStatus = myStatus;
  target->myFirstReportedTime = myFirstReportedTime;
  target->mySecondReportedTime = mySecondReportedTime;
  target->myOwner->unlock("RyQSchedItemHelper::copySchedValues()");
  myOwner->unlock("RyQSchedItemHelper::copySchedValues()");
}

QDateTime RyQSchedItemHelper::time()
{
  return myOwner->lockedValue(myTime, "RyQSchedItemHelper::time()");
}

int RyQSchedItemHelper::duration()
{
  return myOwner->lockedValue(myDuration, "RyQSchedItemHelper::duration()");
}

bool RyQSchedItemHelper::isFixedDuration()
{
  return myOwner->lockedValue(myIsFixedDuration, "RyQSchedItemHelper::isFixedDuration()");
}

int RyQSchedItemHelper::status()
{
  return myOwner->lockedValue(myStatus, "RyQSchedItemHelper::status()");
}

QDateTime RyQSchedItemHelper::firstReportedTime()
{
  return myOwner->lockedValue(myFirstReportedTime, "RyQSchedItemHelper::firstReportedTime()");
}

QDateTime RyQSchedItemHelper::secondReportedTime()
{
  return myOwner->lockedValue(mySecondReportedTime, "RyQSchedItemHelper::secondReportedTime()");
}

namespace {

bool isSame(int a, int b) { return a == b; }

bool isSame(bool a, bool b) { return a == b; }

/// Date and time compared as they are: schedule times often have no date,
/// and QDateTime counts every such time equal to every other.
bool isSame(const QDateTime &a, const QDateTime &b)
{
  // Two times without a date, 08:00 and 09:00, have equal invalid dates but different clock times,
  // so they count as different. A time zone is not compared.
  return a.date() == b.date() && a.time() == b.time();
}

/// Sets the value under the owner's lock; true when it changed.
template <typename T>
bool storeValue(RyQDataSubject *owner, T *field, const T &value)
{
  owner->lock("RyQSchedItemHelper::storeValue()");
  // Comparison and write share one lock, so when two threads set the same new value only one of
  // them sees a change and announces it.
  const bool isChanged = !isSame(*field, value);
  if (isChanged)
    *field = value;
  owner->unlock("RyQSchedItemHelper::storeValue()");
  return isChanged;
}

} // namespace

void RyQSchedItemHelper::setTime(const QDateTime &time)
{
  if (storeValue(myOwner, &myTime, time))
    announce(TIME_CHANGED_SIGNAL_ID, 0);
}

void RyQSchedItemHelper::setDuration(int duration)
{
  if (storeValue(myOwner, &myDuration, duration))
    announce(DURATION_CHANGED_SIGNAL_ID, duration);
}

void RyQSchedItemHelper::setFixedDuration(bool isFixedDuration)
{
  // A fixed-duration change has no signal of its own, so only the owner's data change is reported.
  // The two reported times work the same way.
  if (storeValue(myOwner, &myIsFixedDuration, isFixedDuration))
    announce(0, 0);
}

void RyQSchedItemHelper::setStatus(int status)
{
  if (storeValue(myOwner, &myStatus, status))
    announce(STATUS_CHANGED_SIGNAL_ID, status);
}

void RyQSchedItemHelper::setFirstReportedTime(const QDateTime &time)
{
  if (storeValue(myOwner, &myFirstReportedTime, time))
    announce(0, 0);
}

void RyQSchedItemHelper::setSecondReportedTime(const QDateTime &time)
{
  if (storeValue(myOwner, &mySecondReportedTime, time))
    announce(0, 0);
}

void RyQSchedItemHelper::announce(int signalId, int value)
{
  // A change made while signals are blocked is dropped, not deferred; unblocking later does not
  // announce it.
  if (signalsBlocked())
    return;
  // The owner is told first, in the caller's thread. The specific signal follows when the helper's
  // event loop delivers the event.
  myOwner->emitDataChanged();
  switch (signalId)
  {
  case TIME_CHANGED_SIGNAL_ID:
    // No value is sent along; receivers read the new one through time().
    QCoreApplication::postEvent(this, new RyQEmitSignalEvent(TIME_CHANGED_SIGNAL_ID));
    break;
  case DURATION_CHANGED_SIGNAL_ID:
  case STATUS_CHANGED_SIGNAL_ID:
    QCoreApplication::postEvent(
        this, new RyQEmitSignalEvent(static_cast<unsigned int>(signalId), new QVariant(value)));
    break;
  default:
    break;
  }
}

void RyQSchedItemHelper::customEvent(QEvent *event)
{
  if (!RYQ_ASSERT(event != NULL))
    return;
  RyQEmitSignalEvent *signalEvent = RyQEmitSignalEvent::fromEvent(event);
  if (signalEvent == nullptr)
  {
    QObject::customEvent(event);
    return;
  }
  const QVariant *param = signalEvent->getSignalParam();
  switch (signalEvent->getSignalId())
  {
  case TIME_CHANGED_SIGNAL_ID:
    emit timeChanged();
    break;
  case DURATION_CHANGED_SIGNAL_ID:
    // Without a parameter there is no value to report, so the signal is left out instead of sent
    // with an invented one.
    if (param != nullptr)
      emit durationChanged(param->toInt());
    break;
  case STATUS_CHANGED_SIGNAL_ID:
    if (param != nullptr)
      emit statusChanged(param->toInt());
    break;
  default:
    QObject::customEvent(event);
    break;
  }
}
