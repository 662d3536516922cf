// The scan settings and the redraw settings in a temporary settings store:
// defaults, a round trip of every value, what a stored value that makes no
// sense reads as, and how copies announce themselves.

#include <gtest/gtest.h>

#include <QSettings>
#include <QTemporaryDir>
#include <memory>

#include "KwEImageUserPrefs.h"
#include "KwEMapScannerProcessUserPrefs.h"
#include "KwEMapScannerUserPrefs.h"
#include "KwETestSupport.h"
#include "RyQEnv.h"

namespace
{
// Checks the two groups of scan settings against a settings store in a temporary directory.
// Objects constructed with true read the store, those with false start from the defaults, and
// saveState() writes back, so a value is followed by saving one object and constructing another.
// The helpers reach the store without going through the settings classes, to plant odd values and
// to look at single keys, and changesOf() counts the signals an action causes.
class KwEMapScanSettingsTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(myDir.isValid());
    // This comes before any settings object is created, because those read the store in their
    // constructor and would otherwise see settings from outside the test.
    kweUseSettingsIn(myDir.path());
  }

  /// Writes entries of a group straight into the store.
  void store(const QString &group, const QList<QPair<QString, QVariant>> &entries)
  {
    // createSettings() hands over a new object that the caller owns, hence the unique_ptr.
    std::unique_ptr<QSettings> settings(RyQEnv::getIt()->createSettings());
    settings->beginGroup(group);
    for (const auto &entry : entries)
      settings->setValue(entry.first, entry.second);
    settings->endGroup();
    // Writes the entries out now, so that the settings object constructed next finds them.
    settings->sync();
  }

  QVariant stored(const QString &key)
  {
    std::unique_ptr<QSettings> settings(RyQEnv::getIt()->createSettings());
    return settings->value(key);
  }

  QTemporaryDir myDir;
};

// Counts how often the action makes prefs emit prefsChanged. The connection lasts only for the
// action: the lambda refers to the local count, so a signal after the return would write to a
// variable that no longer exists.
int changesOf(RyQUserPrefs *prefs, const std::function<void()> &action)
{
  int count = 0;
  const QMetaObject::Connection c =
    QObject::connect(prefs, &RyQUserPrefs::prefsChanged, [&count] { ++count; });
  action();
  QObject::disconnect(c);
  return count;
}
} // namespace

TEST_F(KwEMapScanSettingsTest, ScanSettingsRoundTripThroughTheStore)
{
  // The store is still empty here, so reading it must leave every default in place.
  KwEMapScannerUserPrefs defaults(true);
  EXPECT_TRUE(defaults.isAutoFit());
  EXPECT_FALSE(defaults.isAutoTrack());
  EXPECT_DOUBLE_EQ(defaults.getMinLoopProbability(), 0.8);
  EXPECT_EQ(defaults.getMaxRange(), 16000.0);
  EXPECT_EQ(defaults.getCleanGridSize(), 50);
  EXPECT_EQ(defaults.getCleanMaxRange(), 8000);
  EXPECT_EQ(defaults.getMapResolution(), 20);
  EXPECT_EQ(defaults.getDxfDivisor(), 1.0);
  EXPECT_EQ(defaults.getScanMode(), KwEMapScanner::SCAN_MODE_NORMAL);
  EXPECT_TRUE(defaults.isAppendDateTimeInBatchMode());

  // The new values differ from the defaults checked above, so a setting that was not saved or not
  // read would show up as its default.
  KwEMapScannerUserPrefs changed(false);
  changed.setAutoFit(false);
  changed.setAutoTrack(true);
  changed.setAutoStart(false);
  changed.setAutoClean(false);
  changed.setAutoSave(false);
  changed.setBatchMode(true);
  changed.setAppendDateTimeInBatchMode(false);
  // This value and 16000.7 are compared exactly after the round trip, so the store must keep full
  // double precision.
  changed.setMinLoopProbability(0.29);
  changed.setMaxRange(16000.7);
  changed.setRangeError(12.5);
  // A negative angle is outside what the settings page lets a user enter, yet the setter and the
  // store keep it unchanged; the bounds belong to the field.
  changed.setAngleError(-3.5);
  changed.setDriftError(0.25);
  changed.setMaxScanMatchError(80);
  changed.setMaxScanDistance(1500);
  changed.setCleanGridSize(60);
  changed.setCleanMaxRange(24000);
  changed.setShowRegisteringStatus(false);
  changed.setShowRegistrationComplete(false);
  changed.setShowFileRename(false);
  changed.setShowBusyStatus(false);
  changed.setShowRobotTrail(true);
  changed.getImageUserPrefs()->setJpegQuality(55);
  changed.setDxfDivisor(2.5);
  changed.setMapResolution(40);
  changed.setScanMode(KwEMapScanner::SCAN_MODE_RAW);
  changed.setAddScanModeToStartButton(true);
  changed.saveState();
  EXPECT_EQ(stored("2dScans/Jpeg/jpegQuality").toInt(), 55)
    << "the JPEG values go to the subgroup";

  // Constructed after saveState(), since the store is read in the constructor.
  KwEMapScannerUserPrefs read(true);
  KwEMapScannerUserPrefs expected(false);
  expected.copyFrom(&changed);
  EXPECT_FALSE(read.isAutoFit());
  EXPECT_TRUE(read.isAutoTrack());
  EXPECT_FALSE(read.isAutoStart());
  EXPECT_FALSE(read.isAutoClean());
  EXPECT_FALSE(read.isAutoSave());
  EXPECT_TRUE(read.isBatchMode());
  EXPECT_FALSE(read.isAppendDateTimeInBatchMode());
  EXPECT_EQ(read.getMinLoopProbability(), 0.29);
  EXPECT_EQ(read.getMaxRange(), 16000.7);
  EXPECT_EQ(read.getRangeError(), 12.5);
  EXPECT_EQ(read.getAngleError(), -3.5);
  EXPECT_EQ(read.getDriftError(), 0.25);
  EXPECT_EQ(read.getMaxScanMatchError(), 80.0);
  EXPECT_EQ(read.getMaxScanDistance(), 1500.0);
  EXPECT_EQ(read.getCleanGridSize(), 60);
  EXPECT_EQ(read.getCleanMaxRange(), 24000);
  EXPECT_FALSE(read.isShowRegisteringStatus());
  EXPECT_FALSE(read.isShowRegistrationComplete());
  EXPECT_FALSE(read.isShowFileRename());
  EXPECT_FALSE(read.isShowBusyStatus());
  EXPECT_TRUE(read.isShowRobotTrail());
  EXPECT_EQ(read.getImageUserPrefs()->getJpegQuality(), 55);
  EXPECT_EQ(read.getDxfDivisor(), 2.5);
  EXPECT_EQ(read.getMapResolution(), 40);
  EXPECT_EQ(read.getScanMode(), KwEMapScanner::SCAN_MODE_RAW);
  EXPECT_TRUE(read.isAddScanModeToStartButton());

  // The program's own image settings are a group of their own.
  KwEImageUserPrefs images(true);
  // The quality of 55 was saved under 2dScans/Jpeg, so the program's own image settings must still
  // show their default.
  EXPECT_EQ(images.getJpegQuality(), KwEImageUserPrefs(false).getJpegQuality());
}

TEST_F(KwEMapScanSettingsTest, StoredValuesThatMakeNoSenseKeepTheDefaults)
{
  const struct
  {
    // A QVariant lets the table hold numbers and text alike, as a store might contain either.
    QVariant scanMode;
    KwEMapScanner::ScanMode expected;
  } modes[] = {
    {2, KwEMapScanner::SCAN_MODE_NORMAL},
    {-1, KwEMapScanner::SCAN_MODE_NORMAL},
    {1, KwEMapScanner::SCAN_MODE_RAW},
    {"raw", KwEMapScanner::SCAN_MODE_NORMAL},
  };
  for (const auto &mode : modes)
  {
    // Each pass overwrites the same three keys. Modes 2 and -1 are outside the known range and
    // "raw" is not a number, so they read as normal, while 1 is accepted. "far" and "x" would
    // become 0 in a plain QVariant conversion, so the reader has to notice the failure to arrive
    // at 16000 and 50.
    store("2dScans", {{"scanMode", mode.scanMode}, {"maxRange", "far"}, {"cleanGridSize", "x"}});
    KwEMapScannerUserPrefs read(true);
    EXPECT_EQ(read.getScanMode(), mode.expected) << mode.scanMode.toString().toStdString();
    EXPECT_EQ(read.getMaxRange(), 16000.0);
    EXPECT_EQ(read.getCleanGridSize(), 50);
  }
}

TEST_F(KwEMapScanSettingsTest, SettersAndCopiesAnnounceOnce)
{
  KwEMapScannerUserPrefs prefs(false);
  // 50 is already the value, so nothing is announced; 60 is a change and is announced once.
  EXPECT_EQ(changesOf(&prefs, [&] { prefs.setCleanGridSize(50); }), 0);
  EXPECT_EQ(changesOf(&prefs, [&] { prefs.setCleanGridSize(60); }), 1);
  KwEMapScannerUserPrefs same(false);
  same.copyFrom(&prefs);
  // The two sets are equal at this point, yet a successful copy still announces itself, exactly
  // once. A null source is refused in silence.
  EXPECT_EQ(changesOf(&prefs, [&] { EXPECT_TRUE(prefs.copyFrom(&same)); }), 1);
  EXPECT_EQ(changesOf(&prefs, [&] { EXPECT_FALSE(prefs.copyFrom(nullptr)); }), 0);
  KwEMapScannerProcessUserPrefs other(false);
  // Settings of another class are refused, although both derive from RyQUserPrefs.
  EXPECT_FALSE(prefs.copyFrom(&other));

  // createDefault() ignores the current values and gives 50, while clone() below keeps the 60 set
  // above. Both return a new object that the caller must delete.
  std::unique_ptr<RyQUserPrefs> defaults(prefs.createDefault());
  auto *scanDefaults = qobject_cast<KwEMapScannerUserPrefs *>(defaults.get());
  ASSERT_NE(scanDefaults, nullptr);
  EXPECT_EQ(scanDefaults->getCleanGridSize(), 50);
  std::unique_ptr<RyQUserPrefs> copy(prefs.clone());
  EXPECT_EQ(qobject_cast<KwEMapScannerUserPrefs *>(copy.get())->getCleanGridSize(), 60);
}

TEST_F(KwEMapScanSettingsTest, RedrawSettingsReadWhatIsStoredAndKeepTheRest)
{
  {
    KwEMapScannerProcessUserPrefs defaults(true);
    EXPECT_FALSE(defaults.isRedrawOnTimer());
    EXPECT_TRUE(defaults.isRedrawAllOnTimer());
    EXPECT_EQ(defaults.redrawInterval(), 2);
    EXPECT_EQ(defaults.redrawAllThreshold(), 20);
    EXPECT_EQ(defaults.redrawPeriod(), 200);
    EXPECT_EQ(defaults.redrawAllPeriod(), 20000);
    EXPECT_EQ(defaults.maxPendingCount(), 2);
    EXPECT_EQ(defaults.maxSkipCount(), 1000);
    EXPECT_TRUE(defaults.isFlushX());
    EXPECT_FALSE(defaults.isSyncX());
    EXPECT_TRUE(defaults.isWakeupGuiThread());
  }
  // Only two entries are in the store; the others keep their defaults.
  store("2dScanProcess", {{"redrawInterval", 5}, {"isSyncX", true}});
  KwEMapScannerProcessUserPrefs read(true);
  EXPECT_EQ(read.redrawInterval(), 5);
  EXPECT_TRUE(read.isSyncX());
  EXPECT_EQ(read.redrawPeriod(), 200);
  // Saving writes the whole group, so redrawAllPeriod appears in the store although it was never
  // put there and never changed.
  read.saveState();
  EXPECT_EQ(stored("2dScanProcess/redrawAllPeriod").toInt(), 20000);

  KwEMapScannerProcessUserPrefs copy(false);
  // At least two values differ between the sets, but the copy is announced as one change, so
  // listeners do not react to a half-copied state.
  EXPECT_EQ(changesOf(&copy, [&] { EXPECT_TRUE(copy.copyFrom(&read)); }), 1);
  EXPECT_EQ(copy.redrawInterval(), 5);
  KwEMapScannerUserPrefs otherClass(false);
  EXPECT_FALSE(copy.copyFrom(&otherClass));
  std::unique_ptr<RyQUserPrefs> defaults(read.createDefault());
  EXPECT_EQ(qobject_cast<KwEMapScannerProcessUserPrefs *>(defaults.get())->redrawInterval(), 2);
}
