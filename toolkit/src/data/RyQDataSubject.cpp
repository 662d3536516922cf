#include "RyQDataSubject.h"

#include <QCoreApplication>
#include <QMetaMethod>

#include "RyQDataProducer.h"
#include "RyQEmitSignalEvent.h"
#include "RyQEnv.h"
#include "RyQGlobal.h"

QRecursiveMutex RyQDataSubject::ourMutex;

RyQDataSubject::RyQDataSubject(QObject *parent, const char *name,
                               RyQDataProducer *producer,
                               bool pauseProducerWithoutListeners)
  : QObject(parent),
    myProducer(producer),
    myStateFlags(0),
    myBlockSignalsCount(0),
    myIsListenerCheckPending(false)
{
  if (name != nullptr)
    setObjectName(RyQ::toQString(name));
  if (pauseProducerWithoutListeners)
    setFlags(PAUSE_PRODUCER_WITHOUT_LISTENERS);
}

RyQDataSubject::~RyQDataSubject() = default;

bool RyQDataSubject::isInitialized()
{
  lock("RyQDataSubject::isInitialized()");
  const bool result = isFlagSet(INITIALIZED);
  unlock("RyQDataSubject::isInitialized()");
  return result;
}

bool RyQDataSubject::connectInitialized(QObject *receiver,
                                        const char *initializedSlot,
                                        const char *destroyedSlot)
{
  // Held across the connection, so that setInitialized on another thread
  // either sees the connection made or is seen here as done.
  lock("RyQDataSubject::connectInitialized()");
  const bool wasInitialized = isFlagSet(INITIALIZED);
  const bool connectsInitialized =
      !wasInitialized && receiver != nullptr && initializedSlot != nullptr;
  const bool connectsDestroyed = receiver != nullptr && destroyedSlot != nullptr;
  // Every old connection goes before any new one is made: a caller may give
  // one slot for both signals, and must then get both.
  if (connectsInitialized)
    QObject::disconnect(this, nullptr, receiver, initializedSlot);
  if (connectsDestroyed)
    QObject::disconnect(this, nullptr, receiver, destroyedSlot);
  if (connectsInitialized)
    QObject::connect(this, SIGNAL(initialized()), receiver, initializedSlot);
  if (connectsDestroyed)
    QObject::connect(this, SIGNAL(destroyed()), receiver, destroyedSlot);
  unlock("RyQDataSubject::connectInitialized()");
  return wasInitialized;
}

void RyQDataSubject::setInitialized(bool isInitialized)
{
  lock("RyQDataSubject::setInitialized()");
  const bool wasInitialized = isFlagSet(INITIALIZED);
  if (isInitialized)
  {
    setFlags(INITIALIZED);
    if (!isFlagSet(PAUSED))
      setFlags(ACTIVE);
  }
  else
  {
    clearFlags(INITIALIZED);
  }
  unlock("RyQDataSubject::setInitialized()");
  if (isInitialized && !wasInitialized)
    postSignalEvent(new RyQEmitSignalEvent(INITIALIZED_SIGNAL_ID));
}

bool RyQDataSubject::isActive()
{
  lock("RyQDataSubject::isActive()");
  const bool result = isFlagSet(INITIALIZED) && isFlagSet(ACTIVE);
  unlock("RyQDataSubject::isActive()");
  return result;
}

void RyQDataSubject::lock(const char *) { getMutex()->lock(); }

void RyQDataSubject::unlock(const char *) { getMutex()->unlock(); }

void RyQDataSubject::connectDataChanged(QObject *receiver, const char *slotName)
{
  if (!RYQ_ASSERT((receiver != NULL) && (slotName != NULL)))
    return;
  QObject::disconnect(this, SIGNAL(dataChanged()), receiver, nullptr);
  QObject::connect(this, SIGNAL(dataChanged()), receiver, slotName);
}

void RyQDataSubject::emitDataChanged() { postDataChanged(); }

int RyQDataSubject::robotId()
{
  qWarning("RyQDataSubject::robotId() method should be overridden for %s",
           qUtf8Printable(objectName()));
  return RyQ::NULL_ROBOT_ID;
}

void RyQDataSubject::recursiveBlockSignals(bool block)
{
  internalRecursiveBlockSignals(block, true);
}

void RyQDataSubject::internalRecursiveBlockSignals(bool block, bool lockIt)
{
  if (lockIt)
    lock("RyQDataSubject::internalRecursiveBlockSignals()");
  if (block)
  {
    ++myBlockSignalsCount;
    clearFlags(DATA_CHANGED_PENDING);
    QObject::blockSignals(true);
  }
  else if (myBlockSignalsCount < 1)
  {
    qWarning("RyQDataSubject::internalRecursiveBlockSignals() mismatched "
             "block/unblock count for %s",
             qUtf8Printable(objectName()));
    myBlockSignalsCount = 0;
    clearFlags(DATA_CHANGED_PENDING);
    QObject::blockSignals(false);
  }
  else if (--myBlockSignalsCount == 0)
  {
    clearFlags(DATA_CHANGED_PENDING);
    QObject::blockSignals(false);
  }
  if (lockIt)
    unlock("RyQDataSubject::internalRecursiveBlockSignals()");
}

void RyQDataSubject::destroy()
{
  myProducer.store(nullptr);
  myIsDestroyRequested.store(true);
  // Posted directly: the end is announced even while signals are blocked.
  // The deferred deletion is queued after it, so receivers let go first.
  QCoreApplication::postEvent(this, new RyQEmitSignalEvent(DESTROY_SIGNAL_ID));
  deleteLater();
}

RyQDataProducer *RyQDataSubject::getProducer() { return myProducer.load(); }

void RyQDataSubject::clearProducer() { myProducer.store(nullptr); }

void RyQDataSubject::setProducer(RyQDataProducer *producer)
{
  myProducer.store(producer);
}

void RyQDataSubject::postDataChanged()
{
  lock("RyQDataSubject::postDataChanged()");
  if (!isFlagSet(DATA_CHANGED_PENDING))
  {
    // The pending mark is set only for an event that is really queued, so
    // that a notice dropped while signals are blocked never holds back the
    // next one, however the blocking ended.
    if (!signalsBlocked())
    {
      setFlags(DATA_CHANGED_PENDING);
      QCoreApplication::postEvent(this,
                                  new RyQEmitSignalEvent(DATA_CHANGED_SIGNAL_ID));
    }
  }
  unlock("RyQDataSubject::postDataChanged()");
}

QRecursiveMutex *RyQDataSubject::getMutex() { return &ourMutex; }

void RyQDataSubject::addListenedSignal(const char *signalName)
{
  if (!RYQ_ASSERT(signalName != NULL))
    return;
  lock("RyQDataSubject::addListenedSignal()");
  if (!myListenedSignals)
  {
    myListenedSignals = std::make_unique<std::vector<QByteArray>>();
    myListenedSignals->push_back(QByteArray(SIGNAL(dataChanged())));
  }
  myListenedSignals->push_back(QByteArray(signalName));
  unlock("RyQDataSubject::addListenedSignal()");
}

bool RyQDataSubject::isPauseProducerWithoutListeners() const
{
  return isFlagSet(PAUSE_PRODUCER_WITHOUT_LISTENERS);
}

void RyQDataSubject::setPauseProducerWithoutListeners(bool isPause)
{
  if (isPause)
    setFlags(PAUSE_PRODUCER_WITHOUT_LISTENERS);
  else
    clearFlags(PAUSE_PRODUCER_WITHOUT_LISTENERS);
}

bool RyQDataSubject::isBlockSignalsWithoutListeners() const
{
  return isFlagSet(BLOCK_SIGNALS_WITHOUT_LISTENERS);
}

void RyQDataSubject::setBlockSignalsWithoutListeners(bool isBlock)
{
  if (isBlock)
    setFlags(BLOCK_SIGNALS_WITHOUT_LISTENERS);
  else
    clearFlags(BLOCK_SIGNALS_WITHOUT_LISTENERS);
}

void RyQDataSubject::printMutexDbgInfo()
{
  qDebug("RyQDataSubject::printMutexDbgInfo() not tracking locks");
}

void RyQDataSubject::lockAllHook() {}

void RyQDataSubject::unlockAllHook() {}

void RyQDataSubject::postSignalEvent(RyQEmitSignalEvent *event)
{
  if (event == nullptr)
    return;
  if (signalsBlocked())
    delete event;
  else
    QCoreApplication::postEvent(this, event);
}

void RyQDataSubject::scanListeners()
{
  clearFlags(HAS_LISTENERS);
  if (myListenedSignals)
  {
    for (const QByteArray &signature : *myListenedSignals)
    {
      if (receivers(signature.constData()) > 0)
      {
        setFlags(HAS_LISTENERS);
        break;
      }
    }
  }
  else if (receivers(SIGNAL(dataChanged())) > 0)
  {
    setFlags(HAS_LISTENERS);
  }
}

void RyQDataSubject::connectNotify(const QMetaMethod &signal)
{
  RyQDataProducer *producer = myProducer.load();
  if (producer != nullptr)
  {
    lock("RyQDataSubject::connectNotify()");
    if (!isFlagSet(INITIALIZED) || isFlagSet(HAS_LISTENERS) || !isManaged())
    {
      unlock("RyQDataSubject::connectNotify()");
    }
    else
    {
      scanListeners();
      const bool hasListeners = isFlagSet(HAS_LISTENERS);
      unlock("RyQDataSubject::connectNotify()");
      if (hasListeners)
      {
        // The producer is called without the subject's lock.
        lock("RyQDataSubject::connectNotify()");
        if (isFlagSet(PAUSE_PRODUCER_WITHOUT_LISTENERS))
        {
          clearFlags(PAUSED);
          unlock("RyQDataSubject::connectNotify()");
          producer->resume();
        }
        else if (isFlagSet(BLOCK_SIGNALS_WITHOUT_LISTENERS))
        {
          unlock("RyQDataSubject::connectNotify()");
          recursiveBlockSignals(false);
        }
        else
        {
          unlock("RyQDataSubject::connectNotify()");
        }
      }
    }
  }
  QObject::connectNotify(signal);
}

void RyQDataSubject::disconnectNotify(const QMetaMethod &signal)
{
  // Qt calls this also from a receiver's destructor, before the dying
  // connection is removed and with the receiver's connection lock held, so
  // counting receivers here would count the receiver that is going and
  // could deadlock.  The count is taken on the next pass of the event loop
  // instead; one check serves any number of disconnections.
  if (myProducer.load() != nullptr && !myIsListenerCheckPending.exchange(true))
  {
    QMetaObject::invokeMethod(
        this, [this]() { checkListeners(); }, Qt::QueuedConnection);
  }
  QObject::disconnectNotify(signal);
}

void RyQDataSubject::checkListeners()
{
  myIsListenerCheckPending.store(false);
  RyQDataProducer *producer = myProducer.load();
  if (producer == nullptr || RyQEnv::getIt()->isShuttingDown())
    return;

  lock("RyQDataSubject::checkListeners()");
  if (!isFlagSet(INITIALIZED) || !isFlagSet(HAS_LISTENERS) || !isManaged())
  {
    unlock("RyQDataSubject::checkListeners()");
    return;
  }
  scanListeners();
  const bool hasListeners = isFlagSet(HAS_LISTENERS);
  unlock("RyQDataSubject::checkListeners()");

  if (hasListeners)
  {
    if (producer->isPaused())
      producer->resume();
    return;
  }
  lock("RyQDataSubject::checkListeners()");
  if (isFlagSet(PAUSE_PRODUCER_WITHOUT_LISTENERS))
  {
    setFlags(PAUSED);
    clearFlags(ACTIVE);
    unlock("RyQDataSubject::checkListeners()");
    producer->pause();
  }
  else if (isFlagSet(BLOCK_SIGNALS_WITHOUT_LISTENERS))
  {
    unlock("RyQDataSubject::checkListeners()");
    recursiveBlockSignals(true);
  }
  else
  {
    unlock("RyQDataSubject::checkListeners()");
  }
}

bool RyQDataSubject::event(QEvent *event)
{
  if (event != nullptr && event->type() == QEvent::DeferredDelete)
  {
    if (myIsDestroyRequested.load())
      announceDestroyed();
    // A subject that lets go of much in parts deletes itself once the
    // last part is gone.
    if (!releaseForDeletion())
      return true;
  }
  return QObject::event(event);
}

bool RyQDataSubject::releaseForDeletion() { return true; }

void RyQDataSubject::announceDestroyed()
{
  if (myIsDestroyAnnounced)
    return;
  myIsDestroyAnnounced = true;
  lock("RyQDataSubject::announceDestroyed()");
  // The end is announced even when the subject's signals are blocked (as
  // a block-mode subject's are while nobody listens): holders must let go
  // before the deletion, and no later destroyed() reaches them once every
  // connection is dropped below.  One emission reaches the receivers of
  // destroyed() and of destroyed(QObject*).
  myBlockSignalsCount = 0;
  QObject::blockSignals(false);
  emit destroyed(this);
  QObject::disconnect(this, nullptr, nullptr, nullptr);
  unlock("RyQDataSubject::announceDestroyed()");
}

void RyQDataSubject::customEvent(QEvent *event)
{
  if (!RYQ_ASSERT(event != NULL))
    return;
  RyQEmitSignalEvent *signalEvent = RyQEmitSignalEvent::fromEvent(event);
  if (signalEvent == nullptr)
  {
    QObject::customEvent(event);
    return;
  }
  switch (signalEvent->getSignalId())
  {
  case INITIALIZED_SIGNAL_ID:
  {
    emit initialized();
    emit dataChanged();
    lock("RyQDataSubject::customEvent()");
    if (isManaged())
    {
      // Recorded as listened, so that the check below pauses or blocks at
      // once when nobody listens.
      setFlags(HAS_LISTENERS);
      unlock("RyQDataSubject::customEvent()");
      checkListeners();
    }
    else
    {
      unlock("RyQDataSubject::customEvent()");
    }
    break;
  }
  case DATA_CHANGED_SIGNAL_ID:
  {
    lock("RyQDataSubject::customEvent()");
    clearFlags(DATA_CHANGED_PENDING);
    const bool isEmit = isFlagSet(HAS_LISTENERS) || !isManaged();
    unlock("RyQDataSubject::customEvent()");
    if (isEmit)
      emit dataChanged();
    break;
  }
  case DESTROY_SIGNAL_ID:
    announceDestroyed();
    break;
  default:
    QObject::customEvent(event);
    break;
  }
}
