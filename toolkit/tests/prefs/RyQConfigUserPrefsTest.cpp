// The configuration dialog's preferences: defaults, section lists in the
// store and the priority read back within its range.

#include <gtest/gtest.h>

#include <QDir>

#include "RyQConfigUserPrefs.h"
#include "RyQPrefsStoreTest.h"
#include "RyQTestWarnings.h"

namespace {
// The group name given at construction decides where the entries live: "/CentralConfig" puts them
// below "CentralConfig/", and a null name falls back to "/ConfigData".
class ConfigUserPrefsTest : public RyQPrefsStoreTest
{
};
} // namespace

TEST_F(ConfigUserPrefsTest, AFreshSetHasItsDefaultsAndAnEmptyGroupStandsForConfigData)
{
  RyQConfigUserPrefs prefs(QString(), true);
  EXPECT_EQ(QDir::homePath(), prefs.getPathName());
  EXPECT_TRUE(prefs.isShowLoadFileComplete());
  EXPECT_TRUE(prefs.isRestoreDialogSettings());
  EXPECT_EQ(-1, prefs.getX());
  EXPECT_EQ(0, prefs.getWidth());
  EXPECT_EQ(QString("/ConfigData"), prefs.getGroup());
  std::unique_ptr<RyQUserPrefs> copy(prefs.clone());
  EXPECT_EQ(QString("/ConfigData"), copy->getGroup());
  std::unique_ptr<RyQConfigUserPrefs> defaults(
      static_cast<RyQConfigUserPrefs *>(prefs.createDefault()));
  // The default set differs from a freshly built one here: the fresh set restores dialog settings,
  // the one from createDefault() does not.
  EXPECT_FALSE(defaults->isRestoreDialogSettings());

  RyQSignalCounter changes(&prefs, &RyQUserPrefs::prefsChanged);
  // A new width is not announced, and neither is an unchanged path; only the real path change
  // below signals.
  prefs.setWidth(300);
  prefs.setPathName(prefs.getPathName());
  EXPECT_EQ(0, changes.take());
  prefs.setPathName("/tmp");
  EXPECT_EQ(1, changes.take());
}

TEST_F(ConfigUserPrefsTest, SectionListsRoundTripThroughTheStore)
{
  RyQConfigUserPrefs prefs("/CentralConfig", false);
  prefs.setSections(RyQConfigUserPrefs::SECTIONS_TO_SAVE_KEY, {"Robot", "Map"});
  prefs.setSections(RyQConfigUserPrefs::SECTIONS_TO_LOAD_KEY, {"Path Planning"});
  {
    RyQTestWarnings messages;
    // A null key is refused with an assertion message both when setting and when getting, which
    // makes two. The list "lost" must not appear among the saved key names.
    prefs.setSections(QString(), {"lost"});
    EXPECT_TRUE(prefs.getSections(QString()).isEmpty());
    EXPECT_EQ(2, messages.assertCount("!RyQ::isStringEmpty(settingsKey)"));
  }
  prefs.saveState();
  // The key names are joined with "|" in sorted order, not in the order of the calls:
  // "/sectionsToSave" was set first but comes second.
  EXPECT_EQ(QString("/sectionsToLoad|/sectionsToSave"),
            store()->value("CentralConfig/sectionKeyNames").toString());

  // A listed key without an entry adds nothing; the others are read.
  storeEntries({{"CentralConfig/sectionKeyNames", "/sectionsToLoad|/sectionsToSave|/gone"}});
  RyQConfigUserPrefs back("/CentralConfig", true);
  EXPECT_EQ(QStringList({"Robot", "Map"}),
            back.getSections(RyQConfigUserPrefs::SECTIONS_TO_SAVE_KEY));
  EXPECT_EQ(QStringList({"Path Planning"}),
            back.getSections(RyQConfigUserPrefs::SECTIONS_TO_LOAD_KEY));
  EXPECT_TRUE(back.getSections("/gone").isEmpty());
}

TEST_F(ConfigUserPrefsTest, APriorityOutsideZeroToFiveIsIgnored)
{
  // Each pair holds the stored priority and the one expected after reading. An ignored value
  // leaves the 2 set beforehand, so a stored 6 gives 2 while 5 and 0, the ends of the range, are
  // taken.
  const std::pair<int, int> cases[] = {{5, 5}, {6, 2}, {-1, 2}, {0, 0}};
  for (const auto &c : cases)
  {
    storeEntries({{"ConfigData/priority", c.first}});
    RyQConfigUserPrefs prefs(QString(), false);
    prefs.setPriority(2);
    prefs.readState();
    EXPECT_EQ(c.second, prefs.getPriority()) << c.first;
  }
}
