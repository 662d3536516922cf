// The client robot group "/Client": request intervals per data type,
// custom types, the connection and monitor values, and the deferred
// change signals.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <memory>

#include "RyQTestWarnings.h"
#include "RyQClientRobotUserPrefs.h"
#include "RyQEmitSignalEvent.h"
#include "RyQPrefsStoreTest.h"

namespace {

/// Records requestIntervalChanged() and prefsChanged() of one set.
class IntervalRecorder
{
public:
  // No context object is passed to connect(), so both connections last as long as the set and not
  // as long as the recorder. A recorder must therefore not go away while its set can still emit;
  // the tests declare it after the set and emit nothing once it is gone.
  explicit IntervalRecorder(RyQClientRobotUserPrefs *prefs)
  {
    QObject::connect(prefs, &RyQClientRobotUserPrefs::requestIntervalChanged,
                     [this](const QString &type, int interval) {
                       // The pair ("robotData", 200) becomes "robotData=200", so comparing one
                       // list checks types, values, order and number of signals together.
                       myIntervals.append(QString("%1=%2").arg(type).arg(interval));
                     });
    QObject::connect(prefs, &RyQUserPrefs::prefsChanged, [this]() { ++myPrefsChanged; });
  }
  QStringList myIntervals;
  int myPrefsChanged = 0;
};

// Interval changes are posted as events to the set and turn into signals only when the queue is
// drained. A test has to call deliver() between a change and its look at an IntervalRecorder, or
// it sees nothing yet.
class ClientRobotPrefsTest : public RyQPrefsStoreTest
{
protected:
  /// Delivers the signals the set posted to itself.
  static void deliver() { QCoreApplication::sendPostedEvents(); }
};

// Store keys relative to the "Client" group. The sixteen types here are the ones with a built-in
// interval that a user may set; the type count further down builds on this number.
const QStringList BUILT_IN_INTERVAL_KEYS = {
    "Intervals/autoDockInfo",  "Intervals/auxTextData",         "Intervals/cameraData",
    "Intervals/commMonitorData", "Intervals/deliveryState",     "Intervals/dockData",
    "Intervals/goalName",      "Intervals/locData",             "Intervals/locState",
    "Intervals/mappingData",   "Intervals/pathData",            "Intervals/pathPlannerStatus",
    "Intervals/robotData",     "Intervals/slowVideoData",       "Intervals/statusSafeDriveData",
    "Intervals/videoData"};

} // namespace

TEST_F(ClientRobotPrefsTest, FirstRunWritesEveryIntervalTypeAtOnce)
{
  // No saveState() follows, so the entries compared below can only have been written by
  // constructing the set on an empty store.
  RyQClientRobotUserPrefs prefs(true);
  deliver();

  QStringList expected = BUILT_IN_INTERVAL_KEYS;
  expected << "Monitor/degradedAck" << "Monitor/degradedHeartbeat" << "Monitor/failedAck"
           << "Monitor/failedHeartbeat" << "Monitor/udpAckRatio" << "backupTimeout"
           << "connectTimeout" << "customTypes" << "isRetryConnect" << "isTcpOnly"
           << "missedVideoThreshold" << "talkSwitchPort";
  // List comparison depends on order. The sort is case-sensitive, which puts "Intervals/..." and
  // "Monitor/..." before lower-case keys such as "backupTimeout".
  expected.sort();
  EXPECT_EQ(expected, keysUnder("Client"));

  auto settings = store();
  EXPECT_EQ(QString(), settings->value("Client/customTypes").toString());
  EXPECT_EQ(100, settings->value("Client/Intervals/robotData").toInt());
  // Zero is an interval of its own and must not be confused with -1, which stands for "no
  // interval" in the checks below.
  EXPECT_EQ(0, settings->value("Client/Intervals/goalName").toInt());
  // The audio levels are kept but take no user-set interval.
  EXPECT_EQ(4000, prefs.getRequestInterval("audioVolume"));
  // A type without an interval and a null type name get the same answer, -1, and no other error
  // sign.
  EXPECT_EQ(-1, prefs.getRequestInterval("scheduleData"));
  EXPECT_EQ(-1, prefs.getRequestInterval("mapData"));
  EXPECT_EQ(-1, prefs.getRequestInterval(QString()));

  EXPECT_FALSE(prefs.isTcpOnly());
  EXPECT_TRUE(prefs.isRetryConnect());
  EXPECT_EQ(10, prefs.getConnectTimeout());
  EXPECT_EQ(6, prefs.getMissedVideoThreshold());
  EXPECT_EQ(10, prefs.getBackupTimeout());
  EXPECT_EQ(1500, prefs.getDegradedHeartbeatThreshold());
  EXPECT_EQ(10000, prefs.getFailedHeartbeatThreshold());
  EXPECT_EQ(1500, prefs.getDegradedAckThreshold());
  EXPECT_EQ(10000, prefs.getFailedAckThreshold());
  EXPECT_DOUBLE_EQ(0.8, prefs.getUdpAckRatio());
  EXPECT_TRUE(prefs.getTalkSwitchPort().isEmpty()) << "no push-to-talk switch";
}

TEST_F(ClientRobotPrefsTest, IntervalTypesLeaveOutTypesWithoutAUserInterval)
{
  RyQClientRobotUserPrefs prefs(false);
  prefs.setRequestInterval("Laser Readings", 250);
  // Setting an interval does not make a type user-settable: "mapData" gets 100 here and must still
  // be missing from the list.
  prefs.setRequestInterval("mapData", 100);
  const QStringList types = prefs.getRequestIntervalTypes();
  EXPECT_TRUE(types.contains("Laser Readings"));
  EXPECT_TRUE(types.contains("robotData"));
  EXPECT_FALSE(types.contains("mapData"));
  EXPECT_FALSE(types.contains("audioRecLev"));
  // The sixteen built-in types plus "Laser Readings" make 17; "mapData" is not counted although it
  // was set.
  EXPECT_EQ(17, types.size());
  QStringList sorted = types;
  sorted.sort();
  EXPECT_EQ(sorted, types) << "key order";
}

TEST_F(ClientRobotPrefsTest, StoredValuesAndCustomTypesAreReadBack)
{
  {
    // The inner block destroys the writing set before the reading one is built, so the values can
    // reach the second set only through the store.
    RyQClientRobotUserPrefs prefs(false);
    prefs.setRequestInterval("Laser Readings", 250);
    prefs.setRequestInterval("robotData", 200);
    prefs.setRequestInterval("goalName", -1); // back to its default: no change
    prefs.setTcpOnly(true);
    prefs.setRetryConnect(false);
    prefs.setConnectTimeout(25);
    prefs.setBackupTimeout(4);
    prefs.setDegradedHeartbeatThreshold(700);
    prefs.setFailedHeartbeatThreshold(7000);
    prefs.setDegradedAckThreshold(800);
    prefs.setFailedAckThreshold(8000);
    prefs.setUdpAckRatio(0.25);
    prefs.saveState();
  }
  // A custom type leaves two traces: its interval under its own name, space included, and that
  // name in "customTypes".
  EXPECT_EQ(250, store()->value("Client/Intervals/Laser Readings").toInt());
  EXPECT_EQ(QString("Laser Readings"), store()->value("Client/customTypes").toString());

  // The video threshold is the one value not written through a setter here. Putting 9 straight
  // into the store, against a default of 6, shows that the entry really is read.
  storeEntries({{"Client/missedVideoThreshold", 9}});
  RyQClientRobotUserPrefs read(true);
  EXPECT_EQ(250, read.getRequestInterval("Laser Readings"));
  EXPECT_EQ(200, read.getRequestInterval("robotData"));
  EXPECT_TRUE(read.isTcpOnly());
  EXPECT_FALSE(read.isRetryConnect());
  EXPECT_EQ(25, read.getConnectTimeout());
  EXPECT_EQ(4, read.getBackupTimeout());
  EXPECT_EQ(9, read.getMissedVideoThreshold());
  EXPECT_EQ(700, read.getDegradedHeartbeatThreshold());
  EXPECT_EQ(7000, read.getFailedHeartbeatThreshold());
  EXPECT_EQ(800, read.getDegradedAckThreshold());
  EXPECT_EQ(8000, read.getFailedAckThreshold());
  EXPECT_DOUBLE_EQ(0.25, read.getUdpAckRatio());
  deliver();
}

TEST_F(ClientRobotPrefsTest, NegativeIntervalGoesBackToTheDefaultAndItsEntryIsRemoved)
{
  RyQClientRobotUserPrefs prefs(false);
  IntervalRecorder recorder(&prefs);

  prefs.setRequestInterval("robotData", 200);
  // The repeated value must not post a second event; the single "robotData=200" after delivery
  // proves it.
  prefs.setRequestInterval("robotData", 200);
  EXPECT_TRUE(recorder.myIntervals.isEmpty()) << "signals come from the event loop";
  deliver();
  EXPECT_EQ(QStringList({"robotData=200"}), recorder.myIntervals);
  EXPECT_EQ(1, recorder.myPrefsChanged);

  // A negative value is a request to reset. The signal carries the raw -5 while the getter already
  // returns the default 100, so a receiver that needs the interval in force has to ask the set.
  prefs.setRequestInterval("robotData", -5);
  deliver();
  EXPECT_EQ(100, prefs.getRequestInterval("robotData"));
  EXPECT_EQ(QStringList({"robotData=200", "robotData=-5"}), recorder.myIntervals);

  // A type without a built-in value has no interval afterwards, and its
  // stored entry goes at the next save.
  prefs.setRequestInterval("scheduleData", 2000);
  prefs.saveState();
  EXPECT_TRUE(store()->contains("Client/Intervals/scheduleData"));
  // With neither a built-in nor a registered default to fall back on, the reset leaves -1.
  prefs.setRequestInterval("scheduleData", -3);
  EXPECT_EQ(-1, prefs.getRequestInterval("scheduleData"));
  // The reset alone does not touch the store; the entry written by the save above goes with this
  // one.
  prefs.saveState();
  EXPECT_FALSE(store()->contains("Client/Intervals/scheduleData"));

  // The events of the two "scheduleData" changes are still queued. They are delivered before the
  // list is cleared, or they would turn up in the check of the empty type name.
  deliver();
  recorder.myIntervals.clear();
  prefs.setRequestInterval("", 10);
  deliver();
  EXPECT_TRUE(recorder.myIntervals.isEmpty());
}

TEST_F(ClientRobotPrefsTest, ScalarSettersSignalAtOnceByTheirOwnRules)
{
  RyQClientRobotUserPrefs prefs(false);
  // These signals are counted without deliver(), since the scalar setters emit directly. Each
  // take() returns the count since the one before and starts again from zero.
  RyQSignalCounter changes(&prefs, &RyQUserPrefs::prefsChanged);

  prefs.setTcpOnly(false);
  prefs.setRetryConnect(true);
  prefs.setConnectTimeout(10);
  EXPECT_EQ(3, changes.take()) << "these three signal even without a change";

  // These five setters compare first: passing the defaults again is silent, and the two real
  // changes below give exactly two signals.
  prefs.setDegradedHeartbeatThreshold(1500);
  prefs.setFailedHeartbeatThreshold(10000);
  prefs.setDegradedAckThreshold(1500);
  prefs.setFailedAckThreshold(10000);
  prefs.setUdpAckRatio(0.8);
  EXPECT_EQ(0, changes.take());
  prefs.setUdpAckRatio(0.5);
  prefs.setFailedAckThreshold(5);
  EXPECT_EQ(2, changes.take());

  prefs.setBackupTimeout(99);
  EXPECT_EQ(99, prefs.getBackupTimeout());
  EXPECT_EQ(0, changes.take()) << "the backup time-out never signals";
}

TEST_F(ClientRobotPrefsTest, CopyTakesIntervalsDropsMissingTypesAndSignalsLater)
{
  RyQClientRobotUserPrefs source(false);
  source.setRequestInterval("robotData", 300);
  source.setDefaultRequestInterval("Sonar", 700);
  source.setConnectTimeout(3);

  RyQClientRobotUserPrefs target(false);
  target.setRequestInterval("Laser Readings", 250);
  // Drains the event of the target's own "Laser Readings" change before the recorder is connected;
  // otherwise it would be delivered after the copy and recorded with it.
  deliver();

  IntervalRecorder recorder(&target);
  RyQTestWarnings messages;
  ASSERT_TRUE(target.copyFrom(&source));
  EXPECT_EQ(300, target.getRequestInterval("robotData"));
  // The source has no such type, so copying erases it from the target instead of merging the two
  // sets.
  EXPECT_EQ(-1, target.getRequestInterval("Laser Readings"));
  EXPECT_EQ(3, target.getConnectTimeout());
  EXPECT_EQ(1, messages.debugCount("RyQClientRobotUserPrefs() erasing Laser Readings"));
  EXPECT_EQ(1, messages.debugCount(
                   "RyQClientRobotUserPrefs::setPrefs() robotData interval changed = 300 old = 100"));
  deliver();
  // Only the changed interval is announced by type. The erased type gives no entry, and the new
  // connect time-out adds no prefsChanged() of its own to the single one expected.
  EXPECT_EQ(QStringList({"robotData=300"}), recorder.myIntervals);
  EXPECT_EQ(1, recorder.myPrefsChanged);

  // The registered default came along.
  std::unique_ptr<RyQUserPrefs> defaults(target.createDefault());
  EXPECT_EQ(700, qobject_cast<RyQClientRobotUserPrefs *>(defaults.get())->getRequestInterval("Sonar"));

  // Source and target are equal by now. The recorder's counter is never reset, so staying at 1
  // means this copy added nothing.
  ASSERT_TRUE(target.copyFrom(&source));
  deliver();
  EXPECT_EQ(1, recorder.myPrefsChanged) << "an equal copy announces nothing";
  EXPECT_FALSE(target.copyFrom(nullptr));
}

TEST_F(ClientRobotPrefsTest, DefaultsUseRegisteredIntervalsOnlyWhereNoneIsBuiltIn)
{
  RyQClientRobotUserPrefs prefs(false);
  prefs.setDefaultRequestInterval("Sonar", 700);
  // A built-in interval wins over a registered one: the default set still reports 100 for
  // "robotData", neither the 5 from here nor the current 250.
  prefs.setDefaultRequestInterval("robotData", 5);
  prefs.setDefaultRequestInterval("", 5);
  prefs.setRequestInterval("robotData", 250);

  std::unique_ptr<RyQUserPrefs> made(prefs.createDefault());
  auto *defaults = qobject_cast<RyQClientRobotUserPrefs *>(made.get());
  ASSERT_NE(nullptr, defaults);
  EXPECT_EQ(700, defaults->getRequestInterval("Sonar"));
  EXPECT_EQ(100, defaults->getRequestInterval("robotData"));

  prefs.setRequestInterval("Sonar", 50);
  prefs.setRequestInterval("Sonar", -1);
  EXPECT_EQ(700, prefs.getRequestInterval("Sonar")) << "a reset takes the registered default";

  // Unlike createDefault(), clone() takes the current values, hence 250 here and 100 above. Both
  // hand over a new object that the caller has to delete.
  std::unique_ptr<RyQUserPrefs> clone(prefs.clone());
  EXPECT_EQ(250, qobject_cast<RyQClientRobotUserPrefs *>(clone.get())->getRequestInterval("robotData"));
  deliver();
}

TEST_F(ClientRobotPrefsTest, AnIntervalEventWithoutItsParametersIsRefused)
{
  RyQClientRobotUserPrefs prefs(false);
  IntervalRecorder recorder(&prefs);
  RyQTestWarnings messages;
  // The event queue takes ownership of the event, so it has to come from new. Only the first
  // parameter is given; the missing second one, the interval, is what makes the set refuse the
  // event.
  QCoreApplication::postEvent(&prefs, new RyQEmitSignalEvent(87012, new QVariant("robotData")));
  deliver();
  EXPECT_TRUE(recorder.myIntervals.isEmpty());
  EXPECT_EQ(1, messages.assertCount("(signalEvent->getSignalParam() != NULL) && "
                                    "(signalEvent->getSignalParam2() != NULL)"));
}
