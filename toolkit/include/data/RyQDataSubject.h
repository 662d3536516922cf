#ifndef RYQDATASUBJECT_H
#define RYQDATASUBJECT_H

#include <QByteArray>
#include <QMutex>
#include <QObject>
#include <atomic>
#include <memory>
#include <vector>

#include "RyQDestroyable.h"
#include "RyQHasRobotId.h"

class RyQDataProducer;
class RyQEmitSignalEvent;

/// The base of every observable data object of the toolkit.
///
/// A producer writes the subject's data, possibly on another thread,
/// between lock() and unlock(), and then calls emitDataChanged().  The
/// subject never notifies directly: it posts an RyQEmitSignalEvent to
/// itself and emits dataChanged() when the GUI thread handles it, with at
/// most one such event pending, so any number of changes before the event
/// loop runs give one dataChanged().
///
/// A subject can manage its producer by its listeners (the receivers of
/// its listened signals, dataChanged() unless told otherwise): in pause
/// mode it pauses the producer when the last listener goes and resumes it
/// when one comes back; in block mode it blocks its own signals instead.
/// A subject in neither mode leaves that to its owner.  A departing
/// listener is noticed on the subject's next pass through the event loop,
/// not inside the disconnection: Qt announces a receiver's destruction while
/// it still counts the receiver and holds its own locks.
///
/// All subjects share one recursive mutex unless a subclass supplies its
/// own through getMutex().  Deletion is deferred: destroy() drops the
/// producer, announces the end through the event queue and deletes the
/// subject later.
class RyQDataSubject : public QObject, public RyQDestroyable, public RyQHasRobotId
{
  Q_OBJECT

public:
  /// Bits of the subject's state.
  enum StateFlag
  {
    INITIALIZED = 1,                      ///< holds its first complete data
    PAUSE_PRODUCER_WITHOUT_LISTENERS = 2, ///< mode: pause the producer
    BLOCK_SIGNALS_WITHOUT_LISTENERS = 4,  ///< mode: block the signals
    HAS_LISTENERS = 8,                    ///< a listened signal has a receiver
    PAUSED = 16,                          ///< the subject paused its producer
    ACTIVE = 32,                          ///< data flows
    DATA_CHANGED_PENDING = 64             ///< a data-changed event is queued
  };

  /// Signal ids of the events the subject posts to itself.
  enum SignalId
  {
    INITIALIZED_SIGNAL_ID = 79343,
    DATA_CHANGED_SIGNAL_ID = 79344,
    DESTROY_SIGNAL_ID = 79345
  };

  RyQDataSubject(QObject *parent = nullptr, const char *name = nullptr,
                 RyQDataProducer *producer = nullptr,
                 bool pauseProducerWithoutListeners = false);
  ~RyQDataSubject() override;

  /// Whether the subject holds its first complete data.
  virtual bool isInitialized();
  /// Connects initialized() to the receiver's slot when the subject is not
  /// initialized yet, and destroyed() to destroyedSlot in any case, each
  /// replacing an earlier connection to the same slot.  Returns whether
  /// the subject was initialized already, so that the caller handles that
  /// case at once.
  virtual bool connectInitialized(QObject *receiver, const char *initializedSlot,
                                  const char *destroyedSlot = nullptr);
  /// Marks the subject (not) initialized; the first change to initialized
  /// announces initialized() and dataChanged() through the event loop.
  virtual void setInitialized(bool isInitialized);
  /// Initialized and not paused by the subject.
  virtual bool isActive();
  /// Lock and unlock the subject's mutex; the name says who locks and
  /// serves debugging only.
  virtual void lock(const char *lockerName = nullptr);
  virtual void unlock(const char *lockerName = nullptr);
  /// Connects dataChanged() to the slot, dropping every other connection of
  /// dataChanged() to the receiver, so a receiver holds exactly one.
  virtual void connectDataChanged(QObject *receiver, const char *slotName);
  /// What producers and editors call after changing the data.
  virtual void emitDataChanged();
  /// Subjects tied to a robot override this; the default warns and
  /// answers RyQ::NULL_ROBOT_ID.
  int robotId() override;
  /// Blocks or unblocks the subject's signals; blocks nest.
  virtual void recursiveBlockSignals(bool block);
  void destroy() override;
  virtual RyQDataProducer *getProducer();
  virtual void clearProducer();
  /// Posts a data-changed event unless one is pending; any thread.
  virtual void postDataChanged();
  /// The mutex that lock() takes: the shared one unless overridden.
  virtual QRecursiveMutex *getMutex();

  void setProducer(RyQDataProducer *producer);

  /// Adds a signal signature, in SIGNAL() form ("2name(args)"), whose
  /// receivers count as listeners besides those of dataChanged().
  void addListenedSignal(const char *signalName);

  bool isPauseProducerWithoutListeners() const;
  void setPauseProducerWithoutListeners(bool isPause);
  bool isBlockSignalsWithoutListeners() const;
  void setBlockSignalsWithoutListeners(bool isBlock);

  static void printMutexDbgInfo();
  /// Hooks that the environment calls around its own lock; empty.
  static void lockAllHook();
  static void unlockAllHook();

  /// A copy of field taken under the lock; lockerName as for lock().  Public
  /// so that helpers keeping values for a subject read them the same way.
  template <typename T>
  T lockedValue(const T &field, const char *lockerName)
  {
    lock(lockerName);
    const T result = field;
    unlock(lockerName);
    return result;
  }

signals:
  void initialized();
  void dataChanged();

protected:
  /// The deferred deletion that destroy() asked for, arriving before the
  /// destroy event (a caller may flush deferred deletions alone), announces
  /// the end first, so that holders always let go while the subject is
  /// whole.
  bool event(QEvent *event) override;
  void customEvent(QEvent *event) override;
  /// Called on the deferred deletion, after the end was announced: true
  /// (the default) lets the deletion go on.  A subject that holds so much
  /// that letting go of it at once would hold the event loop lets go of a
  /// part and answers false; it then deletes itself, from the event loop,
  /// once the rest is gone.
  virtual bool releaseForDeletion();
  void connectNotify(const QMetaMethod &signal) override;
  void disconnectNotify(const QMetaMethod &signal) override;

  /// Block or unblock for callers that may already hold the lock.
  void internalRecursiveBlockSignals(bool block, bool lockIt);
  /// Posts the event to the subject, or deletes it while the subject's
  /// signals are blocked.
  void postSignalEvent(RyQEmitSignalEvent *event);

  /// Sets field under the lock, then posts dataChanged().
  template <typename T>
  void setLockedValue(T &field, const T &value, const char *lockerName)
  {
    lock(lockerName);
    field = value;
    unlock(lockerName);
    postDataChanged();
  }

  /// Unlocked bit operations on the state.
  bool isFlagSet(int bits) const { return (myStateFlags & bits) != 0; }
  void setFlags(int bits) { myStateFlags |= bits; }
  void clearFlags(int bits) { myStateFlags &= ~bits; }

  /// Pause or block mode.
  bool isManaged() const
  {
    return isFlagSet(PAUSE_PRODUCER_WITHOUT_LISTENERS |
                     BLOCK_SIGNALS_WITHOUT_LISTENERS);
  }

  std::atomic<RyQDataProducer *> myProducer;
  int myStateFlags;
  int myBlockSignalsCount;
  std::unique_ptr<std::vector<QByteArray>> myListenedSignals;

  static QRecursiveMutex ourMutex;

private:
  /// Sets HAS_LISTENERS when a listened signal has a receiver; lock held.
  void scanListeners();
  /// Re-evaluates the listeners after they may have gone: pauses the
  /// producer or blocks the signals when none is left, resumes a paused
  /// producer when some remain.  GUI thread.
  void checkListeners();
  /// Emits destroyed() while the subject is whole and drops every
  /// connection; once only.  GUI thread.
  void announceDestroyed();

  std::atomic<bool> myIsListenerCheckPending;
  std::atomic<bool> myIsDestroyRequested{false};
  bool myIsDestroyAnnounced = false;
};

#endif // RYQDATASUBJECT_H
