// Data subjects: coalesced notices, producers paused and resumed (or
// signals blocked) as listeners come and go, nested blocking, deferred
// destruction.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPointer>
#include <memory>
#include <thread>
#include <vector>

#include "RyQTestWarnings.h"
#include "RyQDataSubject.h"
#include "RyQDataTestReceiver.h"
#include "RyQFakeDataProducer.h"

namespace {

// Inherits the base constructors and makes isFlagSet() and the block counter public, so the tests
// can check states that signals alone don't reveal.
class TestSubject : public RyQDataSubject
{
public:
  using RyQDataSubject::RyQDataSubject;
  using RyQDataSubject::isFlagSet;
  int blockCount() const { return myBlockSignalsCount; }
};

/// Counts the signals of a subject through functor connections, which
/// count as receivers like any other.
struct Listener
{
  // Context of the functor connections. It dies with the Listener and takes them along, so no
  // lambda runs on a dangling this; being a QObject, it also keeps a Listener from being copied.
  QObject myContext;
  int myDataChanged = 0;
  int myInitialized = 0;
  // Holds the latest dataChanged() connection only. A second listen() would overwrite the handle,
  // and stop() could then no longer break the first connection.
  QMetaObject::Connection myConnection;

  void listen(RyQDataSubject *subject)
  {
    myConnection = QObject::connect(subject, &RyQDataSubject::dataChanged,
                                    &myContext, [this]() { ++myDataChanged; });
  }
  // Breaks the dataChanged() connection alone; a connection made by watchInitialized() lasts as
  // long as the Listener.
  void stop() { QObject::disconnect(myConnection); }
  void watchInitialized(RyQDataSubject *subject)
  {
    QObject::connect(subject, &RyQDataSubject::initialized, &myContext,
                     [this]() { ++myInitialized; });
  }
};

/// Runs the posted events: signal events and the listener checks.
void pump()
{
  // A deleteLater() called directly from a test, outside any event loop, is not carried out by
  // these two calls; deleteLaterNow() is there for that.
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
}

void deleteLaterNow()
{
  // The null receiver means every object of this thread, and the type restricts delivery to
  // deferred deletions. Other posted events stay queued, so a test can put a deletion ahead of
  // them.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// What a managed subject does while nobody listens: PAUSE stops its producer, BLOCK leaves the
// producer running and blocks the subject's own signals.
enum class Mode
{
  PAUSE,
  BLOCK
};

// The subject comes back uninitialized, so a test can connect its listeners first and then start
// the management with setInitialized(true). The producer may be null and is not owned by the
// returned pointer.
std::unique_ptr<TestSubject> makeManaged(Mode mode, RyQDataProducer *producer)
{
  // The last argument turns pausing on. BLOCK passes false here and switches on blocking below, so
  // a subject has exactly one of the two behaviours.
  auto subject = std::make_unique<TestSubject>(nullptr, "subject", producer,
                                               mode == Mode::PAUSE);
  if (mode == Mode::BLOCK)
    subject->setBlockSignalsWithoutListeners(true);
  return subject;
}

} // namespace

// Four threads post 25 notices each. Nothing handles events on the main thread in the meantime, so
// all 100 meet in one pending event and the listener counts 1.
TEST(RyQDataSubject, NoticesFromSeveralThreadsCoalesceIntoOneDataChanged)
{
  TestSubject subject;
  Listener listener;
  listener.listen(&subject);

  std::vector<std::thread> producers;
  for (int t = 0; t < 4; ++t)
  {
    producers.emplace_back([&subject]() {
      for (int i = 0; i < 25; ++i)
      {
        subject.lock("test producer");
        subject.unlock("test producer");
        subject.emitDataChanged();
      }
    });
  }
  // The threads hold a reference to a subject on this stack, so they must be joined before
  // anything can leave the test. The pending flag is then read with no notice still on its way.
  for (std::thread &t : producers)
    t.join();
  EXPECT_TRUE(subject.isFlagSet(RyQDataSubject::DATA_CHANGED_PENDING));
  pump();
  EXPECT_EQ(1, listener.myDataChanged);

  // The handled event lets the next change notify again.
  subject.postDataChanged();
  pump();
  EXPECT_EQ(2, listener.myDataChanged);
}

// Notices posted before initialization are lost to the listener, not stored up: three of them
// leave the count at 0.
TEST(RyQDataSubject, ManagedSubjectStaysSilentUntilInitialized)
{
  RyQFakeDataProducer producer;
  auto subject = makeManaged(Mode::PAUSE, &producer);
  Listener listener;
  listener.listen(subject.get());
  listener.watchInitialized(subject.get());

  for (int i = 0; i < 3; ++i)
    subject->postDataChanged();
  pump();
  EXPECT_EQ(0, listener.myDataChanged);
  EXPECT_FALSE(subject->isActive());

  subject->setInitialized(true);
  pump();
  EXPECT_EQ(1, listener.myInitialized);
  // The three early notices were already handled by the previous pump, so this one signal comes
  // from the initialization itself.
  EXPECT_EQ(1, listener.myDataChanged);
  EXPECT_TRUE(subject->isActive());
  EXPECT_EQ(0, producer.myPauseCount); // somebody listens

  subject->postDataChanged();
  pump();
  EXPECT_EQ(2, listener.myDataChanged);
}

// With pausing off and blocking never requested, a subject notifies without being initialized, and
// losing its last listener has no effect on producer or signals.
TEST(RyQDataSubject, UnmanagedSubjectNotifiesBeforeInitialization)
{
  RyQFakeDataProducer producer;
  TestSubject subject(nullptr, "unmanaged", &producer, false);
  Listener listener;
  listener.listen(&subject);
  subject.postDataChanged();
  pump();
  EXPECT_EQ(1, listener.myDataChanged);

  subject.setInitialized(true);
  pump();
  listener.stop();
  pump();
  EXPECT_EQ(0, producer.myPauseCount);
  EXPECT_FALSE(subject.signalsBlocked());
}

// Walks through the whole cycle: two listeners, one, none (paused), a new one (resumed), and data
// flowing again.
TEST(RyQDataSubject, PauseModePausesWhenTheLastListenerGoesAndResumesOnReturn)
{
  RyQFakeDataProducer producer;
  auto subject = makeManaged(Mode::PAUSE, &producer);
  Listener first;
  Listener second;
  first.listen(subject.get());
  second.listen(subject.get());
  subject->setInitialized(true);
  pump();
  ASSERT_TRUE(subject->isActive());

  first.stop();
  // A lost listener is noticed through a posted check, so every stop() needs a pump before the
  // pause count means anything. A new listener takes effect inside connect, which is why the
  // resume count below is read without pumping.
  pump();
  EXPECT_EQ(0, producer.myPauseCount) << "one listener is left";

  second.stop();
  pump();
  EXPECT_EQ(1, producer.myPauseCount);
  EXPECT_TRUE(subject->isFlagSet(RyQDataSubject::PAUSED));
  EXPECT_FALSE(subject->isActive());

  // A notice posted while paused reaches nobody and keeps nothing pending
  // that would swallow the next one.
  subject->postDataChanged();
  pump();

  Listener third;
  third.listen(subject.get());
  EXPECT_EQ(1, producer.myResumeCount) << "resumed as the listener connects";
  EXPECT_FALSE(subject->isFlagSet(RyQDataSubject::PAUSED));
  EXPECT_FALSE(subject->isActive()) << "active only once data flows again";

  // Resuming alone does not make the subject active. It takes this call, and together with the
  // notice after it the new listener still gets a single dataChanged().
  subject->setInitialized(true); // the producer's first data after resuming
  subject->postDataChanged();
  pump();
  EXPECT_TRUE(subject->isActive());
  EXPECT_EQ(1, third.myDataChanged);
  EXPECT_EQ(1, producer.myPauseCount);
  // The first two listeners each got one signal at initialization, 1 + 1 - 2 = 0, so nothing
  // posted after they left has reached them.
  EXPECT_EQ(0, first.myDataChanged + second.myDataChanged - 2);
}

// The counterpart of pause mode: the producer is never told anything, and the subject stays active
// while its signals are blocked.
TEST(RyQDataSubject, BlockModeBlocksSignalsAndLeavesTheProducerAlone)
{
  RyQFakeDataProducer producer;
  auto subject = makeManaged(Mode::BLOCK, &producer);
  Listener listener;
  listener.listen(subject.get());
  subject->setInitialized(true);
  pump();
  ASSERT_EQ(1, listener.myDataChanged);

  listener.stop();
  pump();
  EXPECT_TRUE(subject->signalsBlocked());
  // Blocking for lack of listeners goes through the nesting counter, so it adds one level, which
  // the next connection takes away again without a pump.
  EXPECT_EQ(1, subject->blockCount());

  Listener late;
  late.listen(subject.get());
  EXPECT_FALSE(subject->signalsBlocked());
  EXPECT_EQ(0, subject->blockCount());
  subject->postDataChanged();
  pump();
  EXPECT_EQ(1, late.myDataChanged);

  EXPECT_EQ(0, producer.myPauseCount);
  EXPECT_EQ(0, producer.myResumeCount);
  EXPECT_TRUE(subject->isActive());
}

// A managed subject need not have had a listener before: initialization alone is enough to trigger
// the check.
TEST(RyQDataSubject, SubjectNobodyListensToIsPausedOrBlockedRightAfterInitialization)
{
  for (Mode mode : {Mode::PAUSE, Mode::BLOCK})
  {
    SCOPED_TRACE(mode == Mode::PAUSE ? "pause mode" : "block mode");
    RyQFakeDataProducer producer;
    auto subject = makeManaged(mode, &producer);
    Listener watcher; // initialized() is not a listened signal
    watcher.watchInitialized(subject.get());

    subject->setInitialized(true);
    pump();
    // In block mode too the announcement gets out, so the block must not take hold before
    // initialized() has been emitted.
    EXPECT_EQ(1, watcher.myInitialized);
    if (mode == Mode::PAUSE)
    {
      EXPECT_EQ(1, producer.myPauseCount);
      EXPECT_FALSE(subject->isActive());
    }
    else
    {
      EXPECT_EQ(0, producer.myPauseCount);
      EXPECT_TRUE(subject->signalsBlocked());
    }
  }
}

// Being listened to is not tied to dataChanged(): a receiver of a signal added by
// addListenedSignal() counts just as much.
TEST(RyQDataSubject, ReceiverOfAnyListenedSignalKeepsTheProducerRunning)
{
  RyQFakeDataProducer producer;
  auto subject = makeManaged(Mode::PAUSE, &producer);
  // White space in the signature is allowed.
  subject->addListenedSignal("2objectNameChanged( QString )");
  Listener listener;
  listener.listen(subject.get());
  RyQDataTestReceiver nameWatcher;
  // SIGNAL() also yields text with a leading 2, so this names the signal registered above although
  // the spacing differs. Connecting by text needs a receiver with declared slots, which Listener
  // lacks.
  QObject::connect(subject.get(), SIGNAL(objectNameChanged(QString)),
                   &nameWatcher, SLOT(handleOther()));
  subject->setInitialized(true);
  pump();

  // From here on the objectNameChanged() connection is the only thing that keeps the producer
  // running; once it is cut below, the pause follows.
  listener.stop();
  pump();
  EXPECT_EQ(0, producer.myPauseCount);

  QObject::disconnect(subject.get(), SIGNAL(objectNameChanged(QString)),
                      &nameWatcher, SLOT(handleOther()));
  pump();
  EXPECT_EQ(1, producer.myPauseCount);
}

TEST(RyQDataSubject, DestroyedReceiverCountsAsGone)
{
  RyQFakeDataProducer producer;
  auto subject = makeManaged(Mode::PAUSE, &producer);
  auto *receiver = new RyQDataTestReceiver;
  subject->connectDataChanged(receiver, SLOT(handleDataChanged()));
  subject->setInitialized(true);
  pump();
  ASSERT_EQ(0, producer.myPauseCount);

  // The QObject destructor breaks the connection, and that must lead to the same posted check as a
  // disconnect by hand.
  delete receiver; // never disconnected by hand
  pump();
  EXPECT_EQ(1, producer.myPauseCount);
}

TEST(RyQDataSubject, DestroyingAReceiverThatSharesTheSubjectsConnectionLockDoesNotHang)
{
  // Qt guards connections with a small pool of locks chosen by the low 32
  // bits of an object's address modulo 131; a receiver that hashes to the
  // subject's lock is dying while that lock is held.  Counting receivers at
  // that moment would wait for the lock forever.
  RyQFakeDataProducer producer;
  auto subject = makeManaged(Mode::PAUSE, &producer);
  // Rejected candidates are kept alive so that the allocator cannot hand out their addresses
  // again; otherwise the search could try the same few addresses over and over.
  std::vector<std::unique_ptr<QObject>> spare;
  QObject *receiver = nullptr;
  auto lockIndex = [](const void *object) {
    // The cast keeps the low 32 bits before the modulo is taken. An address whose low bits are
    // 4096 gives 4096 - 31 * 131 = 35.
    return static_cast<quint32>(reinterpret_cast<quintptr>(object)) % 131;
  };
  const quint32 target = lockIndex(subject.get());
  // The limit ends the search if no address fits; receiver is then still null and the assertion
  // after the loop stops the test.
  for (int i = 0; i < 100000 && receiver == nullptr; ++i)
  {
    auto candidate = std::make_unique<QObject>();
    // A match leaves its unique_ptr, because the test must delete the receiver itself at a chosen
    // moment while the subject is alive.
    if (lockIndex(candidate.get()) == target)
      receiver = candidate.release();
    else
      spare.push_back(std::move(candidate));
  }
  ASSERT_NE(nullptr, receiver);
  QObject::connect(subject.get(), &RyQDataSubject::dataChanged, receiver,
                   []() {});
  subject->setInitialized(true);
  pump();

  // Getting past this line is the main point of the test. The pause is expected only after the
  // pump, when the receiver is gone and its lock is free.
  delete receiver;
  pump();
  EXPECT_EQ(1, producer.myPauseCount);
}

// Both modes need a producer. Without one the loss of the last listener changes nothing, even
// where blocking was asked for explicitly.
TEST(RyQDataSubject, SubjectWithoutProducerNeverPausesOrBlocks)
{
  for (Mode mode : {Mode::PAUSE, Mode::BLOCK})
  {
    SCOPED_TRACE(mode == Mode::PAUSE ? "pause mode" : "block mode");
    auto subject = makeManaged(mode, nullptr);
    Listener first;
    first.listen(subject.get());
    subject->setInitialized(true);
    pump();
    first.stop();
    pump();
    EXPECT_FALSE(subject->signalsBlocked());
    EXPECT_TRUE(subject->isActive());

    // Recorded as listened at initialization, it notifies whoever comes.
    Listener second;
    second.listen(subject.get());
    subject->postDataChanged();
    pump();
    EXPECT_EQ(1, second.myDataChanged);
  }
}

// The depth goes 1, 2, 1, 0, and signals flow again only at 0. One more unblock would make it -1;
// it is reported and the counter stays at 0.
TEST(RyQDataSubject, BlocksNestAndAnUnbalancedUnblockIsRepaired)
{
  TestSubject subject(nullptr, "nested");
  subject.recursiveBlockSignals(true);
  subject.recursiveBlockSignals(true);
  subject.recursiveBlockSignals(false);
  EXPECT_TRUE(subject.signalsBlocked());
  subject.recursiveBlockSignals(false);
  EXPECT_FALSE(subject.signalsBlocked());

  // Created just before the unbalanced call, whose message it has to catch.
  RyQTestWarnings messages;
  subject.recursiveBlockSignals(false);
  EXPECT_FALSE(subject.signalsBlocked());
  EXPECT_EQ(0, subject.blockCount());
  EXPECT_TRUE(messages.warnings().contains(
      "RyQDataSubject::internalRecursiveBlockSignals() mismatched block/unblock "
      "count for nested"));
}

// A dropped notice must not leave the pending flag set, or later notices would be merged into an
// event that never comes.
TEST(RyQDataSubject, NoticeWhileBlockedIsDroppedAndTheNextOneGetsThrough)
{
  TestSubject subject;
  Listener listener;
  listener.listen(&subject);

  subject.recursiveBlockSignals(true);
  subject.postDataChanged();
  subject.recursiveBlockSignals(false);
  pump();
  EXPECT_EQ(0, listener.myDataChanged);

  subject.postDataChanged();
  pump();
  EXPECT_EQ(1, listener.myDataChanged);

  // Blocking by plain QObject::blockSignals must not hold notices back
  // either.
  subject.blockSignals(true);
  subject.postDataChanged();
  subject.blockSignals(false);
  // The notice under blockSignals() and this one raise the count by one in total, from 1 to 2.
  subject.postDataChanged();
  pump();
  EXPECT_EQ(2, listener.myDataChanged);
}

// Setting the same value twice announces once. Going back to false is silent but arms the next
// change to true, hence 2 at the end.
TEST(RyQDataSubject, InitializedIsAnnouncedOnlyOnAChange)
{
  TestSubject subject;
  Listener listener;
  listener.watchInitialized(&subject);

  subject.setInitialized(true);
  subject.setInitialized(true);
  pump();
  EXPECT_EQ(1, listener.myInitialized);

  subject.setInitialized(false);
  EXPECT_FALSE(subject.isInitialized());
  subject.setInitialized(true);
  pump();
  EXPECT_EQ(2, listener.myInitialized);
}

// The result tells whether the subject was already initialized: false for the first receiver,
// which still has to wait, and true for the late one, which needs no initialized() connection.
TEST(RyQDataSubject, ConnectInitializedConnectsOnceAndOnlyWhileNeeded)
{
  // Heap-made: destroy() deletes the subject itself.
  auto *subject = new TestSubject;
  RyQDataTestReceiver receiver;

  EXPECT_FALSE(subject->connectInitialized(&receiver, SLOT(handleInitialized()),
                                          SLOT(handleDestroyed())));
  EXPECT_FALSE(subject->connectInitialized(&receiver, SLOT(handleInitialized()),
                                          SLOT(handleDestroyed())));
  subject->setInitialized(true);
  pump();
  EXPECT_EQ(1, receiver.myInitializedCount);

  RyQDataTestReceiver late;
  EXPECT_TRUE(subject->connectInitialized(&late, SLOT(handleInitialized()),
                                         SLOT(handleDestroyed())));
  // Leaves and re-enters the initialized state, so a connection wrongly made for the late receiver
  // would show up as a count of 1.
  subject->setInitialized(false);
  subject->setInitialized(true);
  pump();
  EXPECT_EQ(0, late.myInitializedCount) << "only the destroyed slot is connected";

  subject->destroy();
  pump();
  EXPECT_EQ(1, receiver.myDestroyedCount);
  EXPECT_EQ(1, late.myDestroyedCount);
  deleteLaterNow();
}

// With one slot for both signals, avoiding duplicates must not mistake the second connection for a
// repeat of the first. The count goes to 1 on initialized() and to 2 on destroyed().
TEST(RyQDataSubject, ConnectInitializedWithOneSlotForBothSignalsConnectsBoth)
{
  auto *subject = new TestSubject;
  RyQDataTestReceiver receiver;
  // Called twice, as an observer that re-attaches would: still one of each.
  for (int i = 0; i < 2; ++i)
    EXPECT_FALSE(subject->connectInitialized(&receiver, SLOT(handleInitialized()),
                                            SLOT(handleInitialized())));
  subject->setInitialized(true);
  pump();
  EXPECT_EQ(1, receiver.myInitializedCount) << "initialized() reaches the shared slot once";

  subject->destroy();
  pump();
  EXPECT_EQ(2, receiver.myInitializedCount) << "destroyed() reaches the shared slot once";
  deleteLaterNow();
}

// The receiver is the key, not the slot: the second call replaces handleOther(), which is never
// run, and the third adds nothing.
TEST(RyQDataSubject, ConnectDataChangedKeepsOneConnectionPerReceiver)
{
  TestSubject subject;
  RyQDataTestReceiver receiver;
  subject.connectDataChanged(&receiver, SLOT(handleOther()));
  subject.connectDataChanged(&receiver, SLOT(handleDataChanged()));
  subject.connectDataChanged(&receiver, SLOT(handleDataChanged()));
  subject.postDataChanged();
  pump();
  EXPECT_EQ(1, receiver.myDataChangedCount);
  EXPECT_EQ(0, receiver.myOtherCount);
}

TEST(RyQDataSubject, DestroyAnnouncesTheEndThenDeletesAndForgetsTheProducer)
{
  RyQFakeDataProducer producer;
  auto *subject = new TestSubject(nullptr, "doomed", &producer, true);
  // Becomes null when the subject is deleted, so the test can ask whether it still exists without
  // touching freed memory.
  QPointer<TestSubject> guard(subject);
  RyQDataTestReceiver holder;
  QObject::connect(subject, SIGNAL(destroyed()), &holder, SLOT(handleDestroyed()));
  QObject::connect(subject, SIGNAL(destroyed(QObject*)), &holder,
                   SLOT(handleDestroyedObject(QObject*)));
  Listener listener;
  listener.listen(subject);
  subject->setInitialized(true);
  pump();

  subject->recursiveBlockSignals(true); // announced even while blocked
  // Only queues the end, but drops the producer at once. The listener that leaves and the one that
  // comes afterwards can therefore neither pause nor resume it.
  subject->destroy();
  EXPECT_EQ(nullptr, subject->getProducer());
  listener.stop();
  Listener late;
  late.listen(subject);

  QCoreApplication::sendPostedEvents(subject, 0); // the destroy event only
  EXPECT_EQ(1, holder.myDestroyedCount);
  EXPECT_EQ(subject, holder.myDestroyedObject);
  ASSERT_FALSE(guard.isNull()) << "deleted only after the announcement";

  deleteLaterNow();
  pump();
  EXPECT_TRUE(guard.isNull());
  // The QObject destructor emits destroyed() as well; after the early announcement the receiver
  // must not hear that one.
  EXPECT_EQ(1, holder.myDestroyedCount) << "no second announcement";
  EXPECT_EQ(0, producer.myPauseCount);
  EXPECT_EQ(0, producer.myResumeCount);
}

TEST(RyQDataSubject, DeferredDeletionFlushedBeforeTheDestroyEventStillAnnouncesFirst)
{
  // A waiter may run deferred deletions alone, ahead of the destroy event
  // queued before them; holders must still hear of the end while the
  // subject is whole, and only once.
  auto *subject = new TestSubject(nullptr, "doomed", nullptr, false);
  QPointer<TestSubject> guard(subject);
  int announcements = 0;
  bool wasWhole = false;
  QObject context;
  QObject::connect(subject, &QObject::destroyed, &context, [&](QObject *object) {
    ++announcements;
    // The cast succeeds only while the object is still a TestSubject. Once destruction has come
    // down to the QObject base it yields null.
    wasWhole = dynamic_cast<TestSubject *>(object) != nullptr;
  });

  subject->recursiveBlockSignals(true);
  subject->destroy();
  // Overtakes the destroy event, which is still in the queue. The announcement then has to be made
  // on the way to the deletion.
  deleteLaterNow();
  EXPECT_TRUE(guard.isNull());
  EXPECT_EQ(1, announcements);
  EXPECT_TRUE(wasWhole) << "announced before the subject was taken apart";
  pump(); // the destroy event went with the subject
  EXPECT_EQ(1, announcements);
}

TEST(RyQDataSubject, PlainDeferredDeletionKeepsConnectionsUntilTheEnd)
{
  // Without destroy() a deferred deletion is Qt's own: destroyed() comes
  // from the QObject base, as for any object.
  auto *subject = new TestSubject(nullptr, "plain", nullptr, false);
  // Starts as true so that the expected false can only come from the lambda; a signal that never
  // arrived would fail the test.
  bool wasWhole = true;
  QObject context;
  QObject::connect(subject, &QObject::destroyed, &context, [&](QObject *object) {
    wasWhole = dynamic_cast<TestSubject *>(object) != nullptr;
  });
  subject->deleteLater();
  deleteLaterNow();
  EXPECT_FALSE(wasWhole);
}

// Both bad connectDataChanged() calls trip the same condition, which makes its count 2, while the
// null signal name trips its own once. The base robotId() answers 0 with a warning that names the
// subject.
TEST(RyQDataSubject, BrokenPreconditionsAreReportedAndChangeNothing)
{
  TestSubject subject(nullptr, "plain");
  RyQDataTestReceiver receiver;
  RyQTestWarnings messages;

  subject.connectDataChanged(nullptr, SLOT(handleDataChanged()));
  subject.connectDataChanged(&receiver, nullptr);
  subject.addListenedSignal(nullptr);
  EXPECT_EQ(2, messages.assertCount("(receiver != NULL) && (slotName != NULL)"));
  EXPECT_EQ(1, messages.assertCount("signalName != NULL"));

  EXPECT_EQ(0, subject.robotId());
  EXPECT_TRUE(messages.warnings().contains(
      "RyQDataSubject::robotId() method should be overridden for plain"));
}
