// The per-file preferences of a map edit window: pane flags and sizes,
// their notifications, storage and copies.

#include <gtest/gtest.h>

#include <QSettings>
#include <QTemporaryDir>
#include <memory>

#include "KwETestSupport.h"
#include "KwEEditMapWindowUserPrefs.h"
#include "KwEImageUserPrefs.h"
#include "RyQEnv.h"

namespace {

// Each test gets a temporary directory of its own, and SetUp hands it to kweUseSettingsIn before a
// preferences object is made. StoredAndReadBack relies on this: its first object must find nothing
// stored.
class KwEEditMapWindowUserPrefsTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(myDir.isValid());
    kweUseSettingsIn(myDir.path());
  }

  // Writes an entry past the preferences class, so a test can store a value that its setters would
  // not accept. The sync() pushes it out before the next object reads.
  void writeRaw(const QString &key, const QVariant &value)
  {
    std::unique_ptr<QSettings> settings(RyQEnv::getIt()->createSettings());
    settings->setValue(key, value);
    settings->sync();
  }

  QTemporaryDir myDir;
};

TEST_F(KwEEditMapWindowUserPrefsTest, ChangesNotifyOnlyWhenTheyChangeSomething)
{
  KwEEditMapWindowUserPrefs prefs("/MapView");
  int changes = 0;
  QObject::connect(&prefs, &RyQUserPrefs::prefsChanged, [&] { ++changes; });
  using Setter = void (KwEEditMapWindowUserPrefs::*)(bool);
  using Getter = bool (KwEEditMapWindowUserPrefs::*)();
  // Pairs of member pointers let one loop put the three flags through the same steps. The setter
  // and the getter of a row must belong to the same flag.
  const std::pair<Setter, Getter> flags[] = {
      {&KwEEditMapWindowUserPrefs::setRoutePaneVisible, &KwEEditMapWindowUserPrefs::isRoutePaneVisible},
      {&KwEEditMapWindowUserPrefs::setRobotPaneVisible, &KwEEditMapWindowUserPrefs::isRobotPaneVisible},
      {&KwEEditMapWindowUserPrefs::setSchedulePaneVisible, &KwEEditMapWindowUserPrefs::isSchedPaneVisible},
  };
  for (const auto &flag : flags) {
    changes = 0;
    EXPECT_FALSE((prefs.*flag.second)());
    (prefs.*flag.first)(false);
    // The flag starts false, so setting false changes nothing and sends nothing. Of the two calls
    // with true that follow, the first alone counts, giving 1.
    EXPECT_EQ(changes, 0);
    (prefs.*flag.first)(true);
    (prefs.*flag.first)(true);
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE((prefs.*flag.second)());
  }
  changes = 0;
  prefs.setPaneSizes({200, 300});
  prefs.setPaneSizes({200, 300});
  // Pane sizes notify for each call, even when the list is equal to the one held: two calls, two
  // notifications.
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(prefs.getPaneSizes(), (QList<int>{200, 300}));
}

TEST_F(KwEEditMapWindowUserPrefsTest, StoredAndReadBack)
{
  {
    // With true as second argument the object takes its values from storage while it is
    // constructed. Nothing is stored yet, so the defaults show.
    KwEEditMapWindowUserPrefs fresh("/MapView", true);
    EXPECT_FALSE(fresh.isRoutePaneVisible());
    EXPECT_FALSE(fresh.isRobotPaneVisible());
    EXPECT_FALSE(fresh.isSchedPaneVisible());
    EXPECT_TRUE(fresh.getPaneSizes().isEmpty());
  }
  KwEEditMapWindowUserPrefs prefs("/MapView");
  prefs.setRoutePaneVisible(true);
  prefs.setSchedulePaneVisible(true);
  prefs.setGridSize(250);
  prefs.setPaneSizes({200, 300, 400});
  prefs.saveState();
  // The robot pane was never switched on, so it must read back false between two flags that read
  // true. That would reveal flags stored under each other's key.
  KwEEditMapWindowUserPrefs read("/MapView", true);
  EXPECT_TRUE(read.isRoutePaneVisible());
  EXPECT_FALSE(read.isRobotPaneVisible());
  EXPECT_TRUE(read.isSchedPaneVisible());
  EXPECT_EQ(read.getGridSize(), 250);
  EXPECT_EQ(read.getPaneSizes(), (QList<int>{200, 300, 400}));
  // Reading again replaces the sizes rather than adding to them.
  read.readState();
  EXPECT_EQ(read.getPaneSizes(), (QList<int>{200, 300, 400}));

  // An entry that is no number ends the sizes.
  writeRaw("/MapView/paneSizes", QStringList{"200", "x", "300"});
  // Reading stops at "x": 200 is kept, and 300 is lost although it is a number.
  KwEEditMapWindowUserPrefs broken("/MapView", true);
  EXPECT_EQ(broken.getPaneSizes(), (QList<int>{200}));
}

TEST_F(KwEEditMapWindowUserPrefsTest, CopiesOnlyFromItsOwnClass)
{
  KwEEditMapWindowUserPrefs prefs("/MapView");
  prefs.setRobotPaneVisible(true);
  prefs.setPaneSizes({10, 20});
  prefs.setGridSize(500);

  KwEEditMapWindowUserPrefs other("/MapView");
  // A preferences object of another class. Copying from it, or from null, must return false, send
  // nothing and leave the values alone.
  KwEImageUserPrefs image;
  int changes = 0;
  QObject::connect(&other, &RyQUserPrefs::prefsChanged, [&] { ++changes; });
  EXPECT_FALSE(other.copyFrom(&image));
  EXPECT_FALSE(other.copyFrom(nullptr));
  EXPECT_EQ(changes, 0);
  EXPECT_FALSE(other.isRobotPaneVisible());

  EXPECT_TRUE(other.copyFrom(&prefs));
  // A copy may notify more than once, so the test asks for at least one notification and fixes no
  // number.
  EXPECT_GE(changes, 1);
  EXPECT_TRUE(other.isRobotPaneVisible());
  EXPECT_EQ(other.getPaneSizes(), (QList<int>{10, 20}));
  EXPECT_EQ(other.getGridSize(), 500);

  // The caller owns what clone() and createDefault() return. Both give an object of the same
  // class, but the clone carries the values and the other starts from the defaults.
  std::unique_ptr<RyQUserPrefs> clone(prefs.clone());
  auto *copy = qobject_cast<KwEEditMapWindowUserPrefs *>(clone.get());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->getGroup(), "/MapView");
  EXPECT_TRUE(copy->isRobotPaneVisible());
  EXPECT_EQ(copy->getPaneSizes(), (QList<int>{10, 20}));
  std::unique_ptr<RyQUserPrefs> fresh(prefs.createDefault());
  auto *defaults = qobject_cast<KwEEditMapWindowUserPrefs *>(fresh.get());
  ASSERT_NE(defaults, nullptr);
  EXPECT_FALSE(defaults->isRobotPaneVisible());
  EXPECT_TRUE(defaults->getPaneSizes().isEmpty());
}

} // namespace
