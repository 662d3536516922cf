// Main window preferences: defaults, the stored layout, the setters' rules
// and the coordinate display mode that is also the process-wide one.

#include <gtest/gtest.h>

#include <QDir>
#include <memory>

#include "RyQTestWarnings.h"
#include "RyQMainWindowUserPrefs.h"
#include "RyQPrefsStoreTest.h"

namespace {

// The coordinate mode and the storage type are static state that outlives a single set and a
// single test. Both are put back around each test, so that no result depends on which test ran
// before.
class MainWindowPrefsTest : public RyQPrefsStoreTest
{
protected:
  void SetUp() override
  {
    RyQPrefsStoreTest::SetUp();
    RyQ::setCoordDisplay(RyQ::COORD_DISPLAY_MM);
  }
  void TearDown() override
  {
    // Needed for the test that switches the storage type; the change would otherwise stay in force
    // for later tests.
    RyQUserPrefs::setStorage(RyQUserPrefs::STORAGE_NATIVE, QString());
    RyQ::setCoordDisplay(RyQ::COORD_DISPLAY_MM);
  }

  QString defaultSettingsFileName() { return QDir::homePath() + "/" + APP_NAME + ".ini"; }
};

/// An application's own main-window set with one key of its own.
class EditorWindowPrefs : public RyQMainWindowUserPrefs
{
public:
  // The base is built with false and the reading is done here. While a base constructor runs,
  // virtual calls do not reach this class, so doReadLookAndFeel() would be skipped, and the
  // initializer of myIsShowGrid would overwrite anything read that early.
  explicit EditorWindowPrefs(bool isPersistent) : RyQMainWindowUserPrefs(false)
  {
    if (isPersistent)
      readState();
  }
  bool myIsShowGrid = false;

protected:
  // Called as part of saveState() while the look-and-feel group is open, so the key is relative:
  // it ends up as "MainWindow/LookAndFeel/isShowGrid".
  void doSaveLookAndFeel(QSettings *settings) override
  {
    writeEntry(settings, "/isShowGrid", myIsShowGrid);
  }
  void doReadLookAndFeel(QSettings *settings) override
  {
    // The current value serves as the fallback, so a missing entry leaves the flag as it is.
    myIsShowGrid = readBoolEntry(settings, "/isShowGrid", myIsShowGrid);
  }
};

} // namespace

TEST_F(MainWindowPrefsTest, EmptyStoreGivesTheDefaults)
{
  RyQMainWindowUserPrefs prefs(true);
  EXPECT_EQ(0, prefs.getX());
  EXPECT_EQ(0, prefs.getY());
  EXPECT_EQ(1000, prefs.getWidth());
  EXPECT_EQ(600, prefs.getHeight());
  EXPECT_FALSE(prefs.isMaximized());
  EXPECT_TRUE(prefs.isShowToolBarLabels());
  EXPECT_FALSE(prefs.isShowLargeIcons());
  EXPECT_EQ(RyQ::COORD_DISPLAY_MM, prefs.getCoordDisplay());
  EXPECT_TRUE(prefs.isHorizontalCameraButtons());
  EXPECT_EQ(10000, prefs.getVideoWarningThreshold());
  EXPECT_TRUE(prefs.isMinimizeMemory());
  EXPECT_EQ(100, prefs.getAnimationTimeout());
  EXPECT_EQ(defaultSettingsFileName(), prefs.getSettingsFileName(false));
  EXPECT_EQ(QString("/MainWindow"), prefs.getGroup());
  // Unlike the client robot group, constructing this set on an empty store must not create
  // entries.
  EXPECT_TRUE(store()->allKeys().isEmpty()) << "reading writes nothing";

  // A stored empty name gets the same default.
  storeEntries({{"MainWindow/settingsFileName", ""}});
  RyQMainWindowUserPrefs again(true);
  EXPECT_EQ(defaultSettingsFileName(), again.getSettingsFileName(true));
}

TEST_F(MainWindowPrefsTest, ValuesSurviveASaveInTheirKnownPlaces)
{
  RyQMainWindowUserPrefs prefs(false);
  prefs.setSettingsFileName("/tmp/editor.ini");
  prefs.setX(-20);
  prefs.setY(35);
  prefs.setWidth(1280);
  prefs.setHeight(0);
  prefs.setMaximized(true);
  prefs.setShowToolBarLabels(false);
  prefs.setShowLargeIcons(true);
  prefs.setCoordDisplay(RyQ::COORD_DISPLAY_FT_IN);
  prefs.setHorizontalCameraButtons(false);
  prefs.setVideoWarningThreshold(2500);
  prefs.setMinimizeMemory(false);
  prefs.setAnimationTimeout(40);
  prefs.saveState();

  auto settings = store();
  // The program entry looks for "/MainWindow/Dimensions/x" directly.
  EXPECT_EQ(-20, settings->value("MainWindow/Dimensions/x").toInt());
  // The mode is stored as its enum number, 2 for COORD_DISPLAY_FT_IN, so renumbering the enum
  // would change the meaning of existing entries.
  EXPECT_EQ(2, settings->value("MainWindow/LookAndFeel/coordDisplay").toInt());
  // The list is complete and in case-sensitive order, which puts "settingsFileName" last. A new or
  // renamed key has to be entered here too.
  EXPECT_EQ(QStringList({"Dimensions/height", "Dimensions/width", "Dimensions/x",
                         "Dimensions/y", "LookAndFeel/animationTimeout",
                         "LookAndFeel/coordDisplay", "LookAndFeel/isHorizCameraButtons",
                         "LookAndFeel/isMaximized", "LookAndFeel/isMinimizeMemory",
                         "LookAndFeel/isShowLabels", "LookAndFeel/isShowLargeIcons",
                         "LookAndFeel/videoWarning", "settingsFileName"}),
            keysUnder("MainWindow"));

  // The setter above already switched the process-wide mode to feet and inches. Without this step
  // the check after reading would pass even if reading did not apply the mode.
  RyQ::setCoordDisplay(RyQ::COORD_DISPLAY_MM);
  RyQMainWindowUserPrefs read(true);
  EXPECT_EQ(QString("/tmp/editor.ini"), read.getSettingsFileName(false));
  EXPECT_EQ(-20, read.getX());
  EXPECT_EQ(35, read.getY());
  EXPECT_EQ(1280, read.getWidth());
  EXPECT_EQ(0, read.getHeight());
  EXPECT_TRUE(read.isMaximized());
  EXPECT_FALSE(read.isShowToolBarLabels());
  EXPECT_TRUE(read.isShowLargeIcons());
  EXPECT_EQ(RyQ::COORD_DISPLAY_FT_IN, read.getCoordDisplay());
  EXPECT_EQ(RyQ::COORD_DISPLAY_FT_IN, RyQ::getCoordDisplay()) << "the stored mode applies";
  EXPECT_FALSE(read.isHorizontalCameraButtons());
  EXPECT_EQ(2500, read.getVideoWarningThreshold());
  EXPECT_FALSE(read.isMinimizeMemory());
  EXPECT_EQ(40, read.getAnimationTimeout());
}

TEST_F(MainWindowPrefsTest, StoredPositionsAreTakenAsTheyAre)
{
  // Both values lie below the -50 that the setters accept. Reading bypasses that bound:
  // setX(-1900) would give 0 and an assertion message, the stored -1900 is kept silently.
  storeEntries({{"MainWindow/Dimensions/x", -1900}, {"MainWindow/Dimensions/y", -60}});
  RyQTestWarnings messages;
  RyQMainWindowUserPrefs prefs(true);
  EXPECT_EQ(-1900, prefs.getX());
  EXPECT_EQ(-60, prefs.getY());
  EXPECT_TRUE(messages.warnings().isEmpty());
}

TEST_F(MainWindowPrefsTest, OnlyAKnownStoredCoordinateModeIsApplied)
{
  struct Case
  {
    QVariant stored;
    RyQ::CoordDisplay expected;
    int changes;
  };
  // Each row gives the stored value, the mode expected after reading and the number of signals. A
  // stored 0 equals the mode already in force and signals nothing; 1 and 2 signal once. Numbers
  // outside 0 to 2 and the text "metres" leave the mode alone.
  const Case cases[] = {
      {0, RyQ::COORD_DISPLAY_MM, 0},
      {1, RyQ::COORD_DISPLAY_M, 1},
      {2, RyQ::COORD_DISPLAY_FT_IN, 1},
      // Not a mode: lengths would be shown without a unit.
      {3, RyQ::COORD_DISPLAY_MM, 0},
      {-1, RyQ::COORD_DISPLAY_MM, 0},
      {4, RyQ::COORD_DISPLAY_MM, 0},
      {"metres", RyQ::COORD_DISPLAY_MM, 0},
  };
  for (const Case &c : cases)
  {
    SCOPED_TRACE(c.stored.toString().toStdString());
    // Reading a valid mode also changes the process-wide one, so each round has to start from
    // millimetres again, or the rejected values would be compared with the leftover of an earlier
    // row.
    RyQ::setCoordDisplay(RyQ::COORD_DISPLAY_MM);
    storeEntries({{"MainWindow/LookAndFeel/coordDisplay", c.stored}});
    // Built with false so that the counter is connected before the reading that it has to observe.
    RyQMainWindowUserPrefs prefs(false);
    RyQSignalCounter changes(&prefs, &RyQUserPrefs::prefsChanged);
    prefs.readState();
    EXPECT_EQ(c.expected, prefs.getCoordDisplay());
    EXPECT_EQ(static_cast<int>(c.expected), RyQ::getCoordDisplay());
    EXPECT_EQ(c.changes, changes.take());
  }
}

TEST_F(MainWindowPrefsTest, SettersKeepTheirBoundsAndSignalOnlyChanges)
{
  RyQMainWindowUserPrefs prefs(false);
  RyQSignalCounter changes(&prefs, &RyQUserPrefs::prefsChanged);
  RyQTestWarnings messages;

  prefs.setX(-50);
  EXPECT_EQ(-50, prefs.getX());
  EXPECT_EQ(1, changes.take());
  // One below the limit is not clamped to -50 but reset to 0. The step from -50 to 0 is a change
  // and signals, whereas y below is at 0 already and stays silent.
  prefs.setX(-51);
  EXPECT_EQ(0, prefs.getX());
  EXPECT_EQ(1, messages.assertCount("x >= -50"));
  EXPECT_EQ(1, changes.take());
  prefs.setY(-51);
  EXPECT_EQ(1, messages.assertCount("y >= -50"));
  EXPECT_EQ(0, changes.take()) << "already at 0";

  // A negative size is refused and the old value kept, while a bad position is replaced by 0. Zero
  // itself is a valid width, as the next calls show.
  prefs.setWidth(-1);
  EXPECT_EQ(1000, prefs.getWidth());
  EXPECT_EQ(1, messages.assertCount("w >= 0"));
  prefs.setHeight(-1);
  EXPECT_EQ(1, messages.assertCount("h >= 0"));
  EXPECT_EQ(0, changes.take());
  prefs.setWidth(0);
  EXPECT_EQ(0, prefs.getWidth());
  EXPECT_EQ(1, changes.take());

  prefs.setMaximized(false);
  prefs.setShowToolBarLabels(true);
  prefs.setAnimationTimeout(100);
  EXPECT_EQ(0, changes.take()) << "equal values";
  // Both values are stored by the set, only without prefsChanged(); the check of
  // isMinimizeMemory() confirms it for the first.
  prefs.setMinimizeMemory(false);
  prefs.setSettingsFileName("x.ini");
  EXPECT_EQ(0, changes.take()) << "these two never signal";
  EXPECT_FALSE(prefs.isMinimizeMemory());
  prefs.setVideoWarningThreshold(1);
  prefs.setHorizontalCameraButtons(false);
  prefs.setShowLargeIcons(true);
  EXPECT_EQ(3, changes.take());
}

TEST_F(MainWindowPrefsTest, SettingTheOwnModeAgainRestoresTheProcessWideMode)
{
  RyQMainWindowUserPrefs prefs(false);
  RyQSignalCounter changes(&prefs, &RyQUserPrefs::prefsChanged);
  prefs.setCoordDisplay(RyQ::COORD_DISPLAY_M);
  EXPECT_EQ(1, changes.take());
  prefs.setCoordDisplay(RyQ::COORD_DISPLAY_M);
  EXPECT_EQ(0, changes.take());

  // Changes the process-wide mode behind the set's back, so that the set still holds metres while
  // the process shows feet and inches.
  RyQ::setCoordDisplay(RyQ::COORD_DISPLAY_FT_IN);
  // The setter compares with the process-wide mode as well as its own value. Comparing only the
  // latter would return early here and leave feet and inches in force.
  prefs.setCoordDisplay(RyQ::COORD_DISPLAY_M);
  EXPECT_EQ(1, changes.take());
  EXPECT_EQ(static_cast<int>(RyQ::COORD_DISPLAY_M), RyQ::getCoordDisplay());
}

TEST_F(MainWindowPrefsTest, CopiesLeaveTheSettingsFileNameAndTheProcessWideMode)
{
  RyQMainWindowUserPrefs source(false);
  source.setSettingsFileName("source.ini");
  source.setWidth(800);
  source.setCoordDisplay(RyQ::COORD_DISPLAY_M);
  // Undoes the side effect of the source's setter, so that the check after the copy can tell
  // whether copyFrom() touched the process-wide mode.
  RyQ::setCoordDisplay(RyQ::COORD_DISPLAY_MM);

  RyQMainWindowUserPrefs target(false);
  target.setSettingsFileName("target.ini");
  RyQSignalCounter changes(&target, &RyQUserPrefs::prefsChanged);
  // The copy takes over width and mode without prefsChanged(), so whoever calls it has to refresh
  // dependent views itself. The target keeps its own settings file name.
  EXPECT_TRUE(target.copyFrom(&source));
  EXPECT_EQ(800, target.getWidth());
  EXPECT_EQ(RyQ::COORD_DISPLAY_M, target.getCoordDisplay());
  EXPECT_EQ(QString("target.ini"), target.getSettingsFileName(false));
  EXPECT_EQ(static_cast<int>(RyQ::COORD_DISPLAY_MM), RyQ::getCoordDisplay());
  EXPECT_EQ(0, changes.take());
  EXPECT_FALSE(target.copyFrom(nullptr));

  std::unique_ptr<RyQUserPrefs> clone(source.clone());
  auto *cloned = qobject_cast<RyQMainWindowUserPrefs *>(clone.get());
  ASSERT_NE(nullptr, cloned);
  EXPECT_EQ(800, cloned->getWidth());
  // The file name is left out of cloning too, so a clone starts with an empty one and not with
  // "source.ini".
  EXPECT_TRUE(cloned->getSettingsFileName(false).isEmpty());

  std::unique_ptr<RyQUserPrefs> defaults(source.createDefault());
  EXPECT_EQ(1000, qobject_cast<RyQMainWindowUserPrefs *>(defaults.get())->getWidth());
}

TEST_F(MainWindowPrefsTest, SettingsFileNameFollowsTheStorageDirection)
{
  struct Case
  {
    RyQUserPrefs::StorageType type;
    const char *forRead;
    const char *forSave;
  };
  // Each row gives the file expected for reading, then for saving. With STORAGE_INI_TO_NATIVE,
  // reading uses the INI file while saving uses the set's own name; STORAGE_NATIVE_TO_INI is the
  // mirror image.
  const Case cases[] = {
      {RyQUserPrefs::STORAGE_NATIVE, "stored.ini", "stored.ini"},
      {RyQUserPrefs::STORAGE_INI, "/cfg/robots.ini", "/cfg/robots.ini"},
      {RyQUserPrefs::STORAGE_INI_TO_NATIVE, "/cfg/robots.ini", "stored.ini"},
      {RyQUserPrefs::STORAGE_NATIVE_TO_INI, "stored.ini", "/cfg/robots.ini"},
  };
  RyQMainWindowUserPrefs prefs(false);
  prefs.setSettingsFileName("stored.ini");
  for (const Case &c : cases)
  {
    SCOPED_TRACE(static_cast<int>(c.type));
    // The storage is static, so the set built before the loop follows each switch. The path is
    // given without its suffix and comes back as "/cfg/robots.ini".
    RyQUserPrefs::setStorage(c.type, "/cfg/robots");
    EXPECT_EQ(QString(c.forRead), prefs.getSettingsFileName(false));
    EXPECT_EQ(QString(c.forSave), prefs.getSettingsFileName(true));
  }
}

TEST_F(MainWindowPrefsTest, SubclassKeysLiveInTheLookAndFeelGroup)
{
  EditorWindowPrefs prefs(false);
  prefs.myIsShowGrid = true;
  prefs.saveState();
  EXPECT_EQ(QString("true"), store()->value("MainWindow/LookAndFeel/isShowGrid").toString());
  // Passing true reads through the subclass constructor, so this also covers the override that
  // reads the key.
  EditorWindowPrefs read(true);
  EXPECT_TRUE(read.myIsShowGrid);
}
